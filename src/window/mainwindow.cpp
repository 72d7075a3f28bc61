#include "mainwindow.h"

#include "common/elapsed.h"
#include "editions/classificationdata.h"
#include "editions/counterparts.h"
#include "views/tablecontrol.h"
#include "views/treecontrol.h"
#include "window/aboutpanel.h"
#include "window/classificationsource.h"
#include "window/classificationtreepanel.h"
#include "window/detailscoordinator.h"
#include "window/detailspane.h"
#include "window/editionswitch.h"
#include "window/exportmenus.h"
#include "window/fonts.h"
#include "window/optionspage.h"
#include "window/qtforms.h"
#include "window/resultpages.h"
#include "window/searchbar.h"
#include "window/sharesplitter.h"
#include "window/statusline.h"
#include "window/textscale.h"
#include "window/text.h"
#include "window/windowsettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <QStatusBar>
#include <QCloseEvent>
#include <QCheckBox>
#include <QAbstractScrollArea>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBrowser>
#include <QToolButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace taksor::window {
namespace {

// Calls a function the first time a widget is shown, before it is painted.
class FirstShow : public QObject {
public:
    FirstShow(QWidget* widget, std::function<void()> shown) : QObject(widget), shown_(std::move(shown)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && shown_) std::exchange(shown_, nullptr)();
        return false;
    }

private:
    std::function<void()> shown_;
};

} // namespace

MainWindow::MainWindow(Platform platform, QWidget* parent, const data::EditionSource& edition)
    : MainWindow(std::move(platform), std::make_unique<data::Edition>(edition), parent) {}

MainWindow::MainWindow(Platform platform, std::unique_ptr<data::Edition> tables, QWidget* parent)
    : MainWindow(std::move(platform), std::make_unique<ClassificationData>(std::move(tables)), parent) {}

MainWindow::MainWindow(Platform platform, std::vector<data::EditionSource> editions,
                       std::vector<std::unique_ptr<data::Edition>> tables, QWidget* parent)
    : MainWindow(std::move(platform), std::move(editions), std::move(tables), EditionOrigins{}, parent) {}

MainWindow::MainWindow(Platform platform, std::vector<data::EditionSource> editions,
                       std::vector<std::unique_ptr<data::Edition>> tables, EditionOrigins origins, QWidget* parent)
    : MainWindow(std::move(platform), std::move(editions), std::move(tables), std::move(origins), Start::Hidden,
                 parent) {}

MainWindow::MainWindow(Platform platform, std::vector<data::EditionSource> editions,
                       std::vector<std::unique_ptr<data::Edition>> tables, EditionOrigins origins, Start start,
                       QWidget* parent)
    : MainWindow(std::move(platform), std::make_unique<ClassificationData>(editions, std::move(tables)), parent,
                 [&] {
                     // Without a folder of their own the editions given are the built-in ones.
                     if (origins.builtin.empty() && origins.dataFolder.isEmpty()) origins.builtin = editions;
                     return std::move(origins);
                 }(),
                 start) {}

MainWindow::MainWindow(Platform platform, std::unique_ptr<ClassificationData> data, QWidget* parent,
                       EditionOrigins origins, Start start)
    : QMainWindow(parent), platform_(std::move(platform)),
      guard_([this](const QString& message) { platform_.errorBox(this, message); }),
      held_(std::make_unique<HeldEditions>(std::move(data), std::move(origins))),
      settings_(std::make_unique<WindowSettings>(platform_)),
      loaded_(std::make_unique<settings::MainWindowSettings>()) {
    // The settings file's section of the window's placement is named after it.
    setObjectName("FormMain");
    InitPictures();
    PrepareFirstPaint();
    SetUpIcon();
    setWindowTitle("Taksor - wyszukiwarka v" TAKSOR_VERSION);
    setFont(Tahoma(11));
    resize(672, 343);
    const settings::MainWindowSettings loaded = ReadSettings();
    if (start == Start::ShownWhileMade) {
        // Mapped now, the window is framed by the window system while the
        // parts are made; they are shown at once below, so the first paint,
        // which waits for the event loop, has them all.
        show();
        CreateParts();
        centralWidget()->show();
        statusBar()->show();
    } else {
        CreateParts();
    }
    ConnectParts();
    AddFocusKeys();
    AddTextSizeKeys();
    SetTabOrder();
    ApplySettings(loaded);
}

