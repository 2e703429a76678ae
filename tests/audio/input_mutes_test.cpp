// OBS's mute state of the staged sounds: asked every 2 whole seconds while connected, and the
// answer kept on the shot that the strips' mute buttons show.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <gmock/gmock.h>

namespace {

using audio_test::AudioFixture;
using show::SourceType;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

using InputMutes = AudioFixture;

TEST_F(InputMutes, TheStagedSoundsAreAskedForEveryTwoWholeSecondsWhileConnected) {
    rows({"Clips", "Cams", "Pictures"});
    add(0, "Clip", SourceType::Video);
    add(1, "Cam", SourceType::Camera);  // no microphone: no sound
    app::edit_shot_copy(model, add(1, "Cam with mic", SourceType::Camera).id, [&](app::Shot& edited) {
        edited.mic_device = "mic";
    });
    app::edit_shot_copy(model, shot(1, 1).id, [&](app::Shot& edited) { edited.background_input_name = "Cam mic"; });
    add(2, "Logo", SourceType::Image);
    on_program(2, 0);

    // Nothing that sounds is staged: nothing is asked, yet the next check is 2 s later again.
    clock += 2s;
    frame();
    EXPECT_TRUE(take_calls("poll input mutes").empty());
    in_preview(0, 0);
    on_program(0, 0);
    on_program(1, 0);
    clock += 1s;
    frame();
    EXPECT_TRUE(take_calls("poll input mutes").empty());
    clock += 999ms;
    frame();
    EXPECT_TRUE(take_calls("poll input mutes").empty());
    clock += 1ms;
    frame();
    // Each row's Preview, then its Program: a sound in both is asked for twice.
    const auto clip = shot(0, 0).input_name;
    EXPECT_THAT(take_calls("poll input mutes"), ElementsAre("poll input mutes [" + clip + ", " + clip + "]"));

    // Not connected: skipped, and the clock of the last check stays, so the first connected
    // frame asks at once.
    obs.connected = false;
    in_preview(1, 1);
    clock += 3s;
    frame();
    EXPECT_TRUE(take_calls("poll input mutes").empty());
    obs.connected = true;
    frame();
    EXPECT_THAT(take_calls("poll input mutes"), ElementsAre("poll input mutes [" + clip + ", " + clip + ", Cam mic]"));
}

TEST_F(InputMutes, OBSsAnswerIsKeptOnTheFirstShotOfThatSound) {
    rows({"Clips", "Cams", "More clips"});
    add(0, "Clip", SourceType::Video);
    app::edit_shot_copy(model, add(1, "Cam", SourceType::Camera).id, [&](app::Shot& edited) {
        edited.mic_device = "mic";
    });
    app::edit_shot_copy(model, shot(1, 0).id, [&](app::Shot& edited) { edited.background_input_name = "Cam mic"; });
    app::edit_shot_copy(model, add(2, "Same clip", SourceType::Video).id, [&](app::Shot& edited) {
        edited.input_name = shot(0, 0).input_name;
    });
    const auto clip = shot(0, 0).input_name;
    on_program(0, 0);
    in_preview(1, 0);
    // Muted in OBS behind Korvane's back; "Cam" is heard through its microphone's input.
    obs.inputs[clip].muted = true;
    obs.inputs["Cam mic"].muted = true;
    obs.inputs[shot(1, 0).input_name].muted = false;
    clock += 2s;
    frame();
    pump();
    EXPECT_TRUE(shot(0, 0).muted);
    EXPECT_FALSE(shot(2, 0).muted) << "only the first shot of the input takes the answer";
    EXPECT_TRUE(shot(1, 0).muted);

    obs.inputs[clip].muted = false;
    clock += 2s;
    frame();
    pump();
    EXPECT_FALSE(shot(0, 0).muted);
}

TEST_F(InputMutes, AMuteClickedWhileTheAnswerIsUnderWayKeepsTheClickedState) {
    rows({"Clips"});
    add(0, "Clip", SourceType::Video);
    on_program(0, 0);
    obs.inputs[shot(0, 0).input_name].muted = false;
    clock += 2s;
    frame();  // asked: the answer says "not muted"
    clock += 100ms;
    audio.toggle_shot_mute(0, 0);
    pump();
    EXPECT_TRUE(shot(0, 0).muted) << "an answer asked for before the click is out of date";
    clock += 2s;
    frame();
    pump();
    EXPECT_TRUE(shot(0, 0).muted);
    EXPECT_TRUE(obs.inputs[shot(0, 0).input_name].muted);
}

}  // namespace
