// Where the classifications come from: a folder of the office's files
// opened from the status line's menu (read off the window's thread), a
// damaged one, the folder kept in the settings file and one gone at the
// next start, and the built-in classifications chosen again.
#include "windowtest.h"

#include "data/builtin.h"
#include "window/classificationsource.h"

#include <QDir>

#include <filesystem>

namespace {

const QString kFixtures = QString::fromUtf8(TAKSOR_FIXTURES_DIR);

class SourceTest : public EditionTest {
protected:
    QTemporaryDir cache;
    QByteArray cacheBefore;

    void SetUp() override {
        EditionTest::SetUp();
        // The converted folders' cache: the test's own.
        cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    }
    void TearDown() override {
        EditionTest::TearDown();
        if (cacheBefore.isEmpty()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", cacheBefore);
    }
    // The window as the program makes it: every built-in edition.
    MainWindow& CreateAll(window::EditionOrigins origins = {}) {
        w = std::make_unique<MainWindow>(sys.Platform(), data::BuiltinEditions(),
                                         std::vector<std::unique_ptr<data::Edition>>{}, std::move(origins));
        ExactOnly();
        return *w;
    }
    QStringList EditionIds() const {
        QStringList ids;
        for (QAbstractButton* b : w->Editions().findChildren<QAbstractButton*>())
            ids << b->objectName().mid(QStringLiteral("EditionButton").size());
        ids.sort();
        return ids;
    }
    // The source button's menu item of this caption, triggered as a click does.
    void Choose(const char* caption) {
        QMenu* menu = Find<QToolButton>("ClassificationSourceButton")->menu();
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            if (a->text() == U(caption)) {
                ASSERT_TRUE(a->isEnabled()) << caption;
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << caption;
    }
    void WaitForFolder() { ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Source().Reading(); }, 20000)); }
    QString Settings() const { return QString::fromLatin1(ReadFile(sys.SettingsFile())); }
    // A copy of a fixture folder in the test's own, with one file's text changed.
    QString DamagedCopy(const QTemporaryDir& into, const char* fixture, const char* file, const char* from,
                        const char* to) {
        const QDir source(kFixtures + "/" + fixture);
        for (const QString& name : source.entryList(QDir::Files)) {
            QByteArray bytes = ReadFile(source.filePath(name));
            if (name == file) bytes.replace(from, to);
            WriteFile(into.filePath(name), bytes);
        }
        return into.path();
    }
};

