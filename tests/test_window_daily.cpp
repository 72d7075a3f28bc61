// The window in daily use, driven offscreen as a user drives it: the
// context menus of the table and the tree act on the row right-clicked,
// and the other conveniences of everyday work. The platform's services are
// fakes, as in the window's other tests.
#include "window/mainwindow.h"
#include "window/optionspage.h"

#include "offscreen.h"
#include "views/tablecontrol.h"
#include "views/treecontrol.h"
#include "window/classificationtreepanel.h"
#include "window/exportmenus.h"
#include "window/resultpages.h"
#include "window/searchbar.h"
#include "window/text.h"
#include "window/textscale.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace taksor;
using views::kNoNode;
using views::Node;
using window::MainWindow;

namespace {

// Decodes the literal as UTF-8, so that Polish letters and the ellipsis in expected texts compare
// as characters. fromLatin1, used elsewhere for plain ASCII names, would turn each of their bytes
// into a character of its own.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The window is not made in SetUp but by the first Show(), so a test can first set screens,
// documents or the settings file. The fake services read these fields when they are called, not
// when the window is made.
class DailyUseTest : public ::testing::Test {
protected:
    // Stands for the program's own folder: programPath points into it and the settings file lies
    // there. It is new for each test, so no settings pass from one test to the next.
    QTemporaryDir folder;
    // The start folder of each save dialog asked for, oldest first.
    QStringList dialogFolders;
    // What the fake save dialog returns. Empty, as at the start, means that the user cancelled.
    QString dialogAnswer;
    std::vector<QRect> screens{QRect(0, 0, 1920, 1080)};
    QString documents = "/home/someone/Dokumenty";
    std::unique_ptr<MainWindow> w;

    // The clipboard belongs to the whole application and outlives a test. A known text put there
    // first keeps a copy made by an earlier test from satisfying this one's check.
    void SetUp() override { QGuiApplication::clipboard()->setText("clipboard before"); }
    // Destroys the window while the fields that its services read through the captured this still
    // exist.
    void TearDown() override { w.reset(); }

    // The lambdas that capture this hold the fixture, so it must outlive any window made with
    // them.
    virtual window::Platform Platform() {
        window::Platform p;
        p.tickCount = [] { return 0u; };
        p.decimalSeparator = [] { return QStringLiteral(","); };
        p.beep = [] {};
        p.shellOpen = [](const QString&) {};
        // Notes the start folder and answers at once. No dialog opens, so trigger() on a save item
        // returns without anyone to press a button.
        p.saveFileName = [this](QWidget*, const QString& start) {
            dialogFolders << start;
            return dialogAnswer;
        };
        p.screenSize = [] { return QSize(1920, 1080); };
        p.screens = [this] { return screens; };
        p.documentsFolder = [this] { return documents; };
        p.programPath = [this] { return folder.filePath("taksor"); };
        // An unexpected message fails the test with its text instead of waiting in a box that
        // nobody closes.
        p.errorBox = [](QWidget*, const QString& m) { ADD_FAILURE() << m.toStdString(); };
        p.fileEncoding = [] { return FileEncoding::Cp1250; };
        return p;
    }
    QString SettingsFile() const { return folder.filePath("taksor.ini"); }

