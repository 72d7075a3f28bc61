#include "treecontrol.h"

#include <algorithm>
#include <vector>

#include <QHelpEvent>
#include <QHeaderView>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace taksor::views {

int SidewaysOffsetToShow(int current, int lineStart, int head, int viewWidth) {
    int offset = current;
    if (lineStart + head > offset + viewWidth) offset = lineStart + head - viewWidth;
    if (lineStart < offset) offset = lineStart;
    return std::max(0, offset);
}

QString TreeModel::Hint(Node n, int column, bool cut) const {
    if (getHint) return getHint(n, column, cut);
    return cut && getText ? getText(n, column) : QString();
}

TreeModel::TreeModel(TreeStructure& store, QObject* parent) : QAbstractItemModel(parent), store_(store) {}

QModelIndex TreeModel::IndexOf(Node n, int column) const {
    if (n == kNoNode) return {};
    return createIndex(store_.IndexInParent(n), column, quintptr(n));
}

Node TreeModel::NodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<Node>(index.internalId()) : kNoNode;
}

void TreeModel::BeginAppend(Node parent) {
    const int row = store_.ChildCount(parent);
    beginInsertRows(IndexOf(parent), row, row);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node p = NodeOf(parent);
    if (row < 0 || column < 0 || column >= columnCount(parent) || row >= store_.ChildCount(p)) return {};
    return createIndex(row, column, quintptr(store_.Child(p, row)));
}

QModelIndex TreeModel::parent(const QModelIndex& index) const {
    const Node n = NodeOf(index);
    if (n == kNoNode) return {};
    return IndexOf(store_.Parent(n));
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return store_.ChildCount(NodeOf(parent));
}

int TreeModel::columnCount(const QModelIndex&) const {
    return std::max<int>(1, static_cast<int>(captions.size()));
}

bool TreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    const Node n = NodeOf(parent);
    return n == kNoNode ? store_.ChildCount(kNoNode) > 0 : store_.HasChildren(n);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !getText || !index.isValid()) return {};
    return getText(NodeOf(index), index.column());
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0) return {};
    if (role == Qt::DisplayRole && section < captions.size()) return captions[section];
    if (role == Qt::ToolTipRole && section < captionHints.size()) return captionHints[section];
    return {};
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The rows of a list (every node a top-level one, such as a table's
    // rows) never have children: the view then asks no more about them
    // when it lays out every row.
    if (store_.ChildCount(kNoNode) == store_.TotalCount())
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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

void TreeControl::StyleItem(QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!OnPaintText) return;
    QColor colour;
    const bool selected = option.state & QStyle::State_Selected;
    OnPaintText(TreeModel::NodeOf(index), option.font, colour, selected);
    if (colour.isValid()) option.palette.setColor(QPalette::Text, colour);
}

TreeControl::TreeControl(TreeStructure& store, QWidget* parent)
    : QTreeView(parent), store_(store), model_(new TreeModel(store, this)) {
    setModel(model_);
    setItemDelegate(new PaintTextDelegate(this));
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // Without columns the one column is as wide as the widest node (see
    // FitTextColumn), and the view scrolls sideways rather than cutting
    // texts short.
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        store_.SetExpanded(TreeModel::NodeOf(i), true);
        if (programmaticOpen_ == 0) ShowChildren(i);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { store_.SetExpanded(TreeModel::NodeOf(i), false); });
}

void TreeControl::SetColumns(const QStringList& captions, const QList<int>& widths, int autoSizeColumn) {
    model_->BeginReset();
    model_->captions = captions;
    model_->EndReset();
    setHeaderHidden(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    for (int i = 0; i < widths.size(); ++i) header()->resizeSection(i, widths[i]);
    autoSizeColumn_ = autoSizeColumn;
    FitAutoSizeColumn();
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
}

void TreeControl::SetCaptions(const QStringList& captions, const QStringList& hints) {
    model_->captions = captions;
    model_->captionHints = hints;
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount({}) - 1);
}

