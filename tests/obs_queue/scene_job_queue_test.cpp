// The scene-job queue and the live-update worker against a scripted obs-websocket server:
// strict queue order, real time limits, the drop rule after a TAKE, and the live-update rules.
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/scene_plan.h"
#include "obs/scene_job.h"
#include "obsws/client.h"
#include "support/eventually.h"
#include "support/scripted_handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

struct SceneJobQueue : ::testing::Test {
    FakeObsServer obs;
    ConnectedHandle connected;
    obs::ObsHandle* handle = nullptr;
    std::vector<obs::UiEvent> seen;

    void SetUp() override { start({}); }

    void start(obs::ObsHandleOptions options) {
        connected = connect_scripted_handle(obs, options);
        handle = connected.handle.get();
    }

    // Every Error and Log text sent so far (and kept for later calls).
    std::vector<std::string> texts() {
        for (auto& e : connected.events->drain()) seen.push_back(std::move(e));
        std::vector<std::string> out;
        for (auto& e : seen) {
            if (auto* error = std::get_if<obs::ui_event::Error>(&e)) out.push_back("Error: " + error->text);
            // A slow job's timing is a note for the log, not a fault: a loaded machine writes them.
            if (auto* log = std::get_if<obs::ui_event::Log>(&e); log && !log->text.starts_with("[perf]"))
                out.push_back("Log: " + log->text);
        }
        return out;
    }
    // The texts once they are `expected` (they come from the worker, later on a loaded machine), or
    // what they are after a generous wait.
    std::vector<std::string> texts_when(const std::vector<std::string>& expected) {
        eventually([&] { return texts() == expected; }, 20s);
        return texts();
    }

    // A job that sends one request and notes when it ended.
    obs::SceneJob request_job(std::string type, json data, std::chrono::nanoseconds limit = 15s,
                              std::atomic<int>* finished = nullptr) {
        auto client = handle->client();
        return {[client, type, data, finished]() -> asio::awaitable<void> {
                    co_await client->call(type, data);
                    if (finished) ++*finished;
                },
                limit};
    }
};

}  // namespace

TEST_F(SceneJobQueue, AThousandJobsReachOBSStrictlyInQueueOrder) {
    // OBS answers after a varying delay, so replies alone would come back out of order.
    obs.on("SetPersistentData", [](const json& data) {
        int i = std::stoi(data.value("slotName", "0"));
        return FakeReply::ok().after(std::chrono::milliseconds(i % 3));
    });
    std::atomic<int> finished = 0;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(handle->queue_scene_job(request_job("SetPersistentData", json{{"slotName", std::to_string(i)}}, 15s, &finished)));
    ASSERT_TRUE(obs.wait_for_requests(1000, 30s));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(requests[i].data.value("slotName", ""), std::to_string(i));
    eventually([&] { return finished == 1000; }, 20s);
    EXPECT_EQ(finished, 1000);
    EXPECT_TRUE(texts().empty());
}

// The next job waits for what OBS still carries out of a job that ran out of time, as long as
// the handle says (here 400 ms): an OBS that never answers holds it no longer.
TEST_F(SceneJobQueue, ANeverAnsweringJobIsAbandonedAtItsLimitAndSendsNothingMore) {
    start({.given_up_answer_wait = 400ms});
    obs.on("GetSceneList", [](const json&) { return FakeReply::never_answer(); });
    obs.on("GetVersion", [](const json&) { return FakeReply::ok(); });
    auto client = handle->client();
    std::atomic<bool> went_on = false;
    // The stuck job would send a second request after its first answer.
    handle->queue_scene_job({[client, &went_on]() -> asio::awaitable<void> {
                                 co_await client->call("GetSceneList");
                                 went_on = true;
                                 co_await client->call("GetStats");
                             },
                             300ms});
    handle->queue_scene_job(request_job("GetVersion", nullptr));

    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetVersion"));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 2u);
    auto waited = requests[1].at - requests[0].at;
    EXPECT_GE(waited, 650ms);  // the limit counts from the job's start, just before its request
    EXPECT_LT(waited, 1200ms);
    const std::vector<std::string> timed_out = {"Error: OBS didn't answer a scene change in time; carrying on with the next."};
    EXPECT_EQ(texts_when(timed_out), timed_out);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(obs.request_types(), (std::vector<std::string>{"GetSceneList", "GetVersion"}));
}

