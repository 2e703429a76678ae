// The window and display lists, the output poller, the statistics poll's quality and the settings
// audit against a scripted obs-websocket server: what each asks, which answer it trusts, and what
// it makes of a plugin that is absent or refuses.
#include "obs/obs_device_lists.h"
#include "obs/output_poll.h"
#include "obs/profile_parameters.h"
#include "obs/settings_audit.h"
#include "obs/stats_poll.h"
#include "obs/stills.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <atomic>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

using namespace test_support;
using Json = nlohmann::json;
namespace asio = boost::asio;
namespace ue = obs::ui_event;

namespace {

// Tests script the server's answers, connect, and then either await one of the library's
// coroutines through run or call the handle and collect its messages. The server's log shows what
// was asked in both cases.
struct Reports : ::testing::Test {
    // Declared first, so it goes last: the handle's threads, which hand replies over to its
    // callers, have stopped by then.
    asio::thread_pool pool{2};
    FakeObsServer obs;
    ConnectedHandle connected;

    // Kept out of SetUp so that a test can script its answers first and decide when the connection
    // is made.
    void connect() { connected = connect_scripted_handle(obs); }
    obs::ClientRef client() { return connected.handle->client(); }
    // Runs a coroutine on the pool and blocks the test's thread until it is done. get() hands on
    // its result and rethrows what it threw, so it must not be called from the pool itself.
    template <class T>
    T run(asio::awaitable<T> task) {
        return asio::co_spawn(pool, std::move(task), asio::use_future).get();
    }
    // The list is captured by value, because the server calls the answer long after this function
    // has returned.
    void kinds(std::vector<std::string> offered) {
        obs.on("GetInputKindList", [offered](const Json&) { return FakeReply::ok({{"inputKinds", offered}}); });
    }
    // Scripts every step of a probe: no inputs yet, the input made, its property's items read, its
    // scene item found and both removed. A second call replaces the items, which lets one test
    // probe twice.
    void probe_answers(Json items) {
        obs.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
        obs.on("CreateInput", [](const Json&) { return FakeReply::ok({{"inputUuid", "u"}, {"sceneItemId", 3}}); });
        obs.on("GetInputPropertiesListPropertyItems", [items](const Json&) { return FakeReply::ok({{"propertyItems", items}}); });
        // The name and id match what a window probe makes, so the probe can find its own scene
        // item and take it out.
        obs.on("GetSceneItemList", [](const Json&) {
            return FakeReply::ok({{"sceneItems", Json::array({{{"sourceName", "__probe_capture_window"}, {"sceneItemId", 3}}})}});
        });
        obs.on("RemoveSceneItem", [](const Json&) { return FakeReply::ok(); });
        obs.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
    }
    // Joining here, before any member goes, lets work still on the pool finish while the client
    // and the server exist.
    ~Reports() override { pool.join(); }
};

}  // namespace

