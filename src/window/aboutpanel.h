// The about panel: a picture with the program's name, version, sources and
// links, shown over the window's centre until its OK button is pressed.
#pragma once

#include "window/errorguard.h"

#include <QFrame>

#include <functional>

class QLabel;

namespace taksor::window {

class AboutPanel : public QFrame {
    Q_OBJECT
public:
    // The panel lives inside host (the window's client area), hidden; a
    // link clicked is opened through open.
    AboutPanel(QWidget* host, std::function<void(const QString& address)> open, ErrorGuard guard);

    // Shows the panel over the middle of a window of this outer size.
    void ShowCentred(QSize windowOuterSize);

private:
    void Prepare();

    QLabel* picture_;
    std::vector<QLabel*> texts_;
    bool prepared_ = false;
};

} // namespace taksor::window
