#include "qtforms.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QVariant>

namespace taksor::app {

const char* const kPendingOuterSize = "PendingOuterSize";

void FixOuterSize(QWidget* window) {
    const QVariant pending = window->property(kPendingOuterSize);
    if (!pending.isValid() || window->windowState() != Qt::WindowNoState) return;
    const QSize frame = window->frameGeometry().size() - window->size();
    if (frame == QSize(0, 0)) return; // still unknown, or a window without frame
    window->setProperty(kPendingOuterSize, QVariant());
    window->resize((pending.toSize() - frame).expandedTo({1, 1}));
}

namespace {

using settings::WindowState;

class QtForm : public settings::Form {
public:
    QtForm(QWidget* w, QSize screen) : w_(w), screen_(screen) {}

    std::string Name() const override { return w_->objectName().toStdString(); }
    int Tag() const override { return w_->property("Tag").toInt(); }
    WindowState State() const override {
        if (w_->windowState() & Qt::WindowMinimized) return WindowState::Minimized;
        if (w_->windowState() & Qt::WindowMaximized) return WindowState::Maximized;
        return WindowState::Normal;
    }
    void SetState(WindowState s) override {
        const Qt::WindowStates keep = w_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        w_->setWindowState(keep | (s == WindowState::Maximized   ? Qt::WindowMaximized
                                   : s == WindowState::Minimized ? Qt::WindowMinimized
                                                                 : Qt::WindowNoState));
    }
    // Outer bounds, frame included. The window system is asked for the
    // native window first, so that the frame is known where the platform
    // can tell it before the window is shown.
    int Top() const override { return w_->frameGeometry().y(); }
    int Left() const override { return w_->frameGeometry().x(); }
    int Width() const override { return w_->frameGeometry().width(); }
    int Height() const override { return w_->frameGeometry().height(); }
    void SetTop(int v) override { w_->move(w_->frameGeometry().x(), v); }
    void SetLeft(int v) override { w_->move(v, w_->frameGeometry().y()); }
    void SetWidth(int v) override {
        w_->resize(std::max(1, v - FrameExtra().width()), w_->height());
        RememberOuterSize();
    }
    void SetHeight(int v) override {
        w_->resize(w_->width(), std::max(1, v - FrameExtra().height()));
        RememberOuterSize();
    }
    int Border() const override {
        const QVariant b = w_->property("BorderStyle");
        return b.isValid() ? b.toInt() : settings::bsSizeable;
    }
    void SetPositionCentred(bool centred) override {
        if (!centred) return;
        const QSize outer = w_->frameGeometry().size();
        w_->move((screen_.width() - outer.width()) / 2, (screen_.height() - outer.height()) / 2);
    }

private:
    QSize FrameExtra() const { return w_->frameGeometry().size() - w_->size(); }
    // Where the frame is not known before the window is shown (X11 learns
    // it from the window manager), the outer size wanted is kept so that
    // FixOuterSize can correct the client size once the frame is there.
    void RememberOuterSize() {
        const bool frameKnown = FrameExtra() != QSize(0, 0);
        w_->setProperty(kPendingOuterSize, frameKnown ? QVariant() : QVariant(w_->size()));
    }
    QWidget* w_;
    QSize screen_;
};

} // namespace

QtForms::QtForms(QSize screen) : screen_(screen) {}
QtForms::~QtForms() = default;

settings::FormSource QtForms::Source() {
    return [this] {
        forms_.clear();
        std::vector<settings::Form*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<QMainWindow*>(w) && !qobject_cast<QDialog*>(w)) continue;
            w->winId();
            forms_.push_back(std::make_unique<QtForm>(w, screen_));
            out.push_back(forms_.back().get());
        }
        return out;
    };
}

} // namespace taksor::app
