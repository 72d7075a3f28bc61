#include "pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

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

constexpr std::array<unsigned char, 256> MakeBaseUpperTable() {
    std::array<unsigned char, 256> t = MakeUpperTable();
    // Upper-cased Polish letters and their base letters.
    constexpr unsigned char kPolish[][2] = {{0xA5, 'A'}, {0xC6, 'C'}, {0xCA, 'E'}, {0xA3, 'L'}, {0xD1, 'N'},
                                            {0xD3, 'O'}, {0x8C, 'S'}, {0x8F, 'Z'}, {0xAF, 'Z'}};
    for (unsigned i = 0; i < 256; ++i)
        for (const auto& letter : kPolish)
            if (t[i] == letter[0]) t[i] = letter[1];
    return t;
}

constexpr auto kBaseUpper = MakeBaseUpperTable();

bool IsStar(char c) { return c == '*' || c == '%'; }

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

} // namespace

unsigned char UpperCase1250(unsigned char c) { return kUpper[c]; }

std::string UpperCase1250(std::string_view text) {
    std::string out;
    AppendUpperCase1250(out, text);
    return out;
}

void AppendUpperCase1250(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    UpperCase1250(out.data() + at, text.data(), text.size());
}

void UpperCase1250(char* out, const char* in, std::size_t n) {
    // Eight bytes at a time: ASCII small letters by arithmetic on the whole
    // word, the few bytes above 127 (Polish letters) through the table.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, in + i, 8);
        const std::uint64_t low7 = x & ~kHigh;
        const std::uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes; // high bit: byte >= 'a'
        const std::uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes; // high bit: byte > 'z'
        const std::uint64_t small = atLeastA & ~aboveZ & ~x & kHigh;
        std::uint64_t y = x ^ (small >> 2); // 0x20 off each small letter
        std::memcpy(out + i, &y, 8);
        for (std::uint64_t high = x & kHigh; high; high &= high - 1) {
            const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
            out[k] = static_cast<char>(kUpper[static_cast<unsigned char>(in[k])]);
        }
    }
    for (; i < n; ++i) out[i] = static_cast<char>(kUpper[static_cast<unsigned char>(in[i])]);
}

unsigned char BaseUpperCase1250(unsigned char c) { return kBaseUpper[c]; }

std::string BaseUpperCase1250(std::string_view text) {
    std::string out(text.size(), '\0');
    BaseUpperCase1250(out.data(), text.data(), text.size());
    return out;
}

void BaseUpperCase1250(char* out, const char* in, std::size_t n) {
    // The upper case first (fast over ASCII), then the few bytes above 127.
    UpperCase1250(out, in, n);
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(in[i]) >= 0x80) out[i] = static_cast<char>(kBaseUpper[static_cast<unsigned char>(in[i])]);
}

bool BaseNeutral(std::string_view foldedPattern) {
    static constexpr auto kMadeOfOthers = [] {
        std::array<bool, 256> t{};
        for (unsigned b = 0; b < 256; ++b)
            if (kBaseUpper[b] != b) t[kBaseUpper[b]] = true;
        return t;
    }();
    for (const char c : foldedPattern) {
        const auto b = static_cast<unsigned char>(c);
        if (kMadeOfOthers[b] || kBaseUpper[b] != b) return false;
    }
    return true;
}

bool CaseNeutral(std::string_view upperPattern) {
    static constexpr auto kHasSmall = [] {
        std::array<bool, 256> t{};
        for (unsigned b = 0; b < 256; ++b)
            if (kUpper[b] != b) t[kUpper[b]] = true;
        return t;
    }();
    for (const char c : upperPattern)
        if (kHasSmall[static_cast<unsigned char>(c)] || kUpper[static_cast<unsigned char>(c)] != static_cast<unsigned char>(c))
            return false;
    return true;
}

UpperFinder::UpperFinder(std::string_view upperPart) : part_(upperPart) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const unsigned char first = part_.empty() ? 0 : static_cast<unsigned char>(part_[0]);
    unsigned char other = first; // the byte that upper-cases to the first, if any
    for (unsigned b = 0; b < 256; ++b)
        if (b != first && kUpper[b] == first) other = static_cast<unsigned char>(b);
    first_ = first * kOnes;
    other_ = other * kOnes;
}

bool UpperFinder::In(std::string_view text) const {
    const std::size_t n = part_.size();
    if (n == 0) return true;
    if (n > text.size()) return false;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = reinterpret_cast<const unsigned char*>(part_.data());
    const std::size_t last = text.size() - n; // the last place a match can start
    auto rest = [&](std::size_t at) {
        for (std::size_t j = 1; j < n; ++j)
            if (kUpper[t[at + j]] != p[j]) return false;
        return true;
    };
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kHigh = 0x8080808080808080u;
    // High bit of each byte of x that is 0, exactly (no false alarms).
    auto zeros = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x) & kHigh; };
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= text.size() && i <= last; i += 8) {
            std::uint64_t x;
            std::memcpy(&x, t + i, 8);
            for (std::uint64_t hit = zeros(x ^ first_) | zeros(x ^ other_); hit; hit &= hit - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(hit)) / 8;
                if (at > last) return false;
                if (rest(at)) return true;
            }
        }
    }
    const unsigned char a = static_cast<unsigned char>(first_), b = static_cast<unsigned char>(other_);
    for (; i <= last; ++i)
        if ((t[i] == a || t[i] == b) && rest(i)) return true;
    return false;
}