// OBS answers what the job gave up on late: the next job goes the moment the answer comes.
TEST_F(SceneJobQueue, TheJobAfterOneThatRanOutOfTimeGoesOnceOBSHasAnsweredIt) {
    obs.on("GetSceneList", [](const json&) { return FakeReply::ok().after(900ms); });
    obs.on("GetVersion", [](const json&) { return FakeReply::ok(); });
    handle->queue_scene_job(request_job("GetSceneList", nullptr, 300ms));
    handle->queue_scene_job(request_job("GetVersion", nullptr));
    ASSERT_TRUE(obs.wait_for_requests(1, 10s, "GetVersion"));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 2u);
    auto waited = requests[1].at - requests[0].at;
    EXPECT_GE(waited, 850ms);
    EXPECT_LT(waited, 5s);  // not the handle's whole wait
    const std::vector<std::string> timed_out = {"Error: OBS didn't answer a scene change in time; carrying on with the next."};
    EXPECT_EQ(texts_when(timed_out), timed_out);
}

// One timer times every job: a job whose limit ends before the wait left by an earlier job must
// still end on time, and the end of an earlier job's limit must not cut a later job short.
TEST_F(SceneJobQueue, EachJobIsTimedByItsOwnLimitWhateverTheJobsBeforeIt) {
    start({.given_up_answer_wait = 100ms});
    obs.on("GetVersion", [](const json&) { return FakeReply::ok(); });
    obs.on("GetSceneList", [](const json&) { return FakeReply::never_answer(); });
    obs.on("GetStats", [](const json&) { return FakeReply::ok().after(600ms); });
    obs.on("GetHotkeyList", [](const json&) { return FakeReply::ok(); });
    std::atomic<int> finished = 0;
    handle->queue_scene_job(request_job("GetVersion", nullptr, 15s, &finished));
    handle->queue_scene_job(request_job("GetSceneList", nullptr, 300ms, &finished));  // shorter than the wait pending
    handle->queue_scene_job(request_job("GetVersion", nullptr, 200ms, &finished));
    handle->queue_scene_job(request_job("GetStats", nullptr, 3s, &finished));  // outlasts the 200 ms wait left pending
    handle->queue_scene_job(request_job("GetHotkeyList", nullptr, 15s, &finished));

    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "GetHotkeyList"));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_LT(requests[2].at - requests[1].at, 5s);    // not the first job's 15 s
    EXPECT_GE(requests[4].at - requests[3].at, 550ms);  // GetStats had its answer
    eventually([&] { return finished == 4; }, 20s);
    EXPECT_EQ(finished, 4);
    const std::vector<std::string> timed_out = {"Error: OBS didn't answer a scene change in time; carrying on with the next."};
    EXPECT_EQ(texts_when(timed_out), timed_out);
}

TEST_F(SceneJobQueue, TheGenericJobsUseTheirLimitFromTheirOwnStart) {
    start({.scene_job_limit = 300ms, .given_up_answer_wait = 100ms});
    obs.on("SetSceneItemEnabled", [](const json& data) {
        return data.value("sceneItemId", 0) == 1 ? FakeReply::never_answer() : FakeReply::ok();
    });
    handle->hide_scene_item(false, 1);
    handle->hide_scene_item(false, 2);
    ASSERT_TRUE(obs.wait_for_requests(2, 5s));
    auto requests = obs.requests();
    EXPECT_GE(requests[1].at - requests[0].at, 250ms);
    const std::vector<std::string> timed_out = {"Error: OBS didn't answer a scene change in time; carrying on with the next."};
    EXPECT_EQ(texts_when(timed_out), timed_out);
}

TEST_F(SceneJobQueue, ALimitTooLargeForTheClockMeansNoLimit) {
    obs.on("GetSceneList", [](const json&) { return FakeReply::ok().after(400ms); });
    std::atomic<int> finished = 0;
    handle->queue_scene_job(request_job("GetSceneList", nullptr, std::chrono::nanoseconds::max(), &finished));
    eventually([&] { return finished == 1; }, 20s);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(texts().empty());
}

