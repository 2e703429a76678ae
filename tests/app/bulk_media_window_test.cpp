// The "📦 Bulk Media" window in the App's frame: opened from the Library tab, its files listed and
// measured, three ticked rows copied into the show (which the Library tab then lists), a file's
// name committed when another is selected, and a file moved to the Trash in two clicks.
#include "app/bulk_media/bulk_media_desk.h"
#include "app/build/build_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/bulk_media/bulk_media_state.h"
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "fakes.h"
#include "headless.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

namespace fs = std::filesystem;

const app::ui::DrawnItem* drawn_item(const Headless& ui, const std::string& kind, const std::string& label) {
    for (const auto& item : ui.drawn.items)
        if (item.kind == kind && item.label == label) return &item;
    return nullptr;
}

}  // namespace

TEST(BulkMediaWindow, OpensFromTheLibraryCopiesTickedFilesAndTrashesInTwoClicks) {
    test_support::TempDir media, bulk, data;
    test_support::ScopedEnv trash_home("XDG_DATA_HOME", data.path().string());
    fs::create_directories(bulk / "Video");
    fs::create_directories(bulk / "Pictures");
    fs::create_directories(bulk / "Audio");
    library_test::make_clip(bulk / "Video/opening.mp4", 320, 180, 2);
    library_test::make_picture(bulk / "Pictures/wide.png", 400, 100);
    library_test::make_picture(bulk / "Pictures/square.png", 200, 200);
    library_test::make_sound(bulk / "Audio/tone.wav", 1);
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    settings.bulk_media_folder = bulk.path().string();
    const fs::path show_folder = media / "Untitled";

    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    auto& app = *rig.app;
    // The Library is Build's: Show's compact strip has none.
    app.build().set_build_mode(true);
    ui.frame(app);
    ui.frame(app, {"📚 Library"});
    ui.frame(app, {"📦 Bulk Media…"});
    ASSERT_TRUE(app.bulk_media_desk().bulk_media().open);
    ASSERT_TRUE(ui.frames_until(app, [&] {
        return !app.library_desk().media_library().bulk_busy() && drawn_item(ui, "row", "tone") && drawn_item(ui, "row", "opening");
    }, std::chrono::seconds(30))) << "the folder is listed and measured";
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("📦 Bulk Media"));
    EXPECT_TRUE(ui.drawn.has("4 of 4 files"));
    EXPECT_EQ(drawn_item(ui, "row", "wide")->value, "Banner | —");
    EXPECT_TRUE(drawn_item(ui, "row", "opening")->value.starts_with("16:9 | ")) << drawn_item(ui, "row", "opening")->value;
    const auto* copy_none = ui.drawn.find("⬇ Copy 0 to this show's Media Library");
    ASSERT_TRUE(copy_none);
    EXPECT_FALSE(copy_none->enabled);

    for (const char* name : {"bulk tick:opening", "bulk tick:wide", "bulk tick:square"}) ui.frame(app, {name});
    ui.frame(app, {"⬇ Copy 3 to this show's Media Library"});
    EXPECT_EQ(app.bulk_media_desk().bulk_media().notice, "Copied 3 files into the Media Library.");
    EXPECT_TRUE(app.bulk_media_desk().bulk_media().window.ticked.empty());
    EXPECT_TRUE(fs::exists(show_folder / "opening.mp4") && fs::exists(show_folder / "wide.png") &&
                fs::exists(show_folder / "square.png"));
    ASSERT_TRUE(ui.frames_until(app, [&] {
        const auto& items = app.library_desk().media_library().tab.items;
        return items.size() == 3;
    }, std::chrono::seconds(30))) << "the Library tab lists the copies";
    // The rows the show now has are marked.
    ASSERT_TRUE(ui.frames_until(app, [&] {
        const auto& w = app.bulk_media_desk().bulk_media().window;
        const auto* e = w.entry_of(bulk / "Video/opening.mp4");
        return e && e->in_show;
    }, std::chrono::seconds(10)));

    // Selecting a file shows it; a name typed for it is kept when another file is selected.
    ui.frame(app, {"bulk click:tone"});
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("File size"));
    ui.drawn.type = {{"bulk_name", "  Test tone "}};
    ui.frame(app);
    ui.frame(app, {"bulk click:square"});
    ASSERT_TRUE(ui.frames_until(app, [&] { return app.library_desk().media_library().bulk.index.name_of(bulk / "Audio/tone.wav").has_value(); },
                                std::chrono::seconds(5)));
    EXPECT_EQ(*app.library_desk().media_library().bulk.index.name_of(bulk / "Audio/tone.wav"), "Test tone");

    // The Trash takes two clicks.
    ui.frame(app, {"🗑 Move to Trash…"});
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("Move \"square.png\" to the Trash?"));
    EXPECT_TRUE(fs::exists(bulk / "Pictures/square.png"));
    ui.frame(app, {"🗑 Move to Trash"});
    EXPECT_EQ(app.status().history.back().text, "Moved square.png to the Trash");
    EXPECT_FALSE(fs::exists(bulk / "Pictures/square.png"));
    EXPECT_TRUE(fs::exists(data / "Trash/files/square.png"));
}

