/*
 * Carries window placement between the application's forms and an INI file. SaveStates and
 * LoadStates go through FormNames, collected on first use, and look each form up again by name, so
 * a form that has since gone is skipped. FormNames is not refreshed by itself: a form created
 * later is left out until CollectForms runs again. The IniFile belongs to the caller, and saving
 * here only changes it in memory. EffectiveProgramPath stands apart and settles which folder the
 * file names are derived from.
 */
#include "formstates.h"

#include "common/casefold.h"
#include "common/wholefile.h"

#include <system_error>

namespace taksor::settings {
namespace {

bool FolderWritable(const std::filesystem::path& folder) {
    return FolderTakesNewFiles(folder);
}

} // namespace

FormStates::FormStates(FormSource forms, std::filesystem::path programPath, int screenWidth, int screenHeight)
    : forms_(std::move(forms)), programPath_(std::move(programPath)), screenWidth_(screenWidth),
      screenHeight_(screenHeight) {}

// The extension is passed without its dot, since the old dot stays: "taksor.exe" with "ini" gives
// "taksor.ini". A name shorter than three characters yields ext alone.
std::string FormStates::ReplaceExt(const std::string& name, const std::string& ext) {
    return name.substr(0, name.size() >= 3 ? name.size() - 3 : 0) + ext;
}

std::filesystem::path FormStates::FileNameFor(const std::string& given) const {
    if (given.empty()) {
        // A program file with a three-letter extension ("taksor.exe") gives
        // "taksor.ini", shared with the settings; one without (as on Linux)
        // gets ".ini" appended, which names the same file.
        const std::string program = programPath_.string();
        // extension() counts the dot, so a size of 4 means three letters.
        if (programPath_.extension().string().size() == 4) return ReplaceExt(program, "ini");
        return program + ".ini";
    }
    // A given name beginning with "\" is relative to the program's folder.
    if (given.front() == '\\') return programPath_.parent_path() / given.substr(1);
    return given;
}

void FormStates::CollectForms() {
    FormNames.clear();
    for (Form* f : forms_())
        if (f->Tag() != kExcludedTag) FormNames.push_back(f->Name().substr(0, 255));
}

Form* FormStates::FindForm(const std::string& name) const {
    for (Form* f : forms_())
        if (EqualsNoCase(f->Name(), name)) return f;
    return nullptr;
}

void FormStates::SaveStates(IniFile& ini) {
    if (FormNames.empty()) CollectForms();
    for (const std::string& name : FormNames) SaveFormState(ini, name);
}

void FormStates::LoadStates(const IniFile& ini) {
    if (FormNames.empty()) CollectForms();
    for (const std::string& name : FormNames) LoadFormState(ini, name);
}

void FormStates::SaveFormState(IniFile& ini, const std::string& name) {
    Form* f = FindForm(name);
    if (!f) return;
    const WindowState state = f->State();
    // Unless the form reports its normal bounds in any state, it is brought to the normal state
    // while they are read. The state is taken beforehand, so that the original one is both put
    // back and written.
    const bool toggle = !f->ReportsNormalBounds();
    if (toggle) f->SetState(WindowState::Normal);
    const std::string section = f->Name();
    const int top = f->Top(), left = f->Left(), width = f->Width(), height = f->Height();
    if (toggle) f->SetState(state);
    ini.WriteInteger(section, "Top", top);
    ini.WriteInteger(section, "Left", left);
    ini.WriteInteger(section, "Width", width);
    ini.WriteInteger(section, "Height", height);
    ini.WriteText(section, "State",
                  state == WindowState::Normal ? "normal" : state == WindowState::Minimized ? "minimized" : "maximized");
}

void FormStates::LoadFormState(const IniFile& ini, const std::string& name) {
    Form* f = FindForm(name);
    if (!f) return;
    const std::string section = f->Name();
    // A section counts only when it holds a key; a bare header is treated like no section, and the
    // form is centred.
    if (!ini.SectionExists(section)) {
        f->SetPositionCentred(true);
        return;
    }
    f->SetPositionCentred(false);
    int top = ini.ReadInteger(section, "Top", f->Top());
    int left = ini.ReadInteger(section, "Left", f->Left());
    int width = f->Width(), height = f->Height();
    const int border = f->Border();
    // Forms with these two borders keep their present size, whatever the file says.
    if (border != kSingleBorder && border != kDialogBorder) {
        width = ini.ReadInteger(section, "Width", width);
        height = ini.ReadInteger(section, "Height", height);
    }
    // Tops and lefts beyond the screen are brought back by whole screen
    // sizes until they are no greater than the screen size (1081 on a
    // 1080-pixel screen gives 1, 2165 gives 5, 1080 stays); computed
    // directly rather than by repeated subtraction.
    if (screenHeight_ < height) height = screenHeight_;
    // Subtracting 1 before the remainder and adding it after keeps results within 1 to the screen
    // size, so 2160 on 1080 gives 1080, not 0. The check for a positive size also prevents
    // division by zero. Negative positions pass unchanged.
    if (screenHeight_ > 0 && top > screenHeight_) top = (top - 1) % screenHeight_ + 1;
    if (screenWidth_ < width) width = screenWidth_;
    if (screenWidth_ > 0 && left > screenWidth_) left = (left - 1) % screenWidth_ + 1;
    f->SetTop(top);
    f->SetLeft(left);
    f->SetWidth(width);
    f->SetHeight(height);
    const std::string state = ini.ReadText(section, "State", "normal");
    // A form saved minimized comes back normal, at the bounds just set. Any other unknown text
    // leaves the state as it is.
    if (state == "normal" || state == "minimized") f->SetState(WindowState::Normal);
    else if (state == "maximized") f->SetState(WindowState::Maximized);
}

std::filesystem::path EffectiveProgramPath(const std::filesystem::path& programPath,
                                           const std::filesystem::path& userConfigFolder, bool installed) {
    // With no user folder the program path is the only choice, even for an installation. The
    // folder is probed only when the program is not installed.
    if (userConfigFolder.empty() || (!installed && FolderWritable(programPath.parent_path()))) return programPath;
    // A failure to create the folder is not reported; the path into it is returned all the same.
    std::error_code ec;
    std::filesystem::create_directories(userConfigFolder, ec);
    return userConfigFolder / programPath.filename();
}

} // namespace taksor::settings