    // Makes a window only when there is none. After w.reset() the next call builds a new one,
    // which is how the tests start the program again on the settings just written. The waits use
    // EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value.
    MainWindow& Show() {
        if (!w) w = std::make_unique<MainWindow>(Platform());
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return w->FirstPaintDone(); }));
        return *w;
    }
    // Looks through all descendants of the window by object name. A name not found is recorded as
    // a failure and null comes back, so the test is not ended here.
    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    views::TableControl* Table() const { return &w->Results().Table().View(); }
    views::TreeControl* TreeView() const { return &w->Tree().View(); }
    Node TreeNode(const char* symbol) const { return tree::FindNodeBySymbol(w->Tree().Nodes(), symbol); }
    // Goes through the button's click, so a search in a test takes the same way as the user's.
    void Search(const QString& text) {
        w->Search().SetText(text);
        Find<QPushButton>("SearchButton")->click();
    }
    QComboBox* Box() const { return Find<QComboBox>("SearchBox"); }
    // The option is named by a pointer to member. One flag is changed in a copy of the current
    // options and the whole set is put back, so options set by earlier calls remain.
    void SetOption(bool search::SearchOptions::*option, bool on) {
        search::SearchOptions options = w->Options().Search();
        options.*option = on;
        w->Options().SetSearch(options);
    }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }
    // Truncates, so that nothing of an earlier file remains after a shorter text. Call it while no
    // window is open: closing one may write the file again. The ASSERT leaves only this helper,
    // not the test that called it.
    void WriteSettings(const QByteArray& text) {
        QFile f(SettingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // A missing file gives a marker text, not an empty array, so a failed comparison tells it from
    // a file that is there but empty.
    QByteArray ReadSettings() const {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// A right click as the system gives it: the press, then the request for
// the context menu at the same point. The menu it opens, or null.
QMenu* RightClick(QAbstractItemView* view, const char* menuName, QPoint at) {
    // The press goes first, as the tests then look at which row the view has focused. The points
    // are the viewport's, the widget whose coordinates visualRect and indexAt use.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &request);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    // The menu is looked up only after the request, so one made on demand is found too. Null means
    // that no menu of this name exists or that it did not show within two seconds.
    auto* menu = view->window()->findChild<QMenu*>(QString::fromLatin1(menuName));
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return nullptr;
    return menu;
}

// Clicks the menu's item of this caption, as the mouse does.
void ClickItem(QMenu* menu, const QString& caption) {
    // The caption must match exactly. A disabled item fails the test rather than being clicked to
    // no effect. The click lands on the item's place in the open menu, so the menu's own mouse
    // handling runs, its closing included, and the short wait lets the events that follow be
    // handled.
    for (QAction* a : menu->actions()) {
        if (a->text() != caption) continue;
        ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        QTest::qWait(20);
        return;
    }
    ADD_FAILURE() << "no item " << caption.toStdString();
}

} // namespace

// ---- the context menus act on the row right-clicked ----

TEST_F(DailyUseTest, ARightClickOnATableRowMakesItTheOneTheMenuCopies) {
    Show();
    Search("01.11.1");
    // The cases below reach row 5, so six rows are the least they need.
    ASSERT_GE(w->Results().Table().RowCount(), 6);
    const auto rowCentre = [this](int row) { return Table()->visualRect(Table()->Model()->index(row, 0, {})).center(); };
    const auto codeOf = [this](int row) {
        return Table()->Model()->data(Table()->Model()->index(row, 0, {}), Qt::DisplayRole).toString();
    };
    // clickedFirst is -1 where no row is to be clicked before the right click.
    struct Case { const char* what; int clickedFirst; int rightClicked; const char* item; };
    const Case cases[] = {
        {"code, another row clicked before", 0, 5, "Kopiuj kod"},
        {"line, another row clicked before", 5, 2, "Kopiuj wiersz do schowka"},
        {"code, nothing clicked before", -1, 4, "Kopiuj kod"},
    };
    for (const Case& c : cases) {
        // A new search starts each case, so that it does not begin from the rows clicked in the
        // one before.
        Search("01.11.1");
        if (c.clickedFirst >= 0) QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, rowCentre(c.clickedFirst));
        QMenu* menu = RightClick(Table(), "TableMenu", rowCentre(c.rightClicked));
        ASSERT_TRUE(menu) << c.what;
        // In this flat table the node's number is the row's number, so the two compare directly.
        EXPECT_EQ(Table()->FocusedNode(), c.rightClicked) << c.what;
        EXPECT_TRUE(Table()->selectionModel()->isRowSelected(c.rightClicked, {})) << c.what;
        ClickItem(menu, U(c.item));
        EXPECT_FALSE(menu->isVisible()) << c.what;
        const QString code = codeOf(c.rightClicked);
        // The line must begin with the code and a tab. The tab matters: without it the code
        // 01.11.1 would also match a line that begins with 01.11.11.
        if (QString(c.item) == "Kopiuj kod") EXPECT_EQ(Clipboard(), code) << c.what;
        else EXPECT_TRUE(Clipboard().startsWith(code + '\t')) << c.what << Clipboard().toStdString();
    }
}

TEST_F(DailyUseTest, ARightClickBesideTheRowsLeavesTheFocusedRowAsItIs) {
    Show();
    Search("01.11.11"); // four rows: the space below them holds none
    // Five pixels above the lower edge of the viewport. The assertion after it ends the test if
    // rows ever reach down there, since the right click would then hit one.
    const QPoint below(40, Table()->viewport()->height() - 5);
    ASSERT_FALSE(Table()->indexAt(below).isValid());
    // Nothing focused: the items stay off.
    QMenu* menu = RightClick(Table(), "TableMenu", below);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Table()->FocusedNode(), kNoNode);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    // RightClick waits until the menu is visible, and a menu left open would satisfy that at once
    // without having been opened by the second click.
    menu->hide();
    // A row focused: it stays the one copied.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualRect(Table()->Model()->index(1, 0, {})).center());
    menu = RightClick(Table(), "TableMenu", below);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Table()->FocusedNode(), 1);
    // Row 1 is the second result. The first has the code 01.11.11, so the copy also shows that the
    // menu did not fall back to the top row.
    ClickItem(menu, "Kopiuj kod");
    EXPECT_EQ(Clipboard(), "01.11.11.0");
}

