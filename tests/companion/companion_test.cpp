// The companion plugin inside a real OBS: the built plugin is installed into the private OBS's
// per-user plugin folder, OBS loads it, and the tests talk to the vendor "korvane" through
// obs-websocket as the application does.
#include "obs_log.h"

#include "graphics/png_file.h"
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace test_support;
using namespace std::chrono_literals;
using json = nlohmann::json;

namespace {

// obs-websocket's subscription bit for vendor events, 512. A client opened with it receives
// VendorEvent messages. The tests pass it to a second client, the listener, and keep the first one
// for requests.
constexpr int vendor_events = 1 << 9;

// The order in which post-load registers the vendor requests.
const std::vector<std::string> request_names = {
    "start_audio_tap", "stop_audio_tap", "create_scene", "get_current_scenes", "stage_and_cut", "list_video_outputs",
    "projector_on_top", "ensure_profile", "ndi_outputs", "list_devices", "monitoring_device", "rescan_now",
    "pause_rescan", "resume_rescan", "hold_saves", "release_saves", "set_source_showing", "warm_browser_engine", "renderer", "tap_status",
    "set_mix_sources", "stop_mix_bus", "mix_status", "stream_quality", "start_video_feed", "stop_video_feed",
    "video_feed_status", "start_portrait_out", "start_site_out", "stop_portrait_out", "portrait_out_status",
    "start_iso", "stop_iso", "arm_iso", "disarm_isos", "probe_input", "mono", "main_window", "stream_keyframes",
    "reset_video", "set_scale_filters"};

// The shared OBS, handed out once the plugin is ready. "set_scale_filters" is the last name in
// request_names, so its log line means the earlier requests are registered too; a request added
// after it has to replace it here. The wait runs once, on the first call. Later calls reuse its
// result, so a plugin that never came up fails each test that asks for this OBS.
ObsInstance& companion_obs() {
    auto& obs = ObsInstance::shared_with_companion();
    // The plugin registers its requests after the WebSocket opens.
    static bool ready = companion_tests::plugin_up(obs, "[korvane] registered vendor request \"set_scale_filters\"");
    EXPECT_TRUE(ready) << obs.log_text();
    return obs;
}

// One vendor request; requestData is left out when empty (obs-websocket 5.1 refuses {}).
json vendor(ObsTestClient& client, const std::string& type, const json& data = json::object()) {
    // The plugin's own answer lies in a "responseData" nested inside obs-websocket's reply. When
    // that key is absent the caller gets an empty object, so a comparison with the expected answer
    // fails instead of throwing.
    json request = {{"vendorName", "korvane"}, {"requestType", type}};
    if (!data.empty()) request["requestData"] = data;
    json reply = client.call("CallVendorRequest", request);
    return reply.value("responseData", json::object());
}

// Lines in this order somewhere in the text.
::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& lines) {
    // Each search starts just behind the previous match, so other text may stand between the
    // lines, but one occurrence never counts twice. In "a b a" the lines {"a", "a"} match at 0 and
    // 4, while {"b", "b"} fails at the second one. The failure names the first line not found
    // after its predecessor.
    size_t at = 0;
    for (const auto& line : lines) {
        size_t found = text.find(line, at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << line;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

void write_sine_wav(const std::filesystem::path& file, double amplitude, int seconds) {
    const std::uint32_t rate = 48000, channels = 2, frames = rate * static_cast<std::uint32_t>(seconds);
    // Two bytes per sample and channel: 2 seconds are 96000 frames and 384000 bytes.
    const std::uint32_t data_bytes = frames * channels * 2;
    std::ofstream out(file, std::ios::binary);
    // The integers go out as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make the 36 added to the samples. The format chunk is 16 bytes long, and
    // format 1 is plain PCM.
    out.write("RIFF", 4), u32(36 + data_bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(channels);
    // Bytes per second (192000), bytes per frame (4) and bits per sample (16) must agree with the
    // rate and channel count above, or a reader misjudges speed and length.
    u32(rate), u32(rate * channels * 2), u16(channels * 2), u16(16), out.write("data", 4), u32(data_bytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A whole number of seconds holds whole periods, 880 of them in 2 seconds, so a looping
        // source joins end to start without a jump that could disturb the measured peak.
        auto sample = static_cast<std::int16_t>(amplitude * 32767.0 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (std::uint32_t c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(sample));
    }
}

// Rescans until a reading of `name` that `heard` takes comes with the audio levels: the plugin's
// scene passes learn which scene carries what from OBS's UI thread, a pass or two after the
// input came. The reading, or none once the limit has passed.
template <class Heard>
std::optional<json> rescan_until_heard(ObsTestClient& client, ObsTestClient& listener, const std::string& name,
                                       Heard heard, std::chrono::seconds limit = 30s) {
    // The limit is checked only between rounds. A round already begun runs to its end, so the call
    // can return some seconds after the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // The answer is ignored on purpose of the loop: a refused rescan yields no match, and the
        // next round asks again.
        vendor(client, "rescan_now");
        // The readings of about ten emits follow each pass.
        for (int emit = 0; emit < 10; ++emit) {
            // Two seconds without an event end the round early, and a new rescan is asked for. The
            // listener must have been opened with vendor_events, or this wait can only time out.
            auto event = listener.wait_event("VendorEvent", 2s);
            if (!event) break;
            // The outer eventData is obs-websocket's wrapper with the vendor's name and event
            // type; the inner one is the plugin's payload. The name is compared first, so `heard`
            // sees readings of the wanted source alone. The match is returned as a copy and
            // outlives the event.
            for (const auto& level : (*event)["eventData"]["eventData"]["levels"])
                if (level["name"] == name && heard(level)) return level;
        }
    }
    return std::nullopt;
}

// Asks OBS afresh on each call, which lets `eventually` poll it while a removal is still settling.
std::vector<std::string> scene_names(ObsTestClient& client) {
    std::vector<std::string> names;
    json list = client.call("GetSceneList");
    for (const auto& scene : list["scenes"]) names.push_back(scene["sceneName"].get<std::string>());
    return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST(Companion, LoadsFromThePerUserPluginFolderAndRegistersEverything) {
    auto& obs = companion_obs();
    std::vector<std::string> lines = {"[korvane] registered the Korvane view source (korvane_view)",
                                      "[korvane] registered the Korvane mark filter (korvane_mark)",
                                      "[korvane] loaded — watching for audio on Preview-only sources",
                                      "[korvane] added Tools > Show Korvane",
                                      "[korvane] registered as obs-websocket vendor \"korvane\" — forwarding audio levels"};
    for (const auto& name : request_names) lines.push_back("[korvane] registered vendor request \"" + name + "\"");
    // One snapshot serves the damage counts and the searches below. Reading the log again in
    // between could compare counts from one text with lines from a longer one.
    const std::string log = obs.log_text();
    // Adds up the damaged lines the three helpers report. With none, the strict check applies:
    // each line present and in order. Otherwise order is no longer demanded, and at most as many
    // lines may be absent as were damaged: with a count of 2, two missing lines pass and three
    // fail.
    const std::size_t cut = companion_tests::cut_log_lines(log) + companion_tests::repeated_log_lines(log) +
                            companion_tests::broken_log_lines(log, "[korvane] registered", lines);
    if (cut == 0) {
        EXPECT_TRUE(in_order(log, lines)) << log;
    } else {
        const auto missing = std::count_if(lines.begin(), lines.end(),
                                           [&](const std::string& line) { return log.find(line) == std::string::npos; });
        EXPECT_LE(static_cast<std::size_t>(missing), cut) << log;
    }
    EXPECT_EQ(log.find("PANIC"), std::string::npos);

    ObsTestClient client(obs.port(), obs.password());
    // Asks OBS itself whether the view source exists as an input kind, which the log line alone
    // doesn't prove. The mark filter can't be checked this way, since filters aren't input kinds.
    auto kinds = client.call("GetInputKindList")["inputKinds"];
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "korvane_view"), kinds.end()) << kinds.dump();
}

TEST(Companion, AnUnknownRequestFailsAtObsWebsocketsLevel) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    // The refusal is the expected result, so this uses `request`, whose answer carries
    // requestStatus for the test to read.
    json unknown = client.request("CallVendorRequest", {{"vendorName", "korvane"}, {"requestType", "no_such_request"}});
    EXPECT_FALSE(unknown["requestStatus"]["result"].get<bool>());
}

TEST(Companion, CreateSceneMakesTheSceneOnceAndLeavesOtherSourcesAlone) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    // Another test on this OBS may have made the scene and removed it: OBS lets it go a moment
    // after it answered, and until then the plugin finds it there and makes none.
    client.request("RemoveScene", {{"sceneName", "Korvane A"}});
    // Stops the test if the old scene lingers, since the create_scene below would then find it and
    // the log line checked later would not be due to this call.
    ASSERT_TRUE(eventually([&] { return !has(scene_names(client), "Korvane A"); }, 20s));
    EXPECT_EQ(vendor(client, "create_scene", {{"name", "Korvane A"}}), json({{"ok", true}}));
    EXPECT_TRUE(has(scene_names(client), "Korvane A"));
    // Asking again for an existing scene also answers ok. The count below, exactly 1, shows that
    // the second request added nothing.
    EXPECT_EQ(vendor(client, "create_scene", {{"name", "Korvane A"}})["ok"], true);
    auto names = scene_names(client);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Korvane A"), 1);
    // Shows that the plugin made the scene itself. The line may reach the log after the reply,
    // hence the wait.
    EXPECT_TRUE(companion_tests::log_holds(obs, "[korvane] created scene 'Korvane A' natively (obs_scene_create)", 10s));

    // The name of an existing input: "ok" and no scene.
    client.call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", "Backdrop"}, {"inputKind", "color_source_v3"}});
    // In OBS scenes and inputs share one set of names, so "Backdrop" is already taken although no
    // scene bears it.
    EXPECT_EQ(vendor(client, "create_scene", {{"name", "Backdrop"}})["ok"], true);
    EXPECT_FALSE(has(scene_names(client), "Backdrop"));

    client.call("RemoveInput", {{"inputName", "Backdrop"}});
    client.call("RemoveScene", {{"sceneName", "Korvane A"}});
}

TEST(Companion, GetCurrentScenesFollowsStudioMode) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    // This OBS is shared between tests, so the Program scene is read rather than assumed.
    std::string program = client.call("GetCurrentProgramScene")["currentProgramSceneName"];

    json reply = vendor(client, "get_current_scenes");
    // The whole object is compared, so this also demands that "preview" is absent while studio
    // mode is off.
    EXPECT_EQ(reply, json({{"ok", true}, {"studio_mode", false}, {"program", program}}));

    // Studio mode has to come on before the Preview scene is set: without it OBS has no Preview
    // and refuses the request.
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    client.call("CreateScene", {{"sceneName", "Staged"}});
    client.call("SetCurrentPreviewScene", {{"sceneName", "Staged"}});
    reply = vendor(client, "get_current_scenes");
    EXPECT_EQ(reply, json({{"ok", true}, {"studio_mode", true}, {"program", program}, {"preview", "Staged"}}));

    // Other tests on this OBS expect studio mode off. Leaving it first also takes "Staged" off
    // Preview before the scene is removed.
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", false}});
    client.call("RemoveScene", {{"sceneName", "Staged"}});
}

