// The Audio Out tab in the headless ImGui harness: its two layouts, the width sharing of the
// full one, the monitor output row's status and what its choices answer.
#include "app/audio/audio_out_tab.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gmock/gmock.h>

namespace {

using audio_test::AudioFixture;
using show::SourceType;
using namespace std::chrono_literals;
using Devices = std::vector<obs::ui_event::MonitoringDevice>;

// Checks the verdict on the monitor output as a pure function of five values. Time is handed in as
// an argument, so the cases around the three-second limit need no sleeping and give the same
// result on each run.
TEST(MonitorOutputStatus, EachCaseHasItsIconTextAndColour) {
    // A fixed point one hour after the clock's epoch, so that subtracting a few seconds in the
    // table below stays above zero.
    const auto now = std::chrono::steady_clock::time_point{} + 1h;
    // The first string of a device is the one compared with chosen and reported, and the one
    // shown; the second string appears in no expected text.
    const Devices two{{"Speakers", "alsa.spk"}, {"Headphones", "alsa.phones"}};
    struct Case {
        const char* what;
        std::optional<std::string> chosen;
        Devices devices;
        std::optional<std::string> reported;
        // When the choice was sent. Empty means it was not sent, and then a difference from the
        // reported device is a warning at once, with no time to wait out.
        std::optional<std::chrono::steady_clock::time_point> applied;
        std::string icon, text;
        int red;  // the colour's red, 0..255
    };
    // The cases also fix the precedence. A chosen device absent from a filled list warns even
    // though another device is reported, while an empty list proves nothing and the choice stands.
    // When choice and report differ, the choice is shown as if it had worked until 3 s have
    // passed: 2900 ms still reads "Headphones", exactly 3 s already gives the warning. With
    // nothing reported the text is the same whether or not something was chosen.
    const std::vector<Case> cases{
        {"chosen, not listed", "USB", two, "Speakers", std::nullopt, "⚠", "USB is not connected — pick a monitor output", 243},
        {"chosen, empty list is no verdict", "USB", {}, "USB", std::nullopt, "🔊", "USB", 166},
        {"chosen, nothing reported", "Speakers", two, std::nullopt, std::nullopt, "🔇", "no monitor output", 160},
        {"chosen and reported agree", "Speakers", two, "Speakers", std::nullopt, "🔊", "Speakers", 166},
        {"differ 2.9 s after the choice", "Headphones", two, "Speakers", now - 2900ms, "🔊", "Headphones", 166},
        {"differ 3 s after the choice", "Headphones", two, "Speakers", now - 3s, "⚠", "Speakers (asked for Headphones)", 250},
        {"differ, never sent", "Headphones", two, "Speakers", std::nullopt, "⚠", "Speakers (asked for Headphones)", 250},
        {"nothing chosen, reported", std::nullopt, two, "Speakers", std::nullopt, "🔊", "Speakers (following OBS)", 160},
        {"nothing chosen or reported", std::nullopt, two, std::nullopt, std::nullopt, "🔇", "no monitor output", 160},
    };
    for (const auto& c : cases) {
        const auto status = app::monitor_output_status(c.chosen, c.devices, c.reported, c.applied, now);
        EXPECT_EQ(status.icon, c.icon) << c.what;
        EXPECT_EQ(status.text, c.text) << c.what;
        // The colour is stored as 0..1 floats. Adding 0.5 before the cast rounds to the nearest
        // step; a plain cast would turn 242.99 into 242 and fail on float error alone.
        EXPECT_EQ(static_cast<int>(status.colour.x * 255.0f + 0.5f), c.red) << c.what;
    }
}

// The first flag is layer mode and the second the wide mixer: compact needs layer mode without the
// wide mixer. The width arguments are the whole window, the filter dock (0 when there is none) and
// the wanted width of the cards.
TEST(AudioOutLayout, WidthsAndTheCompactRule) {
    EXPECT_TRUE(app::ui::audio_out_compact(true, false));
    EXPECT_FALSE(app::ui::audio_out_compact(true, true));
    EXPECT_FALSE(app::ui::audio_out_compact(false, false));
    // The cards take at least 184 points; a window narrower than the cards, divider and dock
    // leaves the strips nothing.
    EXPECT_FLOAT_EQ(app::ui::audio_out_strips_width(1000, 0, 100), 1000 - 184 - 8);
    // Cards wider than the minimum keep their width: 1000 - 250 - 348 - 8 leaves 394 for the
    // strips.
    EXPECT_FLOAT_EQ(app::ui::audio_out_strips_width(1000, 348, 250), 1000 - 250 - 348 - 8);
    // One point too narrow: 539 - 348 - 184 - 8 is -1, and the result stops at 0 instead of going
    // negative.
    EXPECT_FLOAT_EQ(app::ui::audio_out_strips_width(191 + 348, 348, 100), 0);
}

// Draws the tab for one frame per call of tab() and keeps what came of it: drawn holds the items
// on screen, answer what the user's input led to. The sound and model state comes from
// AudioFixture, so a test stages its shots and calls frame() before it draws.
class AudioOutTab : public AudioFixture {
protected:
    // Declared before the runner, so it is constructed first and destroyed last.
    app_test::Headless context;
    PanelRunner runner{1400, 700, std::nullopt, false};
    // Works in both directions: press and enter go in as the user's input, items come out as what
    // was drawn. The items are those of the latest frame, so a has() that was true can turn false
    // after the next tab().
    app::ui::Recorder drawn;
    // Set by a test before tab() and kept between calls; tab() itself does not change it.
    app::MonitorRowFacts monitor;
    app::ui::AudioOutTabAnswer answer;

