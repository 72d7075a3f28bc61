/*
 * Builds the main window and ties the search box, results table, report memo and classification
 * tree to the search, export and settings code. The constructor makes the controls, then the menus
 * that attach to them, then opens the two tables and restores the settings. A search empties the
 * outputs, receives report lines and rows through WindowSink, and then sets the status line; a
 * click in the results table looks up that row's 2008 code in the tree. The tree is filled once,
 * after both the first activation and the first paint. Button clicks and menu actions run through
 * Guard, while the clock, beep, error box, file dialog and links go through platform_.
 */
#include "Main.h"

#include "app/installlayout.h"
#include "app/linklabel.h"
#include "app/notice.h"
#include "app/pagecontrol.h"
#include "common/countphrase.h"
#include "common/cp1250.h"
#include "common/elapsed.h"
#include "export/exportlines.h"
#include "export/exporttext.h"
#include "search/search.h"
#include "settings/FormStatesINI.h"
#include "settings/inifile.h"
#include "app/qtforms.h"
#include "views/matchdelegate.h"
#include "views/treecontrol.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace taksor::app {

// Null until a window is constructed. Each new window takes the pointer over, and the destructor
// clears it if it still points to the window being destroyed.
TFormMain* FormMain = nullptr;

namespace {

// Texts held in std::string are in code page 1250, while Qt works in UTF-16. Qs and Cp are the
// crossing points between the two, so a code page string handed to Qt without Qs would show wrong
// Polish letters.
QString Qs(const std::string& cp1250Text) { return QString::fromStdU16String(cp1250::ToUtf16(cp1250Text)); }
std::string Cp(const QString& text) { return cp1250::FromUtf16(text.toStdU16String()); }

// The first of the families that is installed, looked up once for each
// list. A font that asks for a family the system lacks goes through the
// font system's slow search for a substitute each time it is loaded;
// asking for an installed one skips that. Empty when none is installed.
QString InstalledFamily(const QStringList& families) {
    // Kept until the program ends, so a font installed while it runs is not noticed. The key is
    // the whole list joined by commas, which makes the same names in another order a separate
    // entry.
    static QHash<QString, QString> chosen;
    const QString key = families.join(QLatin1Char(','));
    const auto known = chosen.constFind(key);
    if (known != chosen.cend()) return *known;
    const QStringList installed = QFontDatabase::families();
    QString found;
    // The order of the list decides. With Verdana and DejaVu Sans installed but not Tahoma, the
    // list that starts with Tahoma and Verdana gives Verdana. The name is returned as the list
    // spells it, whatever letter case the system uses.
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive)) {
            found = family;
            break;
        }
    // An empty result is stored too, so a list with nothing installed does not ask for the
    // system's families again.
    chosen.insert(key, found);
    return found;
}

// The families named first where installed, else the closest of the kind.
QFont MakeFont(const QStringList& families, QFont::StyleHint hint, int pixelSize, bool bold = false) {
    QFont f;
    const QString installed = InstalledFamily(families);
    // With none installed the whole list goes to Qt, which then chooses a substitute with the help
    // of the style hint set below.
    if (installed.isEmpty()) f.setFamilies(families);
    else f.setFamily(installed);
    f.setStyleHint(hint);
    // Sizes are in pixels, not points, because many controls are placed by fixed pixel geometry
    // and the text has to fit it.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
QFont Tahoma(int px, bool bold = false) {
    return MakeFont({"Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans"}, QFont::SansSerif, px, bold);
}
QFont Georgia(int px, bool bold = false) {
    return MakeFont({"Georgia", "Gelasio", "DejaVu Serif", "Liberation Serif"}, QFont::Serif, px, bold);
}
QFont CourierNew(int px) {
    return MakeFont({"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::TypeWriter, px);
}

// Rows of the search box's drop-down list are 45 pixels high.
class TallItems : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // The width still comes from the base delegate, so it follows the text and font of the
        // entry.
        return {QStyledItemDelegate::sizeHint(o, i).width(), 45};
    }
};

// Stands in the memo from the start until the first search clears it. These literals are read as
// UTF-8, unlike the code page 1250 strings that go through Qs.
const char* const kStartupText[] = {
    "Taksor - wyszukiwarka",
    "Copyright (c) 2026 zespół Taksor. Dane: Główny Urząd Statystyczny, Eurostat.",
    "Kontakt: taksor@example.org",
    "",
    "https://stat.gov.pl/Klasyfikacje/",
    "Program bezpłatny, udostępniany bez żadnej gwarancji.",
};

const QColor kTopLevelColour(32, 32, 160);

// Sends search output to the window: rows straight into the results table,
// report lines gathered and put into the memo in one go.
class WindowSink : public search::SearchSink {
public:
    explicit WindowSink(TFormMain& form) : form_(form) {}
    // The report reaches the memo when the sink goes out of scope, also when the search ends with
    // an exception. The form must therefore still exist at that point.
    ~WindowSink() override { Flush(); }
    // Each line brings its own line break, and Flush removes the last one: "a" and "b" are
    // gathered as "a\nb\n" and shown as "a\nb".
    void AddReportLine(const std::string& line) override { lines_ += Qs(line) + QLatin1Char('\n'); }
    void AddResultRow(const std::string& a, const std::string& b, const std::string& c) override {
        form_.AddResultRow(a, b, c);
    }
    void Flush() {
        // With no lines gathered the memo is left as it is, so a second Flush does no harm. The
        // text is set, not appended: lines added after a Flush would replace those already shown.
        if (lines_.isEmpty()) return;
        lines_.chop(1);
        form_.mResults->setPlainText(lines_);
        lines_.clear();
    }

private:
    TFormMain& form_;
    QString lines_;
};

} // namespace

