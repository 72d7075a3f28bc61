// The window's further block of word forms: its caption band in the
// table, its rows' hints, its caption in the report, the option that
// leaves it out, what could help when nothing is found, and the highlight.
// Its windows are made with the block on (Create(false)).
#include "windowtest.h"

#include "search/further.h"

#include <QImage>

TEST_F(WindowTest, TheFurtherBlockFollowsTheExactRowsUnderACaptionBand) {
    sys.errorsFail = true;
    Create(false);
    SearchToTheEnd("pszenica");
    const window::ResultsTable& table = w->Results().Table();
    const int exact = 5; // the rows the exact search finds
    ASSERT_EQ(table.BandRow(), exact);
    EXPECT_EQ(Cell(exact - 1, 0), "01.11.12.0");
    EXPECT_TRUE(Cell(exact, 0).startsWith(QString::fromUtf8("Inne formy wyrazów i podobne: "))) << Cell(exact, 0).toStdString();
    EXPECT_EQ(Table()->rowSpan(exact, 0), 1);
    EXPECT_EQ(Table()->columnSpan(exact, 0), 3);
    EXPECT_EQ(Table()->Model()->rowCount(), table.RowCount() + 1);
    // The rows after the band say why they are there.
    EXPECT_TRUE(RowHint(exact + 1).contains(QString::fromUtf8("forma wyrazu: pszenica"))) << RowHint(exact + 1).toStdString();
    // The status tells the exact search's rows, as before.
    EXPECT_TRUE(w->Status().Text().contains("Znaleziono 5 rekord")) << w->Status().Text().toStdString();
    // The report: the exact rows, an empty line, the caption and its rule.
    const QStringList report = w->Results().ReportText().split('\n');
    ASSERT_GT(report.size(), exact + 4);
    EXPECT_EQ(report[exact + 2], "");
    EXPECT_TRUE(report[exact + 3].startsWith(QString::fromUtf8("Inne formy wyrazów i podobne: ")));
    EXPECT_EQ(report[exact + 4], QString(40, '-'));
}

TEST_F(WindowTest, ATypoFindsTheRowsAndTheBandSaysTheExactSearchFoundNone) {
    sys.errorsFail = true;
    Create(false);
    SearchToTheEnd("psenica");
    ASSERT_EQ(w->Results().Table().BandRow(), 0);
    EXPECT_TRUE(Cell(0, 0).startsWith(QString::fromUtf8("Brak dokładnych wyników. Inne formy wyrazów i podobne: ")));
    EXPECT_EQ(Cell(1, 0), "01.11.1");
    EXPECT_TRUE(RowHint(1).contains(QString::fromUtf8("poprawiono: psenica → pszenica"))) << RowHint(1).toStdString();
    // The band is no row: its line is not copied.
    Table()->setFocus();
    Table()->setCurrentIndex(Table()->Model()->index(0, 0, {}));
    EXPECT_EQ(w->Results().Table().FocusedCode(), "");
}

TEST_F(WindowTest, TheExactOnlyOptionLeavesTheBlockOut) {
    sys.errorsFail = true;
    Create(false);
    auto* option = Find<QCheckBox>("ExactOnlyBox");
    ASSERT_TRUE(option);
    EXPECT_FALSE(option->isChecked()); // off by default
    option->setChecked(true);
    SearchToTheEnd("pszenica");
    EXPECT_EQ(w->Results().Table().BandRow(), -1);
    EXPECT_EQ(w->Results().Table().RowCount(), 5);
    EXPECT_EQ(Table()->Model()->rowCount(), 5);
    SearchToTheEnd("psenica");
    EXPECT_EQ(Table()->Model()->rowCount(), 0);
    // Pasted codes are read as codes only without the option.
    SearchToTheEnd("PKWiU 01.11.11");
    EXPECT_EQ(Table()->Model()->rowCount(), 0);
    option->setChecked(false);
    SearchToTheEnd("PKWiU 01.11.11");
    EXPECT_EQ(Cell(0, 0), "01.11.11");
}

