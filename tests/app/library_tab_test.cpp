// The Library tab in the App's frame: the show's media folder listed and measured, a double-click
// that puts a file into the selected shot, and ticked files moved to the Trash after the question.
#include "app/bulk_media/bulk_media_desk.h"
#include "app/build/build_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/show/edited_copies.h"
#include "app/bulk_media/bulk_media_state.h"
#include "app/library/library_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/library/media_library.h"
#include "app/library/picture_work.h"
#include "app/library/poster_shelf.h"
#include "app/library/trim_work.h"
#include "app/show/live_frame_files.h"
#include "app/show/show_model.h"
#include "app/ui/texture_cache.h"
#include "fakes.h"
#include "headless.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"
#include "library/cache_folders.h"
#include "library/still_pictures.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>

using namespace app_test;

namespace {

namespace fs = std::filesystem;

const app::ui::DrawnItem* row_named(const Headless& ui, const std::string& name) {
    for (const auto& item : ui.drawn.items)
        if (item.kind == "row" && item.label == name) return &item;
    return nullptr;
}

}  // namespace

namespace {

// The Library is Build's: Show's compact side strip has none.
void open_library(app_test::Rig& rig) {
    rig.app->build().set_build_mode(true);
    rig.app->picture_desk().show_side_tab(app::SideTab::Library);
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
    open_library(rig);
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        const auto* clip = row_named(ui, "intro");
        return clip && clip->value == "16:9 | ✓ Fills | 0:02 | —";
    })) << "the clip listed and measured";
    EXPECT_TRUE(ui.drawn.has("[📚 Library]")) << "the Library is the side panel's tab without a selected shot";
    EXPECT_EQ(row_named(ui, "wide")->value, "Banner | Banner | — | —");
    EXPECT_EQ(row_named(ui, "notes")->value, "Text | — | — | —");
    // Saved once the pass has ended, which the frame may see a frame after the last measurement.
    EXPECT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return fs::exists(folder / ".korvane-media-info.json");
    }));

    // A double-click on a file puts it into the selected shot.
    auto& show = rig.app->show();
    show.add_shot(0, app::Shot::make("old clip", show::SourceType::Video, (folder / "old-clip.mp4").string()));
    show.select_shot(0, 0);
    rig.app->picture_desk().show_side_tab(app::SideTab::Library);
    ui.frame(*rig.app, {"📚 Library"});
    ui.frame(*rig.app, {"double-click:intro"});
    const auto& shot = show.layers.at(0).shots.at(0);
    EXPECT_EQ(shot.source_ref, (folder / "clips/intro.mp4").string());
    EXPECT_EQ(shot.name, "intro") << "a name that followed its file follows the new one";
    EXPECT_EQ(rig.app->status().history.back().text, "old clip now plays intro");

    // A video shot lists only videos: with no shot selected every file is listed again.
    EXPECT_EQ(row_named(ui, "wide"), nullptr);
    ui.escape(*rig.app);  // Build's Preview lets its box, and so the shot, go
    ASSERT_FALSE(show.selection().is_shot());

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

