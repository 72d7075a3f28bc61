/*
 * Decides whether a window's title bar can be reached on some screen and, if not, moves the window
 * onto the nearest one. PlaceOnScreens leaves a window that passes TitleBarOnAScreen untouched,
 * even when much of it lies off the screen.
 */
#include "placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace taksor::settings {
namespace {

// The square of the distance between two rectangles (0 where they meet).
std::int64_t DistanceSquared(const Bounds& a, const Bounds& b) {
    // At most one gap is positive: spans 0 to 100 and 150 to 300 give 50. The 64-bit type keeps
    // the squares from overflowing.
    const std::int64_t dx = std::max({0, b.left - a.Right(), a.left - b.Right()});
    const std::int64_t dy = std::max({0, b.top - a.Bottom(), a.top - b.Bottom()});
    return dx * dx + dy * dy;
}

} // namespace

bool TitleBarOnAScreen(const Bounds& window, const std::vector<Bounds>& screens, int titleBarHeight) {
    const int grip = std::min(window.width, kTitleBarGrip);
    const int bar = std::max(1, titleBarHeight);
    for (const Bounds& s : screens) {
        // Negative where the two do not meet. Screens are not added up: 60 pixels on each of two
        // do not make a grip of 100.
        const int wide = std::min(window.Right(), s.Right()) - std::max(window.left, s.left);
        const int high = std::min(window.top + bar, s.Bottom()) - std::max(window.top, s.top);
        if (wide >= std::max(grip, 1) && 2 * high >= bar) return true;
    }
    return false;
}

Bounds PlaceOnScreens(const Bounds& window, const std::vector<Bounds>& screens, int titleBarHeight) {
    if (screens.empty() || TitleBarOnAScreen(window, screens, titleBarHeight)) return window;
    const Bounds bar{window.left, window.top, window.width, std::max(1, titleBarHeight)};
    const Bounds* nearest = &screens.front();
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const Bounds& s : screens) {
        const std::int64_t d = DistanceSquared(bar, s);
        // On a tie the earlier screen in the list stays.
        if (d < best) best = d, nearest = &s;
    }
    const Bounds& s = *nearest;
    Bounds placed = window;
    // Shrinking comes before the clamps, which need a lower limit no greater than the upper one.
    placed.width = std::min(window.width, s.width);
    placed.height = std::min(window.height, s.height);
    // As little a move as brings the whole window onto the screen.
    placed.left = std::clamp(window.left, s.left, s.Right() - placed.width);
    placed.top = std::clamp(window.top, s.top, s.Bottom() - placed.height);
    return placed;
}

} // namespace taksor::settings
