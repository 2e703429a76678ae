// The MIDI surface: its messages and control map, the controller's thread where this machine
// has no ALSA sequencer (no snd-seq module here), and what each control does on the fader slots.
#include "app/show/edited_copies.h"
#include "app/audio/midi_controls.h"
#include "app/settings_window/midi_tab.h"
#include "midi/control_map.h"
#include "midi/input_ports.h"
#include "midi/midi_controller.h"

#include "app/staging/scenario.h"

#include "../audio/fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <thread>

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
    // Without a sequencer (no /dev/snd/seq) that is the problem; with one, the missing device.
    const auto sequencer = midi::input_ports_with_addresses();
    const std::string expected = sequencer ? "MIDI: no port matching \"korvane-test-no-such-device\". Ports visible now: "
                                           : fmt::format("MIDI: {} (", midi::no_sequencer_reason);
    EXPECT_TRUE(status->text.starts_with(expected)) << status->text;
    EXPECT_EQ(status->no_sequencer, !sequencer);
    if (!sequencer) EXPECT_TRUE(status->text.ends_with(". Ports visible now: (none)")) << status->text;
    // Ticks go on twice a second; the same line is not sent again.
    EXPECT_FALSE(controller.next_event(std::chrono::steady_clock::now() + std::chrono::milliseconds(1200)));
    controller.send_lights({{32, true}});  // no output: dropped
    controller.stop();
    EXPECT_FALSE(controller.running());
    controller.send_lights({{32, true}});  // stopped: dropped too
}

// The surface on the fader slots, the bus levels, TAKE, Swap and the rundown; every control
// arrives as the bytes the controller sends (Control Change on channel 1).
class MidiControls : public audio_test::AudioFixture {
protected:
    app::ScenarioCueHooks cue_hooks;
    app::CueDesk cues{model, desk, staging_obs, cue_hooks};
    app::MidiLink link;

    void cc(int controller, int value) {
        const std::array<std::uint8_t, 3> bytes{0xB0, std::uint8_t(controller), std::uint8_t(value)};
        const auto change = midi::control_change(bytes);
        ASSERT_TRUE(change);
        app::apply_midi_control(link, {audio, desk, cues}, *change, clock);
    }
    void press(int controller) {
        cc(controller, 127);
        cc(controller, 0);
    }
};

TEST_F(MidiControls, FadersPickUpAndButtonsWorkTheirSlots) {
    rows({"A", "B"});
    app::edit_shot_copy(model, add(0, "clip", show::SourceType::Video).id, [](app::Shot& edited) { edited.input_name = "clip input"; });
    app::edit_shot_copy(model, add(1, "song", show::SourceType::Audio).id, [](app::Shot& edited) { edited.input_name = "song input"; });
    app::edit_shot_copy(model, 0, 0, [](app::Shot& edited) { edited.volume = 0.5f; });  // the target is 114
    on_program(0, 0);
    frame(true, true);
    ASSERT_TRUE(audio.fader_slots()[0]);
    take_calls();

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
    EXPECT_EQ(audio.solo_monitor()[0], shot(0, 0).id);
    cc(33, 127);  // the song's slot is not staged: no solo
    EXPECT_EQ(audio.solo_monitor()[1], std::nullopt);
    cc(2, 127);  // a fader with no slot
    cc(70, 127);
    EXPECT_FALSE(shot(1, 0).muted);

    // Select makes the slot's shot Build's selection; a slot without a shot leaves it.
    cc(48, 127);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 0));
    press(55);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(0, 0));
    EXPECT_EQ(link.last_values.at(55).value, 0);
    EXPECT_EQ(link.last_values.at(55).at, clock);
}