// Which capture kind is used depends on what OBS offers. screen_capture serves windows and
// displays and needs a type to tell them apart, 1 and 0, while the other kinds need no settings.
TEST(CaptureKinds, TheFirstKindOBSOffersChoosesPropertyAndSettings) {
    struct Case {
        std::vector<std::string> offered;
        // Empty where OBS offers nothing that may be probed; kind and property are then both
        // absent.
        std::optional<std::string> window_kind, window_property, display_kind, display_property;
        Json window_settings, display_settings;
    };
    const std::vector<Case> cases = {
        {{"window_capture", "monitor_capture", "screen_capture"}, "window_capture", "window", "monitor_capture", "monitor_id", nullptr, nullptr},
        {{"screen_capture"}, "screen_capture", "window", "screen_capture", "display_uuid", {{"type", 1}}, {{"type", 0}}},
        {{"xcomposite_input", "xshm_input"}, "xcomposite_input", "capture_window", "xshm_input", "screen", nullptr, nullptr},
        {{"ffmpeg_source"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr},
        // Never probed: a PipeWire capture made opens the desktop's screen-sharing dialog.
        {{"pipewire-desktop-capture-source", "pipewire-window-capture-source"}, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto window = obs::window_capture_kind(c.offered);
        auto display = obs::display_capture_kind(c.offered);
        ASSERT_EQ(window.has_value(), c.window_kind.has_value()) << c.offered[0];
        ASSERT_EQ(display.has_value(), c.display_kind.has_value()) << c.offered[0];
        // In these cases a list offers both kinds or neither, so having a window kind also covers
        // the display's dereferences below.
        if (!window) continue;
        EXPECT_EQ(window->kind, *c.window_kind);
        EXPECT_EQ(window->property, *c.window_property);
        // Settings that are absent are compared as JSON null, which is what nullptr in the table
        // becomes.
        EXPECT_EQ(window->settings.value_or(nullptr), c.window_settings);
        EXPECT_EQ(display->kind, *c.display_kind);
        EXPECT_EQ(display->property, *c.display_property);
        EXPECT_EQ(display->settings.value_or(nullptr), c.display_settings);
    }
}

TEST_F(Reports, WindowsWithoutThePluginComeFromAProbeThatGoesAgain) {
    kinds({"screen_capture"});
    // Three items, one of which can be used: the second is disabled and the name of the third is
    // only spaces.
    probe_answers(Json::array({{{"itemName", "Editor"}, {"itemValue", "w1"}, {"itemEnabled", true}},
                               {{"itemName", "Greyed"}, {"itemValue", "w2"}, {"itemEnabled", false}},
                               {{"itemName", "   "}, {"itemValue", "w3"}, {"itemEnabled", true}}}));
    connect();
    obs::probe_window_capture(*connected.handle);
    // An error ends the wait too, so a failing probe shows at once and not only when the time is
    // up.
    auto seen = connected.collect_until([](const auto& events) {
        return !events_of<ue::WindowList>(events).empty() || !events_of<ue::Error>(events).empty();
    });
    auto lists = events_of<ue::WindowList>(seen);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].windows.size(), 1u) << "a greyed-out window and one without a title are left out";
    EXPECT_EQ(lists[0].windows[0].name, "Editor");
    auto created = obs.requests_of("CreateInput");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].data["inputName"], "__probe_capture_window");
    // The type that chose windows must already be set when the input is made, since the property's
    // items depend on it.
    EXPECT_EQ(created[0].data["inputSettings"], (Json{{"type", 1}}));
    EXPECT_EQ(obs.requests_of("GetInputPropertiesListPropertyItems")[0].data["propertyName"], "window");
    // The probe cleans up both of its traces, the input and its scene item, so nothing of it stays
    // in the user's scenes.
    ASSERT_EQ(obs.requests_of("RemoveInput").size(), 1u);
    EXPECT_EQ(obs.requests_of("RemoveSceneItem").size(), 1u);
}

TEST_F(Reports, AProbeWhoseListFailsIsStillRemoved) {
    kinds({"xcomposite_input"});
    probe_answers(Json::array());
    // Has to come after probe_answers, whose answer for the same request it replaces.
    obs.on("GetInputPropertiesListPropertyItems", [](const Json&) { return FakeReply::refused(600, "No such property"); });
    connect();
    obs::probe_window_capture(*connected.handle);
    auto seen = connected.collect_until([](const auto& events) { return !events_of<ue::Error>(events).empty(); });
    auto errors = events_of<ue::Error>(seen);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("list capture windows: ")) << errors[0].text;
    // The failure comes after the input was made, so the removal has to happen on this path as
    // well.
    EXPECT_EQ(obs.requests_of("RemoveInput").size(), 1u);
}