TEST(LibraryItemActions, ActionsWithNothingToWorkOnSaySoAndAFileForAGroupWaitsForAClick) {
    // The App's own show services, which take a text file's words to the Text tab.
    Rig rig(std::nullopt, {}, std::nullopt, [](app::Services& s) { s.show_services.reset(); });
    auto& app = *rig.app;
    const fs::path clip = "/media/clip.mp4", picture = "/media/still.png", words = "/media/words.txt";
    using namespace library_table::action;
    struct Case {
        library_table::LibraryAction action;
        const char* status;
        bool focus_kept;
        bool error = true;
    };
    // With no shot selected the Trim tab has nothing to cut for, and says so.
    const Case cases[] = {
        {Edit{clip, media::MediaKind::Video}, "Select the shot to trim this file for first.", false, false},
        {Edit{"/media/song.wav", media::MediaKind::Audio}, "Select the shot to trim this file for first.", false, false},
        {Edit{words, media::MediaKind::Text}, "\"words\": Couldn't read it: No such file or directory", false},
        {ToggleSlide{picture}, "Open a slideshow's slides first: 🖼 Edit slides… in its properties.", true, false},
    };
    for (const auto& c : cases) {
        (void)app.library_desk().focus_library_file(clip);
        app.library_desk().library_item_actions(c.action);
        ASSERT_FALSE(app.status().history.empty());
        EXPECT_EQ(app.status().history.back().text, c.status);
        EXPECT_EQ(app.status().history.back().is_error, c.error) << c.status;
        EXPECT_EQ(app.library_desk().media_library().tab.focused.has_value(), c.focus_kept)
            << c.status << ": an edit takes the file out of the Library's focus";
    }

    // No group at hand: the file waits for a click on a row or a box; a text file makes no part.
    app.library_desk().library_item_actions(AddAsPart{words, media::MediaKind::Text});
    EXPECT_FALSE(app.show().pending_pick());
    app.library_desk().library_item_actions(AddAsPart{clip, media::MediaKind::Video});
    ASSERT_TRUE(app.show().pending_pick());
    EXPECT_EQ(app.show().pending_pick()->path, clip.string());
    EXPECT_EQ(app.show().pending_pick()->kind, media::MediaKind::Video);
    EXPECT_EQ(app.status().history.back().text, "Click a layer row or a box to place it.");
    // The status row says what waits for its place until Cancel lets it go.
    Headless ui;
    rig.connect_now();
    let_media_scan_end([&] { ui.frame(app); }, ui.drawn);
    EXPECT_TRUE(ui.drawn.has("📍 clip: click an empty slot to add it, or a shot to replace its file · Esc to cancel"));
    ui.frame(app, {"Cancel"});
    EXPECT_FALSE(app.show().pending_pick());
    ui.frame(app);
    EXPECT_FALSE(ui.drawn.has("📍 clip: click an empty slot to add it, or a shot to replace its file · Esc to cancel"));
    app.library_desk().library_item_actions(AddAsPart{clip, media::MediaKind::Video});

    // A group pinned for building: the file becomes a new part of it, drafted with the file.
    app.show().drop_pending_pick();
    app::LayoutGroup group;
    group.name = "Panel";
    app.show().add_group(group);
    app.show().pin_group(group.id);
    app.library_desk().library_item_actions(AddAsPart{picture, media::MediaKind::Picture});
    EXPECT_FALSE(app.show().pending_pick());
    ASSERT_TRUE(app.show().shot_draft());
    EXPECT_EQ(app.show().shot_draft()->shot.source_type, show::SourceType::Image);
    EXPECT_EQ(app.show().shot_draft()->shot.source_ref, picture.string());
}

TEST(LibraryTab, TheInUseCellNamesTheFirstCueThatShowsTheShotElseItsRow) {
    test_support::TempDir media;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    const fs::path folder = media / "Untitled";
    fs::create_directories(folder);
    library_test::make_picture(folder / "logo.png", 64, 36);
    library_test::make_picture(folder / "card.png", 64, 36);

    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    open_library(rig);
    auto& show = rig.app->show();
    auto add = [&](std::size_t row, const char* name, const char* file) {
        show.add_shot(row, app::Shot::make(name, show::SourceType::Image, (folder / file).string()));
        return show.layers.at(row).shots.back().id;
    };
    add(0, "Logo", "logo.png");
    const auto card_off_air = add(0, "Card", "card.png");
    const auto card_live = add(1, "Card again", "card.png");
    app::Cue cue;
    cue.picks.push_back(app::CuePick{app::CuePick::Kind::Shot, card_off_air});
    {
        auto rundowns = show.rundowns;
        rundowns.resize(1);
        show.set_rundowns(std::move(rundowns));
    }
    app::edit_rundown_copy(show, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues = {app::Cue{}, cue}; });
    show.show_rundown(0);
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        const auto* card = row_named(ui, "card");
        return card && card->value.ends_with("| Cue 2 +1");
    })) << (row_named(ui, "card") ? row_named(ui, "card")->value : "no card row");
    EXPECT_TRUE(row_named(ui, "logo")->value.ends_with("| G1")) << row_named(ui, "logo")->value;

    // The shot on Program names the file, with its own badge: no cue shows it, so its row's tag.
    show.put_on_program(1, card_live);
    ui.frame(*rig.app);
    EXPECT_TRUE(row_named(ui, "card")->value.ends_with("| B1 +1")) << row_named(ui, "card")->value;
}

