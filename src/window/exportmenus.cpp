#include "exportmenus.h"

#include "common/countphrase.h"
#include "export/exportlines.h"
#include "export/exporttext.h"
#include "settings/installlayout.h"
#include "views/tablecontrol.h"
#include "views/treecontrol.h"
#include "window/classificationtreepanel.h"
#include "window/notice.h"
#include "window/resultpages.h"
#include "window/text.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <utility>

namespace taksor::window {
namespace {

struct ItemLook {
    const char* name; // the action's object name
    const char* caption;
    int icon;         // in the window's list of icons
};

const ItemLook kItems[] = {
    {"CopyTableAction", "kopiuj tabelę do schowka", 1},
    {"CopyReportAction", "kopiuj tekst do schowka", 2},
    {"SaveTableAction", "zapisz tabelę do pliku", 5},
    {"SaveReportAction", "zapisz tekst do pliku", 6},
    {"CopyTreeAction", "kopiuj drzewko do schowka", 4},
    {"SaveTreeAction", "zapisz drzewko do pliku", 5},
    {"CopyRowAction", "Kopiuj wiersz do schowka", 4},
    {"CopyCodeAction", "Kopiuj kod", 4},
    {"CopyNodeCodeAction", "Kopiuj kod", 4},
    {"CopyNodeLineAction", "Kopiuj wiersz do schowka", 4},
    {"SaveTableCsvAction", "zapisz tabelę jako CSV…", 5},
};
static_assert(std::size(kItems) == ExportMenus::ItemCount);

} // namespace

ExportMenus::ExportMenus(QWidget& window, QWidget* host, const Platform& platform, const std::vector<QIcon>& icons,
                         ResultPages& pages, ClassificationTreePanel& tree,
                         std::function<FileEncoding()> saveEncoding, ErrorGuard guard)
    : QObject(&window), window_(window), platform_(platform), icons_(icons), pages_(pages), tree_(tree),
      saveEncoding_(std::move(saveEncoding)) {
    // The export button follows the tabs in their row.
    resultsButton_ = new QPushButton(icons_[4], QString());
    resultsButton_->setObjectName("ResultsExportButton");
    resultsButton_->setToolTip("eksportuj wyniki");
    resultsButton_->setIconSize({22, 22});
    resultsButton_->setFixedSize(36, 31);
    pages_.AddToTabRow(resultsButton_, 11);
    notice_ = new Notice(host);
    CreateMenus(guard);
}

QMenu* ExportMenus::MakeMenu(const char* name) {
    auto* menu = new QMenu(&window_);
    menu->setObjectName(name);
    return menu;
}

void ExportMenus::AddItems(QMenu* menu, std::initializer_list<Item> items, const ErrorGuard& guard) {
    for (Item item : items) {
        const ItemLook& look = kItems[item];
        QAction* action = menu->addAction(icons_[look.icon], QString::fromUtf8(look.caption));
        action->setObjectName(look.name);
        connect(action, &QAction::triggered, this, guard.Slot([this, item] { Run(item); }));
        // Kept by Item so that the shortcuts can be set once the menus are filled; an item must
        // pass through here before its entry is used.
        actions_[item] = action;
    }
}

void ExportMenus::CreateMenus(const ErrorGuard& guard) {
    QMenu* results = MakeMenu("ResultsExportMenu");
    AddItems(results, {CopyTable, CopyReport}, guard);
    results->addSeparator()->setObjectName("ResultsExportSeparator");
    AddItems(results, {SaveTable, SaveReport, SaveTableCsv}, guard);
    QMenu* tree = MakeMenu("TreeExportMenu");
    AddItems(tree, {CopyTree, SaveTree}, guard);
    // The table's and the tree's own menus act on the focused row or node,
    // which a right click on a row makes it first; their keys work in the
    // view alike.
    ViewMenu(&pages_.Table().View(), "TableMenu", {CopyCode, CopyRow}, guard);
    ViewMenu(&tree_.View(), "TreeNodeMenu", {CopyNodeCode, CopyNodeLine}, guard);
    for (Item item : {CopyCode, CopyNodeCode}) actions_[item]->setShortcut(QKeySequence("Ctrl+Shift+C"));
    for (Item item : {CopyRow, CopyNodeLine}) actions_[item]->setShortcut(QKeySequence("Ctrl+C"));
    AttachMenu(resultsButton_, results, guard);
    AttachMenu(tree_.ExportButton(), tree, guard);
}

QMenu* ExportMenus::ViewMenu(QAbstractItemView* view, const char* name, std::initializer_list<Item> items,
                              const ErrorGuard& guard) {
    QMenu* menu = MakeMenu(name);
    AddItems(menu, items, guard);
    for (Item item : items) {
        // With this context a key works only while a widget that holds the action has the focus.
        // That is why the action is added to the view as well as to the menu.
        actions_[item]->setShortcutContext(Qt::WidgetShortcut);
        view->addAction(actions_[item]);
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [view, menu](const QPoint& p) {
        // Without a focused row or node there is nothing to copy; the items
        // come back for their keys once the menu has gone.
        const bool focused = view->currentIndex().isValid();
        for (QAction* action : menu->actions()) action->setEnabled(focused);
        // A scroll area reports this point in its viewport's coordinates; mapping it from the view
        // itself would put the menu off by the frame and any header.
        menu->popup(view->viewport()->mapToGlobal(p));
    });
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        for (QAction* action : menu->actions()) action->setEnabled(true);
    });
    return menu;
}

