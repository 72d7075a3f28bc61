/*
 * Reads whole regular files into memory and replaces files by way of a new file beside them. A
 * replacement goes through Begin, any number of Write calls and Finish, which renames the new file
 * over the target; until then the old contents stand, unless the target is written in place.
 * Abandon closes and deletes whatever is unfinished, and the destructor, Begin and the failure
 * paths of Finish rely on it. The open handle, temporary_ and inPlace_ hold the state between
 * calls, with one set of methods for Windows and one for POSIX.
 */
#include "wholefile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace taksor {
namespace fs = std::filesystem;

namespace {

// A name beside the target that no other write uses: the process, a count
// of this process's writes, and a random number drawn once per process (a
// process of the same number on another machine sharing the folder).
fs::path UniqueSibling(const fs::path& target) {
    // Drawn on the first call only. Without a random source the salt is 0, and the process number
    // and the count still tell names apart on one machine.
    static const unsigned salt = [] {
        try {
            return static_cast<unsigned>(std::random_device()());
        } catch (const std::exception&) {
            return 0u;
        }
    }();
    // Atomic, so that threads writing at the same time get different counts.
    static std::atomic<unsigned long> count{0};
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const unsigned long process = static_cast<unsigned long>(getpid());
#endif
    char unique[64];
    std::snprintf(unique, sizeof unique, ".%lu-%lu-%08x.tmp", process, ++count, salt);
    fs::path sibling = target;
    // Appends to the file name without a separator: "a.ini" becomes something like
    // "a.ini.1234-1-0000beef.tmp". Staying in the target's folder lets Finish rename the file
    // instead of copying it.
    sibling += unique;
    return sibling;
}

// Grows a buffer of bytes read so far.
void Grow(std::unique_ptr<unsigned char[]>& data, std::size_t used, std::size_t& capacity, std::size_t wanted) {
    if (wanted <= capacity) return;
    // At least doubling keeps the copying in proportion to the bytes read. A capacity of 100 with
    // 65636 wanted becomes 65636; 100000 with 165536 wanted becomes 200000.
    const std::size_t size = std::max(wanted, capacity * 2);
    auto bigger = std::make_unique_for_overwrite<unsigned char[]>(size);
    if (used) std::memcpy(bigger.get(), data.get(), used);
    data = std::move(bigger);
    capacity = size;
}

} // namespace

// Without this the final rename would replace the link itself and leave the file it points to
// unchanged. A link to a missing file yields that missing name, so the file is created where the
// link points.
fs::path FollowLinks(const fs::path& name) {
    fs::path file = name;
    std::error_code ec;
    // Enough for any sensible chain; a loop is left to the write to refuse.
    for (int hops = 0; hops < 40 && fs::is_symlink(file, ec); ++hops) {
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: "/a/b/conf" pointing to "../c/conf"
        // gives "/a/b/../c/conf".
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

FileError ReadRegularFile(const fs::path& path, std::string& bytes) {
    FileBytes read;
    const FileError e = ReadRegularFile(path, read);
    // On failure the caller's string keeps what it held.
    if (!e) bytes.assign(reinterpret_cast<const char*>(read.Bytes().data()), read.Bytes().size());
    return e;
}

// A replacement that was never finished leaves no temporary file behind. After a successful Finish
// there is nothing left to close or delete.
FileReplacement::~FileReplacement() {
    Abandon();
}

// Tries it out by creating a real file, since permission bits alone don't settle the question. The
// probe is never finished, so its destructor deletes the file on return.
bool FolderTakesNewFiles(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    FileReplacement::Options options;
    options.durable = false;
    options.replaceSpecialFiles = true; // only the new file is made; it never takes the name
    FileReplacement probe;
    return !probe.Begin(folder / ".taksor-write-test", options);
}

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* text, int length) {
    // The first call only measures, the second converts. With the length given, no terminating
    // zero is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// Must run before any other system call, CloseHandle included, since that may overwrite the last
// error. This is why callers store the result before they clean up.
FileError Failed(FileError::Stage stage) {
    return {stage, static_cast<int>(GetLastError()), false};
}

} // namespace

std::string FileError::Text() const {
    if (notRegular) return "not a regular file";
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
                                        nullptr);
    std::string text = length ? Utf8(buffer, static_cast<int>(length)) : "error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    // System messages end in a full stop and a line break; cutting them lets the text stand inside
    // a longer sentence.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

FileError ReadRegularFile(const fs::path& path, FileBytes& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failed(FileError::Open);
    // Devices and pipes open like files but have no fixed contents to read whole.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return {FileError::Open, 0, true};
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        const FileError e = Failed(FileError::Open);
        CloseHandle(file);
        return e;
    }
    std::size_t capacity = 0, used = 0;
    std::unique_ptr<unsigned char[]> data;
    // One byte more than the size: a file of 100 bytes gets a buffer of 101, so the read that
    // finds the end needs no growth. If all 101 fill up, the file grew meanwhile and the loop
    // enlarges the buffer.
    Grow(data, 0, capacity, static_cast<std::size_t>(size.QuadPart) + 1);
    for (;;) {
        if (used == capacity) Grow(data, used, capacity, capacity + 65536);
        // ReadFile takes a 32-bit count, so one call asks for 1 GiB at most.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(capacity - used, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file, data.get() + used, want, &got, nullptr)) {
            const FileError e = Failed(FileError::Open);
            CloseHandle(file);
            return e;
        }
        if (got == 0) break;
        used += got;
    }
    CloseHandle(file);
    // The result is handed over only here, after the last read, so a failed read leaves the
    // caller's object as it was.
    bytes.data_ = std::move(data);
    bytes.size_ = used;
    return {};
}

