// Saving an export to a file, on real files: a save that fails half-way
// (a file-size limit standing in for a full disk) leaves the file it would
// have replaced as it was and no half-written file, and says which file;
// a device is written to directly and its error told.
#include "export/exportlines.h"

#include "childprocess.h"
#include "scratchfiles.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace fs = std::filesystem;
using taksor::FileEncoding;
using taksor::exporting::ExportLines;
using taksor::exporting::ExportServices;
using taksor::exporting::WriteTextFile;
using taksor::testing::ReadBytes;
using taksor::testing::ScratchFolder;
using taksor::testing::WriteBytes;

namespace {

QString Q(const fs::path& p) {
    return QString::fromStdU16String(p.u16string());
}

std::string Native(const fs::path& p) {
    return fs::path(p).make_preferred().string();
}

// The message a save gives, or "saved".
std::string SaveMessage(const fs::path& file, const std::string& text, std::size_t partSize = 1 << 20) {
    try {
        WriteTextFile(Q(file), text, FileEncoding::Cp1250, {}, partSize);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "saved";
}

// Lines of a table export, n bytes or a little more.
std::string TableText(std::size_t n) {
    std::string text;
    while (text.size() < n) text += "01.11.11.0\t01.11.11*\tPszenica durum\r\n";
    return text;
}

std::size_t FilesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(SaveToFile, ReplacesTheFileWholeAndKeepsItsPermissions) {
    ScratchFolder s("taksor-save-");
    const fs::path file = s.dir / "wyniki.txt";
    WriteBytes(file, "old text\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SaveMessage(file, TableText(300000), 4096), "saved");
    EXPECT_EQ(ReadBytes(file), TableText(300000));
#ifndef _WIN32
    // Windows keeps a read-only mark, not these permissions.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_EQ(FilesIn(s.dir), 1u);
    // A new file, and an empty text.
    EXPECT_EQ(SaveMessage(s.dir / "nowy.txt", ""), "saved");
    EXPECT_EQ(ReadBytes(s.dir / "nowy.txt"), "");
    EXPECT_EQ(FilesIn(s.dir), 2u);
}

TEST(SaveToFile, FilesThatCannotBeCreatedAreToldAndLeftAlone) {
    ScratchFolder s("taksor-save-");
    const fs::path missing = s.dir / "no-such-folder" / "x.txt";
    EXPECT_EQ(SaveMessage(missing, "x\r\n").rfind("Cannot create file \"" + Native(missing) + "\". ", 0), 0u);
    fs::create_directories(s.dir / "folder.txt");
    EXPECT_EQ(SaveMessage(s.dir / "folder.txt", "x\r\n").rfind("Cannot create file \"" + Native(s.dir / "folder.txt") + "\". ", 0), 0u);
    EXPECT_TRUE(fs::is_directory(s.dir / "folder.txt"));
    EXPECT_EQ(FilesIn(s.dir), 1u);
}

TEST(SaveToFile, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    ScratchFolder s("taksor-save-");
    fs::create_directories(s.dir / "real");
    WriteBytes(s.dir / "real" / "t.txt", "old\r\n");
    std::error_code ec;
    fs::create_symlink(fs::path("real") / "t.txt", s.dir / "link.txt", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    EXPECT_EQ(SaveMessage(s.dir / "link.txt", "new\r\n"), "saved");
    EXPECT_TRUE(fs::is_symlink(s.dir / "link.txt"));
    EXPECT_EQ(ReadBytes(s.dir / "real" / "t.txt"), "new\r\n");
    EXPECT_EQ(FilesIn(s.dir / "real"), 1u);
}

#ifndef _WIN32
// A full disk, stood in for by a limit on the size of the files the process
// writes (the signal that limit sends ignored, so that the write fails as a
// full disk's does): the save is refused with the file's name, the file the
// user agreed to replace stays byte for byte, and no half file is left.
// The window's save (ExportLines, after its dialog) goes the same way.
TEST(SaveToFile, AWriteThatFailsHalfWayKeepsTheFileItWouldReplace) {
    ScratchFolder s("taksor-save-");
    const fs::path file = s.dir / "wyniki.txt";
    const std::string old = TableText(27000);
    const std::string text = TableText(300000); // more than the limit
    struct Case { const char* what; bool exists; bool throughDialog; };
    for (const Case c : {Case{"over a file", true, false}, Case{"a new file", false, false},
                         Case{"over a file, from the dialog", true, true}}) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (c.exists) WriteBytes(file, old);
        const std::string expected = "Stream write error \"" + file.string() + "\". File too large";
        const auto outcome = taksor::testing::RunInChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100 * 1024, 100 * 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            std::string message = "saved";
            try {
                if (c.throughDialog) {
                    ExportServices services;
                    services.saveFileName = [&](const QString&) { return Q(file); };
                    ExportLines(text, QString(), false, services);
                } else {
                    WriteTextFile(Q(file), text, FileEncoding::Cp1250, {}, 65536);
                }
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
            if (message == expected) return 0;
            std::fprintf(stderr, "message: %s\n", message.c_str());
            return 3;
        });
        EXPECT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.status, 0);
        if (c.exists) {
            EXPECT_EQ(ReadBytes(file), old);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        EXPECT_EQ(FilesIn(s.dir), c.exists ? 1u : 0u);
    }
}

// A device is written to, not replaced by a plain file: /dev/full still
// refuses every byte, and the save says so. A device node of our own where
// one can be made, so that a fault here could never replace the system's.
TEST(SaveToFile, ADeviceIsWrittenToDirectlyAndItsErrorTold) {
    ScratchFolder s("taksor-save-");
    // Where no node can be made (no right to), none of the system's can be
    // replaced either.
    fs::path full = s.dir / "full", null = s.dir / "null";
    if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) full = "/dev/full";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) null = "/dev/null";
    if (!fs::is_character_file(full) || !fs::is_character_file(null)) GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(SaveMessage(full, "x\r\n"), "Stream write error \"" + full.string() + "\". No space left on device");
    EXPECT_TRUE(fs::is_character_file(full));
    EXPECT_EQ(SaveMessage(null, TableText(100000)), "saved");
    EXPECT_TRUE(fs::is_character_file(null));
    if (full.parent_path() == s.dir && null.parent_path() == s.dir) {
        EXPECT_EQ(FilesIn(s.dir), 2u);
    }
}