// The TAKE in one request: it stages and cuts only while OBS shows the scenes the caller expects
// and every listed item is there; otherwise it changes nothing and says what OBS shows.
TEST(Companion, StageAndCutCutsOnlyWhenTheScenesAreAsExpected) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    std::string original = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    for (const char* scene : {"Cut From", "Cut To"}) client.call("CreateScene", {{"sceneName", scene}});
    auto item = [&](const char* name, bool enabled) {
        return client.call("CreateInput", {{"sceneName", "Cut To"}, {"inputName", name}, {"inputKind", "color_source_v3"},
                                           {"sceneItemEnabled", enabled}})["sceneItemId"].get<std::int64_t>();
    };
    // Both items start in the opposite state to the one stage_and_cut asks for, so a refused
    // request and a completed one leave visibly different results.
    const auto shown = item("Cut shown", false), hidden = item("Cut hidden", true);
    auto enabled = [&](std::int64_t id) {
        return client.call("GetSceneItemEnabled", {{"sceneName", "Cut To"}, {"sceneItemId", id}})["sceneItemEnabled"].get<bool>();
    };
    auto program = [&] { return client.call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>(); };
    // Sends the two real items and, when `missing` isn't 0, a third one with that id. It comes
    // last, so a plugin that applied items one by one before noticing it would already have
    // changed the first two, and the checks on `shown` and `hidden` would catch that.
    auto stage_and_cut = [&](const std::string& from, const std::string& to, std::int64_t missing = 0) {
        json items = json::array({{{"sceneItemId", hidden}, {"sceneItemEnabled", false}},
                                  {{"sceneItemId", shown}, {"sceneItemEnabled", true}}});
        if (missing) items.push_back({{"sceneItemId", missing}, {"sceneItemEnabled", true}});
        return vendor(client, "stage_and_cut", {{"program", from}, {"preview", to}, {"items", items}});
    };
    // The Cut transition has no duration, so Program changes at once instead of passing through a
    // fade.
    client.call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
    client.call("SetCurrentProgramScene", {{"sceneName", "Cut From"}});
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    client.call("SetCurrentPreviewScene", {{"sceneName", "Cut To"}});

    // Not the scenes OBS shows; without studio mode; an item Preview lacks: nothing changes.
    EXPECT_EQ(stage_and_cut("Cut To", "Cut From"),
              json({{"ok", true}, {"cut", false}, {"studio_mode", true}, {"program", "Cut From"}, {"preview", "Cut To"}}));
    EXPECT_EQ(stage_and_cut("Cut From", "Cut To", 999999),
              json({{"ok", true}, {"cut", false}, {"studio_mode", true}, {"program", "Cut From"}, {"preview", "Cut To"},
                    {"missing_item", 999999}}));
    // After both refusals Program and the two items must be just as they were set up.
    EXPECT_EQ(program(), "Cut From");
    EXPECT_FALSE(enabled(shown));
    EXPECT_TRUE(enabled(hidden));

    // Program and Preview in the reply are the scenes as they stood before the cut: it still says
    // "Cut From" although Program is about to become "Cut To".
    EXPECT_EQ(stage_and_cut("Cut From", "Cut To"),
              json({{"ok", true}, {"cut", true}, {"studio_mode", true}, {"program", "Cut From"}, {"preview", "Cut To"}}));
    // The reply can come before OBS has switched, so the test polls for the new Program scene
    // before it reads the items.
    EXPECT_TRUE(eventually([&] { return program() == "Cut To"; }, 5s));
    EXPECT_TRUE(enabled(shown));
    EXPECT_FALSE(enabled(hidden));

    // Preview moved in OBS, here to the Program scene itself: the staged scene is still cut to,
    // with Preview put back on it first. What OBS showed is told as it was.
    auto preview = [&] { return client.call("GetCurrentPreviewScene")["currentPreviewSceneName"].get<std::string>(); };
    // OBS swaps the old Program into Preview a frame after the cut; the move comes after that.
    ASSERT_TRUE(eventually([&] { return preview() == "Cut From"; }, 5s));
    client.call("SetCurrentPreviewScene", {{"sceneName", "Cut To"}});
    ASSERT_TRUE(eventually([&] { return preview() == "Cut To"; }, 5s));
    // An empty item list is valid and still cuts. The reply gives "Cut To" as Preview, the scene
    // OBS was showing, and not the "Cut From" that was asked for.
    EXPECT_EQ(vendor(client, "stage_and_cut", {{"program", "Cut To"}, {"preview", "Cut From"}, {"items", json::array()}}),
              json({{"ok", true}, {"cut", true}, {"studio_mode", true}, {"program", "Cut To"}, {"preview", "Cut To"}}));
    EXPECT_TRUE(eventually([&] { return program() == "Cut From"; }, 5s));
    // A staged scene OBS doesn't have is no cut.
    EXPECT_EQ(vendor(client, "stage_and_cut", {{"program", "Cut From"}, {"preview", "No such scene"}, {"items", json::array()}})
                  .value("cut", true),
              false);
    EXPECT_EQ(program(), "Cut From");

    client.call("SetStudioModeEnabled", {{"studioModeEnabled", false}});
    // The default of true makes a reply without a "cut" key fail the check, instead of passing for
    // a refusal.
    EXPECT_EQ(stage_and_cut("Cut To", "Cut From").value("cut", true), false);
    // Leaving out the Preview name is an error with ok false, unlike the refusals above, which
    // answer ok true and cut false.
    EXPECT_EQ(vendor(client, "stage_and_cut", {{"program", "Cut To"}}),
              json({{"ok", false}, {"error", "missing scene name"}}));

    // Program goes back to its first scene before the two test scenes are removed, so later tests
    // on this OBS find the scene they would have found without this one.
    client.call("SetCurrentProgramScene", {{"sceneName", original}});
    for (const char* name : {"Cut shown", "Cut hidden"}) client.call("RemoveInput", {{"inputName", name}});
    for (const char* scene : {"Cut From", "Cut To"}) client.call("RemoveScene", {{"sceneName", scene}});
}

