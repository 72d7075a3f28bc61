#include "pattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

namespace taksor::data {
namespace {

bool IsStar(char c) { return c == '*' || c == '%'; }

// Byte mappings applied to the text before comparing: none, or the case
// mapping (the pattern is then upper-cased already).
struct Same {
    static constexpr bool kIdentity = true;
    char operator()(char c) const { return c; }
};
struct Upper {
    static constexpr bool kIdentity = false;
    char operator()(char c) const { return static_cast<char>(UpperCase1250(static_cast<unsigned char>(c))); }
};

} // namespace

UpperFinder::UpperFinder(std::string_view upperPart) : part_(upperPart) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    const unsigned char first = part_.empty() ? 0 : static_cast<unsigned char>(part_[0]);
    unsigned char other = first; // the byte that upper-cases to the first, if any
    for (unsigned b = 0; b < 256; ++b)
        if (b != first && UpperCase1250(static_cast<unsigned char>(b)) == first) other = static_cast<unsigned char>(b);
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
            if (UpperCase1250(t[at + j]) != p[j]) return false;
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

} // namespace taksor::data