TEST_F(SceneJobQueue, AJobQueuedBeforeATakeIsDroppedAndOneQueuedAfterItRuns) {
    obs.on("Sleep", [](const json&) { return FakeReply::ok().after(300ms); });
    obs.on("SetSceneItemEnabled", [](const json&) { return FakeReply::ok(); });
    // A slow job holds the worker while the program side flips, as a TAKE would.
    handle->queue_scene_job(request_job("Sleep", nullptr));
    handle->show_scene_item(true, 7);   // meant for "Korvane B" while A is on Program
    handle->hide_scene_item(false, 8);
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "Sleep"));
    handle->program_is_b_cell()->set(true);
    handle->show_scene_item(false, 9);  // queued after the flip: addresses the new roles
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "SetSceneItemEnabled"));
    std::this_thread::sleep_for(100ms);
    auto shown = obs.requests_of("SetSceneItemEnabled");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].data, (json{{"sceneName", "Korvane A"}, {"sceneItemId", 9}, {"sceneItemEnabled", true}}));
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Log: A scene change sent during a TAKE was dropped: the TAKE came first.",
                           "Log: A scene change sent during a TAKE was dropped: the TAKE came first.",
                       }));
}

TEST_F(SceneJobQueue, ATakeWithNothingBeforeItSendsItsCutFromTheCallerWhileTheRuntimeIsBusy) {
    // The runtime's one thread is held, so only the caller of take() can send the cut.
    std::promise<void> holding, release;
    auto released = release.get_future().share();
    handle->runtime().spawn("hold", [&holding, released]() -> asio::awaitable<void> {
        holding.set_value();
        released.wait();
        co_return;
    });
    holding.get_future().wait();
    handle->take({}, {}, std::nullopt, std::nullopt);
    const bool sent = obs.wait_for_requests(1, 10s, "CallVendorRequest");
    release.set_value();
    ASSERT_TRUE(sent) << "the TAKE waited for a runtime thread before its cut";
    EXPECT_EQ(obs.requests().front().data.value("requestType", ""), "stage_and_cut");
    // This OBS has no companion plugin, so the TAKE goes on to its own steps, which fail here.
    eventually([&] { return !texts().empty(); }, 20s);

    // A TAKE queued behind a job that is still running waits its turn.
    obs.clear_requests();
    obs.on("GetPersistentData", [](const json&) { return FakeReply::ok().after(300ms); });
    ASSERT_TRUE(handle->queue_scene_job(request_job("GetPersistentData", json{{"slotName", "before"}})));
    ASSERT_TRUE(obs.wait_for_requests(1, 10s, "GetPersistentData"));
    handle->take({}, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(obs.requests().size(), 1u);
    ASSERT_TRUE(obs.wait_for_requests(1, 10s, "CallVendorRequest"));
    auto requests = obs.requests();
    EXPECT_EQ(requests[0].type, "GetPersistentData");
}

TEST_F(SceneJobQueue, GenericJobsSendTheirRequestsAndReportFailuresWithTheirLabels) {
    obs.on("SetSceneItemEnabled", [](const json&) { return FakeReply::refused(600, "No scene items were found."); });
    obs.on("RemoveSceneItem", [](const json&) { return FakeReply::refused(600, "gone"); });
    obs.on("RemoveInput", [](const json&) { return FakeReply::refused(600, "No source was found."); });
    handle->show_scene_item(false, 3);
    handle->hide_scene_item(true, 4);
    handle->remove_scene_item(1, std::nullopt, std::pair<std::optional<obs::ItemId>, std::optional<obs::ItemId>>{5, 6});
    handle->remove_scene_item(std::nullopt, std::nullopt, std::nullopt);  // sends nothing
    handle->remove_input("layout-placeholder-1");
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "RemoveInput"));
    std::this_thread::sleep_for(50ms);
    auto requests = obs.requests();
    std::vector<std::string> sent;
    for (auto& r : requests) sent.push_back(r.type + " " + r.data.dump());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"(SetSceneItemEnabled {"sceneItemEnabled":true,"sceneItemId":3,"sceneName":"Korvane A"})",
                        R"(SetSceneItemEnabled {"sceneItemEnabled":false,"sceneItemId":4,"sceneName":"Korvane B"})",
                        R"(RemoveSceneItem {"sceneItemId":1,"sceneName":"Korvane A"})",
                        R"(RemoveSceneItem {"sceneItemId":5,"sceneName":"Korvane A"})",
                        R"(RemoveSceneItem {"sceneItemId":6,"sceneName":"Korvane B"})",
                        R"(RemoveInput {"inputName":"layout-placeholder-1"})",
                    }));
    const std::vector<std::string> failures = {
        "Error: show in Korvane A: request \"SetSceneItemEnabled\" failed: 600 ResourceNotFound: No scene items were found.",
        "Error: clear Korvane B: request \"SetSceneItemEnabled\" failed: 600 ResourceNotFound: No scene items were found.",
        "Error: remove layout placeholder: request \"RemoveInput\" failed: 600 ResourceNotFound: No source was found.",
    };
    EXPECT_EQ(texts_when(failures), failures);
}