TEST(Companion, EnsureProfileSwitchesAndCreatesWhenMissing) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    std::string current = client.call("GetProfileList")["currentProfileName"];

    // Asking for the profile already in use counts as switched. The exact comparison also demands
    // that no "previous" is reported, since none was left.
    EXPECT_EQ(vendor(client, "ensure_profile", {{"name", current}}),
              json({{"ok", true}, {"switched", true}, {"created", false}}));

    // With a real change, "previous" names the profile that was left, so a caller can go back to
    // it.
    json reply = vendor(client, "ensure_profile", {{"name", "Korvane"}});
    EXPECT_EQ(reply, json({{"ok", true}, {"switched", true}, {"created", true}, {"previous", current}}));
    EXPECT_EQ(client.call("GetProfileList")["currentProfileName"], "Korvane");

    // Now it exists: switching back and forth creates nothing.
    client.call("SetCurrentProfile", {{"profileName", current}});
    reply = vendor(client, "ensure_profile", {{"name", "Korvane"}});
    EXPECT_EQ(reply, json({{"ok", true}, {"switched", true}, {"created", false}, {"previous", current}}));

    // Without data `vendor` sends no requestData at all, so this also covers a request that
    // arrives with none.
    EXPECT_EQ(vendor(client, "ensure_profile"), json({{"ok", false}, {"error", "missing profile name"}}));

    // Going back first leaves the original profile active, rather than whichever one OBS would
    // pick on removing the current one.
    client.call("SetCurrentProfile", {{"profileName", current}});
    client.call("RemoveProfile", {{"profileName", "Korvane"}});
}

