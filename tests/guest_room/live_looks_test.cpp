// The Live guest looks editor: the band pictures it offers, a change saved (and the saved look
// kept) once the pointer is let go, the rows each mode offers; and the selected guest's face with
// their green-room picture and actions.
#include "room_rig.h"
#include "app/pictures/picture_desk.h"
#include "app/build/build_desk.h"
#include "app/guests/guest_desk.h"
#include "guests/guest_row.h"

#include "app/guests/live_looks.h"
#include "app/show/show_model.h"
#include "vdo_ninja/guest_api.h"
#include "vdo_ninja/links.h"


namespace {

using namespace room_test;

// The own picture leads the choices under an empty path, and its library copy isn't offered a
// second time.
TEST(LiveLooks, WidePicturesAndTheCurrentOneAreOfferedBehindTheNames) {
    const std::filesystem::path own = "/show/media/Guest lower third.png";
    // The cut is four times as wide as high: 1000 x 250 is exactly 4 and is offered, while 999 x
    // 250 gives 3.996 and is dropped. A picture of unknown size is dropped too. The square one,
    // 100 x 100, passes only because it is the current picture.
    const std::vector<app::BandPictureFile> library = {
        {own, "Guest lower third", 2000u, 200u},   {"/show/media/wide.png", "wide", 1000u, 250u},
        {"/show/media/almost.png", "almost", 999u, 250u}, {"/show/media/odd.png", "odd", std::nullopt, std::nullopt},
        {"/show/media/current.png", "current", 100u, 100u},
    };
    auto got = app::band_picture_choices(own, library, "/show/media/current.png", {"/show/media/wide.png", "/gone.png"});
    EXPECT_EQ(got.choices, (std::vector<app::BandPictureChoice>{
                               {{}, "Korvane's"}, {"/show/media/wide.png", "wide"}, {"/show/media/current.png", "current"}}));
    // The current picture joins the recent ones although the list handed in lacks it, and a recent
    // path that the library doesn't hold falls out.
    EXPECT_EQ(got.recent, (std::vector<std::filesystem::path>{"/show/media/wide.png", "/show/media/current.png"}));
    got = app::band_picture_choices(std::nullopt, library, "", {});
    EXPECT_EQ(got.choices.front().name, "Guest lower third") << "without the show's own picture it is a library picture";
    EXPECT_TRUE(got.recent.empty());
}

// The change is reported in one call and written in a later one, so the desk has to remember
// between calls that a save is due.
TEST(LiveLooks, AChangeIsSavedOnceThePointerIsLetGoAndGoesIntoTheLookShown) {
    RoomRig rig;
    auto& s = rig.a().edit_settings();
    // Both looks start with default stages, so any other words size found in one of them later was
    // copied from the live stage.
    s.live_stage_looks = {{"Panel", {}, false}, {"Other", {}, false}};
    s.live_stage_look = "Panel";
    s.live_stage.words_size = 0.8f;
    // The first argument reports a change and the third says the pointer is still down. The next
    // call has both false, and it is the remembered change that makes it save.
    rig.a().guest_desk().apply_looks_change(true, false, true, true);
    EXPECT_FLOAT_EQ(rig.settings_file.load().live_stage.words_size, settings::LiveStage{}.words_size)
        << "nothing saved while the pointer is down";
    rig.a().guest_desk().apply_looks_change(false, false, false, true);
    const auto saved = rig.settings_file.load();
    EXPECT_FLOAT_EQ(saved.live_stage.words_size, 0.8f);
    EXPECT_FLOAT_EQ(saved.live_stage_looks[0].stage.words_size, 0.8f) << "the window keeps the look shown";
    // The live stage goes only into the look that live_stage_look names. Writing it into each look
    // would wipe out the others.
    EXPECT_FLOAT_EQ(saved.live_stage_looks[1].stage.words_size, settings::LiveStage{}.words_size);

    // This edits the settings in memory without reporting a change, so the file has to keep 0.8
    // from the save before.
    s.live_stage.words_size = 0.4f;
    rig.a().guest_desk().apply_looks_change(false, false, false, true);
    EXPECT_FLOAT_EQ(rig.settings_file.load().live_stage.words_size, 0.8f) << "no change, nothing pending: no save";
}

TEST(LiveLooks, ShowHasTheTabWhileTheLiveGuestsAreUpAndBuildItsWindow) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.a().build().set_build_mode(false);
    rig.ui.frame(rig.a());
    EXPECT_FALSE(rig.ui.drawn.has("👥 Live guest looks"));
    rig.a().guest_desk().set_live_guests_mode(true);
    rig.ui.frame(rig.a());
    // A label given to frame is pressed during that frame. What the press opens is looked for
    // after one more frame, which is why a plain frame follows.
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    rig.ui.frame(rig.a());
    EXPECT_EQ(rig.a().picture_desk().side_tab(), app::SideTab::Looks);
    // Show picks a look made in Build and adjusts its place and names only.
    EXPECT_TRUE(rig.ui.drawn.has("Look"));
    EXPECT_TRUE(rig.ui.drawn.has("PiP"));
    EXPECT_TRUE(rig.ui.drawn.has("Guest's name"));
    for (const char* build_only : {"+ New", "Delete", "In the corner", "Behind:", "Text size:"})
        EXPECT_FALSE(rig.ui.drawn.has(build_only)) << build_only;

