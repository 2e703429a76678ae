/*
 * Sends volume, mute and solo requests to the audio desk and checks both results: what the model
 * keeps for the shot, and which calls go out towards OBS, in order. Shots are staged first,
 * because the bus a shot is on decides which level applies to it and which monitor type is sent.
 * take_calls() hands over the calls and empties the record, so a test also uses it to drop those
 * of its setup. Preview solo differs from the rest: its result goes out as a mix list on the next
 * frame() and not at the request.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <gmock/gmock.h>

namespace {

using audio_test::AudioFixture;
using show::AudioMonitor;
using show::SourceType;
using ::testing::ElementsAre;

using ShotVolume = AudioFixture;

TEST_F(ShotVolume, TheGainSentFollowsTheBusAndTheBackground) {
    rows({"Clips", "audio:Music"});
    add(0, "Clip", SourceType::Video);
    add(1, "Song", SourceType::Audio);
    add(1, "Idle", SourceType::Audio);
    on_program(1, 0);
    in_preview(0, 0);
    model.set_program_level_db(-6.0f);
    model.set_preview_level_db(-12.0f);
    model.set_background_level(0.5f);

    // The song sits in an audio row, so the background factor applies: 0.5012 × 0.5 = 0.2506. The
    // video gets its bus level alone, 0.2512, and the unstaged song neither, so 0.001 goes out
    // unchanged.
    audio.set_shot_volume(1, 0, 1.0f);  // 10^(-6/20) × 0.5
    audio.set_shot_volume(0, 0, 1.0f);  // 10^(-12/20)
    audio.set_shot_volume(1, 1, 0.0f);  // not staged: as it is
    audio.set_shot_volume(1, 1, 0.001f);
    EXPECT_THAT(take_calls(), ElementsAre("set volume " + shot(1, 0).input_name + " 0.2506",
                                          "set volume " + shot(0, 0).input_name + " 0.2512",
                                          "set volume " + shot(1, 1).input_name + " 0.0000",
                                          "set volume " + shot(1, 1).input_name + " 0.0010"));
    // The model keeps the fader's own value, not the product that was sent. Storing 0.2506 would
    // apply the bus level a second time at the next change.
    EXPECT_FLOAT_EQ(shot(1, 0).volume, 1.0f);
}

TEST_F(ShotVolume, AFadeKeepsTheInputAndARequestForNoShotIsDropped) {
    rows({"audio:Music"});
    add(0, "Song", SourceType::Audio);
    on_program(0, 0);
    desk.play_or_fade_song(0, 0);  // the song on Program fades out
    ASSERT_TRUE(desk.fades().names(shot(0, 0).id));
    // Drops the calls made by starting the fade, so that the final check sees only what the
    // requests below cause.
    take_calls();
    // While a fade names the shot, the new volume is stored in the model but not sent, as it would
    // cut across the steps of the fade.
    audio.set_shot_volume(0, 0, 0.3f);
    EXPECT_FLOAT_EQ(shot(0, 0).volume, 0.3f);
    // Row 0 has one shot and there is no row 4, so these three name nothing. The one empty check
    // at the end covers them and the volume held back during the fade.
    audio.set_shot_volume(0, 5, 0.3f);
    audio.toggle_shot_mute(4, 0);
    audio.set_shot_audio_monitor(0, 9, 0);
    EXPECT_TRUE(take_calls().empty());
}

TEST_F(ShotVolume, AMutedShotIsNeverMonitored) {
    rows({"Clips"});
    add(0, "Clip", SourceType::Video);
    in_preview(0, 0);
    audio.toggle_shot_mute(0, 0);
    const auto& input = shot(0, 0).input_name;
    EXPECT_THAT(take_calls(), ElementsAre("set muted " + input + " true",
                                          "set audio monitor " + input + " OBS_MONITORING_TYPE_NONE"));
    // Unmuted on Program: its own monitor type comes back.
    on_program(0, 0);
    audio.toggle_shot_mute(0, 0);
    EXPECT_THAT(take_calls(), ElementsAre("set muted " + input + " false",
                                          "set audio monitor " + input + " OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT"));
}

using Solo = AudioFixture;

TEST_F(Solo, ProgramSoloSavesAndRestoresTheMonitorTypes) {
    rows({"A", "B", "C"});
    add(0, "a", SourceType::Video);
    // The middle shot starts with a type of its own, so a restore can be told apart from a reset
    // to the default.
    app::edit_shot_copy(model, add(1, "b", SourceType::Video).id, [&](app::Shot& edited) {
        edited.audio_monitor = AudioMonitor::MonitorOnly;
    });
    add(2, "c", SourceType::Video);
    // One shot in each of three rows puts all three on Program at the same time, which gives the
    // solo others to silence.
    for (std::size_t r = 0; r < 3; ++r) on_program(r, 0);
    auto monitors = [&] {
        return std::vector{shot(0, 0).audio_monitor, shot(1, 0).audio_monitor, shot(2, 0).audio_monitor};
    };

    // The last argument is the bus, 0 for Program and 1 for Preview, and it is also the index into
    // solo_monitor() and saved_monitors().
    audio.set_shot_audio_monitor(0, 0, 0);
    EXPECT_EQ(monitors(), (std::vector{AudioMonitor::MonitorAndOutput, AudioMonitor::Off, AudioMonitor::Off}));
    EXPECT_EQ(audio.solo_monitor()[0], shot(0, 0).id);
    audio.set_shot_audio_monitor(1, 0, 0);  // the solo moves
    EXPECT_EQ(monitors(), (std::vector{AudioMonitor::Off, AudioMonitor::MonitorAndOutput, AudioMonitor::Off}));
    take_calls();
    // Asking again for the shot that has the solo ends it. The second shot goes back to
    // MonitorOnly and the third to MonitorAndOutput, while the first stays Off although it began
    // as MonitorAndOutput.
    audio.set_shot_audio_monitor(1, 0, 0);  // and ends: the first ends Off, the others as before
    EXPECT_EQ(monitors(), (std::vector{AudioMonitor::Off, AudioMonitor::MonitorOnly, AudioMonitor::MonitorAndOutput}));
    EXPECT_FALSE(audio.solo_monitor()[0]);
    EXPECT_FALSE(audio.saved_monitors()[0]);
    EXPECT_THAT(take_calls(),
                ElementsAre("set audio monitor " + shot(0, 0).input_name + " OBS_MONITORING_TYPE_NONE",
                            "set audio monitor " + shot(1, 0).input_name + " OBS_MONITORING_TYPE_MONITOR_ONLY",
                            "set audio monitor " + shot(2, 0).input_name + " OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT"));
}

TEST_F(Solo, WhileTheSpeakerPlaysPreviewOrTheShotIsMutedOBSHearsNothing) {
    rows({"A", "B"});
    app::edit_shot_copy(model, add(0, "a", SourceType::Video).id, [&](app::Shot& edited) { edited.muted = true; });
    add(1, "b", SourceType::Video);
    on_program(0, 0);
    on_program(1, 0);
    audio.set_shot_audio_monitor(0, 0, 0);
    // The model records the solo although the shot is muted, while OBS is told NONE for it. The
    // second NONE has another cause: that shot was switched Off by the solo.
    EXPECT_EQ(shot(0, 0).audio_monitor, AudioMonitor::MonitorAndOutput);
    EXPECT_THAT(take_calls(), ElementsAre("set audio monitor " + shot(0, 0).input_name + " OBS_MONITORING_TYPE_NONE",
                                          "set audio monitor " + shot(1, 0).input_name + " OBS_MONITORING_TYPE_NONE"));
}

TEST_F(Solo, PreviewSoloChangesNoMonitorTypeAndGoesToTheMixBus) {
    rows({"A", "B"});
    add(0, "a", SourceType::Video);
    add(1, "b", SourceType::Video);
    in_preview(0, 0);
    in_preview(1, 0);
    audio.set_shot_audio_monitor(1, 0, 1);
    EXPECT_TRUE(take_calls().empty());
    EXPECT_EQ(shot(0, 0).audio_monitor, AudioMonitor::MonitorAndOutput);
    frame();
    EXPECT_THAT(take_calls(), ElementsAre("set mix sources [" + shot(1, 0).input_name + "]"));
    // The same request again ends the solo, and the next frame sends both Preview inputs, in row
    // order. A further frame without a change sends nothing.
    audio.set_shot_audio_monitor(1, 0, 1);
    frame();
    EXPECT_THAT(take_calls(),
                ElementsAre("set mix sources [" + shot(0, 0).input_name + ", " + shot(1, 0).input_name + "]"));
    frame();
    EXPECT_TRUE(take_calls().empty());  // taken once
}

}  // namespace
