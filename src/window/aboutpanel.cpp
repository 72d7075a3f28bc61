#include "aboutpanel.h"

#include "window/editiontexts.h"
#include "window/fonts.h"
#include "window/platform.h"

#include <QLabel>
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

AboutPanel::AboutPanel(QWidget* host, std::function<void(const QString&)> open, ErrorGuard guard) : QFrame(host) {
    setObjectName("PanelAbout");
    setFixedSize(394, 224);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette aboutPalette = palette();
    aboutPalette.setColor(QPalette::Window, QColor(218, 234, 234));
    setPalette(aboutPalette);
    setFont(Georgia(11));
    picture_ = new QLabel(this);
    picture_->setGeometry(0, 0, 394, 224);
    QLabel* name = Text(this, "Taksor", 26, 22);
    name->setFont(Georgia(29, true));
    QLabel* subtitle = Text(this, "wyszukiwarka kodów i grupowań", 26, 62);
    subtitle->setFont(Georgia(19, true));
    dataLabel_ = Text(this, "Dane:", 56, 105);
    dataLabel_->setObjectName("LabelData");
    texts_ = {name, subtitle, Text(this, "v" TAKSOR_VERSION, 324, 42), dataLabel_};
    QLabel* source = Link(this, "https://stat.gov.pl/", 110, 105, open, guard);
    links_.emplace_back(source, QString::fromUtf8("Główny Urząd Statystyczny"));
    source->setObjectName("Label7");
    texts_.push_back(Text(this, "taksor@example.org", 56, 125));
    // Between the contact and the terms: the key worked out here, when the
    // window holds its edition.
    keyLine_ = Text(this, "", 56, 141);
    keyLine_->setObjectName("LabelKey");
    // Empty until an edition has a line on its key; shown or hidden when
    // the panel is prepared. Not here: either would polish it, and measure
    // its font, at every start rather than when the panel is first shown.
    texts_.push_back(keyLine_);
    texts_.push_back(Text(this, "Program bezpłatny, bez żadnej gwarancji.", 56, 158));
    QLabel* classification = Link(this, "https://stat.gov.pl/Klasyfikacje/", 56, 178, open, guard);
    classification->setObjectName("Label8");
    links_.emplace_back(classification, QStringLiteral("https://stat.gov.pl/Klasyfikacje/"));
    texts_.push_back(source);
    texts_.push_back(classification);
    auto* ok = new QPushButton(PngIcon(":/pictures/ok.png"), "OK", this);
    ok->setObjectName("bAboutClose");
    ok->setGeometry(288, 176, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void AboutPanel::SetEditions(const std::vector<const data::EditionInfo*>& editions) {
    QStringList hint;
    for (const data::EditionInfo* e : editions) {
        hint << QString::fromUtf8("%1: Główny Urząd Statystyczny; do %2: %3")
                    .arg(QLatin1String(e->name), QLatin1String(e->previousName), KeyOrigin(*e));
        if (e->keyNotice) {
            keyLine_->setText(QString::fromUtf8(e->keyNotice));
            keyLine_->setToolTip(KeyOrigin(*e));
        }
    }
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
    picture_->setPixmap(QPixmap(":/pictures/about-picture.jpg"));
    for (const auto& [label, text] : links_) SetLinkText(label, text);
    for (QLabel* l : texts_) l->adjustSize();
    keyLine_->setVisible(!keyLine_->text().isEmpty());
}

void AboutPanel::ShowCentred(QSize outer) {
    Prepare();
    show();
    raise();
    move((outer.width() - width()) / 2, (outer.height() - height()) / 2);
}

} // namespace taksor::window
