#include "treecontrol.h"

#include <algorithm>
#include <vector>

#include <QHeaderView>
#include <QPainter>
#include <QEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace taksor::views {

int SidewaysOffsetToShow(int current, int lineStart, int head, int viewWidth) {
    int offset = current;
    if (lineStart + head > offset + viewWidth) offset = lineStart + head - viewWidth;
    // Checked last, so the line's start wins when the head is wider than the view: from 0, with a
    // start of 100, a head of 400 and a width of 300, the offset becomes 200 and then 100.
    if (lineStart < offset) offset = lineStart;
    return std::max(0, offset);
}

std::vector<Node> WidestByEstimate(const TreeStructure& store, const std::function<int(Node)>& textLength,
                                   WidthBasis basis, std::size_t count) {
    std::vector<std::pair<int, Node>> estimates;
    estimates.reserve(store.TotalCount());
    // Levels by a walk in pre-order: a node's parent came before it.
    std::vector<int> levels(store.TotalCount(), 0);
    for (Node n = store.GetFirst(); n != kNoNode; n = store.GetNext(n)) {
        const Node parent = store.Parent(n);
        const int level = parent == kNoNode ? 0 : levels[parent] + 1;
        levels[n] = level;
        estimates.emplace_back(basis.indentation * level + basis.averageCharWidth * textLength(n), n);
    }
    const std::size_t measured = std::min(estimates.size(), count);
    // Ties go to the earlier node, so that every caller picks the same ones.
    std::partial_sort(estimates.begin(), estimates.begin() + measured, estimates.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<Node> widest(measured);
    for (std::size_t i = 0; i < measured; ++i) widest[i] = estimates[i].second;
    return widest;
}

PreparedStore PrepareStore(const TreeStructure& store, const std::function<int(Node)>& textLength, WidthBasis basis) {
    PreparedStore prepared;
    prepared.basis = basis;
    prepared.widest = WidestByEstimate(store, textLength, basis);
    for (Node n = store.GetFirst(); n != kNoNode; n = store.GetNext(n))
        if (store.Expanded(n)) prepared.open.push_back(n);
    return prepared;
}

TreeModel::TreeModel(TreeStructure& store, const NodeTexts& texts, QObject* parent)
    : QAbstractItemModel(parent), store_(store), texts_(texts) {}

QModelIndex TreeModel::IndexOf(Node n, int column) const {
    if (n == kNoNode) return {};
    return createIndex(store_.IndexInParent(n), column, quintptr(n));
}

void TreeModel::BeginAppend(Node parent) {
    // A new node goes last, so its row is the present child count, 3 under a parent with three
    // children. This must run before the store grows.
    const int row = store_.ChildCount(parent);
    beginInsertRows(IndexOf(parent), row, row);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node p = NodeView::NodeOf(parent);
    if (row < 0 || column < 0 || column >= columnCount(parent) || row >= store_.ChildCount(p)) return {};
    return createIndex(row, column, quintptr(store_.Child(p, row)));
}

QModelIndex TreeModel::parent(const QModelIndex& index) const {
    const Node n = NodeView::NodeOf(index);
    if (n == kNoNode) return {};
    return IndexOf(store_.Parent(n));
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 carries children. The invalid root index has column -1 and passes this test.
    if (parent.column() > 0) return 0;
    return store_.ChildCount(NodeView::NodeOf(parent));
}

int TreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const Node n = NodeView::NodeOf(parent);
    // kNoNode is -1 and HasChildren would use it as an array index, so the top level goes through
    // ChildCount instead.
    return n == kNoNode ? store_.ChildCount(kNoNode) > 0 : store_.HasChildren(n);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return texts_.Text(NodeView::NodeOf(index), index.column());
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

namespace {

// Lets the control's paint-text hook change font and colour per node.
class PaintTextDelegate : public QStyledItemDelegate {
public:
    explicit PaintTextDelegate(TreeControl* control) : QStyledItemDelegate(control), control_(control) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        control_->StyleItem(*option, index);
    }

private:
    TreeControl* control_;
};

} // namespace

TreeControl::TreeControl(TreeStructure& store, QWidget* parent)
    : NodeViewOf(parent), store_(store), model_(new TreeModel(store, Texts(), this)) {
    setModel(model_);
    setItemDelegate(new PaintTextDelegate(this));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // The one column is as wide as the widest node (see FitTextColumn), and
    // the view scrolls sideways rather than cutting texts short.
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        // The mark is stored whoever opened the node; only with the counter at zero, outside
        // SetExpanded and ApplyMarks, does the view scroll to the children.
        store_.SetExpanded(NodeView::NodeOf(i), true);
        if (programmaticOpen_ == 0) ShowChildren(i);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { store_.SetExpanded(NodeView::NodeOf(i), false); });
}

void TreeControl::BeginUpdate() {
    // The reset must begin before the count rises, while Updating() still tells the outermost
    // bracket from a nested one.
    if (!store_.Updating()) model_->BeginReset();
    store_.BeginUpdate();
}

void TreeControl::EndUpdate() {
    if (store_.EndUpdate()) {
        model_->EndReset();
        // The view forgets its open branches in a reset, so the marks are replayed only after it
        // has ended.
        ApplyMarks();
        FitTextColumn();
    }
}

