// The command-line mode end to end: the built program run as a process.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    QByteArray out, err;
    int status = -1;
};

Outcome Taksor(const QStringList& args, const QString& outputFile = {}) {
    QProcess p;
    if (!outputFile.isEmpty()) p.setStandardOutputFile(outputFile);
    // No display at all: the command line must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(TAKSOR_PROGRAM, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.readAllStandardOutput(), p.readAllStandardError(), p.exitCode()};
}

} // namespace

TEST(CommandLine, SearchWritesTheReportAndTheStatusMessage) {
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
    EXPECT_EQ(r.err, "Znaleziono 4 rekordy\n");
}

TEST(CommandLine, TableAndTreeLines) {
    const Outcome table = Taksor({"--search", "ŻYTO", "--table"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out.count('\n'), 3);
    EXPECT_TRUE(table.out.startsWith("01.11.3\t\tJęczmień, żyto i owies\n01.11.32\t\tŻyto\n")) << table.out.toStdString();
    EXPECT_EQ(table.err, "Znaleziono 3 rekordy\n");

    const Outcome tree = Taksor({"--tree"});
    EXPECT_EQ(tree.status, 0);
    const QList<QByteArray> lines = tree.out.split('\n');
    ASSERT_EQ(lines.size(), 8592); // the last line end leaves an empty rest
    EXPECT_EQ(lines[5], "          01.11.11.0\tPszenica durum");
}

TEST(CommandLine, EmptyTextWritesNothing) {
    const Outcome r = Taksor({"--search", " \t"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(CommandLine, WrongCommandLinesGiveUsageAndStatus2) {
    const std::vector<QStringList> wrong = {
        {"--bogus"}, {"--search"}, {"--table"}, {"--tree", "--search", "x"}, {"--search", "a", "--search", "b"},
    };
    for (const QStringList& args : wrong) {
        const Outcome r = Taksor(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Usage: taksor")) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    const Outcome help = Taksor({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--search TEXT"));
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    const Outcome r = Taksor({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QByteArray("taksor " TAKSOR_VERSION "\n"));
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QRegularExpression("^taksor [0-9]+\\.[0-9]+(\\.[0-9]+)*\n$")))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    // With a wrong option beside it, it is a usage error like any other.
    const Outcome wrong = Taksor({"--version", "--bogus"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
}

TEST(CommandLine, AFailedWriteOfTheOutputIsAnError) {
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::vector<QStringList> cases = {
        {"--search", "pszenica"}, {"--search", "pszenica", "--table"}, {"--search", "*"}, {"--tree"}, {"--help"},
        {"--version"},
    };
    for (const QStringList& args : cases) {
        const Outcome r = Taksor(args, "/dev/full");
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("taksor: cannot write to standard output")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Znaleziono")) << "no success message after a failed write";
    }
}

namespace {

// A data folder with the two files.
struct DataFolder {
    QTemporaryDir dir;
    DataFolder(const QByteArray& vt1, const QByteArray& vt2) {
        Write("pkwiu2008.tsv", vt1);
        Write("pkwiu2008-2004.tsv", vt2);
    }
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
    EXPECT_EQ(r.out, "01\t\tROŚLINY\n01.1\t\tZBOŻA\n01.11\t01.11.1*\tZboża i pszenica\n"
                     "01.11\t01.11.1*\tZboża i pszenica\n01.11\t01.11.2\tZboża i pszenica\n");
    EXPECT_EQ(r.err, "Znaleziono 5 rekordów\n");
    const Outcome tree = Taksor({"--tree", "--data", data.Path()});
    EXPECT_EQ(tree.out, "01\tROŚLINY\n  01.1\tZBOŻA\n    01.11\tZboża i pszenica\n02\tLASY\n");

    // The build's own data read from its folder gives the built-in output.
    EXPECT_EQ(Taksor({"--data", TAKSOR_DATA_DIR, "--tree"}).out, Taksor({"--tree"}).out);
    EXPECT_EQ(Taksor({"--data", TAKSOR_DATA_DIR, "--search", "01.1"}).out, Taksor({"--search", "01.1"}).out);
}

TEST(CommandLine, BadDataFolderNamesFileAndLineAndShowsNothing) {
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
        EXPECT_TRUE(r.err.startsWith(("taksor: " + QDir::toNativeSeparators(message)).toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    const Outcome noFolder = Taksor({"--search", "x", "--data"});
    EXPECT_EQ(noFolder.status, 2);
}

TEST(CommandLine, IgnoringDiacriticsFindsPolishWordsTypedWithoutTheirLetters) {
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
    EXPECT_EQ(Taksor({"--search", "welna", "--ignore-diacritics"}).out, Taksor({"--search", "wełna"}).out);
    EXPECT_EQ(Taksor({"--tree", "--ignore-diacritics"}).status, 2);
}