// OBS answers a removal before it lets go of the name; on a busy machine a probe made again
// right after can find the name held for longer than it waits.
TEST_F(Reports, AProbeWhoseNameIsStillHeldReadsTheListItAnswers) {
    kinds({"xcomposite_input"});
    probe_answers(Json::array({{{"itemName", "Editor"}, {"itemValue", "w1"}, {"itemEnabled", true}}}));
    // Refused every time: the name is never freed, and the probe has to fall back on the input
    // that already holds it.
    obs.on("CreateInput", [](const Json&) {
        return FakeReply::refused(601, "A source already exists by that input name.");
    });
    connect();
    obs::probe_window_capture(*connected.handle);
    // Longer than usual, since the probe tries several times before it gives up on the name.
    auto seen = connected.collect_until(
        [](const auto& events) {
            return !events_of<ue::WindowList>(events).empty() || !events_of<ue::Error>(events).empty();
        },
        std::chrono::seconds(20));
    // The index is read only when the check fails, as gtest builds the message then; without an
    // error there is no element 0.
    EXPECT_TRUE(events_of<ue::Error>(seen).empty()) << events_of<ue::Error>(seen)[0].text;
    auto lists = events_of<ue::WindowList>(seen);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].windows.size(), 1u);
    EXPECT_EQ(lists[0].windows[0].name, "Editor");
    EXPECT_GT(obs.requests_of("CreateInput").size(), 1u) << "the probe waits a moment for the name first";
    // The input found under the probe's name is removed afterwards, although this probe didn't
    // make it.
    EXPECT_EQ(obs.requests_of("RemoveInput").size(), 1u);
}

TEST_F(Reports, DisplaysTheProbeAnswersWithoutThePlugin) {
    kinds({"xshm_input"});
    probe_answers(Json::array({{{"itemName", "Screen 0: 1920x1080"}, {"itemValue", 0}, {"itemEnabled", true}}}));
    connect();
    auto listed = run(obs::list_displays(*client(), true));
    ASSERT_TRUE(listed);
    // No plugin request is scripted, so the list can only have come from the probe.
    EXPECT_FALSE(listed->from_plugin);
    ASSERT_EQ(listed->entries.size(), 1u);
    EXPECT_EQ(listed->entries[0].value, Json(0)) << "a display's value stays the number OBS gave";
}

// A plugin that leaves every item out (one that took the first X screen's 0 for "none") doesn't
// hide the screens: its empty list is not final, and the probe reads what OBS lists.
TEST_F(Reports, AnEmptyPluginListFallsBackToTheProbe) {
    // The second kind is for the microphone half of the test, which asks for devices over the same
    // connection.
    kinds({"xshm_input", "pulse_input_capture"});
    // The request succeeds and the list is well formed, only empty. The fallback must therefore
    // look at the number of devices and not just at whether the plugin answered.
    obs.on_vendor("korvane", "list_devices", [](const Json&) {
        return FakeReply::ok({{"ok", true}, {"values_are_ints", false}, {"devices", Json::array()}});
    });
    probe_answers(Json::array({{{"itemName", "Screen 0: 1920x1080"}, {"itemValue", 0}, {"itemEnabled", true}}}));
    connect();
    auto displays = run(obs::list_displays(*client(), true));
    ASSERT_TRUE(displays);
    EXPECT_FALSE(displays->from_plugin);
    ASSERT_EQ(displays->entries.size(), 1u);
    EXPECT_EQ(displays->entries[0].value, Json(0));
    // One probe was made for the displays. Counted before the microphone part, which makes
    // another.
    EXPECT_EQ(obs.requests_of("CreateInput").size(), 1u);

    // From here on the server lists a microphone, and the plugin still answers with nothing.
    probe_answers(Json::array({{{"itemName", "Desk mic"}, {"itemValue", "mic-1"}, {"itemEnabled", true}}}));
    auto mics = run(obs::list_capture_devices(*client(), obs::InputRole::Microphone,
                                              obs::discover_input_kinds({"pulse_input_capture"}), true));
    ASSERT_TRUE(mics);
    EXPECT_FALSE(mics->from_plugin);
    ASSERT_EQ(mics->entries.size(), 1u);
    EXPECT_EQ(mics->entries[0].value, Json("mic-1"));
}