// The folder row above the body: "not set" and the prompt without a folder; with one, its
// path and 🔄 Scan listing it again; and a
// double-click on the detail pane's picture opens the "Preview" window, whose close forgets it.
TEST(BulkMediaWindow, TheFolderRowScansAndTheDetailPictureOpensAPreviewWindow) {
    test_support::TempDir media, bulk;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    auto& app = *rig.app;
    app.edit_settings().bulk_media_folder.reset();  // the first run's default folder taken away
    app.bulk_media_desk().open_bulk_media();
    ui.frame(app);
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("not set"));
    EXPECT_TRUE(ui.drawn.has("Choose a folder to keep your media in."));
    ASSERT_TRUE(ui.drawn.find("🔄 Scan"));
    EXPECT_FALSE(ui.drawn.find("🔄 Scan")->enabled) << "no folder to scan";
    EXPECT_FALSE(drawn_item(ui, "row", "wide"));

    fs::create_directories(bulk / "Pictures");
    library_test::make_picture(bulk / "Pictures/wide.png", 400, 100);
    auto& s = app.edit_settings();
    s.bulk_media_folder = bulk.path().string();
    s.mask_private_info = false;
    ui.frame(app);  // the window lists the folder the setting names now
    ASSERT_TRUE(ui.frames_until(app, [&] { return !app.library_desk().media_library().bulk_busy() && drawn_item(ui, "row", "wide"); },
                                std::chrono::seconds(30)));
    EXPECT_TRUE(ui.drawn.has(bulk.path().string())) << "the folder, in full without the privacy setting";
    ASSERT_TRUE(ui.drawn.find("🔄 Scan")->enabled);
    const auto listed = app.library_desk().media_library().bulk.listing_id;
    ui.frame(app, {"🔄 Scan"});
    ASSERT_TRUE(ui.frames_until(app, [&] { return app.library_desk().media_library().bulk.listing_id != listed && !app.library_desk().media_library().bulk_busy(); },
                                std::chrono::seconds(30))) << "the folder is listed again";

    ui.frame(app, {"bulk click:wide"});
    ui.frame(app);
    ui.drawn.double_press = {"preview picture"};
    ui.frame(app);
    ASSERT_TRUE(app.bulk_media_desk().bulk_media().window.preview_path);
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("Preview"));
    app.bulk_media_desk().close_bulk_media();  // the Preview window stays without the Bulk Media window
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("Preview"));
    fs::remove(bulk / "Pictures/wide.png");
    app.bulk_media_desk().open_bulk_media();
    app.bulk_media_desk().rescan_bulk_media();
    ASSERT_TRUE(ui.frames_until(app, [&] { return !app.bulk_media_desk().bulk_media().window.preview_path.has_value(); }, std::chrono::seconds(30)))
        << "a file that left the folder closes its Preview";
}
