#include "exportlines.h"

#include "common/cp1250.h"
#include "common/wholefile.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

namespace taksor::exporting {

QString FolderOf(const QString& fileName) {
    QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder;
}

void WriteTextFile(const QString& fileName, std::string_view cp1250Text, FileEncoding encoding,
                   const std::function<void()>& betweenParts, std::size_t partSize) {
    // Written into a new file beside the chosen one, which takes its name
    // only once the whole text is written and on the disk: a write that
    // fails half-way (a full disk) leaves the file that was there as it was,
    // and no half-written file. A name that stands for a device or another
    // special file is written to directly, so that a write that fails there
    // is told; where the folder lets no new file be made, a file the user
    // may write is written in place.
    const QString shown = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    auto fault = [&shown](const FileError& e) {
        const QString cause = QString::fromStdString(e.Text());
        if (e.stage == FileError::Write)
            return std::runtime_error(QStringLiteral("Stream write error \"%1\". %2").arg(shown, cause).toStdString());
        return std::runtime_error(QStringLiteral("Cannot create file \"%1\". %2").arg(shown, cause).toStdString());
    };
    FileReplacement::Options options;
    options.inPlaceWhereFolderRefuses = true;
    FileReplacement file;
    if (const FileError e = file.Begin(std::filesystem::path(fileName.toStdU16String()), options)) throw fault(e);
    // Each character of the code page stands alone, so the text is encoded
    // a part at a time wherever the parts end.
    for (std::size_t from = 0; from < cp1250Text.size(); from += partSize) {
        if (const FileError e = file.Write(EncodeText(cp1250Text.substr(from, partSize), encoding))) throw fault(e);
        if (betweenParts && from + partSize < cp1250Text.size()) betweenParts();
    }
    if (const FileError e = file.Finish()) throw fault(e);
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
