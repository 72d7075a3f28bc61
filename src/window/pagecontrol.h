// A page control whose tabs are drawn as buttons and wrap into as many rows
// as the width needs: checkable buttons in a flow layout over a stack of
// pages.
#pragma once

#include <QLayout>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QIcon;
class QStackedWidget;
class QToolButton;

namespace taksor::window {

// Lays its items out left to right, starting a new row where the next item
// would not fit; its height for a width follows the rows needed.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int spacing = 0);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    // Adds a widget with this many pixels more before it than the spacing,
    // where it does not start a row.
    void AddWidget(QWidget* widget, int gap);
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int Arrange(const QRect& rect, bool apply) const;
    std::vector<QLayoutItem*> items_;
    std::vector<int> gaps_; // the room before each item besides the spacing
};

class ButtonPages : public QWidget {
    Q_OBJECT
public:
    explicit ButtonPages(QWidget* parent);

    // Tabs of the given size and font; set before tabs are added.
    void SetTabLook(QSize size, const QFont& font, QSize iconSize);
    int addTab(QWidget* page, const QIcon& icon, const QString& text);
    // Places a control at the end of the tabs' row, gap pixels after the
    // last tab, on a row of its own where the width holds no more.
    void AddToTabRow(QWidget* control, int gap);
    int count() const;
    QString tabText(int index) const;
    QToolButton* TabButton(int index) const { return tabs_[index]; }
    int currentIndex() const;
    QWidget* currentWidget() const;
    void setCurrentIndex(int index);
    // The height the tab rows take at the present width.
    int TabRowsHeight() const;
    // As narrow as a tab, and high enough for the rows of tabs at that width
    // (the pages take what room is left, down to none).
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* tabArea_;
    FlowLayout* flow_;
    QStackedWidget* stack_;
    std::vector<QToolButton*> tabs_;
    QSize tabSize_{128, 32};
    QSize iconSize_{22, 22};
};

} // namespace taksor::window
