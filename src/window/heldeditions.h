// The editions the window holds, the one of them it shows, and where they
// come from: the program's built-in editions, or those of a folder of the
// office's files opened beside them, and the folder the settings file
// keeps. No widgets: the window clears what reads the tables before they
// are replaced and shows what is held after.
#pragma once

#include "data/builtin.h"
#include "window/platform.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace taksor::editions { class ClassificationData; }
namespace taksor::data { struct LoadedEdition; }

namespace taksor::window {

struct OpenedFolder;
using editions::ClassificationData;

// Where the editions given to the window come from: the program's built-in
// editions (offered again after a folder's), and the data folder given on
// the command line, whose editions are the ones given (it wins over the
// folder the settings file names).
struct EditionOrigins {
    std::vector<data::EditionSource> builtin; // none: the editions given are the built-in ones
    QString dataFolder;
};

class HeldEditions {
public:
    HeldEditions(std::unique_ptr<ClassificationData> data, EditionOrigins origins);
    ~HeldEditions();

    ClassificationData& Data() const { return *data_; }
    // The folder whose editions are held; empty for the built-in ones.
    const QString& Folder() const { return folder_; }
    // There are built-in editions to go back to.
    bool BuiltinHeld() const { return !builtin_.empty(); }
    // [Options] DataFolder: the folder last opened, or empty once the
    // built-in editions were chosen; none while neither is known.
    const std::optional<QString>& FolderSetting() const { return folderSetting_; }
    void SetFolderSetting(const QString& folder) { folderSetting_ = folder; }
    // The folder the settings file names, to open at the start: none where
    // the command line gave one or there are no built-in editions to keep.
    std::optional<QString> FolderAtStart() const;
    // Where the folder picker starts: the folder shown, else the one last
    // opened, else where the user's downloads go (the office's files come
    // from its web site), else the documents folder.
    QString PickerStart(const Platform& platform) const;

    // Holds a folder's editions (first) beside the built-in ones, in place
    // of those held. One the user chose shows its own newest edition and is
    // kept in the settings file; otherwise the edition shown stays where
    // they hold it.
    void HoldFolder(OpenedFolder& opened, bool chosen);
    // The built-in editions chosen: a folder kept in the settings file is
    // no longer opened; true when a folder's editions are held, which
    // HoldBuiltin then replaces.
    bool ChooseBuiltin();
    void HoldBuiltin();

    // The counterpart's code in the edition of this id of a code in the one
    // shown (the first of several; empty for none), once that edition is
    // shown; none for an id not held, which changes nothing.
    std::optional<std::string> Switch(const std::string& id, const std::string& code);
    // How a code of the edition shown is shown in the edition of this id:
    // that edition's id as held, the code of its (first) counterpart there,
    // and the search that lists them where there are several. None where it
    // has none there, or the id is not held or is the one shown.
    struct ShownIn {
        std::string edition;
        std::string locate;
        std::string search;
    };
    std::optional<ShownIn> ShowIn(const std::string& id, const std::string& code);

private:
    // Puts the tables in place of those held, their images held by storage
    // (the folder's editions, which come first) or outliving the window.
    void Hold(std::unique_ptr<ClassificationData> data, std::vector<data::LoadedEdition> storage, const QString& folder,
              bool showFolders);

    std::vector<data::EditionSource> builtin_;        // the program's built-in editions
    std::vector<data::LoadedEdition> folderEditions_; // the images of a folder's editions held
    std::unique_ptr<ClassificationData> data_;        // goes before the images it is read from
    QString folder_;                                  // their folder; empty: the built-in ones
    std::optional<QString> folderSetting_;
    bool commandLineFolder_ = false;
};

} // namespace taksor::window
