// The companion plugin's requests of OBS's window, devices, mic checks, stream figures, encoders,
// scale filters, separate recordings and held saves, inside Debian's real OBS.
#include "obs_log.h"

#include "base/base64.h"
#include "process/child_process.h"
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <future>
#include <sstream>
#include <regex>
#include <set>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using json = nlohmann::json;
namespace fs = std::filesystem;
using companion_tests::log_holds;

namespace {

// One OBS serves most tests in this file, which saves a start for each. The static makes the wait
// for the plugin's log line run at the first call alone. Since the tests share its scenes, inputs
// and settings, each has to take away what it adds and put back what it changes.
ObsInstance& plugin_obs() {
    auto& obs = ObsInstance::shared_with_companion();
    static bool ready = companion_tests::plugin_up(obs, "[korvane] stream probe started (10 Hz)");
    EXPECT_TRUE(ready) << obs.log_text();
    return obs;
}

// Wraps a request to the plugin in obs-websocket's CallVendorRequest and unwraps the plugin's own
// reply. Without arguments requestData is left out altogether. A reply without a body becomes an
// empty object, so the comparisons in the tests fail instead of throwing.
json call_plugin(ObsTestClient& client, const std::string& type, const json& data = json::object()) {
    json request = {{"vendorName", "korvane"}, {"requestType", type}};
    if (!data.empty()) request["requestData"] = data;
    return client.call("CallVendorRequest", request).value("responseData", json::object());
}

// The X window id of OBS's main window on its display, or empty.
std::string obs_main_window(const ObsInstance& obs) {
    // xwininfo's tree lists unmapped windows too, so this also finds the main window while it is
    // hidden. The pattern takes the id in front of a title that starts with "OBS " and a digit, as
    // other windows of OBS have other titles.
    auto tree = run_program({"xwininfo", "-display", obs.display(), "-root", "-tree"});
    std::smatch found;
    static const std::regex line(R"((0x[0-9a-f]+) "OBS \d)");
    if (std::regex_search(tree.out, found, line)) return found[1];
    return {};
}

// Gives X's own word, such as IsViewable or IsUnMapped. If there is none, the answer starts with
// "unknown: " and carries the tool's output: it equals no state, and it shows the cause in the
// failure text.
std::string map_state(const ObsInstance& obs, const std::string& window) {
    auto info = run_program({"xwininfo", "-display", obs.display(), "-id", window});
    std::smatch found;
    static const std::regex line(R"(Map State: (\w+))");
    if (std::regex_search(info.out, found, line)) return found[1];
    return "unknown: " + info.out + info.err;
}

}  // namespace