TEST_F(Reports, ThePluginsDisplayListIsTakenAsItCameWithoutAProbe) {
    kinds({"screen_capture"});
    // values_are_ints asks for numbers: "1" becomes 1, but "x" can't and stays text. It is kept
    // and not dropped.
    obs.on_vendor("korvane", "list_devices", [](const Json&) {
        return FakeReply::ok({{"ok", true}, {"values_are_ints", true},
                              {"devices", Json::array({{{"name", "Built-in"}, {"value", "1"}}, {{"name", "Side"}, {"value", "x"}}})}});
    });
    connect();
    // The form that takes the handle reports through a DisplayList message; the one that takes the
    // client returns the list to its caller.
    obs::list_displays(*connected.handle);
    auto seen = connected.collect_until([](const auto& events) { return !events_of<ue::DisplayList>(events).empty(); });
    auto lists = events_of<ue::DisplayList>(seen);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].displays.size(), 2u);
    EXPECT_EQ(lists[0].displays[0].value, Json(1));
    EXPECT_EQ(lists[0].displays[1].value, Json("x"));
    auto asked = obs.requests_of("CallVendorRequest");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].data["requestData"]["property"], "display_uuid");
    // The settings travel as JSON text inside the request, so they are parsed before comparing.
    // Comparing the text would hang on spacing and key order.
    EXPECT_EQ(Json::parse(asked[0].data["requestData"]["settings"].get<std::string>()), (Json{{"type", 0}}));
    // A plugin list with entries is final, so no input is made in the user's scene.
    EXPECT_TRUE(obs.requests_of("CreateInput").empty());
}

TEST_F(Reports, PluginDevicesWithoutThePluginSendNothing) {
    connect();
    // The kinds are put into the cell by hand, because this test scripts no answer from which they
    // could be learned.
    connected.handle->input_kinds_cell()->set(obs::discover_input_kinds({"pulse_input_capture"}));
    obs::list_plugin_devices(*connected.handle, obs::InputRole::Microphone);
    // Makes sure the plugin was really asked; without this, the silence checked below could just
    // mean that nothing had happened yet.
    ASSERT_TRUE(obs.wait_for_requests(1, std::chrono::seconds(10), "CallVendorRequest"));
    // The condition never holds, so this gathers everything that arrives in a full second. Showing
    // that a message stays away takes a fixed wait.
    auto seen = connected.collect_until([](const auto&) { return false; }, std::chrono::seconds(1));
    EXPECT_TRUE(events_of<ue::DeviceList>(seen).empty());
    // Unlike the display list, this request asks the plugin alone and makes no probe when there is
    // no answer.
    EXPECT_TRUE(obs.requests_of("CreateInput").empty());
}

namespace {

// Scripts the three status requests of a round. With record_ok false only the recording's is
// refused, which shows what a single gap does to a round.
void outputs_answer(FakeObsServer& obs, bool record_ok) {
    obs.on("GetStreamStatus", [](const Json&) {
        return FakeReply::ok({{"outputActive", false}, {"outputReconnecting", false}, {"outputDuration", 0}});
    });
    obs.on("GetRecordStatus", [record_ok](const Json&) {
        if (!record_ok) return FakeReply::refused(500, "busy");
        // 61999 ms is one short of 62 s, so a rounded result can be told from a cut one.
        return FakeReply::ok({{"outputActive", true}, {"outputPaused", false}, {"outputDuration", 61999}});
    });
    obs.on("GetReplayBufferStatus", [](const Json&) { return FakeReply::ok({{"outputActive", true}}); });
}

}  // namespace

TEST_F(Reports, AnOutputRoundCarriesTheReplayBufferAndLeavesOutTheFeeds) {
    outputs_answer(obs, true);
    // Three entries, one of which counts: the first is one of Korvane's own feeds and the last has
    // no name. The NDI output stays in this list, though live_outputs_of leaves it out.
    obs.on_vendor("korvane", "list_video_outputs", [](const Json&) {
        return FakeReply::ok({{"ok", true}, {"outputs", Json::array({{{"name", "feed_program"}, {"kind", "korvane_video_feed"}},
                                                                    {{"name", "ndi_main"}, {"kind", "ndi_output"}},
                                                                    {{"kind", "nameless"}}})}});
    });
    connect();
    auto polled = run(obs::poll_outputs_once(*client()));
    ASSERT_TRUE(polled);
    EXPECT_TRUE(polled->replay_buffer_active);
    EXPECT_TRUE(polled->record_active);
    // Whole seconds, cut off: 61999 / 1000 gives 61.
    EXPECT_EQ(polled->record_secs, 61u);
    ASSERT_EQ(polled->outputs.size(), 1u);
    EXPECT_EQ(polled->outputs[0].name, "ndi_main");
    // The plugin's list was enough, so OBS is not asked for its own.
    EXPECT_TRUE(obs.requests_of("GetOutputList").empty());
}

