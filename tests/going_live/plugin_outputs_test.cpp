// The companion plugin's outputs through ObsHandle, against a scripted obs-websocket server: the
// request each command sends, the reply rules of the start requests, the status read with its
// defaults, and a destination test taken out of OBS.
#include "obs/obs_handle.h"
#include "obs/plugin_outputs.h"
#include "support/scripted_handle.h"

#include <gtest/gtest.h>

using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

TEST(PluginOutputStartReplies, Table) {
    struct Case {
        const char* request;
        std::optional<std::string> undelivered;
        Json reply;
        std::optional<std::string> error;
    };
    // Only a boolean true in ok counts as success; the string "true" does not. The error text is
    // passed on if it is a string, even an empty one, and otherwise a stock sentence stands in.
    // When the request was not delivered, the result is built from the reason, and the hint at the
    // end depends on which request it was.
    const std::vector<Case> cases = {
        {"start_portrait_out", std::nullopt, {{"ok", true}}, std::nullopt},
        {"start_portrait_out", std::nullopt, {{"ok", false}}, "the Companion Plugin didn't say why"},
        {"start_portrait_out", std::nullopt, {{"ok", false}, {"error", 5}}, "the Companion Plugin didn't say why"},
        {"start_site_out", std::nullopt, {{"error", "busy"}}, "busy"},
        {"start_site_out", std::nullopt, {{"ok", false}, {"error", ""}}, ""},
        {"start_site_out", std::nullopt, {{"ok", "true"}}, "the Companion Plugin didn't say why"},
        {"start_portrait_out", "timed out", Json(), "the Companion Plugin couldn't be asked (timed out); is it installed?"},
        {"start_site_out", "timed out", Json(), "the Companion Plugin couldn't be asked (timed out); it may need updating"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(obs::output_start_error(c.request, c.undelivered, c.reply), c.error) << c.request << " " << c.reply.dump();
}

TEST(PluginOutputStatus, MissingOrOddValuesReadAsTheirDefaults) {
    // A value counts only if it has the right type: "yes" is no boolean and 2.5 no integer, so
    // both fall back, while -4 is an integer and is kept as it is. reconnecting and last_error are
    // absent and take their defaults.
    auto s = obs::read_output_status("portrait", Json{{"active", "yes"}, {"frames", -4}, {"dropped", 2.5}, {"bytes", 10}});
    EXPECT_EQ(s.name, "portrait");
    EXPECT_TRUE(s.known);
    EXPECT_FALSE(s.active);
    EXPECT_FALSE(s.reconnecting);
    EXPECT_EQ(s.frames, -4);
    EXPECT_EQ(s.dropped, 0);
    EXPECT_EQ(s.bytes, 10);
    EXPECT_EQ(s.last_error, "");
}

struct PluginOutputs : ::testing::Test {
    // Declared before connected, so the server is destroyed after the handle that talks to it.
    FakeObsServer obs;
    ConnectedHandle connected;

    void SetUp() override {
        // The replies are scripted before the handle connects, so no request can arrive ahead of
        // its answer.
        obs.on_vendor("korvane", "start_portrait_out", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        obs.on_vendor("korvane", "start_site_out",
                      [](const Json&) { return FakeReply::ok({{"ok", false}, {"error", "no such share"}}); });
        obs.on_vendor("korvane", "stop_portrait_out", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        connected = connect_scripted_handle(obs);
    }
    // The plugin commands tested here travel as CallVendorRequest, so they are told apart by the
    // requestType inside the data; the result is the inner requestData alone, in the order
    // recorded.
    std::vector<Json> vendor(const std::string& type) {
        std::vector<Json> out;
        for (const auto& r : obs.requests_of("CallVendorRequest"))
            if (r.data.value("requestType", "") == type) out.push_back(r.data["requestData"]);
        return out;
    }
};

TEST_F(PluginOutputs, StartsAnswerWithPluginOutputStartedAndSendTheirData) {
    connected.handle->start_portrait_output("test-landscape", "rtmp://h/app", "k1", "Korvane Test · Landscape", 1920, 1080, 4500);
    connected.handle->start_site_output("site-x-wide", "obs", "rtmp://h2/app", "k2");
    // The start calls give their outcome as events, not as return values, so the events are
    // collected before the requests are read.
    auto events = connected.settle();
    std::vector<std::pair<std::string, std::optional<std::string>>> started;
    for (auto& e : events)
        if (auto* s = std::get_if<obs::ui_event::PluginOutputStarted>(&e)) started.emplace_back(s->id, s->error);
    EXPECT_EQ(started, (decltype(started){{"test-landscape", std::nullopt}, {"site-x-wide", "no such share"}}));
    // JSON objects compare by key, so the order written here doesn't matter.
    EXPECT_EQ(vendor("start_portrait_out").at(0),
              (Json{{"id", "test-landscape"}, {"server", "rtmp://h/app"}, {"key", "k1"}, {"bitrate", 4500},
                    {"width", 1920}, {"height", 1080}, {"scene", "Korvane Test · Landscape"}}));
    EXPECT_EQ(vendor("start_site_out").at(0),
              (Json{{"id", "site-x-wide"}, {"share", "obs"}, {"server", "rtmp://h2/app"}, {"key", "k2"}}));
}

TEST_F(PluginOutputs, EndingATestWhoseScenesAreGoneOnlyStopsItsOutputs) {
    obs.on("GetSceneList", [](const Json&) { return FakeReply::ok({{"scenes", Json::array({{{"sceneName", "Korvane A"}}})}}); });
    connected.handle->end_test_output({"test-landscape", "test-portrait"},
                                      {"Korvane Test · Landscape", "Korvane Test · Portrait"}, true);
    // The requests go out after the call, so the test waits for the scene list; the 200 ms that
    // follow leave room for an unwanted removal or log line to show up.
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetSceneList"));
    auto events = drain_for(*connected.events, 200ms);
    ASSERT_EQ(vendor("stop_portrait_out").size(), 2u);
    EXPECT_EQ(vendor("stop_portrait_out")[1], (Json{{"id", "test-portrait"}}));
    EXPECT_TRUE(obs.requests_of("RemoveScene").empty());
    EXPECT_TRUE(events.empty()) << "no log line";
}

TEST_F(PluginOutputs, EndingATestTakesItsScenesAndInputsOutOfOBS) {
    obs.on("GetSceneList", [](const Json&) {
        return FakeReply::ok({{"scenes", Json::array({{{"sceneName", "Korvane Test · Portrait"}}})}});
    });
    obs.on("GetSceneItemList", [](const Json&) {
        return FakeReply::ok({{"sceneItems", Json::array({{{"sceneItemId", 3}, {"sourceName", "Korvane test P clock"}}})}});
    });
    for (const char* ok : {"RemoveSceneItem", "RemoveInput", "RemoveScene"}) obs.on(ok, [](const Json&) { return FakeReply::ok(); });
    connected.handle->end_test_output({}, {"Korvane Test · Landscape", "Korvane Test · Portrait"}, true);
    // Waiting for the log line means the removals have been requested by the time they are
    // compared.
    auto events = connected.collect_until([](const std::vector<obs::UiEvent>& all) { return !all.empty(); });
    // No output ids were given, so the full list holds no plugin call. Only the Portrait scene is
    // in OBS, and it is emptied before it goes: the item, its input, then the scene.
    EXPECT_EQ(obs.request_types(),
              (std::vector<std::string>{"GetSceneList", "GetSceneItemList", "RemoveSceneItem", "RemoveInput", "RemoveScene"}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<obs::ui_event::Log>(events[0]).text,
              "Took \"Korvane Test · Portrait\" out of OBS: nothing needs it now.");
}
