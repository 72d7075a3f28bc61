// Putting an export's text on the clipboard or into a file chosen in a save
// dialog. Texts are code page 1250 with every line ended by CR LF; a file
// receives them in the encoding chosen for saved files.
#pragma once

#include "common/fileencoding.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace taksor::exporting {

struct ExportServices {
    std::function<void(const QString&)> setClipboardText;
    // The chosen full file name, or empty when the dialog was cancelled.
    std::function<QString(const QString& startFolder)> saveFileName;
    QString programFolder;
    FileEncoding fileEncoding = FileEncoding::Cp1250; // of the saved file; the clipboard takes Unicode
    // Called between the parts of a large file as they are written (the
    // window answers meanwhile); none by default.
    std::function<void()> betweenParts;
};

// Returns the folder to remember: the given one, or after a completed save
// the folder of the saved file with its final separator. An empty text
// leaves the clipboard as it was. Throws std::runtime_error with
// "Cannot create file "%s". %s" or "Stream write error "%s". %s" (the full
// file name and the system's description of the cause). After a completed
// save, savedFile (when given) receives the file's full name.
QString ExportLines(const std::string& text, const QString& folder, bool toClipboard, const ExportServices& services,
                    QString* savedFile = nullptr);

// Writes a code page 1250 text to the file in the given encoding,
// replacing it only once the whole text is written (a failed write leaves
// the file as it was, and no new file), a part of at most partSize bytes of
// the text at a time,
// betweenParts (if any) called after each part but the last; throws as
// ExportLines does.
void WriteTextFile(const QString& fileName, std::string_view cp1250Text, FileEncoding encoding,
                   const std::function<void()>& betweenParts = {}, std::size_t partSize = 1 << 20);

// The folder part of a full file name, with its final separator.
QString FolderOf(const QString& fileName);

} // namespace taksor::exporting
