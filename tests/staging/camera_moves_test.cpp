// PTZ cameras around a TAKE: the Preview placeholder, the moves at the TAKE and the light-sweep
// cover on a clock the test steps, with OBS and the "ptz" thread recorded.
#include "camera_moves_fixture.h"
#include "app/show/edited_copies.h"
#include "app/ptz/settle_check.h"
#include "app/cues/rundown_step.h"
#include "app/staging/scenario.h"

#include <fstream>

namespace {

using namespace camera_moves_test;

// Takes a covered TAKE through sweep in, cut and opening by stepping a clock and feeding grey
// stills, then checks the OBS calls, the camera commands and the status line. Most tests stage a
// placeholder first, which gives the TAKE a camera move to hide. advance() steps the clock and
// lets OBS report the cut; tests that hold the report back add to clock and call upkeep()
// themselves. calls() hands over what was recorded since it was last asked, while sent grows until
// cleared. Two plain tests check the picture comparison and the sweep page on their own.
TEST_F(CameraMovesTest, APlaceholderStandsInPreviewUntilTheCoveredTakeMovesTheCamera) {
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    auto placed = calls();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0], fmt::format("place_ptz_placeholder {} #1 over item {}: Close · PTZ camera live in Program · "
                                     "not available for Preview",
                                     id(1).to_string(), *model.layers[0].shots[1].item_b));
    EXPECT_TRUE(placed[1].starts_with("load_light_sweep light-sweep-")) << placed[1];
    ASSERT_EQ(desk.ptz_placeholders().size(), 1u);
    moves.upkeep();
    EXPECT_EQ(desk.ptz_placeholders().size(), 1u) << "the camera is still live";
    EXPECT_TRUE(sent.empty());

    desk.take_pressed();
    EXPECT_EQ(hooks.last(), "TAKE: the light sweep covers the camera's move, and opens on the cue once the camera has settled.");
    EXPECT_EQ(calls(), (std::vector<std::string>{"stinger in"}));
    advance(500ms);
    // A press before the cut only reports. It neither cuts early nor starts a second TAKE, so the
    // cut below still falls 0.92 s after the first press.
    desk.take_pressed();
    EXPECT_EQ(hooks.last(), "TAKE is covering the camera's move: TAKE again once it has opened.");

    advance(419ms);
    EXPECT_FALSE(moves.cover()->cut_at);
    advance(1ms);  // 0.92 s after the press: the cut
    ASSERT_TRUE(moves.cover()->cut_at);
    auto cut = calls();
    // The cut runs on a 100 ms transition and the opening puts 300 ms back. OBS and the desk's own
    // state both have to follow, or the short duration would outlast the cover.
    EXPECT_EQ(cut.front(), "transition duration 100 ms");
    EXPECT_NE(std::find(cut.begin(), cut.end(), "remove_ptz_placeholders " + id(1).to_string()), cut.end());
    EXPECT_EQ(desk.take_state().transition_duration_ms, 100u);
    // The move goes out with the cut, when the sweep hides the picture: the aim, then the saved
    // focus, then autofocus.
    EXPECT_EQ(sent, (std::vector<std::string>{"aim 12,3", "lens 300", "lens auto"}));
    EXPECT_TRUE(desk.ptz_placeholders().empty());

    // The picture moves, then rests; the cover opens 200 ms after it came to rest.
    EXPECT_EQ(calls(), (std::vector<std::string>{}));
    // This millisecond lets OBS report the cut; the first settle still is asked for only after
    // that.
    advance(1ms);
    EXPECT_EQ(calls(), (std::vector<std::string>{"settle still cam input"}));
    still(50);
    advance(60ms);
    still(80);  // moved
    advance(60ms);
    still(81);  // at rest from here
    EXPECT_TRUE(moves.cover()->items[0].moved);
    // The rest began 121 ms after the cut. Three steps reach 301 ms, which is 180 ms of rest and
    // too short; the fourth reaches 361 ms, 240 ms of rest, and the status rounds it to 0.4 s.
    for (int i = 0; i < 3; ++i) {
        advance(60ms);
        still(81);
    }
    EXPECT_FALSE(moves.cover()->opened_at);
    advance(60ms);
    ASSERT_TRUE(moves.cover()->opened_at);
    EXPECT_EQ(hooks.last(), "TAKE: opened on the cue 0.4 s after the cut (the camera settled).");
    auto opened = calls();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "stinger out"), opened.end());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "transition duration 300 ms"), opened.end());
    EXPECT_EQ(desk.take_state().transition_duration_ms, 300u);

    // After the opening a press is refused again until the cover is gone. Between the cut and the
    // opening, by contrast, a press opens the cover early.
    desk.take_pressed();
    EXPECT_EQ(hooks.last(), "TAKE is covering the camera's move: TAKE again once it has opened.");
    advance(1000ms);
    EXPECT_FALSE(moves.cover());
}