TEST(LibraryTab, ToolsRefreshMediaLibraryListsFilesAddedOutsideKorvane) {
    test_support::TempDir media;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    const fs::path folder = media / "Untitled";
    fs::create_directories(folder);
    library_test::make_picture(folder / "first.png", 32, 18);

    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    open_library(rig);
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return row_named(ui, "first") && !rig.app->library_desk().media_library().busy();
    }));
    library_test::make_picture(folder / "added.png", 32, 18);
    // The pointer stays over the bar, so the opened menu stays open.
    ImGui::GetIO().MousePos = ImVec2(60, 8);
    ui.frame(*rig.app, {"Tools"});
    ui.frame(*rig.app, {"🔄 Refresh Media Library"});
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    EXPECT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return row_named(ui, "added") != nullptr;
    })) << "the file added outside Korvane is listed after the refresh";
}

// The Library's Edit on a clip with a shot selected opens the Trim tab in the window: the strip
// arrives, "✅ Apply to Slot" with both handles untouched sets the shot to the whole clip with no
// cut, and a moved In handle makes a cut copy in "video_trims" that the shot then plays.
TEST(TrimTab, EditOpensTheClipAndApplySetsOrCutsTheShot) {
    test_support::IsolatedHome home;
    test_support::TempDir media;
    const fs::path clip = media / "clip.mp4";
    library_test::make_clip(clip, 320, 180, 3);
    Headless ui;
    Rig rig;
    rig.connect_now();
    auto& app = *rig.app;
    auto& show = app.show();
    app.build().set_build_mode(true);  // the Library's Edit, and the Trim tab, are Build's
    show.add_shot(0, app::Shot::make("Opener", show::SourceType::Video, clip.string()));
    show.select_shot(0, 0);
    app.library_desk().library_item_actions(library_table::action::Edit{clip, media::MediaKind::Video});
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Trim);
    ASSERT_TRUE(test_support::eventually(
        [&] {
            ui.frame(app);
            return ui.drawn.has("✅ Apply to Slot");
        },
        std::chrono::seconds(20)));
    EXPECT_TRUE(ui.drawn.has("[🎬 Trim]")) << "the side panel shows the tab while a trim is open";
    ui.frame(app, {"✅ Apply to Slot"});
    const auto& shot = show.layers.at(0).shots.at(0);
    EXPECT_EQ(shot.source_ref, clip.string());
    EXPECT_FALSE(shot.original_source_ref);
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Library) << "an applied trim closes the tab";

    app.library_desk().library_item_actions(library_table::action::Edit{clip, media::MediaKind::Video});
    ASSERT_TRUE(test_support::eventually(
        [&] {
            ui.frame(app);
            return ui.drawn.has("✅ Apply to Slot");
        },
        std::chrono::seconds(20)));
    app.library_desk().request_trim(1, false, 0);
    ASSERT_TRUE(test_support::eventually(
        [&] {
            ui.frame(app);
            return shot.original_source_ref.has_value();
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(fs::path(shot.source_ref).parent_path().filename(), "video_trims");
    EXPECT_EQ(*shot.original_source_ref, clip.string());
}

// The Library's Edit on a picture with an image shot selected opens the Picture tab in the window
// with the crop editor; "✅ Save prepared image" composes "image_composites/{id}.png" on a thread,
// and the frame points the shot at it, the picture it came from and its region kept.
// A connected App whose selected shot is a picture card showing a 400×100 picture.
struct PictureCardRig {
    test_support::IsolatedHome home;
    test_support::TempDir media;
    fs::path picture = media / "wide.png";
    Headless ui;
    Rig rig;
    PictureCardRig() {
        library_test::make_picture(picture, 400, 100);
        rig.connect_now();
        rig.app->build().set_build_mode(true);  // the Library's Edit, and the Prepare tab, are Build's
        auto& show = rig.app->show();
        show.add_shot(0, app::Shot::make("Card", show::SourceType::Image, picture.string()));
        show.select_shot(0, 0);
    }
};

TEST(PictureTab, EditOpensThePictureAndApplyWritesTheCompositeTheShotShows) {
    PictureCardRig card;
    auto& [home, media, picture, ui, rig] = card;
    auto& app = *rig.app;
    auto& show = app.show();
    const auto id = show.layers.at(0).shots.at(0).id;

    // A file that is not a picture stays out of the tab and says why.
    const fs::path broken = media / "broken.png";
    test_support::write_file(broken, "not a picture");
    app.library_desk().library_item_actions(library_table::action::Edit{broken, media::MediaKind::Picture});
    EXPECT_NE(app.picture_desk().side_tab(), app::SideTab::Picture);
    ASSERT_FALSE(app.status().history.empty());
    EXPECT_TRUE(app.status().history.back().is_error);
    EXPECT_NE(app.status().history.back().text.find("broken.png"), std::string::npos);

    app.library_desk().library_item_actions(library_table::action::Edit{picture, media::MediaKind::Picture});
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Picture);
    ui.frame(app);
    EXPECT_TRUE(ui.drawn.has("[🖼 Prepare]")) << "the side panel shows the tab while a picture is staged";
    EXPECT_TRUE(ui.drawn.has("Keep aspect")) << "the crop editor is in the tab";
    ASSERT_TRUE(ui.drawn.has("✅ Save prepared image"));

    // The editor's region: the middle half across.
    app.library_desk().frame_staged_picture(show::Crop{100, 100, 0, 0}, std::nullopt);
    ui.frame(app, {"✅ Save prepared image"});
    EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Library) << "an applied picture closes the tab";
    const auto& shot = show.layers.at(0).shots.at(0);
    // The composer encodes the picture on a thread of its own: seconds on a busy machine.
    ASSERT_TRUE(test_support::eventually(
        [&] {
            ui.frame(app);
            return shot.original_source_ref.has_value();
        },
        std::chrono::seconds(30)))
        << "the composer's answer reaches the shot in the frame";
    const fs::path composite = fs::path(shot.source_ref);
    EXPECT_EQ(composite.filename(), id.to_string() + ".png");
    EXPECT_EQ(composite.parent_path().filename(), "image_composites");
    const auto written = still_pictures::decode_file(composite);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 1920u) << "the picture is made at the shot's box";
    EXPECT_EQ(written->height, 1080u);
    EXPECT_EQ(*shot.original_source_ref, picture.string());
    EXPECT_EQ(shot.crop_selection, (show::Crop{100, 100, 0, 0}));
    EXPECT_EQ(shot.crop, show::Crop{}) << "OBS shows the prepared file uncut";
    EXPECT_TRUE(show.show_changed());
}