MainWindow::~MainWindow() {
    // The results refer to the tables, and a tree build under way reads
    // them; the tables go before the child widgets.
    tree_->Clear();
    pages_->Clear();
    // A folder's tables go before the images they are read from.
    held_.reset();
}

void MainWindow::PrepareFirstPaint() {
    // The first widget that tells the toolkit's accessibility bridge of a
    // change makes it connect to the session bus, and the window waits for
    // the bus to answer: the pictures, the fonts and the theme's folder icon
    // the first paint needs are read before that, while the bus is being
    // reached (window_main.cpp), rather than after it.
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    InitPictures();
    QStringList pictures = {":/pictures/search.png", ":/pictures/collapse.png", ":/pictures/expand.png",
                            ":/pictures/about.png", ":/pictures/folder.png"};
    for (int i = 0; i < 7; ++i) pictures << QString(":/pictures/icon%1.png").arg(i);
    for (const int size : ApplicationIconSizes())
        if (size <= kStartIconLargest) pictures << ApplicationIconPicture(size);
    ReadPicturesAhead(pictures);
    // Each size of text opens a font of its own, once per thread: those the
    // first paint shows (the table's rows, in 12 pixels, come with the first
    // search).
    for (const int px : {11, 15, 16, 21, 37}) (void)QFontMetrics(Tahoma(px)).height();
    // A text field lays its text out in the toolkit's default font before
    // it is given its own.
    (void)QFontMetrics(QFont()).height();
}

void MainWindow::SetUpIcon() {
    // Until the first paint the window has only the sizes title bars and
    // task bars draw, which the program has given the application already:
    // the large ones are read and sent to the window system right after it,
    // not in its way.
    const QIcon appIcon = QGuiApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? ApplicationIcon(kStartIconLargest) : appIcon);
}

void MainWindow::CreateParts() {
    for (int i = 0; i < 7; ++i) icons_.push_back(PngIcon(QString(":/pictures/icon%1.png").arg(i)));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    searchBar_ = new SearchBar(client);
    clientLayout->addWidget(searchBar_);

    // Body: the pages on the left, the tree column on the right, which
    // keeps its share of the width: 232 of the 672 pixels of the window's
    // design, until the settings or a drag of the handle give another.
    auto* splitter = new ShareSplitter(client, 232.0 / 672);
    splitter_ = splitter;
    splitter->setObjectName("BodySplitter");
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    clientLayout->addWidget(splitter, 1);
    // The pages over the details pane, which stays hidden until asked for
    // and then keeps its share of their height.
    resultsSplitter_ = new ShareSplitter(splitter, settings::MainWindowSettings::kDefaultDetailsShare / 1000.0, Qt::Vertical);
    resultsSplitter_->setObjectName("ResultsSplitter");
    resultsSplitter_->setHandleWidth(3);
    resultsSplitter_->setChildrenCollapsible(false);
    pages_ = new ResultPages(resultsSplitter_, icons_);
    resultsSplitter_->addWidget(pages_);
    // The options page gets its controls after the first paint, or when
    // it is shown before then (MakeOptions); the details pane under the
    // pages is made then too.
    optionsPage_ = new OptionsPage(pages_); // in the window's fonts from the start
    new FirstShow(optionsPage_, [this] { guard_.Run([this] { MakeOptions(); }); });
    pages_->AddPage(optionsPage_, icons_[3], "ustawienia");
    tree_ = new ClassificationTreePanel(splitter, icons_[4], guard_);
    // The edition switch stands at the end of the tree panel's row of
    // buttons.
    editionSwitch_ = new EditionSwitch(tree_);
    // The classifications held (PKWiU, PKD), at the status line's end: put
    // there before the switch shows them, which would otherwise make them a
    // window of their own for a moment.
    status_ = std::make_unique<StatusLine>(*this);
    statusBar()->addPermanentWidget(editionSwitch_->Classifications());
    // Beside it, where the classifications come from: the built-in ones or
    // a folder of the office's files the user opens.
    source_ = new ClassificationSource(*this, platform_, guard_);
    statusBar()->addPermanentWidget(source_->Button());
    source_->ShowSource(held_->Folder(), held_->BuiltinHeld());
    editionSwitch_->SetEditions(held_->Data().Editions());
    tree_->AddToButtonRow(editionSwitch_, 8);
    splitter->addWidget(resultsSplitter_);
    splitter->addWidget(tree_);
    splitter->setSizes({672 - 232 - 3, 232});

    exports_ = new ExportMenus(*this, client, platform_, icons_, *pages_, *tree_,
                               [this] { return Options().SaveEncoding(); }, guard_);
    searchBar_->setFocus();
}