TEST_F(Reports, AnOutputRoundWithoutTheRecordingsStateSendsNothing) {
    outputs_answer(obs, false);
    obs.on("GetOutputList", [](const Json&) { return FakeReply::ok({{"outputs", Json::array()}}); });
    connect();
    // Stream and replay buffer answered, yet the round yields nothing: a recording whose state is
    // unknown must not be shown as stopped.
    EXPECT_FALSE(run(obs::poll_outputs_once(*client())));
    EXPECT_EQ(obs.requests_of("GetOutputList").size(), 1u) << "no plugin: OBS's own output list";
}

TEST_F(Reports, ThePollerWaitsWhileOutputsArePausedAndEndsAfterFiveFailures) {
    outputs_answer(obs, false);
    connect();
    // Shared with the poller, so the test can lift the pause while the coroutine runs on the pool.
    auto paused = std::make_shared<std::atomic<bool>>(true);
    auto events = std::make_shared<obs::UiEventChannel>();
    // With 10 ms between rounds, five failures take a fraction of a second and the limits below
    // are only for slow machines.
    auto done = asio::co_spawn(pool,
                               obs::poll_output_status(client(), obs::UiEventSender(events), paused,
                                                       {std::chrono::milliseconds(10), std::chrono::milliseconds(10)}),
                               asio::use_future);
    // 300 ms would be enough for well over five rounds. Still running after that means the pause
    // holds the poller and doesn't count as a failure.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_TRUE(obs.requests_of("GetStreamStatus").empty()) << "paused: not one request";
    paused->store(false);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Each round fails on the refused recording, and the fifth in a row ends the coroutine, so
    // there is no sixth request.
    EXPECT_EQ(obs.requests_of("GetRecordStatus").size(), 5u);
}

// A figure that can't be used counts as full quality, so a strange answer never looks like a bad
// stream. Fractions and numbers written as text are such figures too; 0 and 100 are still valid.
TEST(StreamQuality, AScoreThatIsNoWholeNumberFrom0To100Counts100) {
    struct Case {
        Json figures;
        std::uint8_t score;
    };
    for (const auto& c : std::vector<Case>{{{{"score", 87}}, 87},
                                           {{{"score", 0}}, 0},
                                           {{{"score", 100}}, 100},
                                           {{{"score", 87.5}}, 100},
                                           {{{"score", 101}}, 100},
                                           {{{"score", -1}}, 100},
                                           {{{"score", "90"}}, 100},
                                           {Json::object(), 100}})
        EXPECT_EQ(int{obs::stream_quality_score(c.figures)}, int{c.score}) << c.figures.dump();
}

TEST_F(Reports, TheQualityComesBeforeTheStatisticsAndARefusalDropsOnlyIt) {
    obs.on("GetStats", [](const Json&) { return FakeReply::ok({{"cpuUsage", 3.5}}); });
    obs.on_vendor("korvane", "stream_quality", [](const Json&) { return FakeReply::ok({{"ok", true}, {"score", 90}}); });
    connect();
    // A channel of the test's own, separate from the handle's, so that only the messages of these
    // rounds are counted.
    auto events = std::make_shared<obs::UiEventChannel>();
    EXPECT_TRUE(run(obs::stats_round(client(), obs::UiEventSender(events))));
    auto seen = events->drain();
    // One round makes two messages, and the order matters: whoever handles the statistics already
    // has the quality that goes with them.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<ue::StreamQuality>(seen[0]));
    EXPECT_TRUE(std::holds_alternative<ue::ObsStatsSample>(seen[1]));
    // The request goes through, but the plugin says ok is false. Only the quality message is
    // missing then; the round still counts as a success.
    obs.on_vendor("korvane", "stream_quality", [](const Json&) { return FakeReply::ok({{"ok", false}}); });
    EXPECT_TRUE(run(obs::stats_round(client(), obs::UiEventSender(events))));
    seen = events->drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ue::ObsStatsSample>(seen[0]));
}

