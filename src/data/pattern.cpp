#include "pattern.h"

#include <array>

namespace taksor::data {
namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable() {
    std::array<unsigned char, 256> t{};
    for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (unsigned i = 0x61; i <= 0x7A; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    t[0x9A] = 0x8A; t[0x9C] = 0x8C; t[0x9D] = 0x8D; t[0x9E] = 0x8E; t[0x9F] = 0x8F;
    t[0xB3] = 0xA3; t[0xB9] = 0xA5; t[0xBA] = 0xAA; t[0xBE] = 0xBC; t[0xBF] = 0xAF;
    for (unsigned i = 0xE0; i <= 0xF6; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    for (unsigned i = 0xF8; i <= 0xFE; ++i) t[i] = static_cast<unsigned char>(i - 0x20);
    return t;
}

constexpr auto kUpper = MakeUpperTable();

bool IsStar(char c) { return c == '*' || c == '%'; }

} // namespace

unsigned char UpperCase1250(unsigned char c) { return kUpper[c]; }

std::string UpperCase1250(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
    return out;
}

// Left-to-right walk that remembers only the most recent star. When the part
// after a star fails, that star takes one more character and the part is
// tried again; earlier stars never need to be revisited, because whatever a
// later star can skip covers what an earlier one could. When the text runs
// out before the part after the star is matched, no later start can do
// better, so the match fails at once. This bounds the work by the product of
// the two lengths, whatever the number of stars.
bool MatchPattern(std::string_view text, std::string_view pattern) {
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && IsStar(pattern[p])) {
            while (p < pattern.size() && IsStar(pattern[p])) ++p;
            if (p == pattern.size()) return true; // a trailing star takes the rest
            starP = p;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && IsStar(pattern[p])) ++p;
    return p == pattern.size();
}

} // namespace taksor::data
