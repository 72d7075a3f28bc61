// File handling that differs between systems: replacing the settings file
// on every save, read-only files, non-ASCII file names, and on Windows
// drive letters, "\" separators and the program file's extension.
#include "common/wholefile.h"
#include "scratchfiles.h"
#include "settings/formstates.h"
#include "settings/inifile.h"
#include "settings/installlayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

using namespace taksor::settings;
namespace fs = std::filesystem;

namespace {

struct Folder : taksor::testing::ScratchFolder {
    Folder() : ScratchFolder("taksor-files-") {}
};

using taksor::testing::ReadBytes;

} // namespace

TEST(SettingsFiles, EveryWriteReplacesTheFileAndLeavesNothingBeside) {
    Folder f;
    const fs::path file = f.dir / "taksor.ini";
    IniFile ini(file);
    for (const char* v : {"one", "two", "three"}) {
        ini.WriteText("Main", "Last", v);
        ini.Save();
    }
    ini.WriteText("Main", "LastFolder", "C:\\Dane\\");
    ini.Save();
    EXPECT_EQ(ReadBytes(file), "[Main]\r\nLast=three\r\nLastFolder=C:\\Dane\\\r\n");
    // The folder keeps its final "\" exactly.
    EXPECT_EQ(ini.ReadText("Main", "LastFolder", ""), "C:\\Dane\\");
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(f.dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"taksor.ini"});
}

namespace {

// The name the next write of the file will give its new file: that of a
// write begun here and abandoned (the process, a count of its writes, a
// number of the process), with the count one on.
std::optional<fs::path> NextNewFileName(const fs::path& file) {
    taksor::FileReplacement probe;
    if (probe.Begin(file)) return std::nullopt;
    const std::regex pattern(std::regex_replace(file.filename().string(), std::regex("[.]"), "\\.") +
                             "\\.([0-9]+)-([0-9]+)-([0-9a-f]+)\\.tmp");
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        std::smatch m;
        const std::string name = e.path().filename().string();
        if (!std::regex_match(name, m, pattern)) continue;
        return file.parent_path() / (file.filename().string() + "." + m[1].str() + "-" +
                                     std::to_string(std::stoul(m[2].str()) + 1) + "-" + m[3].str() + ".tmp");
    }
    return std::nullopt;
}

} // namespace

// Whatever stands at the name a write picks for its new file (a file of
// another program, a symbolic link someone planted) is neither written
// through nor emptied: the write takes another name, and the settings file
// gets exactly its own text.
TEST(SettingsFiles, WhatStandsAtTheNewFilesNameIsNeitherWrittenNorEmptied) {
    Folder f;
    const fs::path file = f.dir / "taksor.ini";
    const fs::path victim = f.dir / "elsewhere.txt";
    const std::string planted = "[Other]\r\nText=" + std::string(200, 'x') + "\r\n";
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a symbolic link" : "a file");
        fs::remove(file);
        const auto name = NextNewFileName(file);
        ASSERT_TRUE(name) << "no new file seen beside " << file;
        if (link) {
            { std::ofstream(victim, std::ios::binary) << planted; }
            std::error_code ec;
            fs::create_symlink(victim, *name, ec);
            if (ec) continue; // no symbolic links here (Windows without the right to make them)
        } else {
            std::ofstream(*name, std::ios::binary) << planted;
        }
        IniFile ini(file);
        ini.WriteText("Main", "Last", "mine");
        ini.Save();
        EXPECT_EQ(ReadBytes(file), "[Main]\r\nLast=mine\r\n");
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(ReadBytes(link ? victim : *name), planted);
        EXPECT_EQ(fs::is_symlink(*name), link);
        fs::remove(*name);
    }
}

TEST(SettingsFiles, NonAsciiFileNames) {
    Folder f;
    const fs::path file = f.dir / fs::path(u8"ustawienia \u0142\u00F3d\u017A.ini");
    IniFile ini(file);
    ini.WriteText("Main", "Last", "x");
    ini.Save();
    ini.WriteText("Main", "Last", "y");
    ini.Save();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(IniFile(file).ReadText("Main", "Last", ""), "y");
}

