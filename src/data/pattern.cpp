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

namespace {

// Byte mappings applied to the text before comparing: none, or the case
// mapping (the pattern is then upper-cased already).
struct Same {
    static constexpr bool kIdentity = true;
    char operator()(char c) const { return c; }
};
struct Upper {
    static constexpr bool kIdentity = false;
    char operator()(char c) const { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }
};

template <class Fold>
bool EqualAt(std::string_view text, std::size_t at, std::string_view part, Fold fold) {
    for (std::size_t i = 0; i < part.size(); ++i)
        if (fold(text[at + i]) != part[i]) return false;
    return true;
}

template <class Fold>
std::size_t Find(std::string_view text, std::string_view part, Fold fold) {
    if constexpr (Fold::kIdentity) {
        return text.find(part);
    } else {
        if (part.size() > text.size()) return std::string_view::npos;
        for (std::size_t at = 0, last = text.size() - part.size(); at <= last; ++at)
            if (fold(text[at]) == part[0] && EqualAt(text, at, part, fold)) return at;
        return std::string_view::npos;
    }
}

// Patterns without "_" (the usual "*text*" and "code*"): the parts between
// stars are plain texts, and taking the leftmost occurrence of each in turn
// is always right, so a substring search does the work.
template <class Fold>
bool MatchStarsOnly(std::string_view text, std::string_view pattern, Fold fold) {
    const std::size_t firstStar = pattern.find_first_of("*%");
    if (firstStar == std::string_view::npos) return text.size() == pattern.size() && EqualAt(text, 0, pattern, fold);
    const std::size_t lastStar = pattern.find_last_of("*%");
    const std::string_view head = pattern.substr(0, firstStar);
    const std::string_view tail = pattern.substr(lastStar + 1);
    if (text.size() < head.size() + tail.size() || !EqualAt(text, 0, head, fold) ||
        !EqualAt(text, text.size() - tail.size(), tail, fold))
        return false;
    std::string_view middle = text.substr(head.size(), text.size() - head.size() - tail.size());
    std::size_t p = firstStar;
    while (p < lastStar) {
        const std::size_t next = pattern.find_first_of("*%", p + 1);
        const std::string_view part = pattern.substr(p + 1, next - p - 1);
        if (!part.empty()) {
            const std::size_t at = Find(middle, part, fold);
            if (at == std::string_view::npos) return false;
            middle.remove_prefix(at + part.size());
        }
        p = next;
    }
    return true;
}

// Left-to-right walk that remembers only the most recent star. When the part
// after a star fails, that star takes one more character and the part is
// tried again; earlier stars never need to be revisited, because whatever a
// later star can skip covers what an earlier one could. When the text runs
// out before the part after the star is matched, no later start can do
// better, so the match fails at once. This bounds the work by the product of
// the two lengths, whatever the number of stars.
template <class Fold>
bool Match(std::string_view text, std::string_view pattern, Fold fold) {
    if (pattern.find('_') == std::string_view::npos) return MatchStarsOnly(text, pattern, fold);
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && IsStar(pattern[p])) {
            while (p < pattern.size() && IsStar(pattern[p])) ++p;
            if (p == pattern.size()) return true; // a trailing star takes the rest
            starP = p;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == '_' || pattern[p] == fold(text[t]))) {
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

} // namespace

bool MatchPattern(std::string_view text, std::string_view pattern) { return Match(text, pattern, Same{}); }

bool MatchPatternUpper(std::string_view text, std::string_view upperPattern) {
    return Match(text, upperPattern, Upper{});
}

bool EqualsUpper(std::string_view text, std::string_view upperPattern) {
    return text.size() == upperPattern.size() && EqualAt(text, 0, upperPattern, Upper{});
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper{}(a[i]) != Upper{}(b[i])) return false;
    return true;
}

} // namespace taksor::data
