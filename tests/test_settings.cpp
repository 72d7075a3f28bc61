// INI files and the window placement memory, on real files in a scratch
// folder and a form that records what is done to it.
#include "childprocess.h"
#include "scratchfiles.h"
#include "settings/formstates.h"
#include "settings/inifile.h"
#include "settings/installlayout.h"
#include "settings/mainwindowsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace taksor::settings;
using taksor::FileEncoding;
using taksor::FileEncodingName;
using taksor::FileEncodingNamed;
using taksor::EncodeText;
using taksor::SystemFileEncoding;
namespace fs = std::filesystem;

namespace {

// Every path in these tests is built from the dir of such an object. Loops that run a table of
// cases construct a new one in each pass, so a file written by one case is not there for the next.
struct Scratch : taksor::testing::ScratchFolder {
    Scratch() : ScratchFolder("taksor-settings-") {}
};

using taksor::testing::ReadBytes;
using taksor::testing::WriteBytes;

} // namespace

TEST(IniFile, MissingFileReadsDefaultsAndTheFirstWriteCreatesIt) {
    Scratch s;
    // Opening a path where no file exists is no error. Each read then gives back the default
    // passed with it, and the file comes into being only through Save.
    IniFile ini(s.dir / "taksor.ini");
    EXPECT_EQ(ini.ReadText("Main", "Last", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Main", "X", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Options", "cbCollapseOthers", true));
    EXPECT_FALSE(ini.SectionExists("Main"));
    // The literal is split after \xBF because a hex escape takes in all hex digits that follow it,
    // and "a" is one. Joined, the escape would read as \xBFa, which does not fit a char.
    ini.WriteText("Main", "Last", "zbo\xBF" "a"); // "zboża" in code page 1250
    ini.WriteText("Main", "LastFolder", "");
    ini.WriteBool("Options", "cbCollapseOthers", true);
    // Written in memory only, until the one write of the whole file.
    EXPECT_FALSE(fs::exists(s.dir / "taksor.ini"));
    // Unsaved turns true with the writes and false again after a Save that succeeds. A Save that
    // fails leaves it true, as the test of refused writes checks.
    EXPECT_TRUE(ini.Unsaved());
    ini.Save();
    EXPECT_FALSE(ini.Unsaved());
    // An empty value still gets its line, a flag is written as 1, and the sections stand in the
    // order in which they were first written. A blank line goes before a new section, but not
    // before the first one in the file.
    EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"),
              "[Main]\r\nLast=zbo\xBF" "a\r\nLastFolder=\r\n\r\n[Options]\r\ncbCollapseOthers=1\r\n");
    EXPECT_EQ(ini.ReadText("Main", "Last", ""), "zbo\xBF" "a");
    EXPECT_TRUE(ini.SectionExists("Main"));
}

TEST(IniFile, HandWrittenWindowsFileKeepsEverythingElse) {
    Scratch s;
    // The text has what a rewrite could easily lose: comments, a blank at the end of a value,
    // names in other case, a key the program does not know and a last line without a line end.
    const std::string before =
        "; settings written by hand\r\n"
        "[other]\r\n"
        "key = value with blanks \r\n"
        "\r\n"
        "[MAIN]\r\n"
        "; the last search\r\n"
        "LAST=old\r\n"
        "Extra=1\r\n"
        "\r\n"
        "[Tail]\r\n"
        "x=y";
    WriteBytes(s.dir / "taksor.ini", before);
    IniFile ini(s.dir / "taksor.ini");
    // Names compare without regard to case.
    EXPECT_EQ(ini.ReadText("main", "last", ""), "old");
    // The blank after the value is dropped in the answer only. The line itself was not changed by
    // a write, so it goes back into the file with its blank.
    EXPECT_EQ(ini.ReadText("Other", "KEY", ""), "value with blanks");
    // These three writes take three ways. Last replaces the value in its old place and keeps the
    // spelling LAST. LastFolder is new in a known section and goes after that section's last key,
    // before the blank line. Options is a new section and goes to the end of the file, after x=y
    // has been given its missing line end.
    ini.WriteText("Main", "Last", "new");
    ini.WriteText("Main", "LastFolder", "/tmp/x/");
    ini.WriteInteger("Options", "Count", -12);
    EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), before);
    ini.Save();
    EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"),
              "; settings written by hand\r\n"
              "[other]\r\n"
              "key = value with blanks \r\n"
              "\r\n"
              "[MAIN]\r\n"
              "; the last search\r\n"
              "LAST=new\r\n"
              "Extra=1\r\n"
              "LastFolder=/tmp/x/\r\n"
              "\r\n"
              "[Tail]\r\n"
              "x=y\r\n"
              "\r\n"
              "[Options]\r\n"
              "Count=-12\r\n");
}

TEST(IniFile, IntegersReadAsProfileFilesReadThem) {
    // No value means that the parser must refuse the text. Hex digits are taken as 32 bits, so
    // $FFFFFFFF gives -1, while $100000000 needs a 33rd bit and is refused. Decimal texts must fit
    // the signed range: 2147483647 passes and 2147483648 does not.
    const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
        {"0", 0},          {"1", 1},          {"-300", -300},     {"+5", 5},
        {"$1F", 31},       {"$ff", 255},      {"0x10", 16},       {"0X1a", 26},
        {"-$10", -16},     {"2147483647", 2147483647},            {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1}, {"0x", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt},
        {"1.5", std::nullopt}, {"abc", std::nullopt}, {"2147483648", std::nullopt}, {"$", std::nullopt},
        {"- 1", std::nullopt}, {"$100000000", std::nullopt},
    };
    for (auto [text, expected] : cases) {
        // None of the accepted texts stands for 99, so a parser that returned true without storing
        // a number would fail the comparison below.
        std::int32_t v = 99;
        const bool ok = ParseIniInteger(text, v);
        EXPECT_EQ(ok, expected.has_value()) << '"' << text << '"';
        // The number is compared only for accepted texts. What the variable holds after a refusal
        // is left open here, so callers should go by the returned flag.
        if (expected) {
            EXPECT_EQ(v, *expected) << '"' << text << '"';
        }
    }
}

TEST(IniFile, FlagsAndSectionsWithoutKeys) {
    Scratch s;
    WriteBytes(s.dir / "taksor.ini", "[Options]\r\na=0\r\nb=7\r\nc=tak\r\n[Empty]\r\n; only a comment\r\n");
    IniFile ini(s.dir / "taksor.ini");
    EXPECT_FALSE(ini.ReadBool("Options", "a", true));
    // Any integer other than 0 counts as true, not just the 1 that WriteBool puts into the file.
    EXPECT_TRUE(ini.ReadBool("Options", "b", false));
    EXPECT_TRUE(ini.ReadBool("Options", "c", true));   // not an integer: the default
    EXPECT_FALSE(ini.ReadBool("Options", "c", false));
    // A section exists only if it has a key; a header followed by a comment is not enough. The
    // placement tests build on this: a form whose section holds no key is treated like one without
    // a section.
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_TRUE(ini.SectionExists("OPTIONS"));
}