TEST(Companion, ListVideoOutputsIsEmptyWhileNothingRuns) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    // Relies on the tests before it on the shared OBS having left no output running: a single one
    // would break the exact comparison.
    EXPECT_EQ(vendor(client, "list_video_outputs"), json({{"ok", true}, {"outputs", json::array()}}));
}

TEST(Companion, SetSourceShowingHoldsOneSourceShownAtATime) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    // "Backstage" is never put on Program or Preview, so its cards aren't shown until the plugin
    // forces one. The ASSERT below checks that starting point.
    client.call("CreateScene", {{"sceneName", "Backstage"}});
    for (std::string name : {"Card A", "Card B"})
        client.call("CreateInput", {{"sceneName", "Backstage"}, {"inputName", name}, {"inputKind", "color_source_v3"}});
    // videoShowing is true for a source shown anywhere in OBS, not only on Program, so it reflects
    // the plugin's hold.
    auto showing = [&](const std::string& name) {
        return client.call("GetSourceActive", {{"sourceName", name}})["videoShowing"].get<bool>();
    };
    ASSERT_FALSE(showing("Card A"));

    EXPECT_EQ(vendor(client, "set_source_showing", {{"source", "Card A"}, {"showing", true}}), json({{"ok", true}}));
    EXPECT_TRUE(showing("Card A"));
    // Forcing it again raises nothing twice: one release lowers it.
    EXPECT_EQ(vendor(client, "set_source_showing", {{"source", "Card A"}, {"showing", true}})["ok"], true);

    // Moving the hold to Card B releases Card A and names it. Card A was asked for twice: had the
    // second request raised its count again, it would still be showing after this single release.
    EXPECT_EQ(vendor(client, "set_source_showing", {{"source", "Card B"}, {"showing", true}}),
              json({{"ok", true}, {"released", "Card A"}}));
    EXPECT_FALSE(showing("Card A"));
    EXPECT_TRUE(showing("Card B"));

    // A missing source releases the forced one and reports the name.
    EXPECT_EQ(vendor(client, "set_source_showing", {{"source", "Nobody"}, {"showing", true}}),
              json({{"ok", false}, {"error", "no source named 'Nobody'"}}));
    EXPECT_FALSE(showing("Card B"));

    // The failed request above has already let Card B go. Releasing it again still answers ok and
    // names nothing as released.
    EXPECT_EQ(vendor(client, "set_source_showing", {{"source", "Card B"}, {"showing", false}}), json({{"ok", true}}));
    EXPECT_EQ(vendor(client, "set_source_showing", {{"showing", true}}),
              json({{"ok", false}, {"error", "missing source name"}}));

    client.call("RemoveScene", {{"sceneName", "Backstage"}});
    // Removing the scene may already have taken the cards with it, so these removals go through
    // `request` and their outcome is left unread.
    for (std::string name : {"Card A", "Card B"}) client.request("RemoveInput", {{"inputName", name}});
}