TEST_F(Reports, TheStatisticsPollerOutlastsFourFailuresAndEndsAtFive) {
    // Four refusals, one answer, then refusals for good: the answer resets the count, and the
    // poller ends on the fifth refusal after it.
    auto asked = std::make_shared<std::atomic<int>>(0);
    // The counter is raised before it is compared, so the fifth request is the one answered. It is
    // atomic because the answers run on the server's side while the test waits.
    obs.on("GetStats", [asked](const Json&) {
        return ++*asked == 5 ? FakeReply::ok({{"cpuUsage", 1.0}}) : FakeReply::refused(207, "not ready");
    });
    connect();
    auto events = std::make_shared<obs::UiEventChannel>();
    auto done = asio::co_spawn(pool, obs::poll_obs_stats(client(), obs::UiEventSender(events), std::chrono::milliseconds(10)),
                               asio::use_future);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Four refusals, one answer and five more refusals make ten. A count that wasn't reset would
    // have ended at six.
    EXPECT_EQ(obs.requests_of("GetStats").size(), 10u);
    EXPECT_EQ(events_of<ue::ObsStatsSample>(events->drain()).size(), 1u);
}

// The connection's pollers let go of a closed connection at once, paused outputs too, rather
// than holding it through their rounds (here 5 s apart) until five have failed.
TEST_F(Reports, ThePollersLetGoOfAClosedConnectionAtTheirFirstFailure) {
    connect();
    auto events = std::make_shared<obs::UiEventChannel>();
    // Keeps the client that is about to be closed, so that both pollers get this very connection.
    const auto closed = client();
    closed->close();
    const auto paused = std::make_shared<std::atomic<bool>>(true);
    // Far longer than the 2 s allowed below. A poller that waited for even one more round would
    // miss the limit, so being ready in time means it ended at its first failure.
    constexpr auto rounds_apart = std::chrono::seconds(5);
    auto stats = asio::co_spawn(pool, obs::poll_obs_stats(closed, obs::UiEventSender(events), rounds_apart),
                                asio::use_future);
    // Paused for the whole check: the output poller makes no requests then, so it has to notice
    // the closed connection while it waits.
    auto outputs = asio::co_spawn(
        pool, obs::poll_output_status(closed, obs::UiEventSender(events), paused, {rounds_apart, std::chrono::milliseconds(20)}),
        asio::use_future);
    EXPECT_EQ(stats.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the statistics poller";
    EXPECT_EQ(outputs.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the output poller";
    paused->store(false);  // else a poller that failed the test would wait on it for good
    // A closed connection is no news to the window: neither poller leaves a message behind.
    EXPECT_TRUE(events->drain().empty());
}

TEST(SettingsAudit, ValuesAsText) {
    EXPECT_EQ(obs::volume_text(1.0f), "1");
    EXPECT_EQ(obs::volume_text(0.5f), "0.5");
    // As a double, 0.7f is 0.69999998..., so the text has to be made at float precision to show
    // what the user set.
    EXPECT_EQ(obs::volume_text(0.7f), "0.7");
    // Off appears under OBS's word for it, so the expected value and OBS's answer read alike.
    EXPECT_EQ(obs::monitoring_text(show::AudioMonitor::Off), "None");
    EXPECT_EQ(obs::monitoring_text(show::AudioMonitor::MonitorAndOutput), "MonitorAndOutput");
}

TEST_F(Reports, TheAuditComparesWhatOBSAnswersAndDropsAFailedRequest) {
    // No "looping" among the settings: an absent value is compared as false and differs from the
    // true expected below.
    obs.on("GetInputSettings", [](const Json&) { return FakeReply::ok({{"inputSettings", {{"local_file", "/m/a.mp4"}}}}); });
    // 0.995 against an expected 1.0 is a difference of 0.005, small enough to pass as equal.
    obs.on("GetInputVolume", [](const Json&) { return FakeReply::ok({{"inputVolumeMul", 0.995}}); });
    obs.on("GetInputAudioMonitorType", [](const Json&) { return FakeReply::refused(600, "No source"); });
    obs.on("GetInputMute", [](const Json&) { return FakeReply::ok({{"inputMuted", true}}); });
    connect();
    obs::ShotInputSettings expected;
    expected.input = "Clip";
    expected.file = "/m/a.mp4";
    expected.looping = true;
    expected.gain = 1.0f;
    auto found = run(obs::audit_input_settings(*client(), expected));
    std::vector<std::string> lines;
    // Flattened to one line each, so that a single comparison checks input, key, both values and
    // the order.
    for (const auto& d : found) lines.push_back(d.input + " " + d.key + " " + d.expected + " " + d.actual);
    // No "clear_on_media_end": no hold_last_frame comparison; 0.995 is within the volume's slack; the
    // refused monitoring request compares nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{"Clip looping true false", "Clip muted false true"}));
}

TEST_F(Reports, DriftReportsOnlyWhatOBSCouldAnswer) {
    obs.on("GetInputSettings", [](const Json& data) {
        // Both inputs share this answer, and the name in the request decides which of them can't
        // be read.
        if (data.value("inputName", "") == "Gone") return FakeReply::refused(600, "No source");
        // clear_on_media_end false is the reverse of holding the last frame, so it agrees with
        // hold_last_frame true. looping is left at its default below and is the one difference.
        return FakeReply::ok({{"inputSettings", {{"looping", true}, {"clear_on_media_end", false}}}});
    });
    obs.on("GetInputVolume", [](const Json&) { return FakeReply::ok({{"inputVolumeMul", 1.0}}); });
    obs.on("GetInputAudioMonitorType", [](const Json&) { return FakeReply::ok({{"monitorType", "OBS_MONITORING_TYPE_NONE"}}); });
    obs.on("GetInputMute", [](const Json&) { return FakeReply::ok({{"inputMuted", false}}); });
    connect();
    std::vector<obs::ShotInputSettings> expected(2);
    expected[0].input = "Clip";
    expected[0].hold_last_frame = true;
    expected[0].monitor = show::AudioMonitor::Off;
    // "Gone" gets the same expectations as "Clip", so it would show the same drift if its failed
    // request were taken as an answer.
    expected[1] = expected[0];
    expected[1].input = "Gone";
    obs::check_shot_drift(*connected.handle, expected);
    auto seen = connected.collect_until([](const auto& events) { return !events_of<ue::InputSettingsDrift>(events).empty(); });
    auto drift = events_of<ue::InputSettingsDrift>(seen);
    ASSERT_EQ(drift.size(), 1u);
    // Only the entry of "Clip" is there; the refused input neither adds one nor holds back the
    // message.
    ASSERT_EQ(drift[0].entries.size(), 1u) << "an input OBS can't read is not drift";
    EXPECT_EQ(drift[0].entries[0].input, "Clip");
    EXPECT_EQ(drift[0].entries[0].setting, "looping");
    EXPECT_EQ(drift[0].entries[0].in_obs, "true");
    EXPECT_EQ(drift[0].entries[0].in_show, "false");
}

TEST(OutputSettings, AProfileNumberIsPlainDigits) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::uint32_t> number;
    };
    // Spaces around the number and a leading plus are accepted. 4294967295 is the largest 32-bit
    // value; one more gives nothing instead of wrapping to 0, and a trailing letter refuses the
    // whole text.
    for (const auto& c : std::vector<Case>{{" 6000 ", 6000u},
                                           {"+2500", 2500u},
                                           {"4294967295", 4294967295u},
                                           {"4294967296", std::nullopt},
                                           {"-1", std::nullopt},
                                           {"6000k", std::nullopt},
                                           {"", std::nullopt},
                                           {std::nullopt, std::nullopt}})
        EXPECT_EQ(obs::parse_setting_number(c.text), c.number) << c.text.value_or("(none)");
}

