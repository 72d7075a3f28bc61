// The real window, driven offscreen: start-up, search, tree, results table,
// about panel, menus, exports and settings. Tests drive the window's parts
// through their interfaces, and the window as a user does: clicks and keys
// on its controls, found by their names. The platform's services are fakes:
// a tick counter the test moves, a save dialog that answers what the test
// says, a 1920 x 1080 screen and a program folder of the test's own.
#include "window/mainwindow.h"

#include "common/cp1250.h"
#include "data/convert.h"
#include "offscreen.h"
#include "export/exportlines.h"
#include "export/printers.h"
#include "search/search.h"
#include "settings/inifile.h"
#include "views/matchdelegate.h"
#include "views/tablecontrol.h"
#include "views/treecontrol.h"
#include "window/classificationtreepanel.h"
#include "window/earlystart.h"
#include "window/editionswitch.h"
#include "window/exportmenus.h"
#include "window/pagecontrol.h"
#include "window/platform.h"
#include "window/reportview.h"
#include "window/resultpages.h"
#include "window/searchbar.h"
#include "window/statusline.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace taksor;
using views::kNoNode;
using views::Node;
using window::ExportMenus;
using window::MainWindow;
using window::ResultPages;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// What the fake platform was asked, and what it answers.
struct FakeSystem {
    QTemporaryDir folder;
    std::uint32_t tick = 0;
    std::uint32_t tickStep = 5; // each reading moves the counter on
    int tickReads = 0;
    QString separator = ",";
    int beeps = 0;
    QStringList opened;
    QStringList errors;
    QStringList dialogFolders;
    QString dialogAnswer; // empty: the user cancels
    bool realDialog = false; // the program's own save dialog instead of the answer
    FileEncoding encoding = FileEncoding::Cp1250; // the system's own for saved files
    QSize screen{1920, 1080};

    window::Platform Platform() {
        window::Platform p;
        p.tickCount = [this] {
            ++tickReads;
            const std::uint32_t now = tick;
            tick += tickStep;
            return now;
        };
        p.decimalSeparator = [this] { return separator; };
        p.beep = [this] { ++beeps; };
        p.shellOpen = [this](const QString& a) { opened << a; };
        p.saveFileName = [this](QWidget* owner, const QString& start) {
            dialogFolders << start;
            if (realDialog) return window::Platform::System().saveFileName(owner, start);
            return dialogAnswer;
        };
        p.screenSize = [this] { return screen; };
        p.programPath = [this] { return folder.filePath("taksor"); };
        p.errorBox = [this](QWidget*, const QString& m) { errors << m; };
        p.fileEncoding = [this] { return encoding; };
        return p;
    }
    QString SettingsFile() const { return folder.filePath("taksor.ini"); }
};

QByteArray ReadFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class WindowTest : public ::testing::Test {
protected:
    FakeSystem sys;
    std::unique_ptr<MainWindow> w;

    void SetUp() override { QGuiApplication::clipboard()->setText("clipboard before"); }
    void TearDown() override { w.reset(); }

    // Creates the window (settings read); Show() shows and activates it.
    MainWindow& Create() {
        w = std::make_unique<MainWindow>(sys.Platform());
        ExactOnly();
        return *w;
    }
    // These tests are of the exact search (its further block of word forms
    // has tests of its own, test_window_wordforms.cpp): the option on while
    // the window runs, off again as it closes, so that the settings file
    // holds what it always held.
    struct CloseFilter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Close) static_cast<MainWindow*>(o)->Results().SetExactOnly(false);
            return false;
        }
    };
    void ExactOnly() {
        w->Results().SetExactOnly(true);
        w->installEventFilter(new CloseFilter(w.get()));
    }
    MainWindow& Show() {
        if (!w) Create();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The tree and the large icon pictures follow the first paint.
        EXPECT_TRUE(QTest::qWaitFor([this] { return w->FirstPaintDone(); }));
        return *w;
    }

    // A control of the window, by its name.
    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QComboBox* Box() const { return Find<QComboBox>("cbSearch"); }
    window::ButtonPages* Pages() const { return Find<window::ButtonPages>("PageControl"); }
    QLabel* NoticeLabel() const { return Find<QLabel>("Notice"); }
    views::TableControl* Table() const { return &w->Results().Table().View(); }
    views::TreeControl* TreeView() const { return &w->Tree().View(); }
    const views::ClassTree& Nodes() const { return w->Tree().Nodes(); }
    QAction* Item(ExportMenus::Item item) const { return w->Exports().Action(item); }
    QString StatusText() const { return w->Status().Text(); }

    // Types the text into the search box and clicks the search button.
    void Search(const QString& text) {
        w->Search().SetText(text);
        Find<QPushButton>("bSearch")->click();
    }
    QStringList Report() const { return w->Results().ReportText().split('\n'); }
    int Rows() const { return w->Results().Table().RowCount(); }
    Node TreeNode(const char* symbol) const { return views::FindNodeBySymbol(Nodes(), symbol); }
    QStringList OpenNodes() const {
        QStringList open;
        for (Node n = Nodes().GetFirst(); n != kNoNode; n = Nodes().GetNext(n))
            if (Nodes().Expanded(n)) open << QString::fromStdString(std::string(Nodes().Symbol(n)));
        return open;
    }
    void ClickRow(int row, int column = 0) {
        const QModelIndex i = Table()->Model()->index(row, column, {});
        const QRect r = Table()->visualRect(i);
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

// ---- start-up ----

TEST_F(WindowTest, StartsWithItsDesignedState) {
    Create();
    EXPECT_FALSE(w->Activated());
    EXPECT_EQ(w->windowTitle(), "Taksor - wyszukiwarka v1.0");
    EXPECT_EQ(w->size(), QSize(672, 343));
    EXPECT_TRUE(Find<QCheckBox>("cbCollapseOthers")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("cbCollapseOthers")->text(), U("Zwijaj pozostałe gałęzie przy lokacji nowej"));
    EXPECT_TRUE(w->Search().Text().isEmpty());
    EXPECT_TRUE(w->Search().History().isEmpty());
    EXPECT_TRUE(StatusText().isEmpty());
    EXPECT_EQ(Report().size(), 5);
    EXPECT_EQ(Report()[0], "Taksor - wyszukiwarka");
    EXPECT_EQ(Report()[2], "");
    ASSERT_EQ(Pages()->count(), 3);
    EXPECT_EQ(Pages()->tabText(0), "tabela");
    EXPECT_EQ(Pages()->tabText(1), "tekst");
    EXPECT_EQ(Pages()->tabText(2), "ustawienia");
    EXPECT_EQ(w->Results().CurrentPage(), ResultPages::TablePage);
    EXPECT_FALSE(Find<QFrame>("PanelAbout")->isVisibleTo(w.get()));
    EXPECT_EQ(Nodes().TotalCount(), 0);
    // No settings file: centred on the screen.
    const QSize outer = w->frameGeometry().size();
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint((1920 - outer.width()) / 2, (1080 - outer.height()) / 2));

    Show();
    EXPECT_EQ(QApplication::focusWidget(), Box());
    EXPECT_TRUE(Find<QPushButton>("bSearch")->isDefault());
}

TEST_F(WindowTest, FirstActivationBuildsTheTreeOnce) {
    sys.tick = 0xFFFFFFFEu; // the counter wraps during the build
    Show();
    EXPECT_TRUE(w->Activated());
    EXPECT_EQ(Nodes().TotalCount(), 8591);
    EXPECT_EQ(Nodes().ChildCount(kNoNode), 88);
    EXPECT_EQ(StatusText(), "[0,01 s] ");
    EXPECT_TRUE(OpenNodes().isEmpty());
    EXPECT_EQ(TreeView()->FocusedNode(), kNoNode);

    // Another window takes the focus, then this one gets it back.
    const int reads = sys.tickReads;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(sys.tickReads, reads);
    EXPECT_EQ(Nodes().TotalCount(), 8591);
    EXPECT_EQ(StatusText(), "[0,01 s] ");
}

TEST_F(WindowTest, AnActivationBeforeTheFirstPaintLeavesTheTreeUntilAfterIt) {
    // Some systems activate a window before they paint it.
    Create();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_TRUE(w->Activated());
    EXPECT_FALSE(w->FirstPaintDone());
    EXPECT_EQ(Nodes().TotalCount(), 0);
    Show();
    EXPECT_EQ(Nodes().TotalCount(), 8591);
    EXPECT_EQ(StatusText(), "[0,01 s] ");
}

TEST_F(WindowTest, TopLevelTreeNodesAreBoldDarkBlueUnlessSelected) {
    Show();
    const Node top = TreeNode("01");
    const Node child = TreeNode("01.1");
    QFont font;
    QColor colour;
    TreeView()->OnPaintText(top, font, colour, false);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(colour, QColor(32, 32, 160));
    QFont selFont;
    QColor selColour;
    TreeView()->OnPaintText(top, selFont, selColour, true);
    EXPECT_TRUE(selFont.bold());
    EXPECT_FALSE(selColour.isValid());
    QFont childFont;
    QColor childColour;
    TreeView()->OnPaintText(child, childFont, childColour, false);
    EXPECT_FALSE(childFont.bold());
    EXPECT_FALSE(childColour.isValid());
    EXPECT_EQ(TreeView()->Model()->data(TreeView()->IndexOf(child), Qt::DisplayRole).toString(),
              U("01.1  ROŚLINY INNE NIŻ WIELOLETNIE"));
}

// ---- search ----

TEST_F(WindowTest, EnterInTheSearchBoxRunsTheSearch) {
    Show();
    sys.separator = ".";
    // Keys go to the focused control, the search box, as typed keys do.
    QTest::keyClicks(Box(), "  pszenica  ");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(w->Search().Text(), "pszenica");
    EXPECT_EQ(Rows(), 5);
    EXPECT_EQ(StatusText(), U("[0.01 s] Znaleziono 5 rekordów"));
    EXPECT_EQ(w->Search().History(), QStringList{"pszenica"});
}

TEST_F(WindowTest, SearchFillsReportTableAndStatusAlike) {
    Show();
    Search("01.11.11");
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 4 rekordy"));
    // The report is what the search command writes, line for line.
    struct Lines : search::SearchSink {
        QStringList lines;
        exporting::ReportPrinter report{data::DefaultEdition(), [this](const std::string& l) {
                                            lines << QString::fromStdU16String(cp1250::ToUtf16(l));
                                        }};
        void BeginBlock(int block) override { report.BeginBlock(block); }
        void AddResultRow(const std::string& a, const std::string& b, const std::string& c) override {
            report.Row(a, b, c);
        }
    } expected;
    data::BuiltinEdition tables;
    tables.positions.Open();
    tables.key.Open();
    search::RunSearch(tables, "01.11.11", expected);
    EXPECT_EQ(Report(), expected.lines);
    ASSERT_EQ(Rows(), 4);
    auto* model = Table()->Model();
    EXPECT_EQ(model->data(model->index(0, 0, {}), Qt::DisplayRole).toString(), "01.11.11");
    EXPECT_EQ(model->data(model->index(0, 1, {}), Qt::DisplayRole).toString(), "");
    EXPECT_EQ(model->data(model->index(3, 2, {}), Qt::DisplayRole).toString(),
              U("Usługi związane z obróbką nasion dla celów rozmnażania roślin"));
    EXPECT_EQ(model->data(model->index(0, 3, {}), Qt::DisplayRole).toString(), "");
    // The table's rows never have children; the tree's nodes, leaves or
    // not, may.
    const auto never = [](const QModelIndex& i) { return (i.flags() & Qt::ItemNeverHasChildren) != 0; };
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(never(model->index(row, 0, {}))) << row;
    const Node leaf = TreeNode("01.11.11.0");
    ASSERT_NE(leaf, kNoNode);
    ASSERT_FALSE(Nodes().HasChildren(leaf));
    EXPECT_FALSE(never(TreeView()->IndexOf(leaf)));
    EXPECT_FALSE(never(TreeView()->IndexOf(TreeNode("01"))));
}

// The report and the table are made from the rows' references when asked
// for; their texts and export bytes are what the search command's printers
// write from the rows' texts, for every kind of search.
TEST_F(WindowTest, ReportAndTableExportsAreThePrintersBytes) {
    Show();
    struct Case {
        const char* text;
        bool ignoreDiacritics, eachWord;
    };
    const Case cases[] = {
        {"pszenica", false, false}, {"01.11", false, false}, {"01.11.11", false, false}, {"41.00.10", false, false},
        {"0111", false, false},     {"zyto", true, false},   {"pszenna mąka", false, true}, {"a", false, false},
        {"*", false, false},        {"nic takiego", false, false},
    };
    data::BuiltinEdition tables;
    tables.positions.Open();
    tables.key.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        struct Printed : search::SearchSink {
            std::string report;
            std::string table;
            exporting::ReportPrinter reportPrinter;
            exporting::TablePrinter tablePrinter;
            Printed()
                : reportPrinter(data::DefaultEdition(), [this](const std::string& l) { report.append(l).append("\r\n"); }),
                  tablePrinter([this](const std::string& l) { table.append(l).append("\r\n"); }) {}
            void BeginBlock(int block) override { reportPrinter.BeginBlock(block); }
            void AddResultRow(const std::string& a, const std::string& b, const std::string& d) override {
                reportPrinter.Row(a, b, d);
                tablePrinter.Row(a, b, d);
            }
        } expected;
        search::SearchOptions options;
        options.ignoreDiacritics = c.ignoreDiacritics;
        options.eachWord = c.eachWord;
        const std::string text = cp1250::FromUtf16(U(c.text).toStdU16String());
        search::RunSearch(tables, text, expected, options);
        w->Results().SetIgnoreDiacritics(c.ignoreDiacritics);
        w->Results().SetEachWord(c.eachWord);
        Search(U(c.text));
        EXPECT_EQ(w->Results().ReportExport(), expected.report);
        QString shown = QString::fromStdU16String(cp1250::ToUtf16(expected.report));
        shown.replace("\r\n", "\n");
        shown.chop(shown.isEmpty() ? 0 : 1);
        EXPECT_EQ(w->Results().ReportText(), shown);
        std::string table;
        for (const std::string& line : w->Results().Table().Lines()) table += line + "\r\n";
        EXPECT_EQ(table, expected.table);
        // The view's width is that of the longest line.
        const window::ReportLines& lines = Find<window::ReportView>("mResults")->Lines();
        std::size_t longest = 0;
        for (std::size_t i = 0; i < lines.Count(); ++i) longest = std::max(longest, lines.Line(i).size());
        EXPECT_EQ(lines.MaxLength(), longest);
    }
}

