// The companion plugin's requests of OBS's window, devices, mic checks, stream figures, encoders,
// scale filters and separate recordings, inside Debian's real OBS.
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

bool log_holds(const ObsInstance& obs, const std::string& line, std::chrono::seconds limit = 30s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (obs.log_text().find(line) != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

ObsInstance& plugin_obs() {
    auto& obs = ObsInstance::shared_with_companion();
    static bool ready = log_holds(obs, "[korvane] stream probe started (10 Hz)");
    EXPECT_TRUE(ready) << obs.log_text();
    return obs;
}

json call_plugin(ObsTestClient& client, const std::string& type, const json& data = json::object()) {
    json request = {{"vendorName", "korvane"}, {"requestType", type}};
    if (!data.empty()) request["requestData"] = data;
    return client.call("CallVendorRequest", request).value("responseData", json::object());
}

// The X window id of OBS's main window on its display, or empty.
std::string obs_main_window(const ObsInstance& obs) {
    auto tree = run_program({"xwininfo", "-display", obs.display(), "-root", "-tree"});
    std::smatch found;
    static const std::regex line(R"((0x[0-9a-f]+) "OBS \d)");
    if (std::regex_search(tree.out, found, line)) return found[1];
    return {};
}

std::string map_state(const ObsInstance& obs, const std::string& window) {
    auto info = run_program({"xwininfo", "-display", obs.display(), "-id", window});
    std::smatch found;
    static const std::regex line(R"(Map State: (\w+))");
    if (std::regex_search(info.out, found, line)) return found[1];
    return "unknown: " + info.out + info.err;
}

}  // namespace

TEST(CompanionMainWindow, HiddenAfterLoadingThenShownAndHiddenOnRequest) {
    ObsInstance obs(ObsOptions{.companion_plugin = fs::path(companion_build_path()),
                               .env = {{"KORVANE_HIDE_MAIN_WINDOW", "1"}}});
    ASSERT_TRUE(log_holds(obs, "[korvane] main window hidden once OBS finished loading")) << obs.log_text();
    EXPECT_TRUE(log_holds(obs, "[korvane] main window opaque again"));
    EXPECT_NE(obs.log_text().find("[korvane] main window see-through until OBS finishes loading"), std::string::npos);
    std::string window = obs_main_window(obs);
    ASSERT_FALSE(window.empty()) << run_program({"xwininfo", "-display", obs.display(), "-root", "-tree"}).out;
    EXPECT_EQ(map_state(obs, window), "IsUnMapped");

    ObsTestClient client(obs.port(), obs.password());
    EXPECT_EQ(call_plugin(client, "main_window", {{"show", true}}), json({{"ok", true}, {"applied", true}}));
    EXPECT_TRUE(eventually([&] { return map_state(obs, window) == "IsViewable"; })) << map_state(obs, window);
    EXPECT_EQ(call_plugin(client, "main_window", {{"show", false}}), json({{"ok", true}, {"applied", true}}));
    EXPECT_TRUE(eventually([&] { return map_state(obs, window) == "IsUnMapped"; })) << map_state(obs, window);
    EXPECT_EQ(call_plugin(client, "main_window", {{"other", 1}}), json({{"ok", false}, {"error", "show is required"}}));
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

TEST(CompanionMainWindow, WithoutTheWishTheWindowStaysUp) {
    auto& obs = plugin_obs();
    std::string window = obs_main_window(obs);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(map_state(obs, window), "IsViewable");
    EXPECT_EQ(obs.log_text().find("main window hidden"), std::string::npos);
}

TEST(CompanionDevices, ListsComeFromAPrivateProbeThatIsGoneAfterwards) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // An audio device kind answers from the kind's own properties; without a sound server the
    // list may be empty, but the property is there.
    json audio = call_plugin(client, "list_devices", {{"kind", "pulse_input_capture"}, {"property", "device_id"}});
    EXPECT_EQ(audio["ok"], true) << audio.dump();
    EXPECT_EQ(audio["found_property"], true) << audio.dump();
    EXPECT_TRUE(audio["devices"].is_array()) << audio.dump();

    // A kind that needs a probe source: the colour source has no list, so the property is absent.
    json colour = call_plugin(client, "list_devices", {{"kind", "color_source_v3"}, {"property", "device"}});
    EXPECT_EQ(colour, json({{"ok", true}, {"found_property", false}, {"raw_count", 0}, {"list_format", 0},
                            {"values_are_ints", false}, {"devices", json::array()}}));
    // A camera list with settings: its probe is made and released at once.
    json cameras = call_plugin(client, "list_devices",
                               {{"kind", "v4l2_input"}, {"property", "device_id"}, {"settings", "{\"device_id\":\"\"}"}});
    EXPECT_EQ(cameras["ok"], true) << cameras.dump();
    EXPECT_EQ(cameras["found_property"], true) << cameras.dump();

    EXPECT_EQ(call_plugin(client, "list_devices", {{"kind", "no_such_kind"}, {"property", "x"}}),
              json({{"ok", false}, {"error", "could not build properties for kind \"no_such_kind\""}}));
    EXPECT_EQ(call_plugin(client, "list_devices", {{"property", "x"}}),
              json({{"ok", false}, {"error", "kind and property are required"}}));

    for (const auto& input : client.call("GetInputList")["inputs"])
        EXPECT_EQ(input["inputName"].get<std::string>().find("probe"), std::string::npos) << input.dump();
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

TEST(CompanionDevices, TheMonitoringDeviceIsReadAndSet) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    json read = call_plugin(client, "monitoring_device");
    EXPECT_EQ(read["ok"], true) << read.dump();
    EXPECT_EQ(read["applied"], false);
    EXPECT_TRUE(read["devices"].is_array());
    EXPECT_EQ(read["current_id"], "default") << read.dump();

    EXPECT_EQ(call_plugin(client, "monitoring_device", {{"name", "Desk"}}),
              json({{"ok", false}, {"error", "both \"name\" and \"id\" are required to set a device"}}));
    json set = call_plugin(client, "monitoring_device", {{"name", "Default"}, {"id", "default"}});
    EXPECT_EQ(set["ok"], true) << set.dump();
    EXPECT_EQ(set["applied"], true) << set.dump();
    EXPECT_EQ(set["current_name"], "Default");
    EXPECT_EQ(set["current_id"], "default");
}

TEST(CompanionMicCheck, APrivateCopyIsHeardAndReportedByEvent) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    std::string scene = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", "Desk Mic"}, {"inputKind", "pulse_input_capture"}});
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", "Card"}, {"inputKind", "color_source_v3"}});

    EXPECT_EQ(call_plugin(client, "probe_input", {{"input_name", "Card"}}),
              json({{"ok", false}, {"error", "not a device input (kind \"color_source_v3\")"}}));
    EXPECT_EQ(call_plugin(client, "probe_input", {{"input_name", "Nobody"}}),
              json({{"ok", false}, {"error", "no input named \"Nobody\""}}));

    ObsTestClient listener(obs.port(), obs.password(), 1 << 9);
    json started = call_plugin(client, "probe_input", {{"input_name", "Desk Mic"}, {"window_ms", 300}});
    ASSERT_EQ(started["ok"], true) << started.dump();
    EXPECT_EQ(started["kind"], "pulse_input_capture");
    std::optional<json> result;
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!result && std::chrono::steady_clock::now() < until) {
        auto event = listener.wait_event("VendorEvent", 2s);
        if (event && (*event)["eventData"]["eventType"] == "input_probe_result") result = (*event)["eventData"]["eventData"];
    }
    ASSERT_TRUE(result) << "no input_probe_result";
    EXPECT_EQ((*result)["probe_id"], started["probe_id"]);
    EXPECT_EQ((*result)["input_name"], "Desk Mic");
    EXPECT_EQ((*result)["ok"], true);
    ASSERT_EQ((*result)["channels"].size(), 2u) << result->dump();
    // No sound server here: nothing arrives, and the event says so rather than inventing figures.
    if ((*result)["packets"] == 0) {
        EXPECT_EQ((*result)["first_packet_ms"], -1);
        EXPECT_EQ((*result)["channels"][0], json({{"peak_db", -100.0}, {"rms_db", -100.0}, {"zero_fraction", 1.0}}));
        EXPECT_FALSE(result->contains("loudness_lufs"));
    }
    EXPECT_TRUE(log_holds(obs, "on \"Desk Mic\": ", 5s));
    for (const auto& input : client.call("GetInputList")["inputs"])
        EXPECT_EQ(input["inputName"].get<std::string>().find("mic check"), std::string::npos);

    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}}), json({{"ok", true}, {"mono", false}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}, {"mono", true}}), json({{"ok", true}, {"mono", true}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}}), json({{"ok", true}, {"mono", true}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}, {"mono", false}}),
              json({{"ok", true}, {"mono", false}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Nobody"}, {"mono", true}}),
              json({{"ok", false}, {"error", "no input named \"Nobody\""}}));

    client.call("RemoveInput", {{"inputName", "Desk Mic"}});
    client.call("RemoveInput", {{"inputName", "Card"}});
}

