// The handle's plugin and page requests against a scripted obs-websocket server: the data each
// sends and how each reads the plugin's answers, including a plugin that isn't loaded at all.
#include "obs/companion_config.h"
#include "obs/plugin_commands.h"
#include "obs/render_probe.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

using namespace test_support;
using Json = nlohmann::json;
namespace ue = obs::ui_event;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own scripted server, no
// vendor answers and no connection. A test scripts answers with `obs.on_vendor`, calls
// `connect()`, issues a request, then checks both ends: `wait_for` for the events the handle
// reported, `sent` for the data that reached the server.
struct PluginCommands : ::testing::Test {
    FakeObsServer obs;
    // Declared after `obs` so that it is destroyed first: the handle goes while the server it
    // talks to still exists.
    ConnectedHandle connected;

    // Left to the test body, so that answers can be scripted before the handle connects. Answers
    // may also be added on a live connection.
    void connect() { connected = connect_scripted_handle(obs); }
    // The requestData of every CallVendorRequest to `vendor` of `type`.
    std::vector<Json> sent(const std::string& vendor, const std::string& type) {
        std::vector<Json> out;
        // Keeps the order in which the server lists the requests, so `.at(0)` is the first one of
        // that type. A matching request must carry "requestData": the const `[]` lookup has no
        // fallback for a missing key. Requests sent without data have to be read from
        // `requests_of` directly.
        for (const auto& r : obs.requests_of("CallVendorRequest"))
            if (r.data.value("vendorName", "") == vendor && r.data.value("requestType", "") == type)
                out.push_back(r.data["requestData"]);
        return out;
    }
    // Returns the events of type `T` from one round of collecting; events of other types gathered
    // in that round are dropped. The wait can also end by time, with fewer than `n`, so callers
    // check the size before they index.
    template <class T>
    std::vector<T> wait_for(std::size_t n) {
        auto seen = connected.collect_until([n](const auto& events) { return events_of<T>(events).size() >= n; });
        return events_of<T>(seen);
    }
};

}  // namespace

// Only an explicit `"ok": false` counts as a failure: the empty object in the last case reports
// none. A failure without "error" gets the stock text "no reason given". Each answer, failed or
// not, also proves that the plugin is there.
TEST_F(PluginCommands, MixSourcesReadTheAnswerItsOwnWay) {
    struct Case {
        Json reply;
        std::vector<std::optional<std::string>> failures;  // PluginRequestFailed texts
    };
    const std::vector<Case> cases = {
        {{{"ok", true}}, {}},
        {{{"ok", false}}, {"no reason given"}},
        {{{"ok", false}, {"error", "no such bus"}}, {"no such bus"}},
        {Json::object(), {}},
    };
    std::size_t next = 0;
    // Reads `next` by reference when the request arrives. This stays in step because the loop
    // collects the events of one answer before it moves on to the next case.
    obs.on_vendor("korvane", "set_mix_sources", [&](const Json&) { return FakeReply::ok(cases[next].reply); });
    connect();
    for (; next < cases.size(); ++next) {
        // The first round sends an empty list and the later ones two names, which gives both forms
        // of "source_names" checked at the end.
        obs::set_mix_sources(*connected.handle, "preview", next == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Mic", "Song"});
        const auto want = cases[next].failures.size();
        // Both conditions are needed. With `want` 0 the failure count is met from the start, so
        // the CompanionPluginMissing event is what shows that the answer was handled; with `want`
        // 1 the wait also covers the failure.
        auto seen = connected.collect_until([want](const auto& events) {
            return !events_of<ue::CompanionPluginMissing>(events).empty() &&
                   events_of<ue::PluginRequestFailed>(events).size() >= want;
        });
        auto missing = events_of<ue::CompanionPluginMissing>(seen);
        ASSERT_EQ(missing.size(), 1u) << cases[next].reply.dump();
        // The event is sent for a present plugin too, with `missing` false, and even when the
        // plugin answered `"ok": false`.
        EXPECT_FALSE(missing[0].missing);
        std::vector<std::optional<std::string>> failures;
        for (auto& f : events_of<ue::PluginRequestFailed>(seen)) {
            EXPECT_EQ(f.request, "set_mix_sources");
            failures.push_back(f.error);
        }
        EXPECT_EQ(failures, cases[next].failures) << cases[next].reply.dump();
    }
    auto requests = sent("korvane", "set_mix_sources");
    ASSERT_EQ(requests.size(), cases.size());
    // An empty list is still sent, as an empty string rather than a missing key. Several names are
    // joined with a comma and no space.
    EXPECT_EQ(requests[0], (Json{{"bus_id", "preview"}, {"source_names", ""}}));
    EXPECT_EQ(requests[1], (Json{{"bus_id", "preview"}, {"source_names", "Mic,Song"}}));
}

// Two refusals by OBS are told apart: 600, for a vendor it doesn't know, becomes
// CompanionPluginMissing, while 702 becomes an ordinary Error.
TEST_F(PluginCommands, MixSourcesWithoutThePluginSayItIsMissing) {
    connect();  // no "korvane" vendor: OBS answers 600
    obs::set_mix_sources(*connected.handle, "preview", {"Mic"});
    auto missing = wait_for<ue::CompanionPluginMissing>(1);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0].missing);
    // A refusal of another kind is an error with the row's label.
    obs.on_vendor("korvane", "set_mix_sources", [](const Json&) { return FakeReply::refused(702, "busy"); });
    obs::set_mix_sources(*connected.handle, "preview", {"Mic"});
    auto errors = wait_for<ue::Error>(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.starts_with("set mix sources: ")) << errors[0].text;
}