TEST_F(WindowTest, ReportLinesAreSelectedWholeAndCopied) {
    Show();
    Search("pszenica");
    w->Results().ShowPage(ResultPages::ReportPage);
    auto* view = Find<window::ReportView>("mResults");
    view->setFocus();
    const QStringList lines = Report();
    ASSERT_EQ(lines.size(), 7);
    auto lineY = [&](int line) { return 4 + line * view->LineHeight() + view->LineHeight() / 2; };
    struct Case {
        const char* name;
        std::function<void()> act;
        QString copied; // after Ctrl+C; "clipboard before" when nothing is selected
    };
    const Case cases[] = {
        {"a click selects nothing", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(2)}); },
         "clipboard before"},
        {"Shift+Down twice from the caret",
         [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(2)});
             QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
         },
         lines.mid(2, 3).join('\n')},
        {"Shift+click upwards",
         [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(3)});
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, {20, lineY(0)});
         },
         lines.mid(0, 4).join('\n')},
        {"a drag",
         [&] {
             QTest::mousePress(view->viewport(), Qt::LeftButton, {}, {20, lineY(1)});
             QMouseEvent move(QEvent::MouseMove, QPointF(20, lineY(4)), view->viewport()->mapToGlobal(QPointF(20, lineY(4))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(view->viewport(), &move);
             QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, {20, lineY(4)});
         },
         lines.mid(1, 4).join('\n')},
        {"a double click selects its line",
         [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, {20, lineY(5)}); }, lines[5]},
        {"Ctrl+A", [&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }, lines.join('\n')},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText("clipboard before");
        c.act();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied) << c.name;
        EXPECT_FALSE(w->Results().EditingReport()) << c.name;
    }
    // The context menu: a text editor's Copy and Select All.
    view->Select(1, 1);
    QMenu* menu = nullptr;
    QTimer::singleShot(0, [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        const QList<QAction*> actions = menu->actions();
        QStringList texts;
        for (QAction* a : actions)
            if (!a->isSeparator()) texts << a->text();
        EXPECT_EQ(texts, (QStringList{QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                      QCoreApplication::translate("QWidgetTextControl", "Select All")}));
        EXPECT_TRUE(actions.front()->isEnabled());
        actions.back()->trigger(); // Select All
        menu->close();
    });
    QContextMenuEvent context(QContextMenuEvent::Mouse, {20, lineY(1)}, view->viewport()->mapToGlobal(QPoint(20, lineY(1))));
    QApplication::sendEvent(view->viewport(), &context);
    ASSERT_TRUE(menu);
    view->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join('\n'));
        // Moving the caret scrolls it into view; the export puts it back at the start.
    view->resize(300, 60);
    Search("a");
    w->Results().ShowPage(ResultPages::ReportPage);
    view->setFocus();
    for (int i = 0; i < 40; ++i) QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->Caret(), 40u);
    EXPECT_GT(view->TopLine(), 0u);
    EXPECT_LE(view->TopLine(), 40u);
    QTest::keyClick(view, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_TRUE(view->HasSelection());
    Item(ExportMenus::CopyReport)->trigger();
    EXPECT_EQ(view->Caret(), 0u);
    EXPECT_EQ(view->TopLine(), 0u);
    EXPECT_FALSE(view->HasSelection());
}

TEST_F(WindowTest, TypingInTheReportEditsItsWholeTextUntilTheNextSearch) {
    Show();
    Search("pszenica");
    w->Results().ShowPage(ResultPages::ReportPage);
    auto* view = Find<window::ReportView>("mResults");
    view->setFocus();
    const QString before = w->Results().ReportText();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClicks(view, "xy");
    ASSERT_TRUE(w->Results().EditingReport());
    QStringList lines = before.split('\n');
    lines[2].prepend("xy");
    EXPECT_EQ(w->Results().ReportText(), lines.join('\n'));
    EXPECT_TRUE(Find<QPlainTextEdit>("mResultsEdit")->hasFocus());
    // The next search shows its report as lines again.
    Search("pszenica");
    EXPECT_FALSE(w->Results().EditingReport());
    EXPECT_EQ(w->Results().ReportText(), before);
}

TEST_F(WindowTest, BlankSearchClearsButChangesNothingElse) {
    Show();
    Search("01.1");
    const QString status = StatusText();
    Search(" \t ");
    EXPECT_EQ(w->Results().ReportText(), "");
    EXPECT_EQ(Find<window::ReportView>("mResults")->Lines().Count(), 0u);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(w->Search().Text(), "");
    EXPECT_EQ(StatusText(), status);
    EXPECT_EQ(w->Search().History().size(), 1);
}

TEST_F(WindowTest, HistoryGrowsOnlyWithSearchesThatFindSomething) {
    Show();
    Search("zboża");
    Search("nic takiego");
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 0 rekordów"));
    Search("zboża");
    Search(" 01.11.11 ");
    EXPECT_EQ(w->Search().History(), (QStringList{U("zboża"), U("zboża"), "01.11.11"}));
}

TEST_F(WindowTest, CharacterOutsideTheCodePageFindsNothing) {
    Show();
    Search(U("pszeni漢a"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 0 rekordów"));
}

// ---- results table and tree ----

TEST_F(WindowTest, CopyRowCopiesTheFocusedRowOnly) {
    Show();
    Search("01.11.11");
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "clipboard before");
    ClickRow(0, 2);
    QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "01.11.11\t\tPszenica durum");
    // The context menu's item copies the focused row, not the one under
    // the mouse; a right click moves nothing.
    ClickRow(1);
    const QRect other = Table()->visualRect(Table()->Model()->index(3, 0, {}));
    QTest::mouseClick(Table()->viewport(), Qt::RightButton, {}, other.center());
    EXPECT_EQ(Table()->FocusedNode(), 1);
    Item(ExportMenus::CopyRow)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "01.11.11.0\t01.11.11*\tPszenica durum");
    EXPECT_EQ(sys.beeps, 0);
}

TEST_F(WindowTest, ColumnsKeepTheirFieldWhenMovedAndOnlyTheLastOneGrows) {
    Show();
    Search("pszenica");
    QHeaderView* h = Table()->horizontalHeader();
    EXPECT_EQ(h->sectionSize(0), 100);
    EXPECT_EQ(h->sectionSize(1), 125);
    h->moveSection(2, 0);
    EXPECT_EQ(h->logicalIndexAt(1), 2);
    auto* model = Table()->Model();
    EXPECT_EQ(model->data(model->index(1, 2, {}), Qt::DisplayRole).toString(), U("Pszenica durum"));
    const int before = h->sectionSize(2);
    const int tableBefore = Table()->width();
    w->resize(w->width() + 100, w->height());
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0), 100);
    EXPECT_EQ(h->sectionSize(1), 125);
    // The table takes its share of the 100 pixels, the tree panel the rest.
    EXPECT_GT(Table()->width(), tableBefore + 50);
    EXPECT_EQ(h->sectionSize(2), before + Table()->width() - tableBefore);
}

TEST_F(WindowTest, ClickingAResultLocatesItInTheTree) {
    Show();
    TreeView()->SetExpanded(TreeNode("02"), true);
    Search("01.11.1");
    ClickRow(0, 1); // 01.11.1, a node with children
    const Node n = TreeNode("01.11.1");
    EXPECT_EQ(TreeView()->FocusedNode(), n);
    EXPECT_TRUE(TreeView()->Selected(n));
    EXPECT_EQ(OpenNodes(), (QStringList{"01", "01.1", "01.11", "01.11.1"}));
    EXPECT_EQ(QApplication::focusWidget(), Table()); // the keyboard focus stays

    // Without the option, branches opened before stay open.
    Find<QCheckBox>("cbCollapseOthers")->setChecked(false);
    TreeView()->SetExpanded(TreeNode("02"), true);
    ClickRow(3); // 01.11.12
    EXPECT_EQ(OpenNodes(), (QStringList{"01", "01.1", "01.11", "01.11.1", "01.11.12", "02"}));
    const Node m = TreeNode("01.11.12");
    EXPECT_TRUE(TreeView()->Selected(m));
    EXPECT_FALSE(TreeView()->Selected(n));

    // A code that is not in the tree changes nothing.
    w->LocateSymbol("99.99.99");
    w->LocateSymbol("");
    EXPECT_EQ(TreeView()->FocusedNode(), m);
    EXPECT_TRUE(TreeView()->Selected(m));
    EXPECT_EQ(OpenNodes().size(), 6);
}

TEST_F(WindowTest, ExpandAndCollapseButtonsKeepMarksBelowAClosedNode) {
    Show();
    Find<QPushButton>("bExpand")->click();
    EXPECT_EQ(OpenNodes().size(), 8591);
    // Closing 01 by the user keeps the marks below it.
    TreeView()->collapse(TreeView()->IndexOf(TreeNode("01")));
    EXPECT_FALSE(Nodes().Expanded(TreeNode("01")));
    EXPECT_TRUE(Nodes().Expanded(TreeNode("01.1")));
    TreeView()->expand(TreeView()->IndexOf(TreeNode("01")));
    EXPECT_TRUE(TreeView()->isExpanded(TreeView()->IndexOf(TreeNode("01.1"))));
    Find<QPushButton>("bCollapse")->click();
    EXPECT_TRUE(OpenNodes().isEmpty());
    TreeView()->expand(TreeView()->IndexOf(TreeNode("01")));
    EXPECT_FALSE(TreeView()->isExpanded(TreeView()->IndexOf(TreeNode("01.1"))));
}

// ---- about panel, links, menus ----

TEST_F(WindowTest, AboutPanelIsPlacedByTheOuterSize) {
    Show();
    auto expected = [this] {
        const QRect outer = w->frameGeometry();
        return QPoint((outer.width() - 394) / 2, (outer.height() - 224) / 2);
    };
    w->resize(800, 500);
    QApplication::processEvents();
    EXPECT_FALSE(Find<QFrame>("PanelAbout")->isVisible());
    Find<QToolButton>("bAbout")->click();
    EXPECT_TRUE(Find<QFrame>("PanelAbout")->isVisible());
    EXPECT_EQ(Find<QFrame>("PanelAbout")->pos(), expected());
    w->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(Find<QFrame>("PanelAbout")->pos(), expected());
    // Smaller than the panel: negative positions, cut off at left and top.
    w->setMinimumSize(0, 0);
    w->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(Find<QFrame>("PanelAbout")->pos(), expected());
    EXPECT_LT(Find<QFrame>("PanelAbout")->x(), 0);
    Find<QToolButton>("bAbout")->click();
    EXPECT_TRUE(Find<QFrame>("PanelAbout")->isVisible());
    Find<QPushButton>("bAboutClose")->click();
    EXPECT_FALSE(Find<QFrame>("PanelAbout")->isVisible());
    w->resize(700, 400);
    QApplication::processEvents();
    EXPECT_FALSE(Find<QFrame>("PanelAbout")->isVisible());
    // Not modal: a search runs while it is shown.
    Find<QToolButton>("bAbout")->click();
    Search("01");
    EXPECT_GT(Rows(), 0);
}

TEST_F(WindowTest, AboutPanelClosesWithEscOrAClickOutsideIt) {
    Show();
    auto* panel = Find<QFrame>("PanelAbout");
    // Esc from the search box, and from the results table, whose Esc would
    // otherwise take the focus to the search box.
    for (QWidget* focus : {static_cast<QWidget*>(Box()->lineEdit()), static_cast<QWidget*>(Table())}) {
        focus->setFocus();
        Find<QToolButton>("bAbout")->click();
        ASSERT_TRUE(panel->isVisible()) << focus->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible()) << focus->objectName().toStdString();
    }
    // Esc with the panel closed does what it did.
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Escape);
    EXPECT_TRUE(Box()->lineEdit()->hasFocus());
    // A click on the panel leaves it open; one outside it closes it, and
    // does what it does: here, selects the search box's text.
    Find<QToolButton>("bAbout")->click();
    QTest::mouseClick(Find<QLabel>("LabelData"), Qt::LeftButton);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(panel->isVisible());
    // The left of the table lies beside the panel.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, QPoint(5, Table()->viewport()->height() - 5));
    EXPECT_FALSE(panel->isVisible());
    Find<QToolButton>("bAbout")->click();
    QTest::mouseClick(Find<QPushButton>("bSearch"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    // Closed, the panel takes no key and no click.
    Search("01.11");
    EXPECT_GT(Rows(), 0);
}

TEST_F(WindowTest, LinksOpenTheirHint) {
    Show();
    Find<QToolButton>("bAbout")->click();
    QTest::mouseClick(Find<QLabel>("Label8"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>("Label7"), Qt::LeftButton);
    EXPECT_EQ(sys.opened, (QStringList{Find<QLabel>("Label8")->toolTip(), Find<QLabel>("Label7")->toolTip()}));
    EXPECT_TRUE(sys.opened[0].startsWith("https://"));
    // A link looks like one: blue text, underlined along its whole width,
    // under a pointing hand.
    for (const char* name : {"Label7", "Label8"}) {
        QLabel* link = Find<QLabel>(name);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << name;
        const QImage image = link->grab().toImage();
        auto blue = [&](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.blue() > 200 && c.red() < 90 && c.green() < 90;
        };
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) run += blue(x, y) ? 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_GT(longest, image.width() * 8 / 10) << name;
    }
}

TEST_F(WindowTest, ExportMenusOpenJustBelowTheirButton) {
    Show();
    w->move(10, 10);
    QApplication::processEvents();
    for (auto [button, menu] : {std::pair<QAbstractButton*, QMenu*>{Find<QPushButton>("bPopUpCopy"), Find<QMenu>("PopupCopy")},
                                std::pair<QAbstractButton*, QMenu*>{Find<QPushButton>("bCopyTree"), Find<QMenu>("PopupTree")}}) {
        button->click();
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(1, button->height() + 1)));
        menu->hide();
        // A right click opens the same menu at the mouse.
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 6), button->mapToGlobal(QPoint(5, 6)));
        QApplication::sendEvent(button, &right);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(5, 6)));
        menu->hide();
    }
    QStringList captions;
    for (QAction* a : Find<QMenu>("PopupCopy")->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, (QStringList{U("kopiuj tabelę do schowka"), U("kopiuj tekst do schowka"), "-",
                                     U("zapisz tabelę do pliku"), U("zapisz tekst do pliku")}));
    // bPopUpCopy keeps its place when the window grows.
    const QPoint place = Find<QPushButton>("bPopUpCopy")->pos();
    w->resize(w->width() + 150, w->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(Find<QPushButton>("bPopUpCopy")->pos(), place);
    EXPECT_EQ(Find<QPushButton>("bPopUpCopy")->geometry(), QRect(395, 93, 36, 31));
}

// ---- export ----

TEST_F(WindowTest, TableSavedAsCodePage1250WithCrLf) {
    Show();
    Search("01.11.11");
    const QString file = sys.folder.filePath("out/tabela.txt");
    QDir(sys.folder.path()).mkdir("out");
    sys.dialogAnswer = file;
    Item(ExportMenus::SaveTable)->trigger();
    const QByteArray bytes = ReadFile(file);
    const QByteArray expected = QByteArray("01.11.11\t\tPszenica durum\r\n"
                                           "01.11.11.0\t01.11.11*\tPszenica durum\r\n"
                                           "01.11.11.0\t01.11.11*\tPszenica durum\r\n"
                                           "01.64.10.0\t01.11.11*\tUs\xB3ugi zwi\xB9zane z obr\xF3" "bk\xB9 nasion dla cel\xF3w rozmna\xBF"
                                           "ania ro\x9Clin\r\n");
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(sys.dialogFolders, QStringList{QDir::toNativeSeparators(sys.folder.path()) + QDir::separator()});
    EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.filePath("out")) + QDir::separator());
    EXPECT_EQ(sys.beeps, 1);

    // The next save of any text opens there; saving over a file replaces it.
    Search("nic takiego");
    Item(ExportMenus::SaveTable)->trigger();
    EXPECT_EQ(sys.dialogFolders.last(), w->Exports().LastFolder());
    EXPECT_EQ(ReadFile(file), QByteArray());
    EXPECT_EQ(sys.beeps, 2);
}

TEST_F(WindowTest, CancelledOrFailedSavesWriteNothing) {
    Show();
    Search("pszenica");
    w->Exports().SetLastFolder("/remembered/");
    sys.dialogAnswer.clear();
    Item(ExportMenus::SaveReport)->trigger();
    EXPECT_EQ(w->Exports().LastFolder(), "/remembered/");
    EXPECT_EQ(sys.beeps, 1);
    EXPECT_TRUE(sys.errors.isEmpty());

    sys.dialogAnswer = sys.folder.filePath("no-such-folder/x.txt");
    Item(ExportMenus::SaveTable)->trigger();
    ASSERT_EQ(sys.errors.size(), 1);
    EXPECT_TRUE(sys.errors[0].startsWith("Cannot create file \"" + QDir::toNativeSeparators(sys.dialogAnswer) + "\". "))
        << sys.errors[0].toStdString();
    EXPECT_EQ(w->Exports().LastFolder(), "/remembered/");
    EXPECT_EQ(sys.beeps, 1);
    EXPECT_FALSE(QFile::exists(sys.dialogAnswer));
}