TEST(Companion, RescanCanBePausedAndResumed) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    EXPECT_EQ(vendor(client, "rescan_now"), json({{"ok", true}}));
    EXPECT_EQ(vendor(client, "pause_rescan"), json({{"ok", true}}));
    // While paused, a rescan is refused with an error rather than queued for later.
    EXPECT_EQ(vendor(client, "rescan_now"), json({{"ok", false}, {"error", "rescan paused or shutting down"}}));
    // The pause would otherwise outlast this test, and rescan_until_heard in the audio tests
    // depends on rescans being accepted.
    EXPECT_EQ(vendor(client, "resume_rescan"), json({{"ok", true}}));
    EXPECT_EQ(vendor(client, "rescan_now"), json({{"ok", true}}));
}

TEST(Companion, AudioLevelsArriveAboutEveryHundredMilliseconds) {
    auto& obs = companion_obs();
    TempDir media;
    write_sine_wav(media / "tone.wav", 0.5, 2);
    ObsTestClient client(obs.port(), obs.password());
    // The tone goes into the scene on Program, which is what should make its reading say
    // on_program.
    std::string program = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("CreateInput", {{"sceneName", program},
                                {"inputName", "Tone"},
                                {"inputKind", "ffmpeg_source"},
                                {"inputSettings", {{"local_file", (media / "tone.wav").string()}, {"looping", true}}}});
    ObsTestClient listener(obs.port(), obs.password(), vendor_events);
    // Waits until the plugin has placed the tone on Program; counting earlier could pick up
    // readings from before its scene pass.
    ASSERT_TRUE(rescan_until_heard(client, listener, "Tone", [](const json& level) { return level["on_program"] == true; }))
        << "the tone was never heard on Program";

    std::optional<json> tone;
    int events = 0;
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 3s) {
        auto event = listener.wait_event("VendorEvent", 2s);
        ASSERT_TRUE(event) << "no vendor event within 2 s";
        const json& vendor_event = (*event)["eventData"];
        ASSERT_EQ(vendor_event["vendorName"], "korvane");
        ASSERT_EQ(vendor_event["eventType"], "audio_levels");
        ++events;
        // Keeps the latest reading, so the values checked below come from the end of the three
        // seconds.
        for (const auto& level : vendor_event["eventData"]["levels"])
            if (level["name"] == "Tone") tone = level;
    }
    // Three seconds at about 10 events a second, with room for a slow machine.
    EXPECT_GE(events, 15);
    // The upper bound catches levels sent much faster than every 100 ms, which a lower bound alone
    // would let through.
    EXPECT_LE(events, 35);
    ASSERT_TRUE(tone) << "no reading of the tone";
    // Half of full scale is 20·log10(0.5) = -6.02 dB. The 0.5 dB of room covers small losses in
    // decoding and resampling.
    EXPECT_NEAR((*tone)["peak_db"].get<double>(), -6.02, 0.5) << tone->dump();
    EXPECT_EQ((*tone)["on_program"], true) << tone->dump();
    // The file is stereo with the same sample in both channels, so there must be two channel
    // peaks, and the first must match the overall one.
    ASSERT_EQ((*tone)["channel_peaks"].size(), 2u) << tone->dump();
    EXPECT_NEAR((*tone)["channel_peaks"][0]["db"].get<double>(), -6.02, 0.5);

    // The input goes before `media` deletes its folder at the end of the test, so OBS isn't left
    // looping a file that has vanished.
    client.call("RemoveInput", {{"inputName", "Tone"}});
}