// The input name picks the scripted answer, so that one connection covers success, a failure
// without a reason and, for mono, a failure with one.
TEST_F(PluginCommands, MonoAndMicCheckAnswers) {
    obs.on_vendor("korvane", "mono", [](const Json& data) {
        if (data.value("input_name", "") == "Mic") return FakeReply::ok({{"ok", true}, {"mono", true}});
        if (data.value("input_name", "") == "Quiet") return FakeReply::ok({{"ok", false}});
        return FakeReply::ok({{"ok", false}, {"error", "no such input"}});
    });
    obs.on_vendor("korvane", "probe_input", [](const Json& data) {
        if (data.value("input_name", "") == "Mic") return FakeReply::ok({{"ok", true}, {"probe_id", 7}});
        return FakeReply::ok({{"ok", false}});
    });
    connect();
    obs::set_mono(*connected.handle, "Mic", true);
    auto mono = wait_for<ue::MonoResult>(1);
    obs::set_mono(*connected.handle, "Quiet", false);
    auto more = wait_for<ue::MonoResult>(1);
    obs::set_mono(*connected.handle, "Gone", false);
    auto last = wait_for<ue::MonoResult>(1);
    ASSERT_EQ(mono.size() + more.size() + last.size(), 3u);
    EXPECT_EQ(mono[0].mono, true);
    EXPECT_EQ(mono[0].error, std::nullopt);
    // `mono` holds what the plugin answered, not what was asked: "Quiet" was asked for false, yet
    // the result stays empty because the reply had no such field.
    EXPECT_EQ(more[0].mono, std::nullopt);
    EXPECT_EQ(more[0].error, "no answer");
    EXPECT_EQ(last[0].error, "no such input");
    EXPECT_EQ(sent("korvane", "mono").at(0), (Json{{"input_name", "Mic"}, {"mono", true}}));

    // The last argument asks for the long check. It comes back as `long_check` in the result,
    // whether or not the check started.
    obs::probe_microphone(*connected.handle, "Mic", true);
    auto started = wait_for<ue::MicCheckStarted>(1);
    obs::probe_microphone(*connected.handle, "Other", false);
    auto refused = wait_for<ue::MicCheckStarted>(1);
    ASSERT_EQ(started.size() + refused.size(), 2u);
    EXPECT_EQ(started[0].probe_id, 7u);
    EXPECT_TRUE(started[0].long_check);
    EXPECT_EQ(refused[0].error, "the Companion Plugin could not start the check");
    EXPECT_FALSE(refused[0].long_check);
    // The long check asks for its 8 s window; the short one leaves the window to the plugin.
    EXPECT_EQ(sent("korvane", "probe_input").at(0), (Json{{"input_name", "Mic"}, {"window_ms", 8000}}));
    // The whole object is compared, so a "window_ms" key of any value would fail here.
    EXPECT_EQ(sent("korvane", "probe_input").at(1), (Json{{"input_name", "Other"}}));
}