// The controller's word of a machine without the ALSA sequencer (none here: no snd-seq module)
// reaches the MIDI setting's line: no port matches, rather than searching for ever.
TEST_F(MidiControls, AMachineWithoutMidiSaysNoPortMatchesRatherThanSearching) {
    if (midi::input_ports_with_addresses()) GTEST_SKIP() << "this machine has an ALSA sequencer";
    app::follow_midi_settings(link, true, std::nullopt);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!link.problem && std::chrono::steady_clock::now() < deadline) {
        app::take_midi_events(link, {audio, desk, cues}, clock);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(link.problem);
    EXPECT_TRUE(link.problem->starts_with(fmt::format("MIDI: {} (", midi::no_sequencer_reason))) << *link.problem;
    EXPECT_EQ(app::midi_connection_line(link, true),
              (app::MidiConnectionLine{"No port matches: there is no MIDI on this machine.", false, link.problem}));
    app::follow_midi_settings(link, false, std::nullopt);
}

TEST_F(MidiControls, ButtonsActOnARiseThroughTheMiddleOnly) {
    rows({"A"});
    app::edit_shot_copy(model, add(0, "clip", show::SourceType::Video).id, [](app::Shot& edited) { edited.input_name = "clip input"; });
    on_program(0, 0);
    frame(true, true);
    struct Case {
        int value;
        bool muted_after;
    };
    // A control first seen at 127 counts as pressed; a repeat above 64 or a rise to 63 does not.
    const Case cases[] = {{127, true}, {100, true}, {0, true}, {63, true}, {64, false}, {127, false}, {10, false}};
    for (const auto& c : cases) {
        cc(40, c.value);
        EXPECT_EQ(shot(0, 0).muted, c.muted_after) << c.value;
    }
}

TEST_F(MidiControls, TheLevelKnobsMeetTheBusLevelsFirst) {
    rows({"A"});
    model.set_program_level_db(-6.0f);  // knob position 114
    cc(16, 40);
    cc(16, 100);
    EXPECT_FLOAT_EQ(model.program_level_db(), -6.0f) << "not met yet";
    cc(16, 120);
    EXPECT_FLOAT_EQ(model.program_level_db(), 120.0f / 127.0f * 60.0f - 60.0f);
    cc(16, 127);
    EXPECT_FLOAT_EQ(model.program_level_db(), 0.0f);

    // Changed elsewhere: the knob has to meet the new level again.
    model.set_program_level_db(-30.0f);  // position 64
    cc(16, 120);
    EXPECT_FLOAT_EQ(model.program_level_db(), -30.0f);
    cc(16, 60);
    EXPECT_FLOAT_EQ(model.program_level_db(), 60.0f / 127.0f * 60.0f - 60.0f);

    // Knob 17 is the Preview level, with its own take-over; 18 does nothing.
    cc(17, 127);  // Preview at 0 dB sits at 127: met at once
    cc(17, 0);
    EXPECT_FLOAT_EQ(model.preview_level_db(), -60.0f);
    cc(18, 0);
    cc(18, 127);
    EXPECT_FLOAT_EQ(model.program_level_db(), 60.0f / 127.0f * 60.0f - 60.0f);
}

}  // namespace

