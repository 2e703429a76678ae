/*
 * Checks how hardware faders follow the sound channels: the scale between volume and fader value,
 * the pickup that keeps a volume from jumping, and the slots with their lights. A frame assigns
 * channels to slots in stack order and sends the lights when they changed. A fader then moves its
 * slot's volume once it has met the target.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/audio/fader_slots.h"

namespace {

using audio_test::AudioFixture;
using show::SourceType;

TEST(FaderValues, VolumeAndMidiValueBothWays) {
    struct Case {
        float volume;
        int value;
    };
    // The values fit a decibel scale from -60 to 0 spread over 0..127: 0.5 is -6.02 dB, and 53.98
    // / 60 * 127 rounds to 114. Volumes outside the range stop at its ends.
    const Case cases[] = {{1.0f, 127}, {0.5f, 114}, {0.0f, 0}, {0.001f, 0}, {1.5f, 127}, {0.0005f, 0}};
    for (const auto& c : cases) EXPECT_EQ(app::midi_value(c.volume), c.value) << c.volume;
    EXPECT_FLOAT_EQ(app::fader_volume(127), 1.0f);
    EXPECT_NEAR(app::fader_volume(0), 0.001f, 1e-6f);
    EXPECT_EQ(app::midi_value(app::fader_volume(100)), 100);
}

TEST(FaderValues, AFaderMustMeetItsTargetFirst) {
    app::FaderPickup pickup{false, 100};
    EXPECT_FALSE(app::fader_takes_over(pickup, 0, 50));
    // The move from 50 to 110 passes the target 100, so the fader takes over.
    EXPECT_TRUE(app::fader_takes_over(pickup, 50, 110));
    EXPECT_TRUE(pickup.caught);
    EXPECT_TRUE(app::fader_takes_over(pickup, 110, 3));  // caught: every move counts
    app::FaderPickup exact{false, 40};
    EXPECT_TRUE(app::fader_takes_over(exact, 40, 40));
}

using FaderSlots = AudioFixture;

TEST_F(FaderSlots, TheFirstEightChannelsInLayerModeWithTheirLights) {
    rows({"A", "B", "C"});
    for (std::size_t r = 0; r < 3; ++r) add(r, "clip", SourceType::Video);
    std::vector<app::LightStates> sent;
    audio.attach_lights([&](const app::LightStates& l) { sent.push_back(l); });

    frame(true, false);  // MIDI off: empty and nothing sent
    EXPECT_FALSE(audio.fader_slots()[0]);
    EXPECT_TRUE(sent.empty());

    app::edit_shot_copy(model, shot(1, 0).id, [&](app::Shot& edited) { edited.volume = 0.5f; });
    frame(true, true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(audio.fader_slots()[1]->shot, shot(1, 0).id);
    EXPECT_EQ(audio.fader_pickup()[1], (app::FaderPickup{false, 114}));
    EXPECT_FALSE(audio.fader_slots()[3]);
    const auto& lights = sent.back();
    // Three lights to a slot, so the lights of slot s start at index 3 * s.
    ASSERT_EQ(lights.size(), 24u);
    EXPECT_EQ(lights[2], (std::pair<std::uint8_t, bool>{48, true}));
    EXPECT_EQ(lights[3 * 3 + 2], (std::pair<std::uint8_t, bool>{51, false}));

    // A fader that caught keeps it while another slot changes; nothing changed sends nothing.
    audio.fader_moved(0, 127, 127);
    EXPECT_TRUE(audio.fader_pickup()[0].caught);
    frame(true, true);
    EXPECT_EQ(sent.size(), 1u);
    app::edit_shot_copy(model, shot(2, 0).id, [&](app::Shot& edited) { edited.volume = 0.25f; });
    // Row 2 moves into slot 1, where the fader has a new target to meet and is no longer caught.
    audio.move_audio_channel(2, true);
    frame(true, true);
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(audio.fader_pickup()[0].caught);
    EXPECT_FALSE(audio.fader_pickup()[1].caught);

    // A fader move past its target sets the volume.
    audio.fader_moved(1, 0, 127);
    EXPECT_FLOAT_EQ(shot(2, 0).volume, 1.0f);
    // No frame runs before the check below: muting sends the lights itself. The arguments are row
    // and shot, and row 2 now sits in slot 1.
    audio.toggle_shot_mute(2, 0);
    EXPECT_EQ(sent.back()[1 * 3 + 1], (std::pair<std::uint8_t, bool>{41, true}));
}

}  // namespace
