// Opening a cue with PTZ cameras: cameras off air move to the cue's preset (and focus in Show,
// take the preset's still in Build); a camera on air stays where it is. And a click on a cue
// selects its first shot.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

// Opens cues on a cue desk whose hooks write down the camera requests, and compares that list,
// order included, with what the mode and the on-air state call for. The fixture builds one rundown
// with one cue, which picks a USB camera and sends it to slot 2. Tests steer the outcome through
// on_air, aim and the current mode, and clear calls between openings because the list only grows.
// The last tests cover the selection after a click on a cue and the search for USB cameras among
// picks.
class CameraHooks : public app::ScenarioCueHooks {
public:
    bool on_air = false;
    // Empty means no aim is known, so the camera is not taken to be at the preset already and a
    // placeholder is asked for.
    std::optional<std::pair<float, float>> aim;
    bool placeholder_shown = true;
    std::vector<std::string> calls;
    std::optional<app::SideTab> tab;

    // The prefix alone decides: "usb:046d:0853" counts as a USB camera, "v4l2:/dev/video4" does
    // not.
    bool is_usb_camera(const std::string& device) const override { return device.starts_with("usb:"); }
    bool ptz_ready(const std::string&) const override { return true; }
    bool on_air_rules() const override { return on_air; }
    std::optional<std::pair<float, float>> last_aim(const std::string&) const override { return aim; }
    void send_ptz_move(const app::Shot& shot, std::uint8_t slot) override {
        calls.push_back(fmt::format("move {} {}", shot.name, slot));
    }
    void start_ptz_focus_search(const app::ShotId&, std::uint8_t slot) override {
        calls.push_back(fmt::format("focus {}", slot));
    }
    void ptz_still_due(const app::ShotId&, std::uint8_t slot) override { calls.push_back(fmt::format("still {}", slot)); }
    bool stage_ptz_placeholder(const app::Shot&, std::uint8_t slot) override {
        calls.push_back(fmt::format("placeholder {}", slot));
        return placeholder_shown;
    }
    void set_shot_zoom(const app::ShotId&, app::SceneSide side, float zoom, float x, float y) override {
        // The zoom arrives as a factor, so a stored 150 is recorded as 1.5.
        calls.push_back(fmt::format("zoom {} {} {} {}", side ? "B" : "A", zoom, x, y));
    }
    void show_side_tab(app::SideTab t) override { tab = t; }
};

class CueCamerasTest : public StagingFixture {
protected:
    CameraHooks camera_hooks;
    // Has to stay below camera_hooks: members are built in the order they are declared, and this
    // one is built with the hooks.
    app::CueDesk camera_cues{model, desk, obs, camera_hooks};

    CueCamerasTest() {
        hooks.cues = &camera_cues;
        plain_rows(2);
        const app::Shot& cam = add(0, "Stage cam", show::SourceType::Camera);
        app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.source_ref = "usb:046d:0853"; });
        // Slot 0 is home and has no entry among the presets, so the aim of slot 2 sits at index 1.
        // Names and zooms are indexed by the slot number itself.
        app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) {
            edited.ptz_presets[1] = show::Pair{10.0f, -5.0f};
        });
        app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.ptz_names[2] = "Piano"; });
        app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) { edited.ptz_zoom[2] = 150; });
        app::edit_shot_copy(model, cam.id, [&](app::Shot& edited) {
            edited.ptz_zoom_at[2] = show::Pair{0.25f, 0.75f};
        });
        add(1, "Logo");
        app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
        app::Cue cue;
        cue.name = "Song";
        cue.picks = {{app::CuePick::Kind::Shot, id(0, 0)}};
        cue.ptz = {{id(0, 0), 2}};
        rundown.cues.push_back(cue);
        model.add_rundown(rundown);
    }
    const app::ShotId& song() const { return model.rundowns[0].cues[0].id; }
};