TEST(CompanionMainWindow, HiddenAfterLoadingThenShownAndHiddenOnRequest) {
    // An OBS of its own, because the wish is an environment variable and has to be there when OBS
    // starts.
    ObsInstance obs(ObsOptions{.companion_plugin = fs::path(companion_build_path()),
                               .env = {{"KORVANE_HIDE_MAIN_WINDOW", "1"}}});
    ASSERT_TRUE(log_holds(obs, "[korvane] main window hidden once OBS finished loading")) << obs.log_text();
    EXPECT_TRUE(log_holds(obs, "[korvane] main window opaque again"));
    // Read without waiting: the window turns see-through before loading ends, so this line is
    // older than the two waited for above.
    EXPECT_NE(obs.log_text().find("[korvane] main window see-through until OBS finishes loading"), std::string::npos);
    // The id is taken once, while the window is hidden, and used for every check below. The plugin
    // must therefore show and hide this same window.
    std::string window = obs_main_window(obs);
    ASSERT_FALSE(window.empty()) << run_program({"xwininfo", "-display", obs.display(), "-root", "-tree"}).out;
    EXPECT_EQ(map_state(obs, window), "IsUnMapped");

    ObsTestClient client(obs.port(), obs.password());
    EXPECT_EQ(call_plugin(client, "main_window", {{"show", true}}), json({{"ok", true}, {"applied", true}}));
    // The reply says that the request was carried out in OBS; the X server may map the window a
    // little later, so its state is polled.
    EXPECT_TRUE(eventually([&] { return map_state(obs, window) == "IsViewable"; })) << map_state(obs, window);
    EXPECT_EQ(call_plugin(client, "main_window", {{"show", false}}), json({{"ok", true}, {"applied", true}}));
    EXPECT_TRUE(eventually([&] { return map_state(obs, window) == "IsUnMapped"; })) << map_state(obs, window);
    // A request without "show" is refused rather than read as false, which would hide the window.
    EXPECT_EQ(call_plugin(client, "main_window", {{"other", 1}}), json({{"ok", false}, {"error", "show is required"}}));
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

TEST(CompanionMainWindow, WithoutTheWishTheWindowStaysUp) {
    // The shared OBS was started without the variable, which makes it the counterexample: the
    // window is up and the log never speaks of hiding it.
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
    // An absent property isn't an error. found_property is what tells this case from a property
    // whose list is empty, since both have no devices.
    EXPECT_EQ(colour, json({{"ok", true}, {"found_property", false}, {"raw_count", 0}, {"list_format", 0},
                            {"values_are_ints", false}, {"devices", json::array()}}));
    // A camera list with settings: its probe is made and released at once.
    json cameras = call_plugin(client, "list_devices",
                               {{"kind", "v4l2_input"}, {"property", "device_id"}, {"settings", "{\"device_id\":\"\"}"}});
    EXPECT_EQ(cameras["ok"], true) << cameras.dump();
    EXPECT_EQ(cameras["found_property"], true) << cameras.dump();

    // Two different refusals: a kind OBS doesn't know is named in the error, and a missing
    // argument is caught before any kind is looked up.
    EXPECT_EQ(call_plugin(client, "list_devices", {{"kind", "no_such_kind"}, {"property", "x"}}),
              json({{"ok", false}, {"error", "could not build properties for kind \"no_such_kind\""}}));
    EXPECT_EQ(call_plugin(client, "list_devices", {{"property", "x"}}),
              json({{"ok", false}, {"error", "kind and property are required"}}));

    // Probe sources must be private or gone: one left behind would show up among the user's
    // inputs. The reply is kept in a variable because looping over a member of a temporary would
    // leave the loop with a dangling reference.
    const auto input_list = client.call("GetInputList");
    for (const auto& input : input_list["inputs"])
        EXPECT_EQ(input["inputName"].get<std::string>().find("probe"), std::string::npos) << input.dump();
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

// On Linux an item's 0 is a real choice: the X screen "xshm_input" lists first is screen 0, and
// korvane-dev's display list (the App's own) takes it from the plugin, not from a probe.
TEST(CompanionDevices, TheFirstXScreenIsListedWithItsZero) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    json screens = call_plugin(client, "list_devices", {{"kind", "xshm_input"}, {"property", "screen"}});
    ASSERT_EQ(screens["ok"], true) << screens.dump();
    // The values are whole numbers in OBS but travel as text, hence "0" in quotes below. The flag
    // tells the reader to turn them back into numbers.
    EXPECT_EQ(screens["values_are_ints"], true) << screens.dump();
    ASSERT_FALSE(screens["devices"].empty()) << screens.dump();
    EXPECT_EQ(screens["devices"][0]["value"], "0") << screens.dump();

    // The same list once more through the command line tool, to see that the 0 also survives the
    // App's own reading of the reply.
    auto listed = run_program({built_program("korvane-dev"), "obs", "lists", "displays", "--port",
                               std::to_string(obs.port()), "--password", obs.password()});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    // rfind with position 0 tests for a prefix: the first line must say that the plugin gave the
    // list.
    EXPECT_EQ(listed.out.rfind("source=plugin\n", 0), 0u) << listed.out;
    // One whole line of a name, a tab and the value 0.
    EXPECT_TRUE(std::regex_search(listed.out, std::regex("\n[^\t\n]+\t0\n"))) << listed.out;
    const auto input_list = client.call("GetInputList");
    for (const auto& input : input_list["inputs"])
        EXPECT_EQ(input["inputName"].get<std::string>().find("probe"), std::string::npos) << input.dump();
}

TEST(CompanionDevices, TheMonitoringDeviceIsReadAndSet) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // Without arguments the request reads and changes nothing, which "applied" reports as false.
    json read = call_plugin(client, "monitoring_device");
    EXPECT_EQ(read["ok"], true) << read.dump();
    EXPECT_EQ(read["applied"], false);
    EXPECT_TRUE(read["devices"].is_array());
    EXPECT_EQ(read["current_id"], "default") << read.dump();

    // A name without its id is refused as a whole, so no half-set device can result.
    EXPECT_EQ(call_plugin(client, "monitoring_device", {{"name", "Desk"}}),
              json({{"ok", false}, {"error", "both \"name\" and \"id\" are required to set a device"}}));
    // Sets the device that the reading above showed as current, so the shared OBS goes on as
    // before.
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
    // "Desk Mic" is the device input to listen to. "Card" is a colour source and has no device,
    // for the refusal below.
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", "Desk Mic"}, {"inputKind", "pulse_input_capture"}});
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", "Card"}, {"inputKind", "color_source_v3"}});

    EXPECT_EQ(call_plugin(client, "probe_input", {{"input_name", "Card"}}),
              json({{"ok", false}, {"error", "not a device input (kind \"color_source_v3\")"}}));
    EXPECT_EQ(call_plugin(client, "probe_input", {{"input_name", "Nobody"}}),
              json({{"ok", false}, {"error", "no input named \"Nobody\""}}));

    // korvane-dev waits for the event as well, through the private OBS's settings it reads.
    TempDir data;
    // korvane-dev finds the port and password under XDG_DATA_HOME. Pointing that at a temporary
    // folder makes it talk to this OBS and keeps it away from the user's own settings.
    ObsInstance::write_config(data / "korvane" / "obs-home" / "config", obs.port(), obs.password());
    // Runs beside the test, because the tool blocks until an event comes while the test has to
    // cause that event. If an assertion ends the test early, the future's destructor still waits
    // for the tool to finish.
    auto waited = std::async(std::launch::async, [&] {
        return run_program({built_program("korvane-dev"), "companion", "wait", "input_probe_result", "15"},
                           {{"XDG_DATA_HOME", data.path().string()}});
    });
    // 1 << 9 is obs-websocket's subscription to vendor events, without which no VendorEvent
    // arrives. The listener is connected before the first probe, so it can't miss a result.
    ObsTestClient listener(obs.port(), obs.password(), 1 << 9);
    // korvane-dev hears only the results that come after it has subscribed, which takes it longer
    // on a loaded machine: probe again until it has printed one.
    json started;
    std::optional<json> result;
    std::vector<json> heard;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        started = call_plugin(client, "probe_input", {{"input_name", "Desk Mic"}, {"window_ms", 300}});
        ASSERT_EQ(started["ok"], true) << started.dump();
        std::optional<json> this_probe;
        const auto probe_until = std::chrono::steady_clock::now() + 10s;
        while (!this_probe && std::chrono::steady_clock::now() < probe_until) {
            // Short waits in a loop, since other vendor events may come in between; each of them
            // is skipped and the deadline is checked again.
            auto event = listener.wait_event("VendorEvent", 2s);
            // The outer eventData is obs-websocket's and names the vendor's event, the inner one
            // is the plugin's own. Comparing probe_id keeps a late result of an earlier round from
            // passing for this one.
            if (event && (*event)["eventData"]["eventType"] == "input_probe_result" &&
                (*event)["eventData"]["eventData"]["probe_id"] == started["probe_id"])
                this_probe = (*event)["eventData"]["eventData"];
        }
        ASSERT_TRUE(this_probe) << "no input_probe_result for " << started.dump();
        heard.push_back(*this_probe);
        // The first result is examined in detail below; all of them are kept in heard, because the
        // tool may have caught any one of them.
        if (!result) result = this_probe;
        // The tool has printed its event and ended, so no further probe is needed.
        if (waited.wait_for(0s) == std::future_status::ready) break;
    }
    EXPECT_EQ(started["kind"], "pulse_input_capture");
    EXPECT_EQ((*result)["input_name"], "Desk Mic");
    EXPECT_EQ((*result)["ok"], true);
    ASSERT_EQ((*result)["channels"].size(), 2u) << result->dump();
    // No sound server here: nothing arrives, and the event says so rather than inventing figures.
    if ((*result)["packets"] == 0) {
        // The values for "heard nothing": -1 for a first packet that never came, the -100 dB floor
        // for the levels, and zeros throughout. Loudness is left out, as it can't be measured from
        // nothing.
        EXPECT_EQ((*result)["first_packet_ms"], -1);
        EXPECT_EQ((*result)["channels"][0], json({{"peak_db", -100.0}, {"rms_db", -100.0}, {"zero_fraction", 1.0}}));
        EXPECT_FALSE(result->contains("loudness_lufs"));
    }
    EXPECT_TRUE(log_holds(obs, "on \"Desk Mic\": ", 5s));
    ProgramRun wait_run = waited.get();
    EXPECT_EQ(wait_run.exit_code, 0) << wait_run.err;
    json printed = json::parse(wait_run.out, nullptr, false);
    // The printed event must equal, field for field, one that the listener heard. Output that
    // isn't JSON parses to a discarded value, which matches none of them.
    EXPECT_NE(std::find(heard.begin(), heard.end(), printed), heard.end()) << wait_run.out;
    // Exactly one line: the tool stops after its first event and prints nothing besides.
    EXPECT_EQ(std::count(wait_run.out.begin(), wait_run.out.end(), '\n'), 1) << wait_run.out;
    const auto input_list = client.call("GetInputList");
    for (const auto& input : input_list["inputs"])
        EXPECT_EQ(input["inputName"].get<std::string>().find("mic check"), std::string::npos);

    // Without "mono" the request reads. Each change is followed by a reading or another change
    // whose reply shows the new state, and the input ends as it began.
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}}), json({{"ok", true}, {"mono", false}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}, {"mono", true}}), json({{"ok", true}, {"mono", true}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}}), json({{"ok", true}, {"mono", true}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Desk Mic"}, {"mono", false}}),
              json({{"ok", true}, {"mono", false}}));
    EXPECT_EQ(call_plugin(client, "mono", {{"input_name", "Nobody"}, {"mono", true}}),
              json({{"ok", false}, {"error", "no input named \"Nobody\""}}));

    // The shared OBS keeps its inputs from test to test, and a second "Desk Mic" couldn't be
    // created.
    client.call("RemoveInput", {{"inputName", "Desk Mic"}});
    client.call("RemoveInput", {{"inputName", "Card"}});
}

TEST(CompanionEncoders, KeyframesAreSetOnceAndScaleFiltersFollowTheList) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // OBS's default profile records with the stream's encoder: there is no recording encoder.
    json first = call_plugin(client, "stream_keyframes");
    // "set" is the answer to the first request in this OBS and "kept" to the next. A test that
    // asked for stream_keyframes earlier in the same shared OBS would turn this answer into
    // "kept".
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
    // The item ids go over as one text, such as "2, 3", so the plugin has to accept the space
    // after the comma. The first item is left out on purpose.
    std::string listed = std::to_string(ids[1]) + ", " + std::to_string(ids[2]);
    // "items" counts what the scene holds, "changed" those whose filter really moved: 2 of 3 now,
    // and none when the same list is sent again.
    json changed = call_plugin(client, "set_scale_filters", {{"scene", "Scaled"}, {"lanczos", listed}});
    EXPECT_EQ(changed, json({{"ok", true}, {"items", 3}, {"changed", 2}}));
    EXPECT_TRUE(log_holds(obs, "[korvane] scale filters: 2 of 3 items changed in 'Scaled'", 2s));
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"scene", "Scaled"}, {"lanczos", listed}}),
              json({{"ok", true}, {"items", 3}, {"changed", 0}}));
    // Without a list no item is to have the filter, so the two that had it are changed back.
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"scene", "Scaled"}}),
              json({{"ok", true}, {"items", 3}, {"changed", 2}}));
    // "Scaled 1" exists, but as an input: having a source of that name isn't enough.
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"scene", "Scaled 1"}}),
              json({{"ok", false}, {"error", "no such scene"}}));
    EXPECT_EQ(call_plugin(client, "set_scale_filters", {{"lanczos", "1"}}), json({{"ok", false}, {"error", "no scene named"}}));

    client.call("RemoveScene", {{"sceneName", "Scaled"}});
    for (std::string name : {"Scaled 1", "Scaled 2", "Scaled 3"}) client.request("RemoveInput", {{"inputName", name}});
}

