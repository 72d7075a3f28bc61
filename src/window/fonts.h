// The window's fonts: each names the families it was designed with first,
// then installed look-alikes, then the kind of font.
#pragma once

#include <QFont>

namespace taksor::window {

QFont Tahoma(int pixelSize, bool bold = false);
QFont Georgia(int pixelSize, bool bold = false);
QFont CourierNew(int pixelSize);

} // namespace taksor::window
