// The command-line mode end to end: the built program run as a process.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    QByteArray out, err;
    int status = -1;
};

Outcome Taksor(const QStringList& args) {
    QProcess p;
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