void MainWindow::MakeHiddenParts() {
    MakeOptions();
    details_->Pane();
    MakeAbout();
}

bool MainWindow::HiddenPartsMade() const { return options_ && details_->Made() && about_; }

OptionsPage& MainWindow::Options() const { return const_cast<MainWindow*>(this)->MakeOptions(); }
DetailsPane& MainWindow::Details() const { return details_->Pane(); }

OptionsPage& MainWindow::MakeOptions() {
    if (options_) return *options_;
    options_ = optionsPage_;
    options_->MakeControls();
    options_->Load(*loaded_);
    // The search bar marks the options that change every search while
    // they are on; its mark opens their page.
    for (QCheckBox* option : options_->findChildren<QCheckBox*>())
        connect(option, &QCheckBox::toggled, this,
                [this] {
                    const search::SearchOptions o = options_->Search();
                    searchBar_->ShowOptions(o.ignoreDiacritics, o.eachWord);
                });
    SetTabOrder();
    return *options_;
}

AboutPanel& MainWindow::MakeAbout() {
    if (about_) return *about_;
    about_ = new AboutPanel(centralWidget(), platform_.shellOpen, guard_);
    about_->SetEditions(held_->Data().Editions());
    return *about_;
}

void MainWindow::ConnectParts() {
    connect(searchBar_, &SearchBar::searchRequested, this, guard_.Slot([this] { RunSearch(); }));
    connect(tree_, &ClassificationTreePanel::aboutRequested, this, guard_.Slot([this] { ShowAbout(); }));
    // A link under the notice of a search that found nothing: the text in
    // the other edition, without Polish letters, or shorter.
    pages_->OnSuggestion = [this](const search::Suggestion& s) { guard_.Run([&] { TakeSuggestion(s); }); };
    connect(searchBar_, &SearchBar::optionsRequested, this,
            guard_.Slot([this] { pages_->ShowPage(ResultPages::OptionsPage); }));
    connect(editionSwitch_, &EditionSwitch::editionChosen, this,
            [this](const std::string& id) { guard_.Run([&] { SwitchEdition(id); }); });
    source_->OnOpened = [this](OpenedFolder& opened) { UseFolder(opened); };
    source_->OnBuiltin = [this] { UseBuiltinEditions(); };
    source_->OnStartFolder = [this] { return held_->PickerStart(platform_); };
    // A click on a result opens the tree at its code, and so does moving
    // through the results by the keys. A key held down moves the row many
    // times a second: the tree follows at most every 50 ms, not once per
    // row passed.
    views::TableControl& table = pages_->Table().View();
    locateTimer_ = new QTimer(this);
    locateTimer_->setSingleShot(true);
    locateTimer_->setInterval(50);
    connect(locateTimer_, &QTimer::timeout, this, guard_.Slot([this] { LocateFocusedRow(); }));
    connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!locateTimer_->isActive()) locateTimer_->start();
    });
    connect(&table, &views::TableControl::clickedAnywhere, this, guard_.Slot([this] { LocateFocusedRow(); }));
    AddDetailsItems();
}

