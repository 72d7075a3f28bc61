#include "manifest.h"

#include <algorithm>

namespace taksor::data {
namespace {

[[noreturn]] void Fail(const std::string& file, std::size_t line, const std::string& why) {
    throw ManifestError(file + ":" + std::to_string(line) + ": " + why);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

} // namespace

std::string EditionDescription::Value(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

std::vector<std::string> ListItems(std::string_view value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(';', start);
        if (end == std::string_view::npos) end = value.size();
        const std::string_view item = Trim(value.substr(start, end - start));
        if (!item.empty()) items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

std::vector<EditionDescription> ParseManifest(std::string_view text, const std::string& file,
                                              const std::vector<std::string>& names) {
    if (text.size() > kManifestMaxSize)
        Fail(file, 1, "the file holds " + std::to_string(text.size()) + " bytes, more than its " +
                          std::to_string(kManifestMaxSize));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // a byte order mark, as editors write it
    std::vector<EditionDescription> sections;
    std::size_t number = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const auto c = static_cast<unsigned char>(raw[i]);
            if ((c < 32 && c != '\t') || c == 127)
                Fail(file, number, "byte " + std::to_string(i + 1) + ": a control character");
        }
        const std::string_view line = Trim(raw);
        if (!sections.empty() && (line.empty() || line.front() != '['))
            sections.back().text.append(raw).append(1, '\n');
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') Fail(file, number, "a section's line must end with \"]\"");
            const std::string_view id = Trim(line.substr(1, line.size() - 2));
            if (id.empty() || id.size() > 32 || !std::all_of(id.begin(), id.end(), IsIdChar))
                Fail(file, number, "the edition's id \"" + std::string(id) +
                                       "\" must be 1 to 32 small letters, digits, \"_\" or \"-\"");
            for (const EditionDescription& s : sections)
                if (s.id == id) Fail(file, number, "the edition \"" + std::string(id) + "\" is described twice");
            EditionDescription d;
            d.id = std::string(id);
            d.file = file;
            d.line = number;
            d.text.append(raw).append(1, '\n');
            sections.push_back(std::move(d));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) Fail(file, number, "expected \"[id]\", \"name = value\" or a \"#\" comment");
        if (sections.empty()) Fail(file, number, "a value before the first \"[id]\"");
        const std::string name(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        if (std::find(names.begin(), names.end(), name) == names.end())
            Fail(file, number, "unknown name \"" + name + "\"");
        if (value.size() > kManifestMaxValue)
            Fail(file, number, "the value holds more than " + std::to_string(kManifestMaxValue) + " bytes");
        if (!sections.back().values.emplace(name, std::string(value)).second)
            Fail(file, number, "\"" + name + "\" given twice");
    }
    return sections;
}

} // namespace taksor::data
