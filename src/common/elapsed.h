// The status line's text rules and the elapsed-time tag.
#pragma once

#include <cstdint>
#include <string>

namespace taksor {

enum class StatusMode { Replace, Append, Prepend };

// The status text after SetStatus(text, mode); any other mode keeps it.
std::string CombineStatus(const std::string& current, const std::string& text, StatusMode mode);

// Milliseconds between two readings of a wrapping 32-bit tick counter.
std::uint32_t ElapsedMs(std::uint32_t startTick, std::uint32_t nowTick);

// "[%f s] " with exactly two decimals rounded half up on whole
// milliseconds, the given decimal separator and no digit grouping.
std::string ElapsedTag(std::uint32_t elapsedMs, const std::string& decimalSeparator);

} // namespace taksor
