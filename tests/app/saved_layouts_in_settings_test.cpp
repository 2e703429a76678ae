// Layouts of the operator's own through the App that holds the settings: a group saved as a
// layout is in settings.json at once with Mine shown, one deleted is gone from it, and a save or
// delete the file could not take leaves the App's settings and the file as they were.
#include "app/build/build_desk.h"
#include "app/build/saved_layouts.h"
#include "app/show/show_model.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace app_test;

namespace {

namespace fs = std::filesystem;

struct LayoutsRig : Rig {
    LayoutsRig() : Rig(settings::AppSettings{}) {}
    app::BuildDesk& build() { return app->build(); }
    const settings::AppSettings& held() { return *build().app_settings(); }
    // What the file holds now, read as the next run would.
    settings::AppSettings on_disk() {
        settings::SettingsFile again(folder.path() / "settings.json", keyring);
        return again.load_without_credentials();
    }
    std::string last_status() const { return app->status().history.empty() ? "" : app->status().history.back().text; }
    // settings.json as a folder with something in it: no save can put a file in its place.
    void block_the_file() {
        fs::remove(folder.path() / "settings.json");
        fs::create_directories(folder.path() / "settings.json" / "kept");
    }
    void unblock_the_file() { fs::remove_all(folder.path() / "settings.json"); }
};

TEST(SavedLayoutsInSettings, ASavedOrDeletedLayoutIsWrittenAtOnceAndAFailedWriteChangesNothing) {
    LayoutsRig rig;
    rig.build().set_build_mode(true);
    rig.build().apply_layout_choice(app::LayoutSource::BuiltIn, 4, std::nullopt);  // "Side by side"
    ASSERT_EQ(rig.app->show().layout_groups.size(), 1u);
    const auto group = rig.app->show().layout_groups.front().id;

    rig.build().save_group_as_layout(group, "Two up");
    ASSERT_EQ(rig.held().my_layouts.size(), 1u);
    EXPECT_EQ(rig.held().layout_set, show::LayoutSet::Mine);
    auto disk = rig.on_disk();
    ASSERT_EQ(disk.my_layouts.size(), 1u);
    EXPECT_EQ(disk.my_layouts[0].name, "Two up");
    EXPECT_EQ(disk.my_layouts[0].boxes.size(), 2u);
    EXPECT_EQ(disk.layout_set, show::LayoutSet::Mine);

    rig.build().show_layout_set(show::LayoutSet::General);
    EXPECT_EQ(rig.on_disk().layout_set, show::LayoutSet::General) << "the chooser's set is kept at once";

    rig.block_the_file();
    rig.build().save_group_as_layout(group, "Three up");
    EXPECT_EQ(rig.last_status(), "Layout \"Three up\" not saved: the settings file could not be written.");
    ASSERT_EQ(rig.held().my_layouts.size(), 1u);
    EXPECT_EQ(rig.held().my_layouts[0].name, "Two up");
    EXPECT_EQ(rig.held().layout_set, show::LayoutSet::General);
    rig.build().delete_saved_layout(0);
    EXPECT_EQ(rig.last_status(), "Layout \"Two up\" not deleted: the settings file could not be written.");
    EXPECT_EQ(rig.held().my_layouts.size(), 1u);

    rig.unblock_the_file();
    rig.build().delete_saved_layout(0);
    EXPECT_EQ(rig.last_status(), "Layout \"Two up\" deleted from Mine. Groups made with it stay.");
    EXPECT_TRUE(rig.held().my_layouts.empty());
    EXPECT_TRUE(rig.on_disk().my_layouts.empty());
}

}  // namespace