TEST(Companion, APreviewOnlySourceIsMeteredAsNotOnProgram) {
    auto& obs = companion_obs();
    TempDir media;
    // A quarter of full scale gives 20·log10(0.25) = -12.04 dB, clearly apart from the -6.02 dB of
    // the Program test.
    write_sine_wav(media / "tone.wav", 0.25, 2);
    ObsTestClient client(obs.port(), obs.password());
    std::string program = client.call("GetCurrentProgramScene")["currentProgramSceneName"];
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    client.call("CreateScene", {{"sceneName", "Staged"}});
    client.call("SetCurrentPreviewScene", {{"sceneName", "Staged"}});
    client.call("CreateInput", {{"sceneName", "Staged"},
                                {"inputName", "Staged Tone"},
                                {"inputKind", "ffmpeg_source"},
                                // A media source plays only once on air unless told otherwise.
                                {"inputSettings", {{"local_file", (media / "tone.wav").string()},
                                                   {"looping", true},
                                                   {"restart_on_activate", false}}}});
    ObsTestClient listener(obs.port(), obs.password(), vendor_events);
    const std::string preview_tap = "[korvane] attached real audio tap to preview scene 'Staged'";
    // The condition ignores the reading and looks for the tap's log line. It is called only for a
    // reading of "Staged Tone", so both the reading and the attached tap are needed to go on.
    ASSERT_TRUE(rescan_until_heard(client, listener, "Staged Tone", [&](const json&) {
        return obs.log_text().find(preview_tap) != std::string::npos;
    })) << "no preview tap on the staged tone";
    std::optional<json> tone;
    // Collected only for the failure message, which then tells whether other sources were heard
    // when this one wasn't.
    std::set<std::string> names;
    // Twenty events span about two seconds; the last reading of the tone is the one checked.
    for (int i = 0; i < 20; ++i) {
        auto event = listener.wait_event("VendorEvent", 2s);
        ASSERT_TRUE(event);
        for (const auto& level : (*event)["eventData"]["eventData"]["levels"]) {
            names.insert(level["name"].get<std::string>());
            if (level["name"] == "Staged Tone") tone = level;
        }
    }
    ASSERT_TRUE(tone) << "sources heard: " << json(names).dump();
    EXPECT_NEAR((*tone)["peak_db"].get<double>(), -12.04, 0.5) << tone->dump();
    EXPECT_EQ((*tone)["on_program"], false) << tone->dump();

    client.call("RemoveInput", {{"inputName", "Staged Tone"}});
    client.call("SetStudioModeEnabled", {{"studioModeEnabled", false}});
    client.call("RemoveScene", {{"sceneName", "Staged"}});
}

