#include "classificationtreepanel.h"

#include "export/exporttext.h"
#include "export/printers.h"
#include "views/treecontrol.h"
#include "window/classificationdata.h"
#include "window/focusbutton.h"
#include "window/platform.h"
#include "window/text.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <exception>

namespace taksor::window {
namespace {

const QColor kTopLevelColour(32, 32, 160);

QPushButton* TreeButton(QWidget* panel, const char* name, const QIcon& icon, const char* hint, int x) {
    auto* b = new QPushButton(icon, QString(), panel);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setGeometry(x, 6, 30, 28);
    b->setIconSize({22, 22});
    return b;
}

} // namespace

ClassificationTreePanel::ClassificationTreePanel(QWidget* parent, const QIcon& exportIcon, ErrorGuard guard)
    : QFrame(parent), guard_(guard) {
    setObjectName("PanelTree");
    setFrameStyle(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 40, 0, 0);
    view_ = new views::TreeControl(nodes_, this);
    view_->setObjectName("VST");
    layout->addWidget(view_);
    view_->OnGetText() = [this](views::Node n, int) {
        std::string text(nodes_.Symbol(n));
        text += "  ";
        text += nodes_.Desc(n);
        return Qs(text);
    };
    // One character of the code page is one UTF-16 unit.
    view_->OnTextLength = [this](views::Node n) {
        return static_cast<int>(nodes_.Symbol(n).size() + 2 + nodes_.Desc(n).size());
    };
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

    auto* collapse = TreeButton(this, "bCollapse", PngIcon(":/pictures/collapse.png"), "zwiń drzewko", 3);
    auto* expand = TreeButton(this, "bExpand", PngIcon(":/pictures/expand.png"), "rozwiń drzewko", 38);
    exportButton_ = TreeButton(this, "bCopyTree", exportIcon, "eksport drzewka", 74);
    auto* about = new FocusToolButton(this);
    about->setObjectName("bAbout");
    about->setIcon(PngIcon(":/pictures/about.png"));
    about->setIconSize({22, 22});
    about->setToolTip("O programie...");
    about->setGeometry(110, 6, 30, 28);
    about->setAutoRaise(true);
    tabChain_ = {collapse, expand, exportButton_, about};

    connect(expand, &QPushButton::clicked, this, guard.Slot([this] { ExpandAll(); }));
    connect(collapse, &QPushButton::clicked, this, guard.Slot([this] { CollapseAll(); }));
    connect(about, &QToolButton::clicked, this, &ClassificationTreePanel::aboutRequested);
}

ClassificationTreePanel::~ClassificationTreePanel() { StopBuilding(); }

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
    // reads; the panel takes it over when it is whole.
    auto tree = std::make_shared<tree::ClassTree>();
    job_.Start([&positions, tree](const std::atomic<bool>& stop) { tree::FillTreeFromAllRows(positions, *tree, stop); },
               [this, tree, done = std::move(done)](std::exception_ptr error) {
                   guard_.Run([&] {
                       if (error) std::rethrow_exception(error);
                       view_->BeginUpdate();
                       nodes_.Swap(*tree);
                       view_->EndUpdate();
                       if (done) done();
                   });
               });
}

bool ClassificationTreePanel::Building() const { return job_.Running(); }
std::size_t ClassificationTreePanel::BackgroundFrom() const { return job_.BackgroundFrom(); }
void ClassificationTreePanel::SetBackgroundFrom(std::size_t rows) { job_.SetBackgroundFrom(rows); }
void ClassificationTreePanel::StopBuilding() { job_.Stop(); }

void ClassificationTreePanel::Clear() {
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