// The program's own save dialog, answered as a user would: a file that
// exists is chosen; asked whether to replace it, the user says yes, or says
// no and then cancels the dialog.
TEST_F(WindowTest, SavingOntoAnExistingFileAsksFirstAndNoKeepsTheFile) {
    Show();
    Search("01.11.11");
    QDir(sys.folder.path()).mkdir("out");
    const QString file = sys.folder.filePath("out/stary.txt");
    const QString remembered = QDir::toNativeSeparators(sys.folder.path()) + QDir::separator();
    sys.realDialog = true;
    for (bool replace : {false, true}) {
        WriteFile(file, "old bytes\r\n\xB9");
        w->Exports().SetLastFolder(remembered);
        QStringList questions;
        bool dialogStillOpen = false;
        // In the dialog's own loop: pick the file and press "Save"; the
        // question comes up in a loop of its own, where the second timer
        // answers it.
        QTimer::singleShot(100, w.get(), [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setText(file);
            QTimer::singleShot(100, w.get(), [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                questions << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_TRUE(buttons && buttons->button(QDialogButtonBox::Save));
            buttons->button(QDialogButtonBox::Save)->click();
            dialogStillOpen = dialog->isVisible();
            if (dialogStillOpen) dialog->reject();
        });
        Item(ExportMenus::SaveTable)->trigger();
        ASSERT_EQ(questions.size(), 1) << replace;
        EXPECT_TRUE(questions[0].contains("stary.txt")) << questions[0].toStdString();
        EXPECT_EQ(dialogStillOpen, !replace);
        if (replace) {
            EXPECT_TRUE(ReadFile(file).startsWith("01.11.11\t\tPszenica durum\r\n"));
            EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.filePath("out")) + QDir::separator());
        } else {
            EXPECT_EQ(ReadFile(file), QByteArray("old bytes\r\n\xB9"));
            EXPECT_EQ(w->Exports().LastFolder(), remembered);
            EXPECT_FALSE(NoticeLabel()->isVisible());
        }
    }
    EXPECT_TRUE(sys.errors.isEmpty());
}

// The three saves in each encoding: code page 1250 as ever, or UTF-8
// without a byte order mark; CR LF either way, and the clipboard the same.
TEST_F(WindowTest, SavesWriteTheChosenEncodingAndTheClipboardStaysUnicode) {
    Show();
    Search("01.64.10");
    w->LocateSymbol("01.64.10.0");
    const QString file = sys.folder.filePath("zapis.txt");
    sys.dialogAnswer = file;
    // The row with Polish letters, in code page 1250.
    const QByteArray row = "Us\xB3ugi zwi\xB9zane z obr\xF3" "bk\xB9 nasion dla cel\xF3w rozmna\xBF" "ania ro\x9Clin";
    const QByteArray rowUtf8 = U("Usługi związane z obróbką nasion dla celów rozmnażania roślin").toUtf8();
    struct Case { ExportMenus::Item save, copy; const char* name; };
    const Case cases[] = {{ExportMenus::SaveTable, ExportMenus::CopyTable, "table"},
                          {ExportMenus::SaveReport, ExportMenus::CopyReport, "report"},
                          {ExportMenus::SaveTree, ExportMenus::CopyTree, "tree"}};
    for (const Case& c : cases) {
        Pages()->setCurrentIndex(ResultPages::OptionsPage);
        QTest::mouseClick(Find<QRadioButton>("rbSaveCp1250"), Qt::LeftButton);
        Item(c.save)->trigger();
        const QByteArray cp1250 = ReadFile(file);
        EXPECT_TRUE(cp1250.contains(row + "\r\n")) << c.name;
        QTest::mouseClick(Find<QRadioButton>("rbSaveUtf8"), Qt::LeftButton);
        EXPECT_FALSE(Find<QRadioButton>("rbSaveCp1250")->isChecked());
        Item(c.save)->trigger();
        const QByteArray utf8 = ReadFile(file);
        EXPECT_TRUE(utf8.contains(rowUtf8 + "\r\n")) << c.name;
        EXPECT_FALSE(utf8.startsWith("\xEF\xBB\xBF")) << c.name;
        // The same text: the code page 1250 file read as such is the UTF-8 file.
        EXPECT_EQ(QByteArray::fromStdString(cp1250::ToUtf8(cp1250.toStdString())), utf8) << c.name;
        EXPECT_EQ(utf8.count("\r\n"), utf8.count('\n')) << c.name;
        Item(c.copy)->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), utf8) << c.name;
    }
    EXPECT_TRUE(sys.errors.isEmpty());
}

// The encoding starts as the system's own, and is kept in the settings file
// only once it differs from that or the file names it.
// A large file is written a part at a time: the same bytes as at once, in
// either encoding, with a call between each two parts (where the window
// answers).
TEST(WriteTextFile, WritesAPartAtATimeTheBytesOfTheWhole) {
    QTemporaryDir folder;
    const QString file = folder.filePath("parts.txt");
    const std::string text = "J\xEA" "czmie\xF1, \xBFyto\r\n01.11.11\tPszenica durum\r\n"; // 41 bytes
    struct Case { std::size_t partSize; int between; };
    for (FileEncoding encoding : {FileEncoding::Cp1250, FileEncoding::Utf8}) {
        const std::string whole = EncodeText(text, encoding);
        for (const Case c : {Case{4 << 20, 0}, Case{41, 0}, Case{40, 1}, Case{5, 8}, Case{1, 40}}) {
            int calls = 0;
            exporting::WriteTextFile(file, text, encoding, [&calls] { ++calls; }, c.partSize);
            EXPECT_EQ(ReadFile(file).toStdString(), whole) << c.partSize;
            EXPECT_EQ(calls, c.between) << c.partSize;
        }
    }
}

TEST_F(WindowTest, TheSaveEncodingStartsAsTheSystemsAndIsKeptInTheSettings) {
    EXPECT_EQ(window::Platform::System().fileEncoding(), SystemFileEncoding());
#ifdef _WIN32
    EXPECT_EQ(SystemFileEncoding(), FileEncoding::Cp1250);
#else
    EXPECT_EQ(SystemFileEncoding(), FileEncoding::Utf8);
#endif
    auto checked = [this] {
        return Find<QRadioButton>("rbSaveUtf8")->isChecked() ? FileEncoding::Utf8 : FileEncoding::Cp1250;
    };
    for (FileEncoding system : {FileEncoding::Cp1250, FileEncoding::Utf8}) {
        sys.encoding = system;
        QFile::remove(sys.SettingsFile());
        Create();
        EXPECT_EQ(checked(), system);
        EXPECT_NE(Find<QRadioButton>("rbSaveUtf8")->isChecked(), Find<QRadioButton>("rbSaveCp1250")->isChecked());
        w->close();
        EXPECT_FALSE(ReadFile(sys.SettingsFile()).contains("SaveEncoding"));
        w.reset();
        // The other one chosen: written, and read again.
        const FileEncoding other = system == FileEncoding::Utf8 ? FileEncoding::Cp1250 : FileEncoding::Utf8;
        Create();
        Find<QRadioButton>(other == FileEncoding::Utf8 ? "rbSaveUtf8" : "rbSaveCp1250")->click();
        w->close();
        EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains(
            QByteArray("SaveEncoding=") + (other == FileEncoding::Utf8 ? "utf8" : "cp1250") + "\r\n"));
        w.reset();
        Create();
        EXPECT_EQ(checked(), other);
        w.reset();
    }
    // A value the program does not know reads as the system's.
    sys.encoding = FileEncoding::Utf8;
    for (const char* bad : {"utf-8", "UTF8", "", "1250", "cp"}) {
        WriteFile(sys.SettingsFile(), QByteArray("[Options]\r\nSaveEncoding=") + bad + "\r\n");
        Create();
        EXPECT_EQ(checked(), FileEncoding::Utf8) << bad;
        w.reset();
    }
}

// A large result is copied or saved a part at a time under a progress
// dialog, the window answering between the parts: the same bytes as at once,
// and nothing at all when the user cancels.
TEST_F(WindowTest, LargeExportsGoAPartAtATimeAndCanBeCancelled) {
    Show();
    Search("a"); // 8170 rows
    const ExportMenus::Item items[] = {ExportMenus::CopyTable, ExportMenus::CopyReport, ExportMenus::SaveTable,
                                       ExportMenus::SaveReport};
    std::map<int, QByteArray> atOnce;
    sys.dialogAnswer = sys.folder.filePath("wyniki.txt");
    auto exported = [&](ExportMenus::Item item) {
        QGuiApplication::clipboard()->setText("clipboard before");
        QFile::remove(sys.dialogAnswer);
        Item(item)->trigger();
        return item == ExportMenus::CopyTable || item == ExportMenus::CopyReport
                   ? QByteArray(cp1250::FromUtf16(QGuiApplication::clipboard()->text().toStdU16String()).c_str())
                   : ReadFile(sys.dialogAnswer);
    };
    for (ExportMenus::Item item : items) atOnce[item] = exported(item);
    w->Exports().SetProgressFrom(1000);
    for (ExportMenus::Item item : items) {
        SCOPED_TRACE(item);
        // The window answers between the parts: a timer runs meanwhile.
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(0);
        EXPECT_EQ(exported(item), atOnce[item]);
        EXPECT_GT(ticks, 0);
        EXPECT_GT(atOnce[item].count("\r\n"), 8000);
        // Cancelled in the dialog: nothing copied or saved.
        QTimer::singleShot(0, [this] {
            if (auto* progress = w->findChild<QProgressDialog*>("ExportProgress")) progress->cancel();
        });
        EXPECT_EQ(exported(item), item == ExportMenus::CopyTable || item == ExportMenus::CopyReport
                                      ? QByteArray("clipboard before")
                                      : QByteArray("<missing>"));
        EXPECT_FALSE(w->findChild<QProgressDialog*>("ExportProgress"));
    }
}

TEST_F(WindowTest, ReportExportTakesTheMemoAsTheUserLeftIt) {
    Show();
    Search("05.1");
    // A key that changes the report makes it an editor of its whole text.
    w->Results().EditReport();
    Find<QPlainTextEdit>("mResultsEdit")->appendPlainText(U("dopisane ręcznie"));
    Item(ExportMenus::CopyReport)->trigger();
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith("2008         2004             grupowanie\r\n"));
    EXPECT_TRUE(clip.endsWith(U("dopisane ręcznie\r\n")));
    EXPECT_EQ(clip.count("\r\n"), 8);
    EXPECT_FALSE(Find<QPlainTextEdit>("mResultsEdit")->textCursor().hasSelection());
    EXPECT_EQ(Find<QPlainTextEdit>("mResultsEdit")->textCursor().position(), 0);
    EXPECT_EQ(w->Exports().LastFolder(), "");
    EXPECT_EQ(sys.beeps, 1);

    sys.dialogAnswer = sys.folder.filePath("raport.txt");
    Item(ExportMenus::SaveReport)->trigger();
    EXPECT_EQ(ReadFile(sys.dialogAnswer), cp1250::FromUtf16(clip.toStdU16String()).c_str());
}

TEST_F(WindowTest, EmptyExportsLeaveTheClipboardAndWriteEmptyFiles) {
    Show();
    Item(ExportMenus::CopyTable)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "clipboard before");
    sys.dialogAnswer = sys.folder.filePath("pusta.txt");
    Item(ExportMenus::SaveTable)->trigger();
    EXPECT_TRUE(QFile::exists(sys.dialogAnswer));
    EXPECT_EQ(ReadFile(sys.dialogAnswer).size(), 0);
    EXPECT_EQ(sys.beeps, 2);
}

TEST_F(WindowTest, TreeExportFollowsTheOpenBranches) {
    Show();
    Item(ExportMenus::CopyTree)->trigger();
    QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(lines.size(), 89); // 88 lines and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], U("01\tPRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE"));
    // 01 closed while 01.1 stays marked open.
    w->LocateSymbol("01.1");
    TreeView()->collapse(TreeView()->IndexOf(TreeNode("01")));
    Item(ExportMenus::CopyTree)->trigger();
    lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_EQ(lines[0].left(3), "01\t");
    EXPECT_TRUE(lines[1].startsWith("    01.11\t")) << lines[1].toStdString();
}

// ---- settings and placement ----

TEST_F(WindowTest, SettingsSurviveARestart) {
    Show();
    EXPECT_FALSE(QFile::exists(sys.SettingsFile()));
    Search("pszenica");
    Box()->setEditText(U("typed, not searched: żyto"));
    Find<QCheckBox>("cbCollapseOthers")->setChecked(false);
    w->Exports().SetLastFolder(QDir::toNativeSeparators(sys.folder.path()) + QDir::separator());
    // The options and the placement go into the file in one write.
    const std::size_t writes = settings::IniFile::FilesWritten();
    w->close();
    EXPECT_EQ(settings::IniFile::FilesWritten() - writes, 1u);
    EXPECT_FALSE(w->isVisible());
    const QByteArray file = ReadFile(sys.SettingsFile());
    EXPECT_TRUE(file.startsWith("[Main]\r\nLast=typed, not searched: \xBFyto\r\nLastFolder=" +
                                w->Exports().LastFolder().toUtf8() + "\r\n\r\n[Options]\r\ncbCollapseOthers=0\r\ncbIgnoreDiacritics=0\r\n\r\n[FormMain]\r\nTop="))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith("State=normal\r\n"));
    const QRect placed = w->frameGeometry();
    w.reset();

    Create();
    EXPECT_EQ(w->Search().Text(), U("typed, not searched: żyto"));
    EXPECT_FALSE(Find<QCheckBox>("cbCollapseOthers")->isChecked());
    EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(sys.folder.path()) + QDir::separator());
    EXPECT_TRUE(w->Search().History().isEmpty());
    Show();
    EXPECT_EQ(w->frameGeometry(), placed);
}

// The tree panel keeps its share of the width (232 of the 672 pixels of
// the design) when the window grows or shrinks; a drag of the handle sets
// another share, which the settings file keeps.
TEST_F(WindowTest, TheTreePanelKeepsItsShareOfTheWidthAndADraggedShareIsKept) {
    Show();
    auto* splitter = Find<QSplitter>("Splitter1");
    auto treeWidth = [&] { return w->Tree().width(); };
    auto settle = [&](int width) {
        w->resize(width, 500);
        QApplication::processEvents();
        EXPECT_EQ(splitter->width(), width);
    };
    EXPECT_EQ(treeWidth(), 232);
    for (int width : {1280, 900, 672, 1000}) {
        settle(width);
        EXPECT_NEAR(treeWidth(), width * 232.0 / 672, 1) << width;
    }
    // The user drags the handle to leave the tree 500 of the 1000 pixels.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const QPoint to = grip + QPoint(treeWidth() - 500, 0); // leftwards widens the tree
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    EXPECT_NEAR(treeWidth(), 500, 2);
    settle(1400);
    EXPECT_NEAR(treeWidth(), 700, 3);
    w->close();
    const int share = settings::IniFile(sys.SettingsFile().toStdString()).ReadInteger("Options", "TreeShare", 0);
    EXPECT_NEAR(share, 500, 2);
    w.reset();
    // After a restart, at the window's design width.
    WriteFile(sys.SettingsFile(), "[Options]\r\nTreeShare=500\r\n");
    Show();
    EXPECT_EQ(Find<QSplitter>("Splitter1")->width(), 672);
    EXPECT_EQ(w->Tree().width(), 336);
    w.reset();
    // A share the program cannot take reads as the design's.
    for (const char* bad : {"abc", "0", "20", "999", "2000", "-345", "12x", "", "0x200"}) {
        WriteFile(sys.SettingsFile(), QByteArray("[Options]\r\nTreeShare=") + bad + "\r\n");
        Show();
        EXPECT_EQ(w->Tree().width(), 232) << bad;
        w.reset();
    }
}

