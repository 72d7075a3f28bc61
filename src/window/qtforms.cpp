#include "qtforms.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QVariant>

namespace taksor::window {
namespace {

// Outer bounds asked for but not yet applied with the real frame.
const char* const kPendingOuter = "TaksorPendingOuter";
// How often the pending bounds have been applied.
const char* const kPendingTries = "TaksorPendingTries";
// A later check of the pending bounds is on its way.
const char* const kCheckScheduled = "TaksorCheckScheduled";
// The outer bounds last seen settled in the normal state.
const char* const kNormalOuter = "TaksorNormalOuter";
// The frame around the window as last seen in the normal state.
const char* const kNormalFrame = "TaksorNormalFrame";

bool InNormalState(const QWidget* w) {
    return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QMargins FrameOf(const QWidget* w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool FrameKnown(const QWidget* w) { return !FrameOf(w).isNull(); }

void ScheduleCheck(QWidget* w);

// Applies the pending bounds with the frame now reported, and remembers the
// frame of the normal state. What the toolkit reports while the window
// manager changes the window is not yet settled: the frame right after a
// change of state can still be the one of the state before, and the first
// steps of maximizing still look like the normal state. So what counts is
// confirmed by a check a little after the last change: only then is the
// frame remembered and are pending bounds taken as reached (after a few
// corrections at most).
void Check(QWidget* w, bool settled) {
    if (!w->isVisible() || !InNormalState(w) || !FrameKnown(w)) return;
    const QVariant pending = w->property(kPendingOuter);
    if (!pending.isValid()) {
        if (settled) {
            w->setProperty(kNormalFrame, QVariant::fromValue(FrameOf(w)));
            w->setProperty(kNormalOuter, w->frameGeometry());
        } else {
            ScheduleCheck(w);
        }
        return;
    }
    const QRect outer = pending.toRect();
    const int tries = w->property(kPendingTries).toInt();
    if ((settled && w->frameGeometry() == outer) || tries >= 6) {
        w->setProperty(kPendingOuter, QVariant());
        w->setProperty(kPendingTries, QVariant());
        if (settled) {
            w->setProperty(kNormalFrame, QVariant::fromValue(FrameOf(w)));
            w->setProperty(kNormalOuter, w->frameGeometry());
        }
        return;
    }
    if (w->frameGeometry() != outer) {
        w->setProperty(kPendingTries, tries + 1);
        const QRect client = outer.marginsRemoved(FrameOf(w));
        if (client.isValid()) w->setGeometry(client);
    }
    ScheduleCheck(w);
}

void ScheduleCheck(QWidget* w) {
    if (w->property(kCheckScheduled).toBool()) return;
    w->setProperty(kCheckScheduled, true);
    QTimer::singleShot(150, w, [w] {
        w->setProperty(kCheckScheduled, QVariant());
        Check(w, true);
    });
}

} // namespace

void TrackPlacement(QWidget* w) {
    // Before the window manager has framed the window, what the toolkit
    // reports (even its place) is not yet the window's: nothing is done.
    if (!w->isVisible() || !InNormalState(w) || !FrameKnown(w)) return;
    Check(w, false);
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
    // The window manager changes states asynchronously, so the normal
    // bounds are read without leaving the maximized state.
    bool ReportsNormalBounds() const override { return true; }
    // Outer bounds of the normal state, frame included.
    int Top() const override { return NormalOuter().y(); }
    int Left() const override { return NormalOuter().x(); }
    int Width() const override { return NormalOuter().width(); }
    int Height() const override { return NormalOuter().height(); }
    void SetTop(int v) override {
        QRect r = NormalOuter();
        r.moveTop(v);
        Place(r);
    }
    void SetLeft(int v) override {
        QRect r = NormalOuter();
        r.moveLeft(v);
        Place(r);
    }
    void SetWidth(int v) override {
        QRect r = NormalOuter();
        r.setWidth(std::max(1, v));
        Place(r);
    }
    void SetHeight(int v) override {
        QRect r = NormalOuter();
        r.setHeight(std::max(1, v));
        Place(r);
    }
    int Border() const override {
        const QVariant b = w_->property("BorderStyle");
        return b.isValid() ? b.toInt() : settings::kSizeableBorder;
    }
    void SetPositionCentred(bool centred) override {
        if (!centred) return;
        const QSize outer = w_->frameGeometry().size();
        w_->move((screen_.width() - outer.width()) / 2, (screen_.height() - outer.height()) / 2);
    }

private:
    QRect NormalOuter() const {
        // A shown window in the normal state is where it is; before it is
        // shown, or while it has not yet been un-maximized, it is where it
        // was asked to be.
        if (InNormalState(w_) && w_->isVisible()) return w_->frameGeometry();
        const QVariant pending = w_->property(kPendingOuter);
        if (pending.isValid()) return pending.toRect();
        if (InNormalState(w_)) return w_->frameGeometry();
        // Maximized or minimized: the normal bounds last seen settled (the
        // toolkit's own record can catch the first step of maximizing), else
        // the toolkit's, with the frame they had.
        const QVariant seen = w_->property(kNormalOuter);
        if (seen.isValid()) return seen.toRect();
        const QVariant frame = w_->property(kNormalFrame);
        const QMargins m = frame.isValid() ? frame.value<QMargins>() : FrameOf(w_);
        return w_->normalGeometry().marginsAdded(m);
    }
    // Puts the window at these outer bounds. Shown with its frame known,
    // the client area is placed inside it at once. Otherwise the client
    // goes inside the frame known so far (where the platform knows it before
    // showing, the frame; on X11 none, so the client takes the outer bounds
    // for now), and the bounds wait for TrackPlacement to confirm them.
    void Place(const QRect& outer) {
        w_->setProperty(kPendingTries, QVariant());
        if (w_->isVisible() && InNormalState(w_) && FrameKnown(w_)) {
            w_->setProperty(kPendingOuter, QVariant());
            w_->setGeometry(outer.marginsRemoved(FrameOf(w_)));
            return;
        }
        w_->setProperty(kPendingOuter, outer);
        if (InNormalState(w_) || !w_->isVisible()) w_->setGeometry(outer.marginsRemoved(FrameOf(w_)));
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
            // The native window first, so that the frame is known where the
            // platform can tell it before the window is shown. Not on X11:
            // there the frame comes only with the window manager, and a
            // native window made early keeps the toolkit from seeing it.
            if (QGuiApplication::platformName() != QLatin1String("xcb")) w->winId();
            forms_.push_back(std::make_unique<QtForm>(w, screen_));
            out.push_back(forms_.back().get());
        }
        return out;
    };
}

} // namespace taksor::window
