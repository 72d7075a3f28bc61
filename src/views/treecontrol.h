// The tree control used for both the classification tree and the results
// table: a QTreeView over a thin item model that reads a TreeStructure.
// Open marks live in the store; the view mirrors them.
#pragma once

#include "treestore.h"

#include <QAbstractItemModel>
#include <QTreeView>

#include <functional>

namespace taksor::views {

// The sideways scroll position that shows the start of a node's line: the
// current one when the line's start and the head after it (the branch mark
// and the first part of the text) are already in view, else the nearest one
// that shows them, never beyond the line's start.
int SidewaysOffsetToShow(int current, int lineStart, int head, int viewWidth);

class TreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    TreeModel(TreeStructure& store, QObject* parent);

    std::function<QString(Node, int column)> getText;
    // The hint of a node's column, given whether the view shows its text
    // cut; empty shows none. By default the whole text of a cut one.
    std::function<QString(Node, int column, bool cut)> getHint;
    QString Hint(Node n, int column, bool cut) const;
    QStringList captions;
    QStringList captionHints; // the hints over the column headings

    QModelIndex IndexOf(Node n, int column = 0) const;
    static Node NodeOf(const QModelIndex& index);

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
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TreeStructure& store_;
};

class TreeControl : public QTreeView {
    Q_OBJECT
public:
    TreeControl(TreeStructure& store, QWidget* parent);

    // Hooks: the text of a node's column, and a change of the font and
    // colour about to draw it (colour left invalid keeps the default).
    std::function<QString(Node, int column)>& OnGetText() { return model_->getText; }
    std::function<void(Node, QFont&, QColor&, bool selected)> OnPaintText;
    // Applies OnPaintText to the option a delegate is about to paint with;
    // every delegate of the view calls it.
    void StyleItem(QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The length in characters of a node's first column, if known without
    // making its text: the widest nodes are picked by it.
    std::function<int(Node)> OnTextLength;
    // The hint shown over a row or node (by default its whole text where
    // the view cuts it); see TreeModel::getHint.
    std::function<QString(Node, int column, bool cut)>& OnGetHint() { return model_->getHint; }

    // A notice drawn inside the view while it has no rows; empty for none.
    void SetEmptyText(const QString& text);
    const QString& EmptyText() const { return emptyText_; }

    // Whether the row of the index has the frame that marks the focused
    // row: the view has the keyboard focus and the row is the current one.
    bool ShowsFocusFrame(const QModelIndex& index) const;

    // Whether the view shows less than the whole text of the cell.
    bool TextCut(const QModelIndex& index) const;

    // Report mode: columns with captions and widths, a header, grid lines,
    // full-row selection; autoSizeColumn takes up changes of the width.
    void SetColumns(const QStringList& captions, const QList<int>& widths, int autoSizeColumn);
    void SetGridLines(bool on) { gridLines_ = on; }
    // New captions for the columns, and the hints over them, keeping their
    // widths and order.
    void SetCaptions(const QStringList& captions, const QStringList& hints);

    // Counted update bracket around many appends: one layout at the end.
    void BeginUpdate();
    void EndUpdate();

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

    Node FocusedNode() const;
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
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool viewportEvent(QEvent* e) override;

private:
    void DrawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void ApplyMarks();
    void FitAutoSizeColumn();
    void FitTextColumn();
    void ShowChildren(const QModelIndex& parent);
    QFont NodeFont(Node n) const;

    TreeStructure& store_;
    TreeModel* model_;
    int autoSizeColumn_ = -1;
    bool gridLines_ = false;
    QString emptyText_;
    bool pressed_ = false;
    int programmaticOpen_ = 0; // opening by the program, not the user
};

} // namespace taksor::views
