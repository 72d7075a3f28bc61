/*
 * Marks the matched fragment of a cell's text when a view paints it. The work goes through LayOut,
 * which asks the range function for the characters, takes the text's place and its elided form
 * from a styled copy of the option, and cuts the range to what is visible. Painting and MarkRect
 * both start from it, so the mark and the drawn text agree. Cells with nothing to mark go to the
 * standard delegate.
 */
#include "matchdelegate.h"

#include "views/nodeview.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace taksor::views {

MatchDelegate::MatchDelegate(RangeOf range, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), range_(std::move(range)), rowHeight_(rowHeight) {}

QSize MatchDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A row height of 0 or less keeps the height the base class works out.
    return rowHeight_ > 0 ? QSize(size.width(), rowHeight_) : size;
}

void MatchDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const auto* view = dynamic_cast<const NodeView*>(option->widget)) view->StyleItem(*option, index);
    // The view draws its own frame round the whole focused row.
    option->state &= ~QStyle::State_HasFocus;
}

bool MatchDelegate::LayOut(const QStyleOptionViewItem& option, const QModelIndex& index, Layout& out) const {
    if (!range_) return false;
    const auto range = range_(index);
    if (!range) return false;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The text's place as the style lays it out: a margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    out.textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
    const QFontMetrics metrics(opt.font);
    out.shown = metrics.elidedText(opt.text, opt.textElideMode, out.textRect.width());
    // Of a cut text only the characters before the "…" are marked.
    const int visible = out.shown == opt.text ? int(opt.text.size()) : std::max(0, int(out.shown.size()) - 1);
    // Example: "Hydraulic" shown as "Hydra…" has 5 visible characters. The range [3, 8) becomes
    // [3, 5), and [6, 9) becomes [5, 5), which the callers take as nothing to mark.
    out.first = std::clamp(range->first, 0, visible);
    out.last = std::clamp(range->second, out.first, visible);
    return true;
}

QRect MatchDelegate::MarkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Layout l;
    if (!LayOut(option, index, l) || l.first == l.last) return {};
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QFontMetrics metrics(opt.font);
    // Both ends are measured as prefixes of the shown text, so they count from the same left edge
    // as the text drawn in paint.
    const int x0 = metrics.horizontalAdvance(l.shown.left(l.first));
    const int x1 = metrics.horizontalAdvance(l.shown.left(l.last));
    return {l.textRect.left() + x0, option.rect.top() + 2, x1 - x0, option.rect.height() - 4};
}

void MatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Layout l;
    if (!LayOut(option, index, l) || l.first == l.last) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell without its text (background, selection), then the text,
    // then the mark over the matched part and that part's text again.
    const QString text = opt.text;
    // LayOut has already taken the shown text, so emptying the option loses nothing here and the
    // style draws only the rest of the cell.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // StyleItem puts the hook's colour in the Text role, so it reaches unselected rows while a
    // selected one keeps the highlight colour.
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setClipRect(opt.rect);
    painter->drawText(l.textRect, flags, l.shown);
    const QRect mark = MarkRect(option, index);
    painter->fillRect(mark, MarkColour());
    painter->setPen(MarkTextColour());
    // TextDontClip lets the last glyph exceed this rectangle; the painter's clip still holds it
    // inside the cell.
    painter->drawText(QRect(mark.left(), l.textRect.top(), mark.width() + 4, l.textRect.height()),
                      flags | Qt::TextDontClip, l.shown.mid(l.first, l.last - l.first));
    painter->restore();
}

} // namespace taksor::views
