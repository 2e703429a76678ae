// A file picked in the Library reaches shots by the frame's own road: a click focuses it and the
// selected lower third (with the name bands selected with it), a title's backing or the draft
// waiting for its first file takes it; "Replace" on a shot that can't take the kind says why.
#include "app/build/build_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/library/library_desk.h"
#include "app/onboarding/onboarding_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/library/media_library.h"
#include "app/show/show_model.h"
#include "app/ui/texture_cache.h"
#include "fakes.h"
#include "headless.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

namespace fs = std::filesystem;

// A rig whose show folder holds a picture, a second picture, a clip and a sound file, listed.
struct PickRig {
    test_support::TempDir media;
    fs::path folder;
    Headless ui;
    std::unique_ptr<Rig> rig;

    PickRig() {
        settings::AppSettings settings;
        settings.media_folder = media.path().string();
        folder = media / "Untitled";
        fs::create_directories(folder);
        library_test::make_picture(folder / "band.png", 64, 16);
        library_test::make_picture(folder / "other.png", 64, 16);
        library_test::make_clip(folder / "clip.mp4", 64, 36, 1);
        library_test::make_sound(folder / "tune.wav", 1);
        rig = std::make_unique<Rig>(settings);
        rig->connect_now();
        // The Library is Build's: Show's compact strip has none.
        rig->app->build().set_build_mode(true);
        rig->app->picture_desk().show_side_tab(app::SideTab::Library);
    }
    App& app() { return *rig->app; }
    app::ShowModel& show() { return rig->app->show(); }
    std::string file(const char* name) const { return (folder / name).string(); }
    app::ShotId add(std::size_t row, app::Shot shot) {
        show().add_shot(row, std::move(shot));
        return show().layers.at(row).shots.back().id;
    }
    const app::Shot& shot(const app::ShotId& id) { return *show().shot_by_id(id); }
    void select(const app::ShotId& id) {
        const auto at = *show().find_shot(id);
        show().select_shot(at.first, at.second);
    }
    // Frames with the Library shown until the named row is listed, then a click on it.
    void click(const std::string& name) {
        ASSERT_TRUE(test_support::eventually([&] {
            ui.frame(app(), {"📚 Library"});
            return ui.drawn.find(name, "row") != nullptr;
        })) << name << " never listed";
        ui.frame(app(), {"click:" + name});
    }
    void clear_focus() { (void)app().library_desk().focus_library_file(std::nullopt); }
};

app::Shot band_for(const char* name, const std::string& picture, std::optional<app::ShotId> of) {
    auto band = app::Shot::make(name, show::SourceType::LowerThird, picture);
    band.band_of = of;
    band.banner.bg = show::BannerBg::Color;
    return band;
}

}  // namespace