TEST(IniFile, LongTextsAreCutTo2047Characters) {
    Scratch s;
    IniFile ini(s.dir / "taksor.ini");
    const std::string longText(5000, 'x');
    ini.WriteText("Main", "Last", longText);
    // The limit already holds for the copy in memory. The reread below gives the same 2047
    // characters, so a long value reads the same before and after it has gone through the file.
    EXPECT_EQ(ini.ReadText("Main", "Last", ""), std::string(2047, 'x'));
    ini.Save();
    EXPECT_EQ(IniFile(s.dir / "taksor.ini").ReadText("Main", "Last", ""), std::string(2047, 'x'));
    // A value cannot break its line: line ends inside become blanks.
    ini.WriteText("Main", "Last", "a\r\n[Evil]\r\nb");
    EXPECT_FALSE(ini.SectionExists("Evil"));
    EXPECT_EQ(ini.ReadText("Main", "Last", ""), "a  [Evil]  b");
    ini.Save();
    // The check in memory alone would not be enough, since the header could appear only when the
    // saved text is split into lines again.
    const IniFile reread(s.dir / "taksor.ini");
    EXPECT_FALSE(reread.SectionExists("Evil"));
    EXPECT_EQ(reread.ReadText("Main", "Last", ""), "a  [Evil]  b");
}

TEST(IniFile, MalformedFilesReadWhatTheyCan) {
    Scratch s;
    std::string junk = "k0=before any section\n[Main\nLast=half header\n";
    // The run holds every byte value. It includes a zero byte, which must not end the reading
    // early, and CR and LF, which split the run itself into several lines.
    for (int i = 0; i < 256; ++i) junk += static_cast<char>(i);
    junk += "\n" + std::string(100000, 'q') + "\n[Options]\ncbCollapseOthers=0"; // LF only, no final line end
    WriteBytes(s.dir / "taksor.ini", junk);
    IniFile ini(s.dir / "taksor.ini");
    // A key before the first header belongs to no section, so asking for it under Main gives the
    // default.
    EXPECT_EQ(ini.ReadText("Main", "k0", "none"), "none");
    // "[Main" lacks its "]": no header, as for the system's functions.
    EXPECT_EQ(ini.ReadText("Main", "Last", ""), "");
    EXPECT_FALSE(ini.SectionExists("Main"));
    EXPECT_FALSE(ini.ReadBool("Options", "cbCollapseOthers", true));
    // This write changes one line of the damaged file. The others must be carried over, which the
    // last check tests on the line of 100000 letters: the limit of 2047 characters is for values,
    // not for lines that are merely kept.
    ini.WriteBool("Options", "cbCollapseOthers", true);
    ini.Save();
    EXPECT_TRUE(IniFile(s.dir / "taksor.ini").ReadBool("Options", "cbCollapseOthers", false));
    EXPECT_NE(ReadBytes(s.dir / "taksor.ini").find(std::string(100000, 'q')), std::string::npos);
}

TEST(IniFile, RefusedWritesRaiseTheErrorAndLeaveTheFileAlone) {
    Scratch s;
    const fs::path file = s.dir / "taksor.ini";
    WriteBytes(file, "[Main]\r\nLast=keep\r\n");
    // Only the file is made read-only, not its folder. On POSIX systems a rename over a read-only
    // file succeeds where the folder can be written to, so a Save that works by renaming has to
    // refuse because of the file's own permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    IniFile ini(file);
    ini.WriteText("Main", "Last", "new");
    // The error is caught by hand because its text is compared as well: it has to name the file.
    // FAIL ends the test if Save returns normally.
    try {
        ini.Save();
        FAIL() << "no error";
    } catch (const IniError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    EXPECT_EQ(ReadBytes(file), "[Main]\r\nLast=keep\r\n");
    // The write stays in memory for another try, which succeeds once the
    // file may be written.
    EXPECT_TRUE(ini.Unsaved());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ini.Save();
    EXPECT_EQ(ReadBytes(file), "[Main]\r\nLast=new\r\n");
    // Save does not create a missing parent folder. It raises the same type of error as for a file
    // that refuses the write.
    IniFile nowhere(s.dir / "missing-folder" / "taksor.ini");
    nowhere.WriteText("Main", "Last", "x");
    EXPECT_THROW(nowhere.Save(), IniError);
}

TEST(IniFile, ByteOrderMarkIsNoPartOfTheFirstLineAndIsKept) {
    Scratch s;
    const fs::path file = s.dir / "taksor.ini";
    const std::string bom = "\xEF\xBB\xBF";
    WriteBytes(file, bom + "[Main]\r\nLast=zbo\xBF" "a\r\n[Options]\r\ncbCollapseOthers=0\r\n");
    IniFile ini(file);
    // If the three bytes of the mark were taken as text, the first line would not begin with "[",
    // Main would not be found and this read would give the default.
    EXPECT_EQ(ini.ReadText("Main", "Last", ""), "zbo\xBF" "a");
    EXPECT_TRUE(ini.SectionExists("Main"));
    ini.WriteText("Main", "Last", "new");
    ini.WriteBool("Options", "cbCollapseOthers", true);
    ini.Save();
    // The section is found again, not added a second time; the mark stays.
    EXPECT_EQ(ReadBytes(file), bom + "[Main]\r\nLast=new\r\n[Options]\r\ncbCollapseOthers=1\r\n");
    // Only at the very start is it a mark; elsewhere it is text of its line.
    WriteBytes(file, "[Main]\r\n" + bom + "Last=x\r\n");
    EXPECT_EQ(IniFile(file).ReadText("Main", "Last", "none"), "none");
}

TEST(IniFile, SymbolicLinkIsWrittenThroughToItsTarget) {
    Scratch s;
    fs::create_directories(s.dir / "real");
    const fs::path target = s.dir / "real" / "settings.ini";
    WriteBytes(target, "; kept\r\n[Main]\r\nLast=old\r\n");
    // A relative link, and a link to that link. Where the system makes no
    // symbolic links for this user (Windows without the right to, Wine),
    // there is nothing to write through.
    std::error_code ec;
    // A relative link target counts from the folder of the link, not from the current directory.
    // The chain runs from taksor.ini to link.ini to real/settings.ini, so one step of following is
    // not enough. This call reports failure through ec and does not throw, which lets the test
    // skip itself.
    fs::create_symlink(fs::path("real") / "settings.ini", s.dir / "link.ini", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    fs::create_symlink("link.ini", s.dir / "taksor.ini");
    IniFile ini(s.dir / "taksor.ini");
    EXPECT_EQ(ini.ReadText("Main", "Last", ""), "old");
    // The second round shows that the links still lead to the file after the first Save has
    // replaced it, and that the same object can be changed and saved again.
    for (const char* value : {"first", "second"}) {
        ini.WriteText("Main", "Last", value);
        ini.Save();
        EXPECT_TRUE(fs::is_symlink(s.dir / "taksor.ini"));
        EXPECT_TRUE(fs::is_symlink(s.dir / "link.ini"));
        EXPECT_EQ(ReadBytes(target), std::string("; kept\r\n[Main]\r\nLast=") + value + "\r\n");
        EXPECT_EQ(ini.ReadText("Main", "Last", ""), value);
    }
    // The new file was written beside the target and renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir / "real"), fs::directory_iterator()), 1);
    // The three entries are the folder real and the two links. The count has to come before the
    // dangling link is made below, which adds a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 3);

    // A link whose target does not exist yet: the first write creates it.
    fs::create_symlink(s.dir / "real" / "new.ini", s.dir / "dangling.ini");
    IniFile fresh(s.dir / "dangling.ini");
    fresh.WriteText("Main", "Last", "x");
    // Following the link must work although nothing exists at its end. The file is created where
    // the link points, and the link itself stays a link.
    fresh.Save();
    EXPECT_TRUE(fs::is_symlink(s.dir / "dangling.ini"));
    EXPECT_EQ(ReadBytes(s.dir / "real" / "new.ini"), "[Main]\r\nLast=x\r\n");

    // A read-only target refuses the write through the link and stays.
    fs::permissions(target, fs::perms::owner_read);
    ini.WriteText("Main", "Last", "refused");
    EXPECT_THROW(ini.Save(), IniError);
    // The target still has the value of the second round above, since the refused text reached
    // only the memory of ini.
    EXPECT_EQ(ReadBytes(target), "; kept\r\n[Main]\r\nLast=second\r\n");
    EXPECT_TRUE(fs::is_symlink(s.dir / "taksor.ini"));
    fs::permissions(target, fs::perms::owner_all);
}

// Windows of one folder closing at the same moment: each saves the whole
// file, and whichever comes last, the file is one window's file whole,
// never a mix of two, and no window is told it could not write.
TEST(IniFile, WritersAtOnceLeaveOneWritersFileWhole) {
    Scratch s;
    const fs::path file = s.dir / "taksor.ini";
    constexpr int kWriters = 4, kRounds = 40;
    // Each writer's value differs in length and letter, so that any mix of
    // two files shows.
    auto value = [](int writer, int round) {
        return std::to_string(writer) + "-" + std::to_string(round) + ":" +
               std::string(20000 + 7919 * writer, static_cast<char>('a' + writer));
    };
    auto valid = [&](const std::string& bytes) {
        for (int w = 0; w < kWriters; ++w)
            for (int r = 0; r < kRounds; ++r)
                if (bytes == "[Main]\r\nLast=" + value(w, r) + "\r\n") return true;
        return false;
    };
    std::vector<std::string> faults[kWriters];
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                IniFile ini(file);
                ini.WriteText("Main", "Last", value(w, r));
                try {
                    ini.Save();
                } catch (const IniError& e) {
                    faults[w].push_back(e.what());
                }
            }
        });
    for (auto& t : writers) t.join();
    for (int w = 0; w < kWriters; ++w) EXPECT_EQ(faults[w], std::vector<std::string>()) << "writer " << w;
    EXPECT_TRUE(valid(ReadBytes(file))) << ReadBytes(file).size() << " bytes";
    // No new file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 1);
}

