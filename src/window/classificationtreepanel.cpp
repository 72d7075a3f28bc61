#include "classificationtreepanel.h"

#include "editions/classificationdata.h"
#include "export/exporttext.h"
#include "export/printers.h"
#include "views/treecontrol.h"
#include "window/focusbutton.h"
#include "window/platform.h"
#include "window/text.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <exception>
#include <thread>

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

} // namespace

// A build on a thread of its own: the tree it fills, and whether it is to
// stop. The panel and the thread share it; the thread is joined before the
// panel lets it go.
struct ClassificationTreePanel::Job {
    std::uint64_t number = 0; // which of the panel's builds
    std::atomic<bool> stop{false};
    views::ClassTree tree;
    std::exception_ptr error;
    std::function<void()> done;
    std::thread thread;
};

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
    // One character of the code page is one UTF-16 unit.
    view_->OnTextLength = [this](views::Node n) {
        return static_cast<int>(nodes_.Symbol(n).size() + 2 + nodes_.Desc(n).size());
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
    if (positions.RowCount() < backgroundFrom_) {
        view_->BeginUpdate();
        data.FillTree(nodes_);
        view_->EndUpdate();
        if (done) done();
        return;
    }
    // The thread reads the positions by row number only, which a search on
    // this thread (filtering them, moving their cursor) leaves alone.
    auto job = std::make_shared<Job>();
    job->done = std::move(done);
    job->number = ++builds_;
    job_ = job;
    job->thread = std::thread([this, job = job.get(), &positions] {
        try {
            if (!views::FillTreeFromAllRows(positions, job->tree, job->stop)) return;
        } catch (...) {
            job->error = std::current_exception();
        }
        QMetaObject::invokeMethod(this, [this, number = job->number] { Finish(number); }, Qt::QueuedConnection);
    });
}

void ClassificationTreePanel::Finish(std::uint64_t number) {
    // A build stopped or replaced meanwhile is no longer the panel's.
    if (!job_ || job_->number != number) return;
    const std::shared_ptr<Job> finished = std::move(job_);
    finished->thread.join();
    guard_.Run([&] {
        if (finished->error) std::rethrow_exception(finished->error);
        view_->BeginUpdate();
        nodes_.Swap(finished->tree);
        view_->EndUpdate();
        if (finished->done) finished->done();
    });
}

void ClassificationTreePanel::StopBuilding() {
    if (!job_) return;
    const std::shared_ptr<Job> job = std::move(job_);
    job->stop = true;
    job->thread.join();
}

void ClassificationTreePanel::Clear() {
    StopBuilding();
    view_->Clear(nodes_);
}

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
