#include "windowsettings.h"

#include "settings/formstates.h"
#include "settings/inifile.h"
#include "settings/installlayout.h"
#include "window/qtforms.h"

#include <QStandardPaths>

namespace taksor::window {
namespace {

std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

} // namespace

std::filesystem::path WindowSettings::ProgramPath() const {
    const auto program = ToPath(platform_.programPath());
    return settings::EffectiveProgramPath(program,
                                          ToPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
                                          settings::IsInstalledProgram(program.parent_path()));
}

settings::MainWindowSettings WindowSettings::Load(const settings::MainWindowSettings& defaults) {
    defaults_ = defaults;
    // The file is read once, for the options and the placement alike.
    const auto program = ProgramPath();
    settings::SettingsFiles files(program.parent_path() / "taksor.ini");
    settings::MainWindowSettings v = settings::ReadMainWindowSettings(files.Settings(), defaults);
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::FormStates states(forms.Source(), program, screen.width(), screen.height());
    states.LoadStates(files.For(states.FileNameFor("")));
    return v;
}

void WindowSettings::Save(const settings::MainWindowSettings& v) const {
    // Everything goes into the file's copy first; the file is written once.
    const auto program = ProgramPath();
    settings::SettingsFiles files(program.parent_path() / "taksor.ini");
    settings::WriteMainWindowSettings(files.Settings(), v, defaults_);
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::FormStates states(forms.Source(), program, screen.width(), screen.height());
    states.SaveStates(files.For(states.FileNameFor("")));
    files.Save();
}

} // namespace taksor::window