TEST_F(WindowTest, PlacementIsBroughtOntoTheScreenAndMaximizedComesBack) {
    WriteFile(sys.SettingsFile(), "[FormMain]\r\nTop=1081\r\nLeft=2000\r\nWidth=700\r\nHeight=5000\r\nState=maximized\r\n");
    Create();
    EXPECT_EQ(w->frameGeometry().top(), 1);
    EXPECT_EQ(w->frameGeometry().left(), 80);
    EXPECT_EQ(w->frameGeometry().height(), 1080);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowTest, RefusedSettingsWriteIsShownAndTheWindowStillCloses) {
    WriteFile(sys.SettingsFile(), "[Main]\r\nLast=kept\r\n");
    QFile::setPermissions(sys.SettingsFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    Show();
    w->close();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(sys.errors.size(), 1);
    EXPECT_EQ(sys.errors[0], "Unable to write to " + QDir::toNativeSeparators(sys.SettingsFile()));
    EXPECT_EQ(ReadFile(sys.SettingsFile()), "[Main]\r\nLast=kept\r\n");
    QFile::setPermissions(sys.SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
}

// ---- controls ----

TEST_F(WindowTest, EnterFromControlsThatDoNotUseItRunsTheSearch) {
    Show();
    struct Case {
        const char* name;
        QWidget* control;
        ResultPages::Page page; // the page shown meanwhile
        int rows;               // results after Enter: 5 when it ran the search
    };
    QCheckBox* option = Find<QCheckBox>("cbCollapseOthers");
    const Case cases[] = {
        {"check box", option, ResultPages::OptionsPage, 5},
        {"tree button", Find<QPushButton>("bCollapse"), ResultPages::TablePage, 5},
        // These use Enter themselves: a tab shows its page, the results
        // table opens the tree at its focused row.
        {"tab (shows its page)", Pages()->TabButton(1), ResultPages::TablePage, 0},
        {"results table (locates its row)", Table(), ResultPages::TablePage, 0},
        {"classification tree", TreeView(), ResultPages::TablePage, 5},
        {"report (Enter starts a new line there)", Find<window::ReportView>("mResults"), ResultPages::ReportPage, 0},
    };
    for (const Case& c : cases) {
        w->Results().Table().Clear();
        w->Search().SetText("pszenica");
        w->Results().ShowPage(c.page);
        c.control->setFocus();
        const bool checked = option->isChecked();
        QTest::keyClick(c.control, Qt::Key_Return);
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_EQ(option->isChecked(), checked) << c.name;
    }
    // The search box runs it once.
    const auto history = w->Search().History().size();
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(w->Search().History().size(), history + 1);
}

TEST_F(WindowTest, SearchButtonKeepsNinePixelsAllRoundInsideTheTopBand) {
    Show();
    for (int width : {672, 900}) {
        w->resize(width, 343);
        QApplication::processEvents();
        EXPECT_EQ(Find<QPushButton>("bSearch")->geometry(), QRect(Find<QFrame>("PanelTop")->width() - 9 - 153, 9, 153, 89 - 18)) << width;
        EXPECT_EQ(Box()->geometry().right() + 1 + 9, Find<QPushButton>("bSearch")->geometry().left()) << width;
    }
}

TEST_F(WindowTest, TabsAreButtonsThatWrapIntoRowsWhenNarrow) {
    Show();
    auto tab = [this](int i) { return Pages()->TabButton(i); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tab(i)->size(), QSize(128, 32));
        EXPECT_TRUE(tab(i)->isCheckable());
        EXPECT_EQ(tab(i)->isChecked(), i == 0);
    }
    // Wide enough: one row; the export button stands just right of it.
    EXPECT_EQ(tab(1)->y(), tab(0)->y());
    EXPECT_EQ(tab(2)->y(), tab(0)->y());
    EXPECT_LE(tab(2)->mapTo(w.get(), QPoint(128, 0)).x(), Find<QPushButton>("bPopUpCopy")->x());

    // Clicking a tab shows its page.
    QTest::mouseClick(tab(2), Qt::LeftButton);
    EXPECT_EQ(w->Results().CurrentPage(), ResultPages::OptionsPage);
    EXPECT_EQ(Pages()->currentWidget(), Find<QWidget>("OptionsPage"));
    EXPECT_TRUE(tab(2)->isChecked());
    EXPECT_FALSE(tab(0)->isChecked());

    // Narrow: as many rows as needed, every tab whole, the page below them.
    w->resize(380, 343);
    QApplication::processEvents();
    const int width = Pages()->width();
    ASSERT_LT(width, 2 * 128);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(tab(i)->x(), 0) << i;
        EXPECT_LE(tab(i)->x() + 128, width) << i;
        if (i > 0) {
            EXPECT_GT(tab(i)->y(), tab(i - 1)->y()) << i;
        }
    }
    EXPECT_GE(Find<QWidget>("OptionsPage")->mapTo(Pages(), QPoint(0, 0)).y(), tab(2)->mapTo(Pages(), QPoint(0, 32)).y());
    EXPECT_TRUE(Find<QCheckBox>("cbCollapseOthers")->isVisible());
}

TEST_F(WindowTest, ResultsHeaderHasTheButtonShadowColour) {
    Show();
    QHeaderView* header = Table()->horizontalHeader();
    const QImage image = header->grab().toImage();
    const QColor shadow = Table()->palette().color(QPalette::Dark);
    // Right parts of the sections, away from their captions.
    for (int s = 0; s < 3; ++s) {
        const int x = header->sectionViewportPosition(s) + header->sectionSize(s) - 12;
        EXPECT_EQ(image.pixelColor(x, header->height() / 2).rgb(), shadow.rgb()) << s;
    }
}

