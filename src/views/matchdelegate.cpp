/*
 * Draws a cell whose text has matched parts in layers: the style's background, the whole text,
 * then a coloured box and the fragment again for each match. Painting and MarkRects both rest on
 * LayOut, which asks the range callback for the matches, works out the text rectangle and the
 * elided text, and cuts the matches to what remains visible. When it finds nothing to mark, the
 * cell goes to the standard delegate.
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
    // Only the height is replaced; a rowHeight_ of 0 or less keeps the base class's height.
    return rowHeight_ > 0 ? QSize(size.width(), rowHeight_) : size;
}

void MatchDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Runs after the base class has filled the option, so that the view's hook changes the final
    // font and palette. With no widget the cast gives null and the hook is skipped.
    if (const auto* view = dynamic_cast<const NodeView*>(option->widget)) view->StyleItem(*option, index);
    // The view draws its own frame round the whole focused row.
    option->state &= ~QStyle::State_HasFocus;
}

bool MatchDelegate::LayOut(const QStyleOptionViewItem& option, const QModelIndex& index, Layout& out) const {
    if (!range_) return false;
    const Ranges ranges = range_(index);
    if (ranges.empty()) return false;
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
    out.marked.clear();
    for (const auto& [begin, end] : ranges) {
        // With 5 visible characters, [3, 9) becomes [3, 5), while [7, 9) shrinks to [5, 5) and is
        // dropped. Using first as the lower bound also turns a reversed range into an empty one.
        const int first = std::clamp(begin, 0, visible);
        const int last = std::clamp(end, first, visible);
        if (first < last) out.marked.emplace_back(first, last);
    }
    return !out.marked.empty();
}

std::vector<QRect> MatchDelegate::MarkRects(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Layout l;
    if (!LayOut(option, index, l)) return {};
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QFontMetrics metrics(opt.font);
    std::vector<QRect> rects;
    for (const auto& [first, last] : l.marked) {
        // Both edges are measured from the start of the text, so they include the advance of
        // everything before the fragment.
        const int x0 = metrics.horizontalAdvance(l.shown.left(first));
        const int x1 = metrics.horizontalAdvance(l.shown.left(last));
        rects.emplace_back(l.textRect.left() + x0, option.rect.top() + 2, x1 - x0, option.rect.height() - 4);
    }
    return rects;
}

void MatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Layout l;
    if (!LayOut(option, index, l)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell without its text (background, selection), then the text,
    // then the marks over the matched parts and those parts' text again.
    const QString text = opt.text;
    // With the text left in, the style would draw it too, under the text painted below.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setClipRect(opt.rect);
    painter->drawText(l.textRect, flags, l.shown);
    // MarkRects lays out the same option again, so its rectangles pair up with l.marked by
    // position.
    const std::vector<QRect> marks = MarkRects(option, index);
    painter->setPen(MarkTextColour());
    for (std::size_t i = 0; i < marks.size() && i < l.marked.size(); ++i) {
        const QRect& mark = marks[i];
        const auto [first, last] = l.marked[i];
        painter->fillRect(mark, MarkColour());
        // Taking the vertical extent from textRect puts the fragment at the same height as the
        // full text, while the box follows the row.
        painter->drawText(QRect(mark.left(), l.textRect.top(), mark.width() + 4, l.textRect.height()),
                          flags | Qt::TextDontClip, l.shown.mid(first, last - first));
    }
    painter->restore();
}

} // namespace taksor::views
