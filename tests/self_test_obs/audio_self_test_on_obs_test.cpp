// The Preflight's audio self-test on a real OBS with the companion plugin: Run Test adds the
// "🔊 Audio Self-Test" layer with its "Test Tone" input, stages it in Preview and never on
// Program, hears it through the plugin's meters and removes both again; closing the window
// during a test removes them too, and a layer the operator filled is not taken away.
#include "app/onboarding/onboarding_desk.h"
#include "app_obs/app_on_obs.h"

#include "app/audio/audio_desk.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/onboarding/audio_self_test.h"
#include "app/onboarding/onboarding.h"
#include "app/show/show_model.h"

namespace {

using namespace app_obs_test;

// Fixture whose helpers read two sides separately: what OBS itself lists, and what the app's show
// and desks hold. The tests compare the two, because the app can drop its layer some frames before
// OBS drops the input.
class SelfTestOnObs : public AppOnObsWith<true> {
protected:
    // Asks OBS afresh on each call instead of reading the app's show, so the answer can lag behind
    // the app's state. Callers that expect a change poll it through frames_until.
    static std::set<std::string> input_names() {
        std::set<std::string> names;
        const auto listed = inspect->call("GetInputList");
        for (const auto& input : listed["inputs"]) names.insert(input["inputName"].get<std::string>());
        return names;
    }
    // This and preview_scene_name read the same flag and give opposite scenes. With program_is_b
    // true, Program is "Korvane B" and Preview is "Korvane A".
    const char* program_scene() const { return obs->handle()->program_is_b() ? "Korvane B" : "Korvane A"; }
    const char* preview_scene_name() const { return obs->handle()->program_is_b() ? "Korvane A" : "Korvane B"; }