void TreeControl::BeginUpdate() {
    if (!store_.Updating()) model_->BeginReset();
    store_.BeginUpdate();
}

void TreeControl::EndUpdate() {
    if (store_.EndUpdate()) {
        model_->EndReset();
        ApplyMarks();
        FitTextColumn();
    }
}

void TreeControl::FitTextColumn() {
    // Set once for every node, open or not, so that opening branches needs
    // no new measuring. Measuring thousands of texts takes long, so the
    // widest are picked by a cheap estimate and only those are measured.
    if (!isHeaderHidden() || !model_->getText) return;
    const QFontMetrics plain(font());
    const int average = std::max(1, plain.averageCharWidth());
    std::vector<std::pair<int, Node>> estimates;
    estimates.reserve(store_.TotalCount());
    for (Node n = store_.GetFirst(); n != kNoNode; n = store_.GetNext(n)) {
        const int level = store_.GetNodeLevel(n);
        const int length = OnTextLength ? OnTextLength(n) : static_cast<int>(model_->getText(n, 0).size());
        estimates.emplace_back(indentation() * level + average * length, n);
    }
    const std::size_t measured = std::min<std::size_t>(estimates.size(), 64);
    std::partial_sort(estimates.begin(), estimates.begin() + measured, estimates.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (std::size_t i = 0; i < measured; ++i) {
        const Node n = estimates[i].second;
        QFont f = font();
        QColor unused;
        if (OnPaintText) OnPaintText(n, f, unused, false);
        const int width = QFontMetrics(f).horizontalAdvance(model_->getText(n, 0));
        widest = std::max(widest, indentation() * store_.GetNodeLevel(n) + width);
    }
    header()->resizeSection(0, widest + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8);
}

void TreeControl::ApplyMarks() {
    ++programmaticOpen_;
    for (Node n = store_.GetFirst(); n != kNoNode; n = store_.GetNext(n))
        if (store_.Expanded(n)) QTreeView::expand(IndexOf(n));
    --programmaticOpen_;
}

void TreeControl::SetExpanded(Node n, bool open) {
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
    scrollTo(model_->index(children - 1, 0, parent), QAbstractItemView::EnsureVisible);
    scrollTo(parent, QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(sideways);
}

void TreeControl::FullExpand() {
    store_.FullExpand();
    expandAll();
    horizontalScrollBar()->setValue(0);
}

void TreeControl::FullCollapse() {
    store_.FullCollapse();
    collapseAll();
    horizontalScrollBar()->setValue(0);
}

Node TreeControl::FocusedNode() const {
    return TreeModel::NodeOf(currentIndex());
}

void TreeControl::SetFocusedNode(Node n) {
    const QModelIndex i = IndexOf(n);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    // Centred vertically; sideways the view moves only as far as needed to
    // show the start of the node's line (its branch mark and the first part
    // of its text), so the lines above keep their codes where possible.
    const int sideways = horizontalScrollBar()->value();
    scrollTo(i, QAbstractItemView::PositionAtCenter);
    const int lineStart = isHeaderHidden() && rootIsDecorated() ? indentation() * store_.GetNodeLevel(n) : 0;
    const int head = std::min(viewport()->width(), indentation() + viewport()->width() / 3);
    horizontalScrollBar()->setValue(SidewaysOffsetToShow(sideways, lineStart, head, viewport()->width()));
}

QFont TreeControl::NodeFont(Node n) const {
    QFont f = font();
    QColor unused;
    if (OnPaintText) OnPaintText(n, f, unused, false);
    return f;
}

bool TreeControl::TextCut(const QModelIndex& index) const {
    if (!index.isValid() || !model_->getText) return false;
    const QRect cell = visualRect(index);
    if (cell.isEmpty()) return false;
    const QString text = model_->getText(TreeModel::NodeOf(index), index.column());
    if (text.isEmpty()) return false;
    // The text as the item delegate lays it out: a margin on either side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int needed = QFontMetrics(NodeFont(TreeModel::NodeOf(index))).horizontalAdvance(text) + 2 * margin;
    if (needed > cell.width()) return true; // elided within its column
    // Or partly scrolled out of the view sideways.
    return cell.left() < 0 || cell.left() + needed > viewport()->width();
}

bool TreeControl::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(help->pos());
        const QString hint = i.isValid() ? model_->Hint(TreeModel::NodeOf(i), i.column(), TextCut(i)) : QString();
        if (hint.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(i));
        }
        return true;
    }
    return QTreeView::viewportEvent(e);
}

