// The camera moves' frame for a live camera reframed on air (the window and the focus glide
// together, and a TAKE ends every live move), the focus map of a slot kept with the camera's
// shots, and the stills of the camera a panel shows.
#include "camera_moves_fixture.h"

namespace {

using namespace camera_moves_test;

class LiveMovesTest : public CameraMovesTest {
public:
    // The state goes in as a report and upkeep() runs before the logs are emptied, so whatever
    // these two steps cause doesn't count in a test's expectations. Reading calls() empties it,
    // while sent has to be cleared by hand.
    void with_focus() {
        ptz::PtzCameraState state;
        state.pan_range = {-170, 170};
        state.tilt_range = {-30, 90};
        state.step = 1;
        state.focus = ptz::UvcRange{0, 230, 120};
        state.autofocus = false;
        reports->send(ptz::event::State{camera, state});
        moves.upkeep();
        calls();
        sent.clear();
    }
    // The window ends on the middle half of the picture (x, y, width, height) while the lens goes
    // from 300 to 500. The two flags choose whether the move is switched off at the end and
    // whether the lens is then left on autofocus.
    app::LiveMoveGlide glide(bool end_when_done, bool autofocus_when_done) {
        app::LiveMoveGlide g;
        g.input = "cam input";
        g.side = true;
        g.item = 7;
        g.to = {0.25f, 0.25f, 0.5f, 0.5f};
        g.camera = camera;
        g.focus = std::pair{300.0f, 500.0f};
        g.end_when_done = end_when_done;
        g.autofocus_when_done = autofocus_when_done;
        return g;
    }
};

TEST_F(LiveMovesTest, TheWindowAndFocusGlideTogetherOverOneAndAHalfSeconds) {
    moves.start_live_glide(glide(false, false));
    EXPECT_TRUE(moves.gliding());
    struct Step {
        // Counted from the step before, so the three frames fall at 0, 0.75 and 1.5 s.
        std::chrono::milliseconds after;
        const char* window;
        const char* lens;  // none: not sent again
    };
    // Smoothstep: half way at 0.75 s; the lens goes out only when it changes.
    const Step steps[] = {
        {0ms, "live move cam input on item 7 of B to 0.000,0.000,1.000,1.000", "lens 300"},
        {750ms, "live move cam input on item 7 of B to 0.125,0.125,0.750,0.750", "lens 400"},
        {750ms, "live move cam input on item 7 of B to 0.250,0.250,0.500,0.500", "lens 500"},
    };
    for (const auto& step : steps) {
        sent.clear();
        advance(step.after);
        EXPECT_EQ(calls(), std::vector<std::string>{step.window});
        EXPECT_EQ(sent, std::vector<std::string>{step.lens});
    }
    EXPECT_FALSE(moves.live_glide()) << "over at 1.5 s";
    // Without end_when_done the glide is over but its last window stays in force, so the entry
    // remains until the TAKE below.
    EXPECT_EQ(moves.live_windows.at("cam input"), (std::array<float, 4>{0.25f, 0.25f, 0.5f, 0.5f}));
    advance(100ms);
    EXPECT_TRUE(calls().empty());

    // The TAKE ends every live move: the moved input's filters go off.
    desk.take_pressed();
    EXPECT_EQ(calls().front(), "live move cam input on item 0 of A ended");
    EXPECT_TRUE(moves.live_windows.empty());
}

TEST_F(LiveMovesTest, AGlideThatEndsTheMoveTurnsItOffAndCanEndOnAutofocus) {
    moves.start_live_glide(glide(true, true));
    advance(0ms);
    calls();
    sent.clear();
    // One jump to the end of the glide: the last frame sends the ending in place of the final
    // window, and autofocus in place of lens 500.
    advance(1500ms);
    EXPECT_EQ(calls(), std::vector<std::string>{"live move cam input on item 7 of B ended"});
    EXPECT_EQ(sent, std::vector<std::string>{"lens auto"});
    EXPECT_FALSE(moves.gliding());
    EXPECT_FALSE(moves.live_windows.contains("cam input"));
}

TEST_F(LiveMovesTest, AFocusMapIsKeptWithEveryShotOfTheCameraOrWaitsForSaveInBuild) {
    with_focus();
    // A live camera is never mapped: Program is not on air here.
    on_air = false;
    // Every byte is 90, so the picture has no detail to judge sharpness by, which is why the
    // report below says 0 of 40 areas.
    auto flat = [](std::uint16_t) { return obs::StillPicture{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 90)}; };
    // Frames until the map is made, each still answered.
    auto run_to_end = [&] {
        for (int i = 0; i < 400 && moves.focus_maps().run(); ++i) {
            advance(50ms);
            for (const auto& call : calls())
                if (call == "focus still cam input") {
                    obs::UiEvent event = obs::ui_event::PtzFocusStill{"cam input", flat(0)};
                    moves.take_event(event);
                }
        }
    };
    on_air = true;
    moves.start_focus_map(id(1), 1);
    EXPECT_FALSE(moves.focus_maps().run()) << "the camera is live on Program";
    EXPECT_EQ(hooks.last(), "Focus map: not while the camera is live.");
    on_air = false;
    moves.start_focus_map(id(1), 1);
    ASSERT_TRUE(moves.focus_maps().run());
    // sent was last cleared in with_focus(), so this also shows that the refused start moved no
    // lens. The map begins at the low end of the 0 to 230 range.
    EXPECT_EQ(sent, std::vector<std::string>{"lens 0"});
    run_to_end();
    EXPECT_FALSE(moves.focus_maps().run());
    EXPECT_EQ(sent.back(), "lens auto") << "nothing read: the lens goes back to its last setting (Home's autofocus)";
    EXPECT_TRUE(hooks.last().starts_with("Focus map for preset 1: 0 of 40 areas read, 0 moving left out, 27 frames in "))
        << hooks.last();
    EXPECT_TRUE(hooks.last().ends_with(". Kept with it.")) << hooks.last();
    // The map was started for id(1), yet each shot on the camera's row gets it in slot 1, with an
    // entry for each of the 40 areas even though none was read.
    for (const auto& shot : model.layers[0].shots) {
        ASSERT_TRUE(shot.ptz_focus_map[1]) << shot.name;
        EXPECT_EQ(shot.ptz_focus_map[1]->size(), 40u);
    }

