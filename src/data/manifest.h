// The editions' descriptions as text: the built-in list and a data folder's
// editions.ini use one format (see data/README.md). A section "[id]" begins
// an edition; each line after it is "name = value"; "#" begins a comment
// line. The parser checks only the form; what the values mean is checked
// where an edition is made of them (see MakeEditionInfo).
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::data {

// A fault in a manifest; what() reads "FILE:LINE: reason".
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct EditionDescription {
    std::string id;                            // the section's name
    std::map<std::string, std::string> values; // by name, as written
    std::string file;                          // where it was read, for messages
    std::size_t line = 0;                      // the section's line
    std::string text;                          // the section's own lines, from "[id]" on

    // The value, or the empty text.
    std::string Value(const std::string& name) const;
    bool Has(const std::string& name) const { return values.count(name) != 0; }
};

// The most bytes a manifest may have, and a value.
inline constexpr std::size_t kManifestMaxSize = 256 * 1024;
inline constexpr std::size_t kManifestMaxValue = 4096;

// Reads the sections of the text (UTF-8, LF or CR LF). Throws ManifestError
// for a line that is neither a section, a value nor a comment, a value
// before the first section, a name or id given twice, an id of another
// shape than [a-z0-9_-]{1,32}, a name that is not one of names, a byte below
// 32 other than TAB, or a text or value too long.
std::vector<EditionDescription> ParseManifest(std::string_view text, const std::string& file,
                                              const std::vector<std::string>& names);

// A list value's items: the parts between ";" with their blanks trimmed,
// empty ones left out.
std::vector<std::string> ListItems(std::string_view value);

} // namespace taksor::data
