// The editions the window holds, without a window: which folder the start
// opens, and what choosing the built-in editions changes.
#include "editions/classificationdata.h"
#include "window/heldeditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace taksor::window {
namespace {

// Makes the holder under test from strings and the built-in sources alone. The classification data
// is the same in both cases; builtinHeld decides only whether origins lists those sources, and an
// empty commandLineFolder stands for no folder given.
std::unique_ptr<HeldEditions> Held(bool builtinHeld, const QString& commandLineFolder) {
    std::vector<data::EditionSource> builtin = data::BuiltinEditions();
    auto data = std::make_unique<ClassificationData>(builtin, std::vector<std::unique_ptr<data::Edition>>{});
    EditionOrigins origins;
    if (builtinHeld) origins.builtin = builtin;
    origins.dataFolder = commandLineFolder;
    return std::make_unique<HeldEditions>(std::move(data), std::move(origins));
}

TEST(HeldEditions, TheStartOpensTheFolderKeptOnlyWithBuiltinOnesToFallBackTo) {
    struct Case {
        bool builtinHeld;
        QString commandLineFolder;
        std::optional<QString> setting;
        std::optional<QString> opened;
    } cases[] = {
        {true, "", "/data/pkwiu", "/data/pkwiu"},
        {true, "", "", std::nullopt},          // the built-in ones were chosen
        {true, "", std::nullopt, std::nullopt}, // none kept
        {true, "/given", "/data/pkwiu", std::nullopt},
        {false, "", "/data/pkwiu", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto held = Held(c.builtinHeld, c.commandLineFolder);
        // An empty setting and none at all are different cases: "" is stored, nullopt leaves the
        // setter uncalled.
        if (c.setting) held->SetFolderSetting(*c.setting);
        EXPECT_EQ(held->FolderAtStart(), c.opened) << c.commandLineFolder.toStdString();
    }
}

TEST(HeldEditions, ChoosingTheBuiltinOnesForgetsTheFolderKeptAndReplacesOnlyAFoldersEditions) {
    const auto held = Held(true, "");
    // The built-in editions are already in use, so nothing is replaced, and with no folder kept
    // the setting stays unset rather than turning into an empty string.
    EXPECT_FALSE(held->ChooseBuiltin());
    EXPECT_EQ(held->FolderSetting(), std::nullopt);
    held->SetFolderSetting("/gone");
    EXPECT_FALSE(held->ChooseBuiltin());
    // The result is still false, yet "/gone" gives way to an empty string, the value with which
    // the first test's second case opens no folder.
    EXPECT_EQ(held->FolderSetting(), QString());
    // A folder's editions held are replaced.
    const auto folderHeld = Held(true, "/given");
    folderHeld->SetFolderSetting("/kept");
    EXPECT_TRUE(folderHeld->ChooseBuiltin());
    EXPECT_EQ(folderHeld->FolderSetting(), QString());
    // Without built-in editions there is nothing to choose.
    const auto folderOnly = Held(false, "/given");
    folderOnly->SetFolderSetting("/kept");
    EXPECT_FALSE(folderOnly->ChooseBuiltin());
    // The refused choice must leave the setting alone, or the kept folder would be lost with
    // nothing to replace it.
    EXPECT_EQ(folderOnly->FolderSetting(), QString("/kept"));
}

} // namespace
} // namespace taksor::window
