// The window's further block of word forms: its caption band in the
// table, its rows' hints, its caption in the report, and the option that
// leaves it out.
#include "search/further.h"
#include "views/matchdelegate.h"
#include "views/tablecontrol.h"
#include "window/mainwindow.h"
#include "window/optionspage.h"
#include "window/platform.h"
#include "window/resultpages.h"
#include "window/resultstable.h"
#include "window/searchbar.h"
#include "window/statusline.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace taksor;

namespace {

class WordFormsWindowTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<window::MainWindow> w;

    void SetUp() override {
        window::Platform p = window::Platform::System();
        p.programPath = [this] { return folder.filePath("taksor"); };
        p.errorBox = [](QWidget*, const QString& m) { ADD_FAILURE() << m.toStdString(); };
        w = std::make_unique<window::MainWindow>(p);
    }
    void TearDown() override { w.reset(); }

    void Search(const char* utf8) {
        w->Search().SetText(QString::fromUtf8(utf8));
        w->findChild<QPushButton*>("SearchButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
    }
    views::TableControl& View() const { return w->Results().Table().View(); }
    QString Cell(int row, int column) const {
        auto* model = View().Model();
        return model->data(model->index(row, column, {}), Qt::DisplayRole).toString();
    }
    QString Hint(int row) const {
        return w->Results().Table().RowHint(row, 2, false);
    }
};

} // namespace

TEST_F(WordFormsWindowTest, TheFurtherBlockFollowsTheExactRowsUnderACaptionBand) {
    Search("pszenica");
    const window::ResultsTable& table = w->Results().Table();
    const int exact = 5; // the rows the exact search finds
    ASSERT_EQ(table.BandRow(), exact);
    EXPECT_EQ(Cell(exact - 1, 0), "01.11.12.0");
    EXPECT_TRUE(Cell(exact, 0).startsWith(QString::fromUtf8("Inne formy wyrazów i podobne: "))) << Cell(exact, 0).toStdString();
    EXPECT_EQ(View().rowSpan(exact, 0), 1);
    EXPECT_EQ(View().columnSpan(exact, 0), 3);
    EXPECT_EQ(View().Model()->rowCount(), table.RowCount() + 1);
    // The rows after the band say why they are there.
    EXPECT_TRUE(Hint(exact + 1).contains(QString::fromUtf8("forma wyrazu: pszenica"))) << Hint(exact + 1).toStdString();
    // The status tells the exact search's rows, as before.
    EXPECT_TRUE(w->Status().Text().contains("Znaleziono 5 rekord")) << w->Status().Text().toStdString();
    // The report: the exact rows, an empty line, the caption and its rule.
    const QStringList report = w->Results().ReportText().split('\n');
    ASSERT_GT(report.size(), exact + 4);
    EXPECT_EQ(report[exact + 2], "");
    EXPECT_TRUE(report[exact + 3].startsWith(QString::fromUtf8("Inne formy wyrazów i podobne: ")));
    EXPECT_EQ(report[exact + 4], QString(40, '-'));
}

TEST_F(WordFormsWindowTest, ATypoFindsTheRowsAndTheBandSaysTheExactSearchFoundNone) {
    Search("psenica");
    ASSERT_EQ(w->Results().Table().BandRow(), 0);
    EXPECT_TRUE(Cell(0, 0).startsWith(QString::fromUtf8("Brak dokładnych wyników. Inne formy wyrazów i podobne: ")));
    EXPECT_EQ(Cell(1, 0), "01.11.1");
    EXPECT_TRUE(Hint(1).contains(QString::fromUtf8("poprawiono: psenica → pszenica"))) << Hint(1).toStdString();
    // The band is no row: its line is not copied.
    View().setFocus();
    View().setCurrentIndex(View().Model()->index(0, 0, {}));
    EXPECT_EQ(w->Results().Table().FocusedCode(), "");
}

TEST_F(WordFormsWindowTest, TheExactOnlyOptionLeavesTheBlockOut) {
    auto* option = w->findChild<QCheckBox*>("ExactOnlyBox");
    ASSERT_TRUE(option);
    EXPECT_FALSE(option->isChecked()); // off by default
    option->setChecked(true);
    Search("pszenica");
    EXPECT_EQ(w->Results().Table().BandRow(), -1);
    EXPECT_EQ(w->Results().Table().RowCount(), 5);
    EXPECT_EQ(View().Model()->rowCount(), 5);
    Search("psenica");
    EXPECT_EQ(View().Model()->rowCount(), 0);
    // Pasted codes are read as codes only without the option.
    Search("PKWiU 01.11.11");
    EXPECT_EQ(View().Model()->rowCount(), 0);
    option->setChecked(false);
    Search("PKWiU 01.11.11");
    EXPECT_EQ(Cell(0, 0), "01.11.11");
}

