// A brief notice that appears beside a control and goes away by itself: a
// small label over the window's other controls that takes neither the
// keyboard focus nor the mouse.
#pragma once

#include <QLabel>
#include <QTimer>

namespace taksor::window {

class Notice : public QLabel {
    Q_OBJECT
public:
    // The notice lives inside host (the window's client area).
    explicit Notice(QWidget* host);

    // Shows the text just below the anchor, or below a part of it (a rect
    // in the anchor's coordinates), kept inside the host, for the given
    // time; a new notice replaces the one showing.
    void ShowNear(const QString& text, const QWidget* anchor, int milliseconds, QRect part = {});
    bool Pending() const { return timer_.isActive(); }

private:
    QTimer timer_;
};

} // namespace taksor::window
