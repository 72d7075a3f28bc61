// Start-up for programs that drive real widgets without a display: the
// offscreen platform unless the caller chose one, and without the notes that
// platform prints for every window feature it lacks.
#pragma once

#include <QtGlobal>
#include <QString>

#include <cstdio>

namespace taksor::testing {

inline QtMessageHandler& StandardHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support")) return;
    if (StandardHandler()) StandardHandler()(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Call before the application object is made.
inline void UseOffscreenPlatform() {
    StandardHandler() = qInstallMessageHandler(QuietOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace taksor::testing
