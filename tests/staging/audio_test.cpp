// Levels and fades around a TAKE, and clearing rows back to standby, on the recording OBS.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;
using namespace std::chrono_literals;

class AudioTest : public StagingFixture {
protected:
    // Row 0 a picture row, row 1 a video row, row 2 a song row (audio, two songs).
    void SetUp() override {
        plain_rows(3);
        add_dividers();
        add(0, "Slide");
        add(1, "Clip", show::SourceType::Video);
        add(1, "Camera", show::SourceType::Camera);
        app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
        add(2, "Intro", show::SourceType::Audio);
        add(2, "Outro", show::SourceType::Audio);
        desk.note_transition_duration(300);
    }
    const app::Shot& shot(std::size_t row, std::size_t i) const { return model.layers[row].shots[i]; }
    std::vector<std::string> volumes() {
        std::vector<std::string> sent;
        for (const auto& call : std::exchange(obs.calls, {}))
            if (call.rfind("set_volume", 0) == 0 || call.rfind("play_sound", 0) == 0 ||
                call.rfind("stop_sound", 0) == 0)
                sent.push_back(call);
        return sent;
    }
    std::size_t takes() const {
        return std::count_if(obs.calls.begin(), obs.calls.end(), [](const auto& c) { return c.rfind("take ", 0) == 0; });
    }
    // Puts a song on air with the play key, as the operator does.
    void play_on_air(std::size_t i) {
        desk.play_or_fade_song(2, i);
        settle();
    }
    void frame_after(app::StagingClock::duration step) {
        clock += step;
        desk.frame_tick();
        settle();
    }
};

TEST_F(AudioTest, LevelFollowsTheBusAShotIsStagedOn) {
    model.set_program_level_db(-6.0f);
    model.set_preview_level_db(-12.0f);
    model.set_background_level(0.5f);
    model.restage_program({std::nullopt, id(1, 0), id(2, 0)});
    model.restage_preview({id(0, 0), id(1, 0), std::nullopt});
    struct Case {
        app::ShotId shot;
        float expected;
    } cases[] = {
        {id(2, 0), 0.2506f},  // on Program, on an audio row: the background level counts
        {id(1, 0), 0.5012f},  // on Program and in Preview: Program's level wins
        {id(0, 0), 0.2512f},  // in Preview only
        {id(2, 1), 1.0f},     // staged nowhere
    };
    for (const auto& c : cases) EXPECT_NEAR(desk.staged_shot_level(c.shot, 1.0f), c.expected, 1e-4f);
}

TEST_F(AudioTest, ProgramLevelsGoToAudibleShotsOnlyAndSkipFadingSongs) {
    const app::Shot& camera = model.layers[1].shots[1];
    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.mic_device = "usb-mic"; });
    model.set_program_level_db(-6.0f);
    model.restage_program({id(0, 0), id(1, 1), id(2, 0)});

    // The camera's microphone has no item in "Korvane A" yet: not audible.
    desk.restore_program_levels();
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(2, 0).input_name + " 0.501"}));

    app::edit_shot_copy(model, camera.id, [&](app::Shot& edited) { edited.background_item_a = 900; });
    model.update_shot(1, 1, camera);
    desk.play_or_fade_song(2, 0);  // the song on Program fades out
    ASSERT_TRUE(desk.fades().names(id(2, 0)));
    volumes();
    desk.restore_program_levels();
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + camera.background_input_name + " 0.501"}));
}

TEST_F(AudioTest, PreviewLevelLeavesInputsThatSoundOnProgram) {
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.source_type = show::SourceType::BrowserSource;
    });
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.volume = 0.8f; });
    model.set_preview_level_db(-6.0f);
    model.restage_program({std::nullopt, id(1, 0), std::nullopt});
    model.restage_preview({id(0, 0), id(1, 0), std::nullopt});
    desk.apply_master_level();
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(0, 0).input_name + " 0.501"}));

    model.restage_program({std::nullopt, std::nullopt, std::nullopt});
    desk.apply_master_level();
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(0, 0).input_name + " 0.501",
                                                   "set_volume " + shot(1, 0).input_name + " 0.401"}));
}

