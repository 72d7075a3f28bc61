#include "classificationtreepanel.h"

#include "editions/classificationdata.h"
#include "export/exporttext.h"
#include "export/printers.h"
#include "views/treecontrol.h"
#include "window/focusbutton.h"
#include "window/platform.h"
#include "window/text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <exception>

namespace taksor::window {
namespace {

const QColor kTopLevelColour(32, 32, 160);

// The row of buttons over the tree: its buttons' size, its margins and the
// room between them.
constexpr QSize kButtonSize(30, 28);
constexpr int kRowTop = 6, kRowSide = 3, kRowBelow = 6;

QPushButton* TreeButton(QWidget* panel, const char* name, const QIcon& icon, const char* hint) {
    auto* b = new QPushButton(icon, QString(), panel);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setFixedSize(kButtonSize);
    b->setIconSize({22, 22});
    return b;
}

// A node's text is its symbol, two spaces and its description; one
// character of the code page is one UTF-16 unit.
int TextLength(const tree::ClassTree& nodes, views::Node n) {
    return static_cast<int>(nodes.Symbol(n).size() + 2 + nodes.Desc(n).size());
}

} // namespace

ClassificationTreePanel::ClassificationTreePanel(QWidget* parent, const QIcon& exportIcon, ErrorGuard guard)
    : QFrame(parent), guard_(guard) {
    setObjectName("TreePanel");
    setFrameStyle(QFrame::NoFrame);
    // The row of buttons over the tree, as wide as they need: the panel is
    // never narrower.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kRowTop, 0, 0);
    layout->setSpacing(kRowBelow);
    buttonRow_ = new QHBoxLayout;
    buttonRow_->setContentsMargins(kRowSide, 0, kRowSide, 0);
    buttonRow_->setSpacing(0);
    layout->addLayout(buttonRow_);
    view_ = new views::TreeControl(nodes_, this);
    view_->setObjectName("ClassificationTree");
    layout->addWidget(view_);
    view_->OnGetText() = [this](views::Node n, int) {
        std::string text(nodes_.Symbol(n));
        text += "  ";
        text += nodes_.Desc(n);
        return Qs(text);
    };
    view_->OnTextLength = [this](views::Node n) { return TextLength(nodes_, n); };
    // A cut node's hint: its whole text, and below it the path of symbols
    // that leads to it.
    view_->OnGetHint() = [this](views::Node n, int column, bool cut) {
        if (!cut) return QString();
        return view_->OnGetText()(n, column) + QLatin1Char('\n') + Qs(tree::NodePath(nodes_, n));
    };
    view_->OnPaintText = [this](views::Node n, QFont& font, QColor& colour, bool selected) {
        if (nodes_.GetNodeLevel(n) != 0) return;
        font.setBold(true);
        if (!selected) colour = kTopLevelColour;
    };

    auto* collapse = TreeButton(this, "CollapseTreeButton", PngIcon(":/pictures/collapse.png"), "zwiń drzewko");
    auto* expand = TreeButton(this, "ExpandTreeButton", PngIcon(":/pictures/expand.png"), "rozwiń drzewko");
    exportButton_ = TreeButton(this, "TreeExportButton", exportIcon, "eksport drzewka");
    auto* about = new FocusToolButton(this);
    about->setObjectName("AboutButton");
    about->setIcon(PngIcon(":/pictures/about.png"));
    about->setIconSize({22, 22});
    about->setToolTip("O programie...");
    about->setFixedSize(kButtonSize);
    about->setAutoRaise(true);
    buttonRow_->addWidget(collapse);
    buttonRow_->addSpacing(5);
    buttonRow_->addWidget(expand);
    buttonRow_->addSpacing(6);
    buttonRow_->addWidget(exportButton_);
    buttonRow_->addSpacing(6);
    buttonRow_->addWidget(about);
    buttonRow_->addStretch(1);
    tabChain_ = {collapse, expand, exportButton_, about};

    connect(expand, &QPushButton::clicked, this, guard.Slot([this] { ExpandAll(); }));
    connect(collapse, &QPushButton::clicked, this, guard.Slot([this] { CollapseAll(); }));
    connect(about, &QToolButton::clicked, this, &ClassificationTreePanel::aboutRequested);
}

// A std::thread destroyed while joinable ends the program, and the build thread also uses this
// panel, so it must be joined first.
ClassificationTreePanel::~ClassificationTreePanel() { StopBuilding(); }

void ClassificationTreePanel::AddToButtonRow(QWidget* control, int gap) {
    // Before the stretch that ends the row.
    const int at = buttonRow_->count() - 1;
    buttonRow_->insertSpacing(at, gap);
    buttonRow_->insertWidget(at + 1, control);
}

void ClassificationTreePanel::Build(ClassificationData& data, std::function<void()> done) {
    StopBuilding();
    const data::Table& positions = data.Positions();
    if (!job_.InBackground(positions.RowCount())) {
        view_->BeginUpdate();
        data.FillTree(nodes_);
        view_->EndUpdate();
        if (done) done();
        return;
    }
    // The thread fills a tree of its own from the positions, which it only
    // reads, and looks it over for the view (the widest texts, the open
    // marks); the panel takes it over when it is whole, so that the window's
    // own part is the model's reset and the measuring of a few texts.
    struct Built {
        tree::ClassTree nodes;
        views::PreparedStore prepared;
    };
    auto built = std::make_shared<Built>();
    const views::WidthBasis basis = view_->Basis();
    job_.Start(
        [&positions, built, basis](const std::atomic<bool>& stop) {
            if (!tree::FillTreeFromAllRows(positions, built->nodes, stop)) return;
            const tree::ClassTree& nodes = built->nodes;
            built->prepared = views::PrepareStore(nodes, [&nodes](views::Node n) { return TextLength(nodes, n); }, basis);
        },
        [this, built, done = std::move(done)](std::exception_ptr error) {
            guard_.Run([&] {
                if (error) std::rethrow_exception(error);
                view_->BeginUpdate();
                nodes_.Swap(built->nodes);
                view_->EndUpdate(built->prepared);
                if (done) done();
            });
        });
}

bool ClassificationTreePanel::Building() const { return job_.Running(); }
std::size_t ClassificationTreePanel::BackgroundFrom() const { return job_.BackgroundFrom(); }
void ClassificationTreePanel::SetBackgroundFrom(std::size_t rows) { job_.SetBackgroundFrom(rows); }
void ClassificationTreePanel::StopBuilding() { job_.Stop(); }

void ClassificationTreePanel::Clear() {
    // Without this a build under way would fill the tree again after it was cleared.
    StopBuilding();
    view_->Clear(nodes_);
}

void ClassificationTreePanel::Locate(const std::string& symbol, bool collapseOthers) {
    const views::Node node = tree::FindNodeBySymbol(nodes_, symbol);
    if (node == views::kNoNode) return;
    if (collapseOthers) view_->FullCollapse();
    tree::ExpandPath(*view_, node);
    view_->SetFocusedNode(node);
    view_->SetSelected(node, true);
}

void ClassificationTreePanel::ExpandAll() { view_->FullExpand(); }
void ClassificationTreePanel::CollapseAll() { view_->FullCollapse(); }

std::vector<std::string> ClassificationTreePanel::Lines() const { return exporting::TreeLines(nodes_); }

std::string ClassificationTreePanel::FocusedCode() const {
    const views::Node n = view_->FocusedNode();
    return n == views::kNoNode ? std::string() : std::string(nodes_.Symbol(n));
}

std::string ClassificationTreePanel::FocusedLine() const {
    const views::Node n = view_->FocusedNode();
    if (n == views::kNoNode) return {};
    std::string line;
    exporting::FormatTreeLine(line, nodes_.GetNodeLevel(n), nodes_.Symbol(n), nodes_.Desc(n));
    return line;
}

QRect ClassificationTreePanel::FocusedRect() const { return view_->visualRect(view_->IndexOf(view_->FocusedNode())); }

} // namespace taksor::window