TEST_F(WindowTest, CutRowsAndNodesShowTheirWholeTextAsAHint) {
    Show();
    auto hintAt = [](QAbstractItemView* control, const QModelIndex& i) {
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
        const QPoint p = control->visualRect(i).center();
        QHelpEvent e(QEvent::ToolTip, p, control->viewport()->mapToGlobal(p));
        QApplication::sendEvent(control->viewport(), &e);
        return (QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString();
    };
    // The tree column is narrower than the long top-level texts.
    const QModelIndex longNode = TreeView()->IndexOf(TreeNode("01"));
    const QModelIndex shortNode = TreeView()->IndexOf(TreeNode("11"));
    EXPECT_TRUE(TreeView()->TextCut(longNode));
    EXPECT_EQ(hintAt(TreeView(), longNode), "01  PRODUKTY ROLNICTWA I ŁOWIECTWA ORAZ USŁUGI WSPOMAGAJĄCE\n01");
    EXPECT_FALSE(TreeView()->TextCut(shortNode));
    EXPECT_EQ(hintAt(TreeView(), shortNode), "");
    // Scrolled sideways, a node's start is cut too.
    TreeView()->horizontalScrollBar()->setValue(30);
    EXPECT_TRUE(TreeView()->TextCut(shortNode));
    EXPECT_EQ(hintAt(TreeView(), shortNode), "11  NAPOJE\n11");
    TreeView()->horizontalScrollBar()->setValue(0);
    // A node deeper down: its whole text over the path of symbols to it.
    const Node deep = TreeNode("01.11.2");
    views::ExpandPath(*TreeView(), deep);
    TreeView()->SetFocusedNode(deep);
    const std::string deepText = TreeView()->OnGetText()(deep, 0).toStdString();
    EXPECT_TRUE(TreeView()->TextCut(TreeView()->IndexOf(deep)));
    EXPECT_EQ(hintAt(TreeView(), TreeView()->IndexOf(deep)), deepText + "\n01 › 01.1 › 01.11 › 01.11.2");
    TreeView()->FullCollapse();
    TreeView()->horizontalScrollBar()->setValue(0);

    // Results table: a description longer than its column, and a short code.
    Search("01.11.20.0");
    ASSERT_EQ(Rows(), 1);
    const QModelIndex desc = Table()->Model()->index(0, 2, {});
    const QModelIndex code = Table()->Model()->index(0, 0, {});
    EXPECT_TRUE(Table()->TextCut(desc));
    EXPECT_EQ(hintAt(Table(), desc), "Kukurydza, z wyłączeniem kukurydzy cukrowej i pastewnej");
    EXPECT_EQ(hintAt(Table(), code), "");

    // The hint can be made richer (a node's path, say) by its hook.
    TreeView()->OnGetHint() = [](Node, int, bool cut) { return cut ? QString("cut") : QString("whole"); };
    EXPECT_EQ(hintAt(TreeView(), shortNode), "whole");
    EXPECT_EQ(hintAt(TreeView(), longNode), "cut");
}

TEST_F(WindowTest, LocatingCentresTheNodeAndKeepsTheLeftEdge) {
    Show();
    TreeView()->horizontalScrollBar()->setValue(40);
    w->LocateSymbol("20.14.11.0");
    const Node n = TreeNode("20.14.11.0");
    const QRect row = TreeView()->visualRect(TreeView()->IndexOf(n));
    const int middle = TreeView()->viewport()->height() / 2;
    EXPECT_LE(std::abs(row.center().y() - middle), row.height()) << row.center().y() << " " << middle;
    // The node's line fits at the left edge: no sideways scrolling, the
    // lines above keep their codes.
    EXPECT_EQ(TreeView()->horizontalScrollBar()->value(), 0);

    for (QPushButton* button : {Find<QPushButton>("bExpand"), Find<QPushButton>("bCollapse")}) {
        TreeView()->horizontalScrollBar()->setValue(60);
        button->click();
        EXPECT_EQ(TreeView()->horizontalScrollBar()->value(), 0) << button->objectName().toStdString();
    }
}

TEST(SidewaysOffset, OnlyAsFarAsNeededToShowTheStartOfTheLine) {
    struct Case {
        int current, lineStart, head, view, want;
    };
    const Case cases[] = {
        {0, 100, 97, 217, 0},     // fits at the left edge: stays there
        {40, 100, 97, 217, 40},   // already in view: stays
        {120, 100, 97, 217, 100}, // the start is left of the view: to the start
        {0, 200, 97, 217, 80},    // the head runs out on the right: just enough
        {0, 300, 217, 217, 300},  // the head is as wide as the view
        {50, 0, 97, 217, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(views::SidewaysOffsetToShow(c.current, c.lineStart, c.head, c.view), c.want)
            << c.current << " " << c.lineStart;
}

TEST_F(WindowTest, OpeningANodeBringsItsChildrenIntoView) {
    Show();
    const QRect view = TreeView()->viewport()->rect();
    for (const char* code : {"20", "46"}) {
        Find<QPushButton>("bCollapse")->click();
        const QModelIndex node = TreeView()->IndexOf(TreeNode(code));
        TreeView()->scrollTo(node, QAbstractItemView::PositionAtBottom);
        ASSERT_GT(TreeView()->visualRect(node).top(), view.height() / 2) << code;
        // The user opens it (a click on its branch mark or a cursor key).
        TreeView()->expand(node);
        const int children = TreeView()->Model()->rowCount(node);
        const QRect nodeRow = TreeView()->visualRect(node);
        const QRect last = TreeView()->visualRect(TreeView()->Model()->index(children - 1, 0, node));
        EXPECT_TRUE(view.contains(nodeRow.topLeft()) && nodeRow.bottom() <= view.bottom()) << code;
        // Every child in view, or as many as fit below the node at the top.
        EXPECT_TRUE(last.bottom() <= view.bottom() || nodeRow.top() == 0) << code;
        EXPECT_EQ(TreeView()->horizontalScrollBar()->value(), 0);
    }
}

TEST(SaveDialog, AllFilesListsNamesWithoutADotToo) {
    QTemporaryDir folder;
    for (const char* name : {"a.txt", "b.csv", "README"}) WriteFile(folder.filePath(name), "x");
    QFileDialog dialog;
    window::ConfigureSaveDialog(dialog, folder.path());
    dialog.show();
    auto* list = dialog.findChild<QListView*>("listView");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_TRUE(list && types);
    auto listed = [&] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r) names << list->model()->index(r, 0, root).data().toString();
        names.sort();
        return names;
    };
    QTRY_COMPARE(listed(), QStringList{"a.txt"});
    ASSERT_EQ(types->itemText(1), U("Wszystkie pliki (*.*)"));
    // The user picks "all files" from the list of types.
    types->setCurrentIndex(1);
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    QTRY_COMPARE(listed(), (QStringList{"README", "a.txt", "b.csv"}));
}

TEST(Start, TablesReadBesideTheToolkitsStartAreTheSameAndKeepTheirErrors) {
    window::EarlyStart early(data::BuiltinSource());
    const auto tables = early.TakeTables();
    data::BuiltinEdition direct;
    ASSERT_EQ(tables->positions.RowCount(), direct.positions.RowCount());
    ASSERT_EQ(tables->key.RowCount(), direct.key.RowCount());
    for (std::size_t row : {std::size_t{0}, direct.positions.RowCount() / 2, direct.positions.RowCount() - 1})
        EXPECT_EQ(tables->positions.TextAt(3, row), direct.positions.TextAt(3, row)) << row;
    // A damaged image: the error reaches the window's start as it was thrown.
    const unsigned char cut[] = {3, 0, 1, 0, 5};
    window::EarlyStart broken(data::EditionSource{&data::DefaultEdition(), {{cut, sizeof cut}, data::BuiltinSource().images.key}});
    EXPECT_THROW(broken.TakeTables(), data::ImageError);
    // Every edition given, in order.
    window::EarlyStart both(data::BuiltinEditions());
    const auto all = both.TakeAllTables();
    ASSERT_EQ(all.size(), data::BuiltinEditions().size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(&all[i]->Info(), data::BuiltinEditions()[i].info);
        EXPECT_EQ(all[i]->positions.RowCount(), data::BuiltinEdition(data::BuiltinEditions()[i].info->id).positions.RowCount());
    }
}

TEST(Start, ToolkitTextsArePolishWhereTheTranslationIsInstalled) {
    QTranslator missing;
    QTemporaryDir empty;
    EXPECT_FALSE(window::LoadToolkitTranslation(missing, empty.path()));
    if (!QFile::exists(window::ToolkitTranslationsFolder() + "/qtbase_pl.qm")) GTEST_SKIP() << "qtbase_pl.qm not installed";
    QTranslator polish;
    ASSERT_TRUE(window::LoadToolkitTranslation(polish, window::ToolkitTranslationsFolder()));
    QCoreApplication::installTranslator(&polish);
    const QString saveAs = QFileDialog::tr("Save As");
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCoreApplication::removeTranslator(&polish);
    EXPECT_EQ(saveAs, "Zachowaj jako");
    EXPECT_EQ(cancel, "Anuluj");
}

// An animation cut short by the end of its widget leaves the shared
// animation timer running until queued calls stop it; the program's end
// runs them, so that no timer is left for the thread's clean-up at the exit.
// The timer's state shows through an animation driver of the test's own.
TEST(End, AnAnimationCutShortLeavesNoAnimationTimerRunning) {
    QAnimationDriver driver;
    driver.install();
    auto* widget = new QWidget;
    auto* fade = new QVariantAnimation(widget);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(60000);
    fade->start();
    QTRY_VERIFY(driver.isRunning());
    delete widget;
    EXPECT_TRUE(driver.isRunning()); // only queued to stop
    window::StopIdleAnimationTimer();
    EXPECT_FALSE(driver.isRunning());
    driver.uninstall();
}

TEST_F(WindowTest, WindowHasTheApplicationIconAtEverySize) {
    Create();
    // Until the first paint, the sizes title bars and task bars draw.
    const QList<QSize> early = w->windowIcon().availableSizes();
    for (int s : {16, 24, 32, 48, 64}) EXPECT_TRUE(early.contains(QSize(s, s))) << s;
    EXPECT_FALSE(early.contains(QSize(256, 256)));
    Show();
    const QList<QSize> sizes = w->windowIcon().availableSizes();
    for (int s : {16, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
    EXPECT_EQ(sizes.size(), 7); // each once
    EXPECT_FALSE(window::ApplicationIcon().pixmap(32).isNull());
    // The pictures the window starts with are those the full icon has.
    EXPECT_EQ(w->windowIcon().pixmap(48).toImage(), window::ApplicationIcon().pixmap(48).toImage());
}

int main(int argc, char** argv) {
    taksor::testing::UseOffscreenPlatform();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The window on data converted from a folder's files (taksor --data DIR):
// its tree and its searches come from those tables, not the built-in ones.
TEST_F(WindowTest, ShowsTheTablesItIsGiven) {
    const auto images = taksor::data::ConvertSources(
        "symbol\tdesc\n01\tROŚLINY\n01.1\tZBOŻA\n01.11\tPszenica orkisz\n02\tLASY\n", "a.tsv",
        "n8\tn4\n\t\n01.11\t01.11.1*\n", "b.tsv");
    w = std::make_unique<MainWindow>(sys.Platform(), nullptr,
                                    taksor::data::EditionSource{&taksor::data::DefaultEdition(), images.View()});
    Show();
    EXPECT_EQ(Nodes().TotalCount(), 4);
    EXPECT_NE(TreeNode("01.11"), kNoNode);
    Search("pszenica");
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Report().value(2).toStdString(), "01.11        01.11.1*         Pszenica orkisz");
}

// ---- keyboard ----

TEST_F(WindowTest, KeysBringTheFocusBackToTheSearchBoxWithItsTextSelected) {
    Show();
    QLineEdit* edit = Box()->lineEdit();
    // After a search its text stays selected, so typing replaces it.
    Search(U("pszenica"));
    EXPECT_EQ(edit->selectedText(), U("pszenica"));
    Box()->setFocus();
    QTest::keyClicks(edit, "owies");
    EXPECT_EQ(w->Search().Text(), U("owies"));

    struct Case { const char* name; QWidget* from; QKeySequence keys; };
    const Case cases[] = {
        {"Ctrl+F from the table", Table(), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"F3 from the tree", TreeView(), QKeySequence(Qt::Key_F3)},
        {"F3 from the search button", Find<QPushButton>("bSearch"), QKeySequence(Qt::Key_F3)},
        {"Esc from the table", Table(), QKeySequence(Qt::Key_Escape)},
        {"Esc from the tree", TreeView(), QKeySequence(Qt::Key_Escape)},
    };
    for (const Case& c : cases) {
        edit->deselect();
        c.from->setFocus();
        ASSERT_TRUE(c.from->hasFocus()) << c.name;
        QTest::keySequence(c.from, c.keys);
        EXPECT_TRUE(edit->hasFocus()) << c.name;
        EXPECT_EQ(edit->selectedText(), U("owies")) << c.name;
    }
    // Tab order stays: search box, button.
    Box()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QPushButton>("bSearch"));
}

TEST_F(WindowTest, FocusedRowAndNodeHaveAVisibleFrame) {
    Show();
    Search(U("pszenica"));
    ASSERT_GE(Rows(), 3);
    auto frameShown = [](QAbstractItemView* view, const QModelIndex& i) {
        // The frame's top edge, a few pixels in from the row's start.
        const QImage image = view->viewport()->grab().toImage();
        const QRect r = view->visualRect(i);
        const QColor text = view->palette().color(view->selectionModel()->isSelected(i) ? QPalette::HighlightedText
                                                                                        : QPalette::Text);
        return image.pixelColor(r.left() + 20 * image.devicePixelRatio(), r.top()).rgb() == text.rgb();
    };
    const QModelIndex row1 = Table()->Model()->index(1, 1, {});
    Table()->setFocus();
    EXPECT_FALSE(Table()->ShowsFocusFrame(row1));
    QTest::keyClick(Table(), Qt::Key_Down);
    QTest::keyClick(Table(), Qt::Key_Down);
    ASSERT_EQ(Table()->currentIndex().row(), 1);
    EXPECT_TRUE(Table()->ShowsFocusFrame(row1));
    EXPECT_TRUE(frameShown(Table(), row1));
    EXPECT_FALSE(Table()->ShowsFocusFrame(Table()->Model()->index(0, 1, {})));
    // Without the keyboard focus the view shows no frame.
    Box()->setFocus();
    EXPECT_FALSE(Table()->ShowsFocusFrame(row1));
    EXPECT_FALSE(frameShown(Table(), row1));

    // The tree: the frame stands round the focused node's text.
    TreeView()->setFocus();
    QTest::keyClick(TreeView(), Qt::Key_Down);
    const QModelIndex node = TreeView()->currentIndex();
    ASSERT_TRUE(node.isValid());
    EXPECT_TRUE(TreeView()->ShowsFocusFrame(node));
    EXPECT_TRUE(frameShown(TreeView(), node));
}

// ---- notices ----

TEST_F(WindowTest, EmptyResultShowsANoticeInsideTheTable) {
    Show();
    Search(U("xyzzy"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Table()->EmptyText(), U("Brak wyników dla „xyzzy”"));
    EXPECT_TRUE(StatusText().endsWith(U("] Znaleziono 0 rekordów")));
    // Painted inside the table: the empty grid is no longer of one colour.
    const QImage shot = Table()->viewport()->grab().toImage();
    const QColor base = shot.pixelColor(1, shot.height() - 2);
    bool drawn = false;
    for (int y = 0; y < 40 && !drawn; ++y)
        for (int x = 0; x < shot.width() && !drawn; ++x) drawn = shot.pixelColor(x, y) != base;
    EXPECT_TRUE(drawn);
    // A search that finds something, and a blank one, take it away.
    Search(U("owies"));
    EXPECT_EQ(Table()->EmptyText(), QString());
    Search(U("xyzzy"));
    Search(U("  "));
    EXPECT_EQ(Table()->EmptyText(), QString());
}

TEST_F(WindowTest, CopiesAndSavesShowABriefNoticeBesideTheirButton) {
    Show();
    w->Exports().SetNoticeTime(200);
    Search(U("pszenica"));
    const int rows = Rows();
    ASSERT_GE(rows, 5);
    const QString status = StatusText();
    Box()->setFocus();
    auto noticeBelow = [this](QWidget* button) {
        const QPoint buttonAt = button->mapTo(w.get(), QPoint(0, button->height()));
        const QPoint noticeAt = NoticeLabel()->mapTo(w.get(), QPoint(0, 0));
        return std::abs(noticeAt.y() - buttonAt.y()) <= 8 && std::abs(noticeAt.x() - buttonAt.x()) <= 300;
    };
    struct Case { const char* name; QAction* action; QWidget* button; QString text; };
    sys.dialogAnswer = sys.folder.filePath("wyniki.txt");
    const Case cases[] = {
        {"table copy", Item(ExportMenus::CopyTable), Find<QPushButton>("bPopUpCopy"),
         QString("Skopiowano %1 wierszy").arg(rows)},
        {"table save", Item(ExportMenus::SaveTable), Find<QPushButton>("bPopUpCopy"), U("Zapisano: wyniki.txt")},
        {"report copy", Item(ExportMenus::CopyReport), Find<QPushButton>("bPopUpCopy"),
         QString("Skopiowano %1 wierszy").arg(rows + 2)},
        {"tree copy", Item(ExportMenus::CopyTree), Find<QPushButton>("bCopyTree"), {}},
        {"tree save", Item(ExportMenus::SaveTree), Find<QPushButton>("bCopyTree"), U("Zapisano: wyniki.txt")},
    };
    for (const Case& c : cases) {
        c.action->trigger();
        EXPECT_TRUE(NoticeLabel()->isVisible()) << c.name;
        // The tree's count is that of the lines put on the clipboard.
        const QString text = c.text.isEmpty()
            ? QString("Skopiowano %1 wierszy").arg(QGuiApplication::clipboard()->text().count('\n')) : c.text;
        EXPECT_EQ(NoticeLabel()->text(), text) << c.name;
        EXPECT_TRUE(noticeBelow(c.button)) << c.name;
        // The focus stays where it was, and the status line keeps its text.
        EXPECT_TRUE(Box()->lineEdit()->hasFocus()) << c.name;
        EXPECT_EQ(StatusText(), status) << c.name;
        EXPECT_EQ(NoticeLabel()->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !NoticeLabel()->isVisible(); }, 3000)) << c.name;
    }
    // One row: the singular, just below that row.
    ClickRow(2);
    Item(ExportMenus::CopyRow)->trigger();
    EXPECT_EQ(NoticeLabel()->text(), U("Skopiowano 1 wiersz"));
    const QRect row = Table()->visualRect(Table()->Model()->index(2, 0, {}));
    EXPECT_NEAR(NoticeLabel()->mapTo(w.get(), QPoint(0, 0)).y(),
                Table()->viewport()->mapTo(w.get(), row.bottomLeft()).y(), 8);
    // A cancelled save tells nothing.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !NoticeLabel()->isVisible(); }, 3000));
    sys.dialogAnswer.clear();
    Item(ExportMenus::SaveTable)->trigger();
    EXPECT_FALSE(NoticeLabel()->isVisible());
}

// ---- search without Polish letters ----

TEST_F(WindowTest, SearchWithoutPolishLettersIsAnOptionKeptInTheSettings) {
    Show();
    EXPECT_FALSE(Find<QCheckBox>("cbIgnoreDiacritics")->isChecked());
    EXPECT_EQ(Find<QCheckBox>("cbIgnoreDiacritics")->parentWidget(), Find<QWidget>("OptionsPage"));
    // Counts without the option, then with it; code searches stay as they are.
    struct Case { const char* text; };
    const Case cases[] = {
        {"żyto"}, {"zyto"}, {"jeczmien"}, {"jęczmień"}, {"welna"}, {"wełna"}, {"01.11"}, {"01.1_.1"},
    };
    std::map<std::string, int> plain, folded;
    for (const Case& c : cases) {
        Search(U(c.text));
        plain[c.text] = Rows();
    }
    Find<QCheckBox>("cbIgnoreDiacritics")->setChecked(true);
    for (const Case& c : cases) {
        Search(U(c.text));
        folded[c.text] = Rows();
        EXPECT_TRUE(StatusText().contains(QString("] Znaleziono %1 ").arg(Rows()))) << c.text;
    }
    EXPECT_EQ(plain["jeczmien"], 0);
    EXPECT_EQ(plain["welna"], 0);
    EXPECT_GT(plain["jęczmień"], 0);
    EXPECT_EQ(folded["jeczmien"], plain["jęczmień"]);
    EXPECT_EQ(folded["jęczmień"], plain["jęczmień"]);
    EXPECT_GT(plain["wełna"], 0);
    EXPECT_EQ(folded["welna"], plain["wełna"]); // no description holds "welna" as such
    EXPECT_EQ(folded["wełna"], plain["wełna"]);
    EXPECT_EQ(folded["zyto"], folded["żyto"]);
    // kompozytorów and żyto, and skoroszytów, whose "szytó" is "SZYTO" folded
    EXPECT_EQ(folded["zyto"], plain["zyto"] + plain["żyto"] + 2);
    EXPECT_EQ(folded["01.11"], plain["01.11"]);
    EXPECT_EQ(folded["01.1_.1"], plain["01.1_.1"]);
    // "zyto" finds Żyto in the results.
    Search(U("zyto"));
    bool zyto = false;
    for (int row = 0; row < Rows(); ++row) zyto |= Table()->Model()->index(row, 2, {}).data().toString() == U("Żyto");
    EXPECT_TRUE(zyto);

    // Kept in the settings file, and read back.
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=1\r\n"));
    w.reset();
    Create();
    EXPECT_TRUE(Find<QCheckBox>("cbIgnoreDiacritics")->isChecked());
    Find<QCheckBox>("cbIgnoreDiacritics")->setChecked(false);
    w->close();
    w.reset();
    Create();
    EXPECT_FALSE(Find<QCheckBox>("cbIgnoreDiacritics")->isChecked());
}

// ---- each word apart ----

TEST_F(WindowTest, EachWordApartIsAnOptionKeptInTheSettings) {
    Show();
    QCheckBox* option = Find<QCheckBox>("cbEachWord");
    EXPECT_FALSE(option->isChecked());
    EXPECT_EQ(option->parentWidget(), Find<QWidget>("OptionsPage"));
    EXPECT_EQ(option->geometry().topLeft(), QPoint(48, 72));
    EXPECT_EQ(option->geometry().left(), Find<QCheckBox>("cbIgnoreDiacritics")->geometry().left());
    EXPECT_GE(option->width(), option->sizeHint().width()) << "the whole text shows";
    Search(U("pszenna mąka"));
    EXPECT_EQ(Rows(), 0);
    option->setChecked(true);
    Search(U("pszenna mąka"));
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Table()->Model()->index(0, 2, {}).data().toString(), U("Mąka pszenna lub żytnio-pszenna"));
    // The mark is on the leftmost word the row holds.
    const auto range = w->Results().Table().Match().Range(2, cp1250::FromUtf8("Mąka pszenna lub żytnio-pszenna"));
    ASSERT_TRUE(range);
    EXPECT_EQ(range->begin, 0u);
    EXPECT_EQ(range->end, 4u);
    // With Polish letters left out as well.
    Find<QCheckBox>("cbIgnoreDiacritics")->setChecked(true);
    Search(U("pszenna maka"));
    EXPECT_EQ(Rows(), 2);
    Find<QCheckBox>("cbIgnoreDiacritics")->setChecked(false);

    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("cbIgnoreDiacritics=0\r\ncbEachWord=1\r\n"));
    w.reset();
    Create();
    EXPECT_TRUE(Find<QCheckBox>("cbEachWord")->isChecked());
    Find<QCheckBox>("cbEachWord")->setChecked(false);
    w->close();
    w.reset();
    Create();
    EXPECT_FALSE(Find<QCheckBox>("cbEachWord")->isChecked());
}

TEST_F(WindowTest, SearchBoxTooltipExplainsTheWildcardsAndTheOptions) {
    Show();
    const QString tip = Box()->toolTip();
    for (const char* part : {"*", "%", "_", "01,11", "0111", "Szukaj bez polskich liter", "Każde słowo osobno"})
        EXPECT_TRUE(tip.contains(U(part))) << part;
    EXPECT_LE(tip.count('\n'), 5) << "a few lines";
}

// ---- the match in sight ----

// Colours alike but for a tint (a selected row's may lie over the mark).
bool Close(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 90;
}

// A text in lower case with each Polish letter taken for its base letter.
QString Folded(const QString& text) {
    QString out = text.toLower();
    const QString polish = U("ąćęłńóśźż"), base = "acelnoszz";
    for (QChar& c : out)
        if (const int at = polish.indexOf(c); at >= 0) c = base[at];
    return out;
}

