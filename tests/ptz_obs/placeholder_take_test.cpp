// A simulated PTZ camera live on Program against the real OBS, with Program treated as on air:
// staged in Preview at preset 1 it stays put and Preview shows its placeholder; Debian's OBS
// has no light sweep, so the TAKE moves it uncovered: the placeholder goes, the camera's crop
// turns to preset 1 and the lens goes back to autofocus.
#include "app/cues/cue_desk.h"
#include "app/ptz/camera_move_hooks.h"
#include "app/ptz/camera_moves_on_obs.h"
#include "app/show/show_model.h"
#include "app/staging/scenario.h"
#include "app/staging/scenario_obs.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_obs_link.h"
#include "app/staging/staging_desk.h"
#include "graphics/png_file.h"
#include "obs/obs_runtime.h"
#include "obs/ptz_in_obs.h"
#include "obs/shots/stand_in_input.h"
#include "obsws/client.h"
#include "ptz/camera_id.h"
#include "ptz/camera_link.h"
#include "ptz/ptz_thread.h"
#include "ptz/stand_in.h"
#include "support/connected_handle.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/temp_dir.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <chrono>

namespace {

class Hooks : public app::CameraMoveHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
};

bool scene_shows_source(test_support::ObsTestClient& inspect, const std::string& scene, const std::string& source) {
    // The reply is held here: a loop over a member of the temporary reply would read freed memory.
    const auto reply = inspect.call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : reply.value("sceneItems", nlohmann::json::array()))
        if (item.value("sourceName", "") == source) return true;
    return false;
}