// A file of the name an earlier version wrote through, left behind as
// something that cannot be written (a folder), takes no part in a save.
TEST(IniFile, ALeftoverTemporaryNameNeverBlocksASave) {
    Scratch s;
    const fs::path file = s.dir / "taksor.ini";
    fs::create_directories(s.dir / "taksor.ini.tmp" / "inside");
    WriteBytes(file, "[Main]\r\nLast=old\r\n");
    for (const char* text : {"first", "second"}) {
        IniFile ini(file);
        ini.WriteText("Main", "Last", text);
        ini.Save();
        EXPECT_EQ(ReadBytes(file), std::string("[Main]\r\nLast=") + text + "\r\n");
    }
    EXPECT_TRUE(fs::is_directory(s.dir / "taksor.ini.tmp" / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 2);
}

#ifndef _WIN32
// A named pipe where the settings file should be: the window starts with
// the defaults and its close is refused, neither waiting for a writer or a
// reader that never comes.
TEST(IniFile, ANamedPipeIsNeitherWaitedOnNorReplaced) {
    Scratch s;
    const fs::path file = s.dir / "taksor.ini";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    const auto outcome = taksor::testing::RunInChild([&] {
        IniFile ini(file);
        if (ini.ReadText("Main", "Last", "default") != "default") return 2;
        ini.WriteText("Main", "Last", "x");
        try {
            ini.Save();
            return 3;
        } catch (const IniError& e) {
            return std::string(e.what()) == "Unable to write to " + file.string() ? 0 : 4;
        }
    });
    ASSERT_TRUE(outcome.finished) << "waited on the pipe";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(fs::is_fifo(file));
}
#endif

// ---- window placement ----

namespace {

struct FakeForm : Form {
    std::string name = "FormMain";
    int tag = 0, border = kSizeableBorder;
    WindowState state = WindowState::Normal;
    // Several tests compare with these four numbers to see that a bound was not touched. A changed
    // default has to be changed there too, and in the file texts expected after a save.
    int top = 100, left = 200, width = 688, height = 382; // normal bounds
    bool centred = false;
    std::vector<std::string> log;

    std::string Name() const override { return name; }
    int Tag() const override { return tag; }
    WindowState State() const override { return state; }
    void SetState(WindowState s) override {
        state = s;
        log.push_back(s == WindowState::Normal ? "normal" : s == WindowState::Maximized ? "maximized" : "minimized");
    }
    int Top() const override { return top; }
    int Left() const override { return left; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetTop(int v) override { top = v; }
    void SetLeft(int v) override { left = v; }
    void SetWidth(int v) override { width = v; }
    void SetHeight(int v) override { height = v; }
    int Border() const override { return border; }
    void SetPositionCentred(bool c) override { centred = c; }
};

struct Placement {
    Scratch s;
    std::vector<FakeForm*> forms;
    FakeForm main;
    Placement() { forms = {&main}; }
    FormStates States() {
        return FormStates([this] { return std::vector<Form*>(forms.begin(), forms.end()); }, s.dir / "taksor", 1920, 1080);
    }
    fs::path File() const { return s.dir / "taksor.ini"; }
    void Load() {
        const IniFile ini(File());
        States().LoadStates(ini);
    }
    void Save() {
        IniFile ini(File());
        States().SaveStates(ini);
        ini.Save();
    }
    void Section(const std::string& body) { WriteBytes(File(), "[FormMain]\r\n" + body); }
};

} // namespace

TEST(Placement, FileNameFollowsTheProgramFile) {
    EXPECT_EQ(FormStates::ReplaceExt("C:\\Prog\\taksor.exe", "ini"), "C:\\Prog\\taksor.ini");
    EXPECT_EQ(FormStates::ReplaceExt("ab", "ini"), "ini");
    FormStates withExe({}, "/opt/t/taksor.exe", 1, 1);
    EXPECT_EQ(withExe.FileNameFor(""), fs::path("/opt/t/taksor.ini"));
    FormStates withoutExt({}, "/opt/t/taksor", 1, 1);
    EXPECT_EQ(withoutExt.FileNameFor(""), fs::path("/opt/t/taksor.ini"));
    EXPECT_EQ(withoutExt.FileNameFor("\\forms.ini"), fs::path("/opt/t/forms.ini"));
    EXPECT_EQ(withoutExt.FileNameFor("/elsewhere/f.ini"), fs::path("/elsewhere/f.ini"));
}

TEST(Placement, NoSectionOrAnEmptyOneCentresTheWindow) {
    for (const char* body : {"", "; nothing here\r\n"}) {
        Placement p;
        // The empty body writes nothing, so the first pass runs with no file at all. The second
        // has the header and a comment but no key, and SectionExists does not count that as a
        // section.
        if (*body) p.Section(body);
        p.Load();
        EXPECT_TRUE(p.main.centred) << body;
        // Centring leaves the bounds as they were designed; only the position flag changes.
        EXPECT_EQ(p.main.width, 688);
        EXPECT_EQ(p.main.top, 100);
    }
}

TEST(Placement, TopsLeftsAndSizesAreBroughtOntoTheScreen) {
    // The first four numbers go into the file, the last four are the bounds expected on the screen
    // of 1920 by 1080.
    struct Case { int top, left, width, height; int wantTop, wantLeft, wantWidth, wantHeight; };
    // A top or left up to the screen's edge stays, negative ones included. Beyond it, whole
    // screens are taken off: 2165 less 2 times 1080 gives 5, and 1000000 less 925 times 1080 gives
    // 1000. A width or height that is too large is cut to the screen instead, as 2500 to 1920.
    const std::vector<Case> cases = {
        {1080, 1920, 800, 600, 1080, 1920, 800, 600},
        {1081, 1921, 800, 600, 1, 1, 800, 600},
        {2165, 3845, 800, 600, 5, 5, 800, 600},
        {2160, 3840, 800, 600, 1080, 1920, 800, 600}, // exact multiples land on the edge, not at 0
        {-300, -50, 800, 600, -300, -50, 800, 600},
        {10, 20, 2500, 1500, 10, 20, 1920, 1080},
        {1000000, 0, 800, 600, 1000000 - 925 * 1080, 0, 800, 600},
    };
    for (const Case& c : cases) {
        Placement p;
        p.Section("Top=" + std::to_string(c.top) + "\r\nLeft=" + std::to_string(c.left) + "\r\nWidth=" +
                  std::to_string(c.width) + "\r\nHeight=" + std::to_string(c.height) + "\r\nState=normal\r\n");
        p.Load();
        EXPECT_FALSE(p.main.centred);
        EXPECT_EQ(p.main.top, c.wantTop) << c.top;
        EXPECT_EQ(p.main.left, c.wantLeft) << c.left;
        EXPECT_EQ(p.main.width, c.wantWidth) << c.width;
        EXPECT_EQ(p.main.height, c.wantHeight) << c.height;
    }
}

TEST(Placement, FixedBorderStylesKeepTheirDesignedSize) {
    for (int border : {kSingleBorder, kDialogBorder}) {
        Placement p;
        p.main.border = border;
        p.Section("Top=1\r\nLeft=2\r\nWidth=300\r\nHeight=200\r\n");
        p.Load();
        EXPECT_EQ(p.main.top, 1);
        EXPECT_EQ(p.main.width, 688) << border;
        EXPECT_EQ(p.main.height, 382) << border;
    }
}

TEST(Placement, StateTexts) {
    // The texts are compared with regard to case, unlike names: "Maximized" is not recognised and
    // leaves the state alone, as does an empty text. "minimized" brings the window up normal. No
    // text leads to Minimized, so a form that is still minimized after loading was not given a
    // state.
    const std::vector<std::pair<const char*, WindowState>> cases = {
        {"normal", WindowState::Normal},       {"maximized", WindowState::Maximized},
        {"minimized", WindowState::Normal},    {"Maximized", WindowState::Minimized},
        {"", WindowState::Minimized},
    };
    for (auto [text, want] : cases) {
        Placement p;
        p.main.state = WindowState::Minimized; // shows whether the state was set
        p.Section(std::string("State=") + text + "\r\n");
        p.Load();
        EXPECT_EQ(p.main.state, want) << text;
        // Only State: the designed bounds stay.
        EXPECT_EQ(p.main.top, 100);
        EXPECT_EQ(p.main.width, 688);
    }
}

TEST(Placement, MaximizedWindowIsSavedWithItsNormalBounds) {
    Placement p;
    // A form whose bounds depend on its state. Read while maximized it would give 0, 0, 1920 and
    // 1080, so the right numbers reach the file only if the form is made normal first.
    struct MaxForm : FakeForm {
        // The call of the base comes first to store the state and add to the log. In each branch
        // the assignments are joined by commas into a single statement, which is why the branches
        // need no braces.
        void SetState(WindowState s) override {
            FakeForm::SetState(s);
            // Maximized it covers the screen; normal it has its own bounds.
            if (s == WindowState::Maximized) top = left = 0, width = 1920, height = 1080;
            else top = 100, left = 200, width = 688, height = 382;
        }
    } form;
    form.SetState(WindowState::Maximized);
    // The call above has logged "maximized" as well. Without clearing, the log would not show the
    // changes made by the save alone.
    form.log.clear();
    p.forms = {&form};
    p.Save();
    EXPECT_EQ(ReadBytes(p.File()), "[FormMain]\r\nTop=100\r\nLeft=200\r\nWidth=688\r\nHeight=382\r\nState=maximized\r\n");
    // The order matters: normal first, so that the bounds can be read, then back to maximized, so
    // that the window ends as it was.
    EXPECT_EQ(form.log, (std::vector<std::string>{"normal", "maximized"}));
    EXPECT_EQ(form.state, WindowState::Maximized);
}

TEST(Placement, FormThatKnowsItsNormalBoundsIsSavedWithoutChangingState) {
    // A window manager changes states asynchronously: a form that reports
    // its normal bounds while maximized is read as it is, never restored
    // and maximized again around the save.
    Placement p;
    struct KnowingForm : FakeForm {
        bool ReportsNormalBounds() const override { return true; }
    } form;
    // The field is set directly instead of through SetState, so the log is empty at the start and
    // any entry found later comes from the save.
    form.state = WindowState::Maximized;
    p.forms = {&form};
    p.Save();
    EXPECT_EQ(ReadBytes(p.File()), "[FormMain]\r\nTop=100\r\nLeft=200\r\nWidth=688\r\nHeight=382\r\nState=maximized\r\n");
    EXPECT_TRUE(form.log.empty());
    EXPECT_EQ(form.state, WindowState::Maximized);
}

TEST(Placement, Tag227StaysOutAndNamesMatchWithoutCase) {
    Placement p;
    FakeForm helper;
    helper.name = "FormHelper";
    helper.tag = 227;
    p.forms = {&p.main, &helper};
    // One object is kept here, instead of a new one for each step, because FormNames is filled by
    // CollectForms and read from the same object afterwards.
    auto states = p.States();
    states.CollectForms();
    EXPECT_EQ(states.FormNames, (std::vector<std::string>{"FormMain"}));
    IniFile ini(p.File());
    states.SaveStates(ini);
    ini.Save();
    // The helper is left out of the file and not just out of the list: SaveStates passes it by
    // too.
    EXPECT_EQ(ReadBytes(p.File()).find("FormHelper"), std::string::npos);
    // The section is in lower case while the form is called FormMain. Top still arrives, because
    // section names are compared without regard to case.
    WriteBytes(p.File(), "[formmain]\r\nTop=5\r\n");
    p.Load();
    EXPECT_EQ(p.main.top, 5);
}

TEST(Placement, UnwritableProgramFolderMovesTheFilesToTheUserFolder) {
    Scratch s;
    EXPECT_EQ(EffectiveProgramPath(s.dir / "taksor", s.dir / "user"), s.dir / "taksor");
    const fs::path missing = s.dir / "no-such-folder" / "taksor";
    EXPECT_EQ(EffectiveProgramPath(missing, s.dir / "user"), s.dir / "user" / "taksor");
    EXPECT_TRUE(fs::is_directory(s.dir / "user"));
    // Whatever is left of an earlier look (a folder of the name it tried)
    // does not make the folder unwritable, and the look leaves nothing.
    fs::remove_all(s.dir / "user");
    fs::create_directories(s.dir / ".taksor-write-test" / "inside");
    EXPECT_EQ(EffectiveProgramPath(s.dir / "taksor", s.dir / "user"), s.dir / "taksor");
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 1);
}

TEST(Placement, InstalledProgramUsesTheUserFolderEvenWhereItsFolderIsWritable) {
    Scratch s;
    // The folder of the program is the same writable one as in the test before. The third argument
    // alone sends the path to the user folder.
    EXPECT_EQ(EffectiveProgramPath(s.dir / "taksor", s.dir / "user", true), s.dir / "user" / "taksor");
    EXPECT_TRUE(fs::is_directory(s.dir / "user"));
    // Without a user folder to go to, the program's own folder is all there is.
    EXPECT_EQ(EffectiveProgramPath(s.dir / "taksor", "", true), s.dir / "taksor");
}

// ---- the window's settings at its start and close ----

namespace {

// The window's close, as the window does it: its options and its placement
// into one settings file, then one write. The values are those of a window
// closed maximized after a search for "zboża".
void CloseWindow(const fs::path& program) {
    struct ClosingForm : FakeForm {
        bool ReportsNormalBounds() const override { return true; }
    } form;
    form.state = WindowState::Maximized;
    SettingsFiles files(program.parent_path() / "taksor.ini");
    WriteMainWindowSettings(files.Settings(), {.lastSearch = "zbo\xBF" "a",
                                               .lastFolder = "/home/u/wyniki/",
                                               .collapseOthers = true,
                                               .ignoreDiacritics = false});
    FormStates states([&form] { return std::vector<Form*>{&form}; }, program, 1920, 1080);
    states.SaveStates(files.For(states.FileNameFor("")));
    files.Save();
}

// The file a window closes into when it had none: the values of
// CloseWindow, each section after a blank line.
const char* const kClosedWindowFile = "[Main]\r\n"
                                      "Last=zbo\xBF" "a\r\n"
                                      "LastFolder=/home/u/wyniki/\r\n"
                                      "\r\n"
                                      "[Options]\r\n"
                                      "cbCollapseOthers=1\r\n"
                                      "cbIgnoreDiacritics=0\r\n"
                                      "\r\n"
                                      "[FormMain]\r\n"
                                      "Top=100\r\n"
                                      "Left=200\r\n"
                                      "Width=688\r\n"
                                      "Height=382\r\n"
                                      "State=maximized\r\n";

} // namespace

// The bytes expected here are those the program wrote at its close while it
// still wrote the file once for each value: nine writes, each of the whole
// file. One write of the same changes must leave the same bytes.
TEST(WindowSettings, CloseWritesTheSameBytesAsOneWriteForEachValue) {
    struct Case {
        const char* name;
        std::optional<std::string> before; // nothing: no file
        std::string after;
    };
    const std::string fresh = kClosedWindowFile;
    // In the hand-written file known keys change in place, new ones follow the last key of their
    // section, and the bare LF after [Tail] comes out as CR LF. With a section given twice, only
    // the first one is changed: LastFolder is added there although the second has it, and the
    // second stays as it was.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, fresh},
        {"empty", "", fresh},
        {"hand-written",
         "; settings written by hand\r\n[Other]\r\nkey = value with blanks \r\n\r\n[Main]\r\n; the last search\r\n"
         "Last=old\r\nExtra=1\r\n\r\n[FormMain]\r\nTop=5\r\n; placement\r\nState=normal\r\n\r\n[Tail]\nx=y",
         "; settings written by hand\r\n"
         "[Other]\r\n"
         "key = value with blanks \r\n"
         "\r\n"
         "[Main]\r\n"
         "; the last search\r\n"
         "Last=zbo\xBF" "a\r\n"
         "Extra=1\r\n"
         "LastFolder=/home/u/wyniki/\r\n"
         "\r\n"
         "[FormMain]\r\n"
         "Top=100\r\n"
         "; placement\r\n"
         "State=maximized\r\n"
         "Left=200\r\n"
         "Width=688\r\n"
         "Height=382\r\n"
         "\r\n"
         "[Tail]\r\n"
         "x=y\r\n"
         "\r\n"
         "[Options]\r\n"
         "cbCollapseOthers=1\r\n"
         "cbIgnoreDiacritics=0\r\n"},
        {"byte order mark", "\xEF\xBB\xBF[Main]\r\nLast=old\r\n[FormMain]\r\nLeft=1\r\n",
         "\xEF\xBB\xBF[Main]\r\n"
         "Last=zbo\xBF" "a\r\n"
         "LastFolder=/home/u/wyniki/\r\n"
         "[FormMain]\r\n"
         "Left=200\r\n"
         "Top=100\r\n"
         "Width=688\r\n"
         "Height=382\r\n"
         "State=maximized\r\n"
         "\r\n"
         "[Options]\r\n"
         "cbCollapseOthers=1\r\n"
         "cbIgnoreDiacritics=0\r\n"},
        {"names in another case",
         "[main]\r\nLAST=old\r\nlastfolder=/x/\r\n[OPTIONS]\r\nCBCOLLAPSEOTHERS=0\r\n[formmain]\r\ntop=1\r\nSTATE=normal\r\n",
         "[main]\r\n"
         "LAST=zbo\xBF" "a\r\n"
         "lastfolder=/home/u/wyniki/\r\n"
         "[OPTIONS]\r\n"
         "CBCOLLAPSEOTHERS=1\r\n"
         "cbIgnoreDiacritics=0\r\n"
         "[formmain]\r\n"
         "top=100\r\n"
         "STATE=maximized\r\n"
         "Left=200\r\n"
         "Width=688\r\n"
         "Height=382\r\n"},
        {"sections twice",
         "[Main]\r\nLast=first\r\n[FormMain]\r\nTop=1\r\n[Main]\r\nLast=second\r\nLastFolder=/second/\r\n"
         "[FormMain]\r\nTop=2\r\n",
         "[Main]\r\n"
         "Last=zbo\xBF" "a\r\n"
         "LastFolder=/home/u/wyniki/\r\n"
         "[FormMain]\r\n"
         "Top=100\r\n"
         "Left=200\r\n"
         "Width=688\r\n"
         "Height=382\r\n"
         "State=maximized\r\n"
         "[Main]\r\n"
         "Last=second\r\n"
         "LastFolder=/second/\r\n"
         "[FormMain]\r\n"
         "Top=2\r\n"
         "\r\n"
         "[Options]\r\n"
         "cbCollapseOthers=1\r\n"
         "cbIgnoreDiacritics=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        const fs::path file = s.dir / "taksor.ini";
        // The test is whether there is a text, not whether it is empty. The case "empty" therefore
        // writes a file of no bytes, while "no file" writes none.
        if (c.before) WriteBytes(file, *c.before);
        // The count belongs to the class and runs on through all tests of the process, so only the
        // difference across the close says something.
        const std::size_t writes = IniFile::FilesWritten();
        CloseWindow(s.dir / "taksor");
        EXPECT_EQ(ReadBytes(file), c.after);
        // Options and placement together make one write. Two writes here would mean that each had
        // a copy of the file of its own.
        EXPECT_EQ(IniFile::FilesWritten() - writes, 1u);
        // Nothing but the settings file is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 1);
    }
}

TEST(WindowSettings, CloseWritesThroughASymbolicLinkOnce) {
    Scratch s;
    fs::create_directories(s.dir / "real");
    const fs::path target = s.dir / "real" / "settings.ini";
    WriteBytes(target, "; kept\r\n[Main]\r\nLast=old\r\n");
    std::error_code ec;
    fs::create_symlink(fs::path("real") / "settings.ini", s.dir / "taksor.ini", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    const std::size_t writes = IniFile::FilesWritten();
    CloseWindow(s.dir / "taksor");
    EXPECT_EQ(IniFile::FilesWritten() - writes, 1u);
    EXPECT_TRUE(fs::is_symlink(s.dir / "taksor.ini"));
    // Last is replaced in place and the other keys and sections are added after it, so below the
    // comment the text equals that of a new file.
    EXPECT_EQ(ReadBytes(target), std::string("; kept\r\n") + kClosedWindowFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir / "real"), fs::directory_iterator()), 1);
}