QWidget* ExportMenus::ResultsButton() const { return resultsButton_; }

void ExportMenus::AttachMenu(QAbstractButton* button, QMenu* menu, const ErrorGuard& guard) {
    // The button opens its menu just below itself, and on a right click at
    // the mouse.
    connect(button, &QAbstractButton::clicked, this, guard.Slot([this, button, menu] {
                // Adds up the positions from the button to the window, then the button's height.
                // For the results button at (395, 93) with height 31, in a host at the window's
                // origin, this gives (396, 125).
                QPoint p(1, 1);
                for (QWidget* w = button; w && w != &window_; w = w->parentWidget()) p += w->pos();
                p.ry() += button->height();
                menu->popup(window_.mapToGlobal(p));
            }));
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this,
            [button, menu](const QPoint& p) { menu->popup(button->mapToGlobal(p)); });
}

void ExportMenus::Run(Item item) {
    switch (item) {
    case CopyTable: ExportTable(true); break;
    case SaveTable: ExportTable(false); break;
    case CopyReport: CopyReportText(); break;
    case SaveReport: SaveReportText(); break;
    case CopyTree: ExportTree(true); break;
    case SaveTree: ExportTree(false); break;
    case CopyRow: CopyFocusedRow(); break;
    case CopyCode: CopyFocusedCode(); break;
    case CopyNodeCode: CopyNode(true); break;
    case CopyNodeLine: CopyNode(false); break;
    case SaveTableCsv: SaveCsv(); break;
    case ItemCount: break;
    }
}

QString ExportMenus::Export(const std::string& text, bool toClipboard) {
    exporting::ExportServices s;
    s.setClipboardText = [](const QString& t) { QGuiApplication::clipboard()->setText(t); };
    s.saveFileName = [this](const QString& start) { return platform_.saveFileName(&window_, start); };
    s.programFolder = FirstSaveFolder();
    s.fileEncoding = saveEncoding_();
    // A large file is written a part at a time, the window repainting and
    // answering the system between the parts; what the user does meanwhile
    // waits until the file is written.
    s.betweenParts = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    QString saved;
    lastFolder_ = exporting::ExportLines(text, lastFolder_, toClipboard, s, &saved);
    return saved;
}

QString ExportMenus::FirstSaveFolder() const {
    const QString programFolder = exporting::FolderOf(platform_.programPath());
    if (!settings::IsInstalledProgram(std::filesystem::path(QDir::fromNativeSeparators(programFolder).toStdU16String())))
        return programFolder;
    QString documents = platform_.documentsFolder ? platform_.documentsFolder() : QString();
    if (documents.isEmpty()) return programFolder;
    documents = QDir::toNativeSeparators(documents);
    return documents.endsWith(QDir::separator()) ? documents : documents + QDir::separator();
}