    // Build leaves the tab; its window opens from the Build strip and is drawn with the stage.
    rig.a().build().set_build_mode(true);
    // The switch of mode itself moves the side tab off Looks; no frame has to be drawn first.
    EXPECT_EQ(rig.a().picture_desk().side_tab(), app::SideTab::Library);
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    EXPECT_TRUE(rig.a().guest_desk().room_life_made()->looks_window_open);
    rig.ui.frame(rig.a());
    for (const char* row : {"+ New", "In the corner", "Behind:", "Opacity:", "Corners:", "Text size:"})
        EXPECT_TRUE(rig.ui.drawn.has(row)) << row;
}

// The editor in Build's window: a new look, its name, the box sent into a corner, who is in it;
// each saved once the frame ends with the pointer up.
TEST(LiveLooks, BuildsEditorMakesNamesAndPlacesLooks) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.a().build().set_build_mode(true);
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    rig.ui.frame(rig.a());
    const auto* combo = rig.ui.drawn.find("stage_look", "combo");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->value, "None saved");
    rig.ui.frame(rig.a(), {"+ New"});
    // A reference to the live settings, so the checks below see each later edit without fetching
    // them again.
    const auto& s = rig.a().settings();
    ASSERT_EQ(s.live_stage_looks.size(), 1u);
    EXPECT_EQ(s.live_stage_look, "Look 1");

    rig.ui.frame(rig.a());
    // The typed name loses its outer spaces. The look shown is known by its name, so a rename has
    // to change both the look and live_stage_look, or the selection would point at nothing.
    rig.ui.drawn.type = {{"stage_look_name", "  Panel  "}};
    rig.ui.frame(rig.a());
    EXPECT_EQ(s.live_stage_look, "Panel");
    EXPECT_EQ(rig.settings_file.load().live_stage_looks.at(0).name, "Panel") << "a rename is saved at once";

    rig.ui.frame(rig.a(), {"↖"});
    ASSERT_TRUE(s.live_stage.pip);
    // The two margins are equal on a 16:9 picture: 0.04 x 9 / 16 = 0.0225, so at 1920 x 1080 both
    // come to 43.2 pixels.
    EXPECT_FLOAT_EQ((*s.live_stage.pip)[0], 0.0225f) << "the top-left margin place";
    EXPECT_FLOAT_EQ((*s.live_stage.pip)[1], 0.04f);
    rig.ui.frame(rig.a());
    const auto corner = rig.ui.drawn.find("↖", "choice");
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->selected);
    EXPECT_TRUE(rig.settings_file.load().live_stage_looks.at(0).stage.pip) << "the shown look took the change";

    rig.ui.frame(rig.a(), {"Host"});
    EXPECT_TRUE(s.live_host_pip);
    // Deleting the look shown also clears the selected name, so no name is left behind for a look
    // that is gone.
    rig.ui.frame(rig.a(), {"Delete"});
    EXPECT_TRUE(s.live_stage_looks.empty());
    EXPECT_TRUE(s.live_stage_look.empty());
}

