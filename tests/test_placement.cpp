// Where a window restored from the settings file may stand: kept wherever
// its title bar lies on a screen, moved onto the nearest screen otherwise.
#include "settings/placement.h"

#include <gtest/gtest.h>

using taksor::settings::Bounds;
using taksor::settings::PlaceOnScreens;
using taksor::settings::TitleBarOnAScreen;

namespace {

// Bounds hold left, top, width and height, with y growing downwards. The two side screens have
// negative origins and end exactly where the primary begins: -1024 + 1024 = 0 and -1920 + 1920 =
// 0.
const Bounds kPrimary{0, 0, 1280, 1024};
const Bounds kAbove{0, -1024, 1280, 1024};
const Bounds kLeft{-1920, 0, 1920, 1080};
// The expected rows depend on this height: a window at y -15 keeps 15 of the 30 on the primary
// screen and stays, one at y -20 keeps only 10 and moves.
constexpr int kBar = 30;

} // namespace

TEST(ScreenPlacement, KeepsATitleBarOnAScreenAndMovesOneOnNone) {
    struct Case {
        const char* what;
        Bounds window;
        std::vector<Bounds> screens;
        Bounds placed;
    };
    // A moved window goes just far enough to fit: 1280 - 672 = 608 at the right edge, 1024 - 343 =
    // 681 at the bottom. Its size changes only when it exceeds the screen. Sideways, 1280 - 1180 =
    // 100 visible is enough, 90 is not.
    const Case cases[] = {
        {"on the primary screen", {100, 100, 672, 343}, {kPrimary}, {100, 100, 672, 343}},
        {"on the screen above", {100, -700, 672, 343}, {kPrimary, kAbove}, {100, -700, 672, 343}},
        {"on the screen at the left", {-1500, 200, 672, 343}, {kPrimary, kLeft}, {-1500, 200, 672, 343}},
        {"across two screens", {-300, 100, 672, 343}, {kPrimary, kLeft}, {-300, 100, 672, 343}},
        {"the screen above unplugged", {100, -700, 672, 343}, {kPrimary}, {100, 0, 672, 343}},
        {"far above, edited by hand", {100, -1062, 672, 343}, {kPrimary}, {100, 0, 672, 343}},
        {"the screen at the left unplugged", {-1500, 200, 672, 343}, {kPrimary}, {0, 200, 672, 343}},
        {"title bar just above the top", {100, -20, 672, 343}, {kPrimary}, {100, 0, 672, 343}},
        {"half of the title bar on the screen", {100, -15, 672, 343}, {kPrimary}, {100, -15, 672, 343}},
        {"a grip's width left at the right", {1180, 100, 672, 343}, {kPrimary}, {1180, 100, 672, 343}},
        {"less than a grip at the right", {1190, 100, 672, 343}, {kPrimary}, {608, 100, 672, 343}},
        {"less than a grip at the left", {-590, 100, 672, 343}, {kPrimary}, {0, 100, 672, 343}},
        {"larger than the screen it comes to", {3000, -3000, 1600, 1200}, {kPrimary}, {0, 0, 1280, 1024}},
        {"to the nearest of two screens", {-1500, -900, 672, 343}, {kPrimary, kLeft}, {-1500, 0, 672, 343}},
        {"below every screen", {200, 1500, 672, 343}, {kPrimary, kAbove}, {200, 681, 672, 343}},
        {"no screens known", {5000, 5000, 672, 343}, {}, {5000, 5000, 672, 343}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnScreens(c.window, c.screens, kBar), c.placed) << c.what;
        // With no screens the window comes back unchanged, and there is no screen its title bar
        // could lie on.
        if (!c.screens.empty()) {
            EXPECT_TRUE(TitleBarOnAScreen(c.placed, c.screens, kBar)) << c.what;
        }
    }
}

TEST(ScreenPlacement, ANarrowWindowNeedsItsWholeTitleBarOnAScreen) {
    // At 1200 the 80 wide window ends exactly at 1280; one further right, only 79 of it shows.
    EXPECT_TRUE(TitleBarOnAScreen({1200, 10, 80, 100}, {kPrimary}, kBar));
    EXPECT_FALSE(TitleBarOnAScreen({1201, 10, 80, 100}, {kPrimary}, kBar));
}
