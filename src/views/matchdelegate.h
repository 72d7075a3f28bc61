// Paints the cells of a report view with the part of each text that a
// search matched marked: a highlight behind the fragment and its text in a
// colour that stays readable on a selected row as on any other.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <utility>

namespace taksor::views {

class MatchDelegate : public QStyledItemDelegate {
public:
    // The marked characters [first, second) of a cell's text, or nothing.
    using RangeOf = std::function<std::optional<std::pair<int, int>>(const QModelIndex&)>;

    MatchDelegate(RangeOf range, int rowHeight, QObject* parent);

    // The colours of a marked fragment: its background and its text.
    static QColor MarkColour() { return {255, 214, 92}; }
    static QColor MarkTextColour() { return Qt::black; }

    // The part of the cell's rect (in the view's coordinates) that the
    // marked characters take as painted with this option, or an empty rect
    // where nothing is marked or the mark lies in the cut-off part.
    QRect MarkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The view's own look of the row (its paint-text hook) comes first.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    struct Layout {
        QRect textRect;
        QString shown;    // the text as shown (cut with "…" where too long)
        int first = 0, last = 0; // the marked characters of shown
    };
    bool LayOut(const QStyleOptionViewItem& option, const QModelIndex& index, Layout& out) const;

    RangeOf range_;
    int rowHeight_;
};

} // namespace taksor::views