    // The layer_mode given here should match the one last given to frame(), because the channels
    // drawn were worked out there. Labels in press are clicked during this frame, and enter maps a
    // label to the value typed or picked.
    void tab(bool layer_mode, bool docked = true, std::set<std::string> press = {},
             std::map<std::string, float> enter = {}) {
        app::ui::AudioOutFacts facts;
        facts.layer_mode = layer_mode;
        // Taken from the same rule the layout test checks, so a test picks the mode and the
        // mixer's own setting decides between compact and full.
        facts.compact = app::ui::audio_out_compact(layer_mode, audio.wide_mixer());
        // Show takes its strips from the sound list; in layer mode the list stays empty.
        if (!layer_mode) facts.sound_list = app::audio_channels(model, {});
        // Both inputs are replaced on each call, by empty ones unless given, so a click from one
        // frame is not repeated in the next.
        drawn.press = std::move(press);
        drawn.enter = std::move(enter);
        runner.frame([&] { answer = app::ui::audio_out_tab(audio, facts, monitor, docked); }, drawn);
    }
    std::size_t strips() const {
        std::size_t n = 0;
        // Adds 1 for each match, as a bool counts as 0 or 1. The cards that match are the source
        // cards, such as strip_source_1, one to a strip; the fillers in unused slots have another
        // kind and are not counted.
        for (const auto& item : drawn.items) n += item.kind == "card" && item.label.starts_with("strip_");
        return n;
    }
};

TEST_F(AudioOutTab, BuildIsCompactWithAtMostThreeStripsAndShowIsFullWithTheFiltersDocked) {
    rows({"A", "B", "C", "D", "E"});
    for (std::size_t r = 0; r < 5; ++r) {
        add(r, "clip " + std::to_string(r), SourceType::Video);
        on_program(r, 0);
    }
    // Gives the five layers their channel numbers; it has to run after the shots are added and
    // before the tab is drawn.
    frame();
    tab(true);
    EXPECT_EQ(strips(), 3u);
    EXPECT_TRUE(drawn.has("bus_program") && drawn.has("bus_preview"));
    EXPECT_FALSE(drawn.has("🎚 Filters — A"));
    EXPECT_TRUE(drawn.find("monitor_output_banner_pick", "combo"));

    frame(false);
    tab(false);
    EXPECT_EQ(strips(), 5u);
    EXPECT_TRUE(drawn.has("bus_program") && drawn.has("bus_preview"));
    // A layer's filters open in Show: docked beside the cards, not in a window.
    audio.open_layer_filters(0);
    tab(false);
    EXPECT_TRUE(drawn.has("🎚 Filters — A"));
    // Compact: the filters float (the caller draws them), nothing docks in the tab.
    tab(true);
    EXPECT_FALSE(drawn.has("🎚 Filters — A"));
}

// Two strips come from the sound list although the guest's layer is on neither bus. The cue
// numbers in the texts are places in the rundown counted from 1, gathered from the picks that name
// the shot.
TEST_F(AudioOutTab, ShowsStripsFollowTheSoundListAndAnEmptyPlaceIsMarkedMissing) {
    rows({"Mics", "Guests"});
    const app::Shot& mic = add(0, "Mic", SourceType::Audio);
    app::edit_shot_copy(model, mic.id, [&](app::Shot& edited) { edited.input_name = "mic input"; });
    const app::Shot& place = add(1, "Guest 1", SourceType::Image);
    app::edit_shot_copy(model, place.id, [&](app::Shot& edited) { edited.box_wants = SourceType::BrowserSource; });
    app::Cue first;
    first.picks.push_back({app::CuePick::Kind::Shot, shot(0, 0).id});
    first.picks.push_back({app::CuePick::Kind::Shot, shot(1, 0).id});
    model.add_rundown(app::Rundown{app::ShotId::new_v4(), "", {first}});
    // The second cue picks the guest alone, which is why the Mic reads "cue 1" and the guest "Cues
    // 1, 2".
    app::edit_rundown_copy(model, 0, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues.emplace_back().picks.push_back({app::CuePick::Kind::Shot, shot(1, 0).id});
    });
    on_program(0, 0);
    frame(false);
    tab(false);
    EXPECT_EQ(strips(), 2u);
    EXPECT_TRUE(drawn.has("Audio 1") && drawn.has("Audio 2"));
    EXPECT_TRUE(drawn.has("Mic: cue 1.")) << "a source's name carries its cue";
    // The sound's card takes clicks; the empty place's card is greyed.
    ASSERT_TRUE(drawn.find("strip_source_1", "card") && drawn.find("strip_source_2", "card"));
    EXPECT_TRUE(drawn.find("strip_source_1", "card")->enabled);
    EXPECT_FALSE(drawn.find("strip_source_2", "card")->enabled);
    const auto* chip = drawn.find("⚠ Missing", "chip");
    // Stops the test here when the chip is absent, since the next checks dereference the pointer.
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->value, "Guest 1 · Cues 1, 2");
    EXPECT_EQ(chip->hover,
              "Guest 1: cues 1, 2 expects a guest here, not connected yet. Click the cue's ⚠ in the rundown to connect "
              "it.");
    // The slots left over are filled, in Show as in Build.
    EXPECT_TRUE(std::ranges::any_of(drawn.items, [](const auto& item) { return item.kind == "filler"; }));
}

