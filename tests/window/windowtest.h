// The fixture of the window's tests: the real window, driven offscreen.
// Tests drive the window's parts through their interfaces, and the window as
// a user does: clicks and keys on its controls, found by their names. The
// platform's services are fakes: a tick counter the test moves, a save
// dialog that answers what the test says, a 1920 x 1080 screen (or the
// screens the test lays out), a documents folder and a program folder of
// the test's own.
#pragma once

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
#include "window/layoutreport.h"
#include "window/optionspage.h"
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

namespace taksor::windowtest {

using views::kNoNode;
using views::Node;
using window::ExportMenus;
using window::MainWindow;
using window::ResultPages;

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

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
    QStringList folderDialogs; // where each folder dialog opened
    QString folderAnswer;      // the folder chosen; empty: the user cancels
    bool realDialog = false; // the program's own save dialog instead of the answer
    FileEncoding encoding = FileEncoding::Cp1250; // the system's own for saved files
    QSize screen{1920, 1080};
    std::vector<QRect> screens; // every screen's area; none: the primary screen's at 0, 0
    QString documents;          // the user's documents folder; empty: none known
    QString downloads;          // the user's downloads folder; empty: none known
    bool errorsFail = false;    // an error shown fails the test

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
        p.chooseFolder = [this](QWidget*, const QString& start) {
            folderDialogs << start;
            return folderAnswer;
        };
        p.screenSize = [this] { return screen; };
        p.screens = [this] { return screens.empty() ? std::vector<QRect>{QRect(QPoint(0, 0), screen)} : screens; };
        p.documentsFolder = [this] { return documents; };
        p.downloadsFolder = [this] { return downloads; };
        p.programPath = [this] { return folder.filePath("taksor"); };
        p.errorBox = [this](QWidget*, const QString& m) {
            errors << m;
            if (errorsFail) ADD_FAILURE() << m.toStdString();
        };
        p.fileEncoding = [this] { return encoding; };
        return p;
    }
    QString SettingsFile() const { return folder.filePath("taksor.ini"); }
};

inline QByteArray ReadFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void WriteFile(const QString& name, const QByteArray& bytes) {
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
    // These tests are of the exact search unless asked (its further block
    // of word forms has tests of its own, test_wordforms.cpp): the
    // option on while the window runs, off again as it closes, so that the
    // settings file holds what it always held.
    MainWindow& Create(bool exactOnly = true) {
        w = std::make_unique<MainWindow>(sys.Platform());
        if (exactOnly) ExactOnly();
        return *w;
    }
    struct CloseFilter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Close) SetExactOnly(*static_cast<MainWindow*>(o), false);
            return false;
        }
    };
    static void SetExactOnly(MainWindow& window, bool on) { SetOption(window, &search::SearchOptions::exactOnly, on); }
    static void SetOption(MainWindow& window, bool search::SearchOptions::*option, bool on) {
        search::SearchOptions options = window.Options().Search();
        options.*option = on;
        window.Options().SetSearch(options);
    }
    void SetOption(bool search::SearchOptions::*option, bool on) { SetOption(*w, option, on); }
    void ExactOnly() {
        SetExactOnly(*w, true);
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

    // A control of the window, by its name. One of the parts made after
    // the first paint, looked for before then, is made first, as the window
    // makes it when it is first used.
    template <class T = QWidget>
    T* Find(const char* name) const {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        if (!found && !w->HiddenPartsMade()) {
            w->MakeHiddenParts();
            found = w->findChild<T*>(QString::fromLatin1(name));
        }
        EXPECT_TRUE(found) << name;
        return found;
    }
    QComboBox* Box() const { return Find<QComboBox>("SearchBox"); }
    window::ButtonPages* Pages() const { return Find<window::ButtonPages>("TabbedPages"); }
    QLabel* NoticeLabel() const { return Find<QLabel>("Notice"); }
    views::TableControl* Table() const { return &w->Results().Table().View(); }
    views::TreeControl* TreeView() const { return &w->Tree().View(); }
    const tree::ClassTree& Nodes() const { return w->Tree().Nodes(); }
    QAction* Item(ExportMenus::Item item) const { return w->Exports().Action(item); }
    QString StatusText() const { return w->Status().Text(); }

    // Types the text into the search box and clicks the search button.
    void Search(const QString& text) {
        w->Search().SetText(text);
        Find<QPushButton>("SearchButton")->click();
    }
    // The same, and waits until the search has ended.
    void SearchToTheEnd(const QString& text) {
        Search(text);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->Results().Searching(); }));
    }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }
    QStringList Report() const { return w->Results().ReportText().split('\n'); }
    int Rows() const { return w->Results().Table().RowCount(); }
    QString Cell(int row, int column) const {
        auto* model = Table()->Model();
        return model->data(model->index(row, column, {}), Qt::DisplayRole).toString();
    }
    // The hint of a row's description.
    QString RowHint(int row) const { return w->Results().Table().RowHint(row, 2, false); }
    Node TreeNode(const char* symbol) const { return tree::FindNodeBySymbol(Nodes(), symbol); }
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