    // In Build the finished map is held in pending_focus_map with the shot it was started for, and
    // the show's own slot 0 stays empty.
    in_build = true;
    moves.start_focus_map(id(0), 0);
    run_to_end();
    EXPECT_TRUE(hooks.last().ends_with(". Save keeps it.")) << hooks.last();
    ASSERT_TRUE(moves.pending_focus_map);
    EXPECT_EQ(moves.pending_focus_map->shot, id(0));
    EXPECT_FALSE(model.layers[0].shots[0].ptz_focus_map[0]);
}

TEST_F(LiveMovesTest, TheCameraAPanelShowsHasItsStillsWhileNoRingFrameIsFresh) {
    moves.want_camera_picture(id(0));
    advance(0ms);
    EXPECT_EQ(calls(), std::vector<std::string>{"focus still cam input"});
    obs::UiEvent event = obs::ui_event::PtzFocusStill{"cam input", obs::StillPicture{2, 2, std::vector<std::uint8_t>(16, 7)}};
    moves.take_event(event);
    ASSERT_TRUE(moves.camera_picture);
    EXPECT_EQ(moves.camera_picture->input, "cam input");
    EXPECT_EQ(moves.camera_picture->still.width, 2u);

    moves.want_camera_picture(id(0));
    moves.fresh_ring_frame = [](const std::string& input) { return input == "cam input"; };
    advance(100ms);
    EXPECT_TRUE(calls().empty()) << "the ring's frame is fresh";
    moves.fresh_ring_frame = nullptr;
    // With the ring hook gone, only the age of the last request can hold the still back: 100 +
    // 1000 ms have passed since it.
    advance(1000ms);
    EXPECT_TRUE(calls().empty()) << "no panel has shown it for a second";
}

}  // namespace
