// Set level on a real OBS: a microphone shot's replayed check levels it, and its input carries
// the "Korvane level" gain first with the trim; a refused level sends nothing.
#include "app_obs/app_on_obs.h"

#include "app/audio/audio_desk.h"

#include "app/show/row_queries.h"

namespace {

using namespace app_obs_test;

using SetLevelOnObs = AppOnObs;

// Both checks replay this result. Its loudness of -20 LUFS gives the +4.0 dB expected below, which
// lands on -16, and its 5000 loud ms become the "5.0 s" of the status line.
const Json heard = Json::parse(R"({"frames": 240000,
    "channels": [{"peak_db": -12, "rms_db": -26, "zero_fraction": 0.0},
                 {"peak_db": -12.5, "rms_db": -27, "zero_fraction": 0.0}],
    "loudness_lufs": -20, "loud_ms": 5000})");

TEST_F(SetLevelOnObs, TheTrimReachesTheInputAsItsFirstFilter) {
    auto mic = app::Shot::make("Mic", show::SourceType::Audio, "korvane-test-mic");
    mic.audio_capture_mode = show::AudioCaptureMode::MicInput;
    const auto id = commit_on_first_row(std::move(mic));
    // A failure recorded inside the commit helper doesn't end this test by itself, so it stops
    // here before the id is used.
    ASSERT_FALSE(HasFailure());
    const std::string input = app::rows::sound_input(*show().shot_by_id(id));
    const auto filters_of = [](const std::string& name) {
        return inspect->call("GetSourceFilterList", {{"sourceName", name}})["filters"];
    };

    // Only the loudness differs: from -46 LUFS, reaching the same -16 takes +30 dB. This runs
    // before the accepted level, while the shot has none stored.
    Json quiet = heard;
    quiet["loudness_lufs"] = -46;
    ASSERT_FALSE(app->audio_desk().feed_probe("Mic", quiet));
    // The result is empty for the refused level too, so the refusal shows only in the shot's
    // missing level.
    ASSERT_FALSE(app->audio_desk().feed_set_level("Mic"));
    frame();
    EXPECT_FALSE(show().shot_by_id(id)->level) << "+30 dB is too far: nothing is stored";

    ASSERT_FALSE(app->audio_desk().feed_probe("Mic", heard));
    ASSERT_FALSE(app->audio_desk().feed_set_level("Mic"));
    // OBS gets the filter some frames later; the empty check keeps filters[0] from being read on
    // an empty list.
    ASSERT_TRUE(frames_until([&] {
        const auto filters = filters_of(input);
        return !filters.empty() && filters[0]["filterName"] == "Korvane level";
    })) << filters_of(input).dump();
    const auto first = filters_of(input)[0];
    EXPECT_EQ(first["filterKind"], "gain_filter");
    EXPECT_NEAR(first["filterSettings"]["db"].get<double>(), 4.0, 1e-4);
    const auto& history = app->status().history;
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const auto& line) {
        return line.text == "Levelled \"Mic\" +4.0 dB: heard -20.0 LUFS over 5.0 s.";
    }));
}

}  // namespace