TEST(PtzPlaceholderInObs, ACameraOnAirStaysPutBehindItsPlaceholderUntilTheTakeMovesIt) {
    test_support::TempDir dir;
    const auto picture = dir.path() / "pic.png";
    ASSERT_TRUE(png_file::write_rgba(picture, 1920, 1080, std::vector<std::uint8_t>(1920 * 1080 * 4, 90)));
    test_support::ScopedEnv env("KORVANE_PTZ_STAND_IN", picture.string());
    env.set("XDG_DATA_HOME", dir.path().string());
    ASSERT_TRUE(ptz::stand_in());

    auto& instance = test_support::ObsInstance::shared();
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(instance.port());
    options.password = instance.password();
    auto connected = test_support::connect_handle_to(options);
    auto& handle = connected.handle;

    const auto script = R"({
        "rows": [{"name": "Camera", "shots": [
            {"name": "Wide", "kind": "Camera", "source": "korvane-ptz-stand-in"},
            {"name": "Close", "kind": "Camera", "source": "korvane-ptz-stand-in", "presets": [[12.4, 3]]}]}],
        "transition": {"name": "Cut", "fixed": true}
    })"_json;
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    auto rows = app::scenario_rows(script["rows"]);
    ASSERT_TRUE(rows) << rows.error();
    model.set_layers(std::move(*rows));
    auto ready = app::prepare_scenario_obs(*handle, model, script["transition"]);
    ASSERT_TRUE(ready) << ready.error();
    // The stand-in's shots show its picture through the aim crop, as the shot build puts it.
    auto client = handle->client();
    ASSERT_TRUE(client);
    for (const auto& shot : model.layers[0].shots)
        boost::asio::co_spawn(handle->runtime().executor(), obs::ensure_stand_in_aim(*client, shot.input_name), boost::asio::use_future)
            .get();

    auto port = app::staging_obs_on_handle(*handle);
    Hooks hooks;
    app::StagingClock::time_point clock = app::StagingClock::now();
    app::StagingDesk desk(model, *port, hooks, [&] { return clock; });
    app::set_scenario_transition(desk, script["transition"]);
    app::ScenarioCueHooks cue_hooks;
    app::CueDesk cues(model, desk, *port, cue_hooks);
    hooks.cues = &cues;

    // The "ptz" thread's work runs in line: a command's reports are there for the next frame.
    auto reports = std::make_shared<Channel<ptz::PtzEvent>>();
    ptz::PtzWorker worker(
        ptz::system_cameras(), [&](ptz::PtzEvent e) { reports->send(std::move(e)); }, [](std::chrono::milliseconds) {});
    std::vector<ptz::PtzCommand> commands;
    ptz::PtzCommands sender([&](ptz::PtzCommand command) {
        commands.push_back(command);
        worker.run_batch({command});
    });
    auto camera_obs = app::camera_moves_on_handle(*handle);
    // Program is treated as on air, as while streaming or rehearsing with on-air rules.
    app::CameraMoves moves(model, desk, *camera_obs, ptz::PtzHandle{sender, reports}, [&] { return clock; },
                           [] { return true; }, [] { return false; });
    hooks.camera_moves = &moves;

    app::ScenarioContext context;
    context.model = &model;
    context.desk = &desk;
    context.cues = &cues;
    context.cue_hooks = &cue_hooks;
    context.events = connected.events.get();
    context.clock = &clock;
    context.camera_moves = &moves;
    std::vector<std::string> obs_reports;
    context.other_events = [&](obs::UiEvent& event) {
        if (auto* error = std::get_if<obs::ui_event::Error>(&event)) obs_reports.push_back("error: " + error->text);
        if (auto* log = std::get_if<obs::ui_event::Log>(&event)) obs_reports.push_back("log: " + log->text);
    };
    context.run_obs = [h = handle.get()] { ASSERT_TRUE(app::wait_for_scene_jobs(*h, std::chrono::seconds(60))); };
    auto step = [&](const nlohmann::json& s) {
        auto ran = app::run_scenario_step(context, s);
        ASSERT_TRUE(ran) << ran.error();
    };
    auto frames_until = [&](auto done) {
        return test_support::eventually([&] {
            clock += std::chrono::milliseconds(100);
            step(R"({"frame": true})"_json);
            return done();
        }, std::chrono::seconds(20));
    };
    const auto camera = ptz::usb_camera_id("korvane-ptz-stand-in");
    ASSERT_TRUE(camera);
    auto reported = [&]() -> const ptz::PtzCameraState* {
        auto entry = moves.camera_states().find(*camera);
        return entry == moves.camera_states().end() ? nullptr : std::get_if<ptz::PtzCameraState>(&entry->second);
    };
    const auto& wide = model.layers[0].shots[0];
    const auto& close = model.layers[0].shots[1];

    // Wide on air; the camera reports and is at Home.
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage": [0, 0]})"_json));
    ASSERT_NO_FATAL_FAILURE(step(R"({"take": true})"_json));
    auto program_is_b = [&] {
        return inspect.call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>() == "Korvane B";
    };
    ASSERT_TRUE(frames_until(
        [&] { return model.program().rows[0] == wide.id && reported() && handle->program_is_b() == program_is_b(); }));
    const auto before = reported()->pan;

    // Close staged with its preset: the camera stays put and Preview shows the placeholder.
    ASSERT_NO_FATAL_FAILURE(step(R"({"stage": [0, 1]})"_json));
    ASSERT_NO_FATAL_FAILURE(step(R"({"ptz_placeholder": [0, 1, 1]})"_json));
    const std::string placeholder = obs::ptz_placeholder_input(close.id.bytes);
    // The scene that OBS does not show on Program.
    auto preview_scene = [&] {
        const auto program = inspect.call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>();
        return std::string(program == "Korvane A" ? "Korvane B" : "Korvane A");
    };
    ASSERT_TRUE(frames_until([&] { return scene_shows_source(inspect, preview_scene(), placeholder); }))
        << testing::PrintToString(obs_reports);
    EXPECT_EQ(reported()->pan, before) << "no aim while the camera is on air";
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(),
                             [](const ptz::PtzCommand& c) { return std::holds_alternative<ptz::command::Aim>(c); }));

    // The TAKE: uncovered on this OBS; the placeholder goes, the camera turns and focuses itself.
    ASSERT_NO_FATAL_FAILURE(step(R"({"take": true})"_json));
    ASSERT_TRUE(frames_until([&] {
        return model.program().rows[0] == close.id && !scene_shows_source(inspect, "Korvane A", placeholder) &&
               !scene_shows_source(inspect, "Korvane B", placeholder);
    }));
    ASSERT_TRUE(frames_until([&] { return reported()->pan == 12.0f && reported()->tilt == 3.0f; }));
    EXPECT_EQ(reported()->autofocus, std::optional<bool>(true));
    ASSERT_TRUE(std::holds_alternative<ptz::command::Lens>(commands.back()));
    EXPECT_EQ(std::get<ptz::command::Lens>(commands.back()).focus, std::nullopt);
    // OBS's crop of the camera's picture follows to the window of preset 1.
    const auto window = ptz::stand_in()->view_rect(12, 3);
    EXPECT_TRUE(test_support::eventually([&] {
        auto filter = inspect.call("GetSourceFilter", {{"sourceName", close.input_name}, {"filterName", "Korvane stand-in aim"}});
        const auto& settings = filter["filterSettings"];
        return settings.value("left", -1) == int(window.x) && settings.value("top", -1) == int(window.y);
    })) << "the stand-in's crop is at preset 1";
}

}  // namespace
