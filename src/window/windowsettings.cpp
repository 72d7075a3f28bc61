#include "windowsettings.h"

#include "program/installlayout.h"
#include "settings/FormStatesINI.h"
#include "settings/inifile.h"
#include "window/qtforms.h"
#include "window/text.h"

#include <QStandardPaths>

namespace taksor::window {
namespace {

std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

} // namespace

std::filesystem::path WindowSettings::ProgramPath() const {
    const auto program = ToPath(platform_.programPath());
    return settings::EffectiveProgramPath(program,
                                          ToPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
                                          app::IsInstalledProgram(program.parent_path()));
}

SavedValues WindowSettings::Load(const SavedValues& defaults) const {
    const auto program = ProgramPath();
    const settings::IniFile ini(program.parent_path() / "taksor.ini");
    SavedValues v;
    v.lastSearch = Qs(ini.ReadText("Main", "Last", ""));
    v.lastFolder = Qs(ini.ReadText("Main", "LastFolder", ""));
    v.collapseOthers = ini.ReadBool("Options", "cbCollapseOthers", defaults.collapseOthers);
    v.ignoreDiacritics = ini.ReadBool("Options", "cbIgnoreDiacritics", defaults.ignoreDiacritics);
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    states.LoadStates("");
    return v;
}

void WindowSettings::Save(const SavedValues& v) const {
    const auto program = ProgramPath();
    settings::IniFile ini(program.parent_path() / "taksor.ini");
    ini.WriteText("Main", "Last", Cp(v.lastSearch));
    ini.WriteText("Main", "LastFolder", Cp(v.lastFolder));
    ini.WriteBool("Options", "cbCollapseOthers", v.collapseOthers);
    ini.WriteBool("Options", "cbIgnoreDiacritics", v.ignoreDiacritics);
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    states.SaveStates("");
}

} // namespace taksor::window
