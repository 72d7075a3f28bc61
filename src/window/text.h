// Texts between the tables' code page 1250 and the toolkit's UTF-16.
#pragma once

#include "common/cp1250.h"

#include <QString>

#include <string>

namespace taksor::window {

inline QString Qs(std::string_view cp1250Text) { return QString::fromStdU16String(cp1250::ToUtf16(cp1250Text)); }
inline std::string Cp(const QString& text) { return cp1250::FromUtf16(text.toStdU16String()); }

} // namespace taksor::window