// The output mode decides which parameters are read, and those of the other mode stay empty even
// though the server would answer for them.
TEST_F(Reports, OutputSettingsReadTheModesOwnParameters) {
    std::string mode = "Simple";
    // mode is captured by reference, so changing it between two reads changes the answer without
    // scripting it again.
    obs.on("GetProfileParameter", [&mode](const Json& data) {
        const auto name = data.value("parameterName", "");
        if (name == "Mode") return FakeReply::ok({{"parameterValue", mode}, {"defaultParameterValue", "Simple"}});
        // All names but VBitrate get "x", so a value in the wrong field would stand out.
        return FakeReply::ok({{"parameterValue", name == "VBitrate" ? "6000" : "x"}, {"defaultParameterValue", nullptr}});
    });
    connect();
    // Each read gets a fresh channel, so the second can't pick up the message of the first.
    auto read = [&] {
        auto channel = std::make_shared<obs::UiEventChannel>();
        run(obs::read_output_settings(*client(), obs::UiEventSender(channel)));
        auto settings = events_of<ue::OutputSettings>(channel->drain());
        EXPECT_EQ(settings.size(), 1u);
        // EXPECT_EQ doesn't end the lambda, so an empty result has to be caught before [0].
        return settings.empty() ? ue::OutputSettings{} : settings[0];
    };
    auto simple = read();
    EXPECT_EQ(simple.video_bitrate, "6000");
    EXPECT_FALSE(simple.adv_encoder);
    mode = "Advanced";
    auto advanced = read();
    // The bitrate of the simple mode is gone after the change, although the server still has
    // "6000" for it.
    EXPECT_FALSE(advanced.video_bitrate);
    EXPECT_EQ(advanced.adv_encoder, "x");
}

