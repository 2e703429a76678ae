// The live-update worker against a scripted obs-websocket server.
#include "obs/obs_handle.h"
#include "support/scripted_handle.h"
#include "support/ui_event_texts.h"

#include <gtest/gtest.h>

#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using json = nlohmann::json;
namespace lu = obs::live_update;

namespace {

// Fixture for batches sent through the live-update worker. Scripted replies depend on the source
// or input name in a request, so a test picks success or refusal by the name it uses. The server
// is declared before the connected handle, so it is destroyed after it and outlives the
// connection.
struct LiveUpdates : ::testing::Test {
    FakeObsServer obs;
    ConnectedHandle connected;
    obs::ObsHandle* handle = nullptr;
    std::set<std::string> filters_of_slide;  // the "Opacity" filters OBS has, by source

    void SetUp() override {
        connected = connect_scripted_handle(obs);
        // Borrowed pointer: the handle belongs to `connected` and lives as long as the fixture.
        handle = connected.handle.get();

        // Refuses with the same code, 600, as the missing input below. The tests expect the worker
        // to swallow it for an opacity step but report it for a file step.
        obs.on("SetSourceFilterSettings", [](const json& data) {
            if (data.value("sourceName", "") == "no filter") return FakeReply::refused(600, "No filter was found.");
            return FakeReply::ok();
        });
        obs.on("GetSourceFilterList", [](const json& data) {
            json filters = json::array();
            if (data.value("sourceName", "") == "has filter")
                filters.push_back({{"filterName", "Opacity"}, {"filterKind", "color_filter_v2"}});
            return FakeReply::ok({{"filters", filters}});
        });
        obs.on("CreateSourceFilter", [](const json&) { return FakeReply::ok(); });
        obs.on("SetInputSettings", [](const json& data) {
            if (data.value("inputName", "") == "missing") return FakeReply::refused(600, "No source was found.");
            return FakeReply::ok();
        });
        // Must come last: requests made while connecting would otherwise count towards
        // wait_for_requests and shift the indexes the tests use.
        obs.clear_requests();
    }

    std::vector<std::string> sent() {
        std::vector<std::string> out;
        // dump() writes object keys in alphabetical order, so the expected strings are sorted
        // whatever order the worker built them in.
        for (auto& r : obs.requests()) out.push_back(r.type + " " + r.data.dump());
        return out;
    }
    std::vector<std::string> errors() { return drain_error_texts(*connected.events); }
};

}  // namespace

TEST_F(LiveUpdates, OpacityIsClampedAndAMissingFilterIsNoError) {
    // Values outside 0 to 1 are pulled to the nearer end: 1.5 goes out as 1.0 and -0.2 as 0.0,
    // while 0.5 passes unchanged.
    handle->send_live_updates({lu::SetOpacity{"slide", 1.5f}, lu::SetOpacity{"slide", -0.2f}, lu::SetOpacity{"no filter", 0.5f}});
    ASSERT_TRUE(obs.wait_for_requests(3, 5s));
    // The wait above ends when the third request arrives. The pause leaves time for its refusal to
    // become an error text, or for a surplus request to show up.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"(SetSourceFilterSettings {"filterName":"Opacity","filterSettings":{"opacity":1.0},"overlay":true,"sourceName":"slide"})",
                          R"(SetSourceFilterSettings {"filterName":"Opacity","filterSettings":{"opacity":0.0},"overlay":true,"sourceName":"slide"})",
                          R"(SetSourceFilterSettings {"filterName":"Opacity","filterSettings":{"opacity":0.5},"overlay":true,"sourceName":"no filter"})",
                      }));
    EXPECT_TRUE(errors().empty());
}

TEST_F(LiveUpdates, EnsureOpacityFilterCreatesItOnlyWhenMissing) {
    // For "slide" the filter list comes back empty, so the ensure step costs two requests, a
    // lookup and a creation. With the two opacity steps that makes four, and the lookup for "has
    // filter" is the fifth.
    handle->send_live_updates({lu::EnsureOpacityFilter{"slide"}, lu::SetOpacity{"slide", 0.0f}, lu::Wait{100ms},
                               lu::SetOpacity{"slide", 1.0f}});
    handle->send_live_updates({lu::EnsureOpacityFilter{"has filter"}});
    ASSERT_TRUE(obs.wait_for_requests(5, 5s));
    std::this_thread::sleep_for(50ms);
    auto requests = obs.requests();
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          R"(GetSourceFilterList {"sourceName":"slide"})",
                          R"(CreateSourceFilter {"filterKind":"color_filter_v2","filterName":"Opacity","filterSettings":{"opacity":1.0},"sourceName":"slide"})",
                          R"(SetSourceFilterSettings {"filterName":"Opacity","filterSettings":{"opacity":0.0},"overlay":true,"sourceName":"slide"})",
                          R"(SetSourceFilterSettings {"filterName":"Opacity","filterSettings":{"opacity":1.0},"overlay":true,"sourceName":"slide"})",
                          R"(GetSourceFilterList {"sourceName":"has filter"})",
                      }));
    // Requests 2 and 3 are the opacity steps on either side of the 100 ms wait.
    EXPECT_GE(requests[3].at - requests[2].at, 100ms);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LiveUpdates, AFailedStepIsReportedAndTheBatchGoesOn) {
    handle->send_live_updates({lu::SetFile{"missing", "/slides/2.png"}, lu::SetFile{"slide", "/slides/3.png"}});
    ASSERT_TRUE(obs.wait_for_requests(2, 5s));
    std::this_thread::sleep_for(50ms);
    // The second file step still goes out after the first was refused.
    EXPECT_EQ(sent()[1], R"(SetInputSettings {"inputName":"slide","inputSettings":{"file":"/slides/3.png"},"overlay":true})");
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "slideshow: request \"SetInputSettings\" failed: 600 ResourceNotFound: No source was found."}));
}

TEST_F(LiveUpdates, AWaitHoldsLaterBatchesBack) {
    handle->send_live_updates({lu::Wait{300ms}});
    handle->send_live_updates({lu::SetOpacity{"slide", 0.5f}});
    // Taken after both batches are queued, when the 300 ms may already be running, hence the lower
    // bound of 250 ms.
    auto sent_at = std::chrono::steady_clock::now();
    ASSERT_TRUE(obs.wait_for_requests(1, 5s));
    EXPECT_GE(obs.requests()[0].at - sent_at, 250ms);
}

TEST_F(LiveUpdates, ABatchWhoseTurnComesAfterTheClientLeftIsDroppedSilently) {
    handle->send_live_updates({lu::Wait{200ms}});
    handle->send_live_updates({lu::SetOpacity{"slide", 0.5f}});
    // Empties the slot while the first batch is still in its 200 ms wait, so the second finds no
    // client when its turn comes. The 400 ms sleep outlasts that wait, so a request sent by
    // mistake would be seen.
    handle->client_slot()->set(nullptr);
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(obs.requests().empty());
    EXPECT_TRUE(errors().empty());
}
