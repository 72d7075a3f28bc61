// Files read and written whole, safe against what else happens to them:
// a read takes only a regular file and never waits on a named pipe or a
// device; a write makes a new file beside the one it replaces and puts it in
// that file's place in one step once every byte is written, so that a write
// that fails half-way, or two programs writing the same file at once, never
// leave a half or a mixed file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace taksor {

// Why a read or a write failed: the system's error number (errno, or
// GetLastError on Windows), or a name that stands for no regular file.
struct FileError {
    enum Stage { None, Open, Write, Rename };
    Stage stage = None;
    int code = 0;            // the system's error, 0 when notRegular
    bool notRegular = false; // a named pipe, a device, a socket
    explicit operator bool() const { return stage != None; }
    // The system's description of the cause, in UTF-8, without a final
    // period or line end ("Permission denied", "No space left on device").
    std::string Text() const;
};

// The bytes of a whole file, read without a zeroed buffer first.
class FileBytes {
public:
    std::span<const unsigned char> Bytes() const { return {data_.get(), size_}; }

private:
    friend FileError ReadRegularFile(const std::filesystem::path&, FileBytes&);
    std::unique_ptr<unsigned char[]> data_;
    std::size_t size_ = 0;
};

// Reads the whole of a regular file. Anything else of that name (a named
// pipe, a device, a socket) is refused as notRegular before a byte is read:
// the file is opened without waiting (a pipe with no writer would wait for
// ever) and looked at through the opened handle, so that nothing can be put
// in its place between the look and the read.
FileError ReadRegularFile(const std::filesystem::path& path, FileBytes& bytes);
FileError ReadRegularFile(const std::filesystem::path& path, std::string& bytes);

// The file a name stands for: a symbolic link followed to its target (also
// a target that does not exist yet), so that the link itself stays.
std::filesystem::path FollowLinks(const std::filesystem::path& name);

// Whether a new file can be made in the folder: the only answer that also
// holds for access lists, read-only mounts and the like. Tried with a file
// of a name of its own (no other program's try, nor anything left of one,
// stands in the way), removed at once.
bool FolderTakesNewFiles(const std::filesystem::path& folder);

// A file written in the place of another: Begin makes a new file beside it
// (a name of its own for each write, no matter how many programs or threads
// write the same file), Write adds bytes, Finish puts it in the old file's
// place in one step. An unfinished new file is removed when the object goes,
// and the old file stays as it was. A name that stands for a device or a
// pipe (/dev/full, /dev/stdout) is written to directly instead, so that its
// own errors are told.
class FileReplacement {
public:
    struct Options {
        // The bytes reach the disk before the new file takes the name, so
        // that a power cut leaves the old file or the new one.
        bool durable = true;
        // A name that stands for no regular file is replaced as well, rather
        // than written to (a cache of the program's own).
        bool replaceSpecialFiles = false;
        // Where no new file can be made beside it (a folder the user may not
        // write, with a file in it that the user may), an existing regular
        // file is emptied and written in place.
        bool inPlaceWhereFolderRefuses = false;
    };

    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Stage Open when the file cannot be written (a read-only file, a folder,
    // a missing folder, a pipe with no reader).
    FileError Begin(const std::filesystem::path& name, const Options& options);
    FileError Begin(const std::filesystem::path& name) { return Begin(name, Options{}); }
    // Stage Write.
    FileError Write(std::string_view bytes);
    // Stage Write (flushing, closing), or Rename when the new file cannot
    // take the old one's name.
    FileError Finish();
    // Written directly to the named file (a device, a pipe, or in place).
    bool InPlace() const { return inPlace_; }

private:
    void Abandon();
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool inPlace_ = false;
    bool durable_ = true;
    std::filesystem::path target_;    // the file the name stands for
    std::filesystem::path temporary_; // the new file, until it takes the name
};

} // namespace taksor