bool TreeControl::Selected(Node n) const {
    return selectionModel()->isSelected(IndexOf(n));
}

void TreeControl::SetSelected(Node n, bool on) {
    const auto flags = (on ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect) |
                       QItemSelectionModel::Rows;
    selectionModel()->select(IndexOf(n), flags);
}

void TreeControl::focusInEvent(QFocusEvent* e) {
    // Taking the keyboard focus does not make a node the focused one; only
    // a click or a cursor key does.
    const bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(e);
    if (!hadCurrent && currentIndex().isValid()) selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    viewport()->update(); // the focus frame
}

void TreeControl::focusOutEvent(QFocusEvent* e) {
    QTreeView::focusOutEvent(e);
    viewport()->update(); // the focus frame goes with the focus
}

void TreeControl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // The focus frame spans the whole row, in every column.
    viewport()->update();
}

void TreeControl::mousePressEvent(QMouseEvent* e) {
    // A right click neither moves the focus nor the selection.
    if (e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    pressed_ = e->button() == Qt::LeftButton;
    QTreeView::mousePressEvent(e);
}

void TreeControl::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        emit clickedAnywhere();
    }
}

void TreeControl::resizeEvent(QResizeEvent* e) {
    QTreeView::resizeEvent(e);
    FitAutoSizeColumn();
}

void TreeControl::FitAutoSizeColumn() {
    // The auto-size column takes whatever width the other columns leave.
    if (autoSizeColumn_ < 0 || autoSizeColumn_ >= header()->count()) return;
    int others = 0;
    for (int s = 0; s < header()->count(); ++s)
        if (s != autoSizeColumn_ && !header()->isSectionHidden(s)) others += header()->sectionSize(s);
    header()->resizeSection(autoSizeColumn_, std::max(header()->minimumSectionSize(), viewport()->width() - others));
}

void TreeControl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (!gridLines_) {
        DrawFocusFrame(painter, option, index);
        return;
    }
    painter->save();
    painter->setPen(palette().color(QPalette::Dark));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    for (int s = 0; s < header()->count(); ++s) {
        const int x = header()->sectionViewportPosition(s) + header()->sectionSize(s) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
    DrawFocusFrame(painter, option, index);
}

void TreeControl::SetEmptyText(const QString& text) {
    if (text == emptyText_) return;
    emptyText_ = text;
    viewport()->update();
}

void TreeControl::paintEvent(QPaintEvent* e) {
    QTreeView::paintEvent(e);
    if (emptyText_.isEmpty() || model_->rowCount({}) > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(8, 8, -8, -8);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
}

bool TreeControl::ShowsFocusFrame(const QModelIndex& index) const {
    const QModelIndex current = currentIndex();
    return hasFocus() && current.isValid() && index.row() == current.row() && index.parent() == current.parent();
}

void TreeControl::DrawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!ShowsFocusFrame(index)) return;
    // A one-pixel frame round the focused row, in the colour of the row's
    // text, so that it shows on a selected row as on any other.
    painter->save();
    const bool selected = selectionModel()->isSelected(index);
    painter->setPen(QPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 1));
    painter->setBrush(Qt::NoBrush);
    QRect r = option.rect;
    // In a tree the frame begins where the node's text does.
    if (rootIsDecorated()) r.setLeft(std::max(r.left(), visualRect(index.siblingAtColumn(0)).left()));
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace taksor::views