TEST_F(AudioTest, TakeGivesTheShotsGoingOnAirTheirProgramLevel) {
    model.set_program_level_db(-6.0f);
    desk.stage_shot(1, 0);
    settle();
    volumes();
    desk.take_pressed();
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(1, 0).input_name + " 0.501"}));
}

TEST_F(AudioTest, TakeFadeFallsThenLeavesTheAirAndGivesTheLevelBack) {
    play_on_air(0);
    EXPECT_EQ(model.program().rows[2], id(2, 0));
    EXPECT_EQ(obs.requests.back(), "TriggerMediaInputAction " + shot(2, 0).input_name + " RESTART");
    volumes();

    desk.plan_song_fade({id(2, 0), 2, 1.0f});
    desk.plan_song_fade({id(2, 1), 2, 1.0f});  // not on air: logged, no fade
    desk.stage_shot(0, 0);
    desk.take_pressed();
    settle();
    ASSERT_EQ(desk.fades().songs.size(), 1u);
    EXPECT_NE(std::find(hooks.logs.begin(), hooks.logs.end(), "[fade] \"Intro\" fades out over 1 s from 1.000"),
              hooks.logs.end());
    EXPECT_NE(std::find(hooks.logs.begin(), hooks.logs.end(),
                        "[fade] layer 2: the song isn't on air after the TAKE, no fade"),
              hooks.logs.end());
    volumes();

    const auto input = shot(2, 0).input_name;
    frame_after(40ms);  // under 80 ms since the start: no step yet
    EXPECT_TRUE(volumes().empty());
    frame_after(60ms);
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + input + " 0.900"}));
    frame_after(500ms);
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + input + " 0.400"}));

    // Faded out, but a TAKE fade waits 3 × (transition + 400 ms) = 2.1 s before it leaves the air.
    frame_after(1s);
    frame_after(1s);
    EXPECT_TRUE(volumes().empty());
    EXPECT_EQ(model.program().rows[2], id(2, 0));
    frame_after(600ms);
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + input + " 0.000", "stop_sound " + input}));
    EXPECT_EQ(model.program().rows[2], std::nullopt);
    EXPECT_EQ(hooks.logs.back(), "[fade] layer 2: faded, taken off air");
    ASSERT_EQ(desk.fades().songs.size(), 1u);

    // 700 ms (transition + 400 ms) after it ended the input gets its level back.
    frame_after(600ms);
    EXPECT_TRUE(volumes().empty());
    frame_after(100ms);
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + input + " 1.000"}));
    EXPECT_TRUE(desk.fades().songs.empty());
}

TEST_F(AudioTest, PlayKeyFadesASongOnAirAndPlaysItAgainFromTheTop) {
    app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) { shot_copy.volume = 0.5f; });
    play_on_air(0);
    volumes();
    desk.play_or_fade_song(2, 0);
    ASSERT_EQ(desk.fades().songs.size(), 1u);
    EXPECT_EQ(hooks.logs.back(), "[fade] \"Intro\" ■: fades out over 3 s from 0.500");

    frame_after(1500ms);
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(2, 0).input_name + " 0.250"}));
    // Played again while it fades: the fade is dropped, its level comes back, it starts over.
    desk.play_or_fade_song(2, 0);
    EXPECT_TRUE(desk.fades().songs.empty());
    EXPECT_EQ(hooks.logs.back(), "[fade] \"Intro\" ▶: on air from the top");
    settle();
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(2, 0).input_name + " 0.500",
                                                   "play_sound " + shot(2, 0).input_name + " 0.500"}));

    // A play-key fade leaves the air at the first frame after its 3 s.
    desk.play_or_fade_song(2, 0);
    frame_after(3001ms);
    EXPECT_EQ(model.program().rows[2], std::nullopt);
}

TEST_F(AudioTest, PlayKeyRefusals) {
    app::edit_shot_copy(model, 2, 1, [&](app::Shot& shot_copy) { shot_copy.item_a.reset(); });
    desk.play_or_fade_song(2, 1);
    EXPECT_EQ(hooks.last(), "That sound is still being made in OBS. Try again in a moment.");
    obs.connected = false;
    desk.play_or_fade_song(2, 0);
    EXPECT_EQ(hooks.last(), "Not connected to OBS.");
    EXPECT_EQ(model.program().rows[2], std::nullopt);
}