TFormMain::TFormMain(Platform platform, QWidget* parent, const data::TableImages& images)
    : TFormMain(std::move(platform), std::make_unique<data::BuiltinTables>(images), parent) {}

TFormMain::TFormMain(Platform platform, std::unique_ptr<data::BuiltinTables> readTables, QWidget* parent)
    : QMainWindow(parent), tables_(std::move(readTables)), platform_(std::move(platform)) {
    FormMain = this;
    setObjectName("FormMain");
    InitPictures();
    // The menus attach to vst2 and the export buttons and use the pictures loaded here, and
    // FormCreate writes settings into the controls. The controls must therefore come first.
    CreateControls();
    CreateMenus();
    FormCreate();
}

TFormMain::~TFormMain() {
    // A window constructed later may have taken the pointer over; then it is left alone.
    if (FormMain == this) FormMain = nullptr;
}

void TFormMain::CreateControls() {
    setWindowTitle("Taksor - wyszukiwarka v" TAKSOR_VERSION);
    // The program gives the application its icon before the window is made;
    // the pictures are read once. Until the first paint the window has only
    // the sizes title bars and task bars draw: the large ones are sent to
    // the window system right after it, not in its way.
    const QIcon appIcon = QGuiApplication::windowIcon();
    fullIcon_ = appIcon.isNull() ? ApplicationIcon() : appIcon;
    QIcon startIcon;
    // Of the widths 16, 48 and 256, for example, the first two go into the start icon.
    // AfterFirstPaint sets the full icon with all three.
    for (const QSize& size : fullIcon_.availableSizes())
        if (size.width() <= 64) startIcon.addPixmap(fullIcon_.pixmap(size));
    setWindowIcon(startIcon);
    setFont(Tahoma(11));
    resize(672, 343);
    // The position in the list equals the number in the picture's name, 0 to 6. Tabs, buttons and
    // menu items pick their pictures by this index, so the order must not change.
    for (int i = 0; i < 7; ++i) PngImageList1.push_back(PngIcon(QString(":/pictures/icon%1.png").arg(i)));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);

    // Top band: the prompt, the search box and the search button.
    PanelTop = new QFrame(client);
    PanelTop->setObjectName("PanelTop");
    PanelTop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelTop->setLineWidth(1);
    PanelTop->setFixedHeight(89);
    clientLayout->addWidget(PanelTop);
    Label1 = new QLabel("Proszę wpisać fragment grupowania (opisu kategorii) lub początkowy fragment symbolu:", PanelTop);
    Label1->move(6, 7);
    Label1->adjustSize();
    // The layout works inside the one-pixel bevel: the search box keeps 3
    // pixels (25 on top) from the bevel, the button 9 from the panel's edges.
    auto* topLayout = new QHBoxLayout(PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    cbSearch = new QComboBox(PanelTop);
    cbSearch->setObjectName("cbSearch");
    cbSearch->setEditable(true);
    // Enter adds nothing to the list by itself. bSearchClick adds a text once its search has found
    // something, so a successful search that is repeated is listed again.
    cbSearch->setInsertPolicy(QComboBox::NoInsert);
    cbSearch->setDuplicatesEnabled(true);
    cbSearch->setFont(Tahoma(37));
    // The combo box does not take ownership of its delegate; the parent given here is what deletes
    // it.
    cbSearch->setItemDelegate(new TallItems(cbSearch));
    // The combo box has a completer because it was made editable above; without that this pointer
    // would be null. Inline completion fills in the rest of an earlier search while the user
    // types.
    cbSearch->completer()->setCompletionMode(QCompleter::InlineCompletion);
    cbSearch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* searchBox = new QVBoxLayout;
    searchBox->setContentsMargins(3, 25, 3, 3);
    searchBox->addWidget(cbSearch);
    topLayout->addLayout(searchBox, 1);
    bSearch = new QPushButton(PngIcon(":/pictures/search.png"), "Szukaj", PanelTop);
    bSearch->setObjectName("bSearch");
    bSearch->setFont(Tahoma(21));
    bSearch->setIconSize({22, 22});
    // Qt acts on default buttons in dialogs, not in a main window. Here the pressing is done by
    // the returnPressed connection and by keyPressEvent.
    bSearch->setDefault(true);
    bSearch->setFixedWidth(153);
    bSearch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* buttonBox = new QVBoxLayout;
    // The bevel is 1 pixel wide and the layout starts inside it, so 9 - 1 = 8 pixels are added
    // above, below and to the right. On the left the search box already leaves 3 pixels, so 9 - 3
    // = 6 are added.
    const int bevel = PanelTop->frameWidth();
    buttonBox->setContentsMargins(9 - 3, 9 - bevel, 9 - bevel, 9 - bevel);
    buttonBox->addWidget(bSearch);
    topLayout->addLayout(buttonBox);

    // Body: the pages on the left, the tree column on the right.
    Splitter1 = new QSplitter(Qt::Horizontal, client);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(3);
    // Dragging the handle can narrow the pages or the tree but cannot fold either of them away.
    Splitter1->setChildrenCollapsible(false);
    clientLayout->addWidget(Splitter1, 1);

    auto* pageHolder = new QWidget(Splitter1);
    auto* pageLayout = new QVBoxLayout(pageHolder);
    pageLayout->setContentsMargins(0, 3, 0, 0);
    PageControl = new ButtonPages(pageHolder);
    PageControl->setObjectName("PageControl");
    PageControl->SetTabLook({128, 32}, Tahoma(15), {22, 22});
    pageLayout->addWidget(PageControl);

    ts1 = new QWidget;
    auto* ts1Layout = new QVBoxLayout(ts1);
    ts1Layout->setContentsMargins(0, 0, 0, 0);
    vst2 = new views::TreeControl(vst2Nodes, ts1);
    vst2->setObjectName("vst2");
    vst2->setFrameShape(QFrame::NoFrame);
    vst2->setFont(Tahoma(12));
    // Rows 20 pixels high; the part of a cell that the search matched is
    // marked, worked out only for the cells being painted.
    vst2->setItemDelegate(new views::MatchDelegate(
        [this](const QModelIndex& i) -> std::optional<std::pair<int, int>> {
            // The marker is the one the last search left, and it works on the stored code page
            // 1250 text, so its offsets count bytes. The column numbers must agree with those in
            // OnGetText below.
            const auto& r = vst2Nodes.Data(views::TreeModel::NodeOf(i));
            const std::string& text = i.column() == 0 ? r.code2008 : i.column() == 1 ? r.code2004 : r.desc;
            // No range means that nothing in this cell is marked.
            const auto range = Marker.Range(i.column(), text);
            if (!range) return std::nullopt;
            // One character of the code page is one UTF-16 unit.
            return std::pair{static_cast<int>(range->begin), static_cast<int>(range->end)};
        },
        20, vst2));
    vst2->SetColumns({"2008", "2004", "grupowanie"}, {100, 125, 200}, 2);
    vst2->SetGridLines(true);
    vst2->header()->setFont(Tahoma(11));
    vst2->header()->setFixedHeight(22);
    // The header's background is the button-shadow colour, as the grid lines.
    vst2->header()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; border: none; border-right: 1px solid %2;"
                       " padding-left: 3px; }")
            .arg(vst2->palette().color(QPalette::Dark).name(), vst2->palette().color(QPalette::Shadow).name()));
    vst2->viewport()->setCursor(Qt::PointingHandCursor);
    vst2->OnGetText() = [this](views::Node n, int column) {
        const auto& r = vst2Nodes.Data(n);
        switch (column) {
        case 0: return Qs(r.code2008);
        case 1: return Qs(r.code2004);
        case 2: return Qs(r.desc);
        default: return QString();
        }
    };
    vst2Nodes.OnInitNode = [](views::Node, views::TResultRowData& r) { r.code2008.clear(); };
    vst2Nodes.OnFreeNode = [](views::Node, views::TResultRowData& r) { r = {}; };
    ts1Layout->addWidget(vst2);
    PageControl->addTab(ts1, PngImageList1[1], "tabela");

    ts2 = new QWidget;
    auto* ts2Layout = new QVBoxLayout(ts2);
    ts2Layout->setContentsMargins(0, 0, 0, 0);
    mResults = new QPlainTextEdit(ts2);
    mResults->setObjectName("mResults");
    mResults->setFont(CourierNew(13));
    mResults->setLineWrapMode(QPlainTextEdit::NoWrap);
    mResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList startup;
    for (const char* line : kStartupText) startup << QString::fromUtf8(line);
    mResults->setPlainText(startup.join('\n'));
    ts2Layout->addWidget(mResults);
    PageControl->addTab(ts2, PngImageList1[2], "tekst");

    ts3 = new QWidget;
    cbCollapseOthers = new QCheckBox("Zwijaj pozostałe gałęzie przy lokacji nowej", ts3);
    cbCollapseOthers->setObjectName("cbCollapseOthers");
    cbCollapseOthers->setGeometry(48, 24, 313, 17);
    // This state and the one of cbIgnoreDiacritics below are the defaults: LoadSettings keeps them
    // when the settings file has no value.
    cbCollapseOthers->setChecked(true);
    cbIgnoreDiacritics = new QCheckBox("Szukaj bez polskich liter („zyto” znajdzie „żyto”)", ts3);
    cbIgnoreDiacritics->setObjectName("cbIgnoreDiacritics");
    cbIgnoreDiacritics->setGeometry(48, 48, 360, 17);
    cbIgnoreDiacritics->setChecked(false);
    PageControl->addTab(ts3, PngImageList1[3], "ustawienia");
    PageControl->setCurrentIndex(0);

    // Tree column.
    PanelTree = new QFrame(Splitter1);
    PanelTree->setObjectName("PanelTree");
    PanelTree->setFrameStyle(QFrame::NoFrame);
    auto* treeLayout = new QVBoxLayout(PanelTree);
    // The 40 pixels on top leave room for the buttons, which stand outside the layout at y = 6
    // with a height of 28 and so end at 34.
    treeLayout->setContentsMargins(0, 40, 0, 0);
    VST = new views::TreeControl(VSTNodes, PanelTree);
    VST->setObjectName("VST");
    treeLayout->addWidget(VST);
    VST->OnGetText() = [this](views::Node n, int) {
        const auto& r = VSTNodes.Data(n);
        return Qs(r.symbol + "  " + r.desc);
    };
    // A cut node's hint: its whole text, and below it the path of symbols
    // that leads to it.
    VST->OnGetHint() = [this](views::Node n, int column, bool cut) {
        // A node whose text fits is given no hint, as it would only repeat what is on the screen.
        if (!cut) return QString();
        return VST->OnGetText()(n, column) + QLatin1Char('\n') + Qs(views::NodePath(VSTNodes, n));
    };
    // Nodes of level 0 are drawn bold and in their own colour. A selected node keeps the colour it
    // was given, so that its text stays readable on the selection's background.
    VST->OnPaintText = [this](views::Node n, QFont& font, QColor& colour, bool selected) {
        if (VSTNodes.GetNodeLevel(n) != 0) return;
        font.setBold(true);
        if (!selected) colour = kTopLevelColour;
    };
    VSTNodes.OnInitNode = [](views::Node, views::TTreeNodeData& r) { r.id = 0; };
    VSTNodes.OnFreeNode = [](views::Node, views::TTreeNodeData& r) { r = {}; };
    // The button pointer is taken by reference, so the call fills in the form's own member, which
    // CreateMenus and the connections below rely on.
    auto treeButton = [this](QPushButton*& b, const char* name, const QIcon& icon, const char* hint, int x) {
        b = new QPushButton(icon, QString(), PanelTree);
        b->setObjectName(name);
        b->setToolTip(QString::fromUtf8(hint));
        b->setGeometry(x, 6, 30, 28);
        b->setIconSize({22, 22});
    };
    treeButton(bCollapse, "bCollapse", PngIcon(":/pictures/collapse.png"), "zwiń drzewko", 3);
    treeButton(bExpand, "bExpand", PngIcon(":/pictures/expand.png"), "rozwiń drzewko", 38);
    treeButton(bCopyTree, "bCopyTree", PngImageList1[4], "eksport drzewka", 74);
    bAbout = new QToolButton(PanelTree);
    bAbout->setObjectName("bAbout");
    bAbout->setIcon(PngIcon(":/pictures/about.png"));
    bAbout->setIconSize({22, 22});
    bAbout->setToolTip("O programie...");
    bAbout->setGeometry(110, 6, 30, 28);
    bAbout->setAutoRaise(true);
    // A click on this button leaves the keyboard focus where it was.
    bAbout->setFocusPolicy(Qt::NoFocus);

    // Adding the two again settles their order: pages at index 0, tree at index 1. The stretch
    // factors and sizes below go by these indexes.
    Splitter1->addWidget(pageHolder);
    Splitter1->addWidget(PanelTree);
    // When the window grows, the extra width goes to the pages and the tree column keeps its own.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The window's 672 pixels less 232 for the tree and 3 for the handle leave 437 for the pages.
    Splitter1->setSizes({672 - 232 - 3, 232});

    // Status line.
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setFixedHeight(31);
    StatusBar->setSizeGripEnabled(true);
    StatusText = new QLabel(StatusBar);
    StatusText->setFont(Tahoma(16));
    StatusBar->addWidget(StatusText, 1);
    setStatusBar(StatusBar);

    // The export button beside the tabs keeps its place on resizes.
    bPopUpCopy = new QPushButton(PngImageList1[4], QString(), client);
    bPopUpCopy->setObjectName("bPopUpCopy");
    bPopUpCopy->setToolTip("eksportuj wyniki");
    bPopUpCopy->setIconSize({22, 22});
    bPopUpCopy->setGeometry(395, 93, 36, 31);
    bPopUpCopy->raise();
    Notice1 = new Notice(client);

    // About panel, hidden until asked for.
    PanelAbout = new QFrame(client);
    PanelAbout->setObjectName("PanelAbout");
    PanelAbout->setFixedSize(394, 224);
    PanelAbout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelAbout->setAutoFillBackground(true);
    QPalette aboutPalette = PanelAbout->palette();
    aboutPalette.setColor(QPalette::Window, QColor(218, 234, 234));
    PanelAbout->setPalette(aboutPalette);
    // Labels that set no font of their own take this one from the panel.
    PanelAbout->setFont(Georgia(11));
    // Made before the labels, so it lies beneath them. Its picture is loaded when the panel is
    // first shown.
    Image1 = new QLabel(PanelAbout);
    Image1->setGeometry(0, 0, 394, 224);
    // Sets text and place but not size. The labels are measured in PrepareAboutPanel, so a new
    // label has to be added to the list there as well.
    auto aboutLabel = [this](QLabel* l, const char* text, int x, int y) {
        l->setText(QString::fromUtf8(text));
        l->move(x, y);
        l->setAttribute(Qt::WA_TranslucentBackground);
    };
    Label2 = new QLabel(PanelAbout);
    Label2->setFont(Georgia(29, true));
    aboutLabel(Label2, "Taksor", 26, 22);
    Label3 = new QLabel(PanelAbout);
    Label3->setFont(Georgia(19, true));
    aboutLabel(Label3, "wyszukiwarka kodów i grupowań", 26, 62);
    Label9 = new QLabel(PanelAbout);
    aboutLabel(Label9, "v" TAKSOR_VERSION, 324, 42);
    Label4 = new QLabel(PanelAbout);
    aboutLabel(Label4, "Dane:", 56, 105);
    Label7 = new LinkLabel(PanelAbout);
    aboutLabel(Label7, "Główny Urząd Statystyczny", 110, 105);
    // Label7Click opens whatever the tool tip holds. This label shows a name, so the address has
    // to be given here; the text of Label8 is itself the address and is copied to its tool tip.
    Label7->setToolTip("https://stat.gov.pl/");
    Label5 = new QLabel(PanelAbout);
    aboutLabel(Label5, "taksor@example.org", 56, 125);
    Label6 = new QLabel(PanelAbout);
    aboutLabel(Label6, "Program bezpłatny, bez żadnej gwarancji.", 56, 158);
    Label8 = new LinkLabel(PanelAbout);
    aboutLabel(Label8, "https://stat.gov.pl/Klasyfikacje/", 56, 178);
    Label8->setToolTip(Label8->text());
    for (LinkLabel* link : {Label7, Label8}) {
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        link->setStyleSheet("color: blue;");
        link->setCursor(Qt::PointingHandCursor);
    }
    bAboutClose = new QPushButton(PngIcon(":/pictures/ok.png"), "OK", PanelAbout);
    bAboutClose->setObjectName("bAboutClose");
    bAboutClose->setGeometry(288, 176, 75, 25);
    PanelAbout->hide();

    setTabOrder(cbSearch, bSearch);
    cbSearch->setFocus();

    // Keys back to the search box: Ctrl+F and F3 from anywhere in the
    // window, Esc from the results table and the tree.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F3)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { FocusSearchBox(); });
    }
    for (QWidget* view : {static_cast<QWidget*>(vst2), static_cast<QWidget*>(VST)}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), view);
        // Limited to the view and its children, so Esc keeps its usual meaning in the rest of the
        // window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { FocusSearchBox(); });
    }

    // Wiring: every handler runs inside the error guard.
    connect(bSearch, &QPushButton::clicked, this, [this] { Guard([this] { bSearchClick(); }); });
    // Enter in the search box presses the button (as the window's default
    // button); from other controls it arrives in keyPressEvent.
    connect(cbSearch->lineEdit(), &QLineEdit::returnPressed, bSearch, &QPushButton::click);
    connect(bAbout, &QToolButton::clicked, this, [this] { Guard([this] { bAboutClick(); }); });
    connect(bAboutClose, &QPushButton::clicked, this, [this] { Guard([this] { bAboutCloseClick(); }); });
    connect(Label7, &LinkLabel::clicked, this, [this] { Guard([this] { Label7Click(Label7); }); });
    connect(Label8, &LinkLabel::clicked, this, [this] { Guard([this] { Label7Click(Label8); }); });
    connect(bExpand, &QPushButton::clicked, this, [this] { Guard([this] { bExpandClick(); }); });
    connect(bCollapse, &QPushButton::clicked, this, [this] { Guard([this] { bCollapseClick(); }); });
    connect(vst2, &views::TreeControl::clickedAnywhere, this, [this] { Guard([this] { vst2Click(); }); });
}