void MainWindow::AddDetailsItems() {
    // The details pane: Ctrl+D, an item of the table's menu, and its own
    // close button show and hide it.
    details_ = new DetailsCoordinator(
        *this, *resultsSplitter_, guard_,
        {[this] { return pages_->Table().FocusedCode(); },
         [this](const std::string& code) { return editions::DetailsOf(held_->Data(), code); },
         [this](DetailsPane& pane) {
             // Its text at the size the others are read at.
             textScaler_->Add(&pane.View());
             if (textScaler_->Percent() != kDesignTextScale) textScaler_->Apply(textScaler_->Percent());
             SetTabOrder();
         }});
    // The table's menu: "Pokaż w …" for each other edition, enabled where
    // the focused row has counterparts.
    auto* menu = findChild<QMenu*>("TableMenu");
    if (!menu) return;
    std::vector<std::pair<QAction*, std::string>> showIn;
    const std::vector<const data::EditionInfo*> editions = held_->Data().Editions();
    // With one edition there is no other to show the row in.
    if (editions.size() > 1) {
        menu->addSeparator();
        for (const data::EditionInfo* edition : editions) {
            QAction* item = menu->addAction(QString::fromUtf8("Pokaż w %1").arg(Qs(edition->name)));
            item->setObjectName(QStringLiteral("ShowInAction_%1").arg(QString::fromLatin1(edition->fullId)));
            const std::string id = edition->id;
            connect(item, &QAction::triggered, this, guard_.Slot([this, id] { ShowInEdition(id); }));
            showIn.emplace_back(item, id);
        }
    }
    menu->addSeparator();
    menu->addAction(&details_->Action());
    connect(menu, &QMenu::aboutToShow, this, [this, showIn] {
        guard_.Run([&] {
            const std::string code = pages_->Table().FocusedCode();
            for (const auto& [item, id] : showIn) {
                const bool other = id != held_->Data().Info().id;
                item->setVisible(other);
                item->setEnabled(other && !code.empty() && !editions::CounterpartsIn(held_->Data(), code, id).empty());
            }
            details_->Action().setEnabled(true);
        });
    });
}

