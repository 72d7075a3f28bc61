// A whole file mapped into memory for reading: its bytes are read by the
// system as they are used, without a copy. Only for files no other program
// cuts short meanwhile: a read past a mapped file's new end ends the
// program (a bus error). Files that may change are read whole instead
// (common/wholefile.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>

namespace taksor {

class MappedFile {
public:
    // The file mapped, or nullptr when it cannot be opened or mapped or is
    // no regular file.
    static std::unique_ptr<MappedFile> Open(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const unsigned char> Bytes() const { return {data_, size_}; }

private:
    MappedFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    const unsigned char* data_;
    std::size_t size_;
};

} // namespace taksor