TEST(LibraryPick, APictureClickedGoesIntoTheSelectedBandAndTheBandsSelectedWithIt) {
    PickRig r;
    const auto person = r.add(0, app::Shot::make("Ana", show::SourceType::Video, r.file("clip.mp4")));
    const auto guest = r.add(0, app::Shot::make("Ben", show::SourceType::Video, r.file("clip.mp4")));
    const auto selected = r.add(1, band_for("Ana's band", r.file("other.png"), person));
    const auto bens = r.add(1, band_for("Ben's band", r.file("other.png"), guest));
    const auto loose = r.add(1, band_for("Cy's band", r.file("other.png"), std::nullopt));
    const auto live = r.add(1, band_for("Dee's band", r.file("other.png"), person));
    // Ben picked by his own shot, Dee's band by itself; Cy's band links to nobody.
    for (const auto& id : {guest, live, loose}) {
        const auto at = *r.show().find_shot(id);
        app::RowsPanelRequests pick;
        pick.toggle_in_selection = app::RowShot{at.first, at.second};
        r.app().build().carry_out(pick);
    }
    ASSERT_EQ(r.app().build().state().multi_selection, (std::vector<app::ShotId>{guest, live, loose}));
    r.show().put_on_program(1, live);
    EXPECT_EQ(r.app().library_desk().name_bands_of_selection(selected),
              (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {1, 3}}))
        << "Ben's band for Ben, Dee's band itself (on Program: listed, and skipped when used)";

    r.select(selected);
    r.click("band");
    EXPECT_EQ(r.shot(selected).source_ref, r.file("band.png"));
    EXPECT_EQ(r.shot(bens).source_ref, r.file("band.png"));
    EXPECT_EQ(r.shot(bens).banner.bg, show::BannerBg::Graphic) << "a band given a picture shows it";
    EXPECT_EQ(r.shot(live).source_ref, r.file("other.png")) << "a band on Program is left alone";
    EXPECT_EQ(r.shot(loose).source_ref, r.file("other.png"));
    EXPECT_EQ(r.show().selection(), app::BuildSelection::of_shot(1, 0)) << "the selected band stays selected";
    EXPECT_EQ(r.app().status().history.back().text, "Ben's band now plays band");
    EXPECT_EQ(r.app().library_desk().media_library().tab.focused, r.folder / "band.png");

    // The selected band on Program takes nothing.
    r.clear_focus();
    r.show().put_on_program(1, selected);
    r.click("other");
    EXPECT_EQ(r.shot(selected).source_ref, r.file("band.png"));
}

TEST(LibraryPick, APictureClickedForATitleBacksIt) {
    PickRig r;
    const auto title = r.add(0, app::Shot::make("Welcome", show::SourceType::Title, ""));
    auto backing = band_for("Welcome backing", r.file("other.png"), title);
    backing.backing = true;
    const auto backed = r.add(1, backing);
    r.select(title);
    r.click("band");
    EXPECT_EQ(r.shot(backed).source_ref, r.file("band.png"));
    EXPECT_EQ(r.shot(backed).banner.bg, show::BannerBg::Graphic);
    EXPECT_EQ(r.show().selection(), app::BuildSelection::of_shot(0, 0)) << "the title stays selected";
    EXPECT_EQ(r.app().status().history.back().text, "Welcome backing now plays band");

    // A clip is no backing; a backing on Program is left alone.
    r.clear_focus();
    r.click("clip");
    EXPECT_EQ(r.shot(backed).source_ref, r.file("band.png"));
    r.clear_focus();
    r.show().put_on_program(1, backed);
    r.click("other");
    EXPECT_EQ(r.shot(backed).source_ref, r.file("band.png"));
}

TEST(LibraryPick, ATourMadeForOtherScreensKeepsTheSelectedShotAsItIs) {
    PickRig r;
    show::ProjectFile document;
    document.tour.push_back(show::Step{});
    r.app().show_file_desk().apply_show_content(document, std::nullopt);
    const auto band = r.add(0, band_for("Band", r.file("other.png"), std::nullopt));
    r.select(band);
    r.click("band");
    EXPECT_EQ(r.shot(band).source_ref, r.file("other.png"));
}

// A title edited while a tour made for older screens runs takes its words from a text file: the
// Library lists those alone, and every file listed is a place the tour's steps can point at.
TEST(LibraryPick, ATourForOlderScreensListsTextFilesForATitleAndMarksEachFile) {
    PickRig r;
    test_support::write_file(r.folder / "words.txt", "Welcome");
    const auto title = r.add(0, app::Shot::make("Welcome", show::SourceType::Title, ""));
    r.select(title);
    auto listed = [&] {
        std::vector<std::string> names;
        for (const auto& item : r.ui.drawn.items)
            if (item.kind == "row") names.push_back(item.label);
        return names;
    };
    ASSERT_TRUE(test_support::eventually([&] {
        r.ui.frame(r.app(), {"📚 Library"});
        return r.ui.drawn.find("words", "row") != nullptr;
    }));
    EXPECT_FALSE(r.ui.drawn.has("📄 Text only")) << "outside a tour a title restricts nothing";
    EXPECT_GT(listed().size(), 1u);
    EXPECT_EQ(r.app().onboarding_desk().tour().anchors.find("file:words"), nullptr) << "no tour, no marks";

    show::ProjectFile document;
    document.tour.push_back(show::Step{});
    r.app().show_file_desk().apply_show_content(document, std::nullopt);
    const auto again = r.add(0, app::Shot::make("Welcome", show::SourceType::Title, ""));
    r.select(again);
    ASSERT_TRUE(test_support::eventually([&] {
        r.ui.frame(r.app(), {"📚 Library"});
        return r.ui.drawn.has("📄 Text only");
    }));
    EXPECT_EQ(listed(), std::vector<std::string>{"words"});
    const auto* mark = r.app().onboarding_desk().tour().anchors.find("file:words");
    ASSERT_NE(mark, nullptr);
    const auto* row = r.ui.drawn.find("words", "row");
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(mark->y0, row->box.min_y, 0.5f);
    EXPECT_GT(mark->x1 - mark->x0, 20) << "the row's width, not a point";
}

