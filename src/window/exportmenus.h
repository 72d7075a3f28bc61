// The export menus and what their items do: the results (table or report)
// and the tree copied to the clipboard or saved to a file, and a row of the
// table or a node of the tree copied, whole or just its code. Each copy or
// save is told by a brief notice beside the control used.
#pragma once

#include "common/fileencoding.h"
#include "window/errorguard.h"
#include "window/platform.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace taksor::window {

class ClassificationTreePanel;
class Notice;
class ResultPages;

class ExportMenus : public QObject {
    Q_OBJECT
public:
    enum Item {
        CopyTable, CopyReport, SaveTable, SaveReport, CopyTree, SaveTree, CopyRow,
        CopyCode,     // the focused row's code (the table's menu, Ctrl+Shift+C)
        CopyNodeCode, // the focused node's code (the tree's menu, Ctrl+Shift+C)
        CopyNodeLine, // the focused node's line as the tree export writes it (Ctrl+C)
        SaveTableCsv, // the table as a CSV file for a spreadsheet
        ItemCount
    };

    // Makes the results' export button at the end of the pages' row of
    // tabs, the notices in host (the window's client area) and the menus,
    // and ties them to the pages and the tree panel; saved files take the
    // encoding saveEncoding tells (the options'). icons: the window's list of icons, which the items
    // take theirs from.
    ExportMenus(QWidget& window, QWidget* host, const Platform& platform, const std::vector<QIcon>& icons,
                ResultPages& pages, ClassificationTreePanel& tree, std::function<FileEncoding()> saveEncoding,
                ErrorGuard guard);

    QAction* Action(Item item) const { return actions_[item]; }
    // The results button, which stands after the tabs in the Tab order.
    QWidget* ResultsButton() const;

    // The folder the next save dialog opens in.
    const QString& LastFolder() const { return lastFolder_; }
    void SetLastFolder(const QString& folder) { lastFolder_ = folder; }
    // How long a notice stays, in milliseconds.
    void SetNoticeTime(int milliseconds) { noticeMs_ = milliseconds; }
    // From how many lines a copy or save of the results is made a part at a
    // time under a progress dialog, the window answering meanwhile.
    void SetProgressFrom(std::size_t lines) { progressFrom_ = lines; }

private:
    // An export's text: code page 1250, or for a large copy, UTF-16 made a
    // part at a time (converted).
    struct Made {
        std::string text;
        QString utf16;
        bool converted = false;
    };
    void CreateMenus(const ErrorGuard& guard);
    QMenu* MakeMenu(const char* name);
    void AddItems(QMenu* menu, std::initializer_list<Item> items, const ErrorGuard& guard);
    void AttachMenu(QAbstractButton* button, QMenu* menu, const ErrorGuard& guard);
    void Run(Item item);
    void ExportTable(bool toClipboard);
    void ExportTree(bool toClipboard);
    void CopyTableText(const Made& made);
    void SaveCsv();
    // The report's export text; false when the user cancelled it.
    bool ReportText(Made& made, bool forClipboard);
    void CopyReportText();
    void SaveReportText();
    void CopyFocusedRow();
    void CopyFocusedCode();
    void CopyNode(bool codeOnly);
    QMenu* ViewMenu(QAbstractItemView* view, const char* name, std::initializer_list<Item> items, const ErrorGuard& guard);
    QString Export(const std::string& text, bool toClipboard);
    // Where the first save dialog opens: the program's folder, or for an
    // installed program (whose folder the user cannot write to) the user's
    // documents folder.
    QString FirstSaveFolder() const;
    // The text of lines [0, lines), appended a part at a time; false when
    // the user cancelled it.
    bool MakeText(std::size_t lines, const std::function<void(std::size_t, std::size_t, std::string&)>& append,
                  Made& made, bool forClipboard);
    void Copy(const Made& made);
    void NoticeCopied(int lines, const QWidget* anchor, QRect part = {});
    void NoticeCopiedCode(const QString& code, const QWidget* anchor, QRect part);
    void NoticeSaved(const QString& fileName, const QWidget* anchor);

    QWidget& window_;
    const Platform& platform_;
    const std::vector<QIcon>& icons_;
    ResultPages& pages_;
    ClassificationTreePanel& tree_;
    std::function<FileEncoding()> saveEncoding_;
    QPushButton* resultsButton_;
    Notice* notice_;
    QAction* actions_[ItemCount] = {};
    QString lastFolder_;
    int noticeMs_ = 2500;
    std::size_t progressFrom_ = 20000;
};

} // namespace taksor::window
