// The audio desk against the real OBS: volumes, mutes and monitor types, the global filter
// stack two seconds after a sound is staged, and a layer's own filter list, all read back from
// OBS itself.
#include "app/audio/audio_desk.h"
#include "app/audio/audio_obs_port.h"
#include "app/show/show_model.h"
#include "app/staging/scenario.h"
#include "app/staging/scenario_obs.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_obs_link.h"
#include "app/staging/staging_desk.h"
#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "support/connected_handle.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Json = nlohmann::json;

// Two Program rows of video, an audio row with a song, and a row for Preview.
const char* show_rows = R"([
    {"name": "Clips", "shots": [{"name": "Opener", "kind": "Video"}]},
    {"name": "Music", "audio": true, "shots": [{"name": "Theme", "kind": "Audio"}]},
    {"name": "Talk", "shots": [{"name": "Mic", "kind": "Video"}]}
])";

// The desks work over one connection, and a second client reads the result back, so the checks see
// what OBS holds and not what the desk believes. Member order matters: the model is built on the
// members above it, and the audio desk is destroyed before the port and the staging desk it refers
// to.
class AudioInObs : public ::testing::Test {
protected:
    test_support::ObsInstance& instance = test_support::ObsInstance::shared();
    test_support::ObsTestClient inspect{instance.port(), instance.password()};
    // Connected while the members are being built, by a lambda called on the spot. It reads
    // instance, which must therefore stay declared above it.
    test_support::ConnectedHandle connected = [this] {
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        return test_support::connect_handle_to(options);
    }();
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model{shot_obs, services};
    app::StagingHooks hooks;
    // Time for both desks is this plain value, which they read through lambdas. It doesn't run by
    // itself, so a wait measured on it ends only when a step moves it.
    app::StagingClock::time_point clock = app::StagingClock::now();
    std::unique_ptr<app::StagingObsPort> port;
    std::unique_ptr<app::StagingDesk> desk;
    std::unique_ptr<app::AudioObsPort> audio_port;
    std::unique_ptr<app::AudioDesk> audio;
    app::ScenarioContext context;

    // The rows go into the model before OBS is prepared from it, and the ports are made before the
    // desks that hold references to them. The same cut of 0 ms is given to OBS and to the staging
    // desk, so both work with one transition. A fatal failure here makes GoogleTest skip the test
    // body.
    void SetUp() override {
        auto rows = app::scenario_rows(Json::parse(show_rows));
        ASSERT_TRUE(rows) << rows.error();
        model.set_layers(std::move(*rows));
        auto ready = app::prepare_scenario_obs(*connected.handle, model, Json::parse(R"({"name": "Cut", "duration_ms": 0})"));
        ASSERT_TRUE(ready) << ready.error();
        port = app::staging_obs_on_handle(*connected.handle);
        desk = std::make_unique<app::StagingDesk>(model, *port, hooks, [this] { return clock; });
        app::set_scenario_transition(*desk, Json::parse(R"({"name": "Cut", "duration_ms": 0})"));
        audio_port = app::audio_obs_on_handle(*connected.handle);
        audio = std::make_unique<app::AudioDesk>(model, *desk, *audio_port, [this] { return clock; });
        context.model = &model;
        context.desk = desk.get();
        context.events = connected.events.get();
        context.clock = &clock;
        context.audio = audio.get();
        context.run_obs = [h = connected.handle.get()] { ASSERT_TRUE(app::wait_for_scene_jobs(*h, std::chrono::seconds(60))); };
    }
    // An ASSERT only leaves the function it stands in, so a failed step would not stop the test by
    // itself. Callers wrap it in ASSERT_NO_FATAL_FAILURE for that.
    void step(const char* text) {
        auto ran = app::run_scenario_step(context, Json::parse(text));
        ASSERT_TRUE(ran) << text << ": " << ran.error();
    }
    // Looked up at each call, for the first shot of the row. A row that doesn't exist throws
    // through at().
    std::string input(std::size_t row) const { return model.layers.at(row).shots.at(0).input_name; }
    double volume(std::size_t row) { return inspect.call("GetInputVolume", {{"inputName", input(row)}})["inputVolumeMul"]; }
    std::string monitor(std::size_t row) {
        return inspect.call("GetInputAudioMonitorType", {{"inputName", input(row)}})["monitorType"];
    }
    void filters_part();
    Json filters(std::size_t row) { return inspect.call("GetSourceFilterList", {{"sourceName", input(row)}})["filters"]; }
};

