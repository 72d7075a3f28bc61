// The command-line mode end to end: the built program run as a process.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// What one run left behind. The two streams are kept apart because the tests rely on results going
// to standard output and status lines and errors to standard error.
struct Outcome {
    QByteArray out, err;
    int status = -1;
};

// The program's run with its messages in English (LANG=C) unless the
// language variables given say otherwise.
Outcome Taksor(const QStringList& args, const QString& outputFile = {},
               const std::vector<std::pair<QString, QString>>& language = {}) {
    QProcess p;
    // With the output sent to a file there is nothing left to read from the process, so the
    // outcome's out stays empty and only err and status tell how the run went.
    if (!outputFile.isEmpty()) p.setStandardOutputFile(outputFile);
    // No display at all: the command line must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // These variables take precedence over LANG, so one set on the developer's machine would
    // defeat the LANG=C below.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(name);
    env.insert("LANG", "C");
    // The caller's variables go in last, so they can replace LANG=C or bring back a variable
    // removed above: {"LANG", "pl_PL.UTF-8"} makes the run Polish.
    for (const auto& [name, value] : language) env.insert(name, value);
    p.setProcessEnvironment(env);
    p.start(TAKSOR_PROGRAM, args);
    // An ASSERT cannot be used in a function that returns a value, so a program that does not
    // start or takes over a minute is noted as a failure and the test goes on with whatever
    // outcome there is.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.readAllStandardOutput(), p.readAllStandardError(), p.exitCode()};
}

} // namespace

TEST(CommandLine, SearchWritesTheReportAndTheStatusMessage) {
    // The blanks around the code must be dropped before the search; the report below is that of
    // the bare 01.11.11.
    const Outcome r = Taksor({"--search", "  01.11.11 "});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2008         2004             grupowanie\n"
                     "----------------------------------------\n"
                     "01.11.11                      Pszenica durum\n"
                     "01.11.11.0   01.11.11*        Pszenica durum\n"
                     "\n"
                     "2008         2004             grupowanie\n"
                     "----------------------------------------\n"
                     "01.11.11.0   01.11.11*        Pszenica durum\n"
                     "01.64.10.0   01.11.11*        Usługi związane z obróbką nasion dla celów rozmnażania roślin\n");
    // The status line goes to standard error, so a redirected report stays free of it. It is
    // Polish even though the helper runs the program with LANG=C.
    EXPECT_EQ(r.err, "Znaleziono 4 rekordy\n");
}

