// What the classification tree and the results table have in common as
// views whose rows are nodes: the hooks that give a node's text, hint and
// look, the hint shown over a text the view cuts, a notice while the view
// has no rows, and the frame round the focused row. Each control derives
// from its Qt view and from this; a model index carries its node as its
// internal id.
#pragma once

#include "tree/treestore.h"

#include <QAbstractItemView>
#include <QString>

#include <functional>

class QColor;
class QEvent;
class QFont;
class QLabel;
class QResizeEvent;
class QFocusEvent;
class QModelIndex;
class QMouseEvent;
class QPainter;
class QRect;
class QStyleOptionViewItem;

namespace taksor::views {

// The views show the nodes of the tree's store (and the table's rows as
// nodes of the same kind).
using tree::kNoNode;
using tree::Node;
using tree::TreeStore;
using tree::TreeStructure;

// A node's texts, read by the model and by the view.
struct NodeTexts {
    std::function<QString(Node, int column)> getText;
    // The hint of a node's column, given whether the view shows its text
    // cut; empty shows none. By default the whole text of a cut one.
    std::function<QString(Node, int column, bool cut)> getHint;

    QString Text(Node n, int column) const { return getText ? getText(n, column) : QString(); }
    QString Hint(Node n, int column, bool cut) const;
};

class NodeView {
public:
    NodeView(const NodeView&) = delete;
    NodeView& operator=(const NodeView&) = delete;
    virtual ~NodeView() = default;

    static Node NodeOf(const QModelIndex& index);

    // Hooks: the text of a node's column, its hint, and a change of the
    // font and colour about to draw it (colour left invalid keeps the
    // default).
    std::function<QString(Node, int column)>& OnGetText() { return texts_.getText; }
    std::function<QString(Node, int column, bool cut)>& OnGetHint() { return texts_.getHint; }
    std::function<void(Node, QFont&, QColor&, bool selected)> OnPaintText;
    // Applies OnPaintText to the option a delegate is about to paint with;
    // every delegate of the view calls it.
    void StyleItem(QStyleOptionViewItem& option, const QModelIndex& index) const;

    // A notice drawn inside the view while it has no rows; empty for none.
    // A new notice drops the links of the one before.
    void SetEmptyText(const QString& text);
    const QString& EmptyText() const { return emptyText_; }
    // More of the notice, in smaller type under it: rich text, its links
    // (<a href="…">…</a>) a click away, and what a click on one does (given
    // its href); empty for none.
    void SetEmptyDetails(const QString& richText);
    std::function<void(const QString& href)> OnEmptyLink;
    // The label that shows them (null before any were given).
    QLabel* EmptyDetails() const { return emptyDetails_; }

    // Whether the row of the index has the frame that marks the focused
    // row: the view has the keyboard focus and the row is the current one.
    bool ShowsFocusFrame(const QModelIndex& index) const;
    // Whether the view shows less than the whole text of the cell.
    bool TextCut(const QModelIndex& index) const;

    // The current node, kNoNode with none.
    Node FocusedNode() const;

protected:
    explicit NodeView(QAbstractItemView& view) : view_(view) {}

    const NodeTexts& Texts() const { return texts_; }
    QFont NodeFont(Node n) const;
    // Shows the hint of the cell under a tool-tip event; false for any
    // other event.
    bool ShowHint(QEvent* e) const;
    // Draws the empty-text notice when the view has no rows.
    void PaintEmptyText() const;
    // Places the notice's details under it (after a resize).
    void PlaceEmptyDetails();
    // Draws the focus frame round rect when the index's row has it.
    void DrawFocusFrame(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    // Runs the Qt view's focus-in handling; taking the keyboard focus does
    // not make a node the focused one (only a click or a cursor key does).
    void TakeFocus(const std::function<void()>& base);
    // A mouse press: whether the Qt view is to handle it (a right click on
    // a row makes it the focused and selected one itself). And its
    // release: whether it ends a left click in the rows' area.
    bool PressReachesView(QMouseEvent* e);
    bool ReleaseEndsClick(QMouseEvent* e);

private:
    QAbstractItemView& view_;
    NodeTexts texts_;
    QString emptyText_;
    QLabel* emptyDetails_ = nullptr;
    bool pressed_ = false;
};

// A Qt item view (QTreeView, QTableView) that is a NodeView: its event
// handlers take the shared behaviour. Clicked runs after any left click in
// the rows' area, once the focus has moved to the row.
template <class QtView>
class NodeViewOf : public QtView, public NodeView {
protected:
    explicit NodeViewOf(QWidget* parent) : QtView(parent), NodeView(static_cast<QAbstractItemView&>(*this)) {}
    virtual void Clicked() = 0;

    void focusInEvent(QFocusEvent* e) override {
        TakeFocus([&] { QtView::focusInEvent(e); });
    }
    void focusOutEvent(QFocusEvent* e) override {
        QtView::focusOutEvent(e);
        this->viewport()->update(); // the focus frame goes with the focus
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QtView::currentChanged(current, previous);
        // The focus frame spans the whole row, in every column.
        this->viewport()->update();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (PressReachesView(e)) QtView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QtView::mouseReleaseEvent(e);
        if (ReleaseEndsClick(e)) Clicked();
    }
    bool viewportEvent(QEvent* e) override { return ShowHint(e) || QtView::viewportEvent(e); }
    void resizeEvent(QResizeEvent* e) override {
        QtView::resizeEvent(e);
        PlaceEmptyDetails();
    }
};

} // namespace taksor::views