TEST_F(AudioTest, BackgroundGlidesToTheProgramCuesLevel) {
    app::Rundown rundown;
    app::Cue cue;
    cue.background = show::Background::lower(12.0f);
    rundown.cues.push_back(cue);
    model.add_rundown(rundown);
    play_on_air(0);
    volumes();

    desk.mark_preview_cue(cue.id);
    desk.stage_shot(0, 0);
    desk.take_pressed();
    settle();
    EXPECT_EQ(hooks.logs.back(), "[fade] background Lower { db: 12.0 }: 1.000 to 0.251 over 1.5 s");
    volumes();

    frame_after(750ms);  // half-way
    EXPECT_NEAR(model.background_level(), 0.6256f, 1e-3f);
    EXPECT_EQ(volumes(), (std::vector<std::string>{"set_volume " + shot(2, 0).input_name + " 0.626"}));
    frame_after(800ms);
    EXPECT_NEAR(model.background_level(), 0.2512f, 1e-4f);
    EXPECT_FALSE(desk.fades().background);

    // A TAKE of a cue with the full level brings it back; none is planned when it is already there.
    desk.mark_preview_cue(std::nullopt);
    desk.stage_shot(0, 0);
    desk.take_pressed();
    settle();
    ASSERT_TRUE(desk.fades().background);
    EXPECT_EQ(desk.fades().background->to_level, 1.0f);
}

TEST_F(AudioTest, ClearingARow) {
    // A song row stops at once, both slots empty, no TAKE.
    play_on_air(0);
    obs.calls.clear();
    desk.clear_row(2);
    settle();
    EXPECT_EQ(model.program().rows[2], std::nullopt);
    EXPECT_EQ(model.preview().rows[2], std::nullopt);
    EXPECT_EQ(obs.requests.back(), "TriggerMediaInputAction " + shot(2, 0).input_name + " STOP");
    EXPECT_EQ(takes(), 0u);

    // A row only in Preview leaves it with a push; a row on Program goes dark through a row TAKE.
    desk.stage_shot(0, 0);
    settle();
    obs.calls.clear();
    desk.clear_row(0);
    EXPECT_EQ(takes(), 0u);
    EXPECT_EQ(model.preview().rows[0], std::nullopt);

    desk.stage_shot(1, 0);
    desk.take_pressed();
    settle();
    obs.calls.clear();
    desk.clear_row(1);
    EXPECT_EQ(takes(), 1u);
    EXPECT_EQ(std::count_if(obs.calls.begin(), obs.calls.end(),
                            [](const auto& c) { return c.ends_with("rows=[1]"); }),
              1);
    EXPECT_EQ(model.program().rows[1], std::nullopt);
}

TEST_F(AudioTest, ClearToStandby) {
    desk.clear_to_standby();
    EXPECT_EQ(hooks.last(), "Cleared to standby — 0 taken off air, 0 emptied out of Preview. Nothing was deleted.");
    EXPECT_EQ(takes(), 0u);

    play_on_air(0);
    desk.stage_shot(1, 0);
    desk.take_pressed();
    settle();
    frame_after(300ms);  // Preview clears once the transition is over
    desk.stage_shot(0, 0);
    model.set_background_level(0.3f);
    desk.preview_cue_background_fade();  // from 0.3 back to the full level
    ASSERT_TRUE(desk.fades().background);
    desk.mark_program_cue(app::ShotId::new_v4());
    obs.calls.clear();

    desk.clear_to_standby();
    // The song stops on its own; the video row goes dark through one TAKE of every row.
    EXPECT_EQ(hooks.last(), "Cleared to standby — 1 taken off air, 1 emptied out of Preview. Nothing was deleted.");
    EXPECT_EQ(takes(), 1u);
    settle();
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>(3)));
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(3)));
    EXPECT_EQ(model.background_level(), 1.0f);
    EXPECT_FALSE(desk.fades().background);
    EXPECT_FALSE(desk.take_state().program_cue);

    obs.connected = false;
    desk.clear_to_standby();
    EXPECT_EQ(hooks.last(), "Not connected to OBS.");
}

}  // namespace