// A folder the user may not write, with a file in it the user may: no new
// file can be made beside it, so the file is written in place, as a save
// always did. Run as a user without the administrator's rights (root
// writes any folder).
TEST(SaveToFile, AFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
    ScratchFolder s("taksor-save-");
    const fs::path folder = s.dir / "locked", file = folder / "wyniki.txt";
    fs::create_directories(folder);
    WriteBytes(file, "old\r\n");
    fs::permissions(file, fs::perms::all);
    fs::permissions(s.dir, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto outcome = taksor::testing::RunInChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        const std::string message = SaveMessage(file, "new\r\n");
        if (message == "saved") return 0;
        std::fprintf(stderr, "message: %s\n", message.c_str());
        return 3;
    });
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(ReadBytes(file), "new\r\n");
    EXPECT_EQ(FilesIn(folder), 1u);
}

// A named pipe with no program reading it is refused at once rather than
// waited on, and stays a pipe.
TEST(SaveToFile, ANamedPipeWithNoReaderIsRefusedAtOnce) {
    ScratchFolder s("taksor-save-");
    const fs::path pipe = s.dir / "pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto outcome = taksor::testing::RunInChild([&] {
        return SaveMessage(pipe, "x\r\n").rfind("Cannot create file \"" + pipe.string() + "\". ", 0) == 0 ? 0 : 3;
    });
    EXPECT_TRUE(outcome.finished) << "waited on the pipe";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(fs::is_fifo(pipe));
}
#endif