TEST(WindowSettings, CloseThatCannotWriteReportsTheErrorAndLeavesTheFile) {
    Scratch s;
    const fs::path file = s.dir / "taksor.ini";
    const std::string before = "; mine\r\n[Main]\r\nLast=keep\r\n";
    WriteBytes(file, before);
    fs::permissions(file, fs::perms::owner_read);
    const std::size_t writes = IniFile::FilesWritten();
    try {
        CloseWindow(s.dir / "taksor");
        // FAIL returns from the test, so the checks after the catch run only if the close has
        // raised an error.
        FAIL() << "no error";
    } catch (const IniError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    // A refused write is not counted, and the check below on the folder shows that no half-made
    // file stays beside the old one.
    EXPECT_EQ(IniFile::FilesWritten(), writes);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir), fs::directory_iterator()), 1);
}

TEST(WindowSettings, StartReadsTheOptionsAndThePlacementFromOneFile) {
    Scratch s;
    WriteBytes(s.dir / "taksor.ini", "[Main]\r\nLast=zbo\xBF" "a\r\n[Options]\r\ncbIgnoreDiacritics=1\r\ncbEachWord=1\r\n"
                                     "[FormMain]\r\nTop=7\r\nLeft=8\r\nWidth=500\r\nHeight=300\r\nState=maximized\r\n");
    SettingsFiles files(s.dir / "taksor.ini");
    const MainWindowSettings values = ReadMainWindowSettings(files.Settings(), true, false);
    EXPECT_EQ(values.lastSearch, "zbo\xBF" "a");
    EXPECT_EQ(values.lastFolder, "");
    EXPECT_TRUE(values.collapseOthers); // not in the file: the default
    EXPECT_TRUE(values.ignoreDiacritics);
    EXPECT_TRUE(values.eachWord);
    FakeForm form;
    FormStates states([&form] { return std::vector<Form*>{&form}; }, s.dir / "taksor", 1920, 1080);
    // The placement memory names the same file: it gets the copy already read.
    IniFile& placement = files.For(states.FileNameFor(""));
    EXPECT_EQ(&placement, &files.Settings());
    states.LoadStates(placement);
    EXPECT_EQ(form.top, 7);
    EXPECT_EQ(form.width, 500);
    EXPECT_EQ(form.state, WindowState::Maximized);
}