// The Picture tab's picture comes from the texture cache, decoded off the frame; a file whose
// header reads as a picture but whose pixels can't be read closes the tab and says why.
TEST(PictureTab, ThePictureArrivesFromTheTextureCacheAndABrokenOneClosesTheTab) {
    PictureCardRig card;
    auto& [home, media, picture, ui, rig] = card;
    auto& app = *rig.app;
    app.library_desk().library_item_actions(library_table::action::Edit{picture, media::MediaKind::Picture});
    ASSERT_TRUE(app.library_desk().staged_picture());
    EXPECT_EQ(app.library_desk().staged_picture()->state.source_size.width, 400u) << "its size from the header";
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        return app.library_desk().staged_picture() && app.library_desk().staged_picture()->state.texture;
    })) << "the frame hands the tab the cache's texture";
    EXPECT_EQ(app.library_desk().staged_picture()->state.texture->width, 400u) << "never scaled up";

    const fs::path cut = media / "cut.png";
    test_support::write_file(cut, test_support::read_file(picture).substr(0, 40));  // the header, no pixels
    app.library_desk().library_item_actions(library_table::action::Edit{cut, media::MediaKind::Picture});
    ASSERT_TRUE(app.library_desk().staged_picture()) << "its header reads";
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        return !app.library_desk().staged_picture();
    })) << "the refused decode closes the tab";
    EXPECT_NE(app.picture_desk().side_tab(), app::SideTab::Picture);
    EXPECT_TRUE(app.status().history.back().is_error);
    EXPECT_NE(app.status().history.back().text.find("cut.png"), std::string::npos) << app.status().history.back().text;
}