// With no vendor scripted, the reason arrives inside the result event of the request itself. The
// texts are compared only up to the opening bracket, after which the detail follows.
TEST_F(PluginCommands, MicCheckAndFeedWithoutThePluginSayWhy) {
    connect();
    obs::probe_microphone(*connected.handle, "Mic", true);
    auto started = wait_for<ue::MicCheckStarted>(1);
    ASSERT_EQ(started.size(), 1u);
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(started[0].error);
    EXPECT_TRUE(started[0].error->starts_with("the Companion Plugin has no mic check (")) << *started[0].error;
    obs::start_video_feed(*connected.handle, {});
    auto feed = wait_for<ue::VideoFeedResult>(1);
    ASSERT_EQ(feed.size(), 1u);
    ASSERT_TRUE(feed[0].error);
    EXPECT_TRUE(feed[0].error->starts_with("the Companion Plugin couldn't be asked (")) << *feed[0].error;
}

// The width picks the answer: 640 is accepted and the other ask, 320, is refused with "no view".
TEST_F(PluginCommands, FeedStartSendsTheAskAndReportsTheAnswer) {
    obs.on_vendor("korvane", "start_video_feed", [](const Json& data) {
        if (data.value("width", 0) == 640) return FakeReply::ok({{"ok", true}});
        return FakeReply::ok({{"ok", false}, {"error", "no view"}});
    });
    connect();
    obs::start_video_feed(*connected.handle, {.width = 640, .height = 360, .portrait = true});
    auto ok = wait_for<ue::VideoFeedResult>(1);
    obs::start_video_feed(*connected.handle, {.width = 320, .height = 180});
    auto failed = wait_for<ue::VideoFeedResult>(1);
    ASSERT_EQ(ok.size() + failed.size(), 2u);
    EXPECT_EQ(ok[0].error, std::nullopt);
    EXPECT_EQ(failed[0].error, "no view");
    auto request = sent("korvane", "start_video_feed").at(0);
    EXPECT_EQ(request["portrait"], true);
    // The test set neither this path nor the transport below; both are filled in on the handle's
    // side.
    EXPECT_EQ(request["program_path"], "view");
    EXPECT_EQ(request["transport"], "shm");
}

TEST_F(PluginCommands, PageEventsGoToTheBrowserPlugin) {
    obs.on_vendor("obs-browser", "emit_event", [](const Json&) { return FakeReply::ok(Json::object()); });
    connect();
    obs::emit_boxes_event(*connected.handle, Json{{"g1", {{"w", 640}, {"h", 360}}}});
    obs::emit_ladder_event(*connected.handle, 2);
    obs::emit_browser_event(*connected.handle, "scroll-1", "start", std::nullopt);
    // The wait is on the server's side, by counting arrived requests, since the test looks for no
    // UI event from these calls.
    ASSERT_TRUE(obs.wait_for_requests(3, std::chrono::seconds(10), "CallVendorRequest"));
    auto events = sent("obs-browser", "emit_event");
    ASSERT_EQ(events.size(), 3u);
    // Keyed by event name, so the checks don't depend on the order in which the three requests
    // arrived.
    std::map<std::string, Json> by_name;
    for (auto& e : events) by_name[e["event_name"]] = e["event_data"];
    // The guest director page reads the box sizes from "sizes".
    EXPECT_EQ(by_name["korvane-boxes"], (Json{{"sizes", {{"g1", {{"w", 640}, {"h", 360}}}}}}));
    EXPECT_EQ(by_name["korvane-ladder"], (Json{{"rung", 2}}));
    // A value that isn't given is sent as an explicit null, not left out.
    EXPECT_EQ(by_name["korvane-scroll"], (Json{{"id", "scroll-1"}, {"cmd", "start"}, {"value", nullptr}}));
}

