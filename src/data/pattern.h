// Pattern matching of the table filters and the code page 1250 case mapping.
#pragma once

#include <string>
#include <string_view>

namespace taksor::data {

// Whole-text match: "*" and "%" match any run of characters (the empty run
// included), "_" exactly one character, every other byte only itself. There
// is no escape character. Runs in O(text * pattern) steps at worst.
bool MatchPattern(std::string_view text, std::string_view pattern);

// The same without regard to case: the text is upper-cased byte by byte as
// it is compared, against a pattern that the caller upper-cased already.
bool MatchPatternUpper(std::string_view text, std::string_view upperPattern);
bool EqualsUpper(std::string_view text, std::string_view upperPattern);

// Two texts equal without regard to case (names of fields, sections, keys
// and forms).
bool EqualsNoCase(std::string_view a, std::string_view b);

// Upper-cases code page 1250 text byte for byte (the simple Unicode
// upper-case mapping restricted to the characters of the code page).
std::string UpperCase1250(std::string_view text);
unsigned char UpperCase1250(unsigned char c);

} // namespace taksor::data