    void open_preview_audio_tab() {
        // The plugin's first level report (its heartbeat comes every second) tells it meters.
        ASSERT_TRUE(frames_until([&] { return app->audio_desk().level_reports().companion_answered; }));
        app->main_windows_desk().open_preflight();
        app->onboarding_desk().turn_preflight_to(app::PreflightTab::PreviewAudio);
        frame();
    }
    // Refers to the desk's own optional, so each call sees the current state. It still holds the
    // results after a test has finished, and is empty once the window closes or the connection is
    // lost.
    const std::optional<app::AudioSelfTest>& test() { return app->onboarding_desk().onboarding().self_test; }
    // Gives the first layer with the test's name, or nothing when there is none. The result is a
    // position, so look it up again after layers may have been removed.
    std::optional<std::size_t> test_row() {
        for (std::size_t row = 0; row < show().layers.size(); ++row)
            if (show().layers[row].name == std::optional<std::string>("🔊 Audio Self-Test")) return row;
        return std::nullopt;
    }
    // Reads through the optional, so a test must be present, running or finished.
    std::string state_of(std::size_t row) { return std::string(app::check_state_name(test()->results[row].state)); }
};

TEST_F(SelfTestOnObs, TheToneIsHeardInPreviewOnlyAndLeavesNothingBehind) {
    const auto layers_before = show().layers.size();
    open_preview_audio_tab();
    frame({"▶ Run Test"});
    ASSERT_TRUE(test()) << "Run Test started no test";
    const auto row = test_row();
    ASSERT_TRUE(row);
    // With n layers before, the old ones hold rows 0 to n-1, so the new one must be row n.
    EXPECT_EQ(*row, layers_before) << "the layer is added at the end";
    ASSERT_EQ(show().layers[*row].shots.size(), 1u);
    const auto& shot = show().layers[*row].shots[0];
    EXPECT_EQ(shot.name, "Test Tone");
    EXPECT_EQ(shot.source_type, show::SourceType::Audio);
    // A copy, because the second Run Test below replaces the test and the old name is still needed
    // for comparison.
    const std::string input = test()->test_input;
    EXPECT_EQ(input, shot.input_name);

    // These flags latch during the run. The tone is in OBS only while the test lasts, so a look
    // after the end would find nothing staged and could not tell whether Program had shown it.
    bool seen_in_obs = false, staged = false, on_program = false;
    ASSERT_TRUE(frames_until(
        [&] {
            const auto names = input_names();
            seen_in_obs = seen_in_obs || names.contains(input);
            for (const auto& source : shown_sources(program_scene())) on_program = on_program || source == input;
            for (const auto& source : shown_sources(preview_scene_name())) staged = staged || source == input;
            return !test()->running();
        },
        60s))
        << "the test never ended";
    EXPECT_TRUE(seen_in_obs);
    EXPECT_TRUE(staged) << "the tone was never shown in Preview's scene";
    EXPECT_FALSE(on_program) << "the tone reached Program";
    EXPECT_EQ(state_of(app::tone_row), "ok");
    EXPECT_EQ(state_of(app::input_row), "ok");
    EXPECT_EQ(state_of(app::staged_row), "ok");
    EXPECT_EQ(state_of(app::level_row), "ok") << app::check_detail(test()->results[app::level_row].state);
    EXPECT_EQ(state_of(app::ndi_row), "neutral") << "this OBS has no NDI output";
    EXPECT_FALSE(test_row()) << "the test's layer stayed";
    EXPECT_EQ(show().layers.size(), layers_before);
    EXPECT_TRUE(frames_until([&] { return !input_names().contains(input); })) << "OBS still lists " << input;

    // The finished test shows its summary until the next Run Test, which starts afresh.
    frame();
    // The neutral NDI row is left out of the count: tone, input, staged and level make the four.
    EXPECT_EQ(app::self_test_summary(app::count_lights(test()->results)).text, "All 4 checks passed.");
    frame({"▶ Run Test"});
    ASSERT_TRUE(test() && test()->running());
    EXPECT_TRUE(test_row());
    EXPECT_NE(test()->test_input, input) << "a fresh shot";
}

TEST_F(SelfTestOnObs, ClosingTheWindowEndsTheTestAndRemovesItsLayer) {
    open_preview_audio_tab();
    frame({"▶ Run Test"});
    ASSERT_TRUE(test());
    const std::string input = test()->test_input;
    // The comparison also accepts a later phase, in case the test moves on between two looks.
    ASSERT_TRUE(frames_until([&] { return test()->phase >= app::SelfTestPhase::WaitLevel; }));
    app->main_windows_desk().close_preflight();
    frame();
    EXPECT_FALSE(test());
    EXPECT_FALSE(test_row());
    EXPECT_TRUE(frames_until([&] { return !input_names().contains(input); })) << "OBS still lists " << input;
}

TEST_F(SelfTestOnObs, ATestCutShortByALostConnectionIsRemovedOnTheNextOne) {
    open_preview_audio_tab();
    frame({"▶ Run Test"});
    ASSERT_TRUE(test());
    const std::string input = test()->test_input;
    ASSERT_TRUE(frames_until([&] { return test()->phase >= app::SelfTestPhase::WaitLevel; }));
    // Only the app is told of a loss; OBS itself runs on, which is why it still lists the input
    // below.
    obs->tell(app::obs_news::ConnectionLost{});
    frame();
    EXPECT_FALSE(test());
    EXPECT_FALSE(test_row()) << "the show keeps no test layer to make again";
    EXPECT_TRUE(input_names().contains(input)) << "this OBS kept the input through the outage";
    obs->tell(app::obs_news::Connected{});
    EXPECT_TRUE(frames_until([&] { return !input_names().contains(input); })) << "OBS still lists " << input;
    EXPECT_FALSE(test_row());
}

TEST_F(SelfTestOnObs, TheOperatorsOwnShotsOnTheTestLayerStay) {
    open_preview_audio_tab();
    frame({"▶ Run Test"});
    ASSERT_TRUE(test());
    const auto row = *test_row();
    // The operator drops a colour onto the test's layer while it runs.
    auto colour = app::Shot::make("Mine", show::SourceType::Image, "");
    colour.image_mode = show::ImageMode::SolidColor;
    app::ShotDraft draft;
    // Aims the draft at the test's own layer, which then holds two shots: the tone and "Mine".
    draft.shot = std::move(colour);
    draft.row = row;
    show().start_draft(draft);
    show().commit_draft_shot();
    ASSERT_EQ(show().layers[row].shots.size(), 2u);
    ASSERT_TRUE(frames_until([&] { return !test()->running(); }, 60s));
    // The end of the test takes out its tone shot alone; the layer stays because another shot is
    // still on it.
    ASSERT_TRUE(test_row());
    ASSERT_EQ(show().layers[*test_row()].shots.size(), 1u);
    EXPECT_EQ(show().layers[*test_row()].shots[0].name, "Mine");
}

}  // namespace
