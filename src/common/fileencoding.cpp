#include "fileencoding.h"

#include "cp1250.h"

namespace taksor {

FileEncoding SystemFileEncoding() {
#ifdef _WIN32
    return FileEncoding::Cp1250;
#else
    return FileEncoding::Utf8;
#endif
}

std::string EncodeText(std::string_view cp1250Text, FileEncoding encoding) {
    // Without a byte order mark: the editors and tools that read UTF-8 by
    // default would show it or take it for part of the first line.
    return encoding == FileEncoding::Utf8 ? cp1250::ToUtf8(cp1250Text) : std::string(cp1250Text);
}

const char* FileEncodingName(FileEncoding encoding) { return encoding == FileEncoding::Utf8 ? "utf8" : "cp1250"; }

std::optional<FileEncoding> FileEncodingNamed(std::string_view name) {
    if (name == "cp1250") return FileEncoding::Cp1250;
    if (name == "utf8") return FileEncoding::Utf8;
    return std::nullopt;
}

} // namespace taksor