TEST_F(CameraMovesTest, TheCoverOpensOnItsReason) {
    struct Case {
        const char* what;
        bool placeholder;
        // Runs 1 ms after the cut, once OBS has reported it, so the status times include that
        // millisecond: 1 + 350 = 351 ms reads as 0.4 s.
        std::function<void(CameraMovesTest&)> after_cut;
        const char* status;
    };
    const Case cases[] = {
        {"no camera to move", false, [](CameraMovesTest& t) { t.advance(350ms); },
         "TAKE: opened on the cue 0.4 s after the cut (the camera settled)."},
        {"a picture that never moves, still for 200 ms after the first second", true,
         [](CameraMovesTest& t) {
             // The picture has rested for 200 ms long before this ends, but without a movement
             // seen first the rest does not count until a second has passed. 1 + 17 × 60 = 1021 ms
             // is the first step beyond it, shown as 1.0 s.
             for (int i = 0; i < 20; ++i) {
                 t.still(40);
                 t.advance(60ms);
             }
         },
         "TAKE: opened on the cue 1.0 s after the cut (the camera settled)."},
        {"a picture that never rests", true,
         [](CameraMovesTest& t) {
             // Jumps of 100 between stills keep clearing the rest, so only the limit can end this:
             // 1 + 67 × 60 = 4021 ms, shown as 4.0 s.
             for (int i = 0; i < 70; ++i) {
                 t.still(i % 2 ? 0 : 100);
                 t.advance(60ms);
             }
         },
         "TAKE: opened on the cue 4.0 s after the cut (the limit)."},
        {"TAKE pressed while it moves", true,
         [](CameraMovesTest& t) {
             t.advance(500ms);
             t.desk.take_pressed();
             t.advance(16ms);
         },
         "TAKE: opened on the cue 0.5 s after the cut (TAKE pressed)."},
    };
    for (const auto& c : cases) {
        // The cases share one fixture object, so each has to set it up afresh.
        SetUp();
        // This also drops the sweep's readiness, so the sweep is marked ready afterwards. In the
        // other order the TAKE would be a plain one without a cover.
        moves.forget_obs_state();
        moves.set_light_sweep_ready(clock - 2s);
        ASSERT_TRUE(moves.stage_placeholder(id(1), 1)) << c.what;
        // The input name is cleared only after the placeholder is staged, so the TAKE is still
        // covered but its cover has no camera to watch.
        if (!c.placeholder)
            app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) {
                shot_copy.input_name.clear();
            });
        desk.take_pressed();
        advance(920ms);
        ASSERT_TRUE(moves.cover() && moves.cover()->cut_at) << c.what;
        advance(1ms);  // OBS reports the cut made
        ASSERT_TRUE(moves.cover()->cut_done_at) << c.what;
        c.after_cut(*this);
        while (moves.cover() && !moves.cover()->opened_at) advance(16ms);
        EXPECT_EQ(hooks.last(), c.status) << c.what;
    }
}

TEST_F(CameraMovesTest, TheSettleCheckStartsWhenOBSHasMadeTheCut) {
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    desk.take_pressed();
    advance(920ms);
    ASSERT_TRUE(moves.cover()->cut_at);
    calls();
    // OBS is slow with the cut: the old shot rests on screen, which says nothing of the camera.
    for (int i = 0; i < 25; ++i) {
        // Stepped by hand because advance() would report the cut. 25 × 60 ms puts the report 1.5 s
        // behind the cut, with the picture at rest all that time.
        clock += 60ms;
        moves.upkeep();
        still(40);
    }
    EXPECT_FALSE(moves.cover()->opened_at) << "opened on a picture taken before the cut";
    EXPECT_EQ(calls(), (std::vector<std::string>{})) << "no still is asked before the cut";

    advance(1ms);  // the cut reaches OBS
    ASSERT_TRUE(moves.cover()->cut_done_at);
    for (int i = 0; i < 6; ++i) {
        still(40);
        advance(60ms);
    }
    EXPECT_FALSE(moves.cover()->opened_at) << "a resting picture counts after a full second only";
    // The full second runs from the report at 1501 ms, while the status counts from the cut: 1501
    // + 17 × 60 = 2521 ms, shown as 2.5 s.
    while (moves.cover() && !moves.cover()->opened_at) {
        still(40);
        advance(60ms);
    }
    EXPECT_EQ(hooks.last(), "TAKE: opened on the cue 2.5 s after the cut (the camera settled).");
}

