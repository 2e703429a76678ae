// The camera moves' frame beyond the TAKE: camera inputs made ready in OBS once, slot stills once
// the camera is there, the focus check's stills (one in flight, a lost one asked again), the
// focus a TAKE carries to a live camera, live cameras locked again off Program, and a camera that
// gains pan and tilt announced and sent Home.
#include "camera_moves_fixture.h"
#include "app/show/edited_copies.h"

namespace {

using namespace camera_moves_test;

class CameraUpkeepTest : public CameraMovesTest {
public:
    // The camera reports a focus range; Close keeps focus 300 in a box at preset 1.
    void with_focus() {
        ptz::PtzCameraState state;
        state.pan_range = {-170, 170};
        state.tilt_range = {-30, 90};
        state.step = 1;
        state.focus = ptz::UvcRange{0, 1023, 250};
        reports->send(ptz::event::State{camera, state});
        app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) {
            shot_copy.ptz_focus_box[1] = show::Quad{0.25f, 0.25f, 0.5f, 0.5f};
        });
        moves.upkeep();
        calls();
        sent.clear();
    }
    std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
        return std::size_t(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(CameraUpkeepTest, CameraInputsAreMadeReadyOnceAndAgainAfterOBSStartsOver) {
    EXPECT_TRUE(moves.prepared_inputs().contains("cam input"));
    moves.upkeep();
    EXPECT_TRUE(calls().empty()) << "prepared once";

    moves.forget_obs_state();
    moves.upkeep();
    const auto item = *model.layers[0].shots[0].item_a;
    EXPECT_EQ(calls(), (std::vector<std::string>{"camera to 4K cam input (2 shots)",
                                                 fmt::format("live move filters cam input on item {} of A", item)}))
        << "one 4K job and one live-move preparation for the input of two shots";

    // A camera without pan and tilt gets 4K but no live-move filters; one whose shot has no
    // item in a show scene waits.
    app::Layer row;
    row.name = "Webcam";
    auto webcam = app::Shot::make("Desk", show::SourceType::Camera, "Desk camera");
    webcam.input_name = "desk input";
    row.shots.push_back(webcam);
    auto layers = model.layers;
    layers.push_back(row);
    model.set_layers(layers);
    moves.upkeep();
    EXPECT_TRUE(calls().empty()) << "no scene items yet";
    obs.hold_items_of(model, 300);
    moves.upkeep();
    EXPECT_EQ(calls(), (std::vector<std::string>{"camera to 4K desk input (1 shots)"}));
}

TEST_F(CameraUpkeepTest, ASlotStillWaitsForTheCameraToGetThere) {
    on_air = false;
    // The camera reports Home (0, 0); preset 1 is at (12, 3).
    moves.slot_still_due(id(1), 1, 2500ms);
    advance(2500ms);
    EXPECT_TRUE(calls().empty()) << "not there yet";
    ptz::PtzCameraState there;
    there.pan_range = {-170, 170};
    there.tilt_range = {-30, 90};
    there.step = 0.1f;
    there.pan = 11.6f;
    there.tilt = 3.2f;
    reports->send(ptz::event::State{camera, there});
    advance(400ms);
    EXPECT_TRUE(calls().empty()) << "asked again only 0.5 s later";
    advance(100ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{fmt::format("slot still cam input for {} slot 1", id(1).to_string())}))
        << "0.4° off with a step of 0.1° is there";

    // The answer becomes the slot picture of the input.
    obs::UiEvent answer = obs::ui_event::PtzSnapshot{{1, 2, 3}, app::slot_still_key(id(1)), 1};
    EXPECT_TRUE(moves.take_event(answer));
    ASSERT_TRUE(moves.slot_pictures.contains({"cam input", 1}));
    EXPECT_EQ(*moves.slot_pictures.at({"cam input", 1}), (std::vector<std::uint8_t>{1, 2, 3}));

    // A camera that never gets there is given up 10 s after the still fell due.
    moves.slot_still_due(id(1), 2, 0ms);
    for (int i = 0; i < 20; ++i) advance(500ms);
    EXPECT_TRUE(calls().empty());
    there.pan = there.tilt = 0;
    reports->send(ptz::event::State{camera, there});
    advance(500ms);
    EXPECT_TRUE(calls().empty()) << "given up: it arrived too late";
    // A locked camera on air is not looked at.
    on_air = true;
    moves.slot_still_due(id(0), 0, 0ms);
    advance(1ms);
    EXPECT_TRUE(calls().empty());
}

