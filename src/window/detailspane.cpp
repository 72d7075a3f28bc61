/*
 * Turns the details of a position into HTML and shows them in a text browser. ShowDetails and
 * ShowHint each replace the whole document, so the last call decides what Text() returns. Texts
 * from the tables are converted from code page 1250 and escaped before they enter the markup. The
 * close button only emits a signal; hiding the pane is left to whoever listens.
 */
#include "detailspane.h"

#include "window/fonts.h"
#include "window/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace taksor::window {
namespace {

// Escaping comes after the conversion, so a "<" in a description reaches the browser as "&lt;" and
// is shown, not read as a tag.
QString Html(std::string_view cp1250Text) { return Qs(cp1250Text).toHtmlEscaped(); }

// A position on a line of its own: its code in bold, then its description.
QString PositionLine(const editions::Position& p, int indent) {
    // The indent fills %1 first; code and description then go in through one two-argument call, so
    // a "%3" inside a code is not taken for the description's place.
    return QStringLiteral("<div style=\"margin-left: %1px\"><b>%2</b> %3</div>")
        .arg(indent)
        .arg(Html(p.code), Html(p.description));
}

QString Heading(const QString& text) {
    return QStringLiteral("<div style=\"margin-top: 6px; color: #555555\">%1</div>").arg(text.toHtmlEscaped());
}

} // namespace

QString DetailsHtml(const editions::PositionDetails& details) {
    QString html = PositionLine(details.position, 0);
    if (!details.path.empty()) {
        html += Heading(QStringLiteral("Miejsce w drzewie:"));
        // Each step along the path moves 12 px further right: three ancestors stand at 8, 20 and
        // 32.
        int indent = 8;
        for (const editions::Position& p : details.path) {
            html += PositionLine(p, indent);
            indent += 12;
        }
    }
    // The linked editions set the order of the sections, and within each the counterparts keep
    // their own order. A counterpart of an edition not in this list is left out.
    for (const data::EditionInfo* edition : details.linked) {
        const QString name = Qs(edition->name);
        bool any = false;
        for (const editions::Counterpart& c : details.counterparts) {
            // Editions are compared by address, so both lists must point to the same EditionInfo
            // objects.
            if (c.edition != edition) continue;
            // The heading waits for the first match, because an edition without any gets the
            // "brak" heading below instead.
            if (!any) html += Heading(QStringLiteral("Odpowiedniki w %1:").arg(name));
            any = true;
            html += PositionLine(c.position, 8);
            for (const std::string& note : c.notes)
                html += QStringLiteral("<div style=\"margin-left: 20px; color: #34548a\"><i>%1</i></div>").arg(Html(note));
        }
        if (!any) html += Heading(QStringLiteral("Odpowiedniki w %1: brak").arg(name));
    }
    return html;
}

QString DetailsPane::Hint() {
    return QString::fromUtf8("Wybierz wiersz wyników: tu pokażą się jego pełny opis, miejsce w drzewie "
                             "i odpowiedniki w innych wydaniach.");
}

DetailsPane::DetailsPane(QWidget* parent) : QFrame(parent) {
    setObjectName("DetailsPane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(4, 1, 1, 1);
    auto* title = new QLabel(QString::fromUtf8("Szczegóły"), this);
    title->setObjectName("DetailsTitle");
    title->setFont(Tahoma(11, true));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    close_ = new QToolButton(this);
    close_->setObjectName("DetailsCloseButton");
    close_->setText(QString::fromUtf8("×"));
    close_->setToolTip(QString::fromUtf8("ukryj szczegóły (Ctrl+D)"));
    close_->setAutoRaise(true);
    close_->setFixedSize(18, 18);
    titleRow->addWidget(close_);
    layout->addLayout(titleRow);
    view_ = new QTextBrowser(this);
    view_->setObjectName("DetailsView");
    view_->setFont(Tahoma(12));
    view_->setFrameShape(QFrame::NoFrame);
    // A click on a link must not make the browser load another document over the details.
    view_->setOpenLinks(false);
    view_->setMinimumSize(60, 36);
    layout->addWidget(view_, 1);
    setFrameShape(QFrame::NoFrame);
    connect(close_, &QToolButton::clicked, this, &DetailsPane::closeRequested);
    // Needs view_, so it comes after the browser is made.
    ShowHint();
}

void DetailsPane::ShowDetails(const editions::PositionDetails& details) {
    if (details.position.code.empty()) return ShowHint();
    view_->setHtml(DetailsHtml(details));
}

void DetailsPane::ShowHint() {
    view_->setHtml(QStringLiteral("<div style=\"color: #555555\">%1</div>").arg(Hint().toHtmlEscaped()));
}

QString DetailsPane::Text() const { return view_->toPlainText(); }

} // namespace taksor::window