namespace {

TEST(MidiTab, PortsStatusAndLastValuesAsTheControllerReports) {
    using Entry = app::MidiPortEntry;
    const std::vector<std::string> ports{"nanoKONTROL2:nanoKONTROL2 MIDI 1", "Midi Through:Port 0", "NANOkontrol2:b"};
    EXPECT_EQ(app::midi_port_entries(ports, std::nullopt),
              (std::vector<Entry>{{"Auto-detect (nanoKONTROL2)", std::nullopt, true, true, std::nullopt},
                                  {ports[0], ports[0], true, false, std::nullopt},
                                  {"Midi Through:Port 0 (unsupported)", std::nullopt, false, false, ports[1]},
                                  {ports[2], ports[2], true, false, std::nullopt}}));
    EXPECT_TRUE(app::midi_port_entries(ports, ports[2])[3].selected);
    EXPECT_FALSE(app::midi_port_entries(ports, ports[2])[0].selected);
    EXPECT_EQ(app::midi_port_entries({}, std::nullopt).size(), 1u) << "no ports: auto-detect only";

    app::MidiLink link;
    link.problem = "MIDI: no port matching \"nanokontrol2\". Ports visible now: (none)";
    EXPECT_EQ(app::midi_connection_line(link, false), (app::MidiConnectionLine{"Disabled", false, std::nullopt}));
    EXPECT_EQ(app::midi_connection_line(link, true), (app::MidiConnectionLine{"Searching for device…", false, link.problem}));
    // No sequencer at all: nothing is searched for, and the line says so.
    link.no_midi = true;
    EXPECT_EQ(app::midi_connection_line(link, true).text, "No port matches: there is no MIDI on this machine.");
    link.no_midi = false;
    link.port = "nanoKONTROL2:nanoKONTROL2 MIDI 1";
    EXPECT_EQ(app::midi_connection_line(link, true).text, "✓ Connected: nanoKONTROL2:nanoKONTROL2 MIDI 1");

    const app::StagingClock::time_point at{std::chrono::hours(2)};
    link.last_values[65] = {127, at};
    EXPECT_EQ(app::midi_last_value_text(link, 65, at + std::chrono::milliseconds(2340)), "127 (2.3s ago)");
    EXPECT_EQ(app::midi_last_value_text(link, 64, at), "—");
}

TEST(MidiTab, TheFaderAndKnobEntriesNumberFromOne) {
    std::vector<app::MidiControlEntry> entries;
    app::push_fader_entries(entries, 0, 7);
    app::push_knob_entries(entries, 0, 7);
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0], (app::MidiControlEntry{"Fader 1 (Audio 1)", 0}));
    EXPECT_EQ(entries[7], (app::MidiControlEntry{"Fader 8 (Audio 8)", 7}));
    EXPECT_EQ(entries[8], (app::MidiControlEntry{"Knob 1 (Program Gain)", 16}));
    EXPECT_EQ(entries[9], (app::MidiControlEntry{"Knob 2 (Preview Gain)", 17}));
    EXPECT_EQ(entries[15], (app::MidiControlEntry{"Knob 8", 23}));
    // Every fader and knob number is in the control map; of the transport row, Stop and Rec do nothing.
    for (const auto& entry : entries)
        EXPECT_EQ(midi::control_for_cc(entry.control).has_value(), true) << entry.label;
    for (const auto& entry : app::midi_transport_entries())
        EXPECT_EQ(midi::control_for_cc(entry.control).has_value(), entry.control != 66 && entry.control != 68) << entry.label;
}

TEST(MidiTab, TheButtonRowsAndTheWholeMap) {
    struct Case {
        app::NanoButtonRows rows;
        std::vector<std::pair<std::string, std::uint8_t>> firsts;  // each row's first entry, in order
    };
    const Case cases[] = {
        {{}, {}},
        {{true, false, false}, {{"Solo 1", 32}}},
        {{false, true, true}, {{"Mute 1", 40}, {"Select 1", 48}}},
        {{true, true, true}, {{"Solo 1", 32}, {"Mute 1", 40}, {"Select 1", 48}}},
    };
    for (const auto& c : cases) {
        std::vector<app::MidiControlEntry> entries{{"kept", 1}};
        app::nano_button_labels(c.rows, entries);
        ASSERT_EQ(entries.size(), 1 + 8 * c.firsts.size());
        EXPECT_EQ(entries[0].label, "kept") << "appended, not replaced";
        for (std::size_t r = 0; r < c.firsts.size(); ++r) {
            EXPECT_EQ(entries[1 + 8 * r], (app::MidiControlEntry{c.firsts[r].first, c.firsts[r].second}));
            const auto& last = entries[8 + 8 * r];
            EXPECT_EQ(last.control, c.firsts[r].second + 7);
            EXPECT_TRUE(last.label.ends_with(" 8")) << last.label;
        }
        for (const auto& entry : entries)
            if (entry.label != "kept")
                EXPECT_TRUE(midi::control_for_cc(entry.control).has_value()) << entry.label << " is a mapped control";
    }
    const auto map = app::midi_map_entries();
    ASSERT_EQ(map.size(), 46u);
    EXPECT_EQ(map.front().label, "Fader 1 (Audio 1)");
    EXPECT_EQ(map[16].label, "Solo 1");
    EXPECT_EQ(map[39].label, "Select 8");
    EXPECT_EQ(map.back().label, "Cycle (⇄ Swap)");
}

}  // namespace