// "✂ Crop instead…" gives the shot the whole frame, placed by hand, and opens the PiP editor on
// its Crop tab. The change is the show's: after a save it is unsaved again.
TEST(PictureTab, CropInsteadOpensThePipEditorOnItsCropTab) {
    PictureCardRig card;
    auto& [home, media, picture, ui, rig] = card;
    auto& app = *rig.app;
    auto& show = app.show();
    ASSERT_TRUE(app.show_file_desk().save_show_as("Cards"));
    ASSERT_FALSE(app.show_file_desk().show_has_unsaved_changes());
    const auto saved_revision = show.revision();

    app.library_desk().library_item_actions(library_table::action::Edit{picture, media::MediaKind::Picture});
    ui.frame(app);
    ui.frame(app, {"✂ Crop instead…"});
    EXPECT_NE(app.picture_desk().side_tab(), app::SideTab::Picture) << "the Picture tab closes";
    EXPECT_FALSE(app.library_desk().staged_picture());
    EXPECT_EQ(show.layers.at(0).shots.at(0).placement, (show::Placement{show::Placement::Custom{0, 0, 1, 1}}));
    EXPECT_NE(show.revision(), saved_revision) << "the edit went through the model";
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes()) << "closing would ask to save the new box";
    ASSERT_TRUE(app.picture_desk().picture_editors().pip.picture) << "the PiP editor has the shot's picture";
    EXPECT_EQ(app.picture_desk().picture_editors().pip.picture->mode, app::BoxEditMode::Crop);
    EXPECT_EQ(app.picture_desk().picture_editors().tab, app::PictureEditors::Tab::PiP);
    for (const auto& entry : app.status().history) EXPECT_EQ(entry.text.find("not available"), std::string::npos) << entry.text;
}

// A moving picture keeps its file and OBS cuts it: the region and fill are the show's change,
// seen after a save as unsaved.
TEST(PictureTab, AMovingPicturesCropIsAChangeOfTheShow) {
    PictureCardRig card;
    auto& [home, media, picture, ui, rig] = card;
    auto& app = *rig.app;
    auto& show = app.show();
    app::edit_shot_copy(show, 0, 0, [](app::Shot& shot) { shot.source_type = show::SourceType::Video; });
    ASSERT_TRUE(app.show_file_desk().save_show_as("Clips"));
    ASSERT_FALSE(app.show_file_desk().show_has_unsaved_changes());
    const auto saved_revision = show.revision();

    app.library_desk().library_item_actions(library_table::action::Edit{picture, media::MediaKind::Picture});
    ASSERT_TRUE(app.library_desk().staged_picture());
    app.library_desk().apply_prepared_picture({picture.string(), show::Crop{100, 100, 0, 0}, show::FillMode{show::FillMode::BlurredCopy{}}});
    const auto& shot = show.layers.at(0).shots.at(0);
    ASSERT_TRUE(shot.crop_fraction);
    EXPECT_EQ(shot.fill_mode, show::FillMode{show::FillMode::BlurredCopy{}});
    EXPECT_NE(show.revision(), saved_revision);
    EXPECT_TRUE(app.show_file_desk().show_has_unsaved_changes());
}