// The scripted kind list has neither a browser source nor xshm_input, and the verdict is reached
// from that list: no input is created to try it out.
TEST_F(PluginCommands, RenderCheckOnAnObsWithoutBrowserSources) {
    obs.on("GetInputKindList", [](const Json&) { return FakeReply::ok({{"inputKinds", {"color_source_v3", "image_source"}}}); });
    connect();
    obs::probe_browser_rendering(*connected.handle);
    auto result = wait_for<ue::BrowserProbeResult>(1);
    ASSERT_EQ(result.size(), 1u);
    // Nor has it OBS's X screen capture, which Korvane's own windows would be shown with.
    EXPECT_EQ(result[0].shown_by, obs::PagesShownBy::Nobody);
    EXPECT_TRUE(result[0].detail.starts_with(obs::no_browser_source_verdict)) << result[0].detail;
    EXPECT_NE(result[0].detail.find("this OBS has no X screen capture (xshm_input)."), std::string::npos)
        << result[0].detail;
    EXPECT_TRUE(obs.requests_of("CreateInput").empty());
}

// A suite name of its own, because GoogleTest doesn't let TEST and TEST_F share one.
TEST(PluginCommandsUnconnected, ReportOrStaySilentAsEachSays) {
    auto [handle, events] = obs::ObsHandle::create();
    obs::set_mix_sources(*handle, "preview", {});
    obs::set_mono(*handle, "Mic", true);
    obs::probe_microphone(*handle, "Mic", true);
    obs::start_video_feed(*handle, {});
    obs::emit_ladder_event(*handle, 1);
    obs::probe_browser_rendering(*handle);
    // Without a client nothing is started: the reports, if any, are already sent.
    auto seen = events->drain();
    auto errors = events_of<ue::Error>(seen);
    EXPECT_EQ(errors.size(), 2u);  // the mix bus and the render check
    // The total equals the number of errors, so the other four calls left no event of any kind.
    EXPECT_EQ(seen.size(), 2u);
}

// What the plugin reads of OBS's configuration: the renderer and the NDI outputs, asked without
// data (obs-websocket 5.1 refuses an empty object), each field unknown where it did not answer.
TEST_F(PluginCommands, CompanionConfigurationIsReadOnlyAndKeepsWhatWasNotAnsweredUnknown) {
    obs.on_vendor("korvane", "renderer", [](const Json&) { return FakeReply::ok({{"ok", true}, {"renderer", "OpenGL"}, {"changed", false}}); });
    // The two outputs get opposite values, so that swapped fields would show.
    obs.on_vendor("korvane", "ndi_outputs", [](const Json&) { return FakeReply::ok({{"ok", true}, {"main", false}, {"preview", true}}); });
    connect();
    obs::read_companion_config(*connected.handle);
    auto read = wait_for<ue::CompanionConfig>(1);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].renderer, "OpenGL");
    EXPECT_EQ(read[0].ndi_main, false);
    EXPECT_EQ(read[0].ndi_preview, true);
    // Built from the raw requests because `sent` needs "requestData", which these must not have.
    // The comparison also fixes the order: the renderer first, then the NDI outputs.
    std::vector<std::string> asked;
    for (const auto& r : obs.requests_of("CallVendorRequest")) {
        asked.push_back(r.data.value("requestType", ""));
        EXPECT_FALSE(r.data.contains("requestData")) << "a question writes nothing: " << r.data.dump();
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"renderer", "ndi_outputs"}));

    // A refusal and a reply without its fields read as unknown.
    const auto config = obs::companion_config_of(Json{{"ok", false}, {"error", "no app config"}}, Json{{"ok", true}});
    EXPECT_FALSE(config.renderer);
    EXPECT_FALSE(config.ndi_main);
    // No reply at all, to either question, is accepted and leaves the field unknown as well.
    EXPECT_FALSE(obs::companion_config_of(std::nullopt, std::nullopt).ndi_preview);
}
