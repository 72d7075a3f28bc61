/*
 * Carries the window's saved values and its windows' placement to and from the settings files in
 * the folder of the effective program path. Load and Save mirror each other: each works out that
 * path, opens taksor.ini there, and passes first the values and then the form states through one
 * SettingsFiles object. They share the defaults, which Load stores and Save hands to the writer,
 * so Load has to run first.
 */
#include "windowsettings.h"

#include "program/installlayout.h"
#include "settings/FormStatesINI.h"
#include "settings/inifile.h"
#include "settings/mainwindowsettings.h"
#include "window/qtforms.h"
#include "window/text.h"

#include <QStandardPaths>

namespace taksor::window {
namespace {

// Goes through UTF-16, so that letters outside the platform's narrow encoding survive in the path.
std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

} // namespace

// The result names a program file, not a folder: callers take its parent_path() to find the
// settings.
std::filesystem::path WindowSettings::ProgramPath() const {
    const auto program = ToPath(platform_.programPath());
    return settings::EffectiveProgramPath(program,
                                          ToPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
                                          app::IsInstalledProgram(program.parent_path()));
}

namespace {

// A field added to SavedValues needs a line here and one in Load; left out here, it would silently
// take its default in the file's form.
settings::MainWindowSettings ToFile(const SavedValues& v) {
    return {.lastSearch = Cp(v.lastSearch),
            .lastFolder = Cp(v.lastFolder),
            .collapseOthers = v.collapseOthers,
            .ignoreDiacritics = v.ignoreDiacritics,
            .eachWord = v.eachWord,
            .exactOnly = v.exactOnly,
            .edition = Cp(v.edition),
            .saveEncoding = v.saveEncoding,
            .treeShare = v.treeShare};
}

} // namespace

SavedValues WindowSettings::Load(const SavedValues& defaults) {
    // Kept for Save; without this, Save would compare with SavedValues' own initial values, such
    // as a treeShare of 345.
    defaults_ = defaults;
    // The file is read once, for the options and the placement alike.
    const auto program = ProgramPath();
    settings::SettingsFiles files(program.parent_path() / "taksor.ini");
    const settings::MainWindowSettings read = settings::ReadMainWindowSettings(files.Settings(), ToFile(defaults));
    SavedValues v;
    v.lastSearch = Qs(read.lastSearch);
    v.lastFolder = Qs(read.lastFolder);
    v.collapseOthers = read.collapseOthers;
    v.ignoreDiacritics = read.ignoreDiacritics;
    v.edition = Qs(read.edition);
    v.eachWord = read.eachWord;
    v.exactOnly = read.exactOnly;
    v.saveEncoding = read.saveEncoding;
    v.treeShare = read.treeShare;
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    // The placement is not part of the returned values: it reaches the windows through forms.
    states.LoadStates(files.For(states.FileNameFor("")));
    return v;
}

void WindowSettings::Save(const SavedValues& v) const {
    // Everything goes into the file's copy first; the file is written once.
    const auto program = ProgramPath();
    settings::SettingsFiles files(program.parent_path() / "taksor.ini");
    settings::WriteMainWindowSettings(files.Settings(), ToFile(v), ToFile(defaults_));
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    // The empty name must match the one in Load, or the placement would be looked up elsewhere
    // than it was put.
    states.SaveStates(files.For(states.FileNameFor("")));
    // Has to follow both steps above, or this write would miss what they put in.
    files.Save();
}

} // namespace taksor::window
