// The editions' manifest: any text either stops with a ManifestError naming
// the file and line, or gives sections whose own texts read again give the
// same sections (the window takes a folder's edition in by its text).
#include "data/edition.h"
#include "data/manifest.h"
#include "fuzz_check.h"

#include <cstring>

using namespace taksor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<data::EditionDescription> sections;
    try {
        sections = data::ParseManifest(text, "m.ini", data::ManifestNames());
    } catch (const data::ManifestError& e) {
        FUZZ_CHECK(std::strncmp(e.what(), "m.ini:", 6) == 0, "message without the file: %s", e.what());
        return 0;
    }
    for (const data::EditionDescription& s : sections) {
        FUZZ_CHECK(!s.id.empty() && s.id.size() <= 32, "id '%s'", s.id.c_str());
        FUZZ_CHECK(s.line >= 1, "line %zu", s.line);
        std::vector<data::EditionDescription> again;
        try {
            again = data::ParseManifest(s.text, "again.ini", data::ManifestNames());
        } catch (const data::ManifestError& e) {
            FUZZ_CHECK(false, "a section's own text does not read: %s", e.what());
        }
        FUZZ_CHECK(again.size() == 1 && again[0].id == s.id && again[0].values == s.values,
                   "section '%s' reads otherwise from its text", s.id.c_str());
        for (const auto& [name, value] : s.values)
            for (const std::string& item : data::ListItems(value))
                FUZZ_CHECK(!item.empty() && item.find(';') == std::string::npos, "item '%s'", item.c_str());
    }
    return 0;
}