namespace {

// A local RTMP ingest that writes what it receives to `file`; stopped at the end of the scope.
struct RtmpListener {
    // A free port is picked for each listener, so two of them can run side by side.
    int port = free_loopback_port();
    pid_t pid = -1;
    explicit RtmpListener(const fs::path& file) {
        // ffmpeg as a server: with "-listen 1" it waits for one sender, which is why a second
        // stream needs a second listener. The address ends in the stream key k1, which the tests
        // give OBS separately. "-c copy" stores the packets as they came, so the file shows what
        // was really sent.
        process::SpawnOptions ffmpeg;
        ffmpeg.argv = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-listen", "1", "-i", url() + "/k1",
                       "-c", "copy", "-f", "flv", "-y", file.string()};
        ffmpeg.quiet = true;
        ffmpeg.stdin_null = true;
        auto started = process::spawn(ffmpeg);
        // If ffmpeg can't be started, pid stays -1 and stop() has nothing to end.
        if (started) pid = *started;
        // Waits up to 100 × 50 ms = 5 s for the port to open and reports nothing; a test that
        // depends on it asserts listening_on itself.
        for (int i = 0; i < 100 && !listening_on(port); ++i) std::this_thread::sleep_for(50ms);
    }
    ~RtmpListener() { stop(); }
    // Ends the listener, which closes its file.
    void stop() {
        // On SIGINT ffmpeg ends in order and finishes its file, which a harder signal wouldn't
        // allow.
        if (pid > 0) process::stop(pid, SIGINT, 5s);
        // Lets a test call stop() itself and the destructor call it again without signalling a
        // process id that may belong to another program by then.
        pid = -1;
    }
    std::string url() const { return "rtmp://127.0.0.1:" + std::to_string(port) + "/live"; }
};

// ffprobe's description of the streams in a file. Output that isn't JSON gives a discarded value
// and no exception.
json probe_streams(const fs::path& file) {
    auto run = run_program({"ffprobe", "-v", "error", "-show_streams", "-of", "json", file.string()});
    return json::parse(run.out, nullptr, false);
}

// The packets of one kind ("video", "audio") a file holds so far; it may still be written.
int packets_in(const fs::path& file, const std::string& codec_type) {
    // ffprobe reports nb_read_packets just when told to count, and as text. If the file isn't
    // readable yet, the result is 0 packets, so callers can poll while the file grows.
    auto run = run_program({"ffprobe", "-v", "error", "-count_packets", "-show_streams", "-of", "json", file.string()});
    json found = json::parse(run.out, nullptr, false);
    int packets = 0;
    for (const auto& stream : found.is_object() ? found.value("streams", json::array()) : json::array())
        if (stream.value("codec_type", "") == codec_type)
            packets += std::stoi(stream.value("nb_read_packets", std::string("0")));
    return packets;
}

}  // namespace

TEST(CompanionStreamQuality, FiguresComeOnlyFromAFullWindowOfARunningStream) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // With no stream running the request still succeeds, but sampled is false and there is no
    // score at all, so a missing figure can't be mistaken for a bad one.
    json idle = call_plugin(client, "stream_quality");
    EXPECT_EQ(idle["ok"], true);
    EXPECT_EQ(idle["sampled"], false) << idle.dump();
    EXPECT_FALSE(idle.contains("score"));

    TempDir dir;
    RtmpListener listener(dir / "stream.flv");
    ASSERT_TRUE(listening_on(listener.port));
    client.call("SetStreamServiceSettings",
                {{"streamServiceType", "rtmp_custom"},
                 {"streamServiceSettings", {{"server", listener.url()}, {"key", "k1"}}}});
    client.call("StartStream");
    ASSERT_TRUE(eventually([&] { return client.call("GetStreamStatus")["outputActive"].get<bool>(); }, 15s));
    // A full window (about 3 s) of the stream once its bytes flow: on a loaded machine the first
    // windows after the start can still be empty.
    json running;
    // running keeps the last reply, so the checks after the wait judge the very reply that ended
    // it, or the last one if time ran out.
    EXPECT_TRUE(eventually([&] {
        running = call_plugin(client, "stream_quality");
        return running.value("sampled", false) && running.value("buckets", 0) >= 15 && running.value("kbps_mean", 0) > 0;
    }, 30s)) << running.dump();
    EXPECT_EQ(running["ok"], true);
    EXPECT_EQ(running["sampled"], true) << running.dump();
    // The defaults here and on the next line, -1 and 101, lie just outside the range from 0 to
    // 100, so a reply without a score fails.
    EXPECT_GE(running.value("score", -1), 0) << running.dump();
    EXPECT_LE(running.value("score", 101), 100) << running.dump();
    EXPECT_GT(running.value("kbps_mean", 0), 0) << running.dump();
    EXPECT_GE(running.value("buckets", 0), 15) << running.dump();
    EXPECT_GT(running.value("configured_video_kbps", 0), 0) << running.dump();
    EXPECT_EQ(running["encoder"], "obs_x264");

    // The encoder drains before the output ends: long on a loaded machine.
    client.call("StopStream");
    EXPECT_TRUE(eventually([&] { return !client.call("GetStreamStatus")["outputActive"].get<bool>(); }, 60s));
    // The figures must go once the stream has ended, and not stand still at their last value.
    EXPECT_TRUE(eventually([&] { return call_plugin(client, "stream_quality")["sampled"] == false; }));
}

