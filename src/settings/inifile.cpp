#include "inifile.h"

#include "data/pattern.h"

#include "common/wholefile.h"

#include <atomic>
#include <system_error>

namespace taksor::settings {
namespace {

// Blanks as the system's profile functions skip them, the end-of-file
// mark (Ctrl+Z) of old DOS editors included.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A value enclosed in a pair of the same quotes (double or single) reads
// without them, as the system's profile functions read it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A value written into a line must not break the line up.
std::string OneLine(std::string_view value) {
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return out;
}

} // namespace

IniDocument::IniDocument(std::string_view bytes) {
    // A byte order mark (left by editors that save UTF-8) is no part of the
    // first line; it is kept for the next write.
    if (bytes.starts_with(kUtf8Bom)) {
        bom_ = true;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.push_back(Parse(std::string(line)));
        start = end + 1;
    }
}

IniDocument::Line IniDocument::Parse(std::string text) {
    Line line;
    line.text = std::move(text);
    const std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        // The name runs to the last "]"; without one the line is no header
        // and what follows still belongs to the section before it.
        const std::size_t close = t.rfind(']');
        if (close == std::string_view::npos) return line;
        line.kind = Line::Section;
        line.name = std::string(Trim(t.substr(1, close - 1)));
        return line;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        line.kind = Line::Bare;
        line.name = std::string(t);
        return line;
    }
    line.kind = Line::Key;
    line.name = std::string(Trim(t.substr(0, eq)));
    line.value = std::string(Unquote(Trim(t.substr(eq + 1))));
    return line;
}

std::size_t IniDocument::SectionAt(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && EqualsNoCase(lines_[i].name, section)) return i;
    return std::string::npos;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
    return i;
}

const std::string* IniDocument::Find(std::string_view section, std::string_view key) const {
    const std::size_t header = SectionAt(section);
    if (header == std::string::npos) return nullptr;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
        if (lines_[i].IsKey() && EqualsNoCase(lines_[i].name, key))
            return lines_[i].kind == Line::Key ? &lines_[i].value : nullptr;
    return nullptr;
}

bool IniDocument::SectionHasKeys(std::string_view section) const {
    const std::size_t header = SectionAt(section);
    if (header == std::string::npos) return false;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
        if (lines_[i].IsKey()) return true;
    return false;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string v = OneLine(value);
    const std::size_t header = SectionAt(section);
    if (header == std::string::npos) {
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Parse(""));
        std::string header_line = "[";
        header_line.append(section).append("]");
        lines_.push_back(Parse(std::move(header_line)));
        lines_.push_back(Parse(std::string(key) + "=" + v));
        return;
    }
    const std::size_t end = SectionEnd(header);
    std::size_t last = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (!Trim(lines_[i].text).empty()) last = i;
        if (!lines_[i].IsKey()) continue;
        if (EqualsNoCase(lines_[i].name, key)) {
            lines_[i] = Parse(lines_[i].name + "=" + v);
            return;
        }
    }
    // At the end of the section, as the system's functions add it (after
    // its keys and comments), but before the blank lines that separate it
    // from the next section.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), Parse(std::string(key) + "=" + v));
}

std::string IniDocument::Bytes() const {
    std::string out(bom_ ? kUtf8Bom : std::string_view());
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

bool ParseIniInteger(std::string_view text, std::int32_t& value) {
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFull) return false;
    }
    if (base == 10 && v > (negative ? 2147483648ull : 2147483647ull)) return false;
    // Hexadecimal takes the full 32 bits: $FFFFFFFF is -1.
    const auto bits = static_cast<std::uint32_t>(v);
    value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return true;
}

namespace {

std::atomic<std::size_t> filesWritten{0};

} // namespace

std::size_t IniFile::FilesWritten() {
    return filesWritten.load();
}

IniDocument& IniFile::Document() const {
    if (!document_) {
        // Read only when a regular file: a named pipe of that name would
        // hold the window's start for ever.
        std::string bytes;
        if (ReadRegularFile(fileName_, bytes)) bytes.clear();
        document_.emplace(bytes);
    }
    return *document_;
}

bool IniFile::KeyExists(std::string_view section, std::string_view key) const {
    return Document().Find(section, key) != nullptr;
}

std::string IniFile::ReadText(std::string_view section, std::string_view key, std::string_view def) const {
    const std::string* v = Document().Find(section, key);
    std::string out = v ? *v : std::string(def);
    if (const auto nul = out.find('\0'); nul != std::string::npos) out.resize(nul);
    if (out.size() > kMaxIniText) out.resize(kMaxIniText);
    return out;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    const std::string* v = Document().Find(section, key);
    std::int32_t value = def;
    if (v && ParseIniInteger(*v, value)) return value;
    return def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(std::string_view section) const {
    return Document().SectionHasKeys(section);
}

void IniFile::WriteText(std::string_view section, std::string_view key, std::string_view value) {
    Document().Set(section, key, value);
    unsaved_ = true;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteText(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteText(section, key, value ? "1" : "0");
}

void IniFile::Save() {
    if (!unsaved_) return;
    // The file's name with the system's own separator throughout.
    const std::u8string name = std::filesystem::path(fileName_).make_preferred().u8string();
    const IniError refused("Unable to write to " + std::string(name.begin(), name.end()));
    const std::filesystem::path file = FollowLinks(fileName_);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        // A read-only file refuses the write, also where its folder would
        // let a replacement be renamed over it (and for an administrator,
        // whom the system itself would let write).
        const auto perms = std::filesystem::status(file, ec).permissions();
        if (ec || (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none) throw refused;
    }
    // A new file of a name of its own, renamed over the old one, so that a
    // failed write never leaves a half-written settings file behind, and of
    // two windows closing at once the last one's file stands whole. Both are
    // the link's target when the name is a symbolic link.
    FileReplacement out;
    if (out.Begin(fileName_) || out.Write(Document().Bytes()) || out.Finish()) throw refused;
    ++filesWritten;
    unsaved_ = false;
}

} // namespace taksor::settings
