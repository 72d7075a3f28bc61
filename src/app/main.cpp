// Program entry: the command-line mode when arguments are given, otherwise
// the window.
#include "app/Main.h"
#include "app/cli.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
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

int RunCommandLine(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // LF line ends, not CR LF
#endif
    // QCoreApplication decodes the arguments the platform's way; it needs
    // no display.
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    const QStringList all = QCoreApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) args.push_back(all[i].toStdString());
    try {
        return taksor::app::RunCommandLine(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "taksor: " << e.what() << '\n';
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (taksor::app::WantsCommandLine(argc, argv)) return RunCommandLine(argc, argv);

    TaksorApplication app(argc, argv);
    QApplication::setApplicationName("Taksor");
    try {
        taksor::app::TFormMain form(taksor::app::Platform::System());
        form.show();
        form.activateWindow();
        return QApplication::exec();
    } catch (const std::exception& e) {
        // The built-in tables could not be read: nothing to show.
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(e.what()));
        return 1;
    }
}