TEST(CompanionSeparateRecordings, AnArmedSourceIsRecordedBesideOBSsFile) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    std::string scene = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("CreateInput", {{"sceneName", scene},
                                {"inputName", "Iso Colour"},
                                {"inputKind", "color_source_v3"},
                                {"inputSettings", {{"width", 320}, {"height", 180}, {"color", 4278190335u}}}});

    // The refusals come first, while nothing is armed: a missing name, a name that climbs out of
    // the folder, and a path outside OBS's recording folder.
    EXPECT_EQ(call_plugin(client, "arm_iso", {{"id", "c1"}, {"source", "Iso Colour"}}),
              json({{"ok", false}, {"error", "id, source and name are required"}}));
    json escape = call_plugin(client, "arm_iso", {{"id", "c2"}, {"source", "Iso Colour"}, {"name", "../../escape"}});
    EXPECT_EQ(escape["ok"], false) << escape.dump();
    // "ok" being false isn't enough: the file system is checked as well, as a file could have been
    // made before the request was refused.
    json outside = call_plugin(client, "start_iso", {{"id", "c3"}, {"source", "Iso Colour"}, {"path", "/tmp/korvane-iso-escape.mkv"}});
    EXPECT_EQ(outside["ok"], false) << outside.dump();
    EXPECT_FALSE(fs::exists("/tmp/korvane-iso-escape.mkv"));
    // Arming starts nothing yet. The separate recording begins when OBS starts its own, below.
    EXPECT_EQ(call_plugin(client, "arm_iso", {{"id", "c1"}, {"source", "Iso Colour"}, {"name", "Cam 1"}}), json({{"ok", true}}));

    client.call("StartRecord");
    ASSERT_TRUE(eventually([&] { return client.call("GetRecordStatus")["outputActive"].get<bool>(); }, 15s));
    EXPECT_TRUE(log_holds(obs, "[korvane] separate recording 'c1' started: 'Iso Colour' at 320x180, track 2", 10s))
        << obs.log_text();
    // Stopped once OBS has recorded 3 s (the separate recording runs beside it).
    EXPECT_TRUE(eventually([&] { return client.call("GetRecordStatus")["outputDuration"].get<double>() >= 3000; }, 30s));
    // OBS names its file itself, so the path is taken from the reply; the separate recording's
    // name is built from it.
    std::string recording = client.call("StopRecord")["outputPath"];
    // A starved machine takes long to stop both recordings (over 10 s on two busy cores).
    EXPECT_TRUE(log_holds(obs, "[korvane] separate recording 'c1' stopped: ", 30s));
    ASSERT_TRUE(eventually([&] { return !client.call("GetRecordStatus")["outputActive"].get<bool>(); }, 60s));

    fs::path obs_file(recording);
    // Same folder, OBS's file name, a space, the armed name and the same extension: "take.mkv"
    // gives "take Cam 1.mkv".
    fs::path iso_file = obs_file.parent_path() / (obs_file.stem().string() + " Cam 1" + obs_file.extension().string());
    ASSERT_TRUE(eventually([&] { return fs::exists(iso_file) && fs::file_size(iso_file) > 0; }, 10s)) << iso_file;
    json streams = probe_streams(iso_file);
    ASSERT_TRUE(streams.contains("streams")) << streams.dump() << " from " << fs::file_size(iso_file) << " bytes; ffprobe said: "
                                             << run_program({"ffprobe", "-v", "error", iso_file.string()}).err;
    // The picture must have the source's own 320×180 and not the size of OBS's canvas. The flag
    // catches a file that has streams but no video.
    bool video = false;
    for (const auto& stream : streams["streams"])
        if (stream["codec_type"] == "video") {
            video = true;
            EXPECT_EQ(stream["width"], 320);
            EXPECT_EQ(stream["height"], 180);
        }
    EXPECT_TRUE(video) << streams.dump();
    // Looks for any trace of the refused "../../escape" under another spelling of its name.
    for (const auto& entry : fs::directory_iterator(obs_file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();

    // An armed source would be recorded again with every later recording of the shared OBS.
    EXPECT_EQ(call_plugin(client, "disarm_isos"), json({{"ok", true}}));

    // Started at once into OBS's recording folder: a file already there is kept as it is.
    fs::path folder = client.call("GetRecordDirectory")["recordDirectory"].get<std::string>();
    // The path asked for is already taken, so the recording has to go to "direct (2).mkv", by the
    // numbering used for Bulk Media's files too.
    fs::path taken = folder / "direct.mkv";
    std::ofstream(taken) << "an earlier take";
    EXPECT_EQ(call_plugin(client, "start_iso", {{"id", "d1"}, {"source", "Iso Colour"}, {"path", taken.string()}}),
              json({{"ok", true}}));
    // The id names a running recording. A second start with it is refused, and the first goes on.
    EXPECT_EQ(call_plugin(client, "start_iso", {{"id", "d1"}, {"source", "Iso Colour"}, {"path", taken.string()}}),
              json({{"ok", false}, {"error", "the separate recording 'd1' is already running"}}));
    // Stopped once OBS has drawn 2 s of pictures for it (at 30 a second).
    const auto drawn = [&] { return client.call("GetStats")["renderTotalFrames"].get<double>(); };
    // OBS counts its pictures from its start on, so a difference between two readings is what
    // counts for this recording: 60 more are 2 s.
    const double drawn_at_start = drawn();
    EXPECT_TRUE(eventually([&] { return drawn() >= drawn_at_start + 60; }, 30s));
    // Read just before the stop, so that pictures drawn while the recording winds down don't raise
    // the number expected in the file.
    const double drawn_at_stop = drawn();
    EXPECT_EQ(call_plugin(client, "stop_iso"), json({{"ok", true}}));
    EXPECT_TRUE(log_holds(obs, "[korvane] separate recording 'd1' stopped: ", 30s));
    std::ifstream kept(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "an earlier take");
    EXPECT_TRUE(eventually([&] { return fs::exists(folder / "direct (2).mkv") && fs::file_size(folder / "direct (2).mkv") > 0; }));
    // Every picture drawn while it ran is in the file, the ones its encoder still held at the stop
    // too (x264 holds a second or more of them); a few may be skipped on a busy machine, and a
    // starved one may not let the encoder finish in the time the plugin gives it (it says so).
    const int recorded = packets_in(folder / "direct (2).mkv", "video");
    // At least four fifths must be there: of 60 pictures drawn, 48. If the log says that the
    // recording was cut short, the number proves nothing and isn't checked.
    if (obs.log_text().find("[korvane] separate recording 'd1' stopped at once") == std::string::npos)
        EXPECT_GE(recorded, 0.8 * (drawn_at_stop - drawn_at_start))
            << recorded << " pictures recorded of " << drawn_at_stop - drawn_at_start << " drawn";
    fs::remove(taken);
    fs::remove(folder / "direct (2).mkv");
    client.call("RemoveInput", {{"inputName", "Iso Colour"}});
    fs::remove(iso_file);
    fs::remove(obs_file);
}

TEST(CompanionView, AViewShowsItsTargetAtTheTargetsSize) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    client.call("CreateScene", {{"sceneName", "Viewed"}});
    // Created before its target exists: it looks the name up again until the target is there.
    client.call("CreateInput", {{"sceneName", "Viewed"}, {"inputName", "Target View"}, {"inputKind", "korvane_view"},
                                {"inputSettings", {{"source", "View Target"}}}});
    EXPECT_TRUE(log_holds(obs, "[korvane] view: no source named \"View Target\" (yet)", 5s));
    // A green 320×180 colour (OBS's colour is ABGR).
    client.call("CreateInput", {{"sceneName", "Viewed"}, {"inputName", "View Target"}, {"inputKind", "color_source_v3"},
                                {"inputSettings", {{"width", 320}, {"height", 180}, {"color", 4278255360u}}},
                                {"sceneItemEnabled", false}});
    // The item is looked up by name at each call. sourceWidth and sourceHeight are the source's
    // own size before the scene scales it, which is what the view takes over from its target.
    auto size = [&] {
        json item = client.call("GetSceneItemId", {{"sceneName", "Viewed"}, {"sourceName", "Target View"}});
        json transform = client.call("GetSceneItemTransform", {{"sceneName", "Viewed"}, {"sceneItemId", item["sceneItemId"]}});
        return std::make_pair(transform["sceneItemTransform"]["sourceWidth"].get<double>(),
                              transform["sceneItemTransform"]["sourceHeight"].get<double>());
    };
    EXPECT_TRUE(eventually([&] { return size() == std::make_pair(320.0, 180.0); }));
    json still = client.call("GetSourceScreenshot", {{"sourceName", "Target View"}, {"imageFormat", "bmp"},
                                                     {"imageWidth", 320}, {"imageHeight", 180}});
    std::string data = still["imageData"];
    ASSERT_NE(data.find("base64,"), std::string::npos);
    // The picture comes as a data address; 7 is the length of "base64,", and the encoded bytes
    // follow it.
    auto bytes = base64::decode(data.substr(data.find("base64,") + 7));
    ASSERT_TRUE(bytes);
    // A BMP has 14 bytes of file header and 40 of picture header, then at least 3 bytes a pixel.
    // The check keeps the reads below inside the buffer.
    ASSERT_GE(bytes->size(), 54u + 3u * 320u * 180u);
    // Where the pixels start, stored low byte first from byte 10 on.
    std::uint32_t offset = (*bytes)[10] | (*bytes)[11] << 8;
    // Byte 28 holds the bits per pixel.
    int bytes_per_pixel = (*bytes)[28] / 8;
    // Row 90, column 160. The picture is one colour, so it doesn't matter that rows may be stored
    // from the bottom up, and rows of 320 pixels need no padding at 3 or 4 bytes a pixel.
    std::size_t middle = offset + (90 * 320 + 160) * bytes_per_pixel;
    // BMP pixels are blue, green, red.
    EXPECT_LT((*bytes)[middle], 20);
    // Bounds instead of exact values leave room for rounding on the way through the renderer:
    // nearly full green, and almost no blue or red.
    EXPECT_GT((*bytes)[middle + 1], 235);
    EXPECT_LT((*bytes)[middle + 2], 20);

    // The target removed while the view shows it: nothing drawn, size 0, no crash.
    client.call("RemoveInput", {{"inputName", "View Target"}});
    EXPECT_TRUE(eventually([&] { return size() == std::make_pair(0.0, 0.0); }));
    client.call("RemoveInput", {{"inputName", "Target View"}});
    client.call("RemoveScene", {{"sceneName", "Viewed"}});
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

TEST(CompanionPortraitOutput, AFollowingPortraitStreamAndASendOnItsEncoders) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    std::string before = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    // The names carry the link: the portrait scene of "Korvane B" is "Korvane B · Portrait".
    // Following Program means going from the first name to the second.
    for (std::string scene : {"Korvane A", "Korvane B", "Korvane A · Portrait", "Korvane B · Portrait"})
        client.request("CreateScene", {{"sceneName", scene}});
    client.call("CreateInput", {{"sceneName", "Korvane B · Portrait"}, {"inputName", "Tall Colour"},
                                {"inputKind", "color_source_v3"},
                                {"inputSettings", {{"width", 1080}, {"height", 1920}, {"color", 4278190335u}}}});
    // No server and no scene yet. The server is added once a listener has its port, and the scene
    // isn't needed, since follow_program derives it from Program.
    const json request = {{"follow_program", true}, {"key", "k1"}, {"video_encoder", "obs_x264"},
                          {"audio_encoder", "ffmpeg_aac"}, {"width", 540}, {"height", 960}};

    // Program on a scene of someone else's: nothing starts.
    client.call("SetCurrentProgramScene", {{"sceneName", before}});
    TempDir dir;
    RtmpListener listener(dir / "portrait.flv");
    ASSERT_TRUE(listening_on(listener.port));
    json refused = request;
    refused["server"] = listener.url();
    EXPECT_EQ(call_plugin(client, "start_portrait_out", refused),
              json({{"ok", false}, {"error", "OBS's Program ('" + before + "') isn't one of Korvane's scenes"}}));
    // Without follow_program a scene is given here, so the missing server is what gets the request
    // refused.
    EXPECT_EQ(call_plugin(client, "start_portrait_out", {{"key", "k1"}, {"scene", "Korvane B · Portrait"}}),
              json({{"ok", false}, {"error", "server and key are required, and scene unless following Program"}}));

    client.call("SetCurrentProgramScene", {{"sceneName", "Korvane B"}});
    EXPECT_EQ(call_plugin(client, "start_portrait_out", refused), json({{"ok", true}}));
    json status = call_plugin(client, "portrait_out_status");
    EXPECT_EQ(status["known"], true) << status.dump();
    // No scene was named in the request: it follows from Program being on "Korvane B".
    EXPECT_EQ(status["scene"], "Korvane B · Portrait");
    EXPECT_EQ(status["width"], 540);
    EXPECT_EQ(status["height"], 960);
    EXPECT_NE(status["encoders"].get<std::string>().find("obs_x264"), std::string::npos);
    EXPECT_FALSE(status.contains("ok"));
    // "ok" came when the output was started. It turns active after the connection to the listener
    // is made, so this is polled.
    EXPECT_TRUE(eventually([&] { return call_plugin(client, "portrait_out_status")["active"] == true; }, 10s));

    // A send on the portrait output's encoders, to a second listener.
    RtmpListener second(dir / "site.flv");
    // "share" names the output whose encoders are used, so the picture is encoded once and sent
    // twice. The send has its own id and its own listener.
    EXPECT_EQ(call_plugin(client, "start_site_out",
                          {{"id", "site"}, {"share", "portrait"}, {"server", second.url()}, {"key", "k1"}}),
              json({{"ok", true}}));
    // Outputs and sends share one set of ids, and "portrait" already belongs to the output itself.
    EXPECT_EQ(call_plugin(client, "start_site_out",
                          {{"id", "portrait"}, {"share", "portrait"}, {"server", second.url()}, {"key", "k1"}}),
              json({{"ok", false}, {"error", "the output 'portrait' is already running"}}));
    EXPECT_EQ(call_plugin(client, "portrait_out_status", {{"id", "site"}})["share"], "portrait");

    client.call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
    // Program moved to "Korvane A" and the running output goes along by itself, with no new
    // request.
    EXPECT_TRUE(log_holds(obs, "[korvane] output 'portrait' follows Program to 'Korvane A · Portrait' (", 5s));
    // OBS's transition changes kind: the output's private transition follows.
    std::string transition = client.call("GetCurrentSceneTransition")["transitionName"];
    // The log names the transition's kind, "cut_transition", and not the name "Cut" that the user
    // sees.
    client.call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
    EXPECT_TRUE(log_holds(obs, "[korvane] output 'portrait' transition is now 'cut_transition', as OBS's", 5s));
    // Puts back the transition the shared OBS had before.
    client.call("SetCurrentSceneTransition", {{"transitionName", transition}});
    // Stopped only once the listener holds pictures and sound.
    EXPECT_TRUE(eventually([&] {
        return packets_in(dir / "portrait.flv", "video") >= 10 && packets_in(dir / "portrait.flv", "audio") >= 10;
    }, 20s));

    // Stopping the output has to end the send as well, since the send lives on its encoders.
    EXPECT_EQ(call_plugin(client, "stop_portrait_out"), json({{"ok", true}}));
    json stopped = call_plugin(client, "portrait_out_status");
    EXPECT_EQ(stopped["known"], false);
    EXPECT_EQ(stopped["active"], false);
    std::string log = obs.log_text();
    // The order in the log matters: a send that uses another output's encoders must be stopped
    // before that output lets them go.
    auto send_stopped = log.find("[korvane] send 'site' stopped with 'portrait'");
    auto output_stopped = log.find("[korvane] output 'portrait' stopped (scene 'Korvane A · Portrait')");
    EXPECT_NE(send_stopped, std::string::npos);
    EXPECT_LT(send_stopped, output_stopped);
    // The stream key reaches OBS's service settings only.
    EXPECT_EQ(log.find("k1"), std::string::npos);

    // What the listener received: a 540×960 H.264 picture with AAC sound.
    listener.stop();
    json streams = probe_streams(dir / "portrait.flv");
    // A set, so repeated streams don't count twice. Comparing the whole set also rules out any
    // further codec.
    std::set<std::string> codecs;
    for (const auto& stream : streams.value("streams", json::array())) {
        codecs.insert(stream["codec_name"].get<std::string>());
        if (stream["codec_type"] == "video") {
            EXPECT_EQ(stream["width"], 540);
            EXPECT_EQ(stream["height"], 960);
        }
    }
    EXPECT_EQ(codecs, (std::set<std::string>{"aac", "h264"})) << streams.dump();

    // Program leaves the portrait test's scenes before they are removed.
    client.call("SetCurrentProgramScene", {{"sceneName", before}});
    client.request("RemoveInput", {{"inputName", "Tall Colour"}});
    for (std::string scene : {"Korvane A", "Korvane B", "Korvane A · Portrait", "Korvane B · Portrait"})
        client.request("RemoveScene", {{"sceneName", scene}});
}