// The plugin holds no input alive: what obs-websocket removes leaves OBS's list, and its name is
// free again for a new input.
TEST(Companion, RemovedInputsLeaveOBS) {
    auto& obs = companion_obs();
    ObsTestClient client(obs.port(), obs.password());
    TempDir dir;
    const auto picture = dir / "still.png";
    // 16 × 16 pixels of four bytes are 1024 bytes, all 0xff, which is opaque white. The test needs
    // a picture that loads; its colour is never checked.
    const std::vector<std::uint8_t> red(16 * 16 * 4, 0xff);
    ASSERT_TRUE(png_file::write_rgba(picture, 16, 16, red));
    auto input_names = [&] {
        std::vector<std::string> names;
        const json list = client.call("GetInputList");
        for (const auto& input : list["inputs"]) names.push_back(input["inputName"]);
        return names;
    };
    client.call("CreateScene", {{"sceneName", "Shots"}});
    const std::vector<std::pair<std::string, json>> inputs = {
        {"image_source", {{"file", picture.string()}}}, {"color_source_v3", {{"color", 4278190335u}}}};
    // The second round creates inputs under the same names, which works only if the first round's
    // removal really freed them.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [kind, settings] : inputs)
            client.call("CreateInput", {{"sceneName", "Shots"}, {"inputName", "Removed " + kind},
                                        {"inputKind", kind}, {"inputSettings", settings}});
        // The plugin's rescan meets every input before it goes.
        EXPECT_EQ(vendor(client, "rescan_now"), json({{"ok", true}}));
        for (const auto& [kind, settings] : inputs) {
            // The input must be in the list before it is removed, or its absence afterwards would
            // prove nothing.
            ASSERT_TRUE(has(input_names(), "Removed " + kind)) << json(input_names()).dump();
            client.call("RemoveInput", {{"inputName", "Removed " + kind}});
        }
        // OBS may drop an input a moment after answering the removal, so its name is polled for
        // rather than checked once.
        for (const auto& [kind, settings] : inputs)
            EXPECT_TRUE(eventually([&] { return !has(input_names(), "Removed " + kind); }))
                << "round " << round << ": " << json(input_names()).dump();
    }
    client.call("RemoveScene", {{"sceneName", "Shots"}});
}

