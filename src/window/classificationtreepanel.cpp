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
    : QFrame(parent) {
    setObjectName("PanelTree");
    setFrameStyle(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 40, 0, 0);
    view_ = new views::TreeControl(nodes_, this);
    view_->setObjectName("VST");
    layout->addWidget(view_);
    view_->OnGetText() = [this](views::Node n, int) {
        const auto& r = nodes_.Data(n);
        return Qs(r.symbol + "  " + r.desc);
    };
    // A cut node's hint: its whole text, and below it the path of symbols
    // that leads to it.
    view_->OnGetHint() = [this](views::Node n, int column, bool cut) {
        if (!cut) return QString();
        return view_->OnGetText()(n, column) + QLatin1Char('\n') + Qs(views::NodePath(nodes_, n));
    };
    view_->OnPaintText = [this](views::Node n, QFont& font, QColor& colour, bool selected) {
        if (nodes_.GetNodeLevel(n) != 0) return;
        font.setBold(true);
        if (!selected) colour = kTopLevelColour;
    };
    nodes_.OnInitNode = [](views::Node, views::TTreeNodeData& r) { r.id = 0; };
    nodes_.OnFreeNode = [](views::Node, views::TTreeNodeData& r) { r = {}; };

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

void ClassificationTreePanel::Build(ClassificationData& data) {
    view_->BeginUpdate();
    data.FillTree(nodes_);
    view_->EndUpdate();
}

void ClassificationTreePanel::Clear() { view_->Clear(nodes_); }

void ClassificationTreePanel::Locate(const std::string& symbol, bool collapseOthers) {
    const views::Node node = views::FindNodeBySymbol(nodes_, symbol);
    if (node == views::kNoNode) return;
    if (collapseOthers) view_->FullCollapse();
    views::ExpandPath(*view_, node);
    view_->SetFocusedNode(node);
    view_->SetSelected(node, true);
}

void ClassificationTreePanel::ExpandAll() { view_->FullExpand(); }
void ClassificationTreePanel::CollapseAll() { view_->FullCollapse(); }

std::vector<std::string> ClassificationTreePanel::Lines() const { return exporting::TreeLines(nodes_); }

std::string ClassificationTreePanel::FocusedCode() const {
    const views::Node n = view_->FocusedNode();
    return n == views::kNoNode ? std::string() : nodes_.Data(n).symbol;
}

std::string ClassificationTreePanel::FocusedLine() const {
    const views::Node n = view_->FocusedNode();
    if (n == views::kNoNode) return {};
    const auto& r = nodes_.Data(n);
    std::string line;
    exporting::FormatTreeLine(line, nodes_.GetNodeLevel(n), r.symbol, r.desc);
    return line;
}

QRect ClassificationTreePanel::FocusedRect() const { return view_->visualRect(view_->IndexOf(view_->FocusedNode())); }

} // namespace taksor::window
