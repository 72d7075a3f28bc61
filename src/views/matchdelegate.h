// Paints the cells of a report view with the parts of each text that a
// search matched marked: a highlight behind the fragment and its text in a
// colour that stays readable on a selected row as on any other.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>
#include <vector>

namespace taksor::views {

class MatchDelegate : public QStyledItemDelegate {
public:
    // The marked characters [first, second) of a cell's text, left to right
    // and apart; none for nothing marked.
    using Ranges = std::vector<std::pair<int, int>>;
    using RangeOf = std::function<Ranges(const QModelIndex&)>;

    MatchDelegate(RangeOf range, int rowHeight, QObject* parent);

    // The colours of a marked fragment: its background and its text.
    static QColor MarkColour() { return {255, 214, 92}; }
    static QColor MarkTextColour() { return Qt::black; }

    // The parts of the cell's rect (in the view's coordinates) that the
    // marked characters take as painted with this option, one a range; none
    // where nothing is marked, and none for a mark in the cut-off part.
    std::vector<QRect> MarkRects(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The view's own look of the row (its paint-text hook) comes first.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    struct Layout {
        QRect textRect;
        QString shown;    // the text as shown (cut with "…" where too long)
        Ranges marked; // the marked characters of shown, none empty
    };
    bool LayOut(const QStyleOptionViewItem& option, const QModelIndex& index, Layout& out) const;

    RangeOf range_;
    int rowHeight_;
};

} // namespace taksor::views
