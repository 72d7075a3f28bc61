// Our INI layer side by side with the system's profile-file functions
// (GetPrivateProfileStringA, GetPrivateProfileIntA, GetPrivateProfileSectionA,
// WritePrivateProfileStringA): every case starts two copies of the same
// file, runs the same operations on each - ours on one, the system's on the
// other - and compares what they read and the bytes they leave.
//
// A difference is either listed with its reason beside the operation (the
// integer rules, Wine rewriting the whole file) or it fails the run.
// Prints one table row per operation; the exit status is 0 when every
// difference is an explained one.
#include "settings/inifile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using taksor::settings::IniFile;
namespace fs = std::filesystem;

namespace {

// Ours, System and Describe each switch over this. A new kind needs a branch in all three: without
// one, Ours and System both fall through to their final empty string, and main would count the two
// as the same.
enum class Kind { Text, Integer, Exists, Write };

// Built by position in Text, Int, Exists and Write below, so reordering the members means
// reordering the values in those four.
struct Op {
    Kind kind;
    std::string section, key, value; // value: the default of a read, or the text written
    // Read for Kind::Integer only; a text read takes its default from value.
    int integerDefault = 0;
    // Permits a difference but does not demand one: when both sides agree, main prints "same" and
    // neither prints nor counts the reason.
    const char* expected = nullptr;  // why ours answers otherwise, when it may
};

// The operations run in order on the same pair of files, so a read placed after a write sees what
// that write left.
struct Case {
    const char* name;
    // Not the same as an empty string: with nothing here main creates neither file, while an empty
    // string would start both sides with a file of zero bytes.
    std::optional<std::string> file; // nothing: no file at the start
    std::vector<Op> ops;
    // Applies to the one comparison of the whole files after the last operation; differences in
    // single operations need a reason of their own in Op.
    const char* bytesExpected = nullptr; // why the files may end differently
};

// The default is a text that no case stores, so a missing key shows as "<default>" and stays
// distinct from a key with an empty value, such as "empty =" in the blanks case.
Op Text(std::string s, std::string k, std::string def = "<default>", const char* why = nullptr) {
    return {Kind::Text, std::move(s), std::move(k), std::move(def), 0, why};
}
// The text value stays empty because the default travels as a number; both sides turn their result
// into decimal text before main compares them.
Op Int(std::string s, std::string k, int def, const char* why = nullptr) {
    return {Kind::Integer, std::move(s), std::move(k), {}, def, why};
}
Op Exists(std::string s, const char* why = nullptr) { return {Kind::Exists, std::move(s), {}, {}, 0, why}; }
Op Write(std::string s, std::string k, std::string v, const char* why = nullptr) {
    return {Kind::Write, std::move(s), std::move(k), std::move(v), 0, why};
}

// Reasons shared by several cases.
const char* const kIntegerRules =
    "integers: ours follow the program's own rules (decimal, \"$\" or \"0x\"/\"0X\" hexadecimal, anything "
    "else or out of range gives the default); GetPrivateProfileInt reads a leading number and ignores the rest";
const char* const kWineRewrites =
    "Wine's WritePrivateProfileString rewrites the whole file from what it parsed (blank lines, blanks "
    "around '=' and lines it does not understand change); Windows and ours edit only the line written";

const char* const kNewSection =
    "a new section: ours puts one blank line before it, Wine none (the reads are the same)";

const char* const kPolishCase =
    "names with Polish letters: ours compare them without regard to case, as every name (a capital L with "
    "stroke equals the small one); Wine folds only ASCII letters";

// Longer than the 2048-byte buffer in System, so the system's answer is cut to 2047 characters.
// The reads in "long values" carry no reason, so ours has to stop at the same length for the run
// to pass.
const std::string kLong(3000, 'x');

// Some literals are split, as in "zbo\xBF" "a", because a hex escape takes in every hex digit that
// follows: joined up, the "a" would become part of the escape. Keep the split when adding bytes
// before the letters a to f or a digit.
std::vector<Case> Cases() {
    return {
        {"missing file",
         std::nullopt,
         {Text("Main", "Last"), Int("Main", "X", 7), Exists("Main"), Write("Main", "Last", "zbo\xBF" "a"),
          Write("Main", "LastFolder", ""), Write("Options", "cbCollapseOthers", "1"), Text("Main", "Last"),
          Exists("Main")},
         kNewSection},
        {"comments and other sections",
         "; written by hand\r\n[other]\r\nkey=value\r\n\r\n[Main]\r\n; the last search\r\nLast=old\r\n"
         "Extra=1\r\n\r\n[Tail]\r\nx=y\r\n",
         {Text("main", "LAST"), Text("Other", "key"), Text("Main", "; the last search"),
          Write("Main", "Last", "new"), Write("Main", "LastFolder", "C:\\Dane\\"), Write("Options", "n", "-12"),
          Text("Main", "LastFolder")},
         kWineRewrites},
        {"duplicate keys",
         "[Main]\r\nLast=first\r\nLast=second\r\n",
         {Text("Main", "Last"), Write("Main", "Last", "new"), Text("Main", "Last")}},
        {"duplicate sections",
         "[Main]\r\na=1\r\n[Other]\r\nz=0\r\n[MAIN]\r\nb=2\r\na=3\r\n",
         {Text("Main", "a"), Text("Main", "b"), Exists("Main"), Write("Main", "b", "new"), Text("Main", "b")}},
        {"blanks around names and values",
         "[ Main ]\r\n  Last  =  two words  \r\n\tTab\t=\tt\t\r\n[Options]\r\nempty =   \r\n",
         {Text("Main", "Last"), Text("Main", "Tab"), Text("Options", "empty"), Write("Main", "Last", "  padded  "),
          Text("Main", "Last"), Write("Main", "New", " x ")},
         kWineRewrites},
        {"quotes",
         "[Main]\r\na=\"quoted value\"\r\nb='single'\r\nc=\"open\r\nd=\"mixed'\r\ne=\"\"\r\nf=\"\r\n"
         "g= \"blanks\" \r\nh=\"in\"side\"\r\n",
         {Text("Main", "a"), Text("Main", "b"), Text("Main", "c"), Text("Main", "d"), Text("Main", "e"),
          Text("Main", "f"), Text("Main", "g"), Text("Main", "h"), Write("Main", "w", "\"kept\""),
          Text("Main", "w")},
         kWineRewrites},
        {"comment-only section",
         "[Notes]\r\n; only a comment\r\n[Main]\r\nx=1\r\n",
         {Exists("Notes"), Write("Notes", "n", "1"), Exists("Notes")}},
        {"header without ]",
         "[Notes]\r\n; only a comment\r\n[Main\r\nLast=half header\r\n[Tail]\r\nx=1\r\n",
         {Text("Main", "Last"), Text("Notes", "Last"), Exists("Main"), Write("Notes", "n", "1")}},
        {"odd lines",
         "[Main] ; a note after the header\r\nLast=a=b\r\nmy key = v\r\n[a]b]\r\nk=1\r\n[End]\r\nz=1\x1A\r\n\x1A",
         {Text("Main", "Last"), Text("Main", "my key"), Text("a]b", "k"), Text("a", "k"), Text("End", "z"),
          Write("End", "y", "2"), Text("End", "y")},
         kWineRewrites},
        {"no final line break",
         "[Main]\r\nLast=a",
         {Text("Main", "Last"), Write("Main", "New", "b"), Text("Main", "Last")}},
        {"LF line ends",
         "[Main]\nLast=a\n[Options]\nc=1\n",
         {Text("Main", "Last"), Text("Options", "c"), Write("Main", "Last", "b")}},
        {"key without =",
         "[Main]\r\nflag\r\nLast=x\r\n[Lone]\r\nflag\r\n",
         {Text("Main", "flag"), Text("Main", "Last"), Exists("Lone"), Text("Lone", "flag"),
          Write("Lone", "flag", "1"), Text("Lone", "flag")}},
        {"empty section",
         "[Empty]\r\n[Main]\r\nLast=x\r\n",
         {Exists("Empty"), Exists("Main"), Exists("Missing"), Text("Empty", "k"), Write("Empty", "k", "v"),
          Exists("Empty")}},
        {"long values",
         "[Main]\r\nLast=" + kLong + "\r\n",
         {Text("Main", "Last"), Write("Main", "Other", kLong), Text("Main", "Other"), Text("Main", "None", kLong)}},
        {"integers",
         "[I]\r\na=0x10\r\nb=$1F\r\nc=12a\r\nd=-5\r\ne= 7\r\nf=\r\ng=2147483647\r\nh=0X1a\r\ni=abc\r\nj=+3\r\n"
         "k=4294967295\r\nl=\"9\"\r\n",
         {Int("I", "a", 99, kIntegerRules), Int("I", "b", 99, kIntegerRules), Int("I", "c", 99, kIntegerRules),
          Int("I", "d", 99, kIntegerRules), Int("I", "e", 99), Int("I", "f", 99, kIntegerRules),
          Int("I", "g", 99), Int("I", "h", 99, kIntegerRules), Int("I", "i", 99, kIntegerRules),
          Int("I", "j", 99, kIntegerRules), Int("I", "k", 99, kIntegerRules), Int("I", "l", 99),
          Int("I", "missing", 99)}},
        {"code page 1250",
         "[Main]\r\nLast=\xA3\xF3\x64\xBC, zbo\xBF" "a \x8A\x9A\x8C\x9C\x8F\x9F\r\n[\xA3\xD3\x44\x8F]\r\n"
         "\xA5=\xB9\r\n",
         {Text("Main", "Last"), Text("\xB3\xF3\x64\x9F", "\xB9", "<default>", kPolishCase),
          Exists("\xB3\xF3\x64\x9F", kPolishCase),
          Write("Main", "Last", "\xEA\xE6\x9C\xF1"), Text("Main", "Last")}},
        {"folder values",
         std::nullopt,
         {Write("Main", "LastFolder", "C:\\Dane\\"), Text("Main", "LastFolder"),
          Write("Main", "LastFolder", "\\\\serwer\\udzia\xB3\\"), Text("Main", "LastFolder")}},
    };
}

// For the printed table only; main compares the raw strings, so shortening here cannot hide a
// difference. A long run of one character prints as its length: 3000 times "x" gives <3000 x 'x'>.
// Long text of mixed characters is still printed whole.
std::string Escape(const std::string& s) {
    if (s.size() > 60) {
        // The length test above guarantees that s[0] exists.
        const bool same = s.find_first_not_of(s[0]) == std::string::npos;
        if (same) {
            std::string run = "<";
            run += std::to_string(s.size());
            run += " x '";
            run += s[0];
            run += "'>";
            return run;
        }
    }
    std::string out;
    // Unsigned, so that bytes from 0x80 up stay positive: 0xBF prints as \xBF. As a signed char it
    // would be negative and reach %02X extended to eight digits.
    for (unsigned char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7F) {
            // Room for the four characters of "\xBF" and the closing null.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else out += static_cast<char>(c);
    }
    return out;
}

// A missing file gives a marker text instead of an error, so two missing files compare as equal
// and one missing file shows up as a difference.
std::string ReadBytes(const fs::path& p) {
    // Binary, because text mode on Windows turns CR LF into LF and takes the byte 0x1A as the end
    // of the file; both are among the bytes under comparison.
    std::ifstream in(p, std::ios::binary);
    if (!in) return "<no file>";
    std::ostringstream s;
    // An empty file puts nothing into the stream, and the result is then an empty string, distinct
    // from "<no file>".
    s << in.rdbuf();
    return s.str();
}

// Binary keeps the line ends as the case spells them, so the "LF line ends" case really starts
// without CR. The stream closes on return, before the first operation opens the file.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each operation on a copy of its own, read from the file when it starts
// and (for a write) saved before it ends, as the system's functions take
// each call from the file and leave it in the file.
std::string Ours(const fs::path& file, const Op& op) {
    IniFile ini(file);
    switch (op.kind) {
    case Kind::Text: return ini.ReadText(op.section, op.key, op.value);
    case Kind::Integer: return std::to_string(ini.ReadInteger(op.section, op.key, op.integerDefault));
    case Kind::Exists: return ini.SectionExists(op.section) ? "yes" : "no";
    case Kind::Write:
        try {
            ini.WriteText(op.section, op.key, op.value);
            ini.Save();
            return "written";
        } catch (const std::exception& e) {
            // A failure becomes the result text, so the run goes on to the next operation. System
            // words its failures as "error " and a number, so even when both sides fail the row
            // counts as a difference.
            return std::string("error: ") + e.what();
        }
    }
    return {};
}

// The file needs its full path: the profile functions look for a bare name in the Windows folder.
// Results take the same wording as in Ours ("yes", "no", "written"), since main compares them as
// plain strings.
std::string System(const std::string& file, const Op& op) {
    const char* f = file.c_str();
    switch (op.kind) {
    case Kind::Text: {
        // The program reads into a buffer of 2048: at most 2047 characters.
        char buf[2048];
        // The count returned leaves out the closing null, so it is the exact length of the text;
        // for a value that is cut it is the buffer size less one.
        const DWORD n = GetPrivateProfileStringA(op.section.c_str(), op.key.c_str(), op.value.c_str(), buf, sizeof buf, f);
        return std::string(buf, n);
    }
    case Kind::Integer:
        // The function returns an unsigned number; the cast brings negative values back, so
        // 4294967291 prints as -5, in the form that ours gives.
        return std::to_string(static_cast<int>(GetPrivateProfileIntA(op.section.c_str(), op.key.c_str(), op.integerDefault, f)));
    case Kind::Exists: {
        std::vector<char> buf(65536);
        // Returns 0 both for a section that is missing and for one without entries, so "exists" in
        // this comparison means "has at least one entry".
        const DWORD n = GetPrivateProfileSectionA(op.section.c_str(), buf.data(), static_cast<DWORD>(buf.size()), f);
        return n > 0 ? "yes" : "no";
    }
    case Kind::Write:
        if (WritePrivateProfileStringA(op.section.c_str(), op.key.c_str(), op.value.c_str(), f)) return "written";
        // The error code has to be fetched before any other system call can replace it.
        return "error " + std::to_string(GetLastError());
    }
    return {};
}

// Names and values pass through Escape, so code page 1250 bytes appear as \xA3 and the like,
// whatever code page the console uses. The default of a read is not shown.
std::string Describe(const Op& op) {
    switch (op.kind) {
    case Kind::Text: return "read text [" + Escape(op.section) + "] " + Escape(op.key);
    case Kind::Integer: return "read integer [" + Escape(op.section) + "] " + Escape(op.key);
    case Kind::Exists: return "section exists [" + Escape(op.section) + "]";
    case Kind::Write: return "write [" + Escape(op.section) + "] " + Escape(op.key) + "=" + Escape(op.value);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    char tmp[MAX_PATH + 1];
    GetTempPathA(sizeof tmp, tmp);
    // The process id keeps two runs at the same time in separate folders.
    const fs::path dir = fs::path(argc > 1 ? argv[1] : tmp) / ("taksor-ini-vs-profile-" + std::to_string(GetCurrentProcessId()));
    // A folder left under the same process id would still hold files, and the cases that start
    // without a file depend on finding none.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::printf("system code page %u; files in %s\n\n", GetACP(), dir.string().c_str());

    int unexplained = 0, explained = 0, number = 0;
    for (const Case& c : Cases()) {
        ++number;
        const fs::path ours = dir / ("ours" + std::to_string(number) + ".ini");
        const fs::path sys = dir / ("system" + std::to_string(number) + ".ini");
        if (c.file) {
            WriteBytes(ours, *c.file);
            WriteBytes(sys, *c.file);
        }
        std::printf("== %s\n", c.name);
        for (const Op& op : c.ops) {
            // Each side touches only its own file, so the order of the two calls does not matter.
            const std::string a = Ours(ours, op), b = System(sys.string(), op);
            const char* verdict = "same";
            if (a != b) {
                verdict = op.expected ? "differs (explained)" : "DIFFERS";
                // Picks the counter by whether the operation carries a reason; only the
                // unexplained one affects the exit status.
                ++(op.expected ? explained : unexplained);
            }
            std::printf("  %-40s ours: %-24s system: %-24s %s\n", Describe(op).c_str(), Escape(a).c_str(),
                        Escape(b).c_str(), verdict);
            if (a != b && op.expected) std::printf("      %s\n", op.expected);
        }
        // The system may still hold its copy in a cache: a null write flushes it.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, sys.string().c_str());
        const std::string ba = ReadBytes(ours), bb = ReadBytes(sys);
        if (ba == bb) {
            std::printf("  file bytes: same (%s)\n", Escape(ba).c_str());
        } else {
            // The files count once per case, however many bytes differ, and on top of the
            // differences counted for single operations.
            ++(c.bytesExpected ? explained : unexplained);
            std::printf("  file bytes: %s\n    ours:   %s\n    system: %s\n",
                        c.bytesExpected ? "differ (explained)" : "DIFFER", Escape(ba).c_str(), Escape(bb).c_str());
            if (c.bytesExpected) std::printf("      %s\n", c.bytesExpected);
        }
    }
    std::error_code ec;
    // With an error code this call reports a failed deletion instead of throwing, so a file still
    // in use cannot keep the totals and the exit status from being delivered.
    fs::remove_all(dir, ec);
    std::printf("\n%d explained difference(s), %d unexplained\n", explained, unexplained);
    return unexplained ? 1 : 0;
}
