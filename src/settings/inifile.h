// INI files with the semantics of Windows profile files: 8-bit code page
// 1250 text, CR LF line ends, section and key names compared without regard
// to case, and every other line of the file kept as it was on a write.
//
// Written by hand rather than with QSettings: QSettings rewrites the whole
// file in its own layout (dropping comments and the order of other
// sections), escapes non-ASCII text and reads integers differently.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::settings {

// "Unable to write to %s"
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of an INI file: lines, sections and keys. Plain bytes in,
// plain bytes out; no file access.
class IniDocument {
public:
    static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

    explicit IniDocument(std::string_view bytes = {});

    // The stored value, or nothing when the section or key is missing.
    const std::string* Find(std::string_view section, std::string_view key) const;
    bool SectionHasKeys(std::string_view section) const;
    // Sets a value: replaces the key's line, or adds the key at the end of
    // its section, or adds the section at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Every line followed by CR LF, after the byte order mark if the text
    // began with one.
    std::string Bytes() const;

private:
    struct Line {
        std::string text;
        // Bare: a name without "=", which the system's functions count as
        // a key of its section but read as missing.
        enum Kind { Other, Section, Key, Bare } kind = Other;
        std::string name;  // section or key name, trimmed
        std::string value; // key value, trimmed, enclosing quotes removed
        bool IsKey() const { return kind == Key || kind == Bare; }
    };
    static Line Parse(std::string text);
    // Index of the first section header with this name, or npos.
    std::size_t SectionAt(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;

    std::vector<Line> lines_;
    bool bom_ = false; // the text began with a UTF-8 byte order mark
};

// An INI file read once and written once: the first read or write takes
// the whole file into memory, reads and writes then work on that copy, and
// Save() puts the copy back into the file in one write.
class IniFile {
public:
    // Opening reads nothing and never fails; a missing file reads as empty.
    explicit IniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

    const std::filesystem::path& FileName() const { return fileName_; }

    std::string ReadText(std::string_view section, std::string_view key, std::string_view def) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    bool SectionExists(std::string_view section) const;
    bool KeyExists(std::string_view section, std::string_view key) const;

    // A write changes the copy in memory; the file changes at Save().
    void WriteText(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // True when something was written since the file was read or saved.
    bool Unsaved() const { return unsaved_; }
    // Writes the file once when something was written, as a new file
    // renamed over the old one (through symbolic links to their target).
    // The new file's name is one of its own for each write: of two
    // programs saving the same file at once, the last one's file stands
    // whole. A name that stands for a device is written to directly.
    // Throws IniError and leaves the file as it was when it cannot be
    // written; the writes stay in memory for another try.
    void Save();

    // How many settings files this process has written: a window's close
    // should add one. For tests and benchmarks.
    static std::size_t FilesWritten();

private:
    IniDocument& Document() const;

    std::filesystem::path fileName_;
    mutable std::optional<IniDocument> document_; // read at the first use
    bool unsaved_ = false;
};

// Integer text as profile files read it: decimal with an optional sign,
// hexadecimal after "$", or after "0x"/"0X" when longer than two
// characters. Nothing for any other text.
bool ParseIniInteger(std::string_view text, std::int32_t& value);

inline constexpr std::size_t kMaxIniText = 2047;

} // namespace taksor::settings