void TFormMain::CreateMenus() {
    // Adds one item, stores it in the form's own member and connects it. The icon number is an
    // index into PngImageList1, which CreateControls must have filled by now.
    auto item = [this](QMenu* menu, QAction*& action, const char* name, const char* caption, int icon,
                       void (TFormMain::*handler)()) {
        action = menu->addAction(PngImageList1[icon], QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    };
    PopupCopy = new QMenu(this);
    PopupCopy->setObjectName("PopupCopy");
    item(PopupCopy, kopiujwynikdoschowka1, "kopiujwynikdoschowka1", "kopiuj tabelę do schowka", 1,
         &TFormMain::kopiujwynikdoschowka1Click);
    item(PopupCopy, kopiujtekstdoschowka1, "kopiujtekstdoschowka1", "kopiuj tekst do schowka", 2,
         &TFormMain::kopiujtekstdoschowka1Click);
    PopupCopy->addSeparator()->setObjectName("N1");
    item(PopupCopy, zapisztabeldopliku1, "zapisztabeldopliku1", "zapisz tabelę do pliku", 5,
         &TFormMain::zapisztabeldopliku1Click);
    item(PopupCopy, zapisztekstdopliku1, "zapisztekstdopliku1", "zapisz tekst do pliku", 6,
         &TFormMain::zapisztekstdopliku1Click);

    PopupTree = new QMenu(this);
    PopupTree->setObjectName("PopupTree");
    item(PopupTree, kopiujdrzewkodoschowka1, "kopiujdrzewkodoschowka1", "kopiuj drzewko do schowka", 4,
         &TFormMain::kopiujdrzewkodoschowka1Click);
    item(PopupTree, zapiszdrzewkodopliku1, "zapiszdrzewkodopliku1", "zapisz drzewko do pliku", 5,
         &TFormMain::zapiszdrzewkodopliku1Click);

    PopupTable = new QMenu(this);
    PopupTable->setObjectName("PopupTable");
    item(PopupTable, Kopiujdoschowka1, "Kopiujdoschowka1", "Kopiuj wiersz do schowka", 4,
         &TFormMain::Kopiujdoschowka1Click);
    Kopiujdoschowka1->setShortcut(QKeySequence("Ctrl+C"));
    // The shortcut acts only while vst2 has the focus, so Ctrl+C in the memo or the search box
    // still copies their own text. It also needs the action to be added to vst2 itself, not just
    // to the menu.
    Kopiujdoschowka1->setShortcutContext(Qt::WidgetShortcut);
    vst2->addAction(Kopiujdoschowka1);
    vst2->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports this point in the coordinates of its viewport, so it is mapped from
    // there and not from vst2.
    connect(vst2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupTable->popup(vst2->viewport()->mapToGlobal(p)); });

    // Each export button opens its menu just below itself, and on a right
    // click at the mouse.
    for (auto [button, menu] : {std::pair{static_cast<QAbstractButton*>(bPopUpCopy), PopupCopy},
                                std::pair{static_cast<QAbstractButton*>(bCopyTree), PopupTree}}) {
        // The button is copied into b because C++17 does not let a lambda capture a structured
        // binding directly. The copies are of pointers, so they stay valid after the loop.
        connect(button, &QAbstractButton::clicked, this, [this, b = button] { Guard([this, b] { ButtonPopupClick(b); }); });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [b = button, m = menu](const QPoint& p) { m->popup(b->mapToGlobal(p)); });
    }
}

