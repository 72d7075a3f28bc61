// The window's controls as laid out, for the tests that drive the program
// on a display: where each control stands and how much of it shows, and the
// part of the window it belongs to. Written at the window's end when the
// environment names a file (TAKSOR_LAYOUT_REPORT).
#pragma once

#include <QString>

class QWidget;

namespace taksor::window {

// One line per control shown (buttons, the search box, the views, the
// labels) and per splitter handle: "part name kind x y width height shownX shownY shownWidth
// shownHeight", in the window's coordinates; "shown" is the part of the
// control its parents leave in sight. The parts are the widgets the
// window's client area and its splitters hold.
QString LayoutReport(const QWidget& window);

// Appends the report to the file the environment names, if any.
void WriteLayoutReportIfAsked(const QWidget& window);

} // namespace taksor::window
