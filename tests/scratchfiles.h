// A scratch folder of the running test and whole-file reads and writes, for
// the tests that work on real files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace taksor::testing {

// A fresh folder named after the running test, removed with everything in
// it (read-only files included) when the test ends.
struct ScratchFolder {
    std::filesystem::path dir;
    explicit ScratchFolder(const std::string& prefix) {
        const auto* unit = ::testing::UnitTest::GetInstance();
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(unit->random_seed()) + "-" + unit->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

} // namespace taksor::testing
