// The classification tree's control: a QTreeView over a thin item model
// that reads a TreeStructure. Open marks live in the store; the view
// mirrors them.
#pragma once

#include "nodeview.h"
#include "tree/treestore.h"

#include <QAbstractItemModel>
#include <QTreeView>

#include <cstddef>
#include <functional>
#include <vector>

namespace taksor::views {

// The sideways scroll position that shows the start of a node's line: the
// current one when the line's start and the head after it (the branch mark
// and the first part of the text) are already in view, else the nearest one
// that shows them, never beyond the line's start.
int SidewaysOffsetToShow(int current, int lineStart, int head, int viewWidth);

// What the width of the text column is estimated from: the indentation of a
// level and the plain font's average character width.
struct WidthBasis {
    int indentation = 0;
    int averageCharWidth = 1;
    bool operator==(const WidthBasis&) const = default;
};

// The nodes whose lines are likely the widest (level times indentation plus
// length times the average width), widest first, at most count of them:
// only these are measured. Plain code over the store, so that a tree filled
// on another thread is looked over there.
std::vector<Node> WidestByEstimate(const TreeStructure& store, const std::function<int(Node)>& textLength,
                                   WidthBasis basis, std::size_t count = 64);

// The work of showing a store that can be done on the thread that filled
// it, before the control takes the store over (see TreeControl::EndUpdate).
struct PreparedStore {
    WidthBasis basis;
    std::vector<Node> widest; // WidestByEstimate
    std::vector<Node> open;   // the nodes with an open mark, in pre-order
};
PreparedStore PrepareStore(const TreeStructure& store, const std::function<int(Node)>& textLength, WidthBasis basis);

class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    TreeModel(TreeStructure& store, const NodeTexts& texts, QObject* parent);

    QModelIndex IndexOf(Node n, int column = 0) const;

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginAppend(Node parent);
    void EndAppend() { endInsertRows(); }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TreeStructure& store_;
    const NodeTexts& texts_;
};

class TreeControl : public NodeViewOf<QTreeView> {
    Q_OBJECT
public:
    TreeControl(TreeStructure& store, QWidget* parent);

    // The length in characters of a node's text, if known without making
    // it: the widest nodes are picked by it.
    std::function<int(Node)> OnTextLength;

    // Counted update bracket around many appends: one layout at the end.
    void BeginUpdate();
    void EndUpdate();
    // The same, for a store whose looking over was prepared elsewhere: only
    // the prepared nodes are opened and measured (the whole store again
    // when the basis is no longer the control's).
    void EndUpdate(const PreparedStore& prepared);
    WidthBasis Basis() const;

    template <class Record>
    Node AddChild(TreeStore<Record>& store, Node parent) {
        const bool notify = !store.Updating();
        if (notify) model_->BeginAppend(parent);
        const Node n = store.AddChild(parent);
        if (notify) model_->EndAppend();
        return n;
    }

    // Frees every node; resets focus, selection and scroll position.
    template <class Record>
    void Clear(TreeStore<Record>& store) {
        model_->BeginReset();
        store.Clear();
        model_->EndReset();
        scrollToTop();
    }

    Node Parent(Node n) const { return store_.Parent(n); }
    bool Expanded(Node n) const { return store_.Expanded(n); }
    void SetExpanded(Node n, bool open);
    void FullExpand();
    void FullCollapse();

    // Makes the node the focused one and scrolls it into view (to the
    // vertical centre); the keyboard focus does not move.
    void SetFocusedNode(Node n);
    bool Selected(Node n) const;
    void SetSelected(Node n, bool on);

    QModelIndex IndexOf(Node n, int column = 0) const { return model_->IndexOf(n, column); }
    TreeModel* Model() const { return model_; }

signals:
    // Any left click in the rows' area, after the focus moved to the row.
    void clickedAnywhere();

protected:
    void Clicked() override { emit clickedAnywhere(); }
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void ApplyMarks();
    void ApplyMarks(const std::vector<Node>& open);
    void FitTextColumn();
    void FitTextColumn(const std::vector<Node>& widest);
    void ShowChildren(const QModelIndex& parent);

    TreeStructure& store_;
    TreeModel* model_;
    int programmaticOpen_ = 0; // opening by the program, not the user
};

} // namespace taksor::views