TEST_F(DailyUseTest, ARightClickOnATreeNodeMakesItTheOneTheMenuCopies) {
    Show();
    w->resize(900, 800); // room in the tree for the nodes round the one located
    QApplication::processEvents();
    // A click on a result opens the tree at 01.11.1 and focuses it there.
    Search("01.11.1");
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualRect(Table()->Model()->index(0, 0, {})).center());
    // Fixes the starting point: the focus is on a node other than the first one right-clicked. The
    // last case comes back to this node after 01.11.12 had the focus, so the focus has to move in
    // each case.
    ASSERT_EQ(TreeView()->FocusedNode(), TreeNode("01.11.1"));
    QApplication::processEvents();
    // An empty expected text stands for a copied line, where only the presence of the node's code
    // is checked.
    struct Case { const char* node; const char* item; QString expected; };
    const Case cases[] = {
        {"01.11.4", "Kopiuj kod", "01.11.4"},
        {"01.11.12", "Kopiuj kod", "01.11.12"},
        {"01.11.1", "Kopiuj wiersz do schowka", ""},
    };
    for (const Case& c : cases) {
        const Node n = TreeNode(c.node);
        ASSERT_NE(n, kNoNode) << c.node;
        // A point on the node's text, the view scrolled sideways or not.
        const QRect r = TreeView()->visualRect(TreeView()->IndexOf(n));
        // Forty pixels into the node, kept at least five from either side of the viewport.
        // Scrolled sideways so that left is -60, the sum is -20 and the point moves to x = 5.
        const QPoint at(std::clamp(r.left() + 40, 5, TreeView()->viewport()->width() - 5), r.center().y());
        // Makes sure that the point hits the intended node before anything is clicked, and prints
        // the geometry if it does not.
        ASSERT_EQ(views::NodeView::NodeOf(TreeView()->indexAt(at)), n)
            << c.node << " " << at.x() << "," << at.y() << " " << r.x() << "," << r.y() << " " << r.width();
        QMenu* menu = RightClick(TreeView(), "TreeNodeMenu", at);
        ASSERT_TRUE(menu) << c.node;
        EXPECT_EQ(TreeView()->FocusedNode(), n) << c.node;
        EXPECT_TRUE(TreeView()->Selected(n)) << c.node;
        ClickItem(menu, U(c.item));
        if (!c.expected.isEmpty()) EXPECT_EQ(Clipboard(), c.expected) << c.node;
        else EXPECT_TRUE(Clipboard().contains(QString::fromLatin1(c.node))) << Clipboard().toStdString();
    }
}

// ---- a window that can be reached ----

