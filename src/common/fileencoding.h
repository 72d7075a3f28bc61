// The encoding of the text files the program saves (the results, the
// report, the tree): the program's own code page 1250, or UTF-8, which the
// editors of other systems open by default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taksor {

enum class FileEncoding { Cp1250, Utf8 };

// What the system's own programs expect of a text file: code page 1250 on
// Windows, UTF-8 elsewhere.
FileEncoding SystemFileEncoding();

// A code page 1250 text in the given encoding (unchanged for code page
// 1250; no byte order mark for UTF-8).
std::string EncodeText(std::string_view cp1250Text, FileEncoding encoding);

// The names the settings file gives them, "cp1250" and "utf8"; any other
// name is none of them.
const char* FileEncodingName(FileEncoding encoding);
std::optional<FileEncoding> FileEncodingNamed(std::string_view name);

} // namespace taksor