TEST_F(WindowTest, ResultsTableMarksWhatTheSearchMatched) {
    Show();
    w->resize(1000, 500);
    QApplication::processEvents();
    // The span of marked pixels along the top of the mark in a cell, or
    // (-1, -1) for none.
    auto markSpan = [this](int row, int column) {
        const QModelIndex i = Table()->Model()->index(row, column, {});
        const QImage shot = Table()->viewport()->grab().toImage();
        const QRect cell = Table()->visualRect(i);
        int from = -1, to = -1;
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (Close(shot.pixelColor(x, cell.top() + 2), views::MatchDelegate::MarkColour())) {
                if (from < 0) from = x;
                to = x + 1;
            }
        return std::pair{from - (from < 0 ? 0 : cell.left()), to - (to < 0 ? 0 : cell.left())};
    };
    const QFontMetrics metrics(Table()->font());
    const int margin = Table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table()) + 1;
    // Where a fragment of a cell's text is painted: from the text's margin,
    // past the characters before it.
    auto expected = [&](const QString& cell, const QString& fragment) {
        const int at = cell.indexOf(fragment);
        const int x0 = margin + metrics.horizontalAdvance(cell.left(at));
        return std::pair{x0, x0 + metrics.horizontalAdvance(fragment)};
    };
    auto near = [](std::pair<int, int> a, std::pair<int, int> b) {
        return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
    };
    auto cellText = [this](int row, int column) { return Table()->Model()->index(row, column, {}).data().toString(); };

    struct Case { const char* text; int column; const char* fragment; bool withoutPolishLetters; };
    const Case cases[] = {
        {"pszenica", 2, nullptr, false},  // the fragment as the row has it: "Pszenica" or "pszenica"
        {"PSZEN*DUR", 2, nullptr, false},
        {"kuk_rydz", 2, nullptr, false},
        {"01.11.1", 0, "01.11.1", false},
        {"01.1_.2", 0, "01.11.2", false},
        // Codes typed with commas or without dots mark the code they were read as.
        {"0111", 0, "01.11", false},
        {"01,11,1", 0, "01.11.1", false},
        // Polish letters in the search text, with the option on.
        {"żyto", 2, nullptr, true},
        {"wełna", 2, nullptr, true},
        {"zyto", 2, nullptr, true},
    };
    for (const Case& c : cases) {
        Find<QCheckBox>("cbIgnoreDiacritics")->setChecked(c.withoutPolishLetters);
        Search(U(c.text));
        ASSERT_GT(Rows(), 0) << c.text;
        QApplication::processEvents();
        const int row = Rows() - 1 < 1 ? 0 : 1;
        const QString cell = cellText(row, c.column);
        const auto range = w->Results().Table().Match().Range(c.column, cp1250::FromUtf16(cell.toStdU16String()));
        ASSERT_TRUE(range) << c.text;
        const QString fragment = c.fragment ? U(c.fragment) : cell.mid(int(range->begin), int(range->end - range->begin));
        // What is marked is the text searched for, letter by letter.
        if (c.withoutPolishLetters) {
            EXPECT_EQ(Folded(fragment), Folded(U(c.text))) << c.text;
        }
        EXPECT_TRUE(near(markSpan(row, c.column), expected(cell, fragment)))
            << c.text << ": " << markSpan(row, c.column).first << "-" << markSpan(row, c.column).second << " for "
            << fragment.toStdString();
        // The other columns carry no mark.
        for (int other = 0; other < 3; ++other)
            if (other != c.column && !(c.column == 0 && other == 1)) {
                EXPECT_EQ(markSpan(row, other).first, -1) << c.text << " column " << other;
            }
        // A selected row keeps its mark.
        ClickRow(row, c.column);
        QApplication::processEvents();
        ASSERT_TRUE(Table()->selectionModel()->isSelected(Table()->currentIndex()));
        EXPECT_TRUE(near(markSpan(row, c.column), expected(cell, fragment))) << c.text << " selected";
    }
}

TEST_F(WindowTest, TheMarkInACutCellStopsBeforeTheEllipsis) {
    Show();
    const QString desc = U("Kukurydza, z wyłączeniem kukurydzy cukrowej i pastewnej");
    Search(U("kukurydzy cukrowej"));
    int row = -1;
    for (int r = 0; r < Rows() && row < 0; ++r)
        if (Table()->Model()->index(r, 2, {}).data().toString() == desc) row = r;
    ASSERT_GE(row, 0);
    // A column that cuts the description inside the matched words.
    const QFontMetrics metrics(Table()->font());
    const int margin = Table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table()) + 1;
    Table()->horizontalHeader()->resizeSection(2, metrics.horizontalAdvance(U("Kukurydza, z wyłączeniem kukurydzy cuk…")) + 2 * margin + 2);
    QApplication::processEvents();
    const QModelIndex index = Table()->Model()->index(row, 2, {});
    ASSERT_TRUE(Table()->TextCut(index));
    const QImage shot = Table()->viewport()->grab().toImage();
    const QRect cell = Table()->visualRect(index);
    // The mark, along its top edge.
    int markEnd = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (Close(shot.pixelColor(x, cell.top() + 2), views::MatchDelegate::MarkColour())) markEnd = x + 1;
    ASSERT_GT(markEnd, cell.left() + margin + metrics.horizontalAdvance(U("Kukurydza, z wyłączeniem ")));
    // Right of it the "…" stands unmarked, in the text's colour.
    bool ellipsis = false;
    for (int x = markEnd; x < cell.right() - 1; ++x)
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) ellipsis |= qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(ellipsis) << "the mark ends at " << markEnd - cell.left() << " of " << cell.width();
}

TEST_F(WindowTest, UntickingSearchWithoutPolishLettersBringsBackTheNormalSearchAtOnce) {
    Show();
    w->Results().ShowPage(ResultPages::OptionsPage);
    QCheckBox* option = Find<QCheckBox>("cbIgnoreDiacritics");
    struct Case { bool on; int rows; };
    const Case cases[] = {{false, 0}, {true, 18}, {false, 0}};
    for (const Case& c : cases) {
        // The user ticks or unticks the option, then searches again.
        if (option->isChecked() != c.on) QTest::mouseClick(option, Qt::LeftButton);
        ASSERT_EQ(option->isChecked(), c.on);
        Search(U("welna"));
        EXPECT_EQ(Rows(), c.rows) << "option " << (c.on ? "on" : "off");
    }
}

TEST_F(WindowTest, AWindowClosedMaximizedKeepsItsNormalBoundsWhenTheToolkitReportsThemLate) {
    Show();
    w->setGeometry(QRect(200, 150, 700, 400));
    // Long enough for the placement to take these bounds as settled.
    QTest::qWait(400);
    const QRect normal = w->frameGeometry();
    ASSERT_NE(normal, w->geometry()); // the frame is known
    // Maximizing, the window manager first makes the window as large as the
    // screen and only then says it is maximized: the toolkit takes the large
    // bounds for the normal ones.
    w->setGeometry(QRect(0, 0, 1920, 1040));
    w->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_EQ(w->normalGeometry().width(), 1920);
    QTest::qWait(400);
    w->close();
    const QByteArray file = ReadFile(sys.SettingsFile());
    const QByteArray bounds = QString("[FormMain]\r\nTop=%1\r\nLeft=%2\r\nWidth=%3\r\nHeight=%4\r\nState=maximized\r\n")
                                  .arg(normal.top()).arg(normal.left()).arg(normal.width()).arg(normal.height())
                                  .toUtf8();
    EXPECT_TRUE(file.endsWith(bounds)) << file.toStdString();
}

// ---- editions ----

namespace {

// The window with every built-in edition, as the program hands them over.
class EditionTest : public WindowTest {
protected:
    MainWindow& CreateWithEditions(std::vector<data::EditionSource> editions = data::BuiltinEditions()) {
        w = std::make_unique<MainWindow>(sys.Platform(), std::move(editions));
        ExactOnly(); // as in Create
        return *w;
    }
    QAbstractButton* EditionButton(const char* id) const {
        return Find<QAbstractButton>(("bEdition" + std::string(id)).c_str());
    }
    QString Heading(int column) const { return Table()->Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); }
    QString HeadingHint(int column) const {
        return Table()->Model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    }
    // The hint the header shows with the mouse over a heading.
    QString ShownHeadingHint(int column) const {
        QHeaderView* header = Table()->horizontalHeader();
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
        const QPoint p(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QHelpEvent e(QEvent::ToolTip, p, header->viewport()->mapToGlobal(p));
        QApplication::sendEvent(header->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    QString Cell(int row, int column) const {
        auto* model = Table()->Model();
        return model->data(model->index(row, column, {}), Qt::DisplayRole).toString();
    }
};

// What a search writes into the report, and the tree's size, straight
// from an edition's tables.
struct EditionExpectation {
    QStringList report;
    QString status; // the count as the status line gives it
    int positions = 0;
};

EditionExpectation Expected(const char* id, const char* text) {
    struct Lines : search::SearchSink {
        explicit Lines(const data::EditionInfo& e)
            : report(e, [this](const std::string& l) { lines << QString::fromStdU16String(cp1250::ToUtf16(l)); }) {}
        QStringList lines;
        exporting::ReportPrinter report;
        void BeginBlock(int block) override { report.BeginBlock(block); }
        void AddResultRow(const std::string& a, const std::string& b, const std::string& c) override {
            report.Row(a, b, c);
        }
    };
    data::BuiltinEdition tables(id);
    tables.positions.Open();
    tables.key.Open();
    Lines sink(tables.Info());
    const search::SearchResult result = search::RunSearch(tables, text, sink);
    return {sink.lines, QString::fromStdU16String(cp1250::ToUtf16(result.message)), tables.positions.RecordCount()};
}

} // namespace

TEST_F(EditionTest, TheSwitchOffersEveryEditionTheNewestFirstAndFitsTheTreePanelsButtonRow) {
    CreateWithEditions();
    Show();
    auto* edition2015 = EditionButton("2015");
    auto* edition2008 = EditionButton("2008");
    ASSERT_TRUE(edition2015 && edition2008);
    EXPECT_TRUE(w->Editions().isVisible());
    EXPECT_EQ(edition2015->text(), "2015");
    EXPECT_EQ(edition2008->text(), "2008");
    EXPECT_EQ(edition2015->toolTip(), "PKWiU 2015");
    EXPECT_EQ(edition2008->toolTip(), "PKWiU 2008");
    EXPECT_LT(edition2015->mapTo(w.get(), QPoint()).x(), edition2008->mapTo(w.get(), QPoint()).x());
    // With no setting: the 2008 edition, as before.
    EXPECT_TRUE(edition2008->isChecked());
    EXPECT_FALSE(edition2015->isChecked());
    EXPECT_EQ(std::string(w->Edition().id), "2008");
    // In the row of the tree panel's buttons, right of the about button,
    // inside the panel, above the tree.
    const QRect area(w->Editions().mapTo(&w->Tree(), QPoint()), w->Editions().size());
    const QRect about(Find<QToolButton>("bAbout")->geometry());
    EXPECT_GT(area.left(), about.right());
    EXPECT_EQ(area.top(), about.top());
    EXPECT_LE(area.right(), w->Tree().width() - 1);
    EXPECT_LE(area.bottom(), TreeView()->geometry().top());
}

TEST_F(EditionTest, SwitchingRunsTheLastSearchInTheOtherEditionWithItsHeadingsAndTree) {
    CreateWithEditions();
    Show();
    Search("41.00.10");
    const int searchesInHistory = w->Search().History().size();
    struct Case {
        const char* id;
        const char* codeHeading;
        const char* previousHeading;
        const char* codeHint;
        const char* previousHint; // its first line
        const char* keyHint;      // the second, where it has one
    };
    const Case cases[] = {
        {"2015", "2015", "2008", "PKWiU 2015", "PKWiU 2008 — * oznacza odpowiedniość częściową",
         "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1, nie z klucza GUS; opis w README i w "
         "oknie „O programie”"},
        {"2008", "2008", "2004", "PKWiU 2008", "PKWiU 2004 — * oznacza odpowiedniość częściową",
         "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2002"},
        {"2015", "2015", "2008", "PKWiU 2015", "PKWiU 2008 — * oznacza odpowiedniość częściową",
         "klucz wyprowadzony z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1, nie z klucza GUS; opis w README i w "
         "oknie „O programie”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QTest::mouseClick(EditionButton(c.id), Qt::LeftButton);
        EXPECT_EQ(std::string(w->Edition().id), c.id);
        EXPECT_TRUE(EditionButton(c.id)->isChecked());
        EXPECT_EQ(Heading(0), c.codeHeading);
        EXPECT_EQ(Heading(1), c.previousHeading);
        EXPECT_EQ(Heading(2), "grupowanie");
        EXPECT_EQ(HeadingHint(0), U(c.codeHint));
        EXPECT_EQ(HeadingHint(1), U(c.previousHint) + "\n" + U(c.keyHint));
        EXPECT_EQ(ShownHeadingHint(1), U(c.previousHint) + "\n" + U(c.keyHint));
        // The same search, in this edition: report, table and count.
        const EditionExpectation expected = Expected(c.id, "41.00.10");
        EXPECT_EQ(Report(), expected.report);
        const data::EditionInfo& shown = *data::FindEdition(c.id);
        const QString header = QString::fromStdString(exporting::ReportHeader(shown));
        EXPECT_TRUE(header.startsWith(QString(c.codeHeading) + " ")) << header.toStdString();
        EXPECT_TRUE(Report().contains(header));
        // Every line of the report but the headers, rules and gaps is a row.
        const int rows = Rows();
        const auto notARow = [&](const QString& line) {
            return line.isEmpty() || line == header || line == QString::fromStdString(exporting::ReportRule());
        };
        EXPECT_EQ(rows, expected.report.size() - std::count_if(expected.report.begin(), expected.report.end(), notARow));
        EXPECT_GT(rows, 0);
        EXPECT_EQ(StatusText(), "[0,01 s] " + expected.status);
        EXPECT_TRUE(expected.status.contains(QString::number(rows))) << expected.status.toStdString();
        // The tree holds the edition's positions, and a click on a result
        // opens it there.
        EXPECT_EQ(Nodes().TotalCount(), expected.positions);
        ClickRow(0);
        const Node located = TreeView()->FocusedNode();
        ASSERT_NE(located, kNoNode);
        EXPECT_EQ(QString::fromStdString(std::string(Nodes().Symbol(located))), Cell(0, 0));
        EXPECT_TRUE(TreeView()->Selected(located));
    }
    // A switch is not a search of its own.
    EXPECT_EQ(w->Search().History().size(), searchesInHistory);
    // The edition shown again: nothing happens.
    const QString status = StatusText();
    QTest::mouseClick(EditionButton("2015"), Qt::LeftButton);
    EXPECT_EQ(StatusText(), status);
}

TEST_F(EditionTest, A2008CodeTypedIn2015ListsThePositionsItBecameThroughTheKey) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    ASSERT_EQ(std::string(w->Edition().id), "2015");
    Search("41.00.10");
    QStringList fromKey;
    for (int row = 0; row < Rows(); ++row)
        if (Cell(row, 1).startsWith("41.00.10")) fromKey << Cell(row, 0);
    EXPECT_EQ(fromKey, (QStringList{"41.00.11.0", "41.00.12.0", "41.00.13.0", "41.00.14.0"}));
    // The report is headed by the edition's captions.
    EXPECT_TRUE(Report().contains(QString::fromStdString(exporting::ReportHeader(*data::FindEdition("2015")))));
    EXPECT_FALSE(Report().contains(QString::fromStdString(exporting::ReportHeader(*data::FindEdition("2008")))));
}

TEST_F(EditionTest, SwitchingBeforeAnySearchShowsTheEditionsNameAndTree) {
    CreateWithEditions();
    Show();
    QTest::mouseClick(EditionButton("2015"), Qt::LeftButton);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Report().size(), 5); // the start-up text stays
    EXPECT_TRUE(StatusText().endsWith("PKWiU 2015")) << StatusText().toStdString();
    EXPECT_EQ(Nodes().TotalCount(), Expected("2015", "").positions);
    // A blank search forgets the last one: the next switch runs none.
    Search("01.1");
    Search("   ");
    QTest::mouseClick(EditionButton("2008"), Qt::LeftButton);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(StatusText().endsWith("PKWiU 2008")) << StatusText().toStdString();
}

TEST_F(EditionTest, TheEditionIsKeptInTheSettingsFileOnlyOnceItIsNotTheDefault) {
    // The default edition shown: the file as it always was, no Edition key.
    CreateWithEditions();
    Show();
    w->close();
    EXPECT_FALSE(ReadFile(sys.SettingsFile()).contains("Edition")) << ReadFile(sys.SettingsFile()).toStdString();
    w.reset();

    CreateWithEditions();
    Show();
    QTest::mouseClick(EditionButton("2015"), Qt::LeftButton);
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("\r\n[Options]\r\ncbCollapseOthers=1\r\ncbIgnoreDiacritics=0\r\nEdition=2015\r\n"))
        << ReadFile(sys.SettingsFile()).toStdString();
    w.reset();