// The window with every built-in edition, as the program hands them over.
class EditionTest : public WindowTest {
protected:
    MainWindow& CreateWithEditions(std::vector<data::EditionSource> editions = data::BuiltinEditions("PKWiU"),
                                   bool exactOnly = true) {
        w = std::make_unique<MainWindow>(sys.Platform(), std::move(editions));
        if (exactOnly) ExactOnly(); // as in Create
        return *w;
    }
    QAbstractButton* EditionButton(const char* id) const {
        return Find<QAbstractButton>(("EditionButton" + std::string(id)).c_str());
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
};

// What a search writes into the report, and the tree's size, straight
// from an edition's tables.
struct EditionExpectation {
    QStringList report;
    QString status; // the count as the status line gives it
    int positions = 0;
};

inline EditionExpectation Expected(const char* id, const char* text) {
    struct Lines : search::SearchSink {
        explicit Lines(const data::Edition& e)
            : report(e.Info(), [this](const std::string& l) { lines << QString::fromStdU16String(cp1250::ToUtf16(l)); }),
              reader(e) {}
        QStringList lines;
        exporting::ReportPrinter report;
        search::FoundRows reader;
        void BeginBlock(int block) override { report.BeginBlock(block); }
        void AddRow(int block, std::size_t row) override { report.Row(reader.RowAt(block, row)); }
    };
    data::BuiltinEdition tables(id);
    Lines sink(tables);
    const search::SearchResult result = search::RunSearch(tables, text, sink);
    return {sink.lines, QString::fromStdU16String(cp1250::ToUtf16(result.message)), static_cast<int>(tables.positions.RowCount())};
}

// The hint a view shows with the mouse over a cell.
inline QString HintAt(QAbstractItemView* control, const QModelIndex& i) {
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000);
    const QPoint p = control->visualRect(i).center();
    QHelpEvent e(QEvent::ToolTip, p, control->viewport()->mapToGlobal(p));
    QApplication::sendEvent(control->viewport(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A right click as the system gives it: the press, then the request for
// the context menu at the same point. The menu it opens, or null.
inline QMenu* RightClick(QAbstractItemView* view, const char* menuName, QPoint at) {
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &request);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    auto* menu = view->window()->findChild<QMenu*>(QString::fromLatin1(menuName));
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return nullptr;
    return menu;
}

// Clicks the menu's item of this caption, as the mouse does.
inline void ClickItem(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (a->text() != caption) continue;
        ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        QTest::qWait(20);
        return;
    }
    ADD_FAILURE() << "no item " << caption.toStdString();
}

// The name of the control with the keyboard focus (the search box for its
// line edit).
inline QString FocusName(QWidget* box) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "<none>";
    if (focus == box || box->isAncestorOf(focus)) return box->objectName();
    return focus->objectName();
}

// The tree's nodes as lines: level, symbol and description.
inline std::vector<std::string> TreeText(const tree::ClassTree& tree) {
    std::vector<std::string> lines;
    for (Node n = tree.GetFirst(); n != kNoNode; n = tree.GetNext(n)) {
        std::string line;
        exporting::FormatTreeLine(line, tree.GetNodeLevel(n), tree.Symbol(n), tree.Desc(n));
        lines.push_back(line);
    }
    return lines;
}

// Colours alike but for a tint (a selected row's may lie over the mark).
inline bool Close(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 90;
}

// A text in lower case with each Polish letter taken for its base letter.
inline QString Folded(const QString& text) {
    QString out = text.toLower();
    const QString polish = U("ąćęłńóśźż"), base = "acelnoszz";
    for (QChar& c : out)
        if (const int at = polish.indexOf(c); at >= 0) c = base[at];
    return out;
}

} // namespace taksor::windowtest

using namespace taksor;
using namespace taksor::windowtest;
