#include "exportlines.h"

#include "common/cp1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace taksor::exporting {

QString FolderOf(const QString& fileName) {
    QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder;
}

void WriteTextFile(const QString& fileName, std::string_view cp1250Text, FileEncoding encoding,
                   const std::function<void()>& betweenParts, std::size_t partSize) {
    // Written in place, not through a copy put in the file's place
    // (QSaveFile): a name that stands for a device or another special file
    // is written to, not replaced by a plain file, and a write that fails
    // there is told.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()),
                                          file.errorString())
                                     .toStdString());
    }
    // Each character of the code page stands alone, so the text is encoded
    // a part at a time wherever the parts end.
    for (std::size_t from = 0; from < cp1250Text.size(); from += partSize) {
        const std::string bytes = EncodeText(cp1250Text.substr(from, partSize), encoding);
        if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            throw std::runtime_error("Stream write error");
        if (betweenParts && from + partSize < cp1250Text.size()) betweenParts();
    }
    if (!file.flush()) throw std::runtime_error("Stream write error");
    file.close();
    if (file.error() != QFileDevice::NoError) throw std::runtime_error("Stream write error");
}

QString ExportLines(const std::string& text, const QString& folder, bool toClipboard, const ExportServices& services,
                    QString* savedFile) {
    if (toClipboard) {
        if (!text.empty()) services.setClipboardText(QString::fromStdU16String(cp1250::ToUtf16(text)));
        return folder;
    }
    const QString chosen = services.saveFileName(folder.isEmpty() ? services.programFolder : folder);
    if (chosen.isEmpty()) return folder;
    WriteTextFile(chosen, text, services.fileEncoding, services.betweenParts);
    if (savedFile) *savedFile = chosen;
    return FolderOf(chosen);
}

} // namespace taksor::exporting
