/*
 * Folds code page 1250 text by table, a byte for a byte, so output length equals input length. The
 * string forms allocate and hand over to the pointer forms; BaseUpperCase1250 builds on
 * UpperCase1250. BaseNeutral and CaseNeutral judge a pattern that is already folded, and
 * EqualsUpper likewise expects its second text in upper case.
 */
#include "casefold.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace taksor {

using casefold_detail::kBaseUpper;
using casefold_detail::kUpper;

std::string UpperCase1250(std::string_view text) {
    std::string out;
    AppendUpperCase1250(out, text);
    return out;
}

// The write position is taken from out after the resize, which may move the buffer. For the same
// reason text must not be a view of out itself.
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
        // The high bits were cleared, so no sum carries into the next byte: the largest is 0x7F +
        // 0x1F = 0x9E. 'a' gives 0x61 + 0x1F = 0x80, the first to set its high bit.
        const std::uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes; // high bit: byte >= 'a'
        const std::uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes; // high bit: byte > 'z'
        const std::uint64_t small = atLeastA & ~aboveZ & ~x & kHigh;
        // For 'k', 0x80 >> 2 is 0x20, and 0x6B ^ 0x20 is 0x4B, 'K'.
        std::uint64_t y = x ^ (small >> 2); // 0x20 off each small letter
        std::memcpy(out + i, &y, 8);
        // Each round clears the lowest mark. A mark at bit 15 gives 15 / 8 = 1, the second byte in
        // little-endian order.
        for (std::uint64_t high = x & kHigh; high; high &= high - 1) {
            const std::size_t k = i + static_cast<std::size_t>(std::countr_zero(high)) / 8;
            out[k] = static_cast<char>(kUpper[static_cast<unsigned char>(in[k])]);
        }
    }
    for (; i < n; ++i) out[i] = static_cast<char>(kUpper[static_cast<unsigned char>(in[i])]);
}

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

// 'A' fails because 'a' and 0xB9 also fold to it; '7' passes because it folds to itself and
// nothing else folds to it.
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

// The pattern's bytes are compared as they stand, so a small letter left in it matches nothing.
bool EqualsUpper(std::string_view text, std::string_view upperPattern) {
    if (text.size() != upperPattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<char>(kUpper[static_cast<unsigned char>(text[i])]) != upperPattern[i]) return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (kUpper[static_cast<unsigned char>(a[i])] != kUpper[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

} // namespace taksor