TEST_F(SceneJobQueue, AJobThatThrowsDoesNotStopTheWorker) {
    handle->queue_scene_job({[]() -> asio::awaitable<void> {
                                 throw std::runtime_error("a broken job");
                                 co_return;
                             },
                             15s});
    obs.on("GetStats", [](const json&) { return FakeReply::ok(); });
    handle->queue_scene_job(request_job("GetStats", nullptr));
    EXPECT_TRUE(obs.wait_for_requests(1, 5s, "GetStats"));
}

TEST_F(SceneJobQueue, ExitRemovalAgainstASilentOBSGivesUpAtItsLimit) {
    start({.remove_inputs_wait = 300ms, .reset_audio_wait = 200ms});
    obs.on("SetInputSettings", [](const json&) { return FakeReply::never_answer(); });
    obs.on("TriggerMediaInputAction", [](const json&) { return FakeReply::never_answer(); });
    auto start_time = std::chrono::steady_clock::now();
    handle->remove_inputs_blocking({"__korvane_director"}, {"shot-guest"});
    auto took = std::chrono::steady_clock::now() - start_time;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1s);
    start_time = std::chrono::steady_clock::now();
    handle->reset_audio_inputs_blocking({});
    EXPECT_LT(std::chrono::steady_clock::now() - start_time, 50ms);  // empty list: at once, even connected
    handle->reset_audio_inputs_blocking({"song"});
    EXPECT_GE(std::chrono::steady_clock::now() - start_time, 200ms);
    EXPECT_TRUE(texts().empty());
}

// The exit step's own limit holds where it is the shorter one: the audio self-test's tone is
// given 1.5 s, not the removal's 2.5 s.
TEST_F(SceneJobQueue, ExitHelpersKeepTheShorterLimitTheExitStepGives) {
    start({.remove_inputs_wait = 2500ms, .reset_audio_wait = 1500ms});
    obs.on("GetSceneItemList", [](const json&) { return FakeReply::never_answer(); });
    obs.on("TriggerMediaInputAction", [](const json&) { return FakeReply::never_answer(); });
    for (const auto limit : {300ms, 1500ms}) {
        auto start_time = std::chrono::steady_clock::now();
        handle->remove_inputs_blocking({"korvane-self-test-tone"}, {}, limit);
        auto took = std::chrono::steady_clock::now() - start_time;
        EXPECT_GE(took, limit);
        EXPECT_LT(took, 2500ms) << limit.count();
    }
    auto start_time = std::chrono::steady_clock::now();
    handle->reset_audio_inputs_blocking({"song"}, 300ms);
    auto took = std::chrono::steady_clock::now() - start_time;
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 1500ms);
    EXPECT_TRUE(texts().empty());
}

TEST_F(SceneJobQueue, ExitRemovalClearsTheHiddenInputsInOrder) {
    obs.on("SetInputSettings", [](const json&) { return FakeReply::ok(); });
    obs.on("GetSceneItemList", [](const json&) {
        return FakeReply::ok({{"sceneItems", json::array({{{"sourceName", "other"}, {"sceneItemId", 1}},
                                                           {{"sourceName", "__korvane_director"}, {"sceneItemId", 2}}})}});
    });
    obs.on("RemoveSceneItem", [](const json&) { return FakeReply::ok(); });
    obs.on("RemoveInput", [](const json&) { return FakeReply::refused(600, "gone"); });
    handle->remove_inputs_blocking({"__korvane_director"}, {"shot-guest"});
    std::vector<std::string> sent;
    for (auto& r : obs.requests()) sent.push_back(r.type + " " + r.data.dump());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"(SetInputSettings {"inputName":"shot-guest","inputSettings":{"url":"about:blank"},"overlay":true})",
                        R"(GetSceneItemList {"sceneName":"Korvane Required"})",
                        R"(RemoveSceneItem {"sceneItemId":2,"sceneName":"Korvane Required"})",
                        R"(RemoveInput {"inputName":"__korvane_director"})",
                    }));
    EXPECT_TRUE(texts().empty());
}
