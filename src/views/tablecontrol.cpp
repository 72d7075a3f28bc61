/*
 * Shows a flat table whose cells hold no data of their own: the model knows the number of rows,
 * the captions and the hints, and asks the text hooks for a cell's text when the view wants it.
 * The control sets up a single-select, whole-row QTableView over that model, and passes row counts
 * and captions on to it. A change of the row or column count goes through a model reset, which
 * drops the focused and selected row. Painting runs in layers: the cells, then the grid and focus
 * frame, then the text for an empty view.
 */
#include "tablecontrol.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <vector>

namespace taksor::views {

// Keeps a reference to the hooks, not a copy, so they must stay alive as long as cells are read.
TableModel::TableModel(const NodeTexts& texts, QObject* parent) : QAbstractTableModel(parent), texts_(texts) {}

void TableModel::SetCaptions(const QStringList& columns) {
    // A reset, because the column count follows from the captions.
    beginResetModel();
    captions = columns;
    endResetModel();
}

void TableModel::SetRowCount(int rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

QModelIndex TableModel::IndexOf(Node n, int column) const { return n == kNoNode ? QModelIndex() : index(n, column); }

QModelIndex TableModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rows_ || column < 0 || column >= columnCount()) return {};
    // The row is also stored as the index's internal id, the place where TreeModel keeps its node.
    return createIndex(row, column, quintptr(row));
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
    // One column even without captions, so rows set before them still have a cell; the table is
    // flat, so a valid parent has none.
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(captions.size()));
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return texts_.Text(NodeView::NodeOf(index), index.column());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0) return {};
    if (role == Qt::DisplayRole && section < captions.size()) return captions[section];
    // The hints may be fewer than the captions: a heading past their end simply shows none.
    if (role == Qt::ToolTipRole && section < captionHints.size()) return captionHints[section];
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

TableControl::TableControl(QWidget* parent)
    : NodeViewOf(parent), model_(new TableModel(Texts(), this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Texts are cut at the column's end, never wrapped; Tab leaves the view.
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The grid is drawn over the cells' edges (PaintGridAndFrame).
    setShowGrid(false);
    // Rows of one fixed height: the view keeps no size per row to work out.
    verticalHeader()->hide();
    // Keeps the style's minimum from limiting the height given to SetRowHeight.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Dragged columns change only their visual place; the code below counts columns by logical
    // number.
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
}

void TableControl::SetColumns(const QStringList& captions, const QList<int>& widths, int autoSizeColumn) {
    // The captions come first: the header has no sections to resize until the model reports the
    // columns.
    model_->SetCaptions(captions);
    for (int i = 0; i < widths.size(); ++i) horizontalHeader()->resizeSection(i, widths[i]);
    autoSizeColumn_ = autoSizeColumn;
    FitAutoSizeColumn();
}

void TableControl::SetCaptions(const QStringList& captions, const QStringList& hints) {
    model_->captions = captions;
    model_->captionHints = hints;
    // Announces new headings without a reset, which keeps rows, selection and widths; the number
    // of captions must therefore stay the same.
    emit model_->headerDataChanged(Qt::Horizontal, 0, model_->columnCount() - 1);
}

void TableControl::SetRowHeight(int pixels) { verticalHeader()->setDefaultSectionSize(pixels); }

void TableControl::SetRowCount(int rows) {
    model_->SetRowCount(rows);
    scrollToTop();
}

void TableControl::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    FitAutoSizeColumn();
}

QModelIndex TableControl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    switch (action) {
    case MoveLeft:
    case MoveRight: {
        // The whole row is focused: sideways the view scrolls instead.
        QScrollBar* bar = horizontalScrollBar();
        // The scroll bar clamps the value at both ends, and the unchanged current index keeps the
        // focus on its row.
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return currentIndex();
    }
    case MoveHome:
    case MoveEnd:
        // The first and the last row, not the row's first and last cell.
        return QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void TableControl::FitAutoSizeColumn() {
    // The auto-size column takes whatever width the other columns leave.
    QHeaderView* header = horizontalHeader();
    // With -1, the value before SetColumns, no column is fitted.
    if (autoSizeColumn_ < 0 || autoSizeColumn_ >= header->count()) return;
    int others = 0;
    for (int s = 0; s < header->count(); ++s)
        if (s != autoSizeColumn_ && !header->isSectionHidden(s)) others += header->sectionSize(s);
    // In a viewport 600 wide with other columns of 150 and 200, the column gets 250; if the others
    // leave less than the minimum section size, it gets that minimum and the view scrolls
    // sideways.
    header->resizeSection(autoSizeColumn_, std::max(header->minimumSectionSize(), viewport()->width() - others));
}

void TableControl::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    PaintGridAndFrame();
    PaintEmptyText();
}

void TableControl::PaintGridAndFrame() {
    const int rows = model_->rowCount();
    if (rows == 0) return;
    const int first = rowAt(0);
    if (first < 0) return;
    int last = rowAt(viewport()->height() - 1);
    // No row at the bottom edge means the rows end above it, so the last one drawn is the table's
    // last.
    if (last < 0) last = rows - 1;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Dark));
    const int width = viewport()->width();
    // A line under each row, and one at the right of each column as far
    // down as there are rows.
    for (int r = first; r <= last; ++r) {
        // The row's own bottom pixel: a row at 40 of height 20 has its line at 59, and the next
        // starts at 60.
        const int y = rowViewportPosition(r) + rowHeight(r) - 1;
        painter.drawLine(0, y, width - 1, y);
    }
    // The column lines stop at a row whose one cell spans every column (a
    // caption band), which stays one unbroken band.
    std::vector<std::pair<int, int>> runs; // [top, bottom] of the rows between bands
    const int columns = model_->columnCount();
    for (int r = first; r <= last; ++r) {
        // In a table of one column every row spans all columns, so the test is made only with
        // more.
        if (columns > 1 && columnSpan(r, 0) >= columns) continue;
        const int y = rowViewportPosition(r);
        // Adjoining rows merge into one run: 0 to 19 and 20 to 39 become 0 to 39. After a band at
        // 40 to 59 the next row starts at 60, not 40, and opens a new run.
        if (!runs.empty() && runs.back().second + 1 == y) runs.back().second = y + rowHeight(r) - 1;
        else runs.emplace_back(y, y + rowHeight(r) - 1);
    }
    const QHeaderView* header = horizontalHeader();
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s)) continue;
        // The viewport position already accounts for sideways scrolling and moved columns.
        const int x = header->sectionViewportPosition(s) + header->sectionSize(s) - 1;
        for (const auto& [top, bottom] : runs) painter.drawLine(x, top, x, bottom);
    }
    // Drawn last, so that the grid lines don't cover the frame, and around the full row, though
    // the current index is one cell.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= first && current.row() <= last)
        DrawFocusFrame(&painter, QRect(0, rowViewportPosition(current.row()), width, rowHeight(current.row())), current);
}

} // namespace taksor::views