// The handle is closed first because the temporary file was opened without sharing and could not
// be deleted while open. In place, temporary_ is empty, so the target itself is never deleted. A
// second call does nothing.
void FileReplacement::Abandon() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
    temporary_.clear();
    inPlace_ = false;
}

// Ends in one of three states: a new file beside the target, a device opened for writing in place,
// or the existing target truncated where the folder takes no new file. Any replacement still under
// way is abandoned first.
FileError FileReplacement::Begin(const fs::path& name, const Options& options) {
    Abandon();
    durable_ = options.durable;
    target_ = FollowLinks(name);
    bool existed = false;
    if (!options.replaceSpecialFiles) {
        // Opened as the write would open it, which tells a read-only file, a
        // file another program holds, a folder, and a device (written to
        // through this handle).
        const HANDLE probe = CreateFileW(target_.c_str(), GENERIC_WRITE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            // A missing file is no error, since it is about to be created. Any other refusal is
            // reported before anything is written.
            if (GetLastError() != ERROR_FILE_NOT_FOUND) return Failed(FileError::Open);
        } else if (GetFileType(probe) != FILE_TYPE_DISK) {
            handle_ = probe;
            inPlace_ = true;
            return {};
        } else {
            existed = true;
            CloseHandle(probe);
        }
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_ = UniqueSibling(target_);
        // CREATE_NEW fails when the name is taken, so a file of someone else's is never
        // overwritten; the loop then draws another name. Other errors would not go away with a new
        // name and end it.
        file = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        const FileError e = Failed(FileError::Open);
        // Forgotten because this call did not create it; Abandon would otherwise delete a file of
        // that name.
        temporary_.clear();
        if (!options.inPlaceWhereFolderRefuses || !existed) return e;
        // Truncating empties the old file at once, so from here on Abandon cannot bring its
        // contents back.
        file = CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return Failed(FileError::Open);
        inPlace_ = true;
    }
    handle_ = file;
    return {};
}

// May be called repeatedly; the pieces follow each other. A failure leaves the replacement open,
// and the caller must then not call Finish, which would put the incomplete file in place.
FileError FileReplacement::Write(std::string_view bytes) {
    if (!handle_) return {FileError::Write, ERROR_INVALID_HANDLE, false};
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(handle_, bytes.data(), want, &done, nullptr)) return Failed(FileError::Write);
        // No progress without an error would otherwise loop forever.
        if (done == 0) return {FileError::Write, ERROR_WRITE_FAULT, false};
        bytes.remove_prefix(done);
    }
    return {};
}

// The order matters: flush, so that the data is on disk before the name points to it; close, since
// the file was opened without sharing; then rename. A failure on the way deletes the temporary
// file and leaves the target with its old contents, unless it was written in place.
FileError FileReplacement::Finish() {
    if (!handle_) return {FileError::Write, ERROR_INVALID_HANDLE, false};
    if (!inPlace_ && durable_ && !FlushFileBuffers(handle_)) {
        const FileError e = Failed(FileError::Write);
        Abandon();
        return e;
    }
    const BOOL closed = CloseHandle(handle_);
    handle_ = nullptr;
    if (!closed) {
        const FileError e = Failed(FileError::Write);
        Abandon();
        return e;
    }
    if (inPlace_) return {};
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable_ ? MOVEFILE_WRITE_THROUGH : 0);
    // A file another program has open for a moment (a window reading the
    // same settings, a virus scanner) refuses to be replaced until it is
    // closed: tried again for a short while where the file matters (not a
    // cache file, which a running program's mapping keeps for its run).
    BOOL moved = FALSE;
    // 50 tries 10 ms apart make about half a second.
    for (int attempt = 0; attempt < (durable_ ? 50 : 1) && !moved; ++attempt) {
        moved = MoveFileExW(temporary_.c_str(), target_.c_str(), flags);
        if (moved) break;
        const DWORD why = GetLastError();
        if (why != ERROR_ACCESS_DENIED && why != ERROR_SHARING_VIOLATION) break;
        Sleep(10);
        // Puts the error back after Sleep, so that Failed below reports why the last move was
        // refused.
        SetLastError(why);
    }
    if (!moved) {
        const FileError e = Failed(FileError::Rename);
        Abandon();
        return e;
    }
    // The file now bears the target's name, so Abandon has nothing to delete.
    temporary_.clear();
    return {};
}