void MainWindow::SetTabOrder() {
    // Tab goes from the top down and from left to right: the search box
    // and its button, the page tabs, the results button beside them, the
    // page shown, the tree's buttons and the edition switch, the tree.
    std::vector<QWidget*> chain = searchBar_->TabChain();
    for (QWidget* tab : pages_->TabButtons()) chain.push_back(tab);
    chain.push_back(exports_->ResultsButton());
    for (QWidget* control : pages_->PageControls()) chain.push_back(control);
    if (options_)
        for (QWidget* control : options_->Controls()) chain.push_back(control);
    if (DetailsPane* details = details_->Made()) {
        chain.push_back(&details->View());
        chain.push_back(&details->CloseButton());
    }
    for (QWidget* button : tree_->Buttons()) chain.push_back(button);
    for (QWidget* button : editionSwitch_->Buttons()) chain.push_back(button);
    chain.push_back(&tree_->View());
    for (QWidget* button : editionSwitch_->ClassificationButtons()) chain.push_back(button);
    chain.push_back(source_->Button());
    for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::AddTextSizeKeys() {
    // The texts the user reads: the table, the report and the tree (the
    // other controls keep the sizes their places are made for).
    textScaler_ = std::make_unique<TextScaler>();
    for (QWidget* control : pages_->PageControls())
        if (qobject_cast<QAbstractScrollArea*>(control)) textScaler_->Add(control);
    textScaler_->Add(&tree_->View());
    const auto keys = [this](std::initializer_list<QKeySequence> sequences, auto next) {
        for (const QKeySequence& sequence : sequences) {
            auto* shortcut = new QShortcut(sequence, this);
            connect(shortcut, &QShortcut::activated, this, guard_.Slot([this, next] { ScaleTexts(next(TextScale())); }));
        }
    };
    // Ctrl++ where "+" is a key of its own, Ctrl+= where it is Shift+=,
    // and the keypad's keys.
    keys({QKeySequence(Qt::ControlModifier | Qt::Key_Plus), QKeySequence(Qt::ControlModifier | Qt::Key_Equal),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
         [](int percent) { return LargerTextScale(percent); });
    keys({QKeySequence(Qt::ControlModifier | Qt::Key_Minus), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
         [](int percent) { return SmallerTextScale(percent); });
    keys({QKeySequence(Qt::ControlModifier | Qt::Key_0), QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)},
         [](int) { return kDesignTextScale; });
}

int MainWindow::TextScale() const { return textScaler_->Percent(); }

void MainWindow::ScaleTexts(int percent) {
    if (percent == textScaler_->Percent()) return;
    textScaler_->Apply(percent);
    // The table's rows grow with their text (20 pixels at the design size).
    pages_->Table().View().SetRowHeight(textScaler_->Scaled(20));
}

void MainWindow::AddFocusKeys() {
    // Keys back to the search box: Ctrl+F and F3 from anywhere in the
    // window, Esc from the results table and the tree.
    auto focusSearchBox = [this] { searchBar_->FocusBox(); };
    for (const QKeySequence& keys : {QKeySequence(Qt::ControlModifier | Qt::Key_F), QKeySequence(Qt::Key_F3)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, focusSearchBox);
    }
    for (QWidget* view : {static_cast<QWidget*>(&pages_->Table().View()), static_cast<QWidget*>(&tree_->View())}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), view);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, focusSearchBox);
    }
}

// ---- start-up and shut-down ----