TEST(CompanionEncoders, KeyframesAreSetOnceAndScaleFiltersFollowTheList) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // OBS's default profile records with the stream's encoder: there is no recording encoder.
    json first = call_plugin(client, "stream_keyframes");
    EXPECT_EQ(first, json({{"ok", true}, {"simple_video_stream", "set"}, {"simple_video_recording", "absent"}}))
        << first.dump();
    EXPECT_TRUE(log_holds(obs, "[korvane] keyframes every 2 s on 'simple_video_stream'", 2s));
    EXPECT_EQ(call_plugin(client, "stream_keyframes"),
              json({{"ok", true}, {"simple_video_stream", "kept"}, {"simple_video_recording", "absent"}}));

    client.call("CreateScene", {{"sceneName", "Scaled"}});
    std::vector<int> ids;
    for (std::string name : {"Scaled 1", "Scaled 2", "Scaled 3"}) {
        json made = client.call("CreateInput", {{"sceneName", "Scaled"}, {"inputName", name}, {"inputKind", "color_source_v3"}});
        ids.push_back(made["sceneItemId"]);
    }
    std::string listed = std::to_string(ids[1]) + ", " + std::to_string(ids[2]);
    json changed = call_plugin(client, "set_scale_filters", {{"scene", "Scaled"}, {"lanczos", listed}});
    EXPECT_EQ(changed, json({{"ok", true}, {"items", 3}, {"changed", 2}}));
    EXPECT_TRUE(log_holds(obs, "[korvane] scale filters: 2 of 3 items changed in 'Scaled'", 2s));
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"scene", "Scaled"}, {"lanczos", listed}}),
              json({{"ok", true}, {"items", 3}, {"changed", 0}}));
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"scene", "Scaled"}}),
              json({{"ok", true}, {"items", 3}, {"changed", 2}}));
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"scene", "Scaled 1"}}),
              json({{"ok", false}, {"error", "no such scene"}}));
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"lanczos", "1"}}), json({{"ok", false}, {"error", "no scene named"}}));

    client.call("RemoveScene", {{"sceneName", "Scaled"}});
    for (std::string name : {"Scaled 1", "Scaled 2", "Scaled 3"}) client.request("RemoveInput", {{"inputName", name}});
}