TEST(CompanionAudioTap, APreviewTapSendsStereoAt48kHzOffOBSsAudioThread) {
    TempDir dir;
    fs::path calls = dir / "ndi.log";
    // An OBS of its own, as the NDI library's folder is read from the environment. It points to a
    // library of the tests that writes each call as a line into the log file, so no network is
    // needed.
    ObsInstance obs(ObsOptions{.companion_plugin = fs::path(companion_build_path()),
                               .env = {{"NDI_RUNTIME_DIR_V6", binary_dir() + "/tests/fake_ndi"},
                                       {"FAKE_NDI_LOG", calls.string()}}});
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] stream probe started (10 Hz)")) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    std::string scene = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    // A tone from lavfi through OBS's media source.
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", "Tone"}, {"inputKind", "ffmpeg_source"},
                                {"inputSettings", {{"is_local_file", false}, {"input", "sine=frequency=440:sample_rate=48000"},
                                                   {"input_format", "lavfi"}, {"looping", true}}}});
    call_plugin(client, "rescan_now");
    EXPECT_EQ(call_plugin(client, "start_audio_tap", {{"source_name", "Tone"}, {"bus_id", "preview"}}), json({{"ok", true}}));
    // Reads the file afresh at each call, because OBS's process goes on adding lines to it.
    auto lines_with = [&](const std::string& text) {
        std::ifstream in(calls);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    };
    // Checked without waiting: the sender must exist by the time the request is answered, and be
    // made once.
    EXPECT_EQ(lines_with("send_create \"Korvane-Monitor-preview\"").size(), 1u);
    EXPECT_TRUE(eventually([&] { return lines_with("audio \"Korvane-Monitor-preview\"").size() >= 10; }, 10s))
        << obs.log_text();
    auto sends = lines_with("audio \"Korvane-Monitor-preview\"");
    ASSERT_FALSE(sends.empty());
    // OBS's sound is handed over as stereo at 48 kHz.
    EXPECT_NE(sends.back().find("rate=48000 channels=2"), std::string::npos) << sends.back();
    // Every send comes from the one sender thread of the tap.
    std::set<std::string> threads;
    // Cuts each line down to its part from "thread=" on. One distinct value means that all the
    // sends came from one thread.
    for (const auto& line : sends) threads.insert(line.substr(line.find("thread=")));
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(call_plugin(client, "stop_audio_tap", {{"bus_id", "preview"}}), json({{"ok", true}}));
    // Also without waiting: when the stop is answered, the sender has already been destroyed.
    EXPECT_EQ(lines_with("send_destroy \"Korvane-Monitor-preview\"").size(), 1u);
    client.call("RemoveInput", {{"inputName", "Tone"}});
}