// Files dropped onto the window reach Bulk Media's import: copied into its kind folders and,
// while the Bulk Media window is closed, into the show's media folder too; a second drop while
// the first is still copying waits for its turn.
TEST(DropIntake, ADropCopiesIntoBulkMediaAndTheShow) {
    test_support::TempDir media, bulk, drop;
    test_support::write_file(drop / "a.mp4", "video");
    test_support::write_file(drop / "b.png", "picture");
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    settings.bulk_media_folder = bulk.path().string();
    Rig rig(settings);
    auto& app = *rig.app;
    const auto show_folder = app.show_file_desk().show_media_folder();
    ASSERT_TRUE(show_folder);
    app.on_files_dropped({(drop / "a.mp4").string(), (drop / "b.png").string()});
    app.on_files_dropped({(drop / "a.mp4").string()});
    EXPECT_EQ(app.status().history.back().text, "Still adding the last files. Drop these again in a moment.");
    ASSERT_TRUE(test_support::eventually([&] {
        app.bulk_media_desk().bulk_import_upkeep();
        return !app.status().history.empty() && app.status().history.back().text.starts_with("Added");
    }, std::chrono::seconds(30)));
    EXPECT_EQ(app.status().history.back().text, "Added 2 files to this show · 2 new in Bulk Media");
    EXPECT_TRUE(fs::exists(bulk / "Video/a.mp4"));
    EXPECT_TRUE(fs::exists(bulk / "Pictures/b.png"));
    EXPECT_TRUE(fs::exists(*show_folder / "a.mp4"));
    EXPECT_FALSE(app.bulk_media_desk().bulk_media().open) << "a drop for the show leaves the window closed";
    EXPECT_EQ(app.bulk_media_desk().bulk_media().notice, "Added 2 files to this show · 2 new in Bulk Media");
    const auto* info = app.library_desk().media_library().bulk.info.get(bulk / "Video/a.mp4");
    ASSERT_TRUE(info && info->added) << "the day it was added is kept";
    EXPECT_EQ(info->added->size(), 10u);

    // With the window open, a drop goes to Bulk Media alone.
    test_support::write_file(drop / "c.wav", "sound");
    app.bulk_media_desk().open_bulk_media();
    app.on_files_dropped({(drop / "c.wav").string()});
    ASSERT_TRUE(test_support::eventually([&] {
        app.bulk_media_desk().bulk_import_upkeep();
        return !app.bulk_media_desk().bulk_media().import;
    }, std::chrono::seconds(30)));
    EXPECT_EQ(app.status().history.back().text, "Added 1 file to Bulk Media");
    EXPECT_FALSE(fs::exists(*show_folder / "c.wav"));
}

// A picture's thumbnail in the Library is its texture from the shared cache, at the media
// tables' side, uploaded by the frame: no poster job of its own.
TEST(LibraryTab, APicturesThumbnailComesFromTheTextureCache) {
    test_support::TempDir media;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    const fs::path folder = media / "Untitled";
    fs::create_directories(folder);
    library_test::make_picture(folder / "wide.png", 1600, 400);

    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    open_library(rig);
    const app::TextureKey key{folder / "wide.png", app::media_table_side};
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(*rig.app);
        return rig.app->textures().stage(key) == app::TextureStage::Ready;
    })) << "the row asked for it and the frame uploaded it";
    const auto texture = rig.app->textures().image_texture(key.path, key.side);
    ASSERT_TRUE(texture);
    EXPECT_EQ(std::pair(texture->width, texture->height), std::pair(320u, 80u));
    const auto& posters = rig.app->library_desk().media_library().posters;
    EXPECT_TRUE(!posters || !posters->pending()) << "no poster job for a picture";
}

