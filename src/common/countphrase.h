// Polish nouns in the form that agrees with a count.
#pragma once

#include <cstdint>
#include <string>

namespace taksor {

// The noun alone (code page 1250 text), in the form for n: "rekord",
// "rekordy" or "rekordów" for the noun "rekord". Knows "plik", "katalog",
// "jednostka" and "rekord"; any other text comes back unchanged.
std::string CountPhrase(std::int32_t n, const std::string& noun);

// The same rule for any noun whose three forms the caller gives: one for 1
// ("wiersz"), few for 2-4, 22-24 and so on ("wiersze"), many for the rest
// ("wierszy").
const std::string& CountForm(std::int32_t n, const std::string& one, const std::string& few, const std::string& many);

} // namespace taksor