// A search that finds nothing at all says under its notice what else was
// tried and offers what could help, each a click that runs it.
TEST_F(WordFormsWindowTest, NothingFoundOffersWhatCouldHelpAClickAway) {
    window::Platform p = window::Platform::System();
    p.programPath = [this] { return folder.filePath("taksor"); };
    p.errorBox = [](QWidget*, const QString& m) { ADD_FAILURE() << m.toStdString(); };
    w = std::make_unique<window::MainWindow>(p, data::BuiltinEditions("PKWiU"));
    w->show();
    ASSERT_EQ(w->Edition().id, std::string("2008"));
    const auto details = [this] { return View().EmptyDetails(); };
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
        Search(c.text);
        EXPECT_EQ(w->Results().Table().RowCount(), 0) << c.text;
        EXPECT_EQ(View().EmptyText(), QString::fromUtf8("Brak wyników dla „%1”").arg(QString::fromUtf8(c.text)));
        ASSERT_TRUE(details()) << c.text;
        EXPECT_TRUE(details()->isVisible()) << c.text;
        EXPECT_TRUE(details()->text().startsWith(QString::fromUtf8("Szukano też innych form wyrazów")));
        EXPECT_TRUE(details()->text().contains(QString::fromUtf8(c.offered))) << details()->text().toStdString();
        // Drawn under the notice, inside the table.
        EXPECT_GT(details()->geometry().top(), View().fontMetrics().height());
        click(0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
        EXPECT_EQ(w->Edition().id, std::string(c.edition)) << c.text;
        EXPECT_EQ(w->Results().Table().RowCount(), c.rows) << c.text;
        EXPECT_EQ(w->Search().Text(), QString::fromUtf8(c.box)) << c.text;
        EXPECT_FALSE(details()->isVisible()) << c.text;
    }
    EXPECT_TRUE(w->Options().Search().ignoreDiacritics); // the last link turned it on
    // Nothing to offer: what was tried only, no link.
    Search("xqzw");
    EXPECT_TRUE(w->Results().Suggestions().empty());
    EXPECT_TRUE(details()->isVisible());
    EXPECT_FALSE(details()->text().contains("<a"));
    // Exact matches only: today's notice alone.
    search::SearchOptions exact = w->Options().Search();
    exact.exactOnly = true;
    w->Options().SetSearch(exact);
    Search("anhydryt");
    EXPECT_FALSE(details()->isVisible());
    EXPECT_TRUE(w->Results().Suggestions().empty());
    exact.exactOnly = false;
    exact.ignoreDiacritics = false;
    w->Options().SetSearch(exact);
}

// A row of the further block marks every word that matched, each apart.
TEST_F(WordFormsWindowTest, TheHighlightMarksEveryWordThatMatched) {
    w->resize(1200, 500);
    w->show();
    Search("naprawa samochodów");
    const window::ResultsTable& table = w->Results().Table();
    ASSERT_EQ(table.BandRow(), 0); // no exact rows
    const int row = 1;              // "Usługi konserwacji i naprawy samochodów osobowych i furgonetek"
    ASSERT_EQ(Cell(row, 0), "45.20.1");
    QApplication::processEvents();
    const QModelIndex i = View().Model()->index(row, 2, {});
    const QImage shot = View().viewport()->grab().toImage();
    const QRect cell = View().visualRect(i);
    const auto marked = [&](int x) {
        const QColor c = shot.pixelColor(x, cell.top() + 2), m = views::MatchDelegate::MarkColour();
        return std::abs(c.red() - m.red()) + std::abs(c.green() - m.green()) + std::abs(c.blue() - m.blue()) < 24;
    };
    // The marked runs along the cell, left to right, and where they start.
    std::vector<int> runs;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (marked(x) && (x == cell.left() || !marked(x - 1))) runs.push_back(x - cell.left());
    ASSERT_EQ(runs.size(), 2u) << Cell(row, 2).toStdString();
    const QFontMetrics metrics(View().font());
    const QString text = Cell(row, 2);
    // The second mark starts at "samochodów", not at the first word.
    EXPECT_NEAR(runs[1] - runs[0],
                metrics.horizontalAdvance(text.left(text.indexOf(QString::fromUtf8("samochodów")))) -
                    metrics.horizontalAdvance(text.left(text.indexOf("naprawy"))),
                2);
}