TEST(WindowSettings, TheEditionIsWrittenOnlyWhenNotTheDefaultOrAlreadyInTheFile) {
    // The text of the section Main as a close writes it when nothing was searched: both keys are
    // there with empty values. The expected files all begin with it.
    const std::string main = "[Main]\r\nLast=\r\nLastFolder=\r\n\r\n";
    const std::string options = "[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\n";
    struct Case {
        const char* name;
        std::string before;   // the file before the close
        std::string edition;  // the edition shown
        std::string after;    // the file after it
    };
    // Once the key is in the file it has to follow even a return to the default. If it were left
    // out of the write, the old 2015 would stay in the file and come back at the next start. An
    // empty edition means that there is nothing to say, and the key keeps its value.
    const Case cases[] = {
        {"default, no key: as before", "", "2008", options},
        {"other edition", "", "2015", options + "Edition=2015\r\n"},
        {"back to the default: the key says so", options + "Edition=2015\r\n", "2008", options + "Edition=2008\r\n"},
        {"kept", options + "Edition=2015\r\n", "2015", options + "Edition=2015\r\n"},
        {"not told: the file as it was", options + "Edition=2015\r\n", "", options + "Edition=2015\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        // An empty text means no file here, so the first two cases also show that the close
        // creates the file with both sections.
        if (!c.before.empty()) WriteBytes(s.dir / "taksor.ini", main + c.before);
        SettingsFiles files(s.dir / "taksor.ini");
        const MainWindowSettings read = ReadMainWindowSettings(files.Settings(), true, false);
        // Each case that starts with a file has Edition=2015 in it, so this one comparison covers
        // them all. Without the key the edition reads as empty, not as the default year.
        EXPECT_EQ(read.edition, c.before.empty() ? "" : "2015");
        // The close starts from the values that were read, as changed by the user, so the flags go
        // back into the file unchanged.
        MainWindowSettings values = read;
        values.edition = c.edition;
        WriteMainWindowSettings(files.Settings(), values);
        files.Save();
        EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), main + c.after);
    }
}

