/*
 * Checks the copy of a shot that is made for OBS, and which scene gets a changed look.
 * shot_for_obs works out volume, monitoring and the audio row mark from where the shot is staged
 * and from the model's levels, and leaves the shot in its row as it was. The second fixture covers
 * looks held for Program: while a shot on air has one, changes go to the other scene, until the
 * old box comes back, the shot leaves the air or an update is forced.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <cmath>

namespace show_model_test {
namespace {

class ObsReady : public ShowFixture {};

TEST_F(ObsReady, VolumeFollowsProgramPreviewAndBackgroundLevels) {
    auto song = add(2, "Song", show::SourceType::Audio, "song.mp3");
    app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) { shot_copy.volume = 0.8f; });
    // -6 dB is a factor of 10^(-6/20) = 10^-0.3, about 0.501.
    model.set_program_level_db(-6.0f);
    model.set_preview_level_db(0.0f);
    model.set_background_level(0.5f);

    EXPECT_FLOAT_EQ(model.shot_for_obs(at(2, 0)).volume, 0.8f);  // unstaged: its own volume
    put_in_preview(2, song.id);
    EXPECT_FLOAT_EQ(model.shot_for_obs(at(2, 0)).volume, 0.8f);  // 0 dB leaves it
    model.set_preview_level_db(-6.0f);
    // Preview's level applies but the background factor of 0.5 does not, so the result is about
    // 0.401.
    EXPECT_NEAR(model.shot_for_obs(at(2, 0)).volume, 0.8f * std::pow(10.0f, -0.3f), 1e-6);
    // The shot is now staged on both sides with both levels at -6 dB. The level must count once,
    // not twice, and then the factor comes in: 0.8 × 0.501 × 0.5, about 0.2.
    put_on_air(2, song.id);  // Program and Preview: Program's level and the background factor
    EXPECT_NEAR(model.shot_for_obs(at(2, 0)).volume, 0.8f * std::pow(10.0f, -0.3f) * 0.5f, 1e-6);

    auto title = add(0, "Title");
    put_on_air(0, title.id);
    model.set_program_level_db(0.0f);
    EXPECT_FLOAT_EQ(model.shot_for_obs(at(0, 0)).volume, 1.0f);  // not on an audio row: no factor
    EXPECT_FLOAT_EQ(at(2, 0).volume, 0.8f);                       // the row's shot is never changed
}

// Three conditions must hold together: on air, not muted, and monitoring not switched off for the
// whole model. Preview alone is not enough. Each one is taken away in turn, and unmuting before
// the last step makes sure that the switch is what turns it off.
TEST_F(ObsReady, MonitoringIsOffUnlessOnAirAndAudible) {
    auto cam = add(0, "Cam", show::SourceType::Camera, "dev0");
    EXPECT_EQ(model.shot_for_obs(at(0, 0)).audio_monitor, show::AudioMonitor::Off);
    put_in_preview(0, cam.id);
    EXPECT_EQ(model.shot_for_obs(at(0, 0)).audio_monitor, show::AudioMonitor::Off);
    put_on_air(0, cam.id);
    EXPECT_EQ(model.shot_for_obs(at(0, 0)).audio_monitor, show::AudioMonitor::MonitorAndOutput);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.muted = true; });
    EXPECT_EQ(model.shot_for_obs(at(0, 0)).audio_monitor, show::AudioMonitor::Off);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.muted = false; });
    model.set_monitoring_off(true);
    EXPECT_EQ(model.shot_for_obs(at(0, 0)).audio_monitor, show::AudioMonitor::Off);
}

// The mark needs both a sound from a file and an audio row. The microphone fails the first and the
// same song on row 0 fails the second.
TEST_F(ObsReady, OnlyFileSoundsOnAudioRowsAreMarked) {
    add(2, "Song", show::SourceType::Audio, "song.mp3");
    add(2, "Mic", show::SourceType::Audio, "mic0");
    app::edit_shot_copy(model, 2, 1, [&](app::Shot& shot_copy) {
        shot_copy.audio_capture_mode = show::AudioCaptureMode::MicInput;
    });
    add(0, "Song elsewhere", show::SourceType::Audio, "song.mp3");
    EXPECT_TRUE(model.shot_for_obs(at(2, 0)).on_audio_row);
    EXPECT_FALSE(model.shot_for_obs(at(2, 1)).on_audio_row);
    EXPECT_FALSE(model.shot_for_obs(at(0, 0)).on_audio_row);
}

class HeldLooks : public ShowFixture {};

// Off air both scenes take the update. With a look held and Program on scene B, just scene A does,
// so what viewers see keeps its old box. The forced update, with true, reaches both and drops the
// entry, because nothing older is left to protect.
TEST_F(HeldLooks, SidesForAShotUpdate) {
    auto cam = add(0, "Cam", show::SourceType::Camera, "dev0");
    EXPECT_EQ(model.sides_for_shot_update(at(0, 0), false), (std::vector<app::SceneSide>{app::scene_a, app::scene_b}));
    put_on_air(0, cam.id);
    model.hold_program_look(cam.id, show::Placement::Fullscreen{});
    obs.program_b = true;
    EXPECT_EQ(model.sides_for_shot_update(at(0, 0), false), (std::vector<app::SceneSide>{app::scene_a}));
    EXPECT_TRUE(model.held_program_looks().contains(cam.id));
    EXPECT_EQ(model.sides_for_shot_update(at(0, 0), true), (std::vector<app::SceneSide>{app::scene_a, app::scene_b}));
    EXPECT_FALSE(model.held_program_looks().contains(cam.id));
}

TEST_F(HeldLooks, TheFirstHeldBoxStaysUntilTheBoxComesBack) {
    auto cam = add(0, "Cam", show::SourceType::Camera, "dev0");
    put_on_air(0, cam.id);
    const show::Placement original = show::Placement::Fullscreen{};
    const show::Placement first = show::Placement::Custom{0.1f, 0.1f, 0.5f, 0.5f};
    const show::Placement second = show::Placement::Custom{0.2f, 0.2f, 0.5f, 0.5f};

    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.placement = first; });
    // The shot is changed first, and the box it had before is passed along, since the model can no
    // longer read it from the row.
    model.push_on_air_placement(at(0, 0), original);
    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.placement = second; });
    // The box before this change is first, but Program still shows original. Replacing the entry
    // here would make the model believe Program had moved.
    model.push_on_air_placement(at(0, 0), first);
    EXPECT_EQ(model.held_program_looks().at(cam.id), original);
    const auto looks = obs.calls_of("apply_shot_look");
    ASSERT_EQ(looks.size(), 2u);
    // Program is on scene A here, so both changes go to scene B alone.
    for (auto* call : looks) EXPECT_EQ(call->sides, (std::vector<app::SceneSide>{app::scene_b}));

    app::edit_shot_copy(model, 0, 0, [&](app::Shot& shot_copy) { shot_copy.placement = original; });
    // The shot is back at the box that Program shows, so the two scenes agree and there is nothing
    // left to hold.
    model.push_on_air_placement(at(0, 0), second);
    EXPECT_FALSE(model.held_program_looks().contains(cam.id));

    // Off air: both sides, and no entry.
    model.put_on_program(0, std::nullopt);
    // Puts an entry in by hand after the shot has left the air, to show that the next push clears
    // it.
    model.hold_program_look(cam.id, original);
    model.push_on_air_placement(at(0, 0), first);
    EXPECT_FALSE(model.held_program_looks().contains(cam.id));
    // The recorded calls are never cleared in this test: the two counted above, and three more
    // from the return to the old box and the push off air.
    EXPECT_EQ(obs.calls_of("apply_shot_look").size(), 5u);
}

}  // namespace
}  // namespace show_model_test