TEST(LibraryPick, ADraftWithoutAFileTakesWhatItsTypeCanShow) {
    PickRig r;
    auto start_draft = [&](show::SourceType type) {
        app::ShotDraft draft;
        draft.shot = app::Shot::make("", type, "");
        draft.kind_chosen = true;
        r.show().start_draft(draft);
        r.clear_focus();
    };
    // A video draft lists videos only; every file is listed with "👁 Show all".
    start_draft(show::SourceType::Video);
    r.ui.frame(r.app(), {"📚 Library"});
    r.ui.frame(r.app(), {"👁 Show all"});
    ASSERT_TRUE(r.app().library_desk().media_library().show_all_kinds);
    // A video draft takes a picture and becomes a picture shot; the focus goes.
    r.click("band");
    EXPECT_EQ(r.show().shot_draft()->shot.source_type, show::SourceType::Image);
    EXPECT_EQ(r.show().shot_draft()->shot.source_ref, r.file("band.png"));
    EXPECT_FALSE(r.app().library_desk().media_library().tab.focused);

    // A sound file is no video: the draft stays as it was.
    start_draft(show::SourceType::Video);
    r.click("tune");
    EXPECT_EQ(r.show().shot_draft()->shot.source_type, show::SourceType::Video);
    EXPECT_EQ(r.show().shot_draft()->shot.source_ref, "");
    EXPECT_EQ(r.app().library_desk().media_library().tab.focused, r.folder / "tune.wav");
}

TEST(LibraryItemActions, UseOnAShotThatCantTakeTheKindSaysWhyAndChangesNothing) {
    PickRig r;
    auto colour = app::Shot::make("Grey", show::SourceType::Image, "");
    colour.image_mode = show::ImageMode::SolidColor;
    auto mic = app::Shot::make("Mic", show::SourceType::Audio, "");
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    struct Case {
        app::Shot shot;
        const char* file;
        const char* said;
    };
    const Case cases[] = {
        {app::Shot::make("Clip", show::SourceType::Video, r.file("clip.mp4")), "tune.wav",
         "Only a sound shot can take a sound file."},
        {app::Shot::make("Still", show::SourceType::Image, r.file("other.png")), "clip.mp4",
         "Only a video shot can take a video."},
        {colour, "band.png", "A solid colour has no picture. Switch it to Picture first."},
        {mic, "tune.wav", "A live input (mic or system sound), not a file."},
        {app::Shot::make("Clip", show::SourceType::Video, r.file("clip.mp4")), "band.png",
         "Only a picture shot can take a picture."},
    };
    for (const auto& c : cases) {
        const auto id = r.add(0, c.shot);
        r.select(id);
        r.app().library_desk().library_item_actions(library_table::action::Use{r.folder / c.file});
        EXPECT_EQ(r.shot(id).source_ref, c.shot.source_ref) << c.said;
        EXPECT_EQ(r.app().status().history.back().text, c.said);
        EXPECT_FALSE(r.app().status().history.back().is_error) << c.said;
    }
    // A shot that takes the kind plays it.
    const auto clip = r.add(0, app::Shot::make("Clip", show::SourceType::Video, r.file("clip.mp4")));
    r.select(clip);
    r.app().library_desk().library_item_actions(library_table::action::Use{r.folder / "clip.mp4"});
    EXPECT_EQ(r.app().status().history.back().text, "Clip now plays clip");
}