TEST_F(AudioOutTab, InBuildALayerWaitingForItsGuestCarriesTheMissingChipWithItsCues) {
    rows({"Guests"});
    const app::Shot& place = add(0, "Guest 1", SourceType::Image);
    app::edit_shot_copy(model, place.id, [&](app::Shot& edited) { edited.box_wants = SourceType::BrowserSource; });
    const auto id = place.id;
    app::Rundown rundown{app::ShotId::new_v4(), "", {}};
    for (int n = 1; n <= 5; ++n) {
        auto& cue = rundown.cues.emplace_back();
        // n counts from 1 like the cue numbers on screen, so picks in the second and fifth cue
        // must give "2, 5". The three empty cues in between prove that the numbers are positions
        // and not a count of uses.
        if (n == 2 || n == 5) cue.picks.push_back({app::CuePick::Kind::Shot, id});
    }
    model.add_rundown(std::move(rundown));
    // The place is on neither bus in this test; its row is ticked for the small mixer instead.
    audio.tick_small_mixer_row(0, true);
    frame();
    tab(true);
    const auto* chip = drawn.find("⚠ Missing", "chip");
    ASSERT_TRUE(chip) << "the waiting place's card carries the chip";
    // Build writes "cues" in lower case and puts the cues first in the hover text, unlike Show, so
    // the two texts are checked separately.
    EXPECT_EQ(chip->value, "Guest 1 · cues 2, 5");
    EXPECT_EQ(chip->hover,
              "cues 2, 5: Guest 1 expects a guest here, not connected yet. Click the cue's ⚠ in the rundown to connect "
              "it.");
}

TEST_F(AudioOutTab, AShowWithoutLayersStillShowsTheCards) {
    rows({});
    frame(false);
    tab(false);
    EXPECT_TRUE(drawn.has("No layers yet."));
    EXPECT_TRUE(drawn.has("bus_program") && drawn.has("bus_preview"));
}

// Entry 0 of the combo means following OBS and entry n means device n - 1. An answer belongs to
// one frame, and follow_obs and device are not set together.
TEST_F(AudioOutTab, TheMonitorRowOpensFollowsObsOrChoosesADevice) {
    rows({"A"});
    frame(false);
    monitor.devices = {{"Speakers", "alsa.spk"}, {"Headphones", "alsa.phones"}};
    monitor.status = app::monitor_output_status(std::nullopt, monitor.devices, "Speakers", std::nullopt, {});
    tab(false);
    EXPECT_EQ(drawn.find("monitor_output_banner_pick", "combo")->value, "Speakers (following OBS)");
    // Drawing the row without touching it must answer nothing, or each frame would change the
    // output.
    EXPECT_FALSE(answer.monitor.opened || answer.monitor.follow_obs || answer.monitor.device);
    tab(false, true, {"monitor_output_banner_pick"});
    EXPECT_TRUE(answer.monitor.opened);
    // Entry 2 is the second device, so the answer is index 1, Headphones.
    tab(false, true, {}, {{"monitor_output_banner_pick", 2}});
    EXPECT_EQ(answer.monitor.device, 1u);
    EXPECT_FALSE(answer.monitor.follow_obs);
    tab(false, true, {}, {{"monitor_output_banner_pick", 0}});
    EXPECT_TRUE(answer.monitor.follow_obs);
    EXPECT_FALSE(answer.monitor.device);
    // A place past the list chooses nothing.
    tab(false, true, {}, {{"monitor_output_banner_pick", 3}});
    EXPECT_FALSE(answer.monitor.follow_obs || answer.monitor.device);
}

}  // namespace