TEST_F(AudioInObs, TheGainMuteAndSoloReachOBS) {
    ASSERT_NO_FATAL_FAILURE(step(R"({"play_song": [1, 0]})"));
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage": [0, 0]})"));
    ASSERT_NO_FATAL_FAILURE(step(R"({"take": true})"));
    // Frames are run again and again until the model shows the song on Program, since what OBS
    // reports arrives in its own time. The result of a single frame is ignored, and only reaching
    // that state counts.
    ASSERT_TRUE(test_support::eventually([&] {
        (void)app::run_scenario_step(context, Json::parse(R"({"frame": true})"));
        return model.program().holds(model.layers[1].shots[0].id);
    }));
    ASSERT_NO_FATAL_FAILURE(step(R"({"program_level_db": -6})"));
    ASSERT_NO_FATAL_FAILURE(step(R"({"background_gain": 0.5})"));
    // The level and the background gain are set before this, so one request carries both: 1.0 ×
    // 10^(-6/20) × 0.5 = 0.2506. The margin of 0.0005 absorbs rounding on the way through OBS, and
    // polling covers the delay.
    ASSERT_NO_FATAL_FAILURE(step(R"({"volume": [1, 0, 1.0]})"));
    EXPECT_TRUE(test_support::eventually([&] { return std::abs(volume(1) - 0.2506) < 0.0005; })) << volume(1);

    // A mute: muted, and never monitored.
    ASSERT_NO_FATAL_FAILURE(step(R"({"mute": [0, 0]})"));
    // Both facts have to hold in the same poll, as the mute and the monitor type reach OBS as
    // separate requests.
    EXPECT_TRUE(test_support::eventually([&] {
        return inspect.call("GetInputMute", {{"inputName", input(0)}})["inputMuted"] == true &&
               monitor(0) == "OBS_MONITORING_TYPE_NONE";
    }));
    ASSERT_NO_FATAL_FAILURE(step(R"({"mute": [0, 0]})"));
    EXPECT_TRUE(test_support::eventually([&] { return monitor(0) == "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT"; }));

    // Solo on two Program shots, then off again: the monitor types come back.
    ASSERT_NO_FATAL_FAILURE(step(R"({"solo": [0, 0, 0]})"));
    EXPECT_TRUE(test_support::eventually([&] { return monitor(1) == "OBS_MONITORING_TYPE_NONE"; }));
    ASSERT_NO_FATAL_FAILURE(step(R"({"solo": [1, 0, 0]})"));
    EXPECT_TRUE(test_support::eventually([&] {
        return monitor(0) == "OBS_MONITORING_TYPE_NONE" && monitor(1) == "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT";
    }));
    // Ends the solo. Row 1 returns to its own type, which is the same as the one a solo gives, and
    // row 0 stays silent because the solo moved away from it. The expected pair is therefore the
    // same as before this step.
    ASSERT_NO_FATAL_FAILURE(step(R"({"solo": [1, 0, 0]})"));
    EXPECT_TRUE(test_support::eventually([&] {
        return monitor(0) == "OBS_MONITORING_TYPE_NONE" && monitor(1) == "OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT";
    }));

    // One scenario in OBS per test program run: the filters follow on the same show.
    filters_part();
}

// Goes on from the show and connection the test above has set up, so it is called at that test's
// end and needs row 2 still unstaged.
void AudioInObs::filters_part() {
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage": [2, 0]})"));
    // Read before the clock is moved: staging alone adds no filter. The 2000 ms step below is what
    // brings the stack in.
    EXPECT_TRUE(filters(2).empty());
    ASSERT_NO_FATAL_FAILURE(step(R"({"advance_ms": 2000})"));
    ASSERT_TRUE(test_support::eventually([&] { return filters(2).size() == 1; }));
    const auto limiter = filters(2)[0];
    EXPECT_EQ(limiter["filterName"], "Limiter");
    EXPECT_EQ(limiter["filterKind"], "limiter_filter");
    // Compared as JSON text because the number's type matters too: as values -3 and -3.0 are
    // equal, but they print differently.
    EXPECT_EQ(limiter["filterSettings"]["threshold"].dump(), "-3.0");
    EXPECT_EQ(limiter["filterSettings"]["release_time"].dump(), "60");  // an integer, as given

    // Ticking "Gain (volume)" reaches every target.
    ASSERT_NO_FATAL_FAILURE(step(R"({"global_filter": {"Add": {"kind": "gain_filter", "name": "Gain"}}})"));
    // The size is tested first so that index 1 exists when it is read. The new filter lands behind
    // the limiter, and the checks below count on that order.
    EXPECT_TRUE(test_support::eventually([&] { return filters(2).size() == 2 && filters(2)[1]["filterName"] == "Gain"; }));

    // The layer's own panel loads its input's list and edits it.
    ASSERT_NO_FATAL_FAILURE(step(R"({"layer_filter": [2, {"SetEnabled": {"name": "Gain", "enabled": false}}]})"));
    EXPECT_TRUE(test_support::eventually([&] { return filters(2)[1]["filterEnabled"] == false; }));
    // OBS already has the change by now. This waits for the desk's own copy of the list, which is
    // refreshed as frames run, and tests that there is a list before looking into it.
    EXPECT_TRUE(test_support::eventually([&] {
        (void)app::run_scenario_step(context, Json::parse(R"({"frame": true})"));
        return audio->layer_filter_list() && audio->layer_filter_list()->size() == 2 &&
               !audio->layer_filter_list()->at(1).enabled;
    }));
    EXPECT_FALSE(audio->layer_filter_error());
}

}  // namespace
