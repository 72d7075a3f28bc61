/*
 * Places a label in tooltip colours below an anchor and hides it by a single-shot timer. The text
 * and size are set before the position, which depends on the final size.
 */
#include "notice.h"

#include <algorithm>

namespace taksor::window {

Notice::Notice(QWidget* host) : QLabel(host) {
    setObjectName("Notice");
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void Notice::ShowNear(const QString& text, const QWidget* anchor, int milliseconds, QRect part) {
    setText(text);
    adjustSize();
    QWidget* host = parentWidget();
    if (part.isNull()) part = anchor->rect();
    // Mapped through the window because mapTo needs an ancestor of the anchor, which the host need
    // not be.
    QPoint at = anchor->mapTo(host->window(), part.bottomLeft() + QPoint(0, 3));
    at = host->mapFrom(host->window(), at);
    // Inside the host, the right and bottom edges first.
    at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - width())));
    // The inner max covers a notice larger than the host: std::clamp needs an upper bound not
    // below the lower.
    at.setY(std::clamp(at.y(), 0, std::max(0, host->height() - height())));
    move(at);
    show();
    raise();
    // Starting a running timer restarts it, so a second notice gets its full time.
    timer_.start(milliseconds);
}

} // namespace taksor::window
