/*
 * Moves a percentage along kTextScales and derives widget fonts from the stored design fonts, so
 * repeated changes do not compound rounding.
 */
#include "textscale.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace taksor::window {

int LargerTextScale(int percent) {
    for (int step : kTextScales)
        if (step > percent) return step;
    // A percentage beyond the last step is kept: 230 stays 230 instead of dropping to 200.
    return std::max(percent, std::end(kTextScales)[-1]);
}

int SmallerTextScale(int percent) {
    for (auto it = std::rbegin(kTextScales); it != std::rend(kTextScales); ++it)
        if (*it < percent) return *it;
    return std::min(percent, kTextScales[0]);
}

int TextScaleStep(int percent) {
    if (percent <= 0) return kDesignTextScale;
    int nearest = kDesignTextScale;
    // On a tie the earlier candidate stays, and 100 is the first: 95 gives 100, 85 gives 80.
    for (int step : kTextScales)
        if (std::abs(step - percent) < std::abs(nearest - percent)) nearest = step;
    return nearest;
}

void TextScaler::Add(QWidget* widget) { widgets_.push_back({widget, widget->font()}); }

int TextScaler::Scaled(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * percent_ / 100.0));
}

void TextScaler::Apply(int percent) {
    percent_ = percent;
    for (const auto& [widget, design] : widgets_) {
        if (!widget) continue;
        QFont font = design;
        // pixelSize() is -1 for a font sized in points, which is scaled by its point size instead.
        if (design.pixelSize() > 0) font.setPixelSize(std::max(1, Scaled(design.pixelSize())));
        else font.setPointSizeF(design.pointSizeF() * percent / 100.0);
        widget->setFont(font);
    }
}

} // namespace taksor::window