// "🎵 Trim" in Properties on a shot whose OBS input has a still shows that still in the tab's
// header, written as the input's live-frame file among the image composites; without a still the
// header stands on the shot's file (its first one after a cut), and a picture or a lower third
// never takes its input's still.
TEST(TrimTab, TrimOnAShotHeadsTheTabWithWhatItsInputShowsNow) {
    test_support::IsolatedHome home;
    test_support::TempDir media;
    const fs::path clip = media / "clip.mp4";
    library_test::make_clip(clip, 320, 180, 2);
    Headless ui;
    Rig rig;
    rig.connect_now();
    auto& app = *rig.app;
    auto& show = app.show();
    const auto& layer = show.layers.at(0);
    show.add_shot(0, app::Shot::make("Opener", show::SourceType::Video, clip.string()));
    show.add_shot(0, app::Shot::make("Card", show::SourceType::Image, (media / "card.png").string()));
    show.add_shot(0, app::Shot::make("Band", show::SourceType::LowerThird, ""));
    for (const auto& shot : layer.shots) {
        const auto red = still_pictures::filled(64, 36, 220, 0, 0);
        show.take_still(shot.input_name, obs::StillPicture{red.width, red.height, red.pixels});
    }
    const std::string opener_input = layer.shots[0].input_name;
    const auto live_file = library::image_composites_dir() / app::live_frame_file_name(opener_input);
    ui.frame(app, {"Build"});  // the shot's tool strip with "🎵 Trim" is Build's

    const auto trim_opener = [&]() -> std::optional<app::TrimHeader> {
        show.select_shot(0, 0);
        ui.frame(app);
        ui.frame(app);
        EXPECT_TRUE(ui.drawn.find("🎵 Trim", "button"));
        ui.frame(app, {"🎵 Trim"});
        EXPECT_EQ(app.picture_desk().side_tab(), app::SideTab::Trim);
        const auto* work = app.library_desk().trim_work_if_made();
        return work ? work->header : std::nullopt;
    };
    auto header = trim_opener();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->still_used);
    EXPECT_EQ(header->file, live_file);
    const auto written = still_pictures::decode_file(live_file);
    ASSERT_TRUE(written) << "the still is a picture file OBS and the tab can read";
    EXPECT_EQ(written->width, 64u);
    EXPECT_EQ(written->pixels.at(0), 220);
    EXPECT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        const auto* picture = ui.drawn.find("live picture", "picture");
        return picture && picture->enabled;
    })) << "the header shows the live picture";

    // The input's newer still replaces the file, and the header's picture is read again.
    const auto green = still_pictures::filled(48, 27, 0, 200, 0);
    show.take_still(opener_input, obs::StillPicture{green.width, green.height, green.pixels});
    header = trim_opener();
    ASSERT_TRUE(header && header->still_used);
    EXPECT_EQ(still_pictures::decode_file(live_file)->width, 48u);

    // Without a still: the shot's file, its first one when it plays a cut copy.
    show.drop_still(opener_input);
    app::edit_shot_copy(show, 0, 0, [&](app::Shot& opener) {
        opener.original_source_ref = (media / "first.mp4").string();
        opener.time_in = 0.5f;
    });
    header = trim_opener();
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->still_used);
    EXPECT_EQ(header->file, media / "first.mp4");
    EXPECT_FLOAT_EQ(header->in, 0.5f);
    // The previews open on the clip the shot plays, whole: the in point is its first file's.
    const auto* work = app.library_desk().trim_work_if_made();
    ASSERT_TRUE(work && work->open);
    EXPECT_EQ(work->open->clip, clip);
    EXPECT_FLOAT_EQ(work->open->asked_in, 0.0f);
    EXPECT_FALSE(work->open->asked_out_set);
    ui.frame(app);
    EXPECT_FALSE(ui.drawn.find("live picture", "picture")) << "no picture without a still";

    // A picture and a lower third stand on their own file though their inputs have stills.
    for (std::size_t index : {1u, 2u}) {
        app.library_desk().trim_header_shot(0, index);
        ASSERT_TRUE(work->header);
        EXPECT_FALSE(work->header->still_used) << layer.shots[index].name;
        EXPECT_EQ(work->header->file, layer.shots[index].source_ref) << layer.shots[index].name;
    }
}