// Calls append for the half-open range of lines from the first number up to the second, adding to
// what the text already holds. Returns false when the user cancels; the text is then incomplete
// and the callers drop it. Below progressFrom_ the text is made in one call, with no dialog and no
// conversion, even for the clipboard.
bool ExportMenus::MakeText(std::size_t lines,
                           const std::function<void(std::size_t, std::size_t, std::string&)>& append, Made& made,
                           bool forClipboard) {
    if (lines < progressFrom_) {
        append(0, lines, made.text);
        return true;
    }
    // For the clipboard each part is turned into UTF-16 as it is made.
    made.converted = forClipboard;
    // A large result: parts of 20000 lines, the window answering between
    // them; the dialog keeps the user's hands off the window meanwhile.
    constexpr std::size_t kPart = 20000;
    // Rounds up, so that a last short part is counted: 50000 lines give 69999 / 20000 = 3 parts,
    // the third running from 40000 to 50000.
    const int parts = static_cast<int>((lines + kPart - 1) / kPart);
    const std::string noun = CountForm(static_cast<int>(lines), "wiersz", "wiersze", "wierszy");
    QProgressDialog progress(QString::fromUtf8("Przygotowanie %1 %2…").arg(lines).arg(Qs(noun)),
                             QStringLiteral("Anuluj"), 0, parts, &window_);
    progress.setObjectName("ExportProgress");
    progress.setWindowTitle(window_.windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Otherwise the dialog would reset itself on reaching the last part, and the check after the
    // loop could miss a cancel.
    progress.setAutoReset(false);
    progress.setValue(0);
    for (int part = 0; part < parts; ++part) {
        // Lets a click on the cancel button arrive before the flag is read.
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) return false;
        const std::size_t from = static_cast<std::size_t>(part) * kPart;
        append(from, std::min(lines, from + kPart), made.text);
        // Room for the whole text, estimated from the first part: the text
        // grows without copies of all it holds, each of which would hold up
        // the window.
        if (part == 0 && !forClipboard) made.text.reserve(made.text.size() / 8 * 9 * static_cast<std::size_t>(parts));
        if (forClipboard) {
            made.utf16 += Qs(made.text);
            // Emptied so that the next part is not converted together with this one a second time.
            made.text.clear();
        }
        progress.setValue(part + 1);
    }
    // Catches a cancel clicked while the last part was being made.
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
}

// A text made in one piece goes through Export, a converted one straight to the clipboard. An
// empty converted text leaves the clipboard's content alone.
void ExportMenus::Copy(const Made& made) {
    if (!made.converted) Export(made.text, true);
    else if (!made.utf16.isEmpty()) QGuiApplication::clipboard()->setText(made.utf16);
}

void ExportMenus::ExportTable(bool toClipboard) {
    const ResultsTable& table = pages_.Table();
    const std::size_t lines = static_cast<std::size_t>(table.RowCount());
    Made made;
    if (!MakeText(
            lines, [&](std::size_t from, std::size_t to, std::string& t) { table.AppendLines(from, to, t); }, made,
            toClipboard))
        return;
    QString saved;
    if (toClipboard) CopyTableText(made);
    else saved = Export(made.text, false);
    if (toClipboard) NoticeCopied(static_cast<int>(lines), resultsButton_);
    else if (!saved.isEmpty()) NoticeSaved(saved, resultsButton_);
    platform_.beep();
}

void ExportMenus::CopyTableText(const Made& made) {
    // The text, and beside it the same rows as an HTML table, which a
    // spreadsheet pasted into puts into cells. A very large result goes as
    // text alone: its HTML would take a long while and many times the
    // memory for a paste no spreadsheet takes whole.
    constexpr int kHtmlRowsAtMost = 100000;
    const ResultsTable& table = pages_.Table();
    const QString text = made.converted ? made.utf16 : Qs(made.text);
    if (text.isEmpty()) return; // an empty copy leaves the clipboard as it was
    auto* both = new QMimeData;
    both->setText(text);
    if (table.RowCount() <= kHtmlRowsAtMost) both->setHtml(QString::fromUtf8(table.HtmlTable()));
    QGuiApplication::clipboard()->setMimeData(both);
}

