// What the window keeps between runs, in the settings file beside the
// program (or in the user's configuration folder for an installed one): the
// last search text, the folder of the last save, the two options, the
// edition shown, and the placement of the window.
#pragma once

#include "window/platform.h"

#include <QString>

#include <filesystem>

namespace taksor::window {

struct SavedValues {
    QString lastSearch;
    QString lastFolder;
    bool collapseOthers = true;
    bool ignoreDiacritics = false;
    QString edition; // the id of the edition shown; empty: the file names none
    bool eachWord = false;
};

class WindowSettings {
public:
    explicit WindowSettings(const Platform& platform) : platform_(platform) {}

    // Reads the values (the defaults where the file has none) and places
    // the application's windows as they were.
    SavedValues Load(const SavedValues& defaults) const;
    // Writes the values and the windows' placement.
    void Save(const SavedValues& values) const;

private:
    std::filesystem::path ProgramPath() const;

    const Platform& platform_;
};

} // namespace taksor::window