namespace {

// A PulseAudio server of its own whose source "tone" plays what is written into its pipe.
struct PulseWithTone {
    // Declared first and so destroyed last: the server's socket and pipe lie in this folder until
    // both the server and the feeder have ended.
    TempDir dir;
    pid_t pid = -1;
    // Written by the destructor and read by the feeder thread, hence atomic.
    std::atomic<bool> playing{true};
    std::thread feeder;
    PulseWithTone() {
        process::SpawnOptions pulse;
        // "-n" skips the usual start-up script, so the server has just the modules named here. It
        // stays up without clients, and takes OBS in without a shared cookie through a socket in
        // the temporary folder.
        pulse.argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                      "--load=module-native-protocol-unix socket=" + (dir / "native").string() + " auth-anonymous=1",
                      "--load=module-pipe-source source_name=tone file=" + (dir / "tone").string() +
                          " format=float32le rate=48000 channels=2",
                      "--load=module-null-sink sink_name=quiet"};
        // Keeps the server's files apart from those of a sound server the user may be running.
        pulse.env = {{"HOME", dir.path().string()}, {"XDG_RUNTIME_DIR", dir.path().string()}};
        pulse.quiet = true;
        pulse.stdin_null = true;
        if (auto started = process::spawn(pulse)) pid = *started;
        // The result isn't used here: a constructor can't fail a test, so the test itself asserts
        // that the socket exists.
        eventually([&] { return fs::exists(dir / "native") && fs::exists(dir / "tone"); }, 10s);
        // 997 Hz at -20 dBFS on the left channel only, in real time. The server reads its pipe only
        // while something records from it: until then the writes find no reader and are dropped.
        feeder = std::thread([this] {
            // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the whole
            // test program. The signal goes to the thread that wrote, so blocking it here is
            // enough, and write then fails with EPIPE instead.
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
            // 480 frames of two channels are 10 ms at 48,000 a second, the step used for the sleep
            // below.
            std::vector<float> block(2 * 480);
            // Counts on from block to block, also over dropped ones, so the sine has no jump where
            // two blocks meet.
            std::uint64_t frame = 0;
            int fd = -1;
            auto next = std::chrono::steady_clock::now();
            while (playing.load()) {
                for (std::size_t i = 0; i < 480; ++i, ++frame) {
                    // An amplitude of 0.1 is 20·log10(0.1) = -20 dB below full scale.
                    block[2 * i] = static_cast<float>(0.1 * std::sin(2 * M_PI * 997.0 * static_cast<double>(frame) / 48000));
                    block[2 * i + 1] = 0.0f;
                }
                // With O_NONBLOCK, opening fails at once while nobody reads instead of hanging,
                // and is tried again with the next block. A full pipe also returns at once and
                // that block is lost, which keeps the thread able to see the end.
                if (fd < 0) fd = ::open((dir / "tone").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                // Just a vanished reader closes the pipe, to be opened anew for the next one; a
                // full pipe leaves it open.
                if (fd >= 0 && ::write(fd, block.data(), block.size() * sizeof(float)) < 0 && errno == EPIPE) {
                    ::close(fd);
                    fd = -1;
                }
                // Counted from the last due time and not from now, so small delays don't add up
                // and the tone keeps real time.
                next += 10ms;
                std::this_thread::sleep_until(next);
            }
            if (fd >= 0) ::close(fd);
        });
    }
    ~PulseWithTone() {
        // First the flag, then the server, then the join. The feeder never blocks on the pipe, so
        // it ends within about one step of 10 ms; a thread still joinable at its destruction would
        // end the program.
        playing.store(false);
        if (pid > 0) process::stop(pid, SIGTERM, 5s);
        if (feeder.joinable()) feeder.join();
    }
    std::string server() const { return "unix:" + (dir / "native").string(); }
};

}  // namespace

TEST(CompanionMicCheck, AToneOnOneChannelMeasuresNearMinus23Lufs) {
    PulseWithTone pulse;
    ASSERT_TRUE(fs::exists(pulse.dir / "native"));
    // An OBS of its own, because PULSE_SERVER must name the private server when OBS starts.
    ObsInstance obs(ObsOptions{.companion_plugin = fs::path(companion_build_path()),
                               .env = {{"PULSE_SERVER", pulse.server()}}});
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] stream probe started (10 Hz)")) << obs.log_text();
    ObsTestClient client(obs.port(), obs.password());
    std::string scene = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", "Tone Mic"}, {"inputKind", "pulse_input_capture"},
                                {"inputSettings", {{"device_id", "tone"}}}});
    // Subscribed to vendor events before the probe starts, so the result can't slip by.
    ObsTestClient listener(obs.port(), obs.password(), 1 << 9);
    json started = call_plugin(client, "probe_input", {{"input_name", "Tone Mic"}, {"window_ms", 3000}});
    ASSERT_EQ(started["ok"], true) << started.dump();
    std::optional<json> result;
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!result && std::chrono::steady_clock::now() < until) {
        auto event = listener.wait_event("VendorEvent", 2s);
        // No probe_id is compared, as this OBS runs a single probe.
        if (event && (*event)["eventData"]["eventType"] == "input_probe_result") result = (*event)["eventData"]["eventData"];
    }
    ASSERT_TRUE(result) << "no input_probe_result";
    EXPECT_GT((*result)["packets"].get<int>(), 0) << result->dump();
    ASSERT_TRUE(result->contains("loudness_lufs")) << result->dump();
    // By the usual loudness measure a full-scale 997 Hz sine on one channel reads about -3 LUFS;
    // at 20 dB less that is -23. If the mean of both channels were measured, or the silent one
    // counted, the figure would move.
    EXPECT_NEAR((*result)["loudness_lufs"].get<double>(), -23.0, 1.5) << result->dump();
    EXPECT_NEAR((*result)["channels"][0]["peak_db"].get<double>(), -20.0, 1.0) << result->dump();
    // The right channel is sent as pure zeros: the floor of -100 dB and a share of zeros of 1 show
    // that the channels are measured apart.
    EXPECT_EQ((*result)["channels"][1]["peak_db"], -100.0) << result->dump();
    EXPECT_EQ((*result)["channels"][1]["zero_fraction"], 1.0) << result->dump();

    // OBS's own microphone list holds the server's source, and no probe stays behind.
    json devices = call_plugin(client, "list_devices", {{"kind", "pulse_input_capture"}, {"property", "device_id"}});
    EXPECT_EQ(devices["ok"], true) << devices.dump();
    bool listed = false;
    for (const auto& device : devices["devices"]) listed = listed || device["value"] == "tone";
    EXPECT_TRUE(listed) << devices.dump();
    const auto input_list = client.call("GetInputList");
    for (const auto& input : input_list["inputs"])
        EXPECT_EQ(input["inputName"].get<std::string>().find("Korvane"), std::string::npos) << input.dump();
    client.call("RemoveInput", {{"inputName", "Tone Mic"}});
}