// ---- start-up and shut-down ----

void TFormMain::FormCreate() {
    // Cleared so that the first activation sets off the tree. The tree is read from vt1, which is
    // why the tables are opened here, before the window can be activated.
    Activated = false;
    vt1.Open();
    vt2.Open();
    LoadSettings();
}

bool TFormMain::event(QEvent* e) {
    // The base class goes first, so the code below sees the window after Qt has dealt with the
    // event.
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
        Guard([this] { FormActivate(); });
        break;
    case QEvent::Paint:
        // Queued, so that it runs once this paint has reached the screen.
        if (!firstPainted_) {
            // This flag says that the call is queued; firstPaintDone_ says that it has run. An
            // activation that comes between the two still has to leave the tree pending.
            firstPainted_ = true;
            QTimer::singleShot(0, this, [this] { Guard([this] { AfterFirstPaint(); }); });
        }
        break;
    default:
        break;
    }
    return result;
}

void TFormMain::keyPressEvent(QKeyEvent* e) {
    // bSearch is the window's default button: Enter that no control used
    // for itself (a check box, a tab, the results table) presses it. The
    // search box presses it on its own, and a text that takes new lines
    // keeps its Enter.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier. Dropping it makes both Enter keys count
    // as plain, while Ctrl+Enter or Shift+Enter is still passed on.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = QApplication::focusWidget();
    // The focus may be reported for the combo box or for the line edit inside it, so both are
    // tested. Without this, one Enter could search twice: through returnPressed and again here.
    const bool searchBox = focus && (focus == cbSearch || cbSearch->isAncestorOf(focus));
    if (enter && mods == Qt::NoModifier && !searchBox && bSearch->isEnabled()) {
        e->accept();
        bSearch->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TFormMain::FormActivate() {
    // Windows are activated again and again; the tree is built for the first time only.
    if (Activated) return;
    Activated = true;
    // Some systems activate a window before they first paint it: the tree
    // then waits, so that the window shows at once.
    if (firstPaintDone_) BuildTree();
    else treePending_ = true;
}

void TFormMain::AfterFirstPaint() {
    // Set before the tree is built, so an activation that comes after this point builds the tree
    // directly instead of waiting for a call that will not come again.
    firstPaintDone_ = true;
    setWindowIcon(fullIcon_);
    if (treePending_) {
        // Cleared first, so that a failed build does not leave the tree marked as waiting.
        treePending_ = false;
        BuildTree();
    }
}

void TFormMain::closeEvent(QCloseEvent* e) {
    Guard([this] { FormClose(); });
    // A settings file that cannot be written must not keep the window open:
    // the error has been shown, and the window closes anyway.
    e->accept();
}

void TFormMain::FormClose() {
    SaveSettings();
}

void TFormMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Guard([this] { FormResize(); });
}

void TFormMain::FormResize() {
    // An open panel is centred again by the same handler that shows it; a hidden one stays hidden.
    if (PanelAbout->isVisible()) bAboutClick();
}

void TFormMain::ShowError(const std::exception& e) {
    // The message is read as UTF-8, so exceptions shown this way must not carry Polish letters in
    // code page 1250.
    ShowError(QString::fromUtf8(e.what()));
}

void TFormMain::ShowError(const QString& message) {
    platform_.errorBox(this, message);
}

// ---- status line ----

void TFormMain::SetStatus(const std::string& text, int mode) {
    // The whole text is kept in status_, in code page 1250, so that a later call can build on it.
    // A search first replaces it with its message and then has the time put in front.
    status_ = CombineStatus(status_, text, mode);
    StatusText->setText(Qs(status_));
}

void TFormMain::ShowElapsed() {
    // One StartTick serves both searches and the tree build, so the caller must have set it at the
    // start of the work being timed.
    const std::uint32_t elapsed = ElapsedMs(StartTick, platform_.tickCount());
    SetStatus(ElapsedTag(elapsed, Cp(platform_.decimalSeparator())), smPrepend);
}

// ---- about panel, links, export menus ----

void TFormMain::PrepareAboutPanel() {
    // Done the first time the panel is shown, not at every start: the
    // picture is decoded and the labels measured in their own fonts.
    if (aboutPrepared_) return;
    aboutPrepared_ = true;
    Image1->setPixmap(QPixmap(":/pictures/about-picture.jpg"));
    // Only the sizes are set; the places given in CreateControls stay as they are.
    for (QLabel* l : {Label2, Label3, Label9, Label4, Label5, Label6, static_cast<QLabel*>(Label7),
                      static_cast<QLabel*>(Label8)})
        l->adjustSize();
}

void TFormMain::bAboutClick() {
    PrepareAboutPanel();
    PanelAbout->show();
    PanelAbout->raise();
    // For a frame of 680 by 380 the panel goes to (680 - 394) / 2 = 143 and (380 - 224) / 2 = 78.
    const QRect outer = frameGeometry();
    PanelAbout->move((outer.width() - PanelAbout->width()) / 2, (outer.height() - PanelAbout->height()) / 2);
}

void TFormMain::bAboutCloseClick() {
    PanelAbout->hide();
}

void TFormMain::Label7Click(QLabel* label) {
    platform_.shellOpen(label->toolTip());
}

void TFormMain::ButtonPopupClick(QAbstractButton* button) {
    QPoint p(1, 1);
    // Adds up the positions of the button and its parents to get its corner within the window. For
    // bPopUpCopy at 395, 93 in a client area at 0, 0 this gives 396, 94, and its height of 31 then
    // moves the menu down to 396, 125.
    for (QWidget* w = button; w && w != this; w = w->parentWidget()) p += w->pos();
    p.ry() += button->height();
    QMenu* menu = button == bCopyTree ? PopupTree : PopupCopy;
    menu->popup(mapToGlobal(p));
}

// ---- search ----

void TFormMain::FocusSearchBox() {
    cbSearch->setFocus(Qt::ShortcutFocusReason);
    cbSearch->lineEdit()->selectAll();
}

void TFormMain::bSearchClick() {
    // The outputs and the marker are cleared before the text is looked at, so a search for nothing
    // leaves the table and the memo empty. The status line keeps its old text in that case.
    mResults->clear();
    vst2->Clear(vst2Nodes);
    vst2->SetEmptyText({});
    Marker = {};
    StartTick = platform_.tickCount();
    // Trimmed before the conversion, so that a character code page 1250
    // cannot hold is never mistaken for a control character.
    const QString text = QString::fromStdU16String(search::TrimSearchText(cbSearch->currentText().toStdU16String()));
    // The box shows the trimmed text, which is also what is searched for and what goes into the
    // drop-down list.
    cbSearch->setEditText(text);
    if (text.isEmpty()) return;

    search::SearchResult result;
    {
        // One layout of the results table at the end, not one per row.
        vst2->BeginUpdate();
        // Ends the update however the block is left, also by an exception; otherwise the table
        // would stay frozen. It is declared before the sink and so destroyed after it, when the
        // report is already in the memo.
        struct EndUpdate {
            views::TreeControl* c;
            ~EndUpdate() { c->EndUpdate(); }
        } endUpdate{vst2};
        WindowSink sink(*this);
        search::SearchOptions options;
        options.ignoreDiacritics = cbIgnoreDiacritics->isChecked();
        // The rows arrive in the table through AddResultRow while this call runs; the report lines
        // wait in the sink until the block ends.
        result = search::RunSearch(vt1, vt2, Cp(text), sink, options);
        // Built from the same text and options as the search, so the marked parts agree with what
        // was found. It is set before the update ends, so the new rows are first painted with the
        // right marker.
        Marker = search::MatchMarker(Cp(text), options);
    }
    // Only texts that found something are offered again in the drop-down list.
    if (result.count > 0) cbSearch->addItem(text);
    else vst2->SetEmptyText(QStringLiteral("Brak wyników dla „%1”").arg(text));
    SetStatus(result.message, smReplace);
    // Must follow SetStatus: the time is put in front of the message, and replacing the text
    // afterwards would remove it.
    ShowElapsed();
    // The text stays selected, so that the next one typed replaces it.
    cbSearch->lineEdit()->selectAll();
}

void TFormMain::AddResultRow(const std::string& code2008, const std::string& code2004, const std::string& desc) {
    const views::Node n = vst2->AddChild(vst2Nodes, views::kNoNode);
    // Comes before the fields are filled, because OnInitNode clears code2008 and would wipe a code
    // that was already stored.
    vst2Nodes.InitNode(n);
    auto& r = vst2Nodes.Data(n);
    r.code2008 = code2008;
    r.code2004 = code2004;
    r.desc = desc;
}

void TFormMain::Kopiujdoschowka1Click() {
    const views::Node n = vst2->FocusedNode();
    if (n == views::kNoNode) return;
    const auto& r = vst2Nodes.Data(n);
    // The tabs between the three fields let a spreadsheet paste the row into three cells.
    QGuiApplication::clipboard()->setText(Qs(r.code2008 + '\t' + r.code2004 + '\t' + r.desc));
    NoticeCopied(1, vst2->viewport(), vst2->visualRect(vst2->IndexOf(n)));
}

// ---- classification tree ----

void TFormMain::BuildTree() {
    StartTick = platform_.tickCount();
    VST->BeginUpdate();
    // Needs vt1 to be open, which FormCreate sees to. The update around the call gives one layout
    // for the whole tree instead of one per node.
    views::FillTree(vt1, VSTNodes);
    VST->EndUpdate();
    ShowElapsed();
}

void TFormMain::LocateSymbol(const std::string& code) {
    const views::Node node = views::FindNodeBySymbol(VSTNodes, code);
    // A code the tree does not contain changes nothing: the test comes before the collapse, so the
    // branches the user has opened stay open.
    if (node == views::kNoNode) return;
    // Collapsing has to come before ExpandPath, or it would close the path just opened.
    if (cbCollapseOthers->isChecked()) VST->FullCollapse();
    views::ExpandPath(*VST, node);
    VST->SetFocusedNode(node);
    VST->SetSelected(node, true);
}

void TFormMain::vst2Click() {
    // Goes by the focused row and not by the mouse position, so a click that moves no focus
    // locates the current row's code again.
    const views::Node n = vst2->FocusedNode();
    if (n == views::kNoNode) return;
    LocateSymbol(vst2Nodes.Data(n).code2008);
}

void TFormMain::bExpandClick() {
    VST->FullExpand();
}

void TFormMain::bCollapseClick() {
    VST->FullCollapse();
}

// ---- export ----

namespace {

// The callbacks hold a reference to the form, so the result must not outlive it. The callers here
// build a new one for each export.
exporting::ExportServices Services(TFormMain& form) {
    exporting::ExportServices s;
    s.setClipboardText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    s.saveFileName = [&form](const QString& start) { return form.platform().saveFileName(&form, start); };
    s.programFolder = exporting::FolderOf(form.platform().programPath());
    return s;
}

// The memo's lines, each ended by CR LF; an empty memo has no lines.
std::string ReportText(const QPlainTextEdit& memo) {
    QString text = memo.toPlainText();
    if (text.isEmpty()) return {};
    // One line break at the end is dropped because one is added again below: "a\nb" and "a\nb\n"
    // both give "a\r\nb\r\n". A memo that holds just a line break gives one empty line.
    if (text.endsWith('\n')) text.chop(1);
    text.replace('\n', QStringLiteral("\r\n"));
    return Cp(text + QStringLiteral("\r\n"));
}

} // namespace

void TFormMain::NoticeCopied(int lines, const QWidget* anchor, QRect part) {
    // Polish needs three forms of the noun: 1 wiersz, 2 wiersze, 5 wierszy.
    const std::string noun = CountForm(lines, "wiersz", "wiersze", "wierszy");
    Notice1->ShowNear(QStringLiteral("Skopiowano %1 %2").arg(lines).arg(Qs(noun)), anchor, NoticeMs, part);
}

void TFormMain::NoticeSaved(const QString& fileName, const QWidget* anchor) {
    // The notice shows the file's name without its folder, which keeps it short.
    Notice1->ShowNear(QStringLiteral("Zapisano: %1").arg(QFileInfo(fileName).fileName()), anchor, NoticeMs);
}

void TFormMain::ExportTable(bool toClipboard) {
    const auto lines = exporting::TableLines(vst2Nodes);
    QString saved;
    // The folder returned is kept for the next export, and SaveSettings writes it to the settings
    // file. An empty saved means there is no file to report, so no notice is shown.
    LastFolder = exporting::ExportLines(exporting::JoinLines(lines, "\r\n"), LastFolder, toClipboard, Services(*this), &saved);
    if (toClipboard) NoticeCopied(static_cast<int>(lines.size()), bPopUpCopy);
    else if (!saved.isEmpty()) NoticeSaved(saved, bPopUpCopy);
    platform_.beep();
}

void TFormMain::ExportTree(bool toClipboard) {
    const auto lines = exporting::TreeLines(VSTNodes);
    QString saved;
    // Works as in ExportTable and shares its LastFolder, so a folder chosen for the table is also
    // passed on when the tree is exported.
    LastFolder = exporting::ExportLines(exporting::JoinLines(lines, "\r\n"), LastFolder, toClipboard, Services(*this), &saved);
    if (toClipboard) NoticeCopied(static_cast<int>(lines.size()), bCopyTree);
    else if (!saved.isEmpty()) NoticeSaved(saved, bCopyTree);
    platform_.beep();
}

void TFormMain::kopiujwynikdoschowka1Click() { ExportTable(true); }
void TFormMain::zapisztabeldopliku1Click() { ExportTable(false); }
void TFormMain::kopiujdrzewkodoschowka1Click() { ExportTree(true); }
void TFormMain::zapiszdrzewkodopliku1Click() { ExportTree(false); }

void TFormMain::kopiujtekstdoschowka1Click() {
    const std::string text = ReportText(*mResults);
    exporting::ExportLines(text, LastFolder, true, Services(*this));
    // ReportText ends each line with CR LF, so counting the line feeds counts the lines:
    // "a\r\nb\r\n" gives 2 and an empty memo gives 0.
    NoticeCopied(static_cast<int>(std::count(text.begin(), text.end(), '\n')), bPopUpCopy);
    // Afterwards nothing is selected and the caret stands at the start.
    QTextCursor cursor = mResults->textCursor();
    cursor.setPosition(0);
    mResults->setTextCursor(cursor);
    mResults->ensureCursorVisible();
    platform_.beep();
}

void TFormMain::zapisztekstdopliku1Click() {
    QString saved;
    LastFolder = exporting::ExportLines(ReportText(*mResults), LastFolder, false, Services(*this), &saved);
    if (!saved.isEmpty()) NoticeSaved(saved, bPopUpCopy);
    platform_.beep();
}

// ---- settings ----

namespace {

// Goes through UTF-16, so that folder names with Polish or other letters do not depend on the
// system's narrow character encoding.
std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

} // namespace

std::filesystem::path TFormMain::SettingsProgramPath() const {
    // Loading and saving both ask here, so they reach the same settings file. The result is a
    // program path, not a folder: the callers take its parent for taksor.ini and hand the full
    // path to TFormStatesINI.
    const auto program = ToPath(platform_.programPath());
    return settings::EffectiveProgramPath(program,
                                          ToPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
                                          IsInstalledProgram(program.parent_path()));
}

void TFormMain::LoadSettings() {
    const auto program = SettingsProgramPath();
    const settings::IniFile ini(program.parent_path() / "taksor.ini");
    // The last text is put back into the box, but no search is run for it.
    cbSearch->setEditText(Qs(ini.ReadText("Main", "Last", "")));
    LastFolder = Qs(ini.ReadText("Main", "LastFolder", ""));
    // The check box's present state serves as the default, so a missing entry leaves it as
    // CreateControls set it.
    cbCollapseOthers->setChecked(ini.ReadBool("Options", "cbCollapseOthers", cbCollapseOthers->isChecked()));
    cbIgnoreDiacritics->setChecked(ini.ReadBool("Options", "cbIgnoreDiacritics", cbIgnoreDiacritics->isChecked()));
    const QSize screen = platform_.screenSize();
    // Declared before states, which is built on its source, and so destroyed after it.
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    states.LoadStates("");
}

void TFormMain::SaveSettings() {
    const auto program = SettingsProgramPath();
    settings::IniFile ini(program.parent_path() / "taksor.ini");
    // Saves what the box holds at closing, searched for or not. Sections and keys must match those
    // in LoadSettings, so a new option needs a line in both methods.
    ini.WriteText("Main", "Last", Cp(cbSearch->currentText()));
    ini.WriteText("Main", "LastFolder", Cp(LastFolder));
    ini.WriteBool("Options", "cbCollapseOthers", cbCollapseOthers->isChecked());
    ini.WriteBool("Options", "cbIgnoreDiacritics", cbIgnoreDiacritics->isChecked());
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    states.SaveStates("");
}

} // namespace taksor::app