TEST_F(CameraMovesTest, ACutOBSNeverReportsOpensAtTheLimit) {
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    desk.take_pressed();
    advance(920ms);
    // Without the report no settle still is asked for, so the limit has to end the cover. It
    // counts from the cut itself: 250 steps of 16 ms make exactly 4 s.
    while (moves.cover() && !moves.cover()->opened_at) {
        clock += 16ms;
        moves.upkeep();
    }
    EXPECT_EQ(hooks.last(), "TAKE: opened on the cue 4.0 s after the cut (the limit).");
}

// With no camera to move there is nothing to watch: the cover opens 0.35 s after the cut even
// when OBS never reports it.
TEST_F(CameraMovesTest, ACutWithNoCameraToMoveOpensAfterAMomentWhateverOBSReports) {
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    app::edit_shot_copy(model, 0, 1, [&](app::Shot& shot_copy) { shot_copy.input_name.clear(); });
    desk.take_pressed();
    advance(920ms);
    ASSERT_TRUE(moves.cover() && moves.cover()->cut_at);
    ASSERT_TRUE(moves.cover()->items.empty());
    calls();
    // The 22nd step, at 352 ms, is the first past 350 ms and reads as 0.4 s.
    while (moves.cover() && !moves.cover()->opened_at) {
        clock += 16ms;
        moves.upkeep();
    }
    EXPECT_FALSE(moves.cover()->cut_done_at);
    EXPECT_EQ(hooks.last(), "TAKE: opened on the cue 0.4 s after the cut (the camera settled).");
    auto opened = calls();
    EXPECT_NE(std::find(opened.begin(), opened.end(), "stinger out"), opened.end());
    EXPECT_EQ(desk.take_state().transition_duration_ms, 300u);
}

TEST_F(CameraMovesTest, WithoutTheSweepTheTakeMovesTheCameraOnAir) {
    moves.forget_obs_state();
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    desk.take_pressed();  // the sweep is not ready: a plain TAKE
    EXPECT_FALSE(moves.cover());
    // With no cut to wait for, the same three commands go out at the press itself.
    EXPECT_EQ(sent, (std::vector<std::string>{"aim 12,3", "lens 300", "lens auto"}));

    // A placeholder whose camera leaves Program goes, and the camera goes to its slot.
    sent.clear();
    // Both shots use the same camera, so with the first in Program the second still needs a
    // placeholder in Preview. Clearing on_air below is what frees the camera.
    model.restage_program({id(0)});
    model.restage_preview({id(1)});
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    on_air = false;
    moves.upkeep();
    EXPECT_TRUE(desk.ptz_placeholders().empty());
    // Off air the move ends on the saved focus; no return to autofocus follows.
    EXPECT_EQ(sent, (std::vector<std::string>{"aim 12,3", "lens 300"}));
}

