// Where a window restored from the settings file may stand: its title bar
// on a screen, so that the user can reach it and move it. The screens are
// given (the desktop's, or a test's), in desktop pixels: one above or left
// of the primary screen has negative coordinates.
#pragma once

#include <vector>

namespace taksor::settings {

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// How much of a title bar must lie on one screen for the user to take hold
// of it: its upper half, and a stretch this wide (or the whole bar of a
// narrower window).
inline constexpr int kTitleBarGrip = 100;

// Whether the title bar (the top titleBarHeight pixels of the outer
// bounds) lies on one of the screens.
bool TitleBarOnAScreen(const Bounds& window, const std::vector<Bounds>& screens, int titleBarHeight);

// The outer bounds as given where the title bar lies on a screen (negative
// positions included); otherwise moved onto the screen nearest to the
// title bar, keeping the window's size where it fits and made no larger
// than that screen where it does not. No screens: as given.
Bounds PlaceOnScreens(const Bounds& window, const std::vector<Bounds>& screens, int titleBarHeight);

} // namespace taksor::settings