// The Library's way in: its Rescan names the folder it lists (the show's own, inside the media
// folder), an empty Library says how files come in and opens Bulk Media, a file put into the
// media folder itself is not the show's while one put into the show's folder is, and a drop
// onto the window lands in the list.
TEST(LibraryTab, ItNamesTheFolderItListsAndTheWaysFilesComeIn) {
    test_support::TempDir media, bulk, drop;
    settings::AppSettings settings;
    settings.media_folder = media.path().string();
    settings.bulk_media_folder = bulk.path().string();
    Headless ui;
    Rig rig(settings);
    rig.connect_now();
    open_library(rig);
    auto& app = *rig.app;
    const auto folder = media / "Untitled";
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        return ui.drawn.has("No pictures, video or sound here yet.") && !app.library_desk().media_library().busy();
    }));
    const auto* rescan = ui.drawn.find("🔄 Rescan");
    ASSERT_NE(rescan, nullptr);
    EXPECT_EQ(rescan->hover, "Media folder: " + folder.string());
    EXPECT_TRUE(ui.drawn.has("• Drop files or a folder onto this window: they are copied in here (and into Bulk Media)."));
    EXPECT_TRUE(ui.drawn.has("• In a shot, 📂 Browse… for a file, then 📥 copies it in here."));
    EXPECT_TRUE(ui.drawn.has("• Files put into " + folder.string() + " outside Korvane show after 🔄 Rescan."));
    ui.frame(app, {"📦 Open Bulk Media…"});
    EXPECT_TRUE(app.bulk_media_desk().bulk_media().open);
    app.bulk_media_desk().close_bulk_media();

    library_test::make_picture(media / "beside the shows.png", 32, 18);
    library_test::make_picture(folder / "by hand.png", 32, 18);
    ui.frame(app, {"🔄 Rescan"});
    ASSERT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        return row_named(ui, "by hand") != nullptr;
    }));
    EXPECT_EQ(row_named(ui, "beside the shows"), nullptr) << "the media folder itself is not this show's";
    EXPECT_FALSE(ui.drawn.has("To add pictures, video or sound:")) << "a Library with files lists them";
    const auto* hint = ui.drawn.find("⬇ Drop files to add");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->hover.empty());

    library_test::make_picture(drop / "dropped.png", 32, 18);
    app.on_files_dropped({(drop / "dropped.png").string()});
    EXPECT_TRUE(test_support::eventually([&] {
        ui.frame(app);
        return row_named(ui, "dropped") != nullptr;
    }, std::chrono::seconds(30))) << "the dropped file is listed";
}

// The Picture tab's "Name:" row: a name typed there goes to the rename when the field lets go,
// the file's own name on disk shows on hover, and a name it already has renames nothing.
TEST(PictureTab, TheNameRowRenamesThePictureOnlyToANewName) {
    PictureCardRig card;
    auto& [home, media, picture, ui, rig] = card;
    auto& app = *rig.app;
    app.library_desk().library_item_actions(library_table::action::Edit{picture, media::MediaKind::Picture});
    ui.frame(app);
    ASSERT_TRUE(ui.drawn.has("⚠ renames it everywhere in Korvane"));
    EXPECT_EQ(ui.drawn.find("⚠ renames it everywhere in Korvane")->hover,
              "The Library, the bulk media list, and any shot still using the old name all follow. A shot you renamed "
              "yourself keeps its name. The file on disk keeps its own name, so saved shows and OBS sources that "
              "point to it don't break.");
    const auto& staged = *app.library_desk().staged_picture();
    EXPECT_EQ(staged.name_buffer, staged.display_name) << "the field starts with the name the file has";

    const auto renames_said = [&] {
        return std::count_if(app.status().history.begin(), app.status().history.end(),
                             [](const auto& line) { return line.text.starts_with("Couldn't rename wide.png"); });
    };
    app.library_desk().queue_picture_rename("  " + staged.display_name + " ");
    ui.frame(app);
    EXPECT_EQ(renames_said(), 0) << "the name it has, with spaces around it, renames nothing";

    // This picture lies outside the show's media folder and Bulk Media: the rename says so.
    app.library_desk().queue_picture_rename("Wide banner");
    ui.frame(app);
    EXPECT_EQ(renames_said(), 1) << "the new name went to the rename";
}
