#include "windowsettings.h"

#include "program/installlayout.h"
#include "settings/FormStatesINI.h"
#include "settings/inifile.h"
#include "settings/mainwindowsettings.h"
#include "settings/placement.h"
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

namespace {

settings::MainWindowSettings ToFile(const SavedValues& v) {
    return {.lastSearch = Cp(v.lastSearch),
            .lastFolder = Cp(v.lastFolder),
            .collapseOthers = v.collapseOthers,
            .ignoreDiacritics = v.ignoreDiacritics,
            .eachWord = v.eachWord,
            .edition = Cp(v.edition),
            .saveEncoding = v.saveEncoding,
            .treeShare = v.treeShare,
            .textScale = v.textScale};
}

} // namespace

SavedValues WindowSettings::Load(const SavedValues& defaults) {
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
    v.saveEncoding = read.saveEncoding;
    v.treeShare = read.treeShare;
    v.textScale = read.textScale;
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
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

void WindowSettings::Save(const SavedValues& v) const {
    // Everything goes into the file's copy first; the file is written once.
    const auto program = ProgramPath();
    settings::SettingsFiles files(program.parent_path() / "taksor.ini");
    settings::WriteMainWindowSettings(files.Settings(), ToFile(v), ToFile(defaults_));
    const QSize screen = platform_.screenSize();
    QtForms forms(screen);
    settings::TFormStatesINI states(forms.Source(), program, screen.width(), screen.height());
    states.SaveStates(files.For(states.FileNameFor("")));
    files.Save();
}

} // namespace taksor::window
