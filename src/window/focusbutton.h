// A tool button that the keyboard can use as well as the mouse: it shows a
// frame while it has the keyboard focus (flat and page buttons draw none
// of their own in every style), and Enter presses it as Space does.
#pragma once

#include <QToolButton>

namespace taksor::window {

class FocusToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit FocusToolButton(QWidget* parent);

    // The frame's rect while the button has the focus.
    QRect FocusMarkRect() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace taksor::window