void ExportMenus::SaveCsv() {
    const std::string csv = pages_.Table().CsvText();
    const QString start = lastFolder_.isEmpty() ? FirstSaveFolder() : lastFolder_;
    const auto& dialog = platform_.saveCsvFileName ? platform_.saveCsvFileName : platform_.saveFileName;
    const QString chosen = dialog(&window_, start);
    if (chosen.isEmpty()) return;
    // The text is UTF-8 already: written byte for byte, as a code page 1250
    // text is.
    exporting::WriteTextFile(chosen, csv, FileEncoding::Cp1250,
                             [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    lastFolder_ = exporting::FolderOf(chosen);
    NoticeSaved(chosen, resultsButton_);
    platform_.beep();
}

void ExportMenus::ExportTree(bool toClipboard) {
    // The lines are made in one go, without the parts and the dialog of MakeText, so this export
    // cannot be cancelled while they are gathered.
    const auto lines = tree_.Lines();
    const QString saved = Export(exporting::JoinLines(lines, "\r\n"), toClipboard);
    if (toClipboard) NoticeCopied(static_cast<int>(lines.size()), tree_.ExportButton());
    else if (!saved.isEmpty()) NoticeSaved(saved, tree_.ExportButton());
    platform_.beep();
}

bool ExportMenus::ReportText(Made& made, bool forClipboard) {
    // An edited report is in memory whole already.
    const std::size_t lines = pages_.ReportExportLines();
    // Zero lines is the sign that the text is to be taken whole from ReportExport; any other count
    // is made by MakeText and may be cancelled.
    if (lines == 0) {
        made.text = pages_.ReportExport();
        return true;
    }
    return MakeText(
        lines, [this](std::size_t from, std::size_t to, std::string& t) { pages_.AppendReportExport(from, to, t); },
        made, forClipboard);
}

void ExportMenus::CopyReportText() {
    Made made;
    if (!ReportText(made, true)) return;
    Copy(made);
    // A converted text is the report's lines, each with its line end.
    const auto lines = made.converted ? static_cast<std::ptrdiff_t>(pages_.ReportExportLines())
                                      : std::count(made.text.begin(), made.text.end(), '\n');
    NoticeCopied(static_cast<int>(lines), resultsButton_);
    // Afterwards nothing is selected and the caret stands at the start.
    pages_.MoveReportCaretToStart();
    platform_.beep();
}

void ExportMenus::SaveReportText() {
    Made made;
    // Asks for unconverted text, because Export takes the bytes in made.text and not the UTF-16
    // form.
    if (!ReportText(made, false)) return;
    const QString saved = Export(made.text, false);
    if (!saved.isEmpty()) NoticeSaved(saved, resultsButton_);
    platform_.beep();
}

void ExportMenus::CopyFocusedRow() {
    const std::string line = pages_.Table().FocusedLine();
    // The shortcut can arrive with no row focused, as the action is disabled only while its menu
    // is open. The clipboard then keeps what it held.
    if (line.empty()) return;
    QGuiApplication::clipboard()->setText(Qs(line));
    const views::TableControl& table = pages_.Table().View();
    NoticeCopied(1, table.viewport(), pages_.Table().FocusedRowRect());
}

void ExportMenus::CopyFocusedCode() {
    const std::string code = pages_.Table().FocusedCode();
    if (code.empty()) return;
    QGuiApplication::clipboard()->setText(Qs(code));
    NoticeCopiedCode(Qs(code), pages_.Table().View().viewport(), pages_.Table().FocusedRowRect());
}

void ExportMenus::CopyNode(bool codeOnly) {
    const std::string text = codeOnly ? tree_.FocusedCode() : tree_.FocusedLine();
    if (text.empty()) return;
    QGuiApplication::clipboard()->setText(Qs(text));
    // The viewport is the anchor because FocusedRect gives the node's place in the viewport's
    // coordinates.
    const QWidget* anchor = tree_.View().viewport();
    if (codeOnly) NoticeCopiedCode(Qs(text), anchor, tree_.FocusedRect());
    else NoticeCopied(1, anchor, tree_.FocusedRect());
}

void ExportMenus::NoticeCopiedCode(const QString& code, const QWidget* anchor, QRect part) {
    notice_->ShowNear(QStringLiteral("Skopiowano kod %1").arg(code), anchor, noticeMs_, part);
}

void ExportMenus::NoticeCopied(int lines, const QWidget* anchor, QRect part) {
    // Polish has three forms after a number: 1 wiersz, 2 wiersze, 5 wierszy.
    const std::string noun = CountForm(lines, "wiersz", "wiersze", "wierszy");
    notice_->ShowNear(QStringLiteral("Skopiowano %1 %2").arg(lines).arg(Qs(noun)), anchor, noticeMs_, part);
}

void ExportMenus::NoticeSaved(const QString& fileName, const QWidget* anchor) {
    // Shows the name without its folder, so a path ending in dane/tabela.txt appears as
    // tabela.txt.
    notice_->ShowNear(QStringLiteral("Zapisano: %1").arg(QFileInfo(fileName).fileName()), anchor, noticeMs_);
}

} // namespace taksor::window