TEST(CompanionShutdown, UnloadsCleanlyWhenOBSQuits) {
    // An OBS of its own, quit in order while the plugin's threads run.
    ObsInstance obs(ObsOptions{.companion_plugin = std::filesystem::path(test_support::companion_build_path()), .env = {}});
    // The last registration line again serves as the sign that the plugin is fully up, so the quit
    // doesn't interrupt its start.
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] registered vendor request \"set_scale_filters\"")) << obs.log_text();
    {
        // The inner block closes both clients before OBS is told to stop, so this test covers a
        // quit with no connection of its own left open.
        ObsTestClient client(obs.port(), obs.password());
        vendor(client, "create_scene", {{"name", "Korvane A"}});
        vendor(client, "get_current_scenes");
        ObsTestClient listener(obs.port(), obs.password(), vendor_events);
        // An arriving event shows that the plugin is sending audio levels, so there is running
        // work for the unload to stop.
        EXPECT_TRUE(listener.wait_event("VendorEvent", 3s));
    }
    obs.stop();
    std::string log = obs.log_text();
    // The order matters: the plugin must finish unloading after OBS starts to shut down and before
    // OBS counts its leaks. A reference the plugin still held would show up in that count.
    EXPECT_TRUE(in_order(log, {"==== Shutting down", "[korvane] unloaded — background threads stopped cleanly",
                               "Number of memory leaks: 0"}))
        << log;
    EXPECT_EQ(log.find("PANIC"), std::string::npos) << log;
}

TEST(CompanionShutdown, QuitsWhileRequestsKeepAskingForItsUiThread) {
    // Once OBS exits, its UI thread waits for obs-websocket's request threads: a request that
    // waits for the UI thread then must give up, or OBS never ends.
    ObsInstance obs(ObsOptions{.companion_plugin = std::filesystem::path(test_support::companion_build_path()), .env = {}});
    ASSERT_TRUE(companion_tests::plugin_up(obs, "[korvane] registered vendor request \"set_scale_filters\"")) << obs.log_text();
    {
        // Feeds that OBS's exit stops first, as Korvane's are: the exit takes a moment longer.
        ObsTestClient client(obs.port(), obs.password());
        // The default of false makes a reply without "ok" stop the test here, since without the
        // feeds the exit would lack the delay this test wants.
        json started = vendor(client, "start_video_feed", {{"preview", true}, {"program", true}, {"width", 640}, {"height", 360}});
        ASSERT_EQ(started.value("ok", false), true) << started.dump();
    }
    // Both are shared with the asker threads by reference, so they must outlive them; the joins
    // below see to that.
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> askers;
    // Each thread opens its own connection, so up to four requests can be waiting for the UI
    // thread at once.
    for (int n = 0; n < 4; ++n)
        askers.emplace_back([&] {
            // The client is made inside the try as well: an exception leaving a thread's function
            // would end the whole test program.
            try {
                ObsTestClient client(obs.port(), obs.password());
                while (!stop.load()) {
                    vendor(client, "get_current_scenes");
                    answered.fetch_add(1);
                }
            } catch (const std::exception&) {
                // the connection closes as OBS quits
            }
        });
    // Lets the requests get well under way before the quit. A timeout isn't reported here but by
    // the check on `answered` at the end.
    test_support::eventually([&] { return answered.load() >= 20; }, 20s);
    // The askers are still running on purpose: setting `stop` before this would end the requests
    // the shutdown has to cope with.
    obs.stop();
    stop.store(true);
    // Destroying a thread that hasn't been joined ends the program, and the threads use locals of
    // this test, so they are joined before it returns.
    for (auto& asker : askers) asker.join();
    std::string log = obs.log_text();
    EXPECT_GE(answered.load(), 20);
    // The unload line and the leak count come only at the end of an orderly exit, so finding them
    // shows that the waiting requests didn't hold OBS up.
    EXPECT_TRUE(in_order(log, {"==== Shutting down", "[korvane] unloaded — background threads stopped cleanly",
                               "Number of memory leaks: 0"}))
        << log;
}
