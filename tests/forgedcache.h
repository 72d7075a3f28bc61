// A cache file whose images pass the cache's hashes but whose positions
// image the tables refuse, as an older program's fault or a forged file
// would leave it: the image's layout version changed, and its hash in the
// header made to match.
#pragma once

#include "common/hash64.h"
#include "data/edition.h"
#include "scratchfiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace taksor::testing {

// `images` are those the file keeps (the folder's images as converted).
// Gives the forged file's bytes (empty on a failure).
inline std::string ForgeKeptPositions(const std::filesystem::path& file, const data::EditionImages& images) {
    std::string bytes = ReadBytes(file);
    // Where the positions image starts, after the header, found by value.
    const std::size_t start =
        bytes.find(std::string_view(reinterpret_cast<const char*>(images.positions.data()), images.positions.size()));
    EXPECT_NE(start, std::string::npos);
    if (start == std::string::npos) return {};
    // The header's size and hash of the positions image, found by value.
    std::string field(16, '\0');
    const std::uint64_t size = images.positions.size(), hash = Hash64(images.positions);
    std::memcpy(field.data(), &size, 8); // little-endian machines only, as the test data
    std::memcpy(field.data() + 8, &hash, 8);
    const std::size_t at = bytes.find(field);
    EXPECT_NE(at, std::string::npos);
    EXPECT_LT(at, start);
    if (at == std::string::npos || at >= start) return {};
    bytes[start] = '\x77'; // the image's layout version
    const std::uint64_t forgedHash = Hash64(bytes.data() + start, size);
    std::memcpy(bytes.data() + at + 8, &forgedHash, 8);
    WriteBytes(file, bytes);
    return bytes;
}

} // namespace taksor::testing