TEST(GuestFace, TheSelectedGuestShowsTheirPictureWhileInARoomAndTheirActions) {
    // The room and both guests are filled in before the rig is built, as it takes these settings
    // at its start.
    settings::AppSettings s;
    s.vdo_ninja_room = "Show_0101_abcdef";
    s.vdo_ninja_waiting_api_id = "0123456789ab";
    s.vdo_ninja_guests = {{"ab", "Ann"}, {"cd", "Cy"}};
    RoomRig rig(s);
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.ui.frame(rig.a());
    rig.a().build().set_build_mode(true);
    // Only Ann is reported in the room. Cy stays on the saved list, which gives the second half of
    // the test its absent guest.
    rig.a().guest_desk().take_room_guest_list({{"ab", "Ann"}});
    rig.a().guest_desk().act_on_guest_choice({guests_table::GuestTableAction::Kind::Select, "ab"});
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("● In room"));
    EXPECT_TRUE(rig.ui.drawn.has("⛔ Kick…"));
    EXPECT_TRUE(rig.ui.drawn.has("Back into Live guests"));
    const auto& green = rig.a().guest_desk().room_life_made()->green_room;
    ASSERT_TRUE(green);
    EXPECT_EQ(green->link, vdo_ninja::solo_link("Show_0101_abcdef", {"ab", "Ann"}, std::nullopt));

    // Someone not here: no picture, and the list's Remove; another guest reopens the green room.
    rig.a().guest_desk().act_on_guest_choice({guests_table::GuestTableAction::Kind::Select, "cd"});
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("● Not here"));
    // The clock moves by 700 ms, past the 0.6 s limit, but the green room is closed by the frame
    // that follows, not by the clock alone.
    rig.clock += 700ms;
    rig.ui.frame(rig.a());
    EXPECT_FALSE(rig.a().guest_desk().room_life_made()->green_room) << "closed 0.6 s after it was last drawn";
    rig.ui.frame(rig.a(), {"🗑 Remove from the list"});
    // One press is enough to remove Cy: the list goes from two guests to one.
    EXPECT_EQ(rig.a().settings().vdo_ninja_guests.size(), 1u);
}

}  // namespace

TEST(LiveLooks, BuildsWindowShapesTheCornerBoxAndShowsTabLeavesItAlone) {
    RoomRig rig;
    rig.ui.frame(rig.a());
    rig.connect_now();
    rig.a().build().set_build_mode(false);
    rig.a().guest_desk().set_live_guests_mode(true);
    rig.ui.frame(rig.a());
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.has("PiP"));
    EXPECT_FALSE(rig.ui.drawn.find("stage_mask", "combo")) << "Show places the box; its shape is made in Build";

    rig.a().build().set_build_mode(true);
    rig.ui.frame(rig.a(), {"👥 Live guest looks"});
    // The number entered for a combo picks its entry, here 3 for the ellipse. It has to be set
    // before the frame that draws the combo.
    rig.ui.drawn.enter = {{"stage_mask", 3.0f}};
    rig.ui.frame(rig.a());
    ASSERT_TRUE(rig.ui.drawn.find("stage_mask", "combo"));
    EXPECT_EQ(rig.a().settings().live_stage.pip_mask, show::MaskShape::Ellipse);
    rig.ui.drawn.enter = {{"stage_mask_rotation", 30.0f}};
    rig.ui.frame(rig.a());
    EXPECT_FLOAT_EQ(rig.a().settings().live_stage.pip_mask_fit.rotation, 30.0f);
    // The angle is in the settings after the frame it was entered in; the file is read after one
    // more frame, once the pending change has been written.
    rig.ui.frame(rig.a());
    EXPECT_FLOAT_EQ(rig.settings_file.load().live_stage.pip_mask_fit.rotation, 30.0f)
        << "saved like the stage's other changes";
}