#else

namespace {

// Must run before close or any other call that may change errno, hence the copies made ahead of
// each clean-up.
FileError Failed(FileError::Stage stage) {
    return {stage, errno, false};
}

} // namespace

std::string FileError::Text() const {
    if (notRegular) return "not a regular file";
    return std::generic_category().message(code);
}

FileError ReadRegularFile(const fs::path& path, FileBytes& bytes) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer. A
    // regular file reads the same with it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(FileError::Open);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const FileError e = Failed(FileError::Open);
        ::close(fd);
        return e;
    }
    // Checked on the open descriptor, so the answer holds for the file that is then read. A folder
    // opens for reading too and is turned away here.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {FileError::Open, 0, true};
    }
    // One byte more than its size: a read that fills it tells a file that
    // grew meanwhile.
    std::size_t capacity = 0, used = 0;
    std::unique_ptr<unsigned char[]> data;
    Grow(data, 0, capacity, static_cast<std::size_t>(st.st_size) + 1);
    for (;;) {
        if (used == capacity) Grow(data, used, capacity, capacity + 65536);
        const ssize_t got = ::read(fd, data.get() + used, capacity - used);
        // A signal interrupted the read before any byte arrived; nothing is lost by asking again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const FileError e = Failed(FileError::Open);
            ::close(fd);
            return e;
        }
        if (got == 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.data_ = std::move(data);
    bytes.size_ = used;
    return {};
}

void FileReplacement::Abandon() {
    // Descriptor 0 is a valid one, so -1 stands for none.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    inPlace_ = false;
}

// Takes the same steps as on Windows, with the old file's mode kept in old for the new file to
// take over.
FileError FileReplacement::Begin(const fs::path& name, const Options& options) {
    Abandon();
    durable_ = options.durable;
    target_ = FollowLinks(name);
    struct stat old {};
    bool existed = false;
    if (!options.replaceSpecialFiles) {
        // Opened as the write would open it (without waiting: a named pipe
        // with no reader refuses at once), which tells a read-only file, a
        // folder, and a device or pipe (written to through this descriptor).
        const int probe = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (probe < 0) {
            // Only a missing target lets the work go on; a read-only file or a folder is reported
            // here, although a rename might well have replaced the read-only file.
            if (errno != ENOENT) return Failed(FileError::Open);
        } else if (fstat(probe, &old) != 0) {
            const FileError e = Failed(FileError::Open);
            ::close(probe);
            return e;
        } else if (!S_ISREG(old.st_mode)) {
            const int flags = fcntl(probe, F_GETFL);
            // Non-blocking mode served only the opening. Left on, a write to a full pipe would
            // fail with EAGAIN instead of waiting.
            if (flags >= 0) fcntl(probe, F_SETFL, flags & ~O_NONBLOCK);
            fd_ = probe;
            inPlace_ = true;
            return {};
        } else {
            existed = true;
            ::close(probe);
        }
    }
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        temporary_ = UniqueSibling(target_);
        // O_EXCL makes the open fail on an existing name, even a symbolic link, so nothing is
        // overwritten. The process's umask narrows the mode 0666.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const FileError e = Failed(FileError::Open);
        // The name was not created here, so Abandon must not unlink it.
        temporary_.clear();
        if (!options.inPlaceWhereFolderRefuses || !existed) return e;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) return Failed(FileError::Open);
        inPlace_ = true;
        return {};
    }
    // The new file keeps the old one's permissions (a private file stays
    // private).
    if (existed) fchmod(fd_, old.st_mode & 0777);
    return {};
}

FileError FileReplacement::Write(std::string_view bytes) {
    if (fd_ < 0) return {FileError::Write, EBADF, false};
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return Failed(FileError::Write);
        if (done == 0) return {FileError::Write, EIO, false};
        // A write may take only part: 4096 of 10000 bytes leaves 5904 for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return {};
}

FileError FileReplacement::Finish() {
    if (fd_ < 0) return {FileError::Write, EBADF, false};
    // Skipped in place, where the target may be a pipe or device that cannot be synced.
    if (!inPlace_ && durable_ && fsync(fd_) != 0) {
        const FileError e = Failed(FileError::Write);
        Abandon();
        return e;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    // An interrupted close counts as done and is not repeated, since the descriptor's number may
    // already belong to another file.
    if (closed != 0 && errno != EINTR) {
        const FileError e = Failed(FileError::Write);
        Abandon();
        return e;
    }
    if (inPlace_) return {};
    // The rename swaps the files in one step: another program opening the name finds the old file
    // or the new one, never a partial one.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const FileError e = Failed(FileError::Rename);
        Abandon();
        return e;
    }
    temporary_.clear();
    return {};
}

#endif

} // namespace taksor
