// The editions built into the program: their images, which the build
// generates from the classification data (only the program file and the
// tests link them; the window's library is handed them when it is loaded).
#pragma once

#include "edition.h"

#include <string_view>
#include <vector>

namespace taksor::data {

// Every built-in edition with its images, in the order of KnownEditions().
std::vector<EditionSource> BuiltinEditions();
// The built-in editions of one classification ("PKWiU", "PKD").
std::vector<EditionSource> BuiltinEditions(std::string_view classification);

// One built-in edition with its images; throws std::out_of_range for an id
// that is not built in.
EditionSource BuiltinSource(std::string_view id = DefaultEdition().id);

// A built-in edition's tables, filled but not yet open.
class BuiltinEdition : public Edition {
public:
    explicit BuiltinEdition(std::string_view id = DefaultEdition().id) : Edition(BuiltinSource(id)) {}
};

} // namespace taksor::data
