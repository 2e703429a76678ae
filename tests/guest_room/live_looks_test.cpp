// The Live guest looks editor: its preview's size beside the controls, the band pictures it
// offers, a change saved (and the saved look kept) once the pointer is let go; and the selected
// guest's face with their green-room picture and actions.
#include "room_rig.h"

#include "app/guests/live_looks.h"
#include "app/show/show_model.h"
#include "vdo_ninja/links.h"

#include <cmath>

namespace {

using namespace room_test;

TEST(LiveLooks, ThePreviewTakesWhatTheControlsLeave) {
    struct Case {
        float width, height, controls;
        float canvas_w, canvas_h;
        bool companion;
        app::LooksPreviewSize size;
    };
    const Case cases[] = {
        // Wc = max(220, min(600 - 232, 280)) = 280; PW = (600 - 280 - 12) = 308; PH = 173.25.
        {600, 400, 272, 1920, 1080, false, {280, 308, 173.25f, 0}},
        // The window: r = 0.5625 × 0.5625 = 0.31640625; PW = (960 - 280 - 20) / 1.31640625.
        {960, 460, 272, 1920, 1080, true, {280, 660 / 1.31640625f, 660 / 1.31640625f * 0.5625f,
                                           std::round(660 / 1.31640625f * 0.31640625f)}},
        // A tall canvas has no companion; a narrow panel gives the controls everything.
        {200, 400, 272, 1080, 1920, true, {200, 80, 80 * 1920 / 1080.0f, 0}},
        // Too high for the area: the height limits the width.
        {900, 200, 272, 1920, 1080, false, {280, 192 * 1920 / 1080.0f, 192, 0}},
    };
    for (const auto& c : cases) {
        const auto got = app::looks_preview_size(c.width, c.height, c.controls, c.canvas_w, c.canvas_h, c.companion);
        EXPECT_FLOAT_EQ(got.controls_width, c.size.controls_width) << c.width;
        EXPECT_FLOAT_EQ(got.width, c.size.width) << c.width;
        EXPECT_FLOAT_EQ(got.height, c.size.height) << c.width;
        EXPECT_FLOAT_EQ(got.companion_width, c.size.companion_width) << c.width;
    }
}

TEST(LiveLooks, WidePicturesAndTheCurrentOneAreOfferedBehindTheNames) {
    const std::filesystem::path own = "/show/media/Guest lower third.png";
    const std::vector<app::BandPictureFile> library = {
        {own, "Guest lower third", 2000u, 200u},   {"/show/media/wide.png", "wide", 1000u, 250u},
        {"/show/media/almost.png", "almost", 999u, 250u}, {"/show/media/odd.png", "odd", std::nullopt, std::nullopt},
        {"/show/media/current.png", "current", 100u, 100u},
    };
    auto got = app::band_picture_choices(own, library, "/show/media/current.png", {"/show/media/wide.png", "/gone.png"});
    EXPECT_EQ(got.choices, (std::vector<app::BandPictureChoice>{
                               {{}, "Korvane's"}, {"/show/media/wide.png", "wide"}, {"/show/media/current.png", "current"}}));
    EXPECT_EQ(got.recent, (std::vector<std::filesystem::path>{"/show/media/wide.png", "/show/media/current.png"}));
    got = app::band_picture_choices(std::nullopt, library, "", {});
    EXPECT_EQ(got.choices.front().name, "Guest lower third") << "without the show's own picture it is a library picture";
    EXPECT_TRUE(got.recent.empty());
}

TEST(LiveLooks, AChangeIsSavedOnceThePointerIsLetGoAndGoesIntoTheLookShown) {
    RoomRig rig;
    auto& s = rig.a().edit_settings();
    s.live_stage_looks = {{"Panel", {}, false}, {"Other", {}, false}};
    s.live_stage_look = "Panel";
    s.live_stage.words_size = 0.8f;
    rig.a().apply_looks_change(true, false, true, true);
    EXPECT_FLOAT_EQ(rig.settings_file.load().live_stage.words_size, settings::LiveStage{}.words_size)
        << "nothing saved while the pointer is down";
    rig.a().apply_looks_change(false, false, false, true);
    const auto saved = rig.settings_file.load();
    EXPECT_FLOAT_EQ(saved.live_stage.words_size, 0.8f);
    EXPECT_FLOAT_EQ(saved.live_stage_looks[0].stage.words_size, 0.8f) << "the window keeps the look shown";
    EXPECT_FLOAT_EQ(saved.live_stage_looks[1].stage.words_size, settings::LiveStage{}.words_size);

    s.live_stage.words_size = 0.4f;
    rig.a().apply_looks_change(false, false, false, true);
    EXPECT_FLOAT_EQ(rig.settings_file.load().live_stage.words_size, 0.8f) << "no change, nothing pending: no save";
}

TEST(LiveLooks, ShowHasTheTabWhileTheLiveGuestsAreUpAndBuildItsWindow) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.a().set_build_mode(false);
    rig.ui.frame(rig.a());
    EXPECT_FALSE(rig.ui.drawn.has("👥 Live guest looks"));
    rig.a().set_live_guests_mode(true);
    rig.ui.frame(rig.a());
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    rig.ui.frame(rig.a());
    EXPECT_EQ(rig.a().side_tab(), app::SideTab::Looks);
    EXPECT_TRUE(rig.ui.drawn.has("In the corner:"));
    EXPECT_TRUE(rig.ui.drawn.has("Banners in the Library · 0"));

