#include "sharesplitter.h"

#include <algorithm>
#include <cmath>

namespace taksor::window {

int LastPartWidth(int width, int handleWidth, double share) {
    const int room = width - handleWidth;
    if (room < 2) return std::max(room, 0);
    return std::clamp(static_cast<int>(std::lround(share * width)), 1, room - 1);
}

ShareSplitter::ShareSplitter(QWidget* parent, double share) : QSplitter(Qt::Horizontal, parent), share_(share) {
    // A handle moved by the user sets the share; the splitter's own layout
    // (setSizes) does not tell this signal.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        if (count() == 2 && width() > 0) share_ = static_cast<double>(sizes().at(1)) / width();
    });
}

void ShareSplitter::SetShare(double share) {
    share_ = share;
    Apply();
}

void ShareSplitter::resizeEvent(QResizeEvent* e) {
    QSplitter::resizeEvent(e);
    Apply();
}

void ShareSplitter::Apply() {
    if (count() != 2) return;
    const int last = LastPartWidth(width(), handleWidth(), share_);
    setSizes({width() - handleWidth() - last, last});
}

} // namespace taksor::window
