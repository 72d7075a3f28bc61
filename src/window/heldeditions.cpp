#include "heldeditions.h"

#include "editions/classificationdata.h"
#include "editions/counterparts.h"
#include "editions/programeditions.h"
#include "window/classificationsource.h"

#include <QFileInfo>

#include <algorithm>
#include <string_view>
#include <utility>

namespace taksor::window {

HeldEditions::HeldEditions(std::unique_ptr<ClassificationData> data, EditionOrigins origins)
    : builtin_(std::move(origins.builtin)), data_(std::move(data)), folder_(origins.dataFolder),
      commandLineFolder_(!origins.dataFolder.isEmpty()) {}

HeldEditions::~HeldEditions() = default;

std::optional<QString> HeldEditions::FolderAtStart() const {
    // The folder the command line gives wins over the one last opened.
    if (commandLineFolder_ || !folderSetting_ || folderSetting_->isEmpty() || builtin_.empty()) return std::nullopt;
    return *folderSetting_;
}

QString HeldEditions::PickerStart(const Platform& platform) const {
    if (!folder_.isEmpty()) return folder_;
    if (folderSetting_ && !folderSetting_->isEmpty()) return *folderSetting_;
    const QString downloads = platform.downloadsFolder ? platform.downloadsFolder() : QString();
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir()) return downloads;
    return platform.documentsFolder ? platform.documentsFolder() : QString();
}

void HeldEditions::HoldFolder(OpenedFolder& opened, bool chosen) {
    std::vector<data::EditionSource> sources = editions::ProgramEditions(opened.editions, builtin_);
    // ProgramEditions puts the folder's editions first, in their order.
    Hold(std::make_unique<ClassificationData>(std::move(sources), std::move(opened.tables)), std::move(opened.editions),
         opened.folder, chosen);
    if (chosen) folderSetting_ = opened.folder;
}

bool HeldEditions::ChooseBuiltin() {
    if (builtin_.empty()) return false;
    // Chosen while they are shown, they stay.
    if (folder_.isEmpty() && (!folderSetting_ || folderSetting_->isEmpty())) return false;
    folderSetting_ = QString();
    return !folder_.isEmpty();
}

void HeldEditions::HoldBuiltin() {
    Hold(std::make_unique<ClassificationData>(builtin_, std::vector<std::unique_ptr<data::Edition>>{}), {}, QString(),
         false);
}

void HeldEditions::Hold(std::unique_ptr<ClassificationData> data, std::vector<data::LoadedEdition> storage,
                        const QString& folder, bool showFolders) {
    const std::string shown = data_->Info().id;
    const std::size_t folders = storage.size();
    data_ = std::move(data);
    // The old images go only after the tables read from them.
    folderEditions_ = std::move(storage);
    folder_ = folder;
    // A folder just opened shows its own newest edition (of its first
    // classification; its editions come first). Otherwise the edition shown
    // stays where the new ones hold it, else the newest of the first
    // classification, as the switch shows them.
    const std::vector<const data::EditionInfo*> held = data_->Editions();
    const std::size_t among = showFolders && folders > 0 ? std::min(folders, held.size()) : held.size();
    const data::EditionInfo* newest = held.front();
    for (std::size_t i = 0; i < among; ++i)
        if (std::string_view(held[i]->classification) == held.front()->classification && held[i]->year > newest->year)
            newest = held[i];
    if ((showFolders && folders > 0) || !data_->Select(shown))
        if (!data_->Select(newest->id)) data_->Open();
}

std::optional<std::string> HeldEditions::Switch(const std::string& id, const std::string& code) {
    const data::Edition& before = data_->Tables();
    if (!data_->Select(id)) return std::nullopt;
    const std::vector<editions::Counterpart> counterparts = editions::Counterparts(before, data_->Tables(), code);
    return counterparts.empty() ? std::string() : counterparts.front().position.code;
}

std::optional<HeldEditions::ShownIn> HeldEditions::ShowIn(const std::string& id, const std::string& code) {
    const data::Edition* to = data_->EditionTables(id);
    if (code.empty() || !to || id == data_->Info().id) return std::nullopt;
    const data::Edition& from = data_->Tables();
    const std::vector<editions::Counterpart> counterparts = editions::Counterparts(from, *to, code);
    if (counterparts.empty()) return std::nullopt;
    // One counterpart is shown in the tree; several are listed by a search.
    ShownIn shown{to->Info().id, counterparts.front().position.code, std::string()};
    if (counterparts.size() > 1)
        shown.search = editions::CounterpartsSearch(from.Info(), to->Info(), code, counterparts);
    return shown;
}

} // namespace taksor::window