    // Restarted: the 2015 edition, its switch pressed, its headings.
    CreateWithEditions();
    EXPECT_EQ(std::string(w->Edition().id), "2015");
    EXPECT_TRUE(EditionButton("2015")->isChecked());
    EXPECT_EQ(Heading(0), "2015");
    Show();
    EXPECT_EQ(Nodes().TotalCount(), Expected("2015", "").positions);
    // Back to 2008: the key stays and says so.
    QTest::mouseClick(EditionButton("2008"), Qt::LeftButton);
    w->close();
    EXPECT_TRUE(ReadFile(sys.SettingsFile()).contains("cbIgnoreDiacritics=0\r\nEdition=2008\r\n"));
    w.reset();

    // An edition the window does not hold: the default one.
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=1999\r\n");
    CreateWithEditions();
    EXPECT_EQ(std::string(w->Edition().id), "2008");
    EXPECT_TRUE(EditionButton("2008")->isChecked());
}

TEST_F(EditionTest, WithOneEditionThereIsNoSwitch) {
    struct Case {
        const char* given;
        const char* settings;
    };
    for (const Case& c : {Case{"2008", ""}, Case{"2015", ""}, Case{"2015", "[Options]\r\nEdition=2008\r\n"}}) {
        SCOPED_TRACE(std::string(c.given) + " " + c.settings);
        WriteFile(sys.SettingsFile(), c.settings);
        CreateWithEditions({data::BuiltinSource(c.given)});
        Show();
        EXPECT_FALSE(w->Editions().isVisible());
        EXPECT_EQ(std::string(w->Edition().id), c.given);
        EXPECT_EQ(Heading(0), c.given);
        EXPECT_EQ(Nodes().TotalCount(), Expected(c.given, "").positions);
        w.reset();
    }
    // The window made with one edition's tables alone.
    Create();
    EXPECT_FALSE(w->Editions().isVisibleTo(w.get()));
}

TEST_F(EditionTest, TheAboutPanelTellsWhereTheKeysComeFrom) {
    CreateWithEditions();
    Show();
    Find<QToolButton>("bAbout")->click();
    auto* keyLine = Find<QLabel>("LabelKey");
    EXPECT_TRUE(keyLine->isVisible());
    EXPECT_TRUE(keyLine->text().endsWith(
        U("Klucz 2015 → 2008: wyprowadzony w projekcie Taksor z tabeli przejścia Eurostatu CPA 2008 – CPA 2.1.")));
    // Whole inside the panel, above the terms line, not over the OK button.
    const QRect panel(QPoint(), Find<QFrame>("PanelAbout")->size());
    EXPECT_TRUE(panel.contains(keyLine->geometry())) << keyLine->geometry().width();
    EXPECT_LE(keyLine->geometry().bottom(), 156);
    EXPECT_FALSE(keyLine->geometry().intersects(Find<QPushButton>("bAboutClose")->geometry()));
    const QString hint = Find<QLabel>("LabelData")->toolTip();
    EXPECT_TRUE(hint.contains(U("PKWiU 2015: Główny Urząd Statystyczny; do PKWiU 2008: klucz wyprowadzony z tabeli "
                                "przejścia Eurostatu CPA 2008 – CPA 2.1")))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains("CPA 2002"));
    w.reset();
    // With the 2008 edition alone, no line of the 2015 key.
    Create();
    Show();
    Find<QToolButton>("bAbout")->click();
    EXPECT_FALSE(Find<QLabel>("LabelKey")->text().contains("2015"));
    EXPECT_TRUE(Find<QLabel>("LabelKey")->text().startsWith(U("Klucz 2008 → 2004")));
}

// Every text of the panel, with the key lines of both editions, in the
// window's font family, whole, inside the panel, none over another; no
// contact address that leads nowhere.
TEST_F(EditionTest, AboutPanelTextsUseTheWindowsFontAndFit) {
    CreateWithEditions();
    Show();
    Find<QToolButton>("bAbout")->click();
    auto* panel = Find<QFrame>("PanelAbout");
    const QRect inside = panel->contentsRect();
    std::vector<QWidget*> parts;
    for (QLabel* l : panel->findChildren<QLabel*>()) {
        if (!l->isVisible() || !l->pixmap().isNull()) continue; // the background picture
        const QString name = l->text().left(20);
        EXPECT_EQ(l->font().family(), w->font().family()) << name.toStdString();
        EXPECT_TRUE(inside.contains(l->geometry())) << name.toStdString();
        if (l->wordWrap()) EXPECT_GE(l->height(), l->heightForWidth(l->width())) << name.toStdString();
        else EXPECT_GE(l->width(), l->sizeHint().width()) << name.toStdString();
        EXPECT_FALSE(l->text().contains("@")) << name.toStdString();
        parts.push_back(l);
    }
    parts.push_back(Find<QPushButton>("bAboutClose"));
    EXPECT_TRUE(inside.contains(parts.back()->geometry()));
    EXPECT_GE(parts.size(), 9u);
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " " << parts[j]->objectName().toStdString();
    // Where the data comes from: the positions from the statistical office,
    // each key from Eurostat's correspondence table.
    EXPECT_EQ(Find<QLabel>("LabelData")->text(), "Pozycje:");
    EXPECT_TRUE(Find<QLabel>("Label7")->text().contains(U("Główny Urząd Statystyczny")));
    EXPECT_EQ(Find<QLabel>("LabelKey")->text(), U("Klucz 2008 → 2004: Eurostat, tabela CPA 2008 – CPA 2002.\n"
                                                  "Klucz 2015 → 2008: wyprowadzony w projekcie Taksor z tabeli przejścia "
                                                  "Eurostatu CPA 2008 – CPA 2.1."));
    // Nor in the report's first text.
    EXPECT_FALSE(w->Results().ReportText().contains("@"));
    EXPECT_FALSE(w->Results().ReportText().contains("example"));
}

TEST_F(EditionTest, In2015TheOptionsHistoryAndExportsWorkAsIn2008) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    // Without Polish letters: "zyto" finds what "żyto" does.
    Search(U("żyto"));
    const int withLetters = Rows();
    EXPECT_GT(withLetters, 0);
    Find<QCheckBox>("cbIgnoreDiacritics")->setChecked(true);
    Search("zyto");
    EXPECT_GE(Rows(), withLetters);
    QStringList descriptions;
    for (int row = 0; row < Rows(); ++row) descriptions << Cell(row, 2);
    EXPECT_TRUE(descriptions.join('\n').contains(U("yto"))) << descriptions.join('|').toStdString();
    EXPECT_TRUE(descriptions.join('\n').contains(U("Żyto")) || descriptions.join('\n').contains(U("żyto")));
    EXPECT_EQ(w->Search().History(), (QStringList{U("żyto"), "zyto"}));
    // The table's export: the 2015 code, the 2008 code, the description.
    Search("41.00.1");
    Item(ExportMenus::CopyTable)->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    EXPECT_TRUE(lines.contains(U("41.00.11.0\t41.00.10.0*\tBudynki mieszkalne jednorodzinne"))) << lines.join('|').toStdString();
    // The tree's export holds the 2015 positions in sight.
    int row = 0;
    while (row < Rows() && Cell(row, 0) != "41.00.11.0") ++row;
    ASSERT_LT(row, Rows());
    ClickRow(row);
    Item(ExportMenus::CopyTree)->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(U("41.00.11.0\tBudynki mieszkalne jednorodzinne")))
        << QGuiApplication::clipboard()->text().toStdString();
}

// ---- keys, pages, rows found through the key, copying codes ----

namespace {

// The hint a view shows with the mouse over a cell.
QString HintAt(QAbstractItemView* control, const QModelIndex& i) {
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
    const QPoint p = control->visualRect(i).center();
    QHelpEvent e(QEvent::ToolTip, p, control->viewport()->mapToGlobal(p));
    QApplication::sendEvent(control->viewport(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The name of the control with the keyboard focus (the search box for its
// line edit).
QString FocusName(QWidget* box) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "<none>";
    if (focus == box || box->isAncestorOf(focus)) return box->objectName();
    return focus->objectName();
}

} // namespace

// ---- a large classification's tree, read on a thread of its own ----

namespace {

// The tree's nodes as lines: level, symbol and description.
std::vector<std::string> TreeText(const views::ClassTree& tree) {
    std::vector<std::string> lines;
    for (Node n = tree.GetFirst(); n != kNoNode; n = tree.GetNext(n)) {
        std::string line;
        exporting::FormatTreeLine(line, tree.GetNodeLevel(n), tree.Symbol(n), tree.Desc(n));
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST_F(WindowTest, ASearchFromTheOptionsPageShowsTheLastResultsPageAndTheSearchBox) {
    Show();
    QLineEdit* edit = Box()->lineEdit();
    QCheckBox* option = Find<QCheckBox>("cbIgnoreDiacritics");
    struct Case { const char* name; ResultPages::Page shownBefore; };
    for (const Case& c : {Case{"table by default", ResultPages::TablePage}, Case{"report shown last", ResultPages::ReportPage}}) {
        option->setChecked(false);
        QTest::mouseClick(Pages()->TabButton(c.shownBefore), Qt::LeftButton);
        QTest::mouseClick(Pages()->TabButton(ResultPages::OptionsPage), Qt::LeftButton);
        ASSERT_EQ(w->Results().CurrentPage(), ResultPages::OptionsPage) << c.name;
        w->Search().SetText("zyto");
        option->setFocus();
        QTest::keyClick(option, Qt::Key_Space);
        ASSERT_TRUE(option->isChecked()) << c.name;
        QTest::keyClick(option, Qt::Key_Return);
        EXPECT_GT(Rows(), 0) << c.name; // "żyto" found without Polish letters
        EXPECT_EQ(w->Results().CurrentPage(), c.shownBefore) << c.name;
        EXPECT_TRUE(edit->hasFocus()) << c.name;
        EXPECT_EQ(edit->selectedText(), "zyto") << c.name;
        // The next text typed, blanks and all, goes into the box; the option stays.
        QTest::keyClicks(QApplication::focusWidget(), "owies z");
        EXPECT_EQ(w->Search().Text(), "owies z") << c.name;
        EXPECT_TRUE(option->isChecked()) << c.name;
    }
    // A search from a results page leaves the page and the focus alone.
    QTest::mouseClick(Pages()->TabButton(ResultPages::ReportPage), Qt::LeftButton);
    Table()->setFocus();
    Search("owies");
    EXPECT_EQ(w->Results().CurrentPage(), ResultPages::ReportPage);
}

TEST_F(WindowTest, TheTablesKeysMoveFromRowToRowAndHomeAndEndReachTheEnds) {
    Show();
    Search("pszenica");
    const int rows = Rows();
    ASSERT_GE(rows, 5);
    Table()->setFocus();
    // The whole row is focused: Left and Right keep it, Home and End go to
    // the first and the last row.
    struct Case { const char* name; Qt::Key key; int row; };
    const Case cases[] = {
        {"Down", Qt::Key_Down, 0}, {"Down again", Qt::Key_Down, 1}, {"Right", Qt::Key_Right, 1},
        {"Left", Qt::Key_Left, 1}, {"End", Qt::Key_End, rows - 1}, {"Up", Qt::Key_Up, rows - 2},
        {"Home", Qt::Key_Home, 0},
    };
    for (const Case& c : cases) {
        QTest::keyClick(Table(), c.key);
        EXPECT_EQ(Table()->FocusedNode(), c.row) << c.name;
        EXPECT_TRUE(Table()->selectionModel()->isRowSelected(c.row, {})) << c.name;
    }
}

TEST_F(WindowTest, MovingThroughTheResultsByTheKeysLocatesTheRowInTheTree) {
    Show();
    Search("pszenica");
    ASSERT_GE(Rows(), 5);
    Table()->setFocus();
    struct Case { const char* name; Qt::Key key; };
    const Case cases[] = {
        {"Down", Qt::Key_Down}, {"Down again", Qt::Key_Down}, {"End", Qt::Key_End},   {"Up", Qt::Key_Up},
        {"Home", Qt::Key_Home}, {"Page Down", Qt::Key_PageDown}, {"Page Up", Qt::Key_PageUp},
    };
    for (const Case& c : cases) {
        QTest::keyClick(Table(), c.key);
        const std::string code = w->Results().Table().FocusedCode();
        ASSERT_FALSE(code.empty()) << c.name;
        const Node node = TreeNode(code.c_str());
        ASSERT_NE(node, kNoNode) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return TreeView()->FocusedNode() == node; }, 2000)) << c.name << " " << code;
        EXPECT_TRUE(TreeView()->Selected(node)) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), Table()) << c.name;
    }

    // Enter locates the focused row at once, and runs no search.
    QTest::keyClick(Table(), Qt::Key_Down);
    const Node row = TreeNode(w->Results().Table().FocusedCode().c_str());
    const auto history = w->Search().History().size();
    w->Search().SetText("owies");
    QTest::keyClick(Table(), Qt::Key_Return);
    EXPECT_EQ(TreeView()->FocusedNode(), row);
    EXPECT_EQ(w->Search().History().size(), history);
    EXPECT_GE(Rows(), 5);
    EXPECT_EQ(QApplication::focusWidget(), Table());

    // A key held down: the tree follows now and then, not once per row.
    Search("01");
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TreeView()->FocusedNode() == TreeNode(w->Results().Table().FocusedCode().c_str()); }));
    int locates = 0;
    QObject context;
    QObject::connect(TreeView()->selectionModel(), &QItemSelectionModel::currentChanged, &context, [&] { ++locates; });
    const int repeats = std::min(Rows() - 1, 40);
    for (int i = 0; i < repeats; ++i) {
        QTest::keyClick(Table(), Qt::Key_Down);
        QTest::qWait(5);
    }
    const Node last = TreeNode(w->Results().Table().FocusedCode().c_str());
    EXPECT_TRUE(QTest::qWaitFor([&] { return TreeView()->FocusedNode() == last; }, 2000));
    EXPECT_GE(locates, 1);
    EXPECT_LE(locates, repeats / 2);
}

TEST_F(WindowTest, TheRestoredSearchTextIsSelectedSoTypingReplacesIt) {
    WriteFile(sys.SettingsFile(), "[Main]\r\nLast=\xBFyto\r\n");
    Show();
    QLineEdit* edit = Box()->lineEdit();
    EXPECT_EQ(w->Search().Text(), U("żyto"));
    EXPECT_EQ(edit->selectedText(), U("żyto"));
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "owies");
    EXPECT_EQ(w->Search().Text(), "owies");
}

