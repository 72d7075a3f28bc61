// A label that reports a left click; the about panel's web links use it.
#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace taksor::app {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    }
};

} // namespace taksor::app