namespace {

// `korvane-dev companion call REQUEST [JSON]` against `obs`, its reply parsed.
json dev_companion_call(const ObsInstance& obs, const std::vector<std::string>& request) {
    // A temporary data folder with this OBS's port and password, for this one run of the tool.
    TempDir data;
    ObsInstance::write_config(data / "korvane" / "obs-home" / "config", obs.port(), obs.password());
    std::vector<std::string> command = {built_program("korvane-dev"), "companion", "call"};
    command.insert(command.end(), request.begin(), request.end());
    auto run = run_program(command, {{"XDG_DATA_HOME", data.path().string()}});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return json::parse(run.out, nullptr, false);
}

// Reads OBS's settings file from disk, which shows that a switch was saved and not just kept in
// memory.
std::string global_ini(const ObsInstance& obs) {
    std::ifstream in(obs.config_home() / "obs-studio" / "global.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(CompanionConfiguration, SwitchesAreSavedInOBSsOwnConfigurationAndSurviveARestart) {
    // An OBS of its own, since the test changes saved settings and restarts it.
    ObsInstance obs(ObsOptions{.companion_plugin = fs::path(companion_build_path())});
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] stream probe started (10 Hz)")) << obs.log_text();
    {
        // The braces end the connection before the restart below.
        ObsTestClient client(obs.port(), obs.password());
        // Reading writes nothing.
        EXPECT_EQ(call_plugin(client, "ndi_outputs"), json({{"ok", true}, {"main", false}, {"preview", false}}));
        EXPECT_EQ(global_ini(obs).find("NDIPlugin"), std::string::npos);
        EXPECT_EQ(call_plugin(client, "ndi_outputs", {{"preview", true}}),
                  json({{"ok", true}, {"main", false}, {"preview", true}}));
        // Just "main" is sent, and the preview set before stays true: a switch that isn't named
        // keeps its value.
        EXPECT_EQ(dev_companion_call(obs, {"ndi_outputs", R"({"main":false})"}),
                  json({{"ok", true}, {"main", false}, {"preview", true}}));
        // main was false all along, yet it is written once it has been set, so an explicit "off"
        // can be told from never set.
        EXPECT_NE(global_ini(obs).find("MainOutputEnabled=false"), std::string::npos) << global_ini(obs);

        EXPECT_EQ(call_plugin(client, "projector_on_top"), json({{"ok", true}, {"enabled", false}}));
        EXPECT_EQ(call_plugin(client, "projector_on_top", {{"enabled", true}}), json({{"ok", true}, {"enabled", true}}));
        EXPECT_EQ(call_plugin(client, "projector_on_top", {{"enabled", false}}), json({{"ok", true}, {"enabled", false}}));

        // The configured renderer answers unchanged and logs nothing; a new one is saved and
        // logged (OBS on Linux draws with OpenGL whatever the text says).
        json configured = dev_companion_call(obs, {"renderer"});
        ASSERT_EQ(configured["ok"], true) << configured.dump();
        EXPECT_EQ(configured["changed"], false);
        // Setting what is already configured counts as no change, so a caller isn't told to
        // restart OBS for nothing.
        EXPECT_EQ(dev_companion_call(obs, {"renderer", json({{"renderer", configured["renderer"]}}).dump()}),
                  json({{"ok", true}, {"renderer", configured["renderer"]}, {"changed", false}}));
        EXPECT_EQ(call_plugin(client, "renderer", {{"renderer", "opengl"}}),
                  json({{"ok", true}, {"renderer", "opengl"}, {"changed", true}}));
        EXPECT_TRUE(log_holds(obs, "[korvane] renderer set to 'opengl' (needs an OBS restart)"));
        EXPECT_EQ(call_plugin(client, "renderer", {{"renderer", ""}}),
                  json({{"ok", true}, {"renderer", "opengl"}, {"changed", false}}));
    }
    obs.restart();
    // Ready when the plugin answers: OBS's log writer can cut the line that says so (obs_log.h).
    ObsTestClient client(obs.port(), obs.password());
    // While OBS is starting, the vendor may not be there yet. Reading both levels with a default
    // turns such a refusal into an empty object: the outer level is obs-websocket's reply, the
    // inner one the plugin's.
    auto ndi_outputs = [&] {
        json answer = client.request("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "ndi_outputs"}});
        return answer.value("responseData", json::object()).value("responseData", json::object());
    };
    json ndi;
    // The condition itself asks and stores the answer, so the check after the loop sees the last
    // one. An answer with "ok" ends the wait, as do 30 s, with a tenth of a second between tries.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !(ndi = ndi_outputs()).contains("ok") && std::chrono::steady_clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Both values outlived the restart, the one set through the tool and the one set directly.
    EXPECT_EQ(ndi, json({{"ok", true}, {"main", false}, {"preview", true}}));
    EXPECT_EQ(call_plugin(client, "renderer"), json({{"ok", true}, {"renderer", "opengl"}, {"changed", false}}));
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

TEST(CompanionConfiguration, WithoutABrowserSourceTheWarmUpFailsEveryTime) {
    auto& obs = plugin_obs();
    // Debian's OBS has no browser source: nothing is made, so nothing counts as warm.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(dev_companion_call(obs, {"warm_browser_engine"}),
                  json({{"ok", false}, {"error", "obs_source_create_private returned null"}}));
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

namespace {

// A scene's picture as OBS renders it, `width` x `height`, top row first (rgb).
struct Frame {
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 3>> pixels;
    // Pixels lie row by row from the top: in a frame 320 wide, x 5 and y 2 are at 2 × 320 + 5 =
    // 645.
    const std::array<std::uint8_t, 3>& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Frame scene_frame(ObsTestClient& client, const std::string& scene, int width, int height) {
    // Asked for at the size of the canvas, a pixel of the picture is a pixel of the scene. BMP has
    // no compression to blur the colours.
    json still = client.call("GetSourceScreenshot", {{"sourceName", scene}, {"imageFormat", "bmp"},
                                                     {"imageWidth", width}, {"imageHeight", height}});
    std::string data = still.value("imageData", "");
    Frame frame{width, height, {}};
    auto start = data.find("base64,");
    if (start == std::string::npos) return frame;
    auto bytes = base64::decode(data.substr(start + 7));
    if (!bytes || bytes->size() < 54) return frame;
    const auto& b = *bytes;
    // The pixels' start, low byte first; three bytes are plenty for a header's length.
    const std::uint32_t offset = b[10] | b[11] << 8 | b[12] << 16;
    // The height in the header is signed: a negative one means that rows are stored from the top
    // down. The top byte is widened without a sign before the shift, so it can reach the highest
    // bit.
    const std::int32_t rows = std::int32_t(b[22] | b[23] << 8 | b[24] << 16 | std::uint32_t(b[25]) << 24);
    const int bytes_per_pixel = b[28] / 8;
    // BMP rows are filled up to a multiple of 4 bytes: 5 pixels of 3 bytes are 15 and take 16.
    // Without this, each row would be read a little further off.
    const std::size_t stride = (std::size_t(width) * bytes_per_pixel + 3) / 4 * 4;
    // Checked once for the whole picture, so the loops below needn't check each pixel.
    if (b.size() < offset + stride * height) return frame;
    frame.pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const int row = rows > 0 ? height - 1 - y : y;  // a positive height is stored bottom-up
        for (int x = 0; x < width; ++x) {
            const std::size_t p = offset + std::size_t(row) * stride + std::size_t(x) * bytes_per_pixel;
            // Stored blue, green, red; turned round here, so the rest of the code can think in
            // red, green, blue.
            frame.pixels[std::size_t(y) * width + x] = {b[p + 2], b[p + 1], b[p]};
        }
    }
    return frame;
}

struct Box {
    // Starts inside out, so the first pixel found sets all four edges by min and max. The edges
    // are inclusive, and a count of 0 means that nothing was found.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    std::size_t count = 0;
};

// Where the mark's magenta is in the frame.
Box magenta_box(const Frame& frame) {
    Box box;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto& p = frame.at(x, y);
            // Strong red and blue with little green. The margins let slightly blended pixels
            // count, while faint ones at the mark's border are left out.
            if (p[0] < 200 || p[1] > 60 || p[2] < 200) continue;
            // The braces build a complete new box from the old one before it is assigned, so no
            // edge is worked out from a half-changed box.
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y),
                   box.count + 1};
        }
    return box;
}

// Canvas and output get the same size, so OBS does no scaling between them.
void set_canvas(ObsTestClient& client, int width, int height) {
    client.call("SetVideoSettings", {{"baseWidth", width}, {"baseHeight", height}, {"outputWidth", width},
                                     {"outputHeight", height}});
}

}  // namespace

TEST(CompanionMark, ThePictureSitsBottomRightOnLandscapeAndTopRightOnPortrait) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // Kept so that the shared OBS can get its own sizes back at the end.
    const json video = client.call("GetVideoSettings");
    const std::string scene = "Marked";
    client.call("CreateScene", {{"sceneName", scene}});
    set_canvas(client, 1920, 1080);
    const std::string picture = test_data_dir() + "/companion/fixtures/mark-400x100.png";
    // The mark goes on through the command line tool, so the path from the picture file to the
    // filter on the scene is tested as a whole.
    auto mark = run_program({built_program("korvane-dev"), "obs", "mark", picture, "--scene", scene, "--port",
                             std::to_string(obs.port()), "--password", obs.password()});
    ASSERT_EQ(mark.exit_code, 0) << mark.err;
    EXPECT_NE(mark.out.find("mark on 'Marked'"), std::string::npos) << mark.out;
    json filter = client.call("GetSourceFilter", {{"sourceName", scene}, {"filterName", "Korvane mark"}});
    EXPECT_EQ(filter["filterKind"], "korvane_mark") << filter.dump();

    // 86.4 high, 345.6 wide, 27 from the right and bottom edges.
    Box landscape;
    EXPECT_TRUE(eventually([&] {
        landscape = magenta_box(scene_frame(client, scene, 1920, 1080));
        return landscape.count > 0;
    }));
    // From 27 off the edges: right 1920 - 27 = 1893, left 1893 - 345.6 = 1547.4, bottom 1080 - 27
    // = 1053, top 1053 - 86.4 = 966.6. The bounds leave about a pixel for smoothing.
    EXPECT_GE(landscape.left, 1546);
    EXPECT_LE(landscape.right, 1893);
    EXPECT_GE(landscape.top, 966);
    EXPECT_LE(landscape.bottom, 1053);
    // The bounds alone would also admit a tiny mark. The full area is about 345 × 86 pixels, so
    // this asks for nearly all of it.
    EXPECT_GT(landscape.count, 340u * 84u);

    // A portrait frame: the same size near the top-right corner.
    set_canvas(client, 1080, 1920);
    Box portrait;
    EXPECT_TRUE(eventually([&] {
        portrait = magenta_box(scene_frame(client, scene, 1080, 1920));
        // Right after the change of canvas a picture may still show the old placement, so the wait
        // goes on until the mark is near the top.
        return portrait.count > 0 && portrait.top < 100;
    }));
    // The shorter side is 1080 again, so the size stays: left 1080 - 27 - 345.6 = 707.4, top 27,
    // bottom 113.4.
    EXPECT_GE(portrait.left, 706);
    EXPECT_LE(portrait.right, 1053);
    EXPECT_GE(portrait.top, 26);
    EXPECT_LE(portrait.bottom, 113);

    // A smaller share of the shorter side: 300 permille of 1080 is 324 high.
    auto bigger = run_program({built_program("korvane-dev"), "obs", "mark", picture, "--scene", scene, "--permille",
                               "300", "--port", std::to_string(obs.port()), "--password", obs.password()});
    ASSERT_EQ(bigger.exit_code, 0) << bigger.err;
    EXPECT_TRUE(eventually([&] {
        auto box = magenta_box(scene_frame(client, scene, 1080, 1920));
        return box.bottom - box.top > 300;
    }));

    // A missing picture is found by the tool itself, which names the path and fails with exit code
    // 1.
    auto missing = run_program({built_program("korvane-dev"), "obs", "mark", "/nonexistent/mark.png", "--scene", scene,
                                "--port", std::to_string(obs.port()), "--password", obs.password()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("“/nonexistent/mark.png” was not sent to OBS: there is no file there."),
              std::string::npos)
        << missing.err;

    // set_canvas makes the output as large as the canvas, so the output's own size has to be put
    // back by the second call, in this order.
    set_canvas(client, video["baseWidth"], video["baseHeight"]);
    client.call("SetVideoSettings", {{"outputWidth", video["outputWidth"]}, {"outputHeight", video["outputHeight"]}});
    client.call("RemoveScene", {{"sceneName", scene}});
    EXPECT_EQ(obs.log_text().find("PANIC"), std::string::npos);
}