TEST_F(CueCamerasTest, ACameraOffAirMovesToTheCuesPresetAndGetsItsZoom) {
    camera_cues.open_cue(song());
    // The zoom is set before the move. The last call depends on the mode: a focus search in Show,
    // a still in Build, both for the slot the camera moves to.
    EXPECT_EQ(camera_hooks.calls, (std::vector<std::string>{"zoom B 1.5 0.25 0.75", "move Stage cam 2", "focus 2"}));

    camera_hooks.calls.clear();
    camera_hooks.current = app::AppMode::Build;
    camera_cues.open_cue(song());
    EXPECT_EQ(camera_hooks.calls, (std::vector<std::string>{"zoom B 1.5 0.25 0.75", "move Stage cam 2", "still 2"}));

    // Without an entry in the cue the camera goes home, at the home zoom or none.
    camera_hooks.calls.clear();
    // Only the slot entry goes, not the pick, so the camera still belongs to the cue and falls
    // back to slot 0.
    app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) { rundown_copy.cues[0].ptz.clear(); });
    camera_cues.open_cue(song());
    EXPECT_EQ(camera_hooks.calls, (std::vector<std::string>{"zoom B 1 0.5 0.5", "move Stage cam 0", "still 0"}));
}

TEST_F(CueCamerasTest, ACameraOnAirStaysWhereItIs) {
    // Staging and taking the shot puts the camera in Program, which the on-air case needs. From
    // here on the cue's zoom lands on side A instead of B.
    desk.stage_shot(0, 0);
    settle();
    desk.take_pressed();
    settle();
    camera_hooks.on_air = true;

    camera_cues.open_cue(song());
    EXPECT_EQ(camera_hooks.calls, (std::vector<std::string>{"zoom A 1.5 0.25 0.75", "placeholder 2"}));
    EXPECT_EQ(hooks.last(),
              "\"Song\": Stage cam is on air, so it stays where it is: Preview shows 2 · Piano's still, and it moves at TAKE.");

    // Already within 0.5 of the preset's aim: no still, the shorter message.
    camera_hooks.calls.clear();
    // 10.3 is 0.3 away from 10 and -5.4 is 0.4 away from -5, so both axes are inside the 0.5 and
    // no placeholder is asked for.
    camera_hooks.aim = std::pair{10.3f, -5.4f};
    camera_cues.open_cue(song());
    EXPECT_EQ(camera_hooks.calls, (std::vector<std::string>{"zoom A 1.5 0.25 0.75"}));
    EXPECT_EQ(hooks.last(), "\"Song\": Stage cam is on air, so it stays where it is.");

    // Without on-air rules Program does not count as on air: the camera moves.
    camera_hooks.calls.clear();
    // The shot is still in Program; only the rule is switched off, and the camera moves and
    // searches its focus as if it were off air.
    camera_hooks.on_air = false;
    camera_cues.open_cue(song());
    EXPECT_EQ(camera_hooks.calls, (std::vector<std::string>{"zoom A 1.5 0.25 0.75", "move Stage cam 2", "focus 2"}));
}

TEST_F(CueCamerasTest, AClickOnACueSelectsItsFirstShotInShowOnly) {
    camera_cues.open_cue_and_select(song());
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 0));
    EXPECT_EQ(camera_hooks.tab, app::SideTab::Feeds);
    // Openings are counted in both modes, so the Build click below brings this to 2 although it
    // selects nothing.
    EXPECT_EQ(camera_cues.cue_opens(), 1u);

    // Selecting the Logo gives the Build click a selection to drop.
    model.select_shot(1, 0);
    camera_hooks.current = app::AppMode::Build;
    camera_cues.open_cue_and_select(song());
    // Build opens the cue as its own: the Logo was not a camera of the cue, so the selection goes.
    EXPECT_EQ(model.selection(), app::BuildSelection{});
    EXPECT_EQ(camera_cues.build_cue(), song());
    EXPECT_EQ(camera_cues.cue_opens(), 2u);
}

TEST_F(CueCamerasTest, PicksShowTheirUsbCamerasOnceInPickOrder) {
    const app::Shot& other = add(1, "Desk cam", show::SourceType::Camera);
    app::edit_shot_copy(model, other.id, [&](app::Shot& edited) { edited.source_ref = "v4l2:/dev/video4"; }); // not a USB camera the PTZ code drives
    const std::vector<app::CuePick> picks = {{app::CuePick::Kind::Shot, id(1, 1)},
                                             {app::CuePick::Kind::Shot, id(0, 0)},
                                             {app::CuePick::Kind::Shot, id(1, 0)},
                                             {app::CuePick::Kind::Shot, id(0, 0)}};
    // Of the four picks the desk camera lacks the USB prefix, the Logo is no camera and the last
    // repeats the second, so one id remains.
    EXPECT_EQ(camera_cues.picked_usb_cameras(picks), (std::vector<app::ShotId>{id(0, 0)}));
}

}  // namespace