TEST_F(SourceTest, TheOfficesWorkbooksOpenFromTheStatusLineAndShowTheirEditionsAtOnce) {
    const QString folder = kFixtures + "/office-xls";
    CreateAll();
    Show();
    // At the status line's end, after the classification switch.
    auto* button = Find<QToolButton>("ClassificationSourceButton");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_GT(button->mapTo(w.get(), QPoint()).x(),
              w->Editions().Classifications()->mapTo(w.get(), QPoint()).x());
    EXPECT_TRUE(w->Source().BuiltinAction()->isChecked());
    // The keyboard opens its menu too (which runs until it is closed).
    button->setFocus();
    QStringList items;
    QTimer::singleShot(200, button, [button, &items] {
        QMenu* menu = button->menu();
        if (!menu->isVisible()) return;
        for (QAction* a : menu->actions()) items << a->text();
        menu->hide();
    });
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(items, (QStringList{U("Otwórz klasyfikację…"), U("Klasyfikacje wbudowane")}));
    Search("62.01.Z");
    EXPECT_EQ(std::string(w->Edition().id), "2008");

    // Ctrl+O asks for the folder, first where downloads go (where there is
    // such a folder), else in the documents folder.
    sys.documents = sys.folder.filePath("documents");
    sys.downloads = sys.folder.filePath("no downloads");
    sys.folderAnswer.clear();
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    sys.downloads = sys.folder.path();
    sys.folderAnswer = folder;
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(sys.folderDialogs, (QStringList{sys.documents, sys.downloads}));
    // The folder is read off the window's thread: nothing has changed yet,
    // and the menu waits for it.
    EXPECT_TRUE(w->Source().Reading());
    EXPECT_FALSE(w->Source().OpenAction()->isEnabled());
    EXPECT_EQ(std::string(w->Edition().id), "2008");
    // Meanwhile the window answers: a search runs in the edition shown.
    Search("01.11.1");
    EXPECT_GT(Rows(), 0);
    EXPECT_EQ(Cell(0, 0), "01.11.1");
    EXPECT_TRUE(w->Source().Reading());
    Search("62.01.Z");
    WaitForFolder();
    EXPECT_TRUE(sys.errors.isEmpty()) << sys.errors.join('\n').toStdString();
    EXPECT_EQ(w->Folder(), folder);
    EXPECT_TRUE(w->Source().OpenAction()->isEnabled());
    EXPECT_FALSE(w->Source().BuiltinAction()->isChecked());
    EXPECT_TRUE(button->toolTip().contains(QDir::toNativeSeparators(folder))) << button->toolTip().toStdString();
    // The folder's two editions, PKD 2025 shown, the last search run in it.
    EXPECT_EQ(EditionIds(), (QStringList{"pkd2007", "pkd2025"}));
    EXPECT_EQ(std::string(w->Edition().id), "pkd2025");
    EXPECT_TRUE(EditionButton("pkd2025")->isChecked());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
    QStringList codes;
    for (int row = 0; row < Table()->Model()->rowCount({}); ++row) codes << Cell(row, 0);
    EXPECT_TRUE(codes.contains("62.10.A") && codes.contains("62.10.B")) << codes.join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return TreeNode("62.10.A") != kNoNode; }));
    // The other edition is a click away, and the tab order reaches its buttons.
    QTest::mouseClick(EditionButton("pkd2007"), Qt::LeftButton);
    EXPECT_EQ(std::string(w->Edition().id), "pkd2007");
    w->close();
    EXPECT_TRUE(Settings().contains("DataFolder=" + folder + "\r\n")) << Settings().toStdString();

    // The next start shows the folder's editions, the one shown last first.
    CreateAll();
    Show();
    EXPECT_EQ(w->Folder(), folder);
    EXPECT_EQ(EditionIds(), (QStringList{"pkd2007", "pkd2025"}));
    EXPECT_EQ(std::string(w->Edition().id), "pkd2007");
    // The folder dialog opens in it; the built-in classifications come back.
    sys.folderAnswer.clear();
    w->Source().OpenAction()->trigger();
    EXPECT_EQ(sys.folderDialogs.last(), folder);
    EXPECT_EQ(w->Folder(), folder);
    Choose("Klasyfikacje wbudowane");
    EXPECT_TRUE(w->Folder().isEmpty());
    EXPECT_TRUE(w->Source().BuiltinAction()->isChecked());
    EXPECT_EQ(EditionIds(), (QStringList{"2008", "2015", "pkd2007", "pkd2025"}));
    EXPECT_EQ(std::string(w->Edition().id), "pkd2007");
    w->close();
    EXPECT_TRUE(Settings().contains("DataFolder=\r\n")) << Settings().toStdString();
    CreateAll();
    EXPECT_TRUE(w->Folder().isEmpty());
    EXPECT_TRUE(sys.errors.isEmpty()) << sys.errors.join('\n').toStdString();
}

// A folder that adds a PKWiU edition of its own (editions.ini): the switch
// offers it beside the built-in editions, and it is the one shown.
TEST_F(SourceTest, AFolderWithAFurtherEditionAddsItBesideTheBuiltInOnes) {
    CreateAll();
    Show();
    Search("01.11.11");
    sys.folderAnswer = kFixtures + "/pkwiu-office";
    Choose("Otwórz klasyfikację…");
    WaitForFolder();
    EXPECT_TRUE(sys.errors.isEmpty()) << sys.errors.join('\n').toStdString();
    EXPECT_EQ(EditionIds(), (QStringList{"2008", "2015", "pkd2007", "pkd2025", "pkwiu2099"}));
    EXPECT_EQ(std::string(w->Edition().id), "pkwiu2099");
    auto* newest = EditionButton("pkwiu2099");
    ASSERT_TRUE(newest);
    EXPECT_TRUE(newest->isChecked() && newest->isVisible());
    EXPECT_EQ(newest->text(), "2099");
    // Newest first in the switch: 2099, 2015, 2008.
    EXPECT_LT(newest->mapTo(w.get(), QPoint()).x(), EditionButton("2015")->mapTo(w.get(), QPoint()).x());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
    EXPECT_GT(Rows(), 0);
    EXPECT_EQ(Heading(0), "2099");
    // The tree panel's row still holds the switch whole.
    const QRect area(w->Editions().mapTo(&w->Tree(), QPoint()), w->Editions().size());
    EXPECT_LE(area.right(), w->Tree().width() - 1);
}

