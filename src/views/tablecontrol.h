// The results table's control: a QTableView over a model of a number of
// rows (node n is row n) whose cells' texts come from the hooks. The view
// keeps no item per row, so a result of any size is shown at once.
#pragma once

#include "nodeview.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

namespace taksor::views {

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableModel(const NodeTexts& texts, QObject* parent);

    QStringList captions;
    QStringList captionHints; // the hints over the column headings

    void SetRowCount(int rows);
    void SetCaptions(const QStringList& captions);
    QModelIndex IndexOf(Node n, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const NodeTexts& texts_;
    int rows_ = 0;
};

class TableControl : public NodeViewOf<QTableView> {
    Q_OBJECT
public:
    explicit TableControl(QWidget* parent);

    // Columns with captions and widths; autoSizeColumn takes up changes of
    // the view's width.
    void SetColumns(const QStringList& captions, const QList<int>& widths, int autoSizeColumn);
    // New captions for the columns, and the hints over them, keeping their
    // widths and order.
    void SetCaptions(const QStringList& captions, const QStringList& hints);
    // Rows are all of one height; a grid line under each and at the right
    // of each column.
    void SetRowHeight(int pixels);

    // Shows rows 0 to rows - 1 afresh: no focused or selected row, at the
    // top.
    void SetRowCount(int rows);

    QModelIndex IndexOf(Node n, int column = 0) const { return model_->IndexOf(n, column); }
    TableModel* Model() const { return model_; }

signals:
    // Any left click in the rows' area, after the focus moved to the row.
    void clickedAnywhere();

protected:
    void Clicked() override { emit clickedAnywhere(); }
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void FitAutoSizeColumn();
    void PaintGridAndFrame();

    TableModel* model_;
    int autoSizeColumn_ = -1;
};

} // namespace taksor::views
