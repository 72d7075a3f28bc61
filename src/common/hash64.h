// A fast 64-bit hash of a run of bytes (XXH64, seed 0): it tells whether a
// file's contents changed, not a defence against anyone forging them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace taksor {

std::uint64_t Hash64(const void* data, std::size_t size);
inline std::uint64_t Hash64(std::span<const unsigned char> bytes) { return Hash64(bytes.data(), bytes.size()); }
inline std::uint64_t Hash64(std::string_view bytes) { return Hash64(bytes.data(), bytes.size()); }

} // namespace taksor
