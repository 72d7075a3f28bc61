// The main window's settings as the window reads them at its start and
// writes them at its close: its own options, and the placement of its forms
// in the same file, each file read once and written once.
#pragma once

#include "common/fileencoding.h"
#include "settings/inifile.h"

#include <filesystem>
#include <list>
#include <optional>
#include <string>

namespace taksor::settings {

// The options the window keeps besides its placement. Texts are in code
// page 1250, as they stand in the file.
struct MainWindowSettings {
    std::string lastSearch;        // [Main] Last
    std::string lastFolder;        // [Main] LastFolder
    bool collapseOthers = false;   // [Options] cbCollapseOthers
    bool ignoreDiacritics = false; // [Options] cbIgnoreDiacritics
    bool eachWord = false;         // [Options] cbEachWord, written only when on or already there
    // [Options] cbExactOnly: the search without its further block of word
    // forms; written only when on or already there.
    bool exactOnly = false;
    // [Options] Edition: the id of the edition shown ("2015"); empty when
    // the file names none. Written only when it is not the default edition
    // or the file names one already, so that the file of a window that
    // always showed the default stays as it was.
    std::string edition{};
    // [Options] SaveEncoding ("cp1250" or "utf8"): the encoding of saved
    // files. Written only when it is not the default or already there.
    FileEncoding saveEncoding = SystemFileEncoding();
    // [Options] TreeShare: the tree panel's share of the window's width, in
    // thousandths. Written only when it is not the default or already there.
    int treeShare = kDefaultTreeShare;
    // [Options] TextScale: the size of the texts read in the window, in
    // percent of their design size. Written only when it is not the
    // default or already there.
    int textScale = kDefaultTextScale;
    // [Options] DetailsPane: whether the details pane under the results is
    // shown and its share of their height, in thousandths ("shown,300",
    // "hidden,300"). Written only when either is not the default or the
    // key is already there.
    bool detailsShown = false;
    int detailsShare = kDefaultDetailsShare;
    // [Options] DataFolder: the folder whose classifications the window
    // shows, empty for the built-in ones; nothing when the file names none.
    // Written only once a folder or the built-in classifications have been
    // chosen (or when the file names it already).
    std::optional<std::string> dataFolder{};

    // The tree panel's width at the window's design width: 232 of 672
    // pixels; shares outside the range read as this one.
    static constexpr int kDefaultTreeShare = 345;
    static constexpr int kMinTreeShare = 50, kMaxTreeShare = 950;
    static constexpr int kDefaultTextScale = 100;
    static constexpr int kMinTextScale = 50, kMaxTextScale = 300;
    static constexpr int kDefaultDetailsShare = 300;
    static constexpr int kMinDetailsShare = 50, kMaxDetailsShare = 900;
};

// The values in the file; a missing text reads as empty, a missing or
// unreadable value as the one in defaults (the window's own).
MainWindowSettings ReadMainWindowSettings(const IniFile& ini, const MainWindowSettings& defaults);
MainWindowSettings ReadMainWindowSettings(const IniFile& ini, bool collapseOthers, bool ignoreDiacritics,
                                          bool eachWord = false);
// defaults: the values that are not written unless the file names them.
void WriteMainWindowSettings(IniFile& ini, const MainWindowSettings& values, const MainWindowSettings& defaults = {});

// The settings file and any other file the placement memory names: one
// IniFile per file, so that two names of the same file share one copy.
class SettingsFiles {
public:
    explicit SettingsFiles(std::filesystem::path settingsFile);

    IniFile& Settings() { return files_.front(); }
    // The settings file's copy when the name stands for it, or a copy of
    // the named file kept here.
    IniFile& For(const std::filesystem::path& file);
    // Each file that was written, once, the settings file first; throws
    // IniError at the first that cannot be written.
    void Save();

private:
    std::list<IniFile> files_; // stable references
};

} // namespace taksor::settings
