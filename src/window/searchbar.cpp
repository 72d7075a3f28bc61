#include "searchbar.h"

#include "search/search.h"
#include "window/fonts.h"
#include "window/platform.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace taksor::window {
namespace {

// How a text is searched, shown over the search box.
const char* const kSearchHelp =
    "Tekst zaczynający się cyfrą to początek symbolu (01.11); „01,11” i „0111” są czytane jak 01.11.\n"
    "Inny tekst to fragment opisu, bez względu na wielkość liter; po tych wierszach: inne formy wyrazów,\n"
    "słowa w dowolnej kolejności i nie wszystkie, poprawione literówki (mąki, psenica), najlepsze najpierw.\n"
    "* i % zastępują dowolny ciąg znaków, _ jeden znak (ma_a, pszen*durum). Wklejony symbol (PKWiU 62.01.11.0).\n"
    "Na stronie „ustawienia”: „Szukaj bez polskich liter” (zyto znajdzie żyto), „Każde słowo osobno”\n"
    "(pszenna mąka znajdzie „Mąka pszenna”) i „Tylko dokładne dopasowania” (bez innych form i poprawek).";

// Rows of the search box's drop-down list are 45 pixels high.
class TallItems : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        return {QStyledItemDelegate::sizeHint(o, i).width(), 45};
    }
};

} // namespace

SearchBar::SearchBar(QWidget* parent) : QFrame(parent) {
    setObjectName("SearchBar");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFixedHeight(89);
    prompt_ = new QLabel("Proszę wpisać fragment grupowania (opisu kategorii) lub początkowy fragment symbolu:", this);
    prompt_->setObjectName("SearchPrompt");
    prompt_->move(6, 7);
    prompt_->adjustSize();
    // The layout works inside the one-pixel bevel: the search box keeps 3
    // pixels (25 on top) from the bevel, the button 9 from the panel's edges.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    box_ = new QComboBox(this);
    box_->setObjectName("SearchBox");
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setDuplicatesEnabled(true);
    box_->setFont(Tahoma(37));
    box_->setItemDelegate(new TallItems(box_));
    box_->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box_->setToolTip(QString::fromUtf8(kSearchHelp));
    auto* boxLayout = new QVBoxLayout;
    boxLayout->setContentsMargins(3, 25, 3, 3);
    boxLayout->addWidget(box_);
    layout->addLayout(boxLayout, 1);
    button_ = new QPushButton(PngIcon(":/pictures/search.png"), "Szukaj", this);
    button_->setObjectName("SearchButton");
    button_->setFont(Tahoma(21));
    button_->setIconSize({22, 22});
    button_->setDefault(true);
    button_->setFixedWidth(153);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* buttonLayout = new QVBoxLayout;
    const int bevel = frameWidth();
    buttonLayout->setContentsMargins(9 - 3, 9 - bevel, 9 - bevel, 9 - bevel);
    buttonLayout->addWidget(button_);
    layout->addLayout(buttonLayout);
    setTabOrder(box_, button_);
    setFocusProxy(box_);

    connect(button_, &QPushButton::clicked, this, &SearchBar::searchRequested);
    // Enter in the search box presses the button (as the window's default
    // button); from other controls the window passes it on.
    connect(box_->lineEdit(), &QLineEdit::returnPressed, button_, &QPushButton::click);
}

void SearchBar::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // The prompt stands over the box: in a narrow band it ends where the
    // button begins rather than running on under it.
    prompt_->resize(std::min(prompt_->sizeHint().width(), button_->geometry().left() - 6 - prompt_->x()),
                    prompt_->height());
}

QString SearchBar::Text() const { return box_->currentText(); }

void SearchBar::SetText(const QString& text) { box_->setEditText(text); }

QString SearchBar::TakeTrimmedText() {
    // Trimmed before any conversion, so that a character code page 1250
    // cannot hold is never mistaken for a control character.
    const QString text = QString::fromStdU16String(search::TrimSearchText(box_->currentText().toStdU16String()));
    box_->setEditText(text);
    return text;
}

void SearchBar::AddToHistory(const QString& text) { box_->addItem(text); }

QStringList SearchBar::History() const {
    QStringList items;
    for (int i = 0; i < box_->count(); ++i) items << box_->itemText(i);
    return items;
}

void SearchBar::SelectText() { box_->lineEdit()->selectAll(); }

void SearchBar::FocusBox() {
    box_->setFocus(Qt::ShortcutFocusReason);
    SelectText();
}

bool SearchBar::BoxHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == box_ || box_->isAncestorOf(focus));
}

std::vector<QWidget*> SearchBar::TabChain() const { return {box_, button_}; }

namespace {

// The options' mark: the letters of the options on, white on the colour
// of a selection, as a small badge.
QIcon OptionsBadge(const QString& letters, const QColor& colour) {
    QPixmap badge(48, 32);
    badge.fill(Qt::transparent);
    QPainter p(&badge);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 3, 46, 26), 7, 7);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 3, 48, 26), Qt::AlignCenter, letters);
    return QIcon(badge);
}

} // namespace

void SearchBar::ShowOptions(bool ignoreDiacritics, bool eachWord) {
    for (QAction* mark : optionMarks_) {
        box_->lineEdit()->removeAction(mark);
        delete mark;
    }
    optionMarks_.clear();
    const auto add = [this](const QString& letters, const QString& hint) {
        auto* mark = new QAction(OptionsBadge(letters, palette().color(QPalette::Highlight)), QString(), box_);
        mark->setObjectName("OptionMark");
        mark->setToolTip(hint + QStringLiteral(" — włączone na stronie „ustawienia”"));
        connect(mark, &QAction::triggered, this, &SearchBar::optionsRequested);
        box_->lineEdit()->addAction(mark, QLineEdit::TrailingPosition);
        optionMarks_.push_back(mark);
    };
    if (ignoreDiacritics) add(QStringLiteral("ą=a"), QStringLiteral("Szukaj bez polskich liter („zyto” znajdzie „żyto”)"));
    if (eachWord) add(QStringLiteral("a+b"), QStringLiteral("Każde słowo osobno („pszenna mąka” znajdzie „Mąka pszenna”)"));
}

std::vector<QAction*> SearchBar::OptionMarks() const { return optionMarks_; }

bool SearchBar::PressSearch() {
    if (!button_->isEnabled()) return false;
    button_->click();
    return true;
}

} // namespace taksor::window
