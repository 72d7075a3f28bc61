// Polish nouns in the form that agrees with a count.
#pragma once

#include <cstdint>
#include <string>

namespace taksor {

// The noun alone (code page 1250 text), in the form for n: "rekord",
// "rekordy" or "rekordów" for the noun "rekord". Knows "plik", "katalog",
// "jednostka" and "rekord"; any other text comes back unchanged.
std::string CountPhrase(std::int32_t n, const std::string& noun);

} // namespace taksor
