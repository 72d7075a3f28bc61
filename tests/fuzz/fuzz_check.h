// Helpers shared by the fuzz targets: a check that stops the run, an input
// splitter and plain reference versions of the rules under test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace taksor::fuzz {

// A failed check is a finding: print it and abort, so that libFuzzer keeps
// the input.
#define FUZZ_CHECK(cond, ...)                                                             \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::fprintf(stderr, "  " __VA_ARGS__);                                       \
            std::fprintf(stderr, "\n");                                                   \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// Takes the input apart front to back.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    std::uint8_t Byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // The bytes up to the next `sep` (which is dropped), or all that is left.
    std::string_view Until(char sep) {
        const std::size_t at = rest_.find(sep);
        const std::string_view part = rest_.substr(0, at);
        rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
        return part;
    }
    std::string_view Take(std::size_t n) {
        const std::string_view part = rest_.substr(0, n);
        rest_.remove_prefix(part.size());
        return part;
    }
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// Capital letters of code page 1250, written out from the code page's own
// table of small and capital letters.
inline unsigned char RefUpper(unsigned char c) {
    if (c >= 0x61 && c <= 0x7A) return c - 0x20;
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9D: return 0x8D;
    case 0x9E: return 0x8E;
    case 0x9F: return 0x8F;
    case 0xB3: return 0xA3;
    case 0xB9: return 0xA5;
    case 0xBA: return 0xAA;
    case 0xBE: return 0xBC;
    case 0xBF: return 0xAF;
    default: break;
    }
    if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE)) return c - 0x20;
    return c;
}

inline std::string RefUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(RefUpper(static_cast<unsigned char>(c)));
    return out;
}

// The pattern match as it is defined, by plain backtracking: "*" and "%"
// try the empty run first, then one more character; "_" takes any one
// character. Outcomes of (text, pattern) positions already tried are kept,
// so that many stars cost time in proportion to the two lengths only.
class RefMatcher {
public:
    bool Match(std::string_view text, std::string_view pattern) {
        t_ = text;
        p_ = pattern;
        memo_.assign((t_.size() + 1) * (p_.size() + 1), -1);
        return At(0, 0);
    }

private:
    bool At(std::size_t i, std::size_t j) {
        signed char& m = memo_[i * (p_.size() + 1) + j];
        if (m >= 0) return m;
        bool r;
        if (j == p_.size()) r = i == t_.size();
        else if (p_[j] == '*' || p_[j] == '%') r = At(i, j + 1) || (i < t_.size() && At(i + 1, j));
        else r = i < t_.size() && (p_[j] == '_' || p_[j] == t_[i]) && At(i + 1, j + 1);
        m = r;
        return r;
    }
    std::string_view t_, p_;
    std::vector<signed char> memo_;
};

} // namespace taksor::fuzz
