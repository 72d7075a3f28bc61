/*
 * Turns a plain Enter into a click and draws the focus frame over what QToolButton has painted,
 * leaving other keys to the base class.
 */
#include "focusbutton.h"

#include <QKeyEvent>
#include <QPainter>

namespace taksor::window {

FocusToolButton::FocusToolButton(QWidget* parent) : QToolButton(parent) { setFocusPolicy(Qt::TabFocus); }

// A 1-pixel outline covers one pixel more than the rect's width and height, so taking 4 off the
// right and bottom leaves 3 clear pixels on every side.
QRect FocusToolButton::FocusMarkRect() const { return rect().adjusted(3, 3, -4, -4); }

void FocusToolButton::keyPressEvent(QKeyEvent* e) {
    // Enter on the number pad carries KeypadModifier, which would otherwise fail the test below.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (isEnabled()) click();
        e->accept();
        return;
    }
    QToolButton::keyPressEvent(e);
}

void FocusToolButton::paintEvent(QPaintEvent* e) {
    QToolButton::paintEvent(e);
    if (!hasFocus()) return;
    // A dotted frame inside the button's edge, in the colour of its text.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(FocusMarkRect());
}

} // namespace taksor::window
