// What the window keeps between runs, in the settings file beside the
// program (or in the user's configuration folder for an installed one): the
// settings module's value (the last search text, the folder of the last
// save, the options, the edition shown, the tree panel's share) and the
// placement of the window.
#pragma once

#include "settings/mainwindowsettings.h"
#include "window/platform.h"

#include <filesystem>

namespace taksor::settings { class IniFile; }

namespace taksor::window {

class QtForms;

class WindowSettings {
public:
    explicit WindowSettings(const Platform& platform) : platform_(platform) {}

    // Reads the values (the defaults where the file has none) and places
    // the application's windows as they were.
    settings::MainWindowSettings Load(const settings::MainWindowSettings& defaults);
    // Writes the values and the windows' placement; the values that have
    // their defaults (those given to Load) are written only where the file
    // names them already.
    void Save(const settings::MainWindowSettings& values) const;

private:
    std::filesystem::path ProgramPath() const;
    void KeepReachable(QtForms& forms, const settings::IniFile& placements) const;

    const Platform& platform_;
    settings::MainWindowSettings defaults_;
};

} // namespace taksor::window
