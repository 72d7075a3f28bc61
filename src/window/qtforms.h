// The application's top-level windows seen as forms of the placement memory.
#pragma once

#include "settings/formstates.h"

#include <QSize>

class QWidget;

#include <memory>
#include <vector>

namespace taksor::window {

// Keeps a window's restored placement right once the window manager has put
// its frame around it. Where the frame is not known before the window is
// shown (X11 learns it only after the window manager reparents the window),
// the outer bounds asked for are kept and applied as soon as the frame is
// known and the window is in its normal state: at the first map, or when a
// window restored maximized is first un-maximized. It also remembers the
// frame of the normal state, so that a maximized window's normal bounds can
// be given frame included. Call it from the window's event handler on show,
// move, resize, state change and activation.
void TrackPlacement(QWidget* window);

// Owns adapters over the current top-level windows (main windows and
// dialogs). A window takes itself out with the dynamic property Tag = 227;
// a fixed-size one sets the property BorderStyle (1 or 3).
class QtForms {
public:
    explicit QtForms(QSize screen);
    ~QtForms();
    settings::FormSource Source();

private:
    QSize screen_;
    std::vector<std::unique_ptr<settings::Form>> forms_;
};

} // namespace taksor::window
