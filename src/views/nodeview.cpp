/*
 * Gives item views whose rows are nodes their shared look and mouse behaviour. Qt events reach it
 * through the handlers of NodeViewOf, and the hint and drawing code turns a model index into a
 * node to ask the hooks for its text, font or colour. The notice for a view without rows has two
 * parts, plain text painted on the viewport and a rich-text label placed below it, which share one
 * area so that they line up. A left click is tracked from press to release by one flag.
 */
#include "nodeview.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace taksor::views {

QString NodeTexts::Hint(Node n, int column, bool cut) const {
    if (getHint) return getHint(n, column, cut);
    return cut ? Text(n, column) : QString();
}

Node NodeView::NodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<Node>(index.internalId()) : kNoNode;
}

void NodeView::StyleItem(QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!OnPaintText) return;
    QColor colour;
    const bool selected = option.state & QStyle::State_Selected;
    OnPaintText(NodeOf(index), option.font, colour, selected);
    // Only the Text role changes, so a selected row drawn with HighlightedText keeps its colour.
    if (colour.isValid()) option.palette.setColor(QPalette::Text, colour);
}

// Lets the paint hook alter the view's font as for an unselected row, so that text is measured in
// the font the hook gives it; the colour is thrown away.
QFont NodeView::NodeFont(Node n) const {
    QFont f = view_.font();
    QColor unused;
    if (OnPaintText) OnPaintText(n, f, unused, false);
    return f;
}

void NodeView::SetEmptyText(const QString& text) {
    // Comes before the comparison, so that setting the same notice again still drops the old
    // details. Details therefore have to be set after the text.
    SetEmptyDetails({});
    if (text == emptyText_) return;
    emptyText_ = text;
    view_.viewport()->update();
}

namespace {

// Where the notice is drawn: the viewport but a margin.
QRect NoticeArea(const QWidget& viewport) { return viewport.rect().adjusted(8, 8, -8, -8); }
constexpr int kNoticeFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

void NodeView::SetEmptyDetails(const QString& richText) {
    if (richText.isEmpty() && !emptyDetails_) return;
    if (!emptyDetails_) {
        // The viewport owns the label as its Qt parent; once made, it is kept and reused.
        emptyDetails_ = new QLabel(view_.viewport());
        emptyDetails_->setTextFormat(Qt::RichText);
        emptyDetails_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        emptyDetails_->setWordWrap(true);
        emptyDetails_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        emptyDetails_->setAutoFillBackground(false);
        QPalette palette = emptyDetails_->palette();
        palette.setColor(QPalette::WindowText, view_.palette().color(QPalette::PlaceholderText));
        emptyDetails_->setPalette(palette);
        QObject::connect(emptyDetails_, &QLabel::linkActivated, emptyDetails_, [this](const QString& href) {
            if (OnEmptyLink) OnEmptyLink(href);
        });
    }
    emptyDetails_->setText(richText);
    PlaceEmptyDetails();
}

void NodeView::PlaceEmptyDetails() {
    if (!emptyDetails_) return;
    const bool shown = !emptyDetails_->text().isEmpty() && view_.model() && view_.model()->rowCount({}) == 0;
    if (shown) {
        const QRect area = NoticeArea(*view_.viewport());
        const int top = emptyText_.isEmpty()
                            ? area.top()
                            : QFontMetrics(view_.font()).boundingRect(area, kNoticeFlags, emptyText_).bottom() + 8;
        // Limited to the room left under the notice: in a viewport 100 pixels high the area ends
        // at 91, so with top at 60 a label needing 50 gets 31. A notice that fills the area leaves
        // 0.
        const int height = std::min(emptyDetails_->heightForWidth(area.width()), std::max(0, area.bottom() - top));
        emptyDetails_->setGeometry(area.left(), top, area.width(), height);
    }
    emptyDetails_->setVisible(shown);
}

bool NodeView::ShowsFocusFrame(const QModelIndex& index) const {
    const QModelIndex current = view_.currentIndex();
    // The column is not compared, as the frame covers the whole row; the parent is, because rows
    // under different parents share row numbers.
    return view_.hasFocus() && current.isValid() && index.row() == current.row() &&
           index.parent() == current.parent();
}

bool NodeView::TextCut(const QModelIndex& index) const {
    if (!index.isValid() || !texts_.getText) return false;
    const QRect cell = view_.visualRect(index);
    if (cell.isEmpty()) return false;
    const QString text = texts_.getText(NodeOf(index), index.column());
    if (text.isEmpty()) return false;
    // The text as the item delegate lays it out: a margin on either side.
    const int margin = view_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view_) + 1;
    const int needed = QFontMetrics(NodeFont(NodeOf(index))).horizontalAdvance(text) + 2 * margin;
    // An advance of 96 with margins of 3 needs 102 pixels and counts as cut in a cell 100 wide.
    if (needed > cell.width()) return true; // elided within its column
    // Or partly scrolled out of the view sideways.
    return cell.left() < 0 || cell.left() + needed > view_.viewport()->width();
}

Node NodeView::FocusedNode() const { return NodeOf(view_.currentIndex()); }

bool NodeView::ShowHint(QEvent* e) const {
    if (e->type() != QEvent::ToolTip) return false;
    auto* help = static_cast<QHelpEvent*>(e);
    const QModelIndex i = view_.indexAt(help->pos());
    const QString hint = i.isValid() ? texts_.Hint(NodeOf(i), i.column(), TextCut(i)) : QString();
    if (hint.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, view_.viewport(), view_.visualRect(i));
    }
    // True for an empty hint as well, so that the Qt view does not go on to handle the tool-tip
    // event itself.
    return true;
}

void NodeView::PaintEmptyText() const {
    if (emptyText_.isEmpty() || view_.model()->rowCount({}) > 0) return;
    QPainter painter(view_.viewport());
    painter.setPen(view_.palette().color(QPalette::PlaceholderText));
    painter.drawText(NoticeArea(*view_.viewport()), kNoticeFlags, emptyText_);
}

void NodeView::DrawFocusFrame(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    if (!ShowsFocusFrame(index)) return;
    // A one-pixel frame round the focused row, in the colour of the row's
    // text, so that it shows on a selected row as on any other.
    painter->save();
    const bool selected = view_.selectionModel()->isSelected(index);
    painter->setPen(QPen(view_.palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 1));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
    // smaller size.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void NodeView::TakeFocus(const std::function<void()>& base) {
    // Read before base runs, because Qt's focus handling may make an item current when there was
    // none; only such a new one is undone, with the selection left as it is.
    const bool hadCurrent = view_.currentIndex().isValid();
    base();
    if (!hadCurrent && view_.currentIndex().isValid())
        view_.selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    view_.viewport()->update(); // the focus frame
}

bool NodeView::PressReachesView(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // A right click on a row makes it the focused and selected one, so
        // that the context menu it opens acts on the row clicked; elsewhere
        // it changes nothing. The view's own handling (a drag, a click) is
        // left out.
        const QModelIndex i = view_.indexAt(e->position().toPoint());
        if (i.isValid())
            view_.selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        e->accept();
        return false;
    }
    pressed_ = e->button() == Qt::LeftButton;
    return true;
}

bool NodeView::ReleaseEndsClick(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return false;
    // Cleared so that one press gives one click: the second press of a double click comes as a
    // different event, and its release finds the flag false.
    pressed_ = false;
    return true;
}

} // namespace taksor::views
