// The INI layer: a write changes only its own key's line (or adds the key,
// or its section), every other line and key stays, the value reads back,
// a leading byte order mark is no part of the first line, and a write
// through a symbolic link reaches the link's target.
//
// Input: one byte of options, the lengths of the section name, the key name
// and the value, those three, and the rest as the file's text.
#include "fuzz_check.h"
#include "settings/inifile.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace taksor::settings;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Names the program could write: letters, digits and a few marks.
std::string Name(std::string_view raw) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-";
    std::string out;
    for (char c : raw) out += alphabet[static_cast<unsigned char>(c) % (sizeof alphabet - 1)];
    return out.empty() ? "Main" : out;
}

// Blanks as the system's profile functions skip them, Ctrl+Z included.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// What a value reads back as: line breaks and byte 0 become blanks, blanks
// around it are not kept, and a pair of the same quotes around what is left
// (double or single) is taken off.
std::string ReadBack(std::string_view v) {
    std::string out(v);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    std::string_view t = Trim(out);
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) t = t.substr(1, t.size() - 2);
    return std::string(t);
}

std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.emplace_back(line);
        start = end + 1;
    }
    return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (taksor::fuzz::RefUpper(static_cast<unsigned char>(a[i])) != taksor::fuzz::RefUpper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::string> Get(const IniDocument& d, std::string_view s, std::string_view k) {
    const std::string* v = d.Find(s, k);
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Scratch {
    fs::path dir;
    Scratch() {
        char name[] = "/tmp/taksor-fuzz-ini-XXXXXX";
        dir = ::mkdtemp(name);
        fs::create_directories(dir / "real");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    taksor::fuzz::Input in(data, size);
    const std::uint8_t opt = in.Byte();
    const std::size_t sectionLen = in.Byte() % 12, keyLen = in.Byte() % 12;
    const std::size_t valueLen = (in.Byte() | (in.Byte() << 8)) % 2600;
    const std::string section = Name(in.Take(sectionLen));
    const std::string key = Name(in.Take(keyLen));
    const std::string value(in.Take(valueLen));
    const std::string content(in.Rest());

    // In memory: only the key's line changes, or one to three lines come in.
    const IniDocument before(content);
    IniDocument after = before;
    after.Set(section, key, value);
    const std::string bytes = after.Bytes();
    const IniDocument reread(bytes);
    const std::string want = ReadBack(value);
    FUZZ_CHECK(Get(after, section, key) == want, "[%s] %s does not read back", section.c_str(), key.c_str());
    FUZZ_CHECK(Get(reread, section, key) == want, "[%s] %s does not read back from the bytes", section.c_str(), key.c_str());

    const bool bom = content.starts_with(kBom);
    FUZZ_CHECK(bom == bytes.starts_with(kBom), "the byte order mark was %s", bom ? "dropped" : "added");
    const auto oldLines = Lines(std::string_view(content).substr(bom ? kBom.size() : 0));
    const auto newLines = Lines(std::string_view(bytes).substr(bom ? kBom.size() : 0));
    std::size_t prefix = 0, suffix = 0;
    while (prefix < oldLines.size() && prefix < newLines.size() && oldLines[prefix] == newLines[prefix]) ++prefix;
    while (suffix + prefix < oldLines.size() && suffix + prefix < newLines.size() &&
           oldLines[oldLines.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix])
        ++suffix;
    const std::size_t oldMid = oldLines.size() - prefix - suffix, newMid = newLines.size() - prefix - suffix;
    FUZZ_CHECK(oldMid <= 1 && newMid <= 3 && (oldMid == 0 || newMid == 1),
               "%zu lines replaced by %zu (of %zu, now %zu)", oldMid, newMid, oldLines.size(), newLines.size());

    // Every other key keeps its value: names taken from the file's lines.
    std::vector<std::string> sections{section}, keys{key};
    for (const std::string& l : oldLines) {
        const std::string_view t = Trim(l);
        if (t.starts_with('[')) {
            // A header's name runs to its last "]"; without one it is no header.
            const std::size_t close = t.rfind(']');
            if (close != std::string_view::npos && sections.size() < 16)
                sections.emplace_back(Trim(t.substr(1, close - 1)));
        } else if (const std::size_t eq = t.find('='); eq != std::string_view::npos && keys.size() < 32) {
            keys.emplace_back(Trim(t.substr(0, eq)));
        }
    }
    for (const std::string& s : sections)
        for (const std::string& k : keys) {
            if (SameNoCase(s, section) && SameNoCase(k, key)) continue;
            FUZZ_CHECK(Get(before, s, k) == Get(reread, s, k), "[%s] %s changed", s.c_str(), k.c_str());
        }

    // A byte order mark in front changes nothing else.
    const std::string plain = content.substr(bom ? kBom.size() : 0);
    if (!plain.starts_with(kBom)) {
        IniDocument unmarked(plain), marked(std::string(kBom) + plain);
        unmarked.Set(section, key, value);
        marked.Set(section, key, value);
        FUZZ_CHECK(marked.Bytes() == std::string(kBom) + unmarked.Bytes(), "a byte order mark changes the write");
    }

    // On a file, possibly through a symbolic link.
    if (opt & 1) {
        const bool viaLink = opt & 2;
        const fs::path target = scratch.dir / "real" / "settings.ini";
        const fs::path name = viaLink ? scratch.dir / "taksor.ini" : target;
        std::error_code ec;
        fs::remove(scratch.dir / "taksor.ini", ec);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << content;
        if (viaLink) fs::create_symlink(fs::path("real") / "settings.ini", name);
        IniFile ini(name);
        ini.WriteText(section, key, value);
        FUZZ_CHECK(ReadFile(target) == content, "a write reached the file before the save");
        ini.Save();
        FUZZ_CHECK(ReadFile(target) == bytes, "the file holds other bytes than the document");
        FUZZ_CHECK(!viaLink || fs::is_symlink(name), "the link was replaced");
        std::string cut = want.substr(0, kMaxIniText);
        FUZZ_CHECK(IniFile(name).ReadText(section, key, "") == cut, "the file does not read back");
        FUZZ_CHECK(std::distance(fs::directory_iterator(scratch.dir / "real"), fs::directory_iterator()) == 1,
                   "a file was left beside the target");
    }
    return 0;
}
