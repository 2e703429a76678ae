// The App's own show services send Show's side panel back to its Build tab: after a Library pick
// filled the box it was waiting for, and after a source was chosen for a shot whose kind turned
// the panel away from that tab. Build, the live guests and a file the box refuses keep the tab.
#include "app/build/build_desk.h"
#include "app/guests/guest_desk.h"
#include "app/guests/room_life.h"
#include "app/library/library_desk.h"
#include "app/library/media_library.h"
#include "app/pictures/picture_desk.h"
#include "app/show/show_model.h"
#include "fakes.h"
#include "media/media_kind.h"
#include "support/media_fixtures.h"

#include <gtest/gtest.h>

using namespace app_test;

namespace {

namespace fs = std::filesystem;
using app::SideTab;

// A rig on the App's own show services, its show folder holding a picture and a sound file.
struct OwnServicesRig {
    test_support::TempDir media;
    fs::path folder;
    std::unique_ptr<Rig> rig;

    OwnServicesRig() {
        settings::AppSettings settings;
        settings.media_folder = media.path().string();
        folder = media / "Untitled";
        fs::create_directories(folder);
        library_test::make_picture(folder / "band.png", 64, 16);
        library_test::make_sound(folder / "tune.wav", 1);
        rig = std::make_unique<Rig>(settings, std::vector<std::string>{}, std::nullopt,
                                    [](app::Services& s) { s.show_services.reset(); });
        rig->connect_now();
    }
    App& app() { return *rig->app; }
    app::ShowModel& show() { return rig->app->show(); }
    SideTab tab() { return app().picture_desk().side_tab(); }
    std::string file(const char* name) const { return (folder / name).string(); }
    void set_scene(bool show_mode, SideTab tab, bool live_guests) {
        app().build().set_build_mode(!show_mode);
        app().guest_desk().set_live_guests_mode(live_guests);
        app().picture_desk().show_side_tab(tab);
    }
    std::size_t add(std::size_t row, app::Shot shot) {
        show().add_shot(row, std::move(shot));
        return show().layers.at(row).shots.size() - 1;
    }
    std::size_t add_box(const char* label) {
        auto box = app::Shot::make(std::string("+ ") + label, show::SourceType::Image, "");
        box.box_label = label;
        return add(0, box);
    }
};

TEST(SideTabAfterPick, ABoxFilledByAPendingPickTurnsShowBackToItsBuildTab) {
    struct Case {
        const char* scene;
        bool show_mode;
        bool live_guests;
        const char* file;
        SideTab after;
    };
    const Case cases[] = {
        {"Show", true, false, "band.png", SideTab::Build},
        {"Build", false, false, "band.png", SideTab::Library},
        {"Show with the live guests up", true, true, "band.png", SideTab::Feeds},
        {"Show, a sound file the box refuses", true, false, "tune.wav", SideTab::Feeds},
    };
    for (const auto& c : cases) {
        OwnServicesRig r;
        const auto before = c.show_mode ? SideTab::Feeds : SideTab::Library;
        r.set_scene(c.show_mode, before, c.live_guests);
        const auto box = r.add_box("Main");
        r.show().pick_for_placing(app::PendingPick{r.file(c.file), *media::media_kind_of(r.file(c.file))});
        r.show().place_pending_pick(0, 1, box);
        EXPECT_EQ(r.tab(), c.after) << c.scene;
        EXPECT_FALSE(r.show().pending_pick()) << c.scene;
        EXPECT_FALSE(r.show().box_pick_pending()) << c.scene << ": the pick outlived its click";
        const auto& said = r.app().status().history.back().text;
        if (c.after == before && std::string(c.file) == "tune.wav")
            EXPECT_EQ(said, "A box is for a picture: sound goes in the cue's AUDIO.") << c.scene;
        else
            EXPECT_EQ(said, "Main now shows band.") << c.scene;
    }

    // A box filled from the Library without a pending pick leaves Show's tab where it is.
    OwnServicesRig r;
    r.set_scene(true, SideTab::Feeds, false);
    const auto box = r.add_box("Left");
    r.show().select_shot(0, box);
    r.app().library_desk().library_item_actions(library_table::action::Use{r.folder / "band.png"});
    EXPECT_EQ(r.app().status().history.back().text, "Left now shows band.");
    EXPECT_EQ(r.tab(), SideTab::Feeds);
}

TEST(SideTabAfterPick, ASourceChosenAfterTheKindLeftShowsBuildTabGoesBackToItOnce) {
    OwnServicesRig r;
    r.set_scene(true, SideTab::Build, false);
    const auto camera = r.add(0, app::Shot::make("Desk cam", show::SourceType::Camera, "/dev/video7"));
    r.show().put_in_preview(0, r.show().layers[0].shots[camera].id);
    // Selecting the camera turns the panel to Feeds, where its camera is chosen.
    r.app().build().select_staged_shot_in_row(0);
    ASSERT_EQ(r.tab(), SideTab::Feeds);
    const auto [changed, id] = r.show().set_slot_source(0, camera, show::SourceType::Camera, "/dev/video8", "Side cam");
    ASSERT_TRUE(changed) << r.app().status().history.back().text;
    EXPECT_EQ(r.tab(), SideTab::Build);
    // Once: the next source chosen from Feeds leaves it there.
    r.app().picture_desk().show_side_tab(SideTab::Feeds);
    const auto at = *r.show().find_shot(*id);
    r.show().set_slot_source(at.first, at.second, show::SourceType::Camera, "/dev/video9", "Back cam");
    EXPECT_EQ(r.tab(), SideTab::Feeds);

    // A file attached after a kind's tab left Build goes back there too; not while the live
    // guests are up, nor in Build (whose tab is no Show tab to go back to).
    struct Case {
        const char* scene;
        bool show_mode;
        bool live_guests;
        SideTab after;
    };
    const Case cases[] = {
        {"Show", true, false, SideTab::Build},
        {"Show with the live guests up", true, true, SideTab::Library},
        {"Build", false, false, SideTab::Library},
    };
    for (const auto& c : cases) {
        r.set_scene(c.show_mode, SideTab::Build, c.live_guests);
        const auto still = r.add(1, app::Shot::make("Still", show::SourceType::Image, r.file("band.png")));
        EXPECT_EQ(r.app().build().set_tab_for_kind(show::SourceType::Image), SideTab::Library) << c.scene;
        const bool live = r.show().attach_file_to_shot(app::FileTarget::shot_at(1, still), r.file("band.png"));
        EXPECT_EQ(live, c.live_guests) << c.scene;
        EXPECT_EQ(r.tab(), c.after) << c.scene;
        EXPECT_FALSE(r.show().return_to_looks()) << c.scene << ": the request outlived the source chosen";
    }
}

}  // namespace
