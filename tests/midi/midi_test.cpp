// The MIDI surface: its messages and control map, the controller's thread where this machine
// has no ALSA sequencer (no snd-seq module here), and what each control does on the fader slots.
#include "app/audio/midi_controls.h"
#include "midi/control_map.h"
#include "midi/midi_controller.h"

#include "../audio/fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using midi::Control;

TEST(MidiMessages, OnlyControlChangesOnAnyChannelAreTaken) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::optional<midi::ControlChange> change;
    };
    const Case cases[] = {
        {"channel 1", {0xB0, 0, 64}, midi::ControlChange{0, 64}},
        {"channel 5", {0xB4, 7, 100}, midi::ControlChange{7, 100}},
        {"note on", {0x90, 60, 100}, std::nullopt},
        {"two bytes", {0xB0, 7}, std::nullopt},
        {"pitch bend", {0xE0, 0, 64}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(midi::control_change(c.bytes), c.change) << c.what;
}

TEST(MidiMessages, TheControlMap) {
    struct Case {
        int controller;
        std::optional<midi::SlotControl> control;
    };
    const Case cases[] = {
        {0, midi::SlotControl{Control::Fader, 0}},        {7, midi::SlotControl{Control::Fader, 7}},
        {8, std::nullopt},                                {16, midi::SlotControl{Control::Knob, 0}},
        {39, midi::SlotControl{Control::MonitorButton, 7}}, {40, midi::SlotControl{Control::MuteButton, 0}},
        {55, midi::SlotControl{Control::SelectButton, 7}}, {64, midi::SlotControl{Control::PreviousCue}},
        {65, midi::SlotControl{Control::NextCue}},         {66, std::nullopt},
        {67, midi::SlotControl{Control::Take}},            {69, midi::SlotControl{Control::SwapPreview}},
        {70, std::nullopt},                               {127, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(midi::control_for_cc(std::uint8_t(c.controller)), c.control) << c.controller;
}

TEST(MidiMessages, PortsMatchTheDeviceSetting) {
    EXPECT_TRUE(midi::port_matches("nanoKONTROL2:nanoKONTROL2 SLIDER/KNOB", midi::device_pattern(std::nullopt)));
    EXPECT_FALSE(midi::port_matches("IAC Driver Bus 1", midi::device_pattern(std::nullopt)));
    EXPECT_TRUE(midi::port_matches("IAC Driver Bus 1", midi::device_pattern(std::string())));
    EXPECT_TRUE(midi::port_matches("My Faders:port 0", midi::device_pattern(std::string("my FADERS"))));
    const std::array<std::string, 2> ports{"a", "b"};
    EXPECT_EQ(midi::status_line("no port matching \"x\"", ports), "MIDI: no port matching \"x\". Ports visible now: a, b");
    EXPECT_EQ(midi::status_line("r", {}), "MIDI: r. Ports visible now: (none)");
}

TEST(MidiController, WithoutTheDeviceItSaysSoOnceAndStops) {
    midi::MidiController controller;
    controller.start(std::string("korvane-test-no-such-device"));
    const auto first = controller.next_event(std::chrono::steady_clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(first);
    auto* status = std::get_if<midi::event::Status>(&*first);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text.starts_with("MIDI: no port matching \"korvane-test-no-such-device\". Ports visible now: "))
        << status->text;
    // Ticks go on twice a second; the same line is not sent again.
    EXPECT_FALSE(controller.next_event(std::chrono::steady_clock::now() + std::chrono::milliseconds(1200)));
    controller.send_lights({{32, true}});  // no output: dropped
    controller.stop();
    EXPECT_FALSE(controller.running());
    controller.send_lights({{32, true}});  // stopped: dropped too
}

using MidiControls = audio_test::AudioFixture;

TEST_F(MidiControls, FadersPickUpAndButtonsWorkTheirSlots) {
    rows({"A", "B"});
    add(0, "clip", show::SourceType::Video).input_name = "clip input";
    add(1, "song", show::SourceType::Audio).input_name = "song input";
    shot(0, 0).volume = 0.5f;  // the target is 114
    on_program(0, 0);
    frame(true, true);
    ASSERT_TRUE(audio.fader_slots[0]);
    take_calls();

    auto cc = [&](int controller, int value) {
        app::apply_midi_control(audio, {std::uint8_t(controller), std::uint8_t(value)});
    };
    cc(0, 20);  // first word of a fader resting at 20
    cc(0, 60);
    EXPECT_FLOAT_EQ(shot(0, 0).volume, 0.5f) << "below the target: ignored";
    cc(0, 120);  // passes 114: caught
    EXPECT_FLOAT_EQ(shot(0, 0).volume, app::fader_volume(120));
    cc(0, 90);
    EXPECT_FLOAT_EQ(shot(0, 0).volume, app::fader_volume(90));

    cc(40, 127);  // mute press
    cc(40, 0);    // its release does nothing
    EXPECT_TRUE(shot(0, 0).muted);
    cc(32, 127);  // solo of a staged slot
    EXPECT_EQ(audio.solo_monitor[0], shot(0, 0).id);
    cc(33, 127);  // the song's slot is not staged: no solo
    EXPECT_EQ(audio.solo_monitor[1], std::nullopt);
    cc(2, 127);  // a fader with no slot
    cc(70, 127);
    EXPECT_FALSE(shot(1, 0).muted);
}

}  // namespace
