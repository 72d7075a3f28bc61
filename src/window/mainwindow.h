// The program's one window. It makes its parts (the search bar, the result
// pages, the classification tree, the export menus, the about panel, the
// status line, the edition switch, the details pane's coordinator) and
// holds the editions (HeldEditions), wires them together, and runs the
// start-up and shut-down steps: the tree and the parts hidden at the start
// built after the first paint, the settings read when the window is made
// and written when it closes.
#pragma once

#include "data/builtin.h"
#include "data/edition.h"
#include "search/search.h"
#include "search/suggest.h"
#include "window/errorguard.h"
#include "window/heldeditions.h"
#include "window/platform.h"

#include <QMainWindow>

class QTimer;

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace taksor::editions { class ClassificationData; }
namespace taksor::data { struct LoadedEdition; }
namespace taksor::settings { struct MainWindowSettings; }

namespace taksor::window {

class AboutPanel;
class ClassificationSource;
class ClassificationTreePanel;
class DetailsCoordinator;
class DetailsPane;
class EditionSwitch;
class ExportMenus;
class OptionsPage;
class ResultPages;
class SearchBar;
class ShareSplitter;
class StatusLine;
class TextScaler;
class WindowSettings;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The tables are filled from the given images, which must outlive the
    // window; the default is the program's built-in data.
    explicit MainWindow(Platform platform, QWidget* parent = nullptr,
                        const data::EditionSource& edition = data::BuiltinSource());
    // The same with the tables already read.
    MainWindow(Platform platform, std::unique_ptr<data::Edition> edition, QWidget* parent = nullptr);
    // Every edition the window may show (at least one, the default first),
    // with the tables of those already read (tables[i] for editions[i]; the
    // others are read when first shown). The one shown is the one the
    // settings file names, else the default edition, else the first.
    MainWindow(Platform platform, std::vector<data::EditionSource> editions,
               std::vector<std::unique_ptr<data::Edition>> tables = {}, QWidget* parent = nullptr);
    // The same, and where they come from: a folder the settings file names
    // is opened at the start unless the command line gave one.
    MainWindow(Platform platform, std::vector<data::EditionSource> editions,
               std::vector<std::unique_ptr<data::Edition>> tables, EditionOrigins origins, QWidget* parent = nullptr);
    // How the window comes up: made whole and then shown by whoever made it,
    // or shown by the constructor as soon as its place is known, its parts
    // made while the window system frames and maps it. They are shown before
    // the constructor returns, and nothing is painted before the event loop
    // runs, so the first paint shows the whole window either way.
    enum class Start { Hidden, ShownWhileMade };
    MainWindow(Platform platform, std::vector<data::EditionSource> editions,
               std::vector<std::unique_ptr<data::Edition>> tables, EditionOrigins origins, Start start,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts reading the pictures the first paint needs (the window's
    // smaller icons among them) and opens its fonts meanwhile; once per
    // run, made by the first window if the program has not made it before.
    static void PrepareFirstPaint();

    SearchBar& Search() const { return *searchBar_; }
    ResultPages& Results() const { return *pages_; }
    // The parts hidden at the first paint (the options page, the details
    // pane, the about panel) are made right after it; asked for before
    // then, they are made at once.
    OptionsPage& Options() const;
    ClassificationTreePanel& Tree() const { return *tree_; }
    ExportMenus& Exports() const { return *exports_; }
    const StatusLine& Status() const { return *status_; }
    EditionSwitch& Editions() const { return *editionSwitch_; }
    DetailsPane& Details() const;
    // Makes the hidden parts now, if not made yet; HiddenPartsMade tells
    // whether they have been.
    void MakeHiddenParts();
    bool HiddenPartsMade() const;
    ClassificationSource& Source() const { return *source_; }
    // What the edition shown is called and the captions of its results.
    const data::EditionInfo& Edition() const;

    // The window has been activated once (the tree is built then).
    bool Activated() const { return activated_; }
    // The window has been painted once. The work that would hold up its
    // first paint (the classification tree, the large icon pictures) waits
    // for it.
    bool FirstPaintDone() const { return firstPaintDone_; }

    // Searches for the search box's text, as the search button does.
    void RunSearch();
    // How many searches have shown their whole result (rows, report,
    // status line) since the window was made.
    int SearchesShown() const { return searchesShown_; }
    // The size of the texts read in the window, in percent (Ctrl++, Ctrl+-
    // and Ctrl+0 change it).
    int TextScale() const;
    // Runs the search a link under the notice of no results offers.
    void TakeSuggestion(const search::Suggestion& suggestion);
    // Fills the classification tree and tells the time taken.
    void BuildTree();
    // Opens the tree at a code, as clicking a result with it does.
    void LocateSymbol(const std::string& code);
    // Opens the tree at the results table's focused row, if any.
    void LocateFocusedRow();
    // Shows the edition with this id, as its button on the switch does: the
    // results table's headings, the tree and the last search run (if any)
    // follow it. An id not held, or the edition shown, changes nothing.
    // The tree then opens at the counterpart there (the first of several)
    // of the position it was open at.
    void SwitchEdition(const std::string& id);
    // Shows or hides the details pane under the results (Ctrl+D, the
    // table's menu, the pane's close button).
    void ShowDetailsPane(bool shown);
    bool DetailsPaneShown() const;
    // Shows the details of the results table's focused row in the pane,
    // or its hint with none.
    void ShowFocusedDetails();
    // Shows the counterparts of the focused row in the edition of this id,
    // as the table's menu item "Pokaż w …" does: the edition shown, the
    // tree open at the one counterpart, or a search that lists several.
    void ShowInEdition(const std::string& id);
    // The folder whose classifications are shown; empty for the built-in ones.
    const QString& Folder() const { return held_->Folder(); }
    // Shows the editions of a folder read whole (ClassificationSource), in
    // place of those shown, as opening it from the menu does; the settings
    // file keeps the folder.
    void UseFolder(OpenedFolder& opened);
    // Shows the built-in editions again; the settings file keeps the choice.
    void UseBuiltinEditions();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    MainWindow(Platform platform, std::unique_ptr<ClassificationData> data, QWidget* parent,
               EditionOrigins origins = {}, Start start = Start::Hidden);
    // Lets go of the tables shown (the results, the tree) before they are
    // replaced; true when the tree was built or being built.
    bool LetGoOfTables();
    // Shows the editions held once replaced; the tree is built again
    // (FollowEdition) where treeWanted. FollowEdition then shows the tree
    // and the last search in them.
    void ShowEditionsHeld(bool treeWanted);
    // The folder the settings file names, opened at the start: one that is
    // gone or faulty leaves the built-in editions, told in the status line.
    void OpenFolderAtStart(const QString& folder);
    // What follows a change of the edition shown: the tree and the last
    // search of the new one.
    void FollowEdition(std::uint32_t startTick, const std::string& locate);
    void SetUpIcon();
    void CreateParts();
    void ConnectParts();
    void AddFocusKeys();
    void AddTextSizeKeys();
    // Shows the texts read in the window (table, report, tree) at a
    // percentage of their design size.
    void ScaleTexts(int percent);
    void SetTabOrder();
    void Activate();
    void AfterFirstPaint();
    OptionsPage& MakeOptions();
    AboutPanel& MakeAbout();
    void ShowAbout();
    void ShowElapsed(std::uint32_t startTick);
    // Shows a search's result (see ResultPages::ShowSearch), its message in
    // the status line, and then runs then.
    void ShowSearch(const QString& text, std::function<void(const search::SearchResult&)> then);
    void ShowEdition();
    // The settings file read and the window placed as it says (before the
    // parts are made, so that a window shown while they are made is shown
    // in its place), then its values given to the parts.
    settings::MainWindowSettings ReadSettings();
    void ApplySettings(const settings::MainWindowSettings& v);
    void SaveSettings();
    void AddDetailsItems();
    // Opens the tree at a code now, or once the tree under way is built.
    void LocateWhenBuilt(const std::string& code);
    void TreeBuilt();

    Platform platform_;
    ErrorGuard guard_;
    std::unique_ptr<HeldEditions> held_;
    std::unique_ptr<WindowSettings> settings_;
    std::unique_ptr<StatusLine> status_;
    std::vector<QIcon> icons_; // the pictures of the tabs, menus and export buttons
    SearchBar* searchBar_ = nullptr;
    ResultPages* pages_ = nullptr;
    OptionsPage* options_ = nullptr;
    OptionsPage* optionsPage_ = nullptr; // options_ once its controls are made
    std::unique_ptr<settings::MainWindowSettings> loaded_; // as read at the start, shown by the parts made later
    ClassificationTreePanel* tree_ = nullptr;
    ExportMenus* exports_ = nullptr;
    AboutPanel* about_ = nullptr;
    EditionSwitch* editionSwitch_ = nullptr;
    ClassificationSource* source_ = nullptr;
    QTimer* locateTimer_ = nullptr; // the tree follows the table's keys
    ShareSplitter* splitter_ = nullptr;
    ShareSplitter* resultsSplitter_ = nullptr; // the pages over the details pane
    DetailsCoordinator* details_ = nullptr; // the details pane, shown and hidden
    std::string locateWhenBuilt_; // the code the tree opens at once built
    std::unique_ptr<TextScaler> textScaler_;
    int searchesShown_ = 0;
    std::optional<QString> lastSearch_; // the text of the last search run
    bool activated_ = false;
    bool firstPainted_ = false;   // the first paint event has come
    bool firstPaintDone_ = false; // ... and the work after it has run
    bool treePending_ = false;    // activated before the first paint
    bool treeBuilt_ = false;
};

} // namespace taksor::window
