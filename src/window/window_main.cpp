// The window's entry point. It lives in a library of its own that the
// program loads only when it opens its window, so that the command-line mode
// starts without loading the GUI toolkit.
#include "window/mainwindow.h"
#include "window/earlystart.h"
#include "window/layoutreport.h"
#include "window/platform.h"
#include "window/windowentry.h"
#include "data/edition.h"
#include "wordforms/wordforms.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTranslator>

#include <system_error>
#include <thread>
#include <vector>

#ifdef TAKSOR_HAVE_QTDBUS
#include <QDBusConnection>
#endif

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

// The editions handed over by the program, each matched with the window's
// own description of it (an edition the window does not know is left out).
std::vector<taksor::data::EditionSource> Editions(const TaksorEditionData* handed, size_t count) {
    std::vector<taksor::data::EditionSource> editions;
    for (size_t i = 0; i < count; ++i) {
        const TaksorEditionData& e = handed[i];
        const taksor::data::EditionInfo* info = taksor::data::FindEdition(e.id);
        // An edition the window does not know, or knows otherwise (a data
        // folder's own description of it), is taken as the program gives it.
        if ((!info || std::string_view(info->manifestText) != e.description) && e.description) {
            try {
                const auto added = taksor::data::AddEditions(e.description, e.id);
                info = added.size() == 1 ? added.front() : nullptr;
            } catch (const std::exception&) {
                info = nullptr;
            }
        }
        if (info)
            editions.push_back({info, {{e.positions, e.positionsSize}, {e.key, e.keySize}, {e.words, e.wordsSize}}});
    }
    return editions;
}

// The lexicon's text the program hands over; it stays for the whole run.
std::string_view handedLexicon;

} // namespace

// The library's built-in lexicon is the program's (see windowentry.h).
const taksor::wordforms::Lexicon& taksor::wordforms::BuiltinLexicon() {
    static const Lexicon lexicon(handedLexicon);
    return lexicon;
}

extern "C" TAKSOR_GUI_EXPORT int TaksorRunWindow(int argc, char** argv, const TaksorWindowData* data) {
    handedLexicon = std::string_view(data->wordforms ? data->wordforms : "", data->wordforms ? data->wordformsSize : 0);
    const std::vector<taksor::data::EditionSource> editions = Editions(data->editions, data->editionCount);
    taksor::window::EditionOrigins origins;
    origins.builtin = Editions(data->builtin, data->builtinCount);
    if (data->dataFolder) origins.dataFolder = QString::fromUtf8(data->dataFolder);
    if (editions.empty()) return 1;
    // The default edition's tables are read while the toolkit starts, off
    // the window's thread; another edition is read when it is first shown
    // (well under a millisecond), so that the start of a window that shows
    // the default does no more than it did with one edition.
    taksor::window::EarlyStart early(std::vector{editions.front()});
    TaksorApplication app(argc, argv);
#ifdef TAKSOR_HAVE_QTDBUS
    // The toolkit's accessibility bridge connects to the session bus when
    // the first widget tells it of a change, and waits until the bus answers
    // (without a bus, until starting one has failed). Connected on a thread
    // of its own while the window is being made, the bridge finds it done.
    std::thread sessionBus;
    try {
        sessionBus = std::thread([] { (void)QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        // No thread to be had: the bridge connects when it needs to.
    }
    const auto joinSessionBus = qScopeGuard([&sessionBus] {
        if (sessionBus.joinable()) sessionBus.join();
    });
#endif
    // Runs once the window and any message box are gone, before the
    // application object.
    const auto stopAnimationTimer = qScopeGuard(taksor::window::StopIdleAnimationTimer);
    QApplication::setApplicationName("Taksor");
    // The toolkit's own texts in Polish where its translation is installed;
    // without it they stay English.
    QTranslator toolkitTexts;
    if (taksor::window::LoadToolkitTranslation(toolkitTexts, taksor::window::ToolkitTranslationsFolder()))
        QApplication::installTranslator(&toolkitTexts);
    taksor::window::MainWindow::PrepareFirstPaint();
    // The sizes a window starts with (see MainWindow); dialogs take them too.
    QApplication::setWindowIcon(taksor::window::ApplicationIcon(taksor::window::kStartIconLargest));
    try {
        taksor::window::MainWindow form(taksor::window::Platform::System(), editions, early.TakeAllTables(),
                                        std::move(origins), taksor::window::MainWindow::Start::ShownWhileMade);
        form.activateWindow();
        const int status = QApplication::exec();
        taksor::window::WriteLayoutReportIfAsked(form);
        return status;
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
        const auto stopAnimationTimer = qScopeGuard(taksor::window::StopIdleAnimationTimer);
        QApplication::setApplicationName("Taksor");
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(message));
    } catch (...) {
        // The message is on standard error already.
    }
}