TEST(SettleCheck, FiguresAroundTheThresholds) {
    // 80 × 5: ten pixels in each of the 40 areas.
    auto picture = [](auto value_at) {
        obs::GreyPicture p{80, 5, std::vector<std::uint8_t>(400)};
        for (std::size_t i = 0; i < 400; ++i) p.pixels[i] = std::uint8_t(value_at(i));
        return p;
    };
    const auto base = picture([](std::size_t) { return 100; });
    struct Case {
        const char* what;
        obs::GreyPicture next;
        double figure;
        bool moved;
        bool still;
    };
    // The areas lie 8 across and 5 down. 3.9 is the average change within an area, (3 + 9 × 4) /
    // 10. The areas are not averaged together: ten of the forty changing by 100 give 100, not 25,
    // while a change in the first column alone gives 0, so movement in a small part of the picture
    // does not count as the camera's.
    const Case cases[] = {
        {"the same", base, 0.0, false, true},
        {"3.9", picture([](std::size_t i) { return i % 10 == 0 ? 103 : 104; }), 3.9, false, true},
        {"4.0", picture([](std::size_t) { return 104; }), 4.0, false, false},
        {"6.0", picture([](std::size_t) { return 106; }), 6.0, false, false},
        {"10 everywhere", picture([](std::size_t) { return 110; }), 10.0, true, false},
        {"one area in four changes a lot", picture([](std::size_t i) { return (i % 80) / 10 < 2 ? 200 : 100; }), 100.0,
         true, false},
        {"one area in five", picture([](std::size_t i) { return (i % 80) / 10 == 0 ? 200 : 100; }), 0.0, false, true},
    };
    const auto at = std::chrono::steady_clock::time_point(std::chrono::seconds(5));
    for (const auto& c : cases) {
        EXPECT_NEAR(app::settle_figure(base, c.next), c.figure, 1e-9) << c.what;
        // Each state starts with a rest one second old. A figure below 4 keeps it with its old
        // start time, and 4 or more clears it. Marking the camera as moved takes a larger change:
        // 10 does, 6 does not.
        app::SettleState state{base, at - 1s, false};
        app::take_settle_still(state, c.next, at);
        EXPECT_EQ(state.moved, c.moved) << c.what;
        EXPECT_EQ(state.still_since.has_value(), c.still) << c.what;
        if (c.still) EXPECT_EQ(*state.still_since, at - 1s) << c.what << ": an earlier rest is kept";
    }
    // A still of another size is only kept.
    app::SettleState state{base, std::nullopt, false};
    // Pictures of different sizes are not compared, so this one starts no rest and simply replaces
    // the last still.
    app::take_settle_still(state, obs::GreyPicture{8, 5, std::vector<std::uint8_t>(40, 0)}, at);
    EXPECT_FALSE(state.still_since);
    EXPECT_EQ(state.last_still->width, 8u);
}

TEST(LightSweepPage, OneFilePerSizeTheOlderGoes) {
    test_support::TempDir dir;
    auto first = app::light_sweep_page(1920, 1080, dir.path());
    auto again = app::light_sweep_page(1920, 1080, dir.path());
    ASSERT_TRUE(first);
    EXPECT_EQ(first, again);
    auto other = app::light_sweep_page(1280, 720, dir.path());
    ASSERT_TRUE(other);
    EXPECT_NE(first, other);
    EXPECT_FALSE(std::filesystem::exists(*first));
    EXPECT_TRUE(std::filesystem::exists(*other));
    // The timings and the event name are matched as one exact piece of text, so changing any of
    // them in the page breaks this check.
    EXPECT_NE(app::light_sweep_html(1280, 720).find("const IN = 800, OUT = 800, HOLD_MAX = 8000, EVENT = \"korvane-stinger\""),
              std::string::npos);
    // A regular file stands where a parent folder is needed, so the folder cannot be made. The
    // failure comes back as an empty optional, not as an exception.
    std::ofstream(dir.path() / "file") << "not a folder";
    EXPECT_EQ(app::light_sweep_page(640, 640, dir.path() / "file" / "stinger"), std::nullopt);
}

}  // namespace

namespace {

// The control surface's Next Cue while the sweep closes over the picture changes nothing: the cut
// at 0.92 s puts on air the cue that was in Preview when TAKE was pressed.
TEST_F(CameraMovesTest, NextCueWaitsWhileACoveredTakeSweepsIn) {
    app::ScenarioCueHooks cue_hooks;
    app::CueDesk cues{model, desk, obs, cue_hooks};
    hooks.cues = &cues;
    ASSERT_TRUE(app::add_scenario_rundowns(model, nlohmann::json::parse(R"([{"cues": [
        {"name": "Wide", "picks": [{"shot": [0, 0]}]}, {"name": "Close", "picks": [{"shot": [0, 1]}]}]}])")));
    ASSERT_TRUE(moves.stage_placeholder(id(1), 1));
    desk.take_pressed();
    ASSERT_TRUE(moves.cover() && !moves.cover()->cut_at);
    EXPECT_TRUE(desk.covered_take_pending());
    // The step comes while the sweep is still closing. The pending flag is up from the press until
    // the cut, and Preview must not change in that time, because the cut takes whatever Preview
    // holds.
    app::step_rundown(cues, desk, 1);
    advance(500ms);
    EXPECT_EQ(model.preview().rows[0], id(1)) << "Next Cue changed Preview under the sweep";
    advance(420ms);
    ASSERT_TRUE(moves.cover()->cut_at);
    EXPECT_FALSE(desk.covered_take_pending());
    EXPECT_EQ(model.program().rows[0], id(1)) << "the cut put on air what the TAKE was pressed for";
    // The hooks belong to the fixture and outlive the cue desk, which is local to this test, so
    // the pointer must not stay behind.
    hooks.cues = nullptr;
}

}  // namespace