TEST(WindowSettings, EachWordIsWrittenOnlyWhenOnOrAlreadyInTheFile) {
    const std::string main = "[Main]\r\nLast=\r\nLastFolder=\r\n\r\n";
    const std::string options = "[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\n";
    struct Case {
        const char* name;
        std::string before; // the [Options] section before the close
        bool on;            // the option at the close
        std::string after;  // the section after it
    };
    // A flag that was never on leaves no key. Switched off after it had been saved, it must be
    // written as 0, or the 1 in the file would switch it on again at the next start.
    const Case cases[] = {
        {"never on: as before", options, false, options},
        {"on", options, true, options + "cbEachWord=1\r\n"},
        {"off again: the key says so", options + "cbEachWord=1\r\n", false, options + "cbEachWord=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        WriteBytes(s.dir / "taksor.ini", main + c.before);
        SettingsFiles files(s.dir / "taksor.ini");
        MainWindowSettings values = ReadMainWindowSettings(files.Settings(), true, false);
        // Only this option is changed between the read and the write, so any other difference in
        // the file would come from the reading or writing itself.
        values.eachWord = c.on;
        WriteMainWindowSettings(files.Settings(), values);
        files.Save();
        EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), main + c.after);
    }
}

// The folder whose classifications the window shows: nothing until one (or
// the built-in classifications) is chosen; then the folder, or empty for the
// built-in ones, read back as written, Polish letters in code page 1250.
TEST(WindowSettings, TheDataFolderIsWrittenOnlyOnceChosenAndReadBackAsWritten) {
    const std::string main = "[Main]\r\nLast=\r\nLastFolder=\r\n\r\n";
    const std::string options = "[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\n";
    const std::string folder = "/home/ksi\xEAgowa/Pobrane/PKD";
    struct Case {
        const char* name;
        std::string before;                  // the [Options] keys before the start
        std::optional<std::string> read;     // what the start reads
        std::optional<std::string> chosen;   // at the close
        std::string after;                   // the [Options] keys after the close
    };
    const Case cases[] = {
        {"never chosen: as before", "", std::nullopt, std::nullopt, ""},
        {"a folder chosen", "", std::nullopt, folder, "DataFolder=" + folder + "\r\n"},
        {"kept", "DataFolder=" + folder + "\r\n", folder, folder, "DataFolder=" + folder + "\r\n"},
        {"the built-in ones chosen again", "DataFolder=" + folder + "\r\n", folder, "", "DataFolder=\r\n"},
        {"built-in, read back", "DataFolder=\r\n", "", "", "DataFolder=\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        WriteBytes(s.dir / "taksor.ini", main + options + c.before);
        SettingsFiles files(s.dir / "taksor.ini");
        MainWindowSettings values = ReadMainWindowSettings(files.Settings(), true, false);
        EXPECT_EQ(values.dataFolder, c.read);
        values.dataFolder = c.chosen;
        WriteMainWindowSettings(files.Settings(), values);
        files.Save();
        EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), main + options + c.after);
    }
}

