// The program's one window: its controls, their event handlers, and the
// start-up and shut-down steps.
#pragma once

#include "app/platform.h"
#include "data/builtin.h"
#include "search/search.h"
#include "views/classtree.h"

#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolButton;

namespace taksor::views { class TreeControl; }

namespace taksor::app {

class LinkLabel;
class Notice;
class ButtonPages;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The tables are filled from the given images, which must outlive the
    // window; the default is the program's built-in data.
    explicit TFormMain(Platform platform, QWidget* parent = nullptr,
                       const data::EditionSource& edition = data::BuiltinSource());
    // The same with the tables already read.
    TFormMain(Platform platform, std::unique_ptr<data::Edition> readTables, QWidget* parent = nullptr);
    ~TFormMain() override;

private:
    std::unique_ptr<data::Edition> tables_;

public:
    // The edition shown, its tables filled before the controls are made.
    data::Edition& tables = *tables_;
    data::Table& vt1 = tables.positions;
    data::Table& vt2 = tables.key;

    // Node stores of the two tree controls.
    views::ClassTree VSTNodes;
    views::ResultRows vst2Nodes;

    // Controls.
    QFrame* PanelTop = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cbSearch = nullptr;
    QPushButton* bSearch = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusText = nullptr;
    QFrame* PanelTree = nullptr;
    QPushButton* bCollapse = nullptr;
    QPushButton* bExpand = nullptr;
    QPushButton* bCopyTree = nullptr;
    QToolButton* bAbout = nullptr;
    views::TreeControl* VST = nullptr;
    QSplitter* Splitter1 = nullptr;
    ButtonPages* PageControl = nullptr;
    QWidget* ts1 = nullptr;
    QWidget* ts2 = nullptr;
    QWidget* ts3 = nullptr;
    views::TreeControl* vst2 = nullptr;
    QPlainTextEdit* mResults = nullptr;
    QCheckBox* cbCollapseOthers = nullptr;
    QCheckBox* cbIgnoreDiacritics = nullptr;
    QPushButton* bPopUpCopy = nullptr;
    QFrame* PanelAbout = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    LinkLabel* Label7 = nullptr;
    LinkLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QPushButton* bAboutClose = nullptr;
    Notice* Notice1 = nullptr; // brief notices of copies and saves
    QMenu* PopupCopy = nullptr;
    QMenu* PopupTree = nullptr;
    QMenu* PopupTable = nullptr;
    QAction* kopiujwynikdoschowka1 = nullptr;
    QAction* kopiujtekstdoschowka1 = nullptr;
    QAction* zapisztabeldopliku1 = nullptr;
    QAction* zapisztekstdopliku1 = nullptr;
    QAction* kopiujdrzewkodoschowka1 = nullptr;
    QAction* zapiszdrzewkodopliku1 = nullptr;
    QAction* Kopiujdoschowka1 = nullptr;
    std::vector<QIcon> PngImageList1;

    // State.
    bool Activated = false;
    // The window has been painted once. The work that would hold up its
    // first paint (the classification tree, the large icon pictures) waits
    // for it.
    bool FirstPaintDone() const { return firstPaintDone_; }
    std::uint32_t StartTick = 0;
    QString LastFolder;
    int NoticeMs = 2500; // how long a notice stays
    search::MatchMarker Marker; // what the last search matched, for the results table

    // The status line's text (code page 1250).
    const std::string& Status() const { return status_; }
    void SetStatus(const std::string& text, int mode);
    void ShowElapsed();

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormClose();
    void FormResize();
    void bSearchClick();
    void bAboutClick();
    void bAboutCloseClick();
    void Label7Click(QLabel* label);
    void ButtonPopupClick(QAbstractButton* button);
    void vst2Click();
    void bExpandClick();
    void bCollapseClick();
    void Kopiujdoschowka1Click();
    void kopiujwynikdoschowka1Click();
    void kopiujtekstdoschowka1Click();
    void zapisztabeldopliku1Click();
    void zapisztekstdopliku1Click();
    void kopiujdrzewkodoschowka1Click();
    void zapiszdrzewkodopliku1Click();

    // Operations.
    void BuildTree();
    // Puts the keyboard focus in the search box, its text selected.
    void FocusSearchBox();
    void LocateSymbol(const std::string& code);
    void AddResultRow(const std::string& code, const std::string& previousCode, const std::string& desc);
    void ExportTable(bool toClipboard);
    void ExportTree(bool toClipboard);
    // Tells of a finished copy (lines copied) or save (the file's name)
    // beside the control used; part is a rect in it, the whole by default.
    void NoticeCopied(int lines, const QWidget* anchor, QRect part = {});
    void NoticeSaved(const QString& fileName, const QWidget* anchor);
    void LoadSettings();
    void SaveSettings();

    // Runs an event handler; an error is shown in a message box and the
    // program goes on with the next event.
    template <class F>
    void Guard(F&& handler);

    const Platform& platform() const { return platform_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CreateControls();
    void CreateMenus();
    void PrepareAboutPanel();
    void AfterFirstPaint();
    std::filesystem::path SettingsProgramPath() const;
    void ShowError(const std::exception& e);
    void ShowError(const QString& message);

    Platform platform_;
    std::string status_;
    bool aboutPrepared_ = false;
    bool firstPainted_ = false;   // the first paint event has come
    bool firstPaintDone_ = false; // ... and the work after it has run
    bool treePending_ = false;    // activated before the first paint
    QIcon fullIcon_;              // every size of the icon
};

template <class F>
void TFormMain::Guard(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowError(e);
    } catch (...) {
        ShowError(QStringLiteral("Nieznany błąd"));
    }
}

// The program's one instance of the window, while it exists.
extern TFormMain* FormMain;

} // namespace taksor::app