// A search that finds nothing at all says under its notice what else was
// tried and offers what could help, each a click that runs it.
TEST_F(EditionTest, NothingFoundOffersWhatCouldHelpAClickAway) {
    sys.errorsFail = true;
    CreateWithEditions(data::BuiltinEditions("PKWiU"), false);
    w->show();
    ASSERT_EQ(w->Edition().id, std::string("2008"));
    const auto details = [this] { return Table()->EmptyDetails(); };
    const auto click = [&](int link) { emit details()->linkActivated(QString::number(link)); };
    struct Case {
        const char* text;
        const char* offered; // what the details say, in part
        const char* edition; // after the click on the first link
        int rows;            // found then
        const char* box;     // the search box's text then
    };
    const Case cases[] = {
        {"anhydryt", "w PKWiU 2015: 3 rekordy", "2015", 3, "anhydryt"},
        {"chmura", "krótszy tekst „chm”: 10 rekordów", "2008", 10, "chm"},
        {"dąte", "bez polskich liter: 2 rekordy", "2008", 2, "dąte"},
    };
    for (const Case& c : cases) {
        w->SwitchEdition("2008");
        SearchToTheEnd(c.text);
        EXPECT_EQ(w->Results().Table().RowCount(), 0) << c.text;
        EXPECT_EQ(Table()->EmptyText(), QString::fromUtf8("Brak wyników dla „%1”").arg(QString::fromUtf8(c.text)));
        ASSERT_TRUE(details()) << c.text;
        EXPECT_TRUE(details()->isVisible()) << c.text;
        EXPECT_TRUE(details()->text().startsWith(QString::fromUtf8("Szukano też innych form wyrazów")));
        EXPECT_TRUE(details()->text().contains(QString::fromUtf8(c.offered))) << details()->text().toStdString();
        // Drawn under the notice, inside the table.
        EXPECT_GT(details()->geometry().top(), Table()->fontMetrics().height());
        click(0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
        EXPECT_EQ(w->Edition().id, std::string(c.edition)) << c.text;
        EXPECT_EQ(w->Results().Table().RowCount(), c.rows) << c.text;
        EXPECT_EQ(w->Search().Text(), QString::fromUtf8(c.box)) << c.text;
        EXPECT_FALSE(details()->isVisible()) << c.text;
    }
    EXPECT_TRUE(w->Options().Search().ignoreDiacritics); // the last link turned it on
    // Nothing to offer: what was tried only, no link.
    SearchToTheEnd("xqzw");
    EXPECT_TRUE(w->Results().Suggestions().empty());
    EXPECT_TRUE(details()->isVisible());
    EXPECT_FALSE(details()->text().contains("<a"));
    // Exact matches only: today's notice alone.
    search::SearchOptions exact = w->Options().Search();
    exact.exactOnly = true;
    w->Options().SetSearch(exact);
    SearchToTheEnd("anhydryt");
    EXPECT_FALSE(details()->isVisible());
    EXPECT_TRUE(w->Results().Suggestions().empty());
    exact.exactOnly = false;
    exact.ignoreDiacritics = false;
    w->Options().SetSearch(exact);
}

// A code typed in the wrong classification: the notice offers the editions
// that hold it, a click away.
TEST_F(EditionTest, ACodeOfAnotherClassificationIsOfferedThere) {
    sys.errorsFail = true;
    CreateWithEditions(data::BuiltinEditions(), false);
    w->show();
    w->SwitchEdition("pkd2025");
    SearchToTheEnd("62.01.11.0");
    EXPECT_EQ(w->Results().Table().RowCount(), 0);
    QLabel* details = Table()->EmptyDetails();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->text().contains(QString::fromUtf8("w PKWiU 2008: 1 rekord"))) << details->text().toStdString();
    EXPECT_TRUE(details->text().contains(QString::fromUtf8("w PKWiU 2015: 1 rekord"))) << details->text().toStdString();
    emit details->linkActivated("1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
    EXPECT_EQ(w->Edition().id, std::string("2015"));
    EXPECT_EQ(w->Results().Table().RowCount(), 1);
}

// A row of the further block marks every word that matched, each apart.
TEST_F(WindowTest, TheHighlightMarksEveryWordThatMatched) {
    sys.errorsFail = true;
    Create(false);
    w->resize(1200, 500);
    w->show();
    SearchToTheEnd("naprawa samochodów");
    const window::ResultsTable& table = w->Results().Table();
    ASSERT_EQ(table.BandRow(), 0); // no exact rows
    const int row = 1;              // "Usługi konserwacji i naprawy samochodów osobowych i furgonetek"
    ASSERT_EQ(Cell(row, 0), "45.20.1");
    QApplication::processEvents();
    const QModelIndex i = Table()->Model()->index(row, 2, {});
    const QImage shot = Table()->viewport()->grab().toImage();
    const QRect cell = Table()->visualRect(i);
    const auto marked = [&](int x) {
        const QColor c = shot.pixelColor(x, cell.top() + 2), m = views::MatchDelegate::MarkColour();
        return std::abs(c.red() - m.red()) + std::abs(c.green() - m.green()) + std::abs(c.blue() - m.blue()) < 24;
    };
    // The marked runs along the cell, left to right, and where they start.
    std::vector<int> runs;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (marked(x) && (x == cell.left() || !marked(x - 1))) runs.push_back(x - cell.left());
    ASSERT_EQ(runs.size(), 2u) << Cell(row, 2).toStdString();
    const QFontMetrics metrics(Table()->font());
    const QString text = Cell(row, 2);
    // The second mark starts at "samochodów", not at the first word.
    EXPECT_NEAR(runs[1] - runs[0],
                metrics.horizontalAdvance(text.left(text.indexOf(QString::fromUtf8("samochodów")))) -
                    metrics.horizontalAdvance(text.left(text.indexOf("naprawy"))),
                2);
}
