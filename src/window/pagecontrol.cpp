#include "pagecontrol.h"

#include "window/focusbutton.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace taksor::window {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

// The layout owns its items but not their widgets, which belong to their parent widget.
FlowLayout::~FlowLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    gaps_.push_back(0);
}

void FlowLayout::AddWidget(QWidget* widget, int gap) {
    addWidget(widget);
    gaps_.back() = gap;
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[index];
    items_.erase(items_.begin() + index);
    gaps_.erase(gaps_.begin() + index);
    return item;
}

// The largest single item is enough, since each can stand on a row of its own.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of every item.
    int width = 0, height = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_[i];
        width += item->sizeHint().width() + (width > 0 ? spacing() + gaps_[i] : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Each row's items stand on the row's foot: a lower item lines up with
    // the bottoms of the taller ones beside it.
    std::vector<QRect> row;
    std::size_t rowStart = 0;
    int x = area.x(), y = area.y(), rowHeight = 0;
    auto endRow = [&] {
        if (apply)
            for (std::size_t k = 0; k < row.size(); ++k)
                items_[rowStart + k]->setGeometry(row[k].translated(0, rowHeight - row[k].height()));
        rowStart += row.size();
        row.clear();
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const QSize size = items_[i]->sizeHint();
        if (x > area.x() && x + gaps_[i] + size.width() > area.right() + 1) {
            endRow();
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        if (x > area.x()) x += gaps_[i];
        row.emplace_back(QPoint(x, y), size);
        x += size.width() + spacing();
        rowHeight = std::max(rowHeight, size.height());
    }
    endRow();
    const QMargins m = contentsMargins();
    return y + rowHeight - rect.y() + m.bottom();
}

ButtonPages::ButtonPages(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabArea_ = new QWidget(this);
    tabArea_->setObjectName("PageTabs");
    tabArea_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    flow_ = new FlowLayout(tabArea_);
    layout->addWidget(tabArea_);
    stack_ = new QStackedWidget(this);
    stack_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The pages' height is what the tabs' rows leave, however little.
    stack_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    layout->addWidget(stack_, 1);
}

void ButtonPages::SetTabLook(QSize size, const QFont& font, QSize iconSize) {
    tabSize_ = size;
    iconSize_ = iconSize;
    // Never narrower than a tab, which the rows hold one a row at the least.
    tabArea_->setMinimumWidth(size.width());
    tabArea_->setFont(font);
}

int ButtonPages::addTab(QWidget* page, const QIcon& icon, const QString& text) {
    const int index = count();
    // The tabs keep themselves exclusive rather than through a button
    // group: in a group Tab would reach only the checked one.
    auto* tab = new FocusToolButton(tabArea_);
    tab->setObjectName(QStringLiteral("PageTab%1").arg(index));
    tab->setCheckable(true);
    tab->setIcon(icon);
    tab->setIconSize(iconSize_);
    tab->setText(text);
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tab->setFixedSize(tabSize_);
    // Taken by Tab, not by a click; Space or Enter on it shows its page.
    tab->setFocusPolicy(Qt::TabFocus);
    connect(tab, &QToolButton::clicked, this, [this, index] { setCurrentIndex(index); });
    flow_->addWidget(tab);
    tabs_.push_back(tab);
    // The widget may not have its final width yet, so at least one tab's width is assumed;
    // resizeEvent sets the height again.
    tabArea_->setFixedHeight(flow_->heightForWidth(std::max(width(), tabSize_.width())));
    stack_->addWidget(page);
    // The stack makes its first page current by itself, so this call only checks the tab and emits
    // no currentChanged.
    if (index == 0) setCurrentIndex(0);
    return index;
}

void ButtonPages::AddToTabRow(QWidget* control, int gap) {
    control->setParent(tabArea_);
    flow_->AddWidget(control, gap);
    tabArea_->setFixedHeight(flow_->heightForWidth(std::max(width(), tabSize_.width())));
}

int ButtonPages::count() const { return stack_->count(); }

QString ButtonPages::tabText(int index) const {
    return index >= 0 && index < count() ? tabs_[index]->text() : QString();
}

int ButtonPages::currentIndex() const { return stack_->currentIndex(); }

QWidget* ButtonPages::currentWidget() const { return stack_->currentWidget(); }

void ButtonPages::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setChecked(static_cast<int>(i) == index);
    if (stack_->currentIndex() == index) return;
    stack_->setCurrentIndex(index);
    // The page shown is laid out at once, not when the events come round:
    // what is clicked on it next is where it is drawn.
    stack_->layout()->invalidate();
    stack_->layout()->activate();
    emit currentChanged(index);
}

int ButtonPages::TabRowsHeight() const { return tabArea_->height(); }

QSize ButtonPages::minimumSizeHint() const {
    const int width = std::max(tabArea_->minimumWidth(), stack_->minimumSizeHint().width());
    return {width, flow_->heightForWidth(width)};
}

void ButtonPages::resizeEvent(QResizeEvent* e) {
    // The tab rows take the height their buttons need at this width; the
    // pages get the rest.
    tabArea_->setFixedHeight(flow_->heightForWidth(width()));
    QWidget::resizeEvent(e);
}

} // namespace taksor::window