// The encoding of saved files and the tree panel's share: the window's
// defaults unless the file names a value it can take; written only when
// they are not the defaults or the file names them already.
TEST(WindowSettings, SaveEncodingAndTreeShareRoundTripAndAreWrittenOnlyWhenNotTheDefault) {
    const std::string main = "[Main]\r\nLast=\r\nLastFolder=\r\n\r\n";
    const std::string options = "[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\n";
    struct Case {
        const char* name;
        FileEncoding byDefault; // the system's own
        std::string before;     // the [Options] keys before the start
        FileEncoding read;      // what the start reads
        int readShare;
        FileEncoding chosen;    // at the close
        int share;
        std::string after;      // the [Options] keys after the close
    };
    const auto cp = FileEncoding::Cp1250, utf8 = FileEncoding::Utf8;
    // The share is accepted from 50 to 950: 49 and 951 fall back to 345, while 50 is read and 950
    // written. A value that cannot be used does not stay in the file. Its key is there, so the
    // close writes over it with the value in use, as UTF-8 becomes utf8.
    const Case cases[] = {
        {"defaults: as before", utf8, "", utf8, 345, utf8, 345, ""},
        {"defaults on Windows", cp, "", cp, 345, cp, 345, ""},
        {"other encoding", utf8, "", utf8, 345, cp, 345, "SaveEncoding=cp1250\r\n"},
        {"other share", cp, "", cp, 345, cp, 500, "TreeShare=500\r\n"},
        {"both read again", utf8, "SaveEncoding=cp1250\r\nTreeShare=600\r\n", cp, 600, cp, 600,
         "SaveEncoding=cp1250\r\nTreeShare=600\r\n"},
        {"back to the defaults: the keys say so", utf8, "SaveEncoding=cp1250\r\nTreeShare=600\r\n", cp, 600, utf8, 345,
         "SaveEncoding=utf8\r\nTreeShare=345\r\n"},
        {"utf8 named", cp, "SaveEncoding=utf8\r\n", utf8, 345, utf8, 345, "SaveEncoding=utf8\r\n"},
        {"unknown encoding", utf8, "SaveEncoding=UTF-8\r\n", utf8, 345, utf8, 345, "SaveEncoding=utf8\r\n"},
        {"empty values", cp, "SaveEncoding=\r\nTreeShare=\r\n", cp, 345, cp, 345, "SaveEncoding=cp1250\r\nTreeShare=345\r\n"},
        {"share with letters", utf8, "TreeShare=40x\r\n", utf8, 345, utf8, 345, "TreeShare=345\r\n"},
        {"share too small", utf8, "TreeShare=49\r\n", utf8, 345, utf8, 345, "TreeShare=345\r\n"},
        {"share too large", utf8, "TreeShare=951\r\n", utf8, 345, utf8, 345, "TreeShare=345\r\n"},
        {"share negative", utf8, "TreeShare=-400\r\n", utf8, 345, utf8, 345, "TreeShare=345\r\n"},
        {"share at the limits", utf8, "TreeShare=50\r\n", utf8, 50, utf8, 950, "TreeShare=950\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        WriteBytes(s.dir / "taksor.ini", main + options + c.before);
        SettingsFiles files(s.dir / "taksor.ini");
        // The same defaults go into the read and into the write. The read falls back on them, and
        // the write compares with them to decide whether a new key is needed. With different ones,
        // a chosen value could be taken for the default and not be written.
        MainWindowSettings defaults;
        // This makes the flag agree with the 1 in the options text, which is the same in all
        // cases.
        defaults.collapseOthers = true;
        defaults.saveEncoding = c.byDefault;
        MainWindowSettings values = ReadMainWindowSettings(files.Settings(), defaults);
        EXPECT_EQ(values.saveEncoding, c.read);
        EXPECT_EQ(values.treeShare, c.readShare);
        values.saveEncoding = c.chosen;
        values.treeShare = c.share;
        WriteMainWindowSettings(files.Settings(), values, defaults);
        files.Save();
        EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), main + options + c.after);
    }
}