TEST(SettingsFiles, AReadOnlyFileRefusesTheWriteAndStaysAsItWas) {
    Folder f;
    const fs::path file = f.dir / "taksor.ini";
    { std::ofstream(file, std::ios::binary) << "[Main]\r\nLast=keep\r\n"; }
#ifdef _WIN32
    // The read-only attribute itself, as Explorer sets it.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
#else
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
    IniFile ini(file);
    ini.WriteText("Main", "Last", "new");
    EXPECT_THROW(ini.Save(), IniError);
    EXPECT_EQ(ReadBytes(file), "[Main]\r\nLast=keep\r\n");
#ifdef _WIN32
    EXPECT_NE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

// Hand-written files read as the system's profile functions read them
// (the same cases run against those functions in tests/windows).
TEST(SettingsFiles, HandWrittenLinesReadAsTheSystemReadsThem) {
    Folder f;
    const fs::path file = f.dir / "taksor.ini";
    { std::ofstream(file, std::ios::binary) << "[Q]\r\na=\"quoted value\"\r\nb='single'\r\nc=\"open\r\nd=\"mixed'\r\n"
                                               "e=\"\"\r\nf=\"\r\ng= \"blanks\" \r\nn=\"9\"\r\nz=ctrl-z\x1A\r\n"
                                               "[Lone]\r\nflag\r\n[Broken\r\nk=in Lone\r\n"; }
    IniFile ini(file);
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"a", "quoted value"}, {"b", "single"}, {"c", "\"open"}, {"d", "\"mixed'"},
        {"e", ""},             {"f", "\""},     {"g", "blanks"},     {"z", "ctrl-z"},
    };
    for (auto [key, want] : texts) EXPECT_EQ(ini.ReadText("Q", key, "-"), want) << key;
    EXPECT_EQ(ini.ReadInteger("Q", "n", 0), 9);
    // A name without "=" is a key that reads as missing; a "[" line
    // without "]" is no header.
    EXPECT_TRUE(ini.SectionExists("Lone"));
    EXPECT_EQ(ini.ReadText("Lone", "flag", "-"), "-");
    EXPECT_EQ(ini.ReadText("Lone", "k", "-"), "in Lone");
    EXPECT_FALSE(ini.SectionExists("Broken"));
    // Writing such a name gives it its value in its own line; a new key
    // goes to the end of its section, after comments, before blank lines.
    ini.WriteText("Lone", "flag", "1");
    EXPECT_EQ(ini.ReadText("Lone", "flag", "-"), "1");
    { std::ofstream(file, std::ios::binary) << "[Notes]\r\n; a comment\r\n\r\n[Main]\r\nx=1\r\n"; }
    IniFile notes(file);
    notes.WriteText("Notes", "n", "1");
    notes.Save();
    EXPECT_EQ(ReadBytes(file), "[Notes]\r\n; a comment\r\nn=1\r\n\r\n[Main]\r\nx=1\r\n");
}

// The Windows folders: the installer's (Program Files\Taksor, marked) keeps
// the settings in the user's folder; one unpacked from the zip (the same
// files, no mark) keeps them beside taksor.exe. Both hold the window
// library beside the program, which is also the library loaded.
TEST(SettingsFiles, InstalledAndPortableWindowsFolders) {
    using namespace taksor::settings;
    struct Case {
        const char* what;
        bool mark, libraryBeside, expectInstalled;
    };
    const std::vector<Case> cases = {
        {"installed by the installer", true, true, true},
        {"unpacked from the zip", false, true, false},
        {"a bare program with the mark", true, false, true},
        {"a bare program", false, false, false},
    };
    for (const Case& c : cases) {
        Folder f;
        const fs::path folder = f.dir / "Taksor";
        const fs::path user = f.dir / "LocalAppData" / "Taksor";
        fs::create_directories(folder);
        if (c.mark) std::ofstream(folder / kInstalledMark) << "Taksor";
        if (c.libraryBeside) std::ofstream(WindowLibraryBeside(folder)) << "";
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsInstalledProgram(folder), c.expectInstalled);
        EXPECT_EQ(WindowLibraryFor(folder), WindowLibraryBeside(folder));
        const fs::path program = EffectiveProgramPath(folder / "taksor.exe", user, IsInstalledProgram(folder));
        EXPECT_EQ(program.parent_path() / "taksor.ini",
                  c.expectInstalled ? user / "taksor.ini" : folder / "taksor.ini");
        EXPECT_EQ(fs::is_directory(user), c.expectInstalled);
    }
    EXPECT_STREQ(kInstalledMark, "taksor.installed"); // the name the installer writes
}

#ifdef _WIN32

TEST(SettingsFiles, PlacementFileNamesOnWindows) {
    struct Case { const char* program; const char* given; const char* want; };
    const std::vector<Case> cases = {
        {"C:\\Program Files\\Taksor\\taksor.exe", "", "C:\\Program Files\\Taksor\\taksor.ini"},
        {"C:\\Program Files\\Taksor\\TAKSOR.EXE", "", "C:\\Program Files\\Taksor\\TAKSOR.ini"},
        {"C:\\taksor.exe", "", "C:\\taksor.ini"},
        {"C:/Qt/style/taksor.exe", "", "C:/Qt/style/taksor.ini"},
        {"C:\\Program Files\\Taksor\\taksor.exe", "\\forms.ini", "C:\\Program Files\\Taksor\\forms.ini"},
        {"C:\\taksor.exe", "\\forms.ini", "C:\\forms.ini"},
        {"D:\\other\\taksor.exe", "E:\\elsewhere\\f.ini", "E:\\elsewhere\\f.ini"},
        // A program on a network share: the derived name is not joined to
        // the program's folder a second time.
        {"\\\\server\\share\\taksor.exe", "", "\\\\server\\share\\taksor.ini"},
    };
    for (const Case& c : cases) {
        FormStates states({}, c.program, 1, 1);
        EXPECT_EQ(states.FileNameFor(c.given).native(), fs::path(c.want).native()) << c.program << " + " << c.given;
    }
}

TEST(SettingsFiles, TheSettingsFileSitsBesideTheProgramOnWindows) {
    // The program's folder is everything up to and including the last "\".
    EXPECT_EQ(fs::path("C:\\Program Files\\Taksor\\taksor.exe").parent_path() / "taksor.ini",
              fs::path("C:\\Program Files\\Taksor\\taksor.ini"));
    EXPECT_EQ((fs::path("C:\\taksor.exe").parent_path() / "taksor.ini").native(), fs::path("C:\\taksor.ini").native());
}

#endif