void TreeControl::EndUpdate(const PreparedStore& prepared) {
    if (prepared.basis != Basis()) return EndUpdate();
    if (store_.EndUpdate()) {
        model_->EndReset();
        ApplyMarks(prepared.open);
        FitTextColumn(prepared.widest);
    }
}

WidthBasis TreeControl::Basis() const { return {indentation(), std::max(1, QFontMetrics(font()).averageCharWidth())}; }

void TreeControl::changeEvent(QEvent* e) {
    NodeViewOf<QTreeView>::changeEvent(e);
    // Texts of another size need a column of another width.
    if (e->type() == QEvent::FontChange && store_.TotalCount() > 0) FitTextColumn();
}

void TreeControl::FitTextColumn() {
    // Set once for every node, open or not, so that opening branches needs
    // no new measuring. Measuring thousands of texts takes long, so the
    // widest are picked by a cheap estimate and only those are measured.
    if (!Texts().getText) return;
    const std::function<int(Node)> length = OnTextLength ? OnTextLength : [this](Node n) {
        return static_cast<int>(Texts().Text(n, 0).size());
    };
    FitTextColumn(WidestByEstimate(store_, length, Basis()));
}

void TreeControl::FitTextColumn(const std::vector<Node>& widest) {
    if (!Texts().getText) return;
    int width = 0;
    for (const Node n : widest)
        width = std::max(width, indentation() * store_.GetNodeLevel(n) +
                                    QFontMetrics(NodeFont(n)).horizontalAdvance(Texts().Text(n, 0)));
    header()->resizeSection(0, width + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8);
}

void TreeControl::ApplyMarks() {
    ++programmaticOpen_;
    for (Node n = store_.GetFirst(); n != kNoNode; n = store_.GetNext(n))
        if (store_.Expanded(n)) QTreeView::expand(IndexOf(n));
    --programmaticOpen_;
}

void TreeControl::ApplyMarks(const std::vector<Node>& open) {
    ++programmaticOpen_;
    for (const Node n : open) QTreeView::expand(IndexOf(n));
    --programmaticOpen_;
}

void TreeControl::SetExpanded(Node n, bool open) {
    // Written here and not left to the signals, which stay silent when the view already has the
    // node in that state.
    store_.SetExpanded(n, open);
    ++programmaticOpen_;
    QTreeView::setExpanded(IndexOf(n), open);
    --programmaticOpen_;
}

void TreeControl::ShowChildren(const QModelIndex& parent) {
    // The children come into view as far as they fit, the opened node
    // staying in view above them; the sideways position stays.
    const int children = model_->rowCount(parent);
    if (children == 0) return;
    const int sideways = horizontalScrollBar()->value();
    // The order gives the opened node priority: with 30 children in a view of 10 rows, the first
    // call pushes the node off the top and the second brings it back above the first nine.
    scrollTo(model_->index(children - 1, 0, parent), QAbstractItemView::EnsureVisible);
    scrollTo(parent, QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(sideways);
}

void TreeControl::FullExpand() {
    // The view stays at the node the user has: the focused one, else the
    // selected one, else the top (left alone, it would end wherever the
    // opened branches pushed the rows it showed).
    QModelIndex kept = currentIndex();
    if (!kept.isValid() && !selectionModel()->selectedRows().isEmpty()) kept = selectionModel()->selectedRows().first();
    store_.FullExpand();
    expandAll();
    if (kept.isValid()) scrollTo(kept, QAbstractItemView::PositionAtCenter);
    else scrollToTop();
    horizontalScrollBar()->setValue(0);
}

void TreeControl::FullCollapse() {
    store_.FullCollapse();
    collapseAll();
    horizontalScrollBar()->setValue(0);
}

void TreeControl::SetFocusedNode(Node n) {
    const QModelIndex i = IndexOf(n);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    // Centred vertically; sideways the view moves only as far as needed to
    // show the start of the node's line (its branch mark and the first part
    // of its text), so the lines above keep their codes where possible.
    const int sideways = horizontalScrollBar()->value();
    scrollTo(i, QAbstractItemView::PositionAtCenter);
    const int lineStart = rootIsDecorated() ? indentation() * store_.GetNodeLevel(n) : 0;
    // At an indentation of 20 and a view 300 wide the head is 120; the cap keeps it within a very
    // narrow view.
    const int head = std::min(viewport()->width(), indentation() + viewport()->width() / 3);
    horizontalScrollBar()->setValue(SidewaysOffsetToShow(sideways, lineStart, head, viewport()->width()));
}

bool TreeControl::Selected(Node n) const {
    return selectionModel()->isSelected(IndexOf(n));
}

void TreeControl::SetSelected(Node n, bool on) {
    const auto flags = (on ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect) |
                       QItemSelectionModel::Rows;
    selectionModel()->select(IndexOf(n), flags);
}

void TreeControl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    // The frame begins where the node's text does.
    QRect r = option.rect;
    // Scrolled sideways, the text may start left of the row's rectangle; the frame then keeps the
    // rectangle's own edge.
    if (rootIsDecorated()) r.setLeft(std::max(r.left(), visualRect(index.siblingAtColumn(0)).left()));
    DrawFocusFrame(painter, r, index);
}

void TreeControl::paintEvent(QPaintEvent* e) {
    QTreeView::paintEvent(e);
    PaintEmptyText();
}

} // namespace taksor::views
