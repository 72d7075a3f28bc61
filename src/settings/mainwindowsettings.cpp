/*
 * Moves the main window's options between an INI file and a MainWindowSettings value, and keeps
 * the set of INI files that one window uses. Reading checks the text of the numeric options and
 * falls back to the caller's defaults where it does not fit. Writing leaves most keys out of a
 * file that does not name them while their values are the defaults. Both work through IniFile's
 * copy in memory, so a change reaches the disk at SettingsFiles::Save().
 */
#include "mainwindowsettings.h"

#include "data/edition.h"
#include "common/casefold.h"

#include <string>
#include <system_error>

namespace taksor::settings {
namespace {

// Names of one file: the same text, the same file on disk, or (where file
// names ignore case, as on Windows) the same text but for case.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Normalizing works on the text alone, so "a/./b" and "a/b" match even before the file exists.
    const auto na = a.lexically_normal(), nb = b.lexically_normal();
    if (na == nb) return true;
#ifdef _WIN32
    if (EqualsNoCase(na.generic_string(), nb.generic_string())) return true;
#endif
    // Catches names that differ in text but lead to one file, as through a symbolic link. With the
    // error code a failed lookup does not throw, and the names then count as different files.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// A share in thousandths: digits only, within the range; else the default.
int ReadShare(const IniFile& ini, int def) {
    const std::string text = ini.ReadText("Options", "TreeShare", "");
    // Four digits at most keep std::stoi from overflowing, and the digit test keeps it from
    // throwing. "0345" reads as 345, "+345" gives the default, and "1000" passes here but fails
    // the range below.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return def;
    const int share = std::stoi(text);
    return share >= MainWindowSettings::kMinTreeShare && share <= MainWindowSettings::kMaxTreeShare ? share : def;
}

// A whole number of digits within the range; else the default.
int ReadNumber(const IniFile& ini, const char* key, int def, int min, int max) {
    const std::string text = ini.ReadText("Options", key, "");
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return def;
    const int value = std::stoi(text);
    return value >= min && value <= max ? value : def;
}

// The details pane's "shown,300" or "hidden,300"; anything else leaves the
// defaults.
void ReadDetailsPane(const IniFile& ini, MainWindowSettings& s, const MainWindowSettings& defaults) {
    // Both defaults go in first because every early return below must leave a complete pair. The
    // two parts are taken together or not at all: "shown,20" has a share under the minimum of 50,
    // so its "shown" is dropped too.
    s.detailsShown = defaults.detailsShown;
    s.detailsShare = defaults.detailsShare;
    const std::string text = ini.ReadText("Options", "DetailsPane", "");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return;
    const std::string state = text.substr(0, comma), share = text.substr(comma + 1);
    if ((state != "shown" && state != "hidden") || share.empty() || share.size() > 4 ||
        share.find_first_not_of("0123456789") != std::string::npos)
        return;
    const int value = std::stoi(share);
    if (value < MainWindowSettings::kMinDetailsShare || value > MainWindowSettings::kMaxDetailsShare) return;
    s.detailsShown = state == "shown";
    s.detailsShare = value;
}

} // namespace

MainWindowSettings ReadMainWindowSettings(const IniFile& ini, const MainWindowSettings& defaults) {
    MainWindowSettings s;
    s.lastSearch = ini.ReadText("Main", "Last", "");
    s.lastFolder = ini.ReadText("Main", "LastFolder", "");
    s.collapseOthers = ini.ReadBool("Options", "cbCollapseOthers", defaults.collapseOthers);
    s.ignoreDiacritics = ini.ReadBool("Options", "cbIgnoreDiacritics", defaults.ignoreDiacritics);
    // Takes no value from defaults: empty tells the caller that the file names no edition.
    s.edition = ini.ReadText("Options", "Edition", "");
    s.eachWord = ini.ReadBool("Options", "cbEachWord", defaults.eachWord);
    s.exactOnly = ini.ReadBool("Options", "cbExactOnly", defaults.exactOnly);
    s.saveEncoding = FileEncodingNamed(ini.ReadText("Options", "SaveEncoding", "")).value_or(defaults.saveEncoding);
    s.treeShare = ReadShare(ini, defaults.treeShare);
    s.textScale = ReadNumber(ini, "TextScale", defaults.textScale, MainWindowSettings::kMinTextScale,
                             MainWindowSettings::kMaxTextScale);
    ReadDetailsPane(ini, s, defaults);
    // The key test keeps "DataFolder=" (an empty text, the built-in classifications) apart from a
    // file without the key, which leaves the optional unset.
    if (ini.KeyExists("Options", "DataFolder")) s.dataFolder = ini.ReadText("Options", "DataFolder", "");
    return s;
}

MainWindowSettings ReadMainWindowSettings(const IniFile& ini, bool collapseOthers, bool ignoreDiacritics,
                                          bool eachWord) {
    MainWindowSettings defaults;
    defaults.collapseOthers = collapseOthers;
    defaults.ignoreDiacritics = ignoreDiacritics;
    defaults.eachWord = eachWord;
    return ReadMainWindowSettings(ini, defaults);
}

void WriteMainWindowSettings(IniFile& ini, const MainWindowSettings& values, const MainWindowSettings& defaults) {
    ini.WriteText("Main", "Last", values.lastSearch);
    ini.WriteText("Main", "LastFolder", values.lastFolder);
    ini.WriteBool("Options", "cbCollapseOthers", values.collapseOthers);
    ini.WriteBool("Options", "cbIgnoreDiacritics", values.ignoreDiacritics);
    // An empty edition is not written, so an id already in the file stays.
    if (!values.edition.empty() &&
        (values.edition != data::DefaultEdition().id || ini.KeyExists("Options", "Edition")))
        ini.WriteText("Options", "Edition", values.edition);
    // Written only when on, or when the file names it already: the file of a
    // window that never used the option stays as it was.
    if (values.eachWord || ini.KeyExists("Options", "cbEachWord"))
        ini.WriteBool("Options", "cbEachWord", values.eachWord);
    if (values.exactOnly || ini.KeyExists("Options", "cbExactOnly"))
        ini.WriteBool("Options", "cbExactOnly", values.exactOnly);
    if (values.saveEncoding != defaults.saveEncoding || ini.KeyExists("Options", "SaveEncoding"))
        ini.WriteText("Options", "SaveEncoding", FileEncodingName(values.saveEncoding));
    // The key test matters when a value returns to its default: with 400 in the file and 345
    // chosen again, skipping the write would bring 400 back at the next start.
    if (values.treeShare != defaults.treeShare || ini.KeyExists("Options", "TreeShare"))
        ini.WriteText("Options", "TreeShare", std::to_string(values.treeShare));
    if (values.textScale != defaults.textScale || ini.KeyExists("Options", "TextScale"))
        ini.WriteText("Options", "TextScale", std::to_string(values.textScale));
    // One key holds both values, so a change to either writes the pair.
    if (values.detailsShown != defaults.detailsShown || values.detailsShare != defaults.detailsShare ||
        ini.KeyExists("Options", "DetailsPane"))
        ini.WriteText("Options", "DetailsPane", std::string(values.detailsShown ? "shown," : "hidden,") +
                                                    std::to_string(values.detailsShare));
    // An unset folder leaves the key as it is; nothing here removes it.
    if (values.dataFolder) ini.WriteText("Options", "DataFolder", *values.dataFolder);
}

// Settings() returns the front of the list, so the settings file must go in first and stay there.
SettingsFiles::SettingsFiles(std::filesystem::path settingsFile) {
    files_.emplace_back(std::move(settingsFile));
}

// The returned reference stays valid as later calls add files, since a list does not move its
// elements.
IniFile& SettingsFiles::For(const std::filesystem::path& file) {
    for (IniFile& f : files_)
        if (SameFile(f.FileName(), file)) return f;
    return files_.emplace_back(file);
}

// When one file throws, those before it are already saved and those after it keep their writes in
// memory. Calling again skips the saved ones, as IniFile::Save() writes only when something is
// unsaved.
void SettingsFiles::Save() {
    for (IniFile& f : files_) f.Save();
}

} // namespace taksor::settings