TEST_F(DailyUseTest, AWindowWhoseTitleBarWouldLieOnNoScreenComesOntoTheNearest) {
    // Top comes before left, as in the settings file, while placed is a point with x first: top
    // -700 and left 100 come to {100, 0} when only the main screen is there.
    struct Case { const char* what; std::vector<QRect> screens; int top, left; QPoint placed; };
    // The same position is tried with and without the screen it lies on. The upper screen covers y
    // from -1080 to -1, so -700 stays with it and becomes 0 without it. The left one covers x from
    // -1280 to -1, so -900 stays with it and becomes 0 without it, and the top of 200 is kept both
    // times.
    const Case cases[] = {
        {"the screen above unplugged", {QRect(0, 0, 1920, 1080)}, -700, 100, {100, 0}},
        {"edited by hand", {QRect(0, 0, 1920, 1080)}, -1062, 100, {100, 0}},
        {"a screen above", {QRect(0, 0, 1920, 1080), QRect(0, -1080, 1920, 1080)}, -700, 100, {100, -700}},
        {"a screen at the left", {QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)}, 200, -900, {-900, 200}},
        {"the screen at the left unplugged", {QRect(0, 0, 1920, 1080)}, 200, -900, {0, 200}},
    };
    for (const Case& c : cases) {
        // Both the screens and the settings must be in place before Show() makes the window. The
        // previous case has destroyed its own, so a new one is built here.
        screens = c.screens;
        WriteSettings(QStringLiteral("[FormMain]\r\nTop=%1\r\nLeft=%2\r\nWidth=672\r\nHeight=343\r\nState=normal\r\n")
                          .arg(c.top)
                          .arg(c.left)
                          .toLatin1());
        Show();
        EXPECT_EQ(w->frameGeometry().topLeft(), c.placed) << c.what;
        // Only the position is corrected, the size stays as the file gives it.
        EXPECT_EQ(w->frameGeometry().size(), QSize(672, 343)) << c.what;
        // The file is read only after the window is closed and gone, when its position has been
        // written.
        w->close();
        w.reset();
        // Written back where it stood.
        EXPECT_TRUE(ReadSettings().contains(QStringLiteral("Top=%1\r\n").arg(c.placed.y()).toLatin1())) << c.what;
    }
}

// ---- the table for a spreadsheet ----

TEST_F(DailyUseTest, TheTableGoesToTheClipboardAlsoAsAnHtmlTable) {
    Show();
    Search("01.11.11");
    w->Exports().Action(window::ExportMenus::CopyTable)->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // The plain text begins with the first row and has no headings, unlike the HTML. The two tabs
    // together are the empty second column of that row.
    EXPECT_TRUE(copied->text().startsWith("01.11.11\t\tPszenica durum\r\n"));
    ASSERT_TRUE(copied->hasHtml());
    const QString html = copied->html();
    EXPECT_TRUE(html.contains(">2008</th>")) << html.toStdString();
    EXPECT_TRUE(html.contains(">01.11.11.0</td>"));
    EXPECT_TRUE(html.contains(U(">Usługi związane z obróbką nasion dla celów rozmnażania roślin</td>")));
    EXPECT_EQ(html.count("<tr>"), 5); // the headings and four rows
}

TEST_F(DailyUseTest, TheTableIsSavedAsCsvForASpreadsheet) {
    Show();
    Search("01.11.11");
    // Must be set before the trigger, as the fake dialog answers within it.
    dialogAnswer = folder.filePath("wyniki.csv");
    auto* item = w->Exports().Action(window::ExportMenus::SaveTableCsv);
    EXPECT_EQ(item->text(), U("zapisz tabelę jako CSV…"));
    item->trigger();
    QFile f(dialogAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file begins with the UTF-8 byte order mark and is in UTF-8 although the platform's
    // fileEncoding says Cp1250. Fields are parted by semicolons, lines end in CR LF, and a row
    // without a 2004 code keeps its empty field.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + U("2008;2004;grupowanie\r\n"
                             "01.11.11;;Pszenica durum\r\n"
                             "01.11.11.0;01.11.11*;Pszenica durum\r\n"
                             "01.11.11.0;01.11.11*;Pszenica durum\r\n"
                             "01.64.10.0;01.11.11*;Usługi związane z obróbką nasion dla celów rozmnażania roślin\r\n")
                              .toUtf8());
    // LastFolder uses the system's own separators and ends in one, so the expected path is built
    // the same way.
    EXPECT_EQ(w->Exports().LastFolder(), QDir::toNativeSeparators(folder.path()) + QDir::separator());
    // The next save opens where this one went; a cancelled one writes nothing.
    dialogAnswer.clear();
    // The fake notes the start folder before it answers, so a cancelled save also shows where the
    // dialog would open.
    item->trigger();
    EXPECT_EQ(dialogFolders.last(), w->Exports().LastFolder());
}

// ---- the tree after "rozwiń drzewko" ----