// Two limits side by side: media polls are held to a number of open requests, stills to batches
// sent at intervals. Both run on one connection, so neither may hold up the other.
TEST_F(Reports, MediaPollsKeepFourInFlightAndStillsGoABatchAtATime) {
    // With no answer coming, each request keeps its place for good, and the number that arrives is
    // the limit itself.
    obs.on("GetMediaInputStatus", [](const Json&) { return FakeReply::never_answer(); });
    obs.on("GetSourceScreenshot", [](const Json&) { return FakeReply::refused(600, "no picture"); });
    connect();
    connected.handle->poll_media_status({"a", "b", "c", "d", "e", "f"});
    std::vector<obs::SourceStillWanted> sources;
    // The <= makes one source more than fits in a batch, so a second batch is needed for the last
    // one.
    for (std::size_t i = 0; i <= obs::stills_per_batch; ++i) sources.push_back({"s" + std::to_string(i), false});
    obs::request_source_stills(*connected.handle, sources);
    ASSERT_TRUE(obs.wait_for_requests(4, std::chrono::seconds(10), "GetMediaInputStatus"));
    // The stills get through while all four media requests are still open.
    ASSERT_TRUE(obs.wait_for_requests(sources.size(), std::chrono::seconds(10), "GetSourceScreenshot"));
    // The fifth media request waits for answers that never come.
    EXPECT_FALSE(obs.wait_for_requests(5, std::chrono::milliseconds(500), "GetMediaInputStatus"));
    // A batch's stills go as one message, not one each, and the next batch keeps the pace.
    auto stills = obs.requests_of("GetSourceScreenshot");
    ASSERT_EQ(stills.size(), sources.size());
    EXPECT_NE(stills[0].batch, 0u);
    // The batch number tells which stills came in one message: the first stills_per_batch share
    // it, and the one left over has another.
    for (std::size_t i = 0; i < obs::stills_per_batch; ++i) EXPECT_EQ(stills[i].batch, stills[0].batch) << i;
    EXPECT_NE(stills.back().batch, stills[0].batch);
    // The pace is counted from when the first batch was sent, which may reach OBS late on a busy
    // machine; without it the next batch would follow the first's answer within milliseconds.
    EXPECT_GE(stills.back().at - stills[0].at, obs::still_batch_interval / 2);
}