std::size_t FindBytes(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return 0;
    if (needle.size() > haystack.size()) return std::string_view::npos;
    if (needle.size() == 1) {
        const void* p = std::memchr(haystack.data(), static_cast<unsigned char>(needle[0]), haystack.size());
        return p ? static_cast<const char*>(p) - haystack.data() : std::string_view::npos;
    }
#if defined(__GLIBC__)
    const void* p = memmem(haystack.data(), haystack.size(), needle.data(), needle.size());
    return p ? static_cast<const char*>(p) - haystack.data() : std::string_view::npos;
#else
    const auto it = std::search(haystack.begin(), haystack.end(),
                                std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return it == haystack.end() ? std::string_view::npos : static_cast<std::size_t>(it - haystack.begin());
#endif
}

Pattern::Pattern(std::string_view pattern) {
    Part part;
    bool afterStar = false;
    for (const char c : pattern) {
        if (IsStar(c)) {
            if (!afterStar) parts_.push_back(std::move(part));
            part = Part{};
            hasStar_ = afterStar = true;
            continue;
        }
        afterStar = false;
        part.text += c;
        part.anyByte |= c == '_';
        ++minLength_;
    }
    parts_.push_back(std::move(part));
    if (parts_.size() == 3 && parts_[0].text.empty() && parts_[2].text.empty() && !parts_[1].anyByte)
        contained_ = parts_[1].text;
}

namespace {

// Whether the part stands in the text at the given place ("_" takes any byte).
template <class Fold>
bool PartAt(std::string_view text, std::size_t at, std::string_view part, bool anyByte, Fold fold) {
    if constexpr (Fold::kIdentity)
        if (!anyByte) return std::memcmp(text.data() + at, part.data(), part.size()) == 0;
    for (std::size_t i = 0; i < part.size(); ++i)
        if (part[i] != '_' && fold(text[at + i]) != part[i]) return false;
    return true;
}

// The leftmost place of the part in the text, or npos.
template <class Fold>
std::size_t FindPart(std::string_view text, std::string_view part, bool anyByte, Fold fold) {
    if constexpr (Fold::kIdentity)
        if (!anyByte) return FindBytes(text, part);
    if (part.size() > text.size()) return std::string_view::npos;
    // Look for the first fixed byte, then check the rest around it.
    const std::size_t key = part.find_first_not_of('_');
    if (key == std::string_view::npos) return 0; // "_" only: any place will do
    for (std::size_t at = 0, last = text.size() - part.size(); at <= last; ++at)
        if (fold(text[at + key]) == part[key] && PartAt(text, at, part, anyByte, fold)) return at;
    return std::string_view::npos;
}

} // namespace

template <class Fold>
bool Pattern::Match(std::string_view text, Fold fold) const {
    if (text.size() < minLength_) return false;
    const Part& head = parts_.front();
    if (!hasStar_) return text.size() == head.text.size() && PartAt(text, 0, head.text, head.anyByte, fold);
    const Part& tail = parts_.back();
    // The length check keeps head and tail apart.
    if (!PartAt(text, 0, head.text, head.anyByte, fold) ||
        !PartAt(text, text.size() - tail.text.size(), tail.text, tail.anyByte, fold))
        return false;
    std::string_view middle = text.substr(head.text.size(), text.size() - head.text.size() - tail.text.size());
    for (std::size_t i = 1; i + 1 < parts_.size(); ++i) {
        const Part& part = parts_[i];
        const std::size_t at = FindPart(middle, part.text, part.anyByte, fold);
        if (at == std::string_view::npos) return false;
        middle.remove_prefix(at + part.text.size());
    }
    return true;
}

bool Pattern::Matches(std::string_view text) const { return Match(text, Same{}); }

std::optional<Pattern::Range> Pattern::Find(std::string_view text, bool anchored) const {
    // The parts in order, less the empty ones that stars at the ends leave.
    std::size_t first = 0, last = parts_.size();
    while (first < last && parts_[first].text.empty() && (first > 0 || hasStar_)) ++first;
    while (last > first && parts_[last - 1].text.empty()) --last;
    if (anchored && first > 0) first = 0; // "*..." at the start: the first part is empty
    if (first == last) return Range{}; // stars alone, or the empty pattern
    std::size_t begin = 0, at = 0;
    for (std::size_t i = first; i < last; ++i) {
        const Part& part = parts_[i];
        std::size_t found;
        if (i == first && anchored) {
            found = part.text.size() <= text.size() && PartAt(text, 0, part.text, part.anyByte, Same{})
                        ? 0 : std::string_view::npos;
        } else {
            found = FindPart(text.substr(at), part.text, part.anyByte, Same{});
            if (found != std::string_view::npos) found += at;
        }
        if (found == std::string_view::npos) return std::nullopt;
        if (i == first) begin = found;
        at = found + part.text.size();
    }
    return Range{begin, at};
}

bool Pattern::MatchesUpper(std::string_view text) const { return Match(text, Upper{}); }

bool MatchPattern(std::string_view text, std::string_view pattern) { return Pattern(pattern).Matches(text); }

bool MatchPatternUpper(std::string_view text, std::string_view upperPattern) {
    return Pattern(upperPattern).MatchesUpper(text);
}

bool EqualsUpper(std::string_view text, std::string_view upperPattern) {
    if (text.size() != upperPattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Upper{}(text[i]) != upperPattern[i]) return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper{}(a[i]) != Upper{}(b[i])) return false;
    return true;
}

} // namespace taksor::data