TEST(CommandLine, TableAndTreeLines) {
    const Outcome table = Taksor({"--search", "ŻYTO", "--table", "--exact"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out.count('\n'), 3);
    // A table row is the code, the older code and the description, parted by tabs. A position
    // without a key row keeps its empty middle column, hence the two tabs in a row.
    EXPECT_TRUE(table.out.startsWith("01.11.3\t\tJęczmień, żyto i owies\n01.11.32\t\tŻyto\n")) << table.out.toStdString();
    EXPECT_EQ(table.err, "Znaleziono 3 rekordy\n");

    const Outcome tree = Taksor({"--tree"});
    EXPECT_EQ(tree.status, 0);
    const QList<QByteArray> lines = tree.out.split('\n');
    ASSERT_EQ(lines.size(), 8592); // the last line end leaves an empty rest
    EXPECT_EQ(lines[5], "          01.11.11.0\tPszenica durum");
}

// An empty or blank text is a valid search with no result: status 0 and a count of zero, not a
// usage error and not a list of all the rows.
TEST(CommandLine, AnEmptyTextFindsNothingAndSaysSo) {
    for (const char* text : {"", " \t"}) {
        const Outcome r = Taksor({"--search", text});
        EXPECT_EQ(r.status, 0) << '"' << text << '"';
        EXPECT_TRUE(r.out.isEmpty()) << '"' << text << '"';
        EXPECT_EQ(r.err, "Znaleziono 0 rekord\xC3\xB3w\n") << '"' << text << '"';
    }
}

// The other ways of giving the same command: the words of the text without
// --search, after "--", and the options' values after "=".
TEST(CommandLine, BareWordsAndValuesAfterAnEqualsSignAreTheSameCommand) {
    // Each case runs two command lines and compares them with each other, so no expected output is
    // written down here. Several bare words are joined by one space, and what follows "--" is text
    // even when it looks like an option.
    struct Case { QStringList args, same; };
    const Case cases[] = {
        {{"rower"}, {"--search", "rower"}},
        {{"--search=rower"}, {"--search", "rower"}},
        {{"--edition=2015", "--search=41.00.10"}, {"--edition", "2015", "--search", "41.00.10"}},
        {{"--table", "pszenica"}, {"--search", "pszenica", "--table"}},
        {{QString::fromUtf8("mąka"), "pszenna", "--each-word"}, {"--search", QString::fromUtf8("mąka pszenna"), "--each-word"}},
        {{"--", "--table"}, {"--search", "--table"}},
        {{"--search="}, {"--search", ""}},
        {{"--edition", "2015", "01.11"}, {"--edition=2015", "01.11"}},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        const Outcome given = Taksor(c.args), expected = Taksor(c.same);
        // Two runs that failed in the same way would also have equal outputs, so the status is
        // checked before they are compared.
        EXPECT_EQ(given.status, 0) << what << ": " << given.err.toStdString();
        EXPECT_EQ(given.out, expected.out) << what;
        EXPECT_EQ(given.err, expected.err) << what;
    }
    const Outcome word = Taksor({"rower", "--table"});
    // The pairs above only show that two forms agree; this one pins a real result, so a bare word
    // that found nothing in either form would be noticed.
    EXPECT_TRUE(word.out.startsWith("22.11.12\t")) << word.out.toStdString();
    EXPECT_EQ(word.err, "Znaleziono 25 rekord\xC3\xB3w\n");
}

TEST(CommandLine, WrongCommandLinesGiveOneLineAPointerToHelpAndStatus2) {
    // Each entry is a command line and the first line of its error. An option that takes no value
    // is not split at the equals sign, so --table=1 is reported whole as unknown; giving neither
    // --search nor --tree and giving both lead to the same message.
    const std::vector<std::pair<QStringList, QByteArray>> wrong = {
        {{"--bogus"}, "taksor: unknown option \"--bogus\"\n"},
        {{"--search"}, "taksor: --search needs a TEXT\n"},
        {{"--table"}, "taksor: give either --search TEXT or --tree\n"},
        {{"--tree", "--search", "x"}, "taksor: give either --search TEXT or --tree\n"},
        {{"--search", "a", "--search", "b"}, "taksor: --search given twice\n"},
        {{"--tree", "--table"}, "taksor: --table goes with --search\n"},
        {{"--tree", "--each-word"}, "taksor: --each-word goes with --search\n"},
        {{"rower", "--search", "rower"}, "taksor: the search TEXT given twice: after --search and without it\n"},
        {{"--tree", "rower"}, "taksor: give either --search TEXT or --tree\n"},
        {{"--table=1", "x"}, "taksor: unknown option \"--table=1\"\n"},
        {{"--search=a", "--search=b"}, "taksor: --search given twice\n"},
    };
    for (const auto& [args, message] : wrong) {
        const Outcome r = Taksor(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        // The whole of standard error is compared, so a wrong command line may give these two
        // lines and nothing more.
        EXPECT_EQ(r.err, message + "Try 'taksor --help'.\n") << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Help that was asked for is a result, not an error: it goes to standard output and ends with
    // status 0.
    const Outcome help = Taksor({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: taksor"));
    EXPECT_TRUE(help.out.contains("--search TEXT"));
    EXPECT_TRUE(help.out.contains("--each-word"));
    EXPECT_TRUE(help.out.contains("--version"));
}

TEST(CommandLine, MessagesFollowTheLanguageOfTheSystem) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the language is the user's interface language, not the environment's";
#endif
    using Vars = std::vector<std::pair<QString, QString>>;
    // The order of precedence is LC_ALL, LC_MESSAGES, LANG. In the fifth case LC_MESSAGES=de_DE
    // hides the Polish LANG and, German not being offered, the messages are English. The empty
    // first case keeps the helper's LANG=C.
    const struct { Vars vars; bool polish; } cases[] = {
        {{}, false},
        {{{"LANG", "pl_PL.UTF-8"}}, true},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "pl_PL.UTF-8"}}, true},
        {{{"LANG", "pl_PL.UTF-8"}, {"LC_ALL", "C"}}, false},      // LC_ALL goes first
        {{{"LANG", "pl_PL.UTF-8"}, {"LC_MESSAGES", "de_DE"}}, false},
        {{{"LC_ALL", "pl_PL"}}, true},
    };
    for (const auto& c : cases) {
        QString trace;
        for (const auto& [name, value] : c.vars) trace += name + "=" + value + " ";
        const Outcome help = Taksor({"--help"}, {}, c.vars);
        EXPECT_EQ(help.status, 0) << trace.toStdString();
        EXPECT_TRUE(help.out.startsWith(c.polish ? "Użycie: taksor" : "Usage: taksor")) << trace.toStdString();
        // The help goes to standard output and the error to standard error, so both are tried:
        // each must follow the language, including the second line that points to the help.
        const Outcome wrong = Taksor({"--x"}, {}, c.vars);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.err, c.polish ? QByteArray("taksor: nieznana opcja „--x”\n"
                                                   "Polecenie „taksor --help” wyświetli więcej informacji.\n")
                                      : QByteArray("taksor: unknown option \"--x\"\nTry 'taksor --help'.\n"))
            << trace.toStdString();
        // The search's own output and status line are the same in both.
        EXPECT_EQ(Taksor({"--search", "01.11.11"}, {}, c.vars).out, Taksor({"--search", "01.11.11"}).out);
    }
    const Vars polish = {{"LANG", "pl_PL.UTF-8"}};
    const Outcome help = Taksor({"--help"}, {}, polish);
    // The options keep their names in the Polish help; of the placeholders shown here TEXT becomes
    // TEKST, while ID and DIR stay as they are.
    for (const char* option : {"--search TEKST", "--table", "--ignore-diacritics", "--each-word", "--tree", "--edition ID",
                               "--data DIR", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    // The message is translated, but the edition ids in it are what the user has to type and stay
    // the same.
    EXPECT_EQ(Taksor({"--edition", "2010", "--tree"}, {}, polish).err,
              "taksor: nie ma wydania „2010”; wydania to pkwiu2008, pkwiu2015, pkd2007, pkd2025\n"
              "Polecenie „taksor --help” wyświetli więcej informacji.\n");
}

TEST(CommandLine, AReaderThatGoesAwayEndsTheOutputQuietly) {
#ifdef _WIN32
    GTEST_SKIP() << "a shell pipe and the end by SIGPIPE are POSIX; Windows is tested through the stream buffer";
#endif
    // A real pipe whose reader stops after the first line.
    for (const char* args : {"--tree", "--search '*'", "--search '*' --table", "--help"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C");
        p.setProcessEnvironment(env);
        // The program's path is passed after the script and becomes $0, so blanks in it do no
        // harm. The arguments are pasted in as shell text, where the single quotes keep the star
        // from being expanded. PIPESTATUS, which needs bash, gives the program's own status; $?
        // would give that of head.
        p.start("bash", {"-c", QString("\"$0\" %1 | head -n 1; echo \"status ${PIPESTATUS[0]}\"").arg(args),
                         TAKSOR_PROGRAM});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput();
        // Standard error carries neither a write error nor the status line with the count: a
        // reader that has seen enough is not a failure.
        EXPECT_TRUE(p.readAllStandardError().isEmpty()) << args;
        const QList<QByteArray> lines = out.split('\n');
        ASSERT_EQ(lines.size(), 3) << args << ": " << out.toStdString(); // a line, the status, the empty rest
        // Ended by SIGPIPE, as cat or grep end; the help text fits into the
        // pipe at once and ends normally.
        EXPECT_EQ(lines[1], QByteArray(QByteArray(args) == "--help" ? "status 0" : "status 141")) << args;
    }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    const Outcome r = Taksor({"--version"});
    EXPECT_EQ(r.status, 0);
    // TAKSOR_VERSION is a macro holding a string literal, joined to its neighbours when the test
    // is compiled, so the program and the test must be built with the same value.
    EXPECT_EQ(r.out, QByteArray("taksor " TAKSOR_VERSION "\n"));
    // The comparison above would also pass if both sides had an empty version, so the form is
    // checked too: at least two numbers with dots between them, as in 1.2 or 1.2.3, and nothing
    // after them.
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QRegularExpression("^taksor [0-9]+\\.[0-9]+(\\.[0-9]+)*\n$")))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    // With a wrong option beside it, it is a usage error like any other.
    const Outcome wrong = Taksor({"--version", "--bogus"});
    // The whole command line is checked before the version is printed, so the wrong option wins
    // and standard output stays empty.
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
}

TEST(CommandLine, AFailedWriteOfTheOutputIsAnError) {
    // Every write to /dev/full fails as if the disk were full. It is a Linux device, so the test
    // is skipped where there is none.
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Short and long outputs are both needed: a few bytes such as the version may fail only when
    // the buffer is flushed at the end, while the tree is long enough to fail on the way.
    const std::vector<QStringList> cases = {
        {"--search", "pszenica"}, {"--search", "pszenica", "--table"}, {"--search", "*"}, {"--tree"}, {"--help"},
        {"--version"},
    };
    for (const QStringList& args : cases) {
        const Outcome r = Taksor(args, "/dev/full");
        // A failed write is status 1, apart from the status 2 of a wrong command line.
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("taksor: cannot write to standard output")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Znaleziono")) << "no success message after a failed write";
    }
}

namespace {

// A data folder with the two files.
struct DataFolder {
    // The folder is deleted together with this object, so the object has to live until the last
    // run that reads from it.
    QTemporaryDir dir;
    // Writes the pair of files that makes up the 2008 edition: the positions and the key to the
    // 2004 codes. The default constructor leaves the folder empty for tests that need other
    // editions.
    DataFolder(const QByteArray& vt1, const QByteArray& vt2) {
        Write("pkwiu2008.tsv", vt1);
        Write("pkwiu2008-2004.tsv", vt2);
    }
    DataFolder() = default;
    // A file already there is replaced. The file object closes at the end of the function, so the
    // text is written out before a program is started on the folder.
    void Write(const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString Path() const { return dir.path(); }
    QString File(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

const QByteArray kVt1 = "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tZboża i pszenica\n02\tLASY\n";
const QByteArray kVt2 = "n8\tn4\n\t\n01.11\t01.11.1*\n01.11\t01.11.2\n02\t02.0*\n\t\n";

} // namespace

TEST(CommandLine, DataFromAFolder) {
    DataFolder data(kVt1, kVt2);
    const Outcome r = Taksor({"--data", data.Path(), "--search", "01", "--table"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The first three rows come from the symbols that begin with 01; 01.11 shows the first of its
    // two key rows. The last two come from the key rows whose 2004 code begins with 01, which
    // gives 3 + 2 = 5 records. The rows of empty codes do not show up.
    EXPECT_EQ(r.out, "01\t\tROŚLINY\n01.1\t\tZBOŻA\n01.11\t01.11.1*\tZboża i pszenica\n"
                     "01.11\t01.11.1*\tZboża i pszenica\n01.11\t01.11.2\tZboża i pszenica\n");
    EXPECT_EQ(r.err, "Znaleziono 5 rekordów\n");
    const Outcome tree = Taksor({"--tree", "--data", data.Path()});
    // The file has no column for parents, so the levels follow from the symbols alone: 01.11 goes
    // under 01.1 and that under 01.
    EXPECT_EQ(tree.out, "01\tROŚLINY\n  01.1\tZBOŻA\n    01.11\tZboża i pszenica\n02\tLASY\n");

    // The build's own data read from its folder gives the built-in output.
    EXPECT_EQ(Taksor({"--data", TAKSOR_DATA_DIR, "--tree"}).out, Taksor({"--tree"}).out);
    EXPECT_EQ(Taksor({"--data", TAKSOR_DATA_DIR, "--search", "01.1"}).out, Taksor({"--search", "01.1"}).out);
}

TEST(CommandLine, BadDataFolderNamesFileAndLineAndShowsNothing) {
    // One folder for each kind of damage: a row without a description, a control character in the
    // key, and a missing key file. The files not named here are good, so the message has to pick
    // out the right one.
    DataFolder bad(kVt1 + "03\t\n", kVt2);
    DataFolder badKey(kVt1, kVt2 + "01\t\x1b[2J\n");
    DataFolder missing(kVt1, kVt2);
    QFile::remove(missing.File("pkwiu2008-2004.tsv"));
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"--data", bad.Path(), "--search", "01"}, bad.File("pkwiu2008.tsv") + ":6: the description of symbol \"03\" is empty"},
        {{"--data", bad.Path(), "--tree"}, bad.File("pkwiu2008.tsv") + ":6: "},
        {{"--data", badKey.Path(), "--search", "x"}, badKey.File("pkwiu2008-2004.tsv") + ":7: column 2, byte 1: a control character"},
        {{"--data", missing.Path(), "--tree"}, missing.File("pkwiu2008-2004.tsv") + ": no such file"},
        {{"--data", missing.Path() + "/none", "--tree"}, missing.Path() + "/none: no such folder"},
#ifndef _WIN32
        // The window's mode: checked before the window opens (no display
        // here, so the message goes to standard error only; Windows always
        // has one and shows the message in a box as well).
        {{"--data", bad.Path()}, bad.File("pkwiu2008.tsv") + ":6: the description"},
#endif
    };
    for (const auto& [args, message] : cases) {
        const Outcome r = Taksor(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        // Only the beginning is compared, since some of the expected texts stop after the file and
        // line. The path is put into the form with the platform's own separators, as the program
        // prints it.
        EXPECT_TRUE(r.err.startsWith(("taksor: " + QDir::toNativeSeparators(message)).toUtf8())) << r.err.toStdString();
        // With badKey the positions are good and only the key is not, yet nothing is printed: both
        // files are checked before the first line goes out.
        EXPECT_TRUE(r.out.isEmpty());
    }
    const Outcome noFolder = Taksor({"--search", "x", "--data"});
    // A missing value for --data is a wrong command line and gives 2; a folder that cannot be used
    // gives 1.
    EXPECT_EQ(noFolder.status, 2);
}

#ifndef _WIN32
// A named pipe where a data file should be is refused with a message at
// once; nothing waits for a program to write into it.
TEST(CommandLine, ANamedPipeInTheDataFolderIsRefusedAtOnce) {
    DataFolder data(kVt1, kVt2);
    // Pointing the cache folder at an empty one of the test's own keeps the run independent of
    // what the user's cache holds.
    QTemporaryDir cache;
    const QString file = data.File("pkwiu2008-2004.tsv");
    QFile::remove(file);
    // The pipe takes the place of the key file under the same name. Opening a pipe for reading
    // normally blocks until some program opens it for writing, and here none does.
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    const Outcome r = Taksor({"--data", data.Path(), "--search", "a"}, {}, {{"XDG_CACHE_HOME", cache.path()}});
    // A program that waited on the pipe would run into the helper's limit of a minute, so the
    // refusal has to come from looking at the kind of file before it is read.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, ("taksor: " + file + ": not a regular file (a named pipe or a device); the data must be plain "
                                          "files\n").toUtf8());
    EXPECT_TRUE(r.out.isEmpty());
}
#endif

TEST(CommandLine, EachWordAndCodesTypedWithoutDots) {
    // The text is searched as one phrase in the order typed. The descriptions say "Mąka pszenna",
    // so the reversed words find nothing until --each-word looks for each of them on its own.
    const Outcome phrase = Taksor({"--search", "pszenna mąka", "--table", "--exact"});
    EXPECT_EQ(phrase.out, "");
    EXPECT_EQ(phrase.err, "Znaleziono 0 rekord\xC3\xB3w\n");
    const Outcome words = Taksor({"--search", "pszenna mąka", "--table", "--each-word", "--exact"});
    EXPECT_EQ(words.status, 0);
    EXPECT_EQ(words.out, "10.61.21\t\tMąka pszenna lub żytnio-pszenna\n"
                         "10.61.21.0\t15.61.21\tMąka pszenna lub żytnio-pszenna\n");
    EXPECT_EQ(words.err, "Znaleziono 2 rekordy\n");
    // The two options work together: maka stands for mąka while the words are still looked for one
    // by one.
    EXPECT_EQ(Taksor({"--search", "pszenna maka", "--each-word", "--ignore-diacritics", "--exact"}).out,
              Taksor({"--search", "pszenna mąka", "--each-word", "--exact"}).out);
    // Codes typed with commas or without dots: the dotted code's output.
    const Outcome dotted = Taksor({"--search", "01.11"});
    // 0111 is read in pairs of digits as 01.11, and a comma counts as a dot. Both outputs must
    // match those of the dotted code, the status line included.
    for (const char* text : {"0111", "01,11"}) {
        const Outcome r = Taksor({"--search", text});
        EXPECT_EQ(r.out, dotted.out) << text;
        EXPECT_EQ(r.err, dotted.err) << text;
    }
    // Codes without dots are read in every edition that is searched here, not just in the default
    // one: 410010 becomes 41.00.10 in 2015.
    EXPECT_EQ(Taksor({"--edition", "2015", "--search", "410010"}).out,
              Taksor({"--edition", "2015", "--search", "41.00.10"}).out);
}

TEST(CommandLine, IgnoringDiacriticsFindsPolishWordsTypedWithoutTheirLetters) {
    // The status line of the same search without and with --ignore-diacritics; the rows themselves
    // are compared only for welna, after the loop.
    struct Case { const char* text; QByteArray plain, folded; };
    const Case cases[] = {
        {"jeczmien", "Znaleziono 0 rekord\xC3\xB3w\n", "Znaleziono 3 rekordy\n"},
        {"welna", "Znaleziono 0 rekord\xC3\xB3w\n", "Znaleziono 18 rekord\xC3\xB3w\n"},
        {"01.11.11", "Znaleziono 4 rekordy\n", "Znaleziono 4 rekordy\n"}, // codes as they are
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Taksor({"--search", c.text, "--table"}).err, c.plain) << c.text;
        const Outcome folded = Taksor({"--search", c.text, "--table", "--ignore-diacritics"});
        EXPECT_EQ(folded.status, 0);
        EXPECT_EQ(folded.err, c.folded) << c.text;
    }
    // Ignoring the diacritics finds just what the correctly spelled word finds, in the same order.
    EXPECT_EQ(Taksor({"--search", "welna", "--ignore-diacritics"}).out, Taksor({"--search", "wełna"}).out);
    // The option belongs to --search, so together with --tree it is a usage error.
    EXPECT_EQ(Taksor({"--tree", "--ignore-diacritics"}).status, 2);
}

TEST(CommandLine, EditionChoosesTheTablesAndTheCaptions) {
    // The exact search lists as it always has; without it a partial pair
    // says so in the note column.
    const Outcome exact = Taksor({"--edition", "2015", "--search", "41.00.10", "--exact"});
    EXPECT_EQ(exact.status, 0) << exact.err.toStdString();
    // No 2015 code begins with 41.00.10, so the first block has neither caption nor rows, but the
    // empty line that parts the blocks is still printed. The rows come from the 2008 codes in the
    // key.
    EXPECT_EQ(exact.out, "\n"
                         "2015         2008             grupowanie\n"
                         "----------------------------------------\n"
                         "41.00.11.0   41.00.10.0*      Budynki mieszkalne jednorodzinne\n"
                         "41.00.12.0   41.00.10.0*      Budynki o dwóch mieszkaniach\n"
                         "41.00.13.0   41.00.10.0*      Budynki o trzech i więcej mieszkaniach\n"
                         "41.00.14.0   41.00.10.0*      Budynki zbiorowego zamieszkania\n");
    EXPECT_EQ(exact.err, "Znaleziono 4 rekordy\n");
    const Outcome r = Taksor({"--edition", "2015", "--search", "41.00.10"});
    EXPECT_EQ(r.out, "\n"
                     "2015         2008             grupowanie | zakres\n"
                     "----------------------------------------\n"
                     "41.00.11.0   41.00.10.0*      Budynki mieszkalne jednorodzinne | częściowo\n"
                     "41.00.12.0   41.00.10.0*      Budynki o dwóch mieszkaniach | częściowo\n"
                     "41.00.13.0   41.00.10.0*      Budynki o trzech i więcej mieszkaniach | częściowo\n"
                     "41.00.14.0   41.00.10.0*      Budynki zbiorowego zamieszkania | częściowo\n");
    EXPECT_EQ(r.err, "Znaleziono 4 rekordy\n");
    const Outcome table = Taksor({"--search", "28.92.23", "--table", "--edition", "2015", "--exact"});
    EXPECT_EQ(table.out, "28.92.23\t\tPodbijarki mechaniczne i walce drogowe, samobieżne\n"
                         "28.92.23.0\t28.92.24.0\tPodbijarki mechaniczne i walce drogowe, samobieżne\n"
                         "28.92.22.0\t28.92.23.0*\tRówniarki i niwelatory samobieżne; zgarniarki samobieżne\n");
    // Without --exact the table always has four columns here: a row with nothing to note still
    // ends in a tab, so the number of fields does not vary.
    EXPECT_EQ(Taksor({"--search", "28.92.23", "--table", "--edition", "2015"}).out,
              "28.92.23\t\tPodbijarki mechaniczne i walce drogowe, samobieżne\t\n"
              "28.92.23.0\t28.92.24.0\tPodbijarki mechaniczne i walce drogowe, samobieżne\t\n"
              "28.92.22.0\t28.92.23.0*\tRówniarki i niwelatory samobieżne; zgarniarki samobieżne\tczęściowo\n");
    // A PKWiU 2004 code: the 2015 positions through the key of PKWiU 2008,
    // under their caption.
    const Outcome chain = Taksor({"--edition", "2015", "--search", "01.11.13"});
    EXPECT_EQ(chain.out, "\n"
                         "znalezione przez kod PKWiU 2004 „01.11.13” (przez PKWiU 2008): 2\n"
                         "----------------------------------------\n"
                         "01.11.20.0   01.11.20.0       Kukurydza (z wyłączeniem kukurydzy cukrowej i pastewnej)"
                         " | przez PKWiU 2008 01.11.20.0, częściowo\n"
                         "01.64.10.0   01.64.10.0       USŁUGI ZWIĄZANE Z OBRÓBKĄ NASION DLA CELÓW ROZMNAŻANIA ROŚLIN"
                         " | przez PKWiU 2008 01.64.10.0, częściowo\n");
    EXPECT_EQ(chain.err, "Znaleziono 2 rekordy\n");
    // With --exact the way through the older key is not taken, so the same code finds nothing.
    EXPECT_EQ(Taksor({"--edition", "2015", "--search", "01.11.13", "--exact"}).err,
              "Znaleziono 0 rekordów\n");
    const Outcome tree = Taksor({"--edition", "2015", "--tree"});
    EXPECT_EQ(tree.status, 0);
    // One line for each position, so the number must equal the row count of the 2015 table.
    EXPECT_EQ(tree.out.count('\n'), 8759);
    EXPECT_TRUE(tree.out.contains("\n        72.00.11\tUsługi w zakresie badań podstawowych")) << "levels as in 2008";
    // 2008 is the default.
    for (const QStringList& args : {QStringList{"--search", "01.11"}, QStringList{"--tree"}})
        EXPECT_EQ(Taksor(args + QStringList{"--edition", "2008"}).out, Taksor(args).out) << args.join(' ').toStdString();
}

TEST(CommandLine, WrongEditionsAreUsageErrors) {
    // An empty ID is a given value that names no edition, while an --edition at the end of the
    // line has no value; the two get different messages. An edition alone does not say what to do
    // with it.
    const std::vector<std::pair<QStringList, QByteArray>> cases = {
        {{"--edition", "2010", "--search", "x"}, "taksor: no edition \"2010\"; the editions are pkwiu2008, pkwiu2015, pkd2007, pkd2025\n"},
        {{"--tree", "--edition", ""}, "taksor: no edition \"\"; the editions are pkwiu2008, pkwiu2015, pkd2007, pkd2025\n"},
        {{"--tree", "--edition"}, "taksor: --edition needs an ID\n"},
        {{"--tree", "--edition", "2008", "--edition", "2015"}, "taksor: --edition given twice\n"},
        {{"--edition", "2015"}, "taksor: give either --search TEXT or --tree\n"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome r = Taksor(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, message + "Try 'taksor --help'.\n") << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(Taksor({"--help"}).out.contains("--edition ID"));
}

TEST(CommandLine, DataFolderOffersTheEditionsItHolds) {
    // Both 2015 texts are small enough to follow by hand: three symbols, and a key that gives
    // 01.11 two older codes, the first of them partial.
    const QByteArray k2015 = "symbol\tdesc\n01\tPRODUKTY\n01.1\tROŚLINY\n01.11\tZboża\n";
    const QByteArray k2015Key = "n15\tn08\n01.11\t01.11*\n01.11\t01.12\n";
    DataFolder only2015;
    only2015.Write("pkwiu2015.tsv", k2015);
    only2015.Write("pkwiu2015-2008.tsv", k2015Key);
    DataFolder only2008(kVt1, kVt2);
    DataFolder both(kVt1, kVt2);
    both.Write("pkwiu2015.tsv", k2015);
    both.Write("pkwiu2015-2008.tsv", k2015Key);

    // The key's row that would list 01.11 again with the same texts is
    // left out.
    const QByteArray report2015 = "2015         2008             grupowanie | zakres\n"
                                  "----------------------------------------\n"
                                  "01.1                          ROŚLINY\n"
                                  "01.11        01.11*           Zboża | częściowo\n"
                                  "\n"
                                  "2015         2008             grupowanie | zakres\n"
                                  "----------------------------------------\n"
                                  "01.11        01.12            Zboża\n";
    // The folder's only edition is the default; an edition asked for is used.
    EXPECT_EQ(Taksor({"--data", only2015.Path(), "--search", "01.1"}).out, report2015);
    EXPECT_EQ(Taksor({"--data", both.Path(), "--search", "01.1", "--edition", "2015"}).out, report2015);
    // When the folder holds both editions, 2008 is taken, so adding the 2015 files must not change
    // what the folder gave before.
    EXPECT_EQ(Taksor({"--data", both.Path(), "--search", "01", "--table"}).out,
              Taksor({"--data", only2008.Path(), "--search", "01", "--table"}).out);
    EXPECT_EQ(Taksor({"--data", only2015.Path(), "--tree", "--edition", "2015"}).out,
              "01\tPRODUKTY\n  01.1\tROŚLINY\n    01.11\tZboża\n");

    // An edition the folder does not hold: an error naming its files and
    // what the folder holds.
    const std::vector<std::pair<QStringList, QString>> missing = {
        {{"--data", only2015.Path(), "--edition", "2008", "--tree"},
         only2015.Path() + " holds no PKWiU 2008 (pkwiu2008.tsv and pkwiu2008-2004.tsv); it holds pkwiu2015\n"},
        {{"--data", only2008.Path(), "--edition", "2015", "--search", "01"},
         only2008.Path() + " holds no PKWiU 2015 (pkwiu2015.tsv and pkwiu2015-2008.tsv); it holds pkwiu2008\n"},
    };
    for (const auto& [args, message] : missing) {
        const Outcome r = Taksor(args);
        // The command line is right and the edition exists, only not in this folder, so the status
        // is 1 and there is no pointer to the help.
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, ("taksor: " + message).toUtf8());
        EXPECT_TRUE(r.out.isEmpty());
    }

    // Each file is held to the rules, whichever edition is asked for; the
    // 2015 key's codes are 2015 and 2008 codes.
    DataFolder badKey(kVt1, kVt2);
    badKey.Write("pkwiu2015.tsv", k2015);
    badKey.Write("pkwiu2015-2008.tsv", k2015Key + "01.12\t01.13\n");
    DataFolder halfEdition(kVt1, kVt2);
    // A positions file without its key is refused even though the run asks for the tree of the
    // default 2008 edition, whose own pair is complete.
    halfEdition.Write("pkwiu2015.tsv", k2015);
    const std::vector<std::pair<QStringList, QString>> bad = {
        {{"--data", badKey.Path(), "--search", "01"},
         badKey.File("pkwiu2015-2008.tsv") + ":4: the 2015 code \"01.12\" is not a symbol of the classification\n"},
        {{"--data", badKey.Path(), "--search", "01", "--edition", "2015"}, badKey.File("pkwiu2015-2008.tsv") + ":4: "},
        {{"--data", halfEdition.Path(), "--tree"}, halfEdition.File("pkwiu2015-2008.tsv") + ": no such file\n"},
    };
    for (const auto& [args, message] : bad) {
        const Outcome r = Taksor(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(("taksor: " + QDir::toNativeSeparators(message)).toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The further block of word forms: after the exact rows, in the report
// under a header line of its own after an empty line, in the table as rows
// after the others; the status counts the exact rows; --exact leaves it
// out, and reads no pasted code.
TEST(CommandLine, TheFurtherBlockFollowsTheExactRowsAndExactLeavesItOut) {
    const Outcome typo = Taksor({"--search", "psenica"});
    EXPECT_EQ(typo.status, 0);
    // There are no exact rows for the misspelled word, so the output opens with the empty line
    // that parts the further block from them.
    EXPECT_TRUE(typo.out.startsWith("\nInne formy wyraz\xC3\xB3w i podobne: ")) << typo.out.toStdString();
    EXPECT_TRUE(typo.out.contains("\n----------------------------------------\n01.11.1 ")) << typo.out.toStdString();
    // The rows of the further block are not counted: the status line says 0 although 01.11.1 is
    // listed.
    EXPECT_EQ(typo.err, "Znaleziono 0 rekord\xC3\xB3w\n");
    const Outcome exactTypo = Taksor({"--search", "psenica", "--exact"});
    EXPECT_EQ(exactTypo.out, "");
    EXPECT_EQ(exactTypo.err, typo.err);

    const Outcome exact = Taksor({"--search", "pszenica", "--table", "--exact"});
    const Outcome all = Taksor({"--search", "pszenica", "--table"});
    EXPECT_TRUE(all.out.startsWith(exact.out));
    // The exact table is the beginning of the full one, so without this check a further block that
    // was missing would go unnoticed.
    EXPECT_GT(all.out.count('\n'), exact.out.count('\n'));
    EXPECT_EQ(all.err, exact.err); // "Znaleziono 5 rekordów", as before
    const Outcome report = Taksor({"--search", "pszenica"});
    EXPECT_TRUE(report.out.startsWith(Taksor({"--search", "pszenica", "--exact"}).out + "\nInne formy"));

    // Codes get no further block; pasted codes are read as codes.
    EXPECT_EQ(Taksor({"--search", "01.11"}).out, Taksor({"--search", "01.11", "--exact"}).out);
    // A name before the code, a hyphen or blanks for the dots, and a description after the code
    // are all put aside, and each text gives the output of 01.11.11.
    for (const char* pasted : {"PKWiU 01.11.11", "01.11-11", "01 11 11", "01.11.11 Pszenica durum"})
        EXPECT_EQ(Taksor({"--search", pasted}).out, Taksor({"--search", "01.11.11"}).out) << pasted;
    EXPECT_EQ(Taksor({"--search", "PKWiU 01.11.11", "--exact"}).out, "");

    // A code of another edition, PKWiU's in PKD too: named with its option.
    EXPECT_EQ(Taksor({"--edition", "pkd2025", "--search", "62.01.11.0"}).err,
              "Znaleziono 0 rekordów\nBrak wyników dla „62.01.11.0”\n"
              "  w PKWiU 2008: 1 rekord (--edition 2008)\n  w PKWiU 2015: 1 rekord (--edition 2015)\n");

    // Nothing at all: what could help, on standard error.
    const Outcome none = Taksor({"--search", "zzqqxxvv"});
    EXPECT_EQ(none.out, "");
    // Only the beginning of the advice is fixed here; the help that follows it may be reworded
    // without breaking the test.
    EXPECT_TRUE(none.err.startsWith("Znaleziono 0 rekord\xC3\xB3w\nBrak wynik\xC3\xB3w dla \xE2\x80\x9Ezzqqxxvv\xE2\x80\x9D"))
        << none.err.toStdString();
}
