#include "windowsettings.h"

#include "settings/formstates.h"
#include "settings/inifile.h"
#include "settings/installlayout.h"
#include "settings/placement.h"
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
    const settings::IniFile& placements = files.For(states.FileNameFor(""));
    states.LoadStates(placements);
    KeepReachable(forms, placements);
    return v;
}

void WindowSettings::KeepReachable(QtForms& forms, const settings::IniFile& placements) const {
    // A window placed from the file whose title bar would lie on no screen
    // (a screen unplugged since, a value edited by hand) comes onto the
    // nearest one. The frame's top is not known before the window is
    // shown: a title bar's usual height stands for it.
    constexpr int kTitleBar = 30;
    std::vector<settings::Bounds> screens;
    if (platform_.screens)
        for (const QRect& r : platform_.screens()) screens.push_back({r.left(), r.top(), r.width(), r.height()});
    if (screens.empty()) screens.push_back({0, 0, platform_.screenSize().width(), platform_.screenSize().height()});
    for (settings::Form* f : forms.Source()()) {
        if (!placements.SectionExists(f->Name())) continue; // centred
        const settings::Bounds given{f->Left(), f->Top(), f->Width(), f->Height()};
        const settings::Bounds placed = settings::PlaceOnScreens(given, screens, kTitleBar);
        if (placed == given) continue;
        f->SetLeft(placed.left);
        f->SetTop(placed.top);
        f->SetWidth(placed.width);
        f->SetHeight(placed.height);
    }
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
