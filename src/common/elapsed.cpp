#include "elapsed.h"

#include <cstdio>

namespace taksor {

std::string CombineStatus(const std::string& current, const std::string& text, StatusMode mode) {
    switch (mode) {
    case StatusMode::Replace: return text;
    case StatusMode::Append: return current + text;
    case StatusMode::Prepend: return text + current;
    default: return current;
    }
}

std::uint32_t ElapsedMs(std::uint32_t startTick, std::uint32_t nowTick) {
    return nowTick - startTick; // unsigned arithmetic wraps modulo 2^32
}

std::string ElapsedTag(std::uint32_t elapsedMs, const std::string& decimalSeparator) {
    // Integer rounding avoids the binary-fraction surprises of %.2f
    // (0.125 s must give 0.13).
    const std::uint64_t hundredths = (std::uint64_t(elapsedMs) + 5) / 10;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(hundredths / 100));
    char frac[8];
    std::snprintf(frac, sizeof frac, "%02u", static_cast<unsigned>(hundredths % 100));
    return std::string("[") + digits + decimalSeparator + frac + " s] ";
}

} // namespace taksor