TEST_F(DailyUseTest, ExpandingTheWholeTreeStaysAtTheSelectedNodeOrAtTheTop) {
    Show();
    auto* expand = Find<QPushButton>("ExpandTreeButton");
    // True only when the node's full height lies within the viewport. An index that is not laid
    // out, as under a closed parent, has an invalid rectangle and counts as not shown.
    const auto shown = [this](Node n) {
        const QRect r = TreeView()->visualRect(TreeView()->IndexOf(n));
        return r.isValid() && r.top() >= 0 && r.bottom() < TreeView()->viewport()->height();
    };
    // Nothing selected: the top.
    expand->click();
    QApplication::processEvents();
    EXPECT_EQ(TreeView()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shown(TreeNode("01")));
    // A node located, then the whole tree opened: the node stays in view.
    Find<QPushButton>("CollapseTreeButton")->click();
    // The codes lie early, midway and late in the tree. That 99 is out of view each time shows
    // that the tree does not simply fit the viewport, which would make the check before it mean
    // nothing.
    for (const char* code : {"01.11.11.0", "45.20.11.0", "96.09.19.0"}) {
        w->LocateSymbol(code);
        QApplication::processEvents();
        ASSERT_TRUE(shown(TreeNode(code))) << code;
        expand->click();
        QApplication::processEvents();
        EXPECT_TRUE(shown(TreeNode(code))) << code;
        EXPECT_FALSE(shown(TreeNode("99"))) << code;
    }
}

// ---- a long text that finds nothing ----

TEST(ShortenedText, CutsALongTextWithAnEllipsis) {
    // max counts UTF-16 units and includes the ellipsis: 61 letters with a limit of 60 become 59
    // and the ellipsis, while exactly 60 stay whole. Line breaks and tabs become spaces. In the
    // case with the emoji the text has 11 units, and keeping nine would split the surrogate pair,
    // so eight are kept.
    struct Case { QString text; int max; QString shown; };
    const QString hundred = QString(100, QLatin1Char('x'));
    const Case cases[] = {
        {"pszenica", 60, "pszenica"},
        {QString(60, QLatin1Char('a')), 60, QString(60, QLatin1Char('a'))},
        {QString(61, QLatin1Char('a')), 60, QString(59, QLatin1Char('a')) + U("…")},
        {hundred, 10, "xxxxxxxxx" + U("…")},
        {"dwa\nwiersze\t", 60, "dwa wiersze "},
        {"abcdefgh" + U("\U0001F600") + "z", 10, "abcdefgh" + U("…")}, // not half of a pair
        {"", 60, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(window::ShortenedText(c.text, c.max), c.shown) << c.text.left(20).toStdString();
}

TEST_F(DailyUseTest, TheNoticeOfNoResultsQuotesALongTextShortened) {
    Show();
    Search("qqq");
    EXPECT_EQ(Table()->EmptyText(), U("Brak wyników dla „qqq”"));
    const QString pasted = QString("zzz ").repeated(1250); // 5000 characters
    Search(pasted);
    // Draws at once, so the notice for the long text is really painted within the test.
    Table()->viewport()->repaint();
    EXPECT_EQ(w->Results().Table().RowCount(), 0);
    const QString notice = Table()->EmptyText();
    EXPECT_TRUE(notice.startsWith(U("Brak wyników dla „zzz zzz"))) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(U("…”"))) << notice.toStdString();
    // The wording and the quotation marks take 19 characters, which leaves at most 61 for the
    // shortened text.
    EXPECT_LE(notice.size(), 80);
}

// ---- the first save of an installed program ----

TEST_F(DailyUseTest, TheFirstSaveOpensInTheDocumentsFolderOfAnInstalledProgramOnly) {
    const QString programFolder = QDir::toNativeSeparators(folder.path()) + QDir::separator();
    // Taken from the field before the loop overwrites it. The cases hold copies as well, so the
    // empty folder of the last one does not change what the others expect.
    const QString documentsFolder = QDir::toNativeSeparators(documents) + QDir::separator();
    struct Case { const char* what; bool installed; QString documents; QString opens; };
    const Case cases[] = {
        {"portable", false, documents, programFolder},
        {"installed", true, documents, documentsFolder},
        {"installed, no documents folder known", true, "", programFolder},
    };
    // An installed program keeps its settings in the user's folder: the
    // test's own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    const window::ExportMenus::Item saves[] = {window::ExportMenus::SaveTable, window::ExportMenus::SaveReport,
                                               window::ExportMenus::SaveTree, window::ExportMenus::SaveTableCsv};
    for (const Case& c : cases) {
        // The installer's mark beside the program tells an installation.
        QFile mark(folder.filePath("taksor.installed"));
        // Opening for writing is enough to create the mark, its content stays empty. The portable
        // case removes it in case it is there.
        if (c.installed) ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        else mark.remove();
        mark.close();
        // The mark and the documents folder are set before Show(), so the new window of each case
        // finds them from its start.
        documents = c.documents;
        Show();
        Search("pszenica");
        // dialogAnswer is never set in this test, so every save is cancelled. Each of the four
        // items must therefore offer the first folder anew.
        for (auto item : saves) {
            dialogFolders.clear();
            w->Exports().Action(item)->trigger(); // cancelled: the folder stays the first one
            ASSERT_EQ(dialogFolders.size(), 1) << c.what;
            EXPECT_EQ(dialogFolders[0], c.opens) << c.what << " " << item;
        }
        w->close();
        w.reset();
    }
    // Test mode holds for the whole process, so it is switched off again for the tests that
    // follow.
    QStandardPaths::setTestModeEnabled(false);
}

