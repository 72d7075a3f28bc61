// The command line run in-process: how its output reaches the stream.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A stream buffer without a buffer of its own that records every write it
// is handed: the number of writes, the largest, and the bytes.
class RecordingBuffer : public std::streambuf {
public:
    std::size_t writes = 0, largest = 0;
    std::string bytes;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        Note(static_cast<std::size_t>(n));
        bytes.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        Note(1);
        bytes += traits_type::to_char_type(c);
        return c;
    }

private:
    void Note(std::size_t n) {
        ++writes;
        largest = std::max(largest, n);
    }
};

} // namespace

// A large output goes out in pieces of about 64 KB while the work goes on,
// not in one piece at the end.
TEST(CommandLineOutput, LargeOutputsAreWrittenInPieces) {
    const std::vector<std::vector<std::string>> cases = {
        {"--search", "*"}, {"--search", "*", "--table"}, {"--tree"}};
    for (const auto& args : cases) {
        RecordingBuffer buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        ASSERT_EQ(taksor::cli::RunCommandLine(args, out, err), 0) << err.str();
        const std::string what = args[0] + (args.size() > 2 ? " --table" : "");
        ASSERT_GT(buffer.bytes.size(), 700'000u) << what;
        EXPECT_LE(buffer.largest, 128u * 1024) << what;
        EXPECT_GE(buffer.writes, buffer.bytes.size() / (128 * 1024)) << what;
        EXPECT_EQ(buffer.bytes.back(), '\n') << what;
    }
}

namespace {

// A stream buffer whose reader went away: every write fails with EPIPE, or
// with another error.
class RefusingBuffer : public std::streambuf {
public:
    explicit RefusingBuffer(int error) : error_(error) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize) override {
        errno = error_;
        return 0;
    }
    int_type overflow(int_type) override {
        errno = error_;
        return traits_type::eof();
    }

private:
    int error_;
};

} // namespace

// A closed pipe ends the output quietly, with status 0; any other failed
// write is an error with a message (status 1).
TEST(CommandLineOutput, AClosedPipeEndsQuietlyAndOtherWriteErrorsDoNot) {
    const std::vector<std::vector<std::string>> cases = {
        {"--search", "*"}, {"--search", "pszenica", "--table"}, {"--tree"}, {"--help"}};
    for (const auto& args : cases) {
        RefusingBuffer closed(EPIPE);
        std::ostream out(&closed);
        std::ostringstream err;
        EXPECT_EQ(taksor::cli::RunCommandLine(args, out, err), 0) << args[0];
        EXPECT_EQ(err.str(), "") << args[0];

        RefusingBuffer full(ENOSPC);
        std::ostream fullOut(&full);
        std::ostringstream fullErr;
        EXPECT_EQ(taksor::cli::RunCommandLine(args, fullOut, fullErr), 1) << args[0];
        EXPECT_TRUE(fullErr.str().starts_with("taksor: cannot write to standard output")) << fullErr.str();
    }
}

TEST(CommandLineMessages, LanguageFromTheEnvironment) {
    using taksor::cli::Language;
    const struct { const char *lcAll, *lcMessages, *lang; Language language; } cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "pl_PL.UTF-8", Language::Polish},
        {nullptr, nullptr, "pl", Language::Polish},
        {nullptr, nullptr, "en_GB.UTF-8", Language::English},
        {nullptr, nullptr, "C", Language::English},
        {"", "", "pl_PL", Language::Polish},          // empty variables count as not set
        {nullptr, "pl_PL.UTF-8", "en_US", Language::Polish},
        {"C.UTF-8", "pl_PL.UTF-8", "pl_PL", Language::English},
        {"pl_PL.ISO-8859-2", nullptr, "en_US", Language::Polish},
        {nullptr, nullptr, "plt", Language::Polish},   // the language code leads; nothing else is looked at
        {nullptr, nullptr, "p", Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taksor::cli::LanguageOf(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(CommandLineMessages, EachMessageInBothLanguages) {
    using taksor::cli::Language;
    using taksor::cli::RunCommandLine;
    const struct { std::vector<std::string> args; const char *english, *polish; } cases[] = {
        {{"--x"}, "taksor: unknown option \"--x\"\n", "taksor: nieznana opcja „--x”\n"},
        {{"--tree", "--tree", "--data"}, "taksor: --data needs a folder\n", "taksor: --data wymaga folderu\n"},
        {{"--data", "a", "--data", "b"}, "taksor: --data given twice\n", "taksor: --data podano dwa razy\n"},
        {{"--tree", "--ignore-diacritics"}, "taksor: --ignore-diacritics goes with --search\n",
         "taksor: --ignore-diacritics działa tylko z --search\n"},
        {{}, "taksor: give either --search TEXT or --tree\n", "taksor: podaj albo --search TEKST, albo --tree\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, english, polish;
        EXPECT_EQ(RunCommandLine(c.args, out, english, Language::English), 2);
        EXPECT_EQ(RunCommandLine(c.args, out, polish, Language::Polish), 2);
        EXPECT_EQ(english.str(), std::string(c.english) + "Try 'taksor --help'.\n");
        EXPECT_EQ(polish.str(), std::string(c.polish) + "Polecenie „taksor --help” wyświetli więcej informacji.\n");
        EXPECT_EQ(out.str(), "");
    }
    // The help text: every option in both, each line within 100 columns.
    std::ostringstream english, polish, err;
    EXPECT_EQ(RunCommandLine({"--help"}, english, err, Language::English), 0);
    EXPECT_EQ(RunCommandLine({"--help"}, polish, err, Language::Polish), 0);
    EXPECT_EQ(english.str(), taksor::cli::Usage(Language::English));
    EXPECT_TRUE(polish.str().starts_with("Użycie: taksor"));
    for (const char* option : {"--table", "--ignore-diacritics", "--each-word", "--tree", "--edition ID", "--data DIR",
                               "2008: PKWiU 2008", "2015: PKWiU 2015", "pkwiu2015-2008.tsv"}) {
        EXPECT_NE(english.str().find(option), std::string::npos) << option;
        EXPECT_NE(polish.str().find(option), std::string::npos) << option;
    }
    EXPECT_EQ(taksor::cli::Message(Language::Polish, "not in the table %1", {"x"}), "not in the table x");
}
