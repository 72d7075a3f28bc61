/*
 * Holds the last part's size as a share of the full length, not in pixels, so each layout starts
 * from share_ and rounding does not build up.
 */
#include "sharesplitter.h"

#include <algorithm>
#include <cmath>

namespace taksor::window {

int LastPartWidth(int width, int handleWidth, double share) {
    const int room = width - handleWidth;
    // With less than 2 pixels of room the clamp's bounds would cross, which std::clamp does not
    // allow.
    if (room < 2) return std::max(room, 0);
    return std::clamp(static_cast<int>(std::lround(share * width)), 1, room - 1);
}

ShareSplitter::ShareSplitter(QWidget* parent, double share, Qt::Orientation orientation)
    : QSplitter(orientation, parent), share_(share) {
    // A handle moved by the user sets the share; the splitter's own layout
    // (setSizes) does not tell this signal.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        if (count() == 2 && Length() > 0) share_ = static_cast<double>(sizes().at(1)) / Length();
    });
}

int ShareSplitter::Length() const { return orientation() == Qt::Horizontal ? width() : height(); }

void ShareSplitter::SetShare(double share) {
    share_ = share;
    Apply();
}

void ShareSplitter::resizeEvent(QResizeEvent* e) {
    QSplitter::resizeEvent(e);
    Apply();
}

void ShareSplitter::Apply() {
    // While a part is hidden the sizes are left alone; share_ is kept for the next call that finds
    // both shown.
    if (count() != 2 || widget(0)->isHidden() || widget(1)->isHidden()) return;
    const int last = LastPartWidth(Length(), handleWidth(), share_);
    setSizes({Length() - handleWidth() - last, last});
}

} // namespace taksor::window
