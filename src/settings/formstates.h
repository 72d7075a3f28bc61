// Window placement memory: the position, size and state of the
// application's forms, one INI section per form named after it.
#pragma once

#include "settings/inifile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace taksor::settings {

enum class WindowState { Normal, Minimized, Maximized };

// Border styles, as numbered by the placement rules.
enum BorderStyle {
    kNoBorder = 0,
    kSingleBorder = 1,
    kSizeableBorder = 2,
    kDialogBorder = 3,
    kToolWindowBorder = 4,
    kSizeableToolWindowBorder = 5
};

// What the placement memory needs of one form; the window adapts to it.
class Form {
public:
    virtual ~Form() = default;
    virtual std::string Name() const = 0;
    virtual int Tag() const = 0;
    virtual WindowState State() const = 0;
    virtual void SetState(WindowState state) = 0;
    // True when Top, Left, Width and Height give the normal bounds in any
    // state, so that a save need not bring the window to the normal state
    // first (where the window manager changes states asynchronously, the
    // bounds read right after asking would still be the maximized ones).
    virtual bool ReportsNormalBounds() const { return false; }
    // Outer bounds (frame included) in screen pixels.
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetTop(int v) = 0;
    virtual void SetLeft(int v) = 0;
    virtual void SetWidth(int v) = 0;
    virtual void SetHeight(int v) = 0;
    virtual int Border() const = 0;
    // Centred on the screen when first shown, or at its designed position.
    virtual void SetPositionCentred(bool centred) = 0;
};

// The forms owned by the application, in the order it holds them.
using FormSource = std::function<std::vector<Form*>()>;

class FormStates {
public:
    static constexpr int kExcludedTag = 227;

    FormStates(FormSource forms, std::filesystem::path programPath, int screenWidth, int screenHeight);

    std::vector<std::string> FormNames;

    void CollectForms();
    // Every form's placement, into or out of a file the caller opened
    // (FileNameFor names it) and saves.
    void SaveStates(IniFile& ini);
    void LoadStates(const IniFile& ini);
    void SaveFormState(IniFile& ini, const std::string& name);
    void LoadFormState(const IniFile& ini, const std::string& name);

    // The name less its last three characters, followed by ext.
    static std::string ReplaceExt(const std::string& name, const std::string& ext);
    // The file used for a given name (empty: derived from the program file).
    std::filesystem::path FileNameFor(const std::string& given) const;

private:
    Form* FindForm(const std::string& name) const;

    FormSource forms_;
    std::filesystem::path programPath_;
    int screenWidth_, screenHeight_;
};

// Where the program's INI files live: the program's folder, or the user's
// configuration folder when the program's folder cannot be written or the
// program runs from an installation (installed). Returns the program path
// to derive names from.
std::filesystem::path EffectiveProgramPath(const std::filesystem::path& programPath,
                                           const std::filesystem::path& userConfigFolder, bool installed = false);

} // namespace taksor::settings