// The details pane: hidden at its default share unless the file names a
// state and a share it can take; written only once either changed.
TEST(WindowSettings, DetailsPaneRoundTripsAndIsWrittenOnlyOnceChanged) {
    const std::string before = "[Main]\r\nLast=\r\nLastFolder=\r\n\r\n[Options]\r\ncbCollapseOthers=0\r\n"
                               "cbIgnoreDiacritics=0\r\n";
    const struct {
        const char* name;
        std::string key;  // the key before the start, "" for none
        bool readShown;
        int readShare;
        bool shown;       // at the close
        int share;
        std::string after; // the key after the close
    } cases[] = {
        {"never shown: not written", "", false, 300, false, 300, ""},
        {"shown", "", false, 300, true, 300, "DetailsPane=shown,300\r\n"},
        {"another share", "", false, 300, false, 420, "DetailsPane=hidden,420\r\n"},
        {"read again", "DetailsPane=shown,250\r\n", true, 250, true, 250, "DetailsPane=shown,250\r\n"},
        {"back to the defaults: the key says so", "DetailsPane=shown,250\r\n", true, 250, false, 300,
         "DetailsPane=hidden,300\r\n"},
        {"no share", "DetailsPane=shown\r\n", false, 300, false, 300, "DetailsPane=hidden,300\r\n"},
        {"unknown state", "DetailsPane=yes,300\r\n", false, 300, false, 300, "DetailsPane=hidden,300\r\n"},
        {"share too small", "DetailsPane=shown,49\r\n", false, 300, false, 300, "DetailsPane=hidden,300\r\n"},
        {"share too large", "DetailsPane=shown,901\r\n", false, 300, false, 300, "DetailsPane=hidden,300\r\n"},
        {"share with letters", "DetailsPane=shown,3x0\r\n", false, 300, false, 300, "DetailsPane=hidden,300\r\n"},
        {"at the limits", "DetailsPane=shown,50\r\n", true, 50, true, 900, "DetailsPane=shown,900\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch s;
        WriteBytes(s.dir / "taksor.ini", before + c.key);
        SettingsFiles files(s.dir / "taksor.ini");
        const MainWindowSettings defaults;
        MainWindowSettings values = ReadMainWindowSettings(files.Settings(), defaults);
        EXPECT_EQ(values.detailsShown, c.readShown);
        EXPECT_EQ(values.detailsShare, c.readShare);
        values.detailsShown = c.shown;
        values.detailsShare = c.share;
        WriteMainWindowSettings(files.Settings(), values, defaults);
        files.Save();
        EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), before + c.after);
    }
}

TEST(FileEncoding, NamesAndBytes) {
    EXPECT_EQ(std::string(FileEncodingName(FileEncoding::Cp1250)), "cp1250");
    EXPECT_EQ(std::string(FileEncodingName(FileEncoding::Utf8)), "utf8");
    // Each name leads back to its encoding, which the settings file relies on when it stores the
    // encoding by name.
    for (FileEncoding e : {FileEncoding::Cp1250, FileEncoding::Utf8}) EXPECT_EQ(FileEncodingNamed(FileEncodingName(e)), e);
    // Names of encodings must match in case, unlike the names of sections and keys. No value comes
    // back for an unknown name, and the caller has to choose a default.
    EXPECT_EQ(FileEncodingNamed("UTF8"), std::nullopt);
    // "Jęczmień, żyto" with CR LF: the same bytes in code page 1250, UTF-8
    // without a byte order mark.
    const std::string text = "J\xEA" "czmie\xF1, \xBFyto\r\n";
    EXPECT_EQ(EncodeText(text, FileEncoding::Cp1250), text);
    // Each of the three Polish letters takes one byte in the text and two in UTF-8: EA becomes C4
    // 99, F1 becomes C5 84 and BF becomes C5 BC. The other characters, CR and LF included, stay as
    // they are.
    EXPECT_EQ(EncodeText(text, FileEncoding::Utf8), "J\xC4\x99" "czmie\xC5\x84, \xC5\xBCyto\r\n");
#ifdef _WIN32
    EXPECT_EQ(SystemFileEncoding(), FileEncoding::Cp1250);
#else
    EXPECT_EQ(SystemFileEncoding(), FileEncoding::Utf8);
#endif
}

TEST(WindowSettings, ProgramNamedOtherwiseKeepsItsPlacementInAFileOfItsOwn) {
    // "taksor.ini" holds the options; a program file named "other" keeps
    // its placement in "other.ini". Each file is written once.
    Scratch s;
    // The difference is taken here too, since earlier tests in the same process may have written
    // files.
    const std::size_t writes = IniFile::FilesWritten();
    CloseWindow(s.dir / "other");
    EXPECT_EQ(IniFile::FilesWritten() - writes, 2u);
    // The options file has no section FormMain, and the placement file below has neither Main nor
    // Options, so each file gets only its own part.
    EXPECT_EQ(ReadBytes(s.dir / "taksor.ini"), "[Main]\r\nLast=zbo\xBF" "a\r\nLastFolder=/home/u/wyniki/\r\n\r\n"
                                               "[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\n");
    EXPECT_EQ(ReadBytes(s.dir / "other.ini"),
              "[FormMain]\r\nTop=100\r\nLeft=200\r\nWidth=688\r\nHeight=382\r\nState=maximized\r\n");
}

// The build folder holds the window library beside the program; an
// installation keeps it in its library folder.
TEST(Placement, InstalledLayoutIsToldByWhereTheWindowLibraryLies) {
    using namespace taksor::settings;
    struct Case {
        bool beside, installed, expectInstalled;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, true},
                         Case{true, true, false}}) {
        Scratch s;
        const fs::path bin = s.dir / "prefix" / "bin";
        fs::create_directories(bin);
        if (c.beside) std::ofstream(WindowLibraryBeside(bin)) << "";
        if (c.installed) {
            fs::create_directories(InstalledWindowLibrary(bin).parent_path());
            std::ofstream(InstalledWindowLibrary(bin)) << "";
        }
        SCOPED_TRACE(testing::Message() << "beside " << c.beside << ", installed " << c.installed);
        EXPECT_EQ(IsInstalledProgram(bin), c.expectInstalled);
        EXPECT_EQ(WindowLibraryFor(bin), c.expectInstalled ? InstalledWindowLibrary(bin) : WindowLibraryBeside(bin));
    }
    EXPECT_EQ(InstalledWindowLibrary("/usr/bin").parent_path().filename(), "taksor");
}
