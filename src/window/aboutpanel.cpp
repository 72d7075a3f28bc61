#include "aboutpanel.h"

#include "window/editiontexts.h"
#include "window/fonts.h"
#include "window/platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QPainter>
#include <qdrawutil.h>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace taksor::window {
namespace {

QLabel* Text(QWidget* panel, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), panel);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// A web link: the text underlined in blue under a pointing hand; a click
// opens the address (also its hint). Its text is given when the panel is
// prepared (SetLinkText): a rich text with links lays itself out in its
// font as soon as it is set, which the start need not wait for.
QLabel* Link(QWidget* panel, const QString& address, const std::function<void(const QString&)>& open,
             const ErrorGuard& guard) {
    QLabel* l = Text(panel, "");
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
    setObjectName("AboutPanel");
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
    QLabel* name = Text(this, "Taksor");
    name->setFont(Tahoma(28, true));
    QLabel* version = Text(this, "v" TAKSOR_VERSION);
    QLabel* subtitle = Text(this, "wyszukiwarka kodów i grupowań");
    subtitle->setFont(Tahoma(16, true));
    // Where the data comes from: the positions, then a line for each
    // edition's key.
    dataLabel_ = Text(this, "Pozycje:");
    dataLabel_->setObjectName("DataLabel");
    QLabel* source = Link(this, "https://stat.gov.pl/", open, guard);
    links_.emplace_back(source, QString::fromUtf8("Główny Urząd Statystyczny"));
    source->setObjectName("SourceLink");
    // Every edition with its legal basis and sources, in a box of its own:
    // the panel has room for a line or two on the keys only.
    auto* editions = Text(this, "");
    editions->setObjectName("EditionsLink");
    editions->setCursor(Qt::PointingHandCursor);
    editions->setToolTip(QString::fromUtf8("Wydania, ich podstawa prawna i źródła danych"));
    links_.emplace_back(editions, QString::fromUtf8("wydania i źródła…"));
    connect(editions, &QLabel::linkActivated, this, [this, guard] {
        guard.Run([this] {
            auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8("Wydania i źródła"), editionsText_,
                                        QMessageBox::Ok, window());
            box->setObjectName("EditionsBox");
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
    });
    // Empty until an edition has a line on its key; shown or hidden when
    // the panel is prepared. Not here: either would polish it, and measure
    // its font, at every start rather than when the panel is first shown.
    keyLine_ = Text(this, "");
    keyLine_->setObjectName("KeyLines");
    keyLine_->setWordWrap(true);
    QLabel* freeText = Text(this, "Program bezpłatny, bez żadnej gwarancji.");
    QLabel* classification = Link(this, "https://stat.gov.pl/Klasyfikacje/", open, guard);
    classification->setObjectName("ClassificationsLink");
    links_.emplace_back(classification, QStringLiteral("https://stat.gov.pl/Klasyfikacje/"));
    auto* ok = new QPushButton(PngIcon(":/pictures/ok.png"), "OK", this);
    ok->setObjectName("AboutOkButton");
    ok->setFixedSize(75, 25);

    // The texts keep off the picture's three rules (at 90, 150 and 200):
    // the name, the subtitle and the sources from the top down, the key's
    // lines under them; the terms, the link and the button from the bottom
    // up. The margins are the texts' from the panel's edge, less its frame.
    auto* column = new QVBoxLayout(this);
    const int f = frameWidth();
    column->setContentsMargins(26 - f, 14 - f, 14 - f, 27 - f);
    column->setSpacing(0);
    auto* title = new QHBoxLayout;
    title->addWidget(name);
    title->addStretch(1);
    title->addWidget(version, 0, Qt::AlignBottom);
    title->addSpacing(32);
    column->addLayout(title);
    column->addSpacing(9);
    column->addWidget(subtitle, 0, Qt::AlignLeft);
    column->addSpacing(19);
    auto* sources = new QHBoxLayout;
    sources->setSpacing(9);
    sources->addWidget(dataLabel_);
    sources->addWidget(source);
    sources->addStretch(1);
    sources->addWidget(editions);
    sources->addSpacing(5);
    column->addLayout(sources);
    column->addSpacing(3);
    column->addWidget(keyLine_);
    column->addSpacing(7);
    column->addStretch(1);
    column->addWidget(freeText, 0, Qt::AlignLeft);
    column->addSpacing(3);
    auto* last = new QHBoxLayout;
    last->addWidget(classification, 0, Qt::AlignVCenter);
    last->addStretch(1);
    last->addWidget(ok);
    last->addSpacing(5);
    column->addLayout(last);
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
    // The keys' lines where the panel has room for them (two); with more
    // editions, where to read them.
    keyLine_->setText(keys.size() <= 2
                          ? keys.join(QLatin1Char('\n'))
                          : QString::fromUtf8("Klucze między wydaniami (%1): zob. „wydania i źródła…”.").arg(keys.size()));
    keyLine_->setToolTip(origins.join(QLatin1Char('\n')));
    dataLabel_->setToolTip(hint.join(QLatin1Char('\n')));
    editionsText_ = EditionsDescription(editions);
    if (prepared_) keyLine_->setVisible(!keyLine_->text().isEmpty());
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
