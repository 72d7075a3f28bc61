// The services the program takes from the operating system, gathered so
// that tests can put fakes in their place (a wrapping tick counter, a
// cancelled save dialog, a 1080-pixel screen, a folder of their own).
#pragma once

#include "common/fileencoding.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QFileDialog;
class QIcon;
class QImage;
class QTranslator;
class QWidget;

namespace taksor::window {

struct Platform {
    std::function<std::uint32_t()> tickCount;          // milliseconds, wraps at 2^32
    std::function<QString()> decimalSeparator;         // of the user's regional settings
    std::function<void()> beep;                        // the default message beep
    std::function<void(const QString&)> shellOpen;     // open an address; failures ignored
    // Modal save dialog: the chosen full file name, or empty when cancelled
    // (also when the user would not replace the existing file chosen).
    std::function<QString(QWidget* owner, const QString& startFolder)> saveFileName;
    // The same for a CSV file (its own file type); unset: saveFileName.
    std::function<QString(QWidget* owner, const QString& startFolder)> saveCsvFileName;
    // Modal folder dialog (a classification's files): the chosen folder, or
    // empty when cancelled.
    std::function<QString(QWidget* owner, const QString& startFolder)> chooseFolder;
    std::function<QSize()> screenSize;                 // the primary screen, in pixels
    // Every screen's area for windows (less the system's panels), in
    // desktop pixels; unset: the primary screen's size at 0, 0.
    std::function<std::vector<QRect>()> screens;
    std::function<QString()> programPath;              // full name of the program file
    // The user's documents folder, where an installed program's first save
    // dialog opens; unset or empty: the program's folder.
    std::function<QString()> documentsFolder;
    // The user's downloads folder, where the folder dialog first opens;
    // unset, empty or missing: the documents folder.
    std::function<QString()> downloadsFolder;
    std::function<void(QWidget* owner, const QString& message)> errorBox;
    // The encoding saved files have until the user chooses one: the one the
    // system's own programs read.
    std::function<FileEncoding()> fileEncoding;

    // The real services of this machine.
    static Platform System();
};

// The save dialog as the program shows it: Qt's own dialog, text files or
// every file ("Wszystkie pliki (*.*)" lists names without a dot too); it
// asks before a file that exists is replaced.
void ConfigureSaveDialog(QFileDialog& dialog, const QString& startFolder);

// Loads the toolkit's Polish texts (its dialogs and context menus) from the
// given folder into the translator; false, and nothing changes, where the
// translation is not installed.
bool LoadToolkitTranslation(QTranslator& translator, const QString& folder);
// The folder where Qt keeps its translations.
QString ToolkitTranslationsFolder();

// The program's own icon: the sizes it comes in, the picture of one size
// (a resource path), and the icon made of the pictures up to a size (of
// all of them by default).
const std::vector<int>& ApplicationIconSizes();
QString ApplicationIconPicture(int size);
QIcon ApplicationIcon(int largest = std::numeric_limits<int>::max());
// Adds the pictures of the sizes from smallest to largest to an icon.
void AddApplicationIconPictures(QIcon& icon, int smallest, int largest = std::numeric_limits<int>::max());
// The largest size title bars and task bars draw: a window starts with the
// sizes up to it, and is given the larger ones after its first paint.
inline constexpr int kStartIconLargest = 64;

// Makes the pictures compiled into the window's library readable.
void InitPictures();
// A PNG picture compiled into the window's library, and the icon made of
// it. They are read as PNG without asking the toolkit's image plug-ins what
// the file holds, which would load every one of them (and their libraries)
// at the start.
QImage PngPicture(const QString& path);
// Starts reading these pictures on a thread of its own, while the window's
// thread goes on; PngPicture and PngIcon then take each of them once
// without reading it again (waiting for the thread if it is still at
// work). On the window's thread only, once the application object exists.
void ReadPicturesAhead(const QStringList& paths);
QIcon PngIcon(const QString& path);

// Stops the toolkit's shared animation timer where nothing animates any
// more. An animation cut short (a button's hover fade when the window
// closes) stops that timer only through calls queued for the event loop;
// left pending, the timer is stopped in the thread's clean-up at the exit,
// after the toolkit has let go of the thread, which on Windows ends the
// program with an error. Called after the last window is gone, while the
// application object still exists.
void StopIdleAnimationTimer();

} // namespace taksor::window