// ---- the options in sight ----

TEST_F(DailyUseTest, TheSearchBarMarksTheOptionsThatChangeEverySearch) {
    Show();
    EXPECT_TRUE(w->Search().OptionMarks().empty());
    // Gives the marks' names and checks on each call that every mark is visible and has an icon.
    // The tooltip is cut at the first " (", so whatever follows in brackets does not enter the
    // comparison.
    const auto hints = [this] {
        QStringList h;
        for (QAction* mark : w->Search().OptionMarks()) {
            EXPECT_TRUE(mark->isVisible());
            EXPECT_FALSE(mark->icon().isNull());
            h << mark->toolTip().section(U(" ("), 0, 0);
        }
        return h;
    };
    SetOption(&search::SearchOptions::eachWord, true);
    EXPECT_EQ(hints(), QStringList{U("Każde słowo osobno")});
    SetOption(&search::SearchOptions::ignoreDiacritics, true);
    // With two marks only the number and the presence of the new one are checked, so their order
    // is left open.
    EXPECT_EQ(hints().size(), 2);
    EXPECT_TRUE(hints().contains(U("Szukaj bez polskich liter")));
    SetOption(&search::SearchOptions::eachWord, false);
    EXPECT_EQ(hints(), QStringList{U("Szukaj bez polskich liter")});
    // A click on the mark opens the options' page.
    w->Search().OptionMarks().front()->trigger();
    EXPECT_EQ(w->Results().CurrentPage(), window::ResultPages::OptionsPage);
    SetOption(&search::SearchOptions::ignoreDiacritics, false);
    EXPECT_TRUE(w->Search().OptionMarks().empty());
    // Options read from the settings file are marked from the start.
    w->close();
    w.reset();
    // Written after the old window is gone, so that its closing cannot overwrite the text. The new
    // window then has only this file to take the option from.
    WriteSettings("[Options]\r\ncbEachWord=1\r\n");
    Show();
    EXPECT_EQ(hints(), QStringList{U("Każde słowo osobno")});
}

// ---- the about panel's frame ----