bool MainWindow::event(QEvent* e) {
    const bool result = QMainWindow::event(e);
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        TrackPlacement(this);
        break;
    case QEvent::WindowActivate:
        TrackPlacement(this);
        guard_.Run([this] { Activate(); });
        break;
    case QEvent::Paint:
        // Queued, so that it runs once this paint has reached the screen.
        if (!firstPainted_) {
            firstPainted_ = true;
            QTimer::singleShot(0, this, guard_.Slot([this] { AfterFirstPaint(); }));
        }
        break;
    default:
        break;
    }
    return result;
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // The search button is the window's default button: Enter that no
    // control used for itself (a check box, the tree) presses it. The
    // search box presses it on its own, a text that takes new lines keeps
    // its Enter, a page tab shows its page, and in the results table it
    // opens the tree at the focused row.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::NoModifier && pages_->Table().View().hasFocus()) {
        e->accept();
        guard_.Run([this] { LocateFocusedRow(); });
        return;
    }
    if (enter && mods == Qt::NoModifier && !searchBar_->BoxHasFocus() && searchBar_->PressSearch()) {
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void MainWindow::Activate() {
    if (activated_) return;
    activated_ = true;
    // Some systems activate a window before they first paint it: the tree
    // then waits, so that the window shows at once.
    if (firstPaintDone_) BuildTree();
    else treePending_ = true;
}

void MainWindow::AfterFirstPaint() {
    firstPaintDone_ = true;
    // The further block's index of word forms, made while the user types.
    held_->Data().PrepareFurtherBlock();
    QIcon fullIcon = windowIcon();
    AddApplicationIconPictures(fullIcon, kStartIconLargest + 1);
    setWindowIcon(fullIcon);
    if (treePending_) {
        treePending_ = false;
        BuildTree();
    }
    MakeHiddenParts();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    guard_.Run([this] { SaveSettings(); });
    // A settings file that cannot be written must not keep the window open:
    // the error has been shown, and the window closes anyway.
    e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The about panel stays in the middle.
    guard_.Run([this] {
        if (about_ && about_->isVisible()) ShowAbout();
    });
}

void MainWindow::ShowAbout() { MakeAbout().ShowCentred(frameGeometry().size()); }

void MainWindow::ShowElapsed(std::uint32_t startTick) {
    const std::uint32_t elapsed = ElapsedMs(startTick, platform_.tickCount());
    status_->Set(ElapsedTag(elapsed, Cp(platform_.decimalSeparator())), StatusMode::Prepend);
}

// ---- search and tree ----

void MainWindow::RunSearch() {
    // A search started from the options page shows its results, and the
    // keyboard goes back to the search box: on the hidden page it would
    // stay with a check box that the next Space would flip.
    if (pages_->CurrentPage() == ResultPages::OptionsPage) {
        pages_->ShowResultsPage();
        searchBar_->FocusBox();
    }
    pages_->Clear();
    const std::uint32_t startTick = platform_.tickCount();
    const QString text = searchBar_->TakeTrimmedText();
    lastSearch_.reset();
    if (text.isEmpty()) return;
    lastSearch_ = text;
    // The time told is the search's, from here until its last row is shown.
    ShowSearch(text, [this, text, startTick](const search::SearchResult& result) {
        if (result.count > 0) searchBar_->AddToHistory(text);
        ShowElapsed(startTick);
        ++searchesShown_;
    });
    // The text stays selected, so that the next one typed replaces it.
    searchBar_->SelectText();
}

void MainWindow::ShowSearch(const QString& text, std::function<void(const search::SearchResult&)> then) {
    pages_->ShowSearch(held_->Data(), text, Options().Search(), guard_,
                       [this, then = std::move(then)](const search::SearchResult& result) {
                           status_->Set(result.message, StatusMode::Replace);
                           ShowFocusedDetails();
                           if (then) then(result);
                       });
}

void MainWindow::TakeSuggestion(const search::Suggestion& suggestion) {
    if (!lastSearch_) return;
    switch (suggestion.kind) {
    case search::Suggestion::Kind::OtherEdition:
        SwitchEdition(suggestion.edition->Info().id);
        return;
    case search::Suggestion::Kind::WithoutPolishLetters: {
        search::SearchOptions options = Options().Search();
        options.ignoreDiacritics = true;
        Options().SetSearch(options);
        searchBar_->SetText(*lastSearch_);
        break;
    }
    case search::Suggestion::Kind::ShorterText:
        searchBar_->SetText(Qs(suggestion.text));
        break;
    }
    RunSearch();
}

void MainWindow::BuildTree() {
    const std::uint32_t startTick = platform_.tickCount();
    // A large classification is read while the window goes on; the time
    // is told once the tree is shown, unless a search has told its own
    // meanwhile.
    const int searches = searchesShown_;
    tree_->Build(held_->Data(), [this, startTick, searches] {
        TreeBuilt();
        if (searchesShown_ == searches) ShowElapsed(startTick);
    });
}

// ---- editions ----

const data::EditionInfo& MainWindow::Edition() const { return held_->Data().Info(); }

void MainWindow::ShowEdition() {
    const data::EditionInfo& edition = held_->Data().Info();
    const bool exactOnly = (options_ ? options_->Search() : OptionsPage::SearchIn(*loaded_)).exactOnly;
    pages_->Table().ShowEdition(edition, exactOnly);
    editionSwitch_->ShowCurrent(edition.id);
}

void MainWindow::SwitchEdition(const std::string& id) {
    if (id == held_->Data().Info().id) return;
    const std::uint32_t startTick = platform_.tickCount();
    // A search under way reads the tables of the edition shown.
    pages_->StopSearch();
    // The tree opens at the counterpart of the position it was open at.
    const std::optional<std::string> locate = held_->Switch(id, tree_->FocusedCode());
    if (locate) FollowEdition(startTick, *locate);
}

void MainWindow::FollowEdition(std::uint32_t startTick, const std::string& locate) {
    ShowEdition();
    // A tree not yet built is built from the edition shown when its time
    // comes.
    if (treeBuilt_ || tree_->Building()) {
        tree_->Clear();
        tree_->Build(held_->Data(), [this] { TreeBuilt(); });
    }
    LocateWhenBuilt(locate);
    if (lastSearch_) {
        pages_->Clear();
        ShowSearch(*lastSearch_, [this, startTick](const search::SearchResult&) { ShowElapsed(startTick); });
    } else {
        status_->Set(held_->Data().Info().name, StatusMode::Replace);
        ShowElapsed(startTick);
        ShowFocusedDetails();
    }
}

void MainWindow::LocateWhenBuilt(const std::string& code) {
    locateWhenBuilt_ = code;
    if (treeBuilt_ && !tree_->Building()) TreeBuilt();
}

void MainWindow::TreeBuilt() {
    treeBuilt_ = true;
    const std::string code = std::exchange(locateWhenBuilt_, std::string());
    if (!code.empty()) LocateSymbol(code);
}

void MainWindow::ShowInEdition(const std::string& id) {
    const std::optional<HeldEditions::ShownIn> shown = held_->ShowIn(id, pages_->Table().FocusedCode());
    if (!shown) return;
    SwitchEdition(shown->edition);
    if (!shown->search.empty()) {
        searchBar_->SetText(Qs(shown->search));
        RunSearch();
    }
    LocateWhenBuilt(shown->locate);
}

void MainWindow::ShowDetailsPane(bool shown) { details_->Show(shown); }
bool MainWindow::DetailsPaneShown() const { return details_->Shown(); }
void MainWindow::ShowFocusedDetails() { details_->ShowFocused(); }

bool MainWindow::LetGoOfTables() {
    // The results and a tree build under way read the tables shown.
    pages_->Clear();
    const bool treeWanted = treeBuilt_ || tree_->Building();
    tree_->Clear();
    return treeWanted;
}

void MainWindow::ShowEditionsHeld(bool treeWanted) {
    editionSwitch_->SetEditions(held_->Data().Editions());
    // The tree panel grows to hold a switch of more editions whole: its
    // row's new width is laid out first, then the splitter places its parts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    splitter_->refresh();
    splitter_->SetShare(splitter_->Share());
    if (about_) about_->SetEditions(held_->Data().Editions());
    source_->ShowSource(held_->Folder(), held_->BuiltinHeld());
    SetTabOrder();
    treeBuilt_ = treeWanted; // FollowEdition builds the new one then
}

void MainWindow::UseFolder(OpenedFolder& opened) {
    const std::uint32_t startTick = platform_.tickCount();
    const bool treeWanted = LetGoOfTables();
    held_->HoldFolder(opened, true);
    ShowEditionsHeld(treeWanted);
    FollowEdition(startTick, std::string());
}

void MainWindow::UseBuiltinEditions() {
    if (!held_->ChooseBuiltin()) return;
    const std::uint32_t startTick = platform_.tickCount();
    const bool treeWanted = LetGoOfTables();
    held_->HoldBuiltin();
    ShowEditionsHeld(treeWanted);
    FollowEdition(startTick, std::string());
}

void MainWindow::OpenFolderAtStart(const QString& folder) {
    // At the start a folder that is gone (a stick taken out, a folder moved)
    // or no longer reads is told in the status line, not in a message box:
    // the built-in editions are shown, and the settings file keeps the
    // folder until another choice.
    // The status line says it in a few words, which leave the window its
    // width; the source button's hint has the whole path and the fault.
    const QString name = ShortenedText(QFileInfo(QDir::cleanPath(folder)).fileName(), 20);
    QString notice, fault;
    if (!QFileInfo(folder).isDir()) {
        notice = QString::fromUtf8("Brak folderu „%1”: klasyfikacje wbudowane").arg(name);
        fault = QString::fromUtf8("Nie ma folderu %1").arg(QDir::toNativeSeparators(folder));
    } else {
        try {
            OpenedFolder opened = ReadClassificationFolder(folder, source_->CacheFolder());
            const bool treeWanted = LetGoOfTables();
            held_->HoldFolder(opened, false);
            ShowEditionsHeld(treeWanted);
            return;
        } catch (const std::exception& e) {
            notice = QString::fromUtf8("Błąd w folderze „%1”: klasyfikacje wbudowane").arg(name);
            fault = FolderFaultMessage(folder, QString::fromUtf8(e.what()));
        }
    }
    status_->Set(Cp(notice), StatusMode::Replace);
    source_->ShowSource(held_->Folder(), held_->BuiltinHeld(), fault);
}

void MainWindow::LocateSymbol(const std::string& code) { tree_->Locate(code, Options().CollapseOthers()); }

void MainWindow::LocateFocusedRow() {
    locateTimer_->stop();
    const std::string code = pages_->Table().FocusedCode();
    if (!code.empty()) LocateSymbol(code);
    ShowFocusedDetails();
}

// ---- settings ----

settings::MainWindowSettings MainWindow::ReadSettings() {
    // The values the window starts with are the defaults of those the file
    // does not name.
    settings::MainWindowSettings defaults;
    OptionsPage::StoreDefaults(defaults);
    defaults.saveEncoding = platform_.fileEncoding ? platform_.fileEncoding() : SystemFileEncoding();
    return settings_->Load(defaults);
}

void MainWindow::ApplySettings(const settings::MainWindowSettings& v) {
    if (v.dataFolder) held_->SetFolderSetting(Qs(*v.dataFolder));
    if (const std::optional<QString> folder = held_->FolderAtStart()) OpenFolderAtStart(*folder);
    // The edition the file names, else the default one; one not held
    // leaves the first given.
    if (!held_->Data().Select(v.edition.empty() ? std::string(data::DefaultEdition().id) : v.edition)) held_->Data().Open();
    ShowEdition();
    searchBar_->SetText(Qs(v.lastSearch));
    // Selected, as after a search: the next text typed replaces it.
    searchBar_->SelectText();
    exports_->SetLastFolder(Qs(v.lastFolder));
    *loaded_ = v;
    if (options_) options_->Load(v);
    const search::SearchOptions options = OptionsPage::SearchIn(v);
    searchBar_->ShowOptions(options.ignoreDiacritics, options.eachWord);
    // The table's columns are those of the search options read.
    pages_->Table().ShowEdition(held_->Data().Info(), options.exactOnly);
    if (v.treeShare != settings::MainWindowSettings::kDefaultTreeShare) splitter_->SetShare(v.treeShare / 1000.0);
    resultsSplitter_->SetShare(v.detailsShare / 1000.0);
    ShowDetailsPane(v.detailsShown);
    ScaleTexts(TextScaleStep(v.textScale));
}

void MainWindow::SaveSettings() {
    settings::MainWindowSettings v;
    v.lastSearch = Cp(searchBar_->Text());
    v.lastFolder = Cp(exports_->LastFolder());
    Options().Store(v);
    v.edition = held_->Data().Info().id;
    v.treeShare = static_cast<int>(std::lround(splitter_->Share() * 1000));
    v.textScale = TextScale();
    v.detailsShown = DetailsPaneShown();
    v.detailsShare = std::clamp(static_cast<int>(std::lround(resultsSplitter_->Share() * 1000)),
                                settings::MainWindowSettings::kMinDetailsShare,
                                settings::MainWindowSettings::kMaxDetailsShare);
    if (held_->FolderSetting()) v.dataFolder = Cp(*held_->FolderSetting());
    settings_->Save(v);
}

} // namespace taksor::window
