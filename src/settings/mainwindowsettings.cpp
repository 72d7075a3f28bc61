#include "mainwindowsettings.h"

#include "data/edition.h"
#include "data/pattern.h"

#include <system_error>

namespace taksor::settings {
namespace {

// Names of one file: the same text, the same file on disk, or (where file
// names ignore case, as on Windows) the same text but for case.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto na = a.lexically_normal(), nb = b.lexically_normal();
    if (na == nb) return true;
#ifdef _WIN32
    if (data::EqualsNoCase(na.generic_string(), nb.generic_string())) return true;
#endif
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

MainWindowSettings ReadMainWindowSettings(const IniFile& ini, bool collapseOthers, bool ignoreDiacritics,
                                          bool eachWord) {
    MainWindowSettings s;
    s.lastSearch = ini.ReadText("Main", "Last", "");
    s.lastFolder = ini.ReadText("Main", "LastFolder", "");
    s.collapseOthers = ini.ReadBool("Options", "cbCollapseOthers", collapseOthers);
    s.ignoreDiacritics = ini.ReadBool("Options", "cbIgnoreDiacritics", ignoreDiacritics);
    s.edition = ini.ReadText("Options", "Edition", "");
    s.eachWord = ini.ReadBool("Options", "cbEachWord", eachWord);
    return s;
}

void WriteMainWindowSettings(IniFile& ini, const MainWindowSettings& values) {
    ini.WriteText("Main", "Last", values.lastSearch);
    ini.WriteText("Main", "LastFolder", values.lastFolder);
    ini.WriteBool("Options", "cbCollapseOthers", values.collapseOthers);
    ini.WriteBool("Options", "cbIgnoreDiacritics", values.ignoreDiacritics);
    if (!values.edition.empty() &&
        (values.edition != data::DefaultEdition().id || ini.KeyExists("Options", "Edition")))
        ini.WriteText("Options", "Edition", values.edition);
    // Written only when on, or when the file names it already: the file of a
    // window that never used the option stays as it was.
    if (values.eachWord || ini.KeyExists("Options", "cbEachWord"))
        ini.WriteBool("Options", "cbEachWord", values.eachWord);
}

SettingsFiles::SettingsFiles(std::filesystem::path settingsFile) {
    files_.emplace_back(std::move(settingsFile));
}

IniFile& SettingsFiles::For(const std::filesystem::path& file) {
    for (IniFile& f : files_)
        if (SameFile(f.FileName(), file)) return f;
    return files_.emplace_back(file);
}

void SettingsFiles::Save() {
    for (IniFile& f : files_) f.Save();
}

} // namespace taksor::settings
