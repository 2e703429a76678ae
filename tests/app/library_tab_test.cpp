// The Library tab in the App's frame: the show's media folder listed and measured, a double-click
// that puts a file into the selected shot, and ticked files moved to the Trash after the question.
#include "app/library/media_library.h"
#include "fakes.h"
#include "headless.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

namespace fs = std::filesystem;

const app::ui::DrawnItem* row_named(const Headless& ui, const std::string& name) {
    for (const auto& item : ui.drawn.items)
        if (item.kind == "row" && item.label == name) return &item;
    return nullptr;
}

}  // namespace

TEST(LibraryTab, ListsMeasuresUsesAndTrashesTheShowsMedia) {
    test_support::TempDir media, data;
    test_support::ScopedEnv trash_home("XDG_DATA_HOME", data.path().string());
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    const fs::path folder = media / "Untitled";
    fs::create_directories(folder / "clips");
    library_test::make_clip(folder / "clips/intro.mp4", 320, 180, 2);
    library_test::make_picture(folder / "wide.png", 400, 100);
    test_support::write_file(folder / "notes.txt", "words");

    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        const auto* clip = row_named(ui, "intro");
        return clip && clip->value == "16:9 | ✓ Fills | 0:02 | —";
    })) << "the clip listed and measured";
    EXPECT_TRUE(ui.drawn.has("[📚 Library]")) << "the Library is the side panel's tab without a selected shot";
    EXPECT_EQ(row_named(ui, "wide")->value, "Banner | Banner | — | —");
    EXPECT_EQ(row_named(ui, "notes")->value, "Text | — | — | —");
    EXPECT_TRUE(fs::exists(folder / ".korvane-media-info.json"));

    // A double-click on a file puts it into the selected shot.
    auto& show = rig.app->show();
    show.layers.at(0).shots.push_back(app::Shot::make("old clip", show::SourceType::Video, (folder / "old-clip.mp4").string()));
    show.selection = app::BuildSelection::of_shot(0, 0);
    rig.app->show_side_tab(app::SideTab::Library);
    ui.frame(*rig.app, {"📚 Library"});
    ui.frame(*rig.app, {"double-click:intro"});
    const auto& shot = show.layers.at(0).shots.at(0);
    EXPECT_EQ(shot.source_ref, (folder / "clips/intro.mp4").string());
    EXPECT_EQ(shot.name, "intro") << "a name that followed its file follows the new one";
    EXPECT_EQ(rig.app->status().history.back().text, "old clip now plays intro");

    // A video shot lists only videos: with no shot selected every file is listed again.
    EXPECT_EQ(row_named(ui, "wide"), nullptr);
    show.selection = {};
    ui.frame(*rig.app);

    // Ticked, asked, moved: the file and its .trashinfo are in the Trash.
    ui.frame(*rig.app, {"tick:wide"});
    ui.frame(*rig.app, {"🗑 Delete Selected (1)"});
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.has("\"wide.png\" will be moved to the Trash."));
    ui.frame(*rig.app, {"Move to Trash"});
    EXPECT_EQ(rig.app->status().history.back().text, "Moved 1 file to the Trash.");
    EXPECT_FALSE(fs::exists(folder / "wide.png"));
    EXPECT_TRUE(fs::exists(data / "Trash/files/wide.png"));
    EXPECT_TRUE(fs::exists(data / "Trash/info/wide.png.trashinfo"));
    ui.frame(*rig.app);
    EXPECT_EQ(row_named(ui, "wide"), nullptr);
}
