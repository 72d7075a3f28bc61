// What the window keeps between runs, in the settings file beside the
// program (or in the user's configuration folder for an installed one): the
// last search text, the folder of the last save, the two options, the
// edition shown, and the placement of the window.
#pragma once

#include "common/fileencoding.h"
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
    bool exactOnly = false; // no further block of word forms
    FileEncoding saveEncoding = FileEncoding::Cp1250;
    int treeShare = 345; // the tree panel's share of the window's width, in thousandths
};

class WindowSettings {
public:
    explicit WindowSettings(const Platform& platform) : platform_(platform) {}

    // Reads the values (the defaults where the file has none) and places
    // the application's windows as they were.
    SavedValues Load(const SavedValues& defaults);
    // Writes the values and the windows' placement; the values that have
    // their defaults (those given to Load) are written only where the file
    // names them already.
    void Save(const SavedValues& values) const;

private:
    std::filesystem::path ProgramPath() const;

    const Platform& platform_;
    SavedValues defaults_;
};

} // namespace taksor::window