TEST_F(SourceTest, ADamagedFolderIsNamedWithItsFileAndRowAndChangesNothing) {
    QTemporaryDir damaged;
    const QString folder = DamagedCopy(damaged, "office-csv", "KluczePKD_2007_2025.csv", "62.01.Z", "62.01.ZZ");
    CreateAll();
    Show();
    Search("01.11");
    const int rows = Rows();
    sys.folderAnswer = folder;
    Choose("Otwórz klasyfikację…");
    WaitForFolder();
    ASSERT_EQ(sys.errors.size(), 1);
    const QString message = sys.errors.front();
    EXPECT_TRUE(message.startsWith(U("Nie można otworzyć klasyfikacji z folderu „") + QDir::toNativeSeparators(folder)))
        << message.toStdString();
    EXPECT_TRUE(QRegularExpression(R"(KluczePKD_2007_2025\.csv:\d+: the symbol "62\.01\.ZZ")").match(message).hasMatch())
        << message.toStdString();
    // The window as it was, the menu ready for another folder.
    EXPECT_TRUE(w->Folder().isEmpty());
    EXPECT_EQ(std::string(w->Edition().id), "2008");
    EXPECT_EQ(EditionIds(), (QStringList{"2008", "2015", "pkd2007", "pkd2025"}));
    EXPECT_EQ(Rows(), rows);
    EXPECT_TRUE(w->Source().OpenAction()->isEnabled());
    // A cancelled dialog changes nothing either.
    sys.folderAnswer.clear();
    Choose("Otwórz klasyfikację…");
    EXPECT_FALSE(w->Source().Reading());
    w->close();
    EXPECT_FALSE(Settings().contains("DataFolder")) << Settings().toStdString();
}

TEST_F(SourceTest, AFolderGoneOrDamagedAtTheStartLeavesTheBuiltInEditionsWithANotice) {
    QTemporaryDir damaged;
    struct Case {
        const char* name;
        QString folder;
        QString notice; // in the status line
        QString fault;  // in the source button's hint
    };
    const QString damagedFolder = DamagedCopy(damaged, "office-csv", "KluczePKD_2007_2025.csv", "62.01.Z", "62.01.ZZ");
    const Case cases[] = {
        {"gone", sys.folder.filePath("Pobrane/PKD"), U("Brak folderu „PKD”: klasyfikacje wbudowane"),
         U("Nie ma folderu ") + QDir::toNativeSeparators(sys.folder.filePath("Pobrane/PKD"))},
        {"damaged", damagedFolder,
         U("”: klasyfikacje wbudowane"),
         "KluczePKD_2007_2025.csv:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray settings = "[Options]\r\nEdition=pkd2025\r\nDataFolder=" + c.folder.toUtf8() + "\r\n";
        WriteFile(sys.SettingsFile(), settings);
        sys.errorsFail = true; // no message box at the start
        CreateAll();
        Show();
        EXPECT_TRUE(w->Folder().isEmpty());
        EXPECT_EQ(EditionIds(), (QStringList{"2008", "2015", "pkd2007", "pkd2025"}));
        EXPECT_EQ(std::string(w->Edition().id), "pkd2025");
        EXPECT_TRUE(StatusText().endsWith(c.notice)) << StatusText().toStdString();
        const QString hint = Find<QToolButton>("ClassificationSourceButton")->toolTip();
        EXPECT_TRUE(hint.contains(c.fault)) << hint.toStdString();
        // The notice leaves the window its width.
        EXPECT_LT(w->minimumSizeHint().width(), 672);
        // The file keeps the folder until another is chosen: a stick put
        // back in brings it back.
        w->close();
        EXPECT_TRUE(Settings().contains("DataFolder=" + c.folder + "\r\n")) << Settings().toStdString();
        w.reset();
    }
}

TEST_F(SourceTest, AFolderTheCommandLineGivesWinsOverTheOneKept) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nDataFolder=" + (kFixtures + "/office-xls").toUtf8() + "\r\n");
    window::EditionOrigins origins;
    origins.builtin = data::BuiltinEditions();
    origins.dataFolder = kFixtures + "/pkwiu-office";
    // The editions the program read from that folder stand for its own here.
    w = std::make_unique<MainWindow>(sys.Platform(), data::BuiltinEditions("PKWiU"),
                                     std::vector<std::unique_ptr<data::Edition>>{}, origins);
    Show();
    EXPECT_EQ(w->Folder(), origins.dataFolder);
    EXPECT_EQ(EditionIds(), (QStringList{"2008", "2015"}));
    EXPECT_FALSE(w->Source().BuiltinAction()->isChecked());
    EXPECT_TRUE(w->Source().BuiltinAction()->isEnabled());
    // Unless the user chooses otherwise, the file keeps the folder it named.
    w->close();
    EXPECT_TRUE(Settings().contains("DataFolder=" + kFixtures + "/office-xls\r\n")) << Settings().toStdString();
}

} // namespace
