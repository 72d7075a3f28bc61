// The case folds of code page 1250 text, byte for byte: upper case, and
// upper case with each Polish letter's base letter; comparisons without
// regard to case. Used for names (fields, settings) and for the search's
// patterns and texts alike.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace taksor {

namespace casefold_detail {
inline constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (unsigned i = 0x61; i <= 0x7A; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    t[0x9A] = 0x8A; t[0x9C] = 0x8C; t[0x9D] = 0x8D; t[0x9E] = 0x8E; t[0x9F] = 0x8F;
    t[0xB3] = 0xA3; t[0xB9] = 0xA5; t[0xBA] = 0xAA; t[0xBE] = 0xBC; t[0xBF] = 0xAF;
    for (unsigned i = 0xE0; i <= 0xF6; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    for (unsigned i = 0xF8; i <= 0xFE; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    return t;
}

inline constexpr auto kUpper = MakeUpperTable();

inline constexpr std::array<unsigned char, 256> MakeBaseUpperTable() {
    std::array<unsigned char, 256> t = MakeUpperTable();
    // Upper-cased Polish letters and their base letters.
    constexpr unsigned char kPolish[][2] = {{0xA5, 'A'}, {0xC6, 'C'}, {0xCA, 'E'}, {0xA3, 'L'}, {0xD1, 'N'},
                                            {0xD3, 'O'}, {0x8C, 'S'}, {0x8F, 'Z'}, {0xAF, 'Z'}};
    for (unsigned i = 0; i < 256; ++i)
        for (const auto& letter : kPolish)
            if (t[i] == letter[0]) t[i] = letter[1];
    return t;
}

inline constexpr auto kBaseUpper = MakeBaseUpperTable();

} // namespace casefold_detail

// Two texts equal, the first upper-cased byte by byte as it is compared,
// to a second that the caller upper-cased already.
bool EqualsUpper(std::string_view text, std::string_view upperPattern);

// Two texts equal without regard to case (names of fields, sections, keys
// and forms).
bool EqualsNoCase(std::string_view a, std::string_view b);

// Upper-cases code page 1250 text byte for byte (the simple Unicode
// upper-case mapping restricted to the characters of the code page).
std::string UpperCase1250(std::string_view text);
inline unsigned char UpperCase1250(unsigned char c) { return casefold_detail::kUpper[c]; }
// Appends the upper-cased text to out; writes n upper-cased bytes of in to out.
void AppendUpperCase1250(std::string& out, std::string_view text);
void UpperCase1250(char* out, const char* in, std::size_t n);

// Upper-cases code page 1250 text and puts each Polish letter's base letter
// in its place (Ą and ą as A, Ć ć as C, Ę ę as E, Ł ł as L, Ń ń as N, Ó ó
// as O, Ś ś as S, Ź ź Ż ż as Z); every other byte as UpperCase1250 does.
inline unsigned char BaseUpperCase1250(unsigned char c) { return casefold_detail::kBaseUpper[c]; }
std::string BaseUpperCase1250(std::string_view text);
void BaseUpperCase1250(char* out, const char* in, std::size_t n);

// Whether a pattern folded by BaseUpperCase1250 matches the same texts
// folded and as they are stored: none of its bytes is one that the fold
// makes of another (codes, digits, punctuation).
bool BaseNeutral(std::string_view foldedPattern);

// Whether an upper-cased pattern matches the same texts with and without
// regard to case: none of its bytes is a letter with a small form (codes,
// digits, punctuation). Such a pattern can be matched against the texts as
// they are stored.
bool CaseNeutral(std::string_view upperPattern);

} // namespace taksor