TEST_F(DailyUseTest, TheAboutPanelHasALoweredOuterAndARaisedInnerBevel) {
    Show();
    Find<QToolButton>("AboutButton")->click();
    auto* panel = Find<QFrame>("AboutPanel");
    ASSERT_TRUE(panel->isVisible());
    const QImage shot = panel->grab().toImage();
    const QPalette& pal = panel->palette();
    // The last column and row of the picture. The checks use 10 for the other coordinate to stay
    // clear of the corners, where the light and dark edges meet.
    const int r = shot.width() - 1, b = shot.height() - 1;
    // Lowered outside: dark above and at the left, light below and at the
    // right; raised inside: the other way round.
    EXPECT_EQ(shot.pixel(10, 0), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(0, 10), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(10, b), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(r, 10), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(10, 1), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(1, 10), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(shot.pixel(10, b - 1), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(r - 1, 10), pal.color(QPalette::Dark).rgb());
    EXPECT_EQ(pal.color(QPalette::Window), QColor(218, 234, 234));
}

// ---- larger text on demand ----

TEST(TextScale, StepsUpAndDownAndReadValuesComeToTheNearestStep) {
    // At either end the step stays put: 70 gets no smaller, 200 no larger. A value between two
    // steps goes to its neighbours, 105 to 110 or 100. Above the top, 300 is left as it is by the
    // larger step and comes down to 200 by the smaller.
    struct Case { int from, larger, smaller; };
    const Case cases[] = {{100, 110, 90}, {70, 80, 70}, {200, 200, 175}, {125, 150, 110}, {105, 110, 100}, {300, 300, 200}};
    for (const Case& c : cases) {
        EXPECT_EQ(window::LargerTextScale(c.from), c.larger) << c.from;
        EXPECT_EQ(window::SmallerTextScale(c.from), c.smaller) << c.from;
    }
    // Zero and negative values read as 100. Others go to the nearest step, 112 to 110, and those
    // beyond the ends to the end itself, 260 to 200 and 60 to 70.
    for (auto [read, step] : {std::pair{100, 100}, {0, 100}, {-5, 100}, {112, 110}, {260, 200}, {60, 70}})
        EXPECT_EQ(window::TextScaleStep(read), step) << read;
}

TEST_F(DailyUseTest, CtrlPlusMinusAndZeroScaleTheTextsReadAndTheFileKeepsThem) {
    Show();
    Search("pszenica");
    const auto size = [](QWidget* widget) { return widget->font().pixelSize(); };
    auto* report = Find<QWidget>("Report");
    // Sizes at the scale of 100, taken before any key is pressed, as the base for the products
    // checked below.
    const int table = size(Table()), tree = size(TreeView()), text = size(report);
    const int rows = Table()->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(table, 12);
    EXPECT_EQ(rows, 20);
    // The keys go to the table, and the events are handled before the sizes are read.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers extra = {}) {
        QTest::keyClick(Table(), key, Qt::ControlModifier | extra);
        QApplication::processEvents();
    };
    Table()->setFocus();
    press(Qt::Key_Plus);
    EXPECT_EQ(w->TextScale(), 110);
    // The keypad's plus arrives with its own modifier and must work as well. The three presses go
    // from 100 over 110 and 125 to 150, so the table's 12 pixels become 18 and its rows of 20
    // become 30.
    press(Qt::Key_Plus, Qt::KeypadModifier);
    press(Qt::Key_Equal); // "+" as Shift+= on an English keyboard
    EXPECT_EQ(w->TextScale(), 150);
    EXPECT_EQ(size(Table()), 18);
    EXPECT_EQ(size(TreeView()), qRound(tree * 1.5));
    EXPECT_EQ(size(report), qRound(text * 1.5));
    EXPECT_EQ(Table()->verticalHeader()->defaultSectionSize(), 30);
    // Other controls keep their sizes.
    EXPECT_EQ(size(Find<QComboBox>("SearchBox")), 37);
    press(Qt::Key_Minus);
    EXPECT_EQ(w->TextScale(), 125);
    w->close();
    w.reset();
    // The line break in front makes sure that the key stands at the start of a line, not at the
    // end of a longer name.
    EXPECT_TRUE(ReadSettings().contains("\r\nTextScale=125\r\n")) << ReadSettings().toStdString();
    Show();
    EXPECT_EQ(w->TextScale(), 125);
    // 12 pixels at 125 per cent, so the new window applies the scale it has read and does not only
    // report it.
    EXPECT_EQ(size(Table()), 15);
    QTest::keyClick(Box(), Qt::Key_0, Qt::ControlModifier); // from the search box too
    EXPECT_EQ(w->TextScale(), 100);
    EXPECT_EQ(size(Table()), 12);
    EXPECT_EQ(Table()->verticalHeader()->defaultSectionSize(), 20);
}

// The first run writes the file and the second reads and writes it again with nothing changed in
// between. The bytes must come out equal, and a text scale left at its default must not appear as
// a key.
TEST_F(DailyUseTest, AnUntouchedSettingsFileStaysByteForByte) {
    Show();
    w->close();
    w.reset();
    const QByteArray written = ReadSettings();
    EXPECT_FALSE(written.contains("TextScale"));
    Show();
    w->close();
    w.reset();
    EXPECT_EQ(ReadSettings(), written);
}