    // Build leaves the tab; its window opens from the Build strip and is drawn with the stage.
    rig.a().set_build_mode(true);
    EXPECT_EQ(rig.a().side_tab(), app::SideTab::Library);
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    EXPECT_TRUE(rig.a().room_life().looks_window_open);
    rig.ui.frame(rig.a());
    EXPECT_TRUE(rig.ui.drawn.has("In the corner:"));
}

TEST(GuestFace, TheSelectedGuestShowsTheirPictureWhileInARoomAndTheirActions) {
    settings::AppSettings s;
    s.vdo_ninja_room = "Show_0101_abcdef";
    s.vdo_ninja_waiting_api_id = "0123456789ab";
    s.vdo_ninja_guests = {{"ab", "Ann"}, {"cd", "Cy"}};
    RoomRig rig(s);
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.ui.frame(rig.a());
    rig.a().set_build_mode(true);
    rig.a().guest_room().room_guest_ids = {"ab"};
    rig.a().guest_room().selected_guest = "ab";
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("● In room"));
    EXPECT_TRUE(rig.ui.drawn.has("⛔ Kick…"));
    EXPECT_TRUE(rig.ui.drawn.has("Back into Live guests"));
    const auto& green = rig.a().room_life().green_room;
    ASSERT_TRUE(green);
    EXPECT_EQ(green->link, vdo_ninja::solo_link("Show_0101_abcdef", {"ab", "Ann"}, std::nullopt));

    // Someone not here: no picture, and the list's Remove; another guest reopens the green room.
    rig.a().guest_room().selected_guest = "cd";
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("● Not here"));
    rig.clock += 700ms;
    rig.ui.frame(rig.a());
    EXPECT_FALSE(rig.a().room_life().green_room) << "closed 0.6 s after it was last drawn";
    rig.ui.frame(rig.a(), {"🗑 Remove from the list"});
    EXPECT_EQ(rig.a().settings().vdo_ninja_guests.size(), 1u);
}

}  // namespace

TEST(LiveLooks, BuildsWindowShapesTheCornerBoxAndShowsTabLeavesItAlone) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.a().set_build_mode(false);
    rig.a().set_live_guests_mode(true);
    rig.ui.frame(rig.a());
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("In the corner:"));
    EXPECT_FALSE(rig.ui.drawn.find("stage_mask", "combo")) << "Show places the box; its shape is made in Build";

    rig.a().set_build_mode(true);
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    rig.ui.drawn.enter = {{"stage_mask", 3.0f}};
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.find("stage_mask", "combo"));
    EXPECT_EQ(rig.a().settings().live_stage.pip_mask, show::MaskShape::Ellipse);
    rig.ui.drawn.enter = {{"stage_mask_rotation", 30.0f}};
    rig.ui.frame(rig.a());
    EXPECT_FLOAT_EQ(rig.a().settings().live_stage.pip_mask_fit.rotation, 30.0f);
    rig.ui.frame(rig.a());
    EXPECT_FLOAT_EQ(rig.settings_file.load().live_stage.pip_mask_fit.rotation, 30.0f)
        << "saved like the stage's other changes";
}
