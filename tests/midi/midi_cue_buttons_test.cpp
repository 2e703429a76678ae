// The surface's TAKE, Swap and cue buttons on scripted shows: each press arrives as the bytes
// the controller sends and reaches the staging and cue desks as the on-screen buttons do.
#include "app/audio/midi_controls.h"
#include "app/audio/recording_audio_obs.h"
#include "midi/control_map.h"

#include "../staging/scenario_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class MidiCueButtons : public staging_test::ScenarioFixture {
protected:
    app::RecordingAudioObs audio_obs{obs::UiEventSender(channel)};
    app::AudioDesk audio{model, desk, audio_obs, [this] { return clock; }};
    app::MidiLink link;
    bool sheet_running = false;

    void cc(int controller, int value) {
        const std::array<std::uint8_t, 3> bytes{0xB3, std::uint8_t(controller), std::uint8_t(value)};
        const auto change = midi::control_change(bytes);
        ASSERT_TRUE(change);
        app::apply_midi_control(link, {audio, desk, cues, sheet_running}, *change, clock);
    }
    // A press and its release, then a frame.
    void press(int controller) {
        cc(controller, 127);
        cc(controller, 0);
        run(R"([{"frame": true}])"_json);
    }
    void run(const nlohmann::json& steps) {
        auto c = context();
        auto ran = app::run_scenario(c, {{"steps", steps}}, [this](const std::string& line) { printed.push_back(line); });
        ASSERT_TRUE(ran) << ran.error();
    }
    std::string preview_cue() const {
        const app::Cue* cue = cues.cue_in_view(cues.preview_cue());
        return cue ? cue->name : "-";
    }
    // The frame after a press prints the status lines it set.
    bool said(const std::string& text) const {
        return std::find(printed.begin(), printed.end(), "  status: " + text) != printed.end();
    }
};

TEST_F(MidiCueButtons, PreviousAndNextStepThroughTheRundownFromTheCurrentCue) {
    ASSERT_NO_FATAL_FAILURE(load(R"({
        "rows": [{"name": "Pictures", "shots": ["One", "Two", "Three"]}],
        "rundowns": [{"cues": [{"name": "One", "picks": [{"shot": [0, 0]}]},
                               {"name": "Two", "picks": [{"shot": [0, 1]}]},
                               {"name": "Three", "picks": [{"shot": [0, 2]}]}]}]
    })"_json));
    struct Case {
        int button;
        const char* preview_after;
    };
    // Nothing current: the first cue, whichever the direction; off either end: nothing.
    const Case steps[] = {{64, "One"}, {64, "One"}, {65, "Two"}, {65, "Three"}, {65, "Three"}, {64, "Two"}};
    for (const auto& step : steps) {
        press(step.button);
        EXPECT_EQ(preview_cue(), step.preview_after) << step.button;
    }
    EXPECT_EQ(model.preview().rows[0], id(0, 1));

    // The cue on Program is the current one: next after One is Two, though Two is in Preview.
    press(64);
    ASSERT_EQ(preview_cue(), "One");
    run(R"([{"take": true}, {"advance_ms": 200}])"_json);
    ASSERT_EQ(cues.cue_in_view(cues.program_cue())->name, "One");
    press(65);
    EXPECT_EQ(preview_cue(), "Two");
    press(65);
    EXPECT_EQ(preview_cue(), "Two") << "still one after One";

    // A cue on Program from another rundown: the first cue of the one in view.
    desk.mark_program_cue(app::ShotId::new_v4());
    press(65);
    EXPECT_EQ(preview_cue(), "One");

    // While a rundown sheet is being made the buttons do nothing.
    sheet_running = true;
    press(65);
    EXPECT_EQ(preview_cue(), "One");
}

TEST_F(MidiCueButtons, SwapAndTakeWorkLikeTheirButtons) {
    ASSERT_NO_FATAL_FAILURE(load(script_file("cues_swap.json")));
    run(R"([{"open_cue": "Intro"}])"_json);
    press(67);  // TAKE
    run(R"([{"advance_ms": 200}])"_json);
    ASSERT_EQ(cues.cue_in_view(cues.program_cue())->name, "Intro");

    const auto full = model.layers[1].shots[0].placement;
    const auto corner = model.layers[2].shots[0].placement;
    press(69);  // Swap
    EXPECT_TRUE(said("\"Main + PiP\" swapped in Preview: TAKE to put it on air."));
    EXPECT_EQ(model.layers[1].shots[0].placement, corner);
    EXPECT_EQ(model.layers[2].shots[0].placement, full);
    cc(69, 127);  // pressed again: back as built
    EXPECT_EQ(model.layers[1].shots[0].placement, full);
    cc(69, 100);  // still held: no second press
    EXPECT_EQ(model.layers[1].shots[0].placement, full);
    cc(69, 0);
}

}  // namespace
