#include "aboutpanel.h"

#include "window/editiontexts.h"
#include "window/fonts.h"
#include "window/platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPushButton>

namespace taksor::window {
namespace {

QLabel* Text(QWidget* panel, const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), panel);
    l->move(x, y);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// A web link: the text underlined in blue under a pointing hand; a click
// opens the address (also its hint). Its text is given when the panel is
// prepared (SetLinkText): a rich text with links lays itself out in its
// font as soon as it is set, which the start need not wait for.
QLabel* Link(QWidget* panel, const QString& address, int x, int y, const std::function<void(const QString&)>& open,
             const ErrorGuard& guard) {
    QLabel* l = Text(panel, "", x, y);
    l->setToolTip(address);
    l->setCursor(Qt::PointingHandCursor);
    QObject::connect(l, &QLabel::linkActivated, l, [open, guard](const QString& link) {
        guard.Run([&] { open(link); });
    });
    return l;
}

void SetLinkText(QLabel* l, const QString& text) {
    l->setTextFormat(Qt::RichText);
    l->setText(QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline;\">%2</a>")
                   .arg(l->toolTip().toHtmlEscaped(), text.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setOpenExternalLinks(false);
}

} // namespace

namespace {
constexpr int kBevels = 2; // the outer and the inner bevel, a pixel each
} // namespace

AboutPanel::AboutPanel(QWidget* host, std::function<void(const QString&)> open, ErrorGuard guard) : QFrame(host) {
    setObjectName("PanelAbout");
    setFixedSize(394, 224);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette aboutPalette = palette();
    aboutPalette.setColor(QPalette::Window, QColor(218, 234, 234));
    setPalette(aboutPalette);
    // The window's own family: its text at the window's size, the name and
    // the subtitle larger and bold.
    setFont(Tahoma(11));
    // The picture inside the two bevels (a lowered outer and a raised
    // inner one), which frame the panel against the table behind it.
    picture_ = new QLabel(this);
    picture_->setGeometry(kBevels, kBevels, 394 - 2 * kBevels, 224 - 2 * kBevels);
    // The texts keep off the picture's three rules (at 90, 150 and 200).
    QLabel* name = Text(this, "Taksor", 26, 14);
    name->setFont(Tahoma(28, true));
    QLabel* subtitle = Text(this, "wyszukiwarka kodów i grupowań", 26, 56);
    subtitle->setFont(Tahoma(16, true));
    // Where the data comes from: the positions, then a line for each
    // edition's key.
    dataLabel_ = Text(this, "Pozycje:", 26, 94);
    dataLabel_->setObjectName("LabelData");
    texts_ = {name, subtitle, Text(this, "v" TAKSOR_VERSION, 324, 34), dataLabel_};
    QLabel* source = Link(this, "https://stat.gov.pl/", 80, 94, open, guard);
    links_.emplace_back(source, QString::fromUtf8("Główny Urząd Statystyczny"));
    source->setObjectName("Label7");
    keyLine_ = Text(this, "", 26, 110);
    keyLine_->setObjectName("LabelKey");
    keyLine_->setWordWrap(true);
    keyLine_->setFixedWidth(394 - 26 - 14);
    // Empty until an edition has a line on its key; shown or hidden when
    // the panel is prepared. Not here: either would polish it, and measure
    // its font, at every start rather than when the panel is first shown.
    texts_.push_back(Text(this, "Program bezpłatny, bez żadnej gwarancji.", 26, 156));
    QLabel* classification = Link(this, "https://stat.gov.pl/Klasyfikacje/", 26, 178, open, guard);
    classification->setObjectName("Label8");
    links_.emplace_back(classification, QStringLiteral("https://stat.gov.pl/Klasyfikacje/"));
    texts_.push_back(source);
    texts_.push_back(classification);
    auto* ok = new QPushButton(PngIcon(":/pictures/ok.png"), "OK", this);
    ok->setObjectName("bAboutClose");
    ok->setGeometry(300, 172, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void AboutPanel::SetEditions(const std::vector<const data::EditionInfo*>& editions) {
    QStringList hint, keys, origins;
    for (const data::EditionInfo* e : editions) {
        hint << QString::fromUtf8("%1: Główny Urząd Statystyczny; do %2: %3")
                    .arg(QLatin1String(e->name), QLatin1String(e->previousName), KeyOrigin(*e));
        if (e->keyNotice) {
            keys << QString::fromUtf8(e->keyNotice);
            origins << KeyOrigin(*e);
        }
    }
    keyLine_->setText(keys.join(QLatin1Char('\n')));
    keyLine_->setToolTip(origins.join(QLatin1Char('\n')));
    dataLabel_->setToolTip(hint.join(QLatin1Char('\n')));
    if (prepared_) {
        keyLine_->adjustSize();
        keyLine_->setVisible(!keyLine_->text().isEmpty());
    }
}

void AboutPanel::Prepare() {
    // Done the first time the panel is shown, not at every start: the
    // picture is decoded and the labels measured in their own fonts.
    if (prepared_) return;
    prepared_ = true;
    // The part of the picture inside the bevels, where it stood in the
    // whole panel: its rules stay where the texts keep off them.
    picture_->setPixmap(QPixmap(":/pictures/about-picture.jpg").copy(picture_->geometry()));
    for (const auto& [label, text] : links_) SetLinkText(label, text);
    for (QLabel* l : texts_) l->adjustSize();
    keyLine_->adjustSize();
    keyLine_->setVisible(!keyLine_->text().isEmpty());
}

bool AboutPanel::eventFilter(QObject* watched, QEvent* e) {
    // While the panel is shown: Esc in its window closes it (before any
    // shortcut of the control with the focus takes the key), and so does a
    // press of a mouse button anywhere outside it, which then goes on to
    // what was clicked.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!isVisible() || !widget || widget->window() != window()) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        if (e->type() == QEvent::KeyPress) hide();
        e->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // By the place, not the receiver: a press the panel leaves goes on
        // to the panel's parent too.
        if (!rect().contains(mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()))) hide();
        return false;
    default:
        return false;
    }
}

void AboutPanel::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    qApp->installEventFilter(this);
}

void AboutPanel::hideEvent(QHideEvent* e) {
    qApp->removeEventFilter(this);
    QFrame::hideEvent(e);
}

void AboutPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e); // the background and the lowered outer bevel
    QPainter painter(this);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

void AboutPanel::ShowCentred(QSize outer) {
    Prepare();
    show();
    raise();
    move((outer.width() - width()) / 2, (outer.height() - height()) / 2);
}

} // namespace taksor::window