// A file that isn't a picture, and a picture whose header reads but whose pixels don't decode
// (cut short after its header): either says why as an error, and no Picture tab stays open.
TEST(LibraryItemActions, APictureThatCantBeDecodedForEditingSaysSoAsAnError) {
    PickRig r;
    test_support::write_file(r.folder / "broken.png", "not a picture at all");
    const auto whole = test_support::read_file(r.folder / "band.png");
    test_support::write_file(r.folder / "cut.png", whole.substr(0, 60));
    const std::pair<const char*, const char*> cases[] = {{"broken.png", " isn't a picture Korvane can read"},
                                                         {"cut.png", " couldn't be decoded"}};
    for (const auto& [file, why] : cases) {
        r.app().library_desk().library_item_actions(library_table::action::Edit{r.folder / file, media::MediaKind::Picture});
        // The folder may be shown with the home folder masked: the file's own name is kept.
        const std::string said = std::string(file) + why;
        const app::StatusEntry* found = nullptr;
        ASSERT_TRUE(test_support::eventually([&] {
            r.ui.frame(r.app());
            for (const auto& entry : r.app().status().history)
                if (entry.text.starts_with("Couldn't open image for preview: ") && entry.text.find(said) != std::string::npos)
                    found = &entry;
            // The table's thumbnail of the file may say it first: the tab closes on its own answer.
            return found != nullptr && r.app().picture_desk().side_tab() != app::SideTab::Picture;
        })) << said;
        EXPECT_TRUE(found->is_error);
    }
    // Opened again, the picture the decoder refused is refused again, said once more.
    auto said_count = [&](const std::string& file) {
        int count = 0;
        for (const auto& entry : r.app().status().history)
            count += entry.text.starts_with("Couldn't open image for preview: ") && entry.text.find(file) != std::string::npos;
        return count;
    };
    ASSERT_TRUE(test_support::eventually([&] {
        r.ui.frame(r.app());
        return r.app().textures().pending_count() == 0;
    }));
    const int before = said_count("cut.png");
    r.app().library_desk().library_item_actions(library_table::action::Edit{r.folder / "cut.png", media::MediaKind::Picture});
    for (int i = 0; i < 3; ++i) r.ui.frame(r.app());
    EXPECT_EQ(said_count("cut.png"), before + 1);
    EXPECT_NE(r.app().picture_desk().side_tab(), app::SideTab::Picture);
}

// Outside the Picture tab too (a table's thumbnail, a tile): the frame's texture pump says it.
TEST(LibraryItemActions, APictureThatCantBeDecodedAnywhereSaysSoOnce) {
    PickRig r;
    const auto whole = test_support::read_file(r.folder / "band.png");
    test_support::write_file(r.folder / "cut.png", whole.substr(0, 60));
    auto said = [&] {
        std::vector<app::StatusEntry> found;
        for (const auto& entry : r.app().status().history)
            if (entry.text.starts_with("Couldn't open image for preview: ") &&
                entry.text.find("cut.png couldn't be decoded") != std::string::npos)
                found.push_back(entry);
        return found;
    };
    EXPECT_FALSE(r.app().textures().image_texture(r.folder / "cut.png", app::media_table_side));
    EXPECT_FALSE(r.app().textures().image_texture(r.folder / "cut.png", 64));
    ASSERT_TRUE(test_support::eventually([&] {
        r.ui.frame(r.app());
        return r.app().textures().pending_count() == 0 && !said().empty();
    }));
    for (int i = 0; i < 3; ++i) r.ui.frame(r.app());
    ASSERT_EQ(said().size(), 1u) << "once, while the file stays as it is";
    EXPECT_TRUE(said().front().is_error);
}
