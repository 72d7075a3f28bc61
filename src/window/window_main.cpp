// The window's entry point. It lives in a library of its own that the
// program loads only when it opens its window, so that the command-line mode
// starts without loading the GUI toolkit.
#include "window/mainwindow.h"
#include "window/earlystart.h"
#include "app/windowentry.h"

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

#ifdef _WIN32
#define TAKSOR_GUI_EXPORT __declspec(dllexport)
#else
#define TAKSOR_GUI_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// The last net under the event loop: an error that escapes a handler is
// shown in a message box and the program goes on with the next event.
class TaksorApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        try {
            return QApplication::notify(receiver, e);
        } catch (const std::exception& ex) {
            QMessageBox::critical(nullptr, applicationName(), QString::fromUtf8(ex.what()));
        } catch (...) {
            QMessageBox::critical(nullptr, applicationName(), QStringLiteral("Nieznany błąd"));
        }
        return false;
    }
};

} // namespace

extern "C" TAKSOR_GUI_EXPORT int TaksorRunWindow(int argc, char** argv, const TaksorWindowData* data) {
    const taksor::data::TableImages images{{data->classification, data->classificationSize},
                                           {data->correspondence, data->correspondenceSize}};
    taksor::window::EarlyStart early(images);
    TaksorApplication app(argc, argv);
    QApplication::setApplicationName("Taksor");
    // The toolkit's own texts in Polish where its translation is installed;
    // without it they stay English.
    QTranslator toolkitTexts;
    if (taksor::window::LoadToolkitTranslation(toolkitTexts, taksor::window::ToolkitTranslationsFolder()))
        QApplication::installTranslator(&toolkitTexts);
    QApplication::setWindowIcon(early.ApplicationIcon());
    try {
        taksor::window::MainWindow form(taksor::window::Platform::System(), early.TakeTables());
        form.show();
        form.activateWindow();
        return QApplication::exec();
    } catch (const std::exception& e) {
        // The tables could not be read: nothing to show.
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
        return 1;
    } catch (...) {
        // Nothing may cross into the program file, which has a C++ runtime
        // of its own.
        return 1;
    }
}

extern "C" TAKSOR_GUI_EXPORT void TaksorShowError(const char* message) {
#if !defined(_WIN32) && !defined(__APPLE__)
    // Without a display the toolkit would end the process: the message on
    // standard error is all there is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return;
#endif
    try {
        int argc = 1;
        char name[] = "taksor";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        QApplication::setApplicationName("Taksor");
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(message));
    } catch (...) {
        // The message is on standard error already.
    }
}
