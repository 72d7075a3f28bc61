/*
 * Supplies a Platform whose members are lambdas over Qt and the standard clock, so that code
 * holding one reaches dialogs, screen and shell through it. The lambdas capture nothing and look
 * things up at each call, not when System runs.
 */
#include "platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include <chrono>

namespace taksor::app {

Platform Platform::System() {
    Platform p;
    p.tickCount = [] {
        using namespace std::chrono;
        // The cast wraps to 0 after 2^32 ms, about 49.7 days; a span taken by unsigned subtraction
        // stays right across one wrap.
        return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    p.decimalSeparator = [] { return QLocale::system().decimalPoint(); };
    p.beep = [] { QApplication::beep(); };
    p.shellOpen = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
    p.saveFileName = [](QWidget* owner, const QString& startFolder) {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({"Pliki (*.txt)", "Wszystkie pliki (*.*)"});
        dialog.setDefaultSuffix("txt");
        dialog.setDirectory(startFolder);
        // An existing file is accepted without a question, so any asking is left to the caller.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setSizeGripEnabled(true);
        // An empty string tells the caller that no file was chosen.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    p.screenSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The fixed size stands in when there is no primary screen.
        return screen ? screen->geometry().size() : QSize(1024, 768);
    };
    // As the system names it: with "\" on Windows (C:\Program Files\Taksor\taksor.exe).
    p.programPath = [] { return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()); };
    p.errorBox = [](QWidget* owner, const QString& message) {
        QMessageBox::critical(owner, QCoreApplication::applicationName(), message);
    };
    return p;
}

} // namespace taksor::app