TEST_F(WindowTest, TabReachesEveryButtonInOrderAndTheirKeysWork) {
    Show();
    Search("pszenica");
    Box()->setFocus();
    QStringList order;
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << FocusName(Box());
        if (order.back() == "cbSearch") break;
    }
    EXPECT_EQ(order, (QStringList{"bSearch", "PageTab0", "PageTab1", "PageTab2", "bPopUpCopy", "vst2", "bCollapse",
                                  "bExpand", "bCopyTree", "bAbout", "VST", "cbSearch"}));
    // The options page in sight: Tab goes through its check boxes instead
    // of the table.
    w->Results().ShowPage(ResultPages::OptionsPage);
    Pages()->TabButton(2)->setFocus();
    QStringList options;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        options << FocusName(Box());
    }
    EXPECT_EQ(options, (QStringList{"bPopUpCopy", "cbCollapseOthers", "cbIgnoreDiacritics", "cbEachWord", "cbExactOnly",
                                    "bCollapse"}));

    // Space or Enter on a focused tab shows its page and runs no search;
    // the focused tab carries a mark.
    const auto history = w->Search().History().size();
    struct Case { const char* name; int tab; Qt::Key key; };
    const Case cases[] = {
        {"Space on tekst", 1, Qt::Key_Space}, {"Enter on tabela", 0, Qt::Key_Return},
        {"Enter on ustawienia", 2, Qt::Key_Enter}, {"Space on tabela", 0, Qt::Key_Space},
    };
    for (const Case& c : cases) {
        w->Results().ShowPage(c.tab == 1 ? ResultPages::TablePage : ResultPages::ReportPage);
        QToolButton* tab = Pages()->TabButton(c.tab);
        tab->setFocus();
        QTest::keyClick(tab, c.key);
        EXPECT_EQ(w->Results().CurrentPage(), c.tab) << c.name;
        EXPECT_TRUE(tab->hasFocus()) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Pages()->TabButton(i)->isChecked(), i == c.tab) << c.name;
    }
    EXPECT_EQ(w->Search().History().size(), history);
    for (QToolButton* button : {Pages()->TabButton(1), Find<QToolButton>("bAbout")}) {
        button->setFocus();
        const QImage focused = button->grab().toImage();
        Box()->setFocus();
        const QImage unfocused = button->grab().toImage();
        EXPECT_NE(focused, unfocused) << button->objectName().toStdString();
    }
    // Enter on the "i" button opens the about panel.
    Find<QToolButton>("bAbout")->setFocus();
    QTest::keyClick(Find<QToolButton>("bAbout"), Qt::Key_Return);
    EXPECT_TRUE(Find<QWidget>("PanelAbout")->isVisible());
}

TEST_F(WindowTest, RowsFoundThroughTheKeySaySoInTheirHintAndLook) {
    Show();
    Search("29.32.9");
    const window::ResultsTable& table = w->Results().Table();
    QList<int> keyRows;
    for (int row = 0; row < Rows(); ++row)
        if (table.FoundThroughKey(views::NodeView::NodeOf(Table()->Model()->index(row, 0, {})))) keyRows << row;
    // 7 positions and 4 rows of the key whose 2004 code begins so.
    ASSERT_EQ(Rows(), 11);
    ASSERT_EQ(keyRows.size(), 4);
    // The rows of block 1 come after the positions found.
    EXPECT_EQ(keyRows.back(), Rows() - 1);
    auto* model = Table()->Model();
    for (int row : {keyRows.front(), keyRows.back()}) {
        QString previous = model->data(model->index(row, 1, {}), Qt::DisplayRole).toString();
        if (previous.endsWith('*')) previous.chop(1);
        ASSERT_TRUE(previous.startsWith("29.32.9")) << previous.toStdString();
        for (int column : {0, 1})
            EXPECT_EQ(HintAt(Table(), model->index(row, column, {})), U("znaleziono przez kod PKWiU 2004 ") + previous)
                << row << " " << column;
    }
    // A position found by its own code has no hint where nothing is cut.
    ASSERT_GT(keyRows.front(), 0);
    EXPECT_EQ(HintAt(Table(), model->index(0, 0, {})), QString());

    // Their text has its own colour, unless selected.
    auto textColour = [this](int row, bool selected) {
        QStyleOptionViewItem option;
        option.initFrom(Table());
        if (selected) option.state |= QStyle::State_Selected;
        Table()->StyleItem(option, Table()->Model()->index(row, 0, {}));
        return option.palette.color(QPalette::Text);
    };
    EXPECT_EQ(textColour(keyRows.front(), false), window::ResultsTable::KeyRowColour());
    EXPECT_EQ(textColour(0, false), Table()->palette().color(QPalette::Text));
    EXPECT_EQ(textColour(keyRows.front(), true), Table()->palette().color(QPalette::Text));
    // ... as painted: a key row's text is grey-blue, a position's is not.
    const int keyRow = keyRows.front(), positionRow = keyRows.front() - 1;
    Table()->scrollTo(Table()->Model()->index(keyRow, 0, {}));
    QApplication::processEvents();
    const QImage shot = Table()->viewport()->grab().toImage();
    auto bluishPixels = [&](int row) {
        const QRect r = Table()->visualRect(Table()->Model()->index(row, 0, {}));
        const qreal ratio = shot.devicePixelRatio();
        int count = 0;
        for (int y = int(r.top() * ratio); y < int(r.bottom() * ratio); ++y)
            for (int x = int(r.left() * ratio); x < int(r.right() * ratio); ++x) {
                const QColor p = shot.pixelColor(x, y);
                count += p.blue() - p.red() > 50 && p.blue() < 200;
            }
        return count;
    };
    ASSERT_TRUE(Table()->viewport()->rect().contains(Table()->visualRect(Table()->Model()->index(positionRow, 0, {}))));
    EXPECT_GT(bluishPixels(keyRow), 5);
    EXPECT_EQ(bluishPixels(positionRow), 0);

    // A search by a description has no such rows; neither has a new search.
    Search("pszenica");
    for (int row = 0; row < Rows(); ++row)
        EXPECT_FALSE(table.FoundThroughKey(views::NodeView::NodeOf(Table()->Model()->index(row, 0, {})))) << row;
}

TEST_F(EditionTest, In2015RowsFoundThroughTheKeyNameTheKeysEditionAndTheHeadingsTellTheirClassification) {
    WriteFile(sys.SettingsFile(), "[Options]\r\nEdition=2015\r\n");
    CreateWithEditions();
    Show();
    Search("41.00.10");
    auto* model = Table()->Model();
    int found = 0;
    for (int row = 0; row < Rows(); ++row) {
        if (!w->Results().Table().FoundThroughKey(views::NodeView::NodeOf(model->index(row, 0, {})))) continue;
        ++found;
        EXPECT_EQ(HintAt(Table(), model->index(row, 0, {})).toStdString(), "znaleziono przez kod PKWiU 2008 41.00.10.0") << row;
    }
    EXPECT_EQ(found, 4);
    // Tab goes from the "i" button to the edition shown, then to the tree.
    Find<QToolButton>("bAbout")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), EditionButton("2015"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), TreeView());
    EXPECT_TRUE(ShownHeadingHint(0).startsWith("PKWiU 2015")) << ShownHeadingHint(0).toStdString();
    EXPECT_TRUE(ShownHeadingHint(1).startsWith("PKWiU 2008")) << ShownHeadingHint(1).toStdString();
}

TEST_F(WindowTest, TheCodeOfARowOrNodeIsCopiedAloneByItsMenuOrCtrlShiftC) {
    Show();
    w->Exports().SetNoticeTime(200);
    Search("01.11.11");
    ClickRow(1); // 01.11.11.0
    ASSERT_EQ(w->Results().Table().FocusedCode(), "01.11.11.0");
    Item(ExportMenus::CopyTree)->trigger();
    const QStringList treeLines = QGuiApplication::clipboard()->text().split("\r\n");
    QString nodeLine;
    for (const QString& line : treeLines)
        if (line.trimmed().startsWith("01.11.11.0\t")) nodeLine = line;
    ASSERT_FALSE(nodeLine.isEmpty());

    struct Case {
        const char* name;
        std::function<void()> act;
        QString clipboard;
        QString notice;
    };
    const Case cases[] = {
        {"Ctrl+Shift+C in the table", [this] { QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); },
         "01.11.11.0", U("Skopiowano kod 01.11.11.0")},
        {"Ctrl+C in the table", [this] { QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier); },
         "01.11.11.0\t01.11.11*\tPszenica durum", U("Skopiowano 1 wiersz")},
        {"table menu: code", [this] { Item(ExportMenus::CopyCode)->trigger(); }, "01.11.11.0", U("Skopiowano kod 01.11.11.0")},
        {"table menu: row", [this] { Item(ExportMenus::CopyRow)->trigger(); }, "01.11.11.0\t01.11.11*\tPszenica durum",
         U("Skopiowano 1 wiersz")},
        {"Ctrl+Shift+C in the tree",
         [this] { QTest::keyClick(TreeView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }, "01.11.11.0",
         U("Skopiowano kod 01.11.11.0")},
        {"Ctrl+C in the tree", [this] { QTest::keyClick(TreeView(), Qt::Key_C, Qt::ControlModifier); }, nodeLine,
         U("Skopiowano 1 wiersz")},
        {"tree menu: code", [this] { Item(ExportMenus::CopyNodeCode)->trigger(); }, "01.11.11.0",
         U("Skopiowano kod 01.11.11.0")},
        {"tree menu: line", [this] { Item(ExportMenus::CopyNodeLine)->trigger(); }, nodeLine, U("Skopiowano 1 wiersz")},
    };
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText("before");
        if (QString(c.name).contains("tree")) TreeView()->setFocus();
        else Table()->setFocus();
        c.act();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard) << c.name;
        EXPECT_TRUE(NoticeLabel()->isVisible()) << c.name;
        EXPECT_EQ(NoticeLabel()->text(), c.notice) << c.name;
    }
    EXPECT_EQ(TreeView()->FocusedNode(), TreeNode("01.11.11.0")); // the row's locate
}

TEST_F(WindowTest, TheTablesAndTheTreesMenusOfferTheCodeAndTheLine) {
    Show();
    struct Case { const char* name; QAbstractItemView* view; const char* menu; };
    const Case cases[] = {{"table", Table(), "PopupTable"}, {"tree", TreeView(), "PopupNode"}};
    for (const Case& c : cases) {
        auto* menu = Find<QMenu>(c.menu);
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text();
        EXPECT_EQ(items, (QStringList{"Kopiuj kod", "Kopiuj wiersz do schowka"})) << c.name;
        EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence("Ctrl+Shift+C")) << c.name;
        EXPECT_EQ(menu->actions()[1]->shortcut(), QKeySequence("Ctrl+C")) << c.name;
        // With nothing focused the items are off while the menu is open, and
        // come back for their keys when it goes.
        emit c.view->customContextMenuRequested(QPoint(20, 10));
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << c.name;
        EXPECT_FALSE(menu->actions()[0]->isEnabled()) << c.name;
        menu->hide();
        EXPECT_TRUE(menu->actions()[0]->isEnabled()) << c.name;
        Search("01.11.11");
        ClickRow(1);
        emit c.view->customContextMenuRequested(QPoint(20, 10));
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << c.name;
        EXPECT_TRUE(menu->actions()[0]->isEnabled()) << c.name;
        menu->hide();
        Search("");
        TreeView()->selectionModel()->clearCurrentIndex();
    }
}

TEST_F(EditionTest, ATreeReadInTheBackgroundIsTheTreeReadAtOnce) {
    std::vector<std::string> atOnce;
    {
        // The tree reads its texts from the tables: taken while they last.
        data::BuiltinEdition tables;
        tables.positions.Open();
        views::ClassTree tree;
        views::FillTree(tables.positions, tree);
        atOnce = TreeText(tree);
    }
    CreateWithEditions();
    w->Tree().SetBackgroundFrom(0);
    Show();
    // The window answers while the tree is read; a search meanwhile reads
    // the same tables.
    Search("pszenica");
    EXPECT_EQ(Rows(), 5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Tree().Building(); }));
    EXPECT_EQ(TreeText(Nodes()), atOnce);
    EXPECT_TRUE(OpenNodes().isEmpty());
    // The tree's time does not go before the search's status.
    EXPECT_EQ(StatusText(), U("[0,01 s] Znaleziono 5 rekordów"));
    // A click on a result opens it in the tree, as with a tree read at once.
    ClickRow(0);
    EXPECT_NE(TreeView()->FocusedNode(), kNoNode);
}

TEST_F(EditionTest, ABackgroundTreeStopsForAnEditionSwitchAndForTheWindowsEnd) {
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> act;
        const char* edition; // whose tree is shown at the end; none when the window is gone
    };
    const Case cases[] = {
        {"switch during the build", [](MainWindow& w) { w.SwitchEdition("2015"); }, "2015"},
        {"switch there and back", [](MainWindow& w) {
             w.SwitchEdition("2015");
             w.SwitchEdition("2008");
         }, "2008"},
        {"the window closed", [](MainWindow& w) { w.close(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateWithEditions();
        w->Tree().SetBackgroundFrom(0);
        Show();
        c.act(*w);
        if (!c.edition) {
            // The window goes with the tree still being read.
            w.reset();
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Tree().Building() && Nodes().TotalCount() > 0; }));
        views::ClassTree expected;
        data::BuiltinEdition tables(c.edition);
        tables.positions.Open();
        views::FillTree(tables.positions, expected);
        EXPECT_EQ(TreeText(Nodes()), TreeText(expected));
        w.reset();
    }
}

// ---- a large classification's search, run on a thread of its own ----

TEST_F(EditionTest, ASearchInTheBackgroundShowsWhatOneAtOnceShows) {
    CreateWithEditions();
    Show();
    for (const char* text : {"pszenica", "01.11", "0111", "*", "nic takiego"}) {
        SCOPED_TRACE(text);
        w->Results().SetBackgroundFrom(1000000000);
        Search(text);
        const QString report = w->Results().ReportText(), status = StatusText();
        const std::vector<std::string> table = w->Results().Table().Lines();
        const QString empty = Table()->EmptyText();
        const int shown = w->SearchesShown();
        w->Results().SetBackgroundFrom(0);
        Search(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->SearchesShown() == shown + 1; }));
        EXPECT_FALSE(w->Results().Searching());
        EXPECT_EQ(w->Results().ReportText(), report);
        EXPECT_EQ(w->Results().Table().Lines(), table);
        EXPECT_EQ(StatusText(), status);
        EXPECT_EQ(Table()->EmptyText(), empty);
    }
}

TEST_F(EditionTest, ANewSearchEditionSwitchOrClosedWindowStopsABackgroundSearch) {
    struct Case {
        const char* name;
        // What follows right after a search for "pszenica" is asked for.
        std::function<void(MainWindow&, const std::function<void(const QString&)>& search)> then;
        const char* edition, *report; // the edition and search shown at the end; none when the window is gone
        int searchesShown; // of the searches asked for in the search box
        QStringList history;
    };
    using SearchFn = const std::function<void(const QString&)>&;
    const Case cases[] = {
        {"a new search", [](MainWindow&, SearchFn search) { search("01.11"); }, "2008", "01.11", 1, {"01.11"}},
        {"the same search again", [](MainWindow&, SearchFn search) { search("pszenica"); }, "2008", "pszenica", 1,
         {"pszenica"}},
        // The edition's switch runs the last search again in the other edition.
        {"an edition switch", [](MainWindow& w, SearchFn) { w.SwitchEdition("2015"); }, "2015", "pszenica", 0, {}},
        {"the window closed", [](MainWindow& w, SearchFn) { w.close(); }, nullptr, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateWithEditions();
        Show();
        w->Results().SetBackgroundFrom(0);
        const int shown = w->SearchesShown();
        Search("pszenica");
        c.then(*w, [this](const QString& text) { Search(text); });
        if (!c.edition) {
            // The window goes with the search still under way.
            w.reset();
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->Results().Searching(); }));
        QTest::qWait(20); // a stopped search's end, had it been queued, would show by now
        // Only the last search is shown, and the stopped one is not in the history.
        EXPECT_EQ(std::string(w->Edition().id), c.edition);
        EXPECT_EQ(w->SearchesShown(), shown + c.searchesShown);
        EXPECT_EQ(w->Search().History(), c.history);
        data::BuiltinEdition tables(c.edition);
        tables.positions.Open();
        tables.key.Open();
        struct Lines : search::SearchSink {
            QStringList lines;
            exporting::ReportPrinter report;
            explicit Lines(const data::EditionInfo& e)
                : report(e, [this](const std::string& l) { lines << QString::fromStdU16String(cp1250::ToUtf16(l)); }) {}
            void BeginBlock(int block) override { report.BeginBlock(block); }
            void AddResultRow(const std::string& a, const std::string& b, const std::string& d) override {
                report.Row(a, b, d);
            }
        } expected(tables.Info());
        search::RunSearch(tables, c.report, expected);
        EXPECT_EQ(Report(), expected.lines);
        w.reset();
    }
}