namespace {

// A colour input in OBS's current scene, which OBS's collection file names once OBS has saved.
void make_colour_input(ObsTestClient& client, const std::string& name) {
    const auto scene = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("CreateInput", {{"sceneName", scene}, {"inputName", name}, {"inputKind", "color_source_v3"}});
}

// OBS saves from its UI thread a moment after the change: a few turns of it pass.
void let_obs_save(ObsTestClient& client) {
    // The replies aren't looked at: the calls just keep OBS busy for 2 s. It is a plain wait,
    // since a save that must not come can't be polled for.
    for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;)
        call_plugin(client, "get_current_scenes");
}

}  // namespace

TEST(CompanionSaves, HeldSavesLeaveTheCollectionFileAsItWasUntilReleased) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    // Shows first that saved_has_source sees a normal save. Without that, its "false" under a hold
    // could just as well mean that the check never works.
    make_colour_input(client, "saves free");
    EXPECT_TRUE(eventually([&] { return obs.saved_has_source("saves free"); }, 10s)) << "OBS saves as it goes";
    // A save OBS posted before the hold still runs, and writes what OBS holds by then.
    let_obs_save(client);

    EXPECT_EQ(call_plugin(client, "hold_saves", {{"seconds", 60}}), json({{"ok", true}, {"seconds", 60}}));
    make_colour_input(client, "saves held");
    // The same time as a free save was given above, so a save that wasn't held back would have
    // shown by now.
    let_obs_save(client);
    EXPECT_FALSE(obs.saved_has_source("saves held"));
    // A renewal while held holds on.
    EXPECT_EQ(call_plugin(client, "hold_saves", {{"seconds", 60}}), json({{"ok", true}, {"seconds", 60}}));
    make_colour_input(client, "saves renewed");
    let_obs_save(client);
    EXPECT_FALSE(obs.saved_has_source("saves renewed"));

    // was_held tells whether there was something to release. The second release below finds
    // nothing, and that is no error.
    EXPECT_EQ(call_plugin(client, "release_saves"), json({{"ok", true}, {"was_held", true}}));
    EXPECT_TRUE(eventually([&] { return obs.saved_has_source("saves held") && obs.saved_has_source("saves renewed"); }, 20s))
        << "OBS saves once released, long before the lease runs out";
    EXPECT_EQ(call_plugin(client, "release_saves"), json({{"ok", true}, {"was_held", false}}));

    // Tried with no value, one below and one above the range, and a number sent as text, which
    // isn't converted.
    const json error = {{"ok", false}, {"error", "\"seconds\" must be a whole number from 1 to 60"}};
    for (const json& lease : {json::object(), json{{"seconds", 0}}, json{{"seconds", 61}}, json{{"seconds", "5"}}})
        EXPECT_EQ(call_plugin(client, "hold_saves", lease), error) << lease.dump();
    // If one of the refused requests had started a hold after all, this input wouldn't reach the
    // file in 10 s.
    make_colour_input(client, "saves after refusals");
    EXPECT_TRUE(eventually([&] { return obs.saved_has_source("saves after refusals"); }, 10s)) << "a refusal holds nothing";

    for (const char* name : {"saves free", "saves held", "saves renewed", "saves after refusals"})
        client.call("RemoveInput", {{"inputName", name}});
}

TEST(CompanionSaves, ALeaseNotRenewedRunsOutAndOBSSavesThen) {
    auto& obs = plugin_obs();
    ObsTestClient client(obs.port(), obs.password());
    let_obs_save(client);  // what earlier tests left
    // Taken before the request, so the time measured below includes the whole lease and can't come
    // out under 3 s if the lease was kept.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(call_plugin(client, "hold_saves", {{"seconds", 3}}), json({{"ok", true}, {"seconds", 3}}));
    make_colour_input(client, "saves lapsed");
    EXPECT_TRUE(eventually([&] { return obs.saved_has_source("saves lapsed"); }, 30s)) << "the lease ran out unsaved";
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 3s) << "OBS saved while the lease held";
    // A lease that ran out leaves nothing behind to release.
    EXPECT_EQ(call_plugin(client, "release_saves"), json({{"ok", true}, {"was_held", false}}));
    client.call("RemoveInput", {{"inputName", "saves lapsed"}});
}

namespace {

// An OBS of its own makes a colour input and saves it, makes another with its saves held or not,
// and is quit in order: it ends in time, unloads the plugin, and leaves the saved file as it was.
void quit_obs_after_a_change(bool saves_held) {
    // An OBS of its own, since the test ends it.
    ObsInstance obs(ObsOptions{.companion_plugin = fs::path(companion_build_path())});
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] stream probe started (10 Hz)")) << obs.log_text();
    {
        // The client is gone before OBS is asked to quit, so its connection plays no part in the
        // exit.
        ObsTestClient client(obs.port(), obs.password());
        make_colour_input(client, "saved before exit");
        ASSERT_TRUE(eventually([&] { return obs.saved_has_source("saved before exit"); }, 10s));
        if (saves_held)
            EXPECT_EQ(call_plugin(client, "hold_saves", {{"seconds", 60}}), json({{"ok", true}, {"seconds", 60}}));
        // Gives OBS something unsaved at the moment it quits. Whether it reaches the file isn't
        // checked; what was saved before it is.
        make_colour_input(client, "changed at exit");
    }
    const auto asked = std::chrono::steady_clock::now();
    obs.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 20s) << "OBS's exit took too long";
    // Read after the exit: by then OBS has cleared its scenes, and a save made too late would have
    // written a collection without this input.
    EXPECT_TRUE(obs.saved_has_source("saved before exit")) << "OBS saved its cleared scenes over the file";
    const std::string log = obs.log_text();
    const char* dropped = "[korvane] saves still held as OBS exits: dropped unsaved";
    // One comparison for both cases: the line must be there when saves were held and must be
    // missing when they weren't.
    EXPECT_EQ(log.find(dropped) != std::string::npos, saves_held) << log;
    for (const char* line : {"[korvane] unloaded — background threads stopped cleanly", "Number of memory leaks: 0"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace

TEST(CompanionSaves, SavesStillHeldAsOBSQuitsAreDroppedAndOBSQuitsInOrder) {
    // OBS 29 saves nothing from its close on, held or not (Korvane lets go before it asks its OBS
    // to quit): the plugin drops a lease still held, without a save of the scenes OBS has cleared
    // by then, and its watch stops.
    quit_obs_after_a_change(true);
}

TEST(CompanionSaves, OBSQuitsInOrderAfterAChangeWithNoSavesHeld) {
    // The same exit with nothing held, OBS saving as it goes.
    quit_obs_after_a_change(false);
}
