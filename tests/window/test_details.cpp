// The details pane under the results and the table's "Pokaż w …" items:
// the focused row's description, place in the tree and counterparts in the
// other editions, and the other edition shown at them.
#include "windowtest.h"

#include "window/detailspane.h"

#include <QTextBrowser>

namespace taksor::windowtest {
namespace {

class DetailsTest : public EditionTest {
protected:
    // The window with these editions, the given one shown.
    void Open(std::vector<data::EditionSource> editions, const char* shown) {
        WriteFile(sys.SettingsFile(), QByteArray("[Options]\r\nEdition=") + shown + "\r\n");
        CreateWithEditions(std::move(editions));
        Show();
        ASSERT_EQ(std::string(w->Edition().fullId), shown);
    }
    window::DetailsPane* Pane() const { return Find<window::DetailsPane>("DetailsPane"); }
    QStringList PaneLines() const { return Pane()->Text().split('\n'); }
    // The row of the table whose code this is.
    int RowOf(const char* code) const {
        const int rows = Table()->Model()->rowCount();
        for (int row = 0; row < rows; ++row)
            if (Cell(row, 0) == code) return row;
        QStringList all;
        for (int row = 0; row < rows; ++row) all << Cell(row, 0);
        ADD_FAILURE() << "no row " << code << " in " << all.join(' ').toStdString();
        return -1;
    }
    QString Located() const {
        const Node n = TreeView()->FocusedNode();
        return n == kNoNode ? QString() : QString::fromStdString(std::string(Nodes().Symbol(n)));
    }
};

TEST_F(DetailsTest, ThePaneShowsTheFocusedRowsDescriptionPathAndCounterparts) {
    const struct {
        const char* shown;
        const char* search;
        const char* code;
        QStringList lines; // UTF-8
    } cases[] = {
        {"pkwiu2015", "01.16.11.0", "01.16.11.0",
         {"01.16.11.0 Bawełna niezgrzeblona i nieczesana", "Miejsce w drzewie:",
          "01 PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE", "01.1 ROŚLINY INNE NIŻ WIELOLETNIE",
          "01.16 ROŚLINY WŁÓKNISTE", "01.16.1 ROŚLINY WŁÓKNISTE", "01.16.11 Bawełna niezgrzeblona i nieczesana",
          "Odpowiedniki w PKWiU 2008:", "01.11.84.0 Nasiona bawełny", "częściowo",
          "01.16.11.0 Bawełna niezgrzeblona i nieczesana", "częściowo"}},
        {"pkwiu2008", "01.11.11.0", "01.11.11.0",
         {"01.11.11.0 Pszenica durum", "Miejsce w drzewie:",
          "01 PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE", "01.1 ROŚLINY INNE NIŻ WIELOLETNIE",
          "01.11 ZBOŻA, ROŚLINY STRĄCZKOWE ORAZ NASIONA OLEISTE, Z WYŁĄCZENIEM RYŻU", "01.11.1 Pszenica",
          "01.11.11 Pszenica durum", "Odpowiedniki w PKWiU 2015:", "01.11.11.0 Pszenica durum"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Open(data::BuiltinEditions("PKWiU"), c.shown);
        // Hidden until asked for; Ctrl+D shows it, with its hint while no
        // row is in focus.
        EXPECT_FALSE(Pane()->isVisible());
        QTest::keyClick(Box(), Qt::Key_D, Qt::ControlModifier);
        ASSERT_TRUE(Pane()->isVisible());
        EXPECT_EQ(Pane()->Text(), window::DetailsPane::Hint());
        Search(c.search);
        EXPECT_EQ(Pane()->Text(), window::DetailsPane::Hint());
        ClickRow(RowOf(c.code));
        QStringList expected;
        for (const QString& line : c.lines) expected << line;
        EXPECT_EQ(PaneLines(), expected);
        // A new search leaves no row in focus.
        Search("01.1");
        EXPECT_EQ(Pane()->Text(), window::DetailsPane::Hint());
        w.reset();
    }
}

TEST_F(DetailsTest, InPkdEachCounterpartCarriesTheKeysNotes) {
    Open(data::BuiltinEditions("PKD"), "pkd2025");
    QTest::keyClick(Box(), Qt::Key_D, Qt::ControlModifier);
    Search("62.10.A");
    ClickRow(RowOf("62.10.A"));
    const QStringList lines = PaneLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], U("62.10.A Działalność w zakresie programowania gier komputerowych"));
    const qsizetype at = lines.indexOf(U("Odpowiedniki w PKD 2007:"));
    ASSERT_GE(at, 0) << Pane()->Text().toStdString();
    ASSERT_EQ(lines.size(), at + 4) << Pane()->Text().toStdString();
    EXPECT_EQ(lines[at + 1], U("62.01.Z Działalność związana z oprogramowaniem"));
    EXPECT_TRUE(lines[at + 2].startsWith(U("działalność w zakresie programowania gier komputerowych, taka jak:")))
        << lines[at + 2].toStdString();
    EXPECT_EQ(lines[at + 3], U("podklasa PKD 2025 jest w pełni objęta podklasą PKD 2007"));
    EXPECT_EQ(lines[1], U("Miejsce w drzewie:"));
    EXPECT_TRUE(lines[2].startsWith(U("K DZIAŁALNOŚĆ USŁUGOWA W ZAKRESIE TELEKOMUNIKACJI"))) << lines[2].toStdString();
}

// Shown or hidden by Ctrl+D, the table's menu and its close button; the
// settings file keeps that and the pane's share only once either changed.
TEST_F(DetailsTest, ThePaneIsShownAndHiddenAndTheSettingsFileKeepsIt) {
    Show();
    EXPECT_FALSE(Pane()->isVisible());
    w->close();
    EXPECT_FALSE(ReadFile(sys.SettingsFile()).contains("DetailsPane"));
    w.reset();
    Show();
    Search("01.11.11");
    ClickRow(1);
    QTest::keyClick(Table(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(Pane()->isVisible());
    EXPECT_TRUE(Pane()->Text().startsWith("01.11.11.0 ")) << Pane()->Text().toStdString();
    // Under the results, which keep the tree's share of the width and the
    // rest of the height above it.
    const QRect pages = w->Results().geometry(), pane = Pane()->geometry();
    EXPECT_EQ(pane.width(), pages.width());
    EXPECT_GT(pane.top(), pages.bottom());
    EXPECT_EQ(w->Tree().width(), 232);
    Pane()->CloseButton().click();
    EXPECT_FALSE(Pane()->isVisible());
    QMenu* menu = RightClick(Table(), "TableMenu", Table()->visualRect(Table()->Model()->index(1, 0)).center());
    ASSERT_TRUE(menu);
    ClickItem(menu, U("Szczegóły pozycji"));
    EXPECT_TRUE(Pane()->isVisible());
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("DetailsPane=shown,300\r\n"));
    w.reset();
    // Shown again at the next start, at the share the file names.
    WriteFile(sys.SettingsFile(), "[Options]\r\nDetailsPane=shown,500\r\n");
    Show();
    ASSERT_TRUE(Pane()->isVisible());
    w->resize(900, 700);
    QApplication::processEvents();
    auto* results = Find<QSplitter>("ResultsSplitter");
    EXPECT_NEAR(Pane()->height(), results->height() * 0.5, 2);
}

TEST_F(DetailsTest, TheTablesMenuShowsTheRowsCounterpartsInEachOtherEdition) {
    sys.errorsFail = true;
    const auto items = [&](QMenu* menu) {
        QStringList enabled, disabled;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->text().startsWith(U("Pokaż w "))) (a->isEnabled() ? enabled : disabled) << a->text();
        return std::pair(enabled, disabled);
    };
    const struct {
        const char* shown;
        const char* search;
        const char* code;
        QStringList enabled, disabled; // the "Pokaż w …" items
        const char* item;
        const char* edition; // shown after the click
        const char* searched; // the search box's text then
        const char* located;  // the tree's focused node then
        QStringList rows;     // codes the table lists then
    } cases[] = {
        // One counterpart: the last search in the other edition, the tree
        // open at it.
        {"pkwiu2008", "01.11.84", "01.11.84.0", {U("Pokaż w PKWiU 2015")}, {U("Pokaż w PKD 2007"), U("Pokaż w PKD 2025")},
         "Pokaż w PKWiU 2015", "pkwiu2015", "01.11.84", "01.16.11.0", {}},
        // Several: a search lists them.
        {"pkwiu2015", "01.16.11.0", "01.16.11.0", {U("Pokaż w PKWiU 2008")}, {U("Pokaż w PKD 2007"), U("Pokaż w PKD 2025")},
         "Pokaż w PKWiU 2008", "pkwiu2008", "01.1", "01.11.84.0", {"01.11.84.0", "01.16.11.0"}},
        {"pkd2007", "62.01.Z", "62.01.Z", {U("Pokaż w PKD 2025")}, {U("Pokaż w PKWiU 2008"), U("Pokaż w PKWiU 2015")},
         "Pokaż w PKD 2025", "pkd2025", "62.01.Z", "62.10.A", {"62.10.A", "62.10.B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Open(data::BuiltinEditions(), c.shown);
        Search(c.search);
        const int row = RowOf(c.code);
        QMenu* menu = RightClick(Table(), "TableMenu", Table()->visualRect(Table()->Model()->index(row, 0)).center());
        ASSERT_TRUE(menu);
        const auto [enabled, disabled] = items(menu);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(disabled, c.disabled);
        ClickItem(menu, U(c.item));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching() && !w->Tree().Building(); }));
        EXPECT_EQ(std::string(w->Edition().fullId), c.edition);
        EXPECT_EQ(w->Search().Text(), c.searched);
        EXPECT_EQ(Located(), c.located);
        for (const QString& code : c.rows) EXPECT_GE(RowOf(code.toLatin1().constData()), 0) << code.toStdString();
        w.reset();
    }
    // A row with no counterparts, and no row: every item off.
    Open(data::BuiltinEditions("PKWiU"), "pkwiu2008");
    Search("01");
    QMenu* menu = RightClick(Table(), "TableMenu", Table()->visualRect(Table()->Model()->index(0, 0)).center());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(items(menu).first.isEmpty());
    EXPECT_EQ(items(menu).second, QStringList{U("Pokaż w PKWiU 2015")});
    menu->hide();
}

} // namespace
} // namespace taksor::windowtest