TEST_F(CameraUpkeepTest, TheFocusCheckAsksOneStillAtATimeAndGivesUpAfterThreeLost) {
    on_air = false;
    with_focus();
    moves.start_ptz_focus_search(id(1), 1);
    EXPECT_EQ(sent, (std::vector<std::string>{"lens 291"}));
    advance(2500ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{"focus still cam input"}));
    advance(2000ms);
    EXPECT_TRUE(calls().empty()) << "one still in flight, for 2 s";
    advance(1ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{"focus still cam input"})) << "the lost still is asked again";
    advance(2001ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{"focus still cam input"}));
    advance(2001ms);
    EXPECT_FALSE(moves.focus_checks().check()) << "three stills lost";
    EXPECT_EQ(sent.back(), "lens 300") << "the saved focus goes back";
    EXPECT_TRUE(calls().empty());

    // A still that arrives clears the one in flight: the next is asked 0.35 s later.
    moves.start_ptz_focus_search(id(1), 1);
    advance(2500ms);
    calls();
    obs::UiEvent still = obs::ui_event::PtzFocusStill{"cam input", obs::StillPicture{8, 8, std::vector<std::uint8_t>(256, 9)}};
    EXPECT_TRUE(moves.take_event(still));
    EXPECT_EQ(sent.back(), "lens 294");
    advance(350ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{"focus still cam input"}));

    // The camera goes on air: the check ends at once on the sharpest so far.
    on_air = true;
    model.restage_program({id(1)});
    advance(16ms);
    EXPECT_FALSE(moves.focus_checks().check());
    EXPECT_EQ(sent.back(), "lens 291");
}

TEST_F(CameraUpkeepTest, NoFocusCheckWithoutWhatItNeeds) {
    on_air = false;
    moves.start_ptz_focus_search(id(1), 1);
    EXPECT_FALSE(moves.focus_checks().check()) << "the camera reported no focus range";
    with_focus();
    moves.start_ptz_focus_search(id(1), 2);
    EXPECT_FALSE(moves.focus_checks().check()) << "no saved focus for the slot";
    moves.start_ptz_focus_search(id(1), 7);
    EXPECT_FALSE(moves.focus_checks().check()) << "no such slot";
    on_air = true;
    model.restage_program({id(1)});
    moves.start_ptz_focus_search(id(1), 1);
    EXPECT_FALSE(moves.focus_checks().check()) << "the camera is on air";
    EXPECT_TRUE(sent.empty());
}

TEST_F(CameraUpkeepTest, AFocusCarriedByTheTakeGlidesThereOverOneSecond) {
    with_focus();
    moves.set_focus_at_take(id(1), camera, 350);
    moves.forget_obs_state();  // an uncovered TAKE
    desk.take_pressed();
    ASSERT_TRUE(model.program().holds(id(1)));
    EXPECT_TRUE(sent.empty()) << "Close had no placeholder: no move";
    // From the reported 250 (autofocus was last sent) to 350 on a smoothstep.
    advance(0ms);
    advance(500ms);
    advance(500ms);
    advance(500ms);
    EXPECT_EQ(sent, (std::vector<std::string>{"lens 250", "lens 300", "lens 350"}));
}

TEST_F(CameraUpkeepTest, AnUnlockedCameraLocksAgainOffProgram) {
    moves.unlocked_cameras = {"0x14200000046d085e", "another camera"};
    moves.upkeep();
    EXPECT_EQ(moves.unlocked_cameras, (std::set<std::string>{"0x14200000046d085e"}));
    model.restage_program({std::nullopt});
    moves.upkeep();
    EXPECT_TRUE(moves.unlocked_cameras.empty());
}

// The first report with pan and tilt makes a camera usable (status line, Home move), also when it
// had reported before without them.
TEST_F(CameraMovesTest, ACameraThatGainsPanAndTiltIsAnnouncedAndGoesHome) {
    on_air = false;
    model.restage_program({std::nullopt});
    const ptz::UsbCameraId late{0x15300000, 0x046d, 0x085f};
    app::Layer row;
    row.name = "Late";
    auto shot = app::Shot::make("Late", show::SourceType::Camera, "0x15300000046d085f");
    shot.input_name = "late input";
    row.shots.push_back(shot);
    auto layers = model.layers;
    layers.push_back(row);
    model.set_layers(layers);

    struct Case {
        const char* what;
        bool pan_tilt;
        std::vector<std::string> statuses;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases{
        {"without pan and tilt: nothing to say or move", false, {}, {}},
        {"pan and tilt came: announced and sent Home",
         true,
         {"PTZ camera: pan -170° to 170°, tilt -30° to 90° (USB 046d:085f)."},
         {"aim 0,0", "lens auto"}},
        {"reported again: nothing new", true, {}, {}},
    };
    for (const auto& c : cases) {
        ptz::PtzCameraState state;
        if (c.pan_tilt) state.pan_range = {-170, 170}, state.tilt_range = {-30, 90}, state.step = 1;
        reports->send(ptz::event::State{late, state});
        moves.upkeep();
        std::erase(sent, "watch");
        EXPECT_EQ(std::exchange(hooks.statuses, {}), c.statuses) << c.what;
        EXPECT_EQ(std::exchange(sent, {}), c.sent) << c.what;
    }
}

}  // namespace
