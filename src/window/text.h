// Texts between the tables' code page 1250 and the toolkit's UTF-16.
#pragma once

#include "common/cp1250.h"

#include <QString>

#include <string>

namespace taksor::window {

inline QString Qs(std::string_view cp1250Text) { return QString::fromStdU16String(cp1250::ToUtf16(cp1250Text)); }
inline std::string Cp(const QString& text) { return cp1250::FromUtf16(text.toStdU16String()); }

// A text to quote in a message on one line: line breaks and other control
// characters become blanks, and a text longer than maxChars is cut to
// maxChars characters, the last of them "…" (never inside a character
// made of two UTF-16 units).
inline QString ShortenedText(const QString& text, int maxChars) {
    QString shown = text.left(maxChars + 1);
    for (QChar& c : shown)
        if (c.unicode() < 32) c = QLatin1Char(' ');
    if (shown.size() <= maxChars) return shown;
    int keep = maxChars - 1;
    if (keep > 0 && shown.at(keep).isLowSurrogate()) --keep;
    return shown.left(keep) + QChar(0x2026);
}

} // namespace taksor::window
