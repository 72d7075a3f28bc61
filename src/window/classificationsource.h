// Where the window's classifications come from: a button at the status
// line's end, beside the classification switch, whose menu opens a folder of
// the statistical office's files as published ("Otwórz klasyfikację…",
// Ctrl+O) or goes back to the classifications built into the program. A
// chosen folder is read and converted on a thread of its own while the
// window goes on; its editions are handed over whole, their tables read.
#pragma once

#include "data/foldercache.h"
#include "window/backgroundjob.h"
#include "window/errorguard.h"
#include "window/platform.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QToolButton;

namespace taksor::window {

// A data folder's editions as the window takes them over: their images (and
// what holds their bytes) and each edition's tables, already read.
struct OpenedFolder {
    QString folder;
    std::vector<data::LoadedEdition> editions;
    std::vector<std::unique_ptr<data::Edition>> tables; // tables[i] for editions[i]
};

// Reads the folder's editions through the cache in cacheFolder (none when
// empty) and fills their tables. A file's fault throws SourceError (naming
// the file, its sheet and row), as the command line's --data gives it.
OpenedFolder ReadClassificationFolder(const QString& folder, const std::filesystem::path& cacheFolder);

// The message of a folder that could not be opened: what was asked and why.
QString FolderFaultMessage(const QString& folder, const QString& fault);

class ClassificationSource : public QObject {
    Q_OBJECT
public:
    // The button (put where the window places it) and its menu; the open
    // item's key works anywhere in the window.
    ClassificationSource(QWidget& window, const Platform& platform, ErrorGuard guard);
    ~ClassificationSource() override;

    QToolButton* Button() const { return button_; }
    QAction* OpenAction() const { return open_; }
    QAction* BuiltinAction() const { return builtin_; }

    // Shows where the classifications shown come from: this folder, or
    // (empty) the program itself; whether the built-in ones can be had; and
    // in the button's hint, why a folder was not opened, if it was not.
    void ShowSource(const QString& folder, bool builtinHeld, const QString& fault = {});
    // Asks for a folder (starting in this one) and opens it, as the menu's
    // item does.
    void Choose(const QString& startFolder);
    // Reads the folder on a thread of its own: its editions go to OnOpened
    // on the window's thread, a fault to a message box that names it (and
    // nothing changes). The menu waits meanwhile.
    void Open(const QString& folder);
    bool Reading() const { return job_.Running(); }
    // The cache of converted folders (by default the user's).
    void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& CacheFolder() const { return cacheFolder_; }

    std::function<void(OpenedFolder&)> OnOpened;
    std::function<void()> OnBuiltin;
    // Where the folder dialog opens.
    std::function<QString()> OnStartFolder;

private:
    void SetReading(bool reading);

    QWidget& window_;
    const Platform& platform_;
    ErrorGuard guard_;
    QToolButton* button_;
    QAction* open_;
    QAction* builtin_;
    bool builtinHeld_ = true;
    std::filesystem::path cacheFolder_;
    BackgroundJob job_;
};

} // namespace taksor::window
