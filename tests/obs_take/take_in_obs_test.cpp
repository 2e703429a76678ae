// TAKE, staging, recording and streaming against Debian's real OBS: Program and Preview swap as
// staged, two hundred TAKEs with staging between them never reorder, a recording lands in the
// folder it was pointed at, and a stream to a local RTMP listener runs and leaves no key behind.
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/scene_assignment.h"
#include "obs/scene_job.h"
#include "obs/scene_plan.h"
#include "obs/stream_service.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"
#include "process/child_process.h"
#include "show_records/source_kinds.h"
#include "support/connected_handle.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/request_relay.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <future>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using Json = nlohmann::json;
namespace asio = boost::asio;
using test_support::ObsInstance;
using test_support::ObsTestClient;

namespace {

class TakeInObs : public ::testing::Test {
protected:
    static inline ObsTestClient* inspect = nullptr;
    static inline obs::ObsHandle* handle = nullptr;
    static inline std::shared_ptr<obs::UiEventChannel>* channel = nullptr;
    // Two colour sources, each with an item in both show scenes: items[source][scene is B].
    static inline std::array<std::array<obs::ItemId, 2>, 2> items{};

    static void SetUpTestSuite() {
        if (handle) return;  // set up once per program (also under --gtest_repeat)
        auto& instance = ObsInstance::shared();
        inspect = new ObsTestClient(instance.port(), instance.password());
        auto [h, c] = obs::ObsHandle::create();
        handle = h.release();
        channel = new std::shared_ptr<obs::UiEventChannel>(c);
        for (const char* scene : {"Korvane A", "Korvane B"}) inspect->request("CreateScene", {{"sceneName", scene}});
        const char* names[2] = {"take-red", "take-blue"};
        const std::int64_t colours[2] = {0xff0000ff, 0xffff0000};
        for (int s = 0; s < 2; ++s) {
            inspect->request("RemoveInput", {{"inputName", names[s]}});
            gone_from_obs(names[s]);
            auto made = inspect->call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", names[s]},
                                                      {"inputKind", "color_source_v3"},
                                                      {"inputSettings", {{"color", colours[s]}}},
                                                      {"sceneItemEnabled", false}});
            items[s][0] = made["sceneItemId"].get<obs::ItemId>();
            auto second = inspect->call("CreateSceneItem", {{"sceneName", "Korvane B"}, {"sourceName", names[s]},
                                                            {"sceneItemEnabled", false}});
            items[s][1] = second["sceneItemId"].get<obs::ItemId>();
        }
        inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        inspect->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        options.event_subscriptions = obsws::subscription::all;
        // Connected on the handle's own runtime, as the App does: a pool of this function's own
        // would be gone while the client's handlers still ran on it.
        auto client = asio::co_spawn(handle->runtime().executor(),
                                     obsws::Client::connect(handle->runtime().executor(), options), asio::use_future)
                          .get();
        ASSERT_TRUE(client) << client.error().text();
        handle->client_slot()->set(*client);
    }

    void SetUp() override {
        // Every test starts with Korvane A on Program and Korvane B in Preview, nothing shown.
        handle->program_is_b_cell()->set(false);
        // Asking for the scene already on Program starts a transition to it all the same, and
        // OBS swaps that scene into Preview a frame later, over the Preview set here.
        if (program() != "Korvane A") inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        ASSERT_EQ(settled_program("Korvane A"), "Korvane A");
        ASSERT_EQ(settled_preview("Korvane B"), "Korvane B");
        for (int s = 0; s < 2; ++s)
            for (int b = 0; b < 2; ++b)
                inspect->call("SetSceneItemEnabled", {{"sceneName", b ? "Korvane B" : "Korvane A"},
                                                      {"sceneItemId", items[s][b]},
                                                      {"sceneItemEnabled", false}});
        // OBS's events from here on, as they reach the handle's connection. OBS sets the scenes on
        // its own thread after answering; the events of this set-up that still come are told apart
        // by their scene.
        obs_events = handle->client()->events(4000);
        (*channel)->drain();
    }

    std::shared_ptr<obsws::EventStream> obs_events;

    // How many events of `type` about the scene `scene` OBS sent, waiting until `wanted` came or
    // `limit` passed.
    int count_obs_events(const std::string& type, const std::string& scene, int wanted,
                         std::chrono::milliseconds limit) {
        int count = 0;
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (count < wanted && std::chrono::steady_clock::now() < deadline) {
            auto event = obs_events->try_next();
            if (!event) {
                std::this_thread::sleep_for(10ms);
                continue;
            }
            count += event->type == type && event->data.value("sceneName", "") == scene;
        }
        return count;
    }

    // Waits until the scene jobs queued so far have run; hands back what was reported.
    static std::vector<obs::UiEvent> settle(std::chrono::seconds limit = 60s) {
        auto sender = handle->events();
        handle->queue_scene_job({[sender]() -> asio::awaitable<void> {
            sender.send(obs::ui_event::Log{"settled"});
            co_return;
        }});
        std::vector<obs::UiEvent> out;
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto& e : (*channel)->drain()) {
                if (auto* log = std::get_if<obs::ui_event::Log>(&e); log && log->text == "settled") return out;
                out.push_back(std::move(e));
            }
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "scene jobs did not finish";
        return out;
    }

    // Waits for an event of type T (other events are kept in `others`).
    template <class T>
    static std::optional<T> wait_for(std::chrono::milliseconds limit, std::vector<obs::UiEvent>* others = nullptr) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto& e : (*channel)->drain()) {
                if (auto* v = std::get_if<T>(&e)) return *v;
                if (others) others->push_back(std::move(e));
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    // What the TAKE queued last came to: "done" at its TakeDone, else the first failure reported
    // (the jobs before it may report theirs); none when nothing came within the limit. What came
    // is added to `events`.
    static std::optional<std::string> take_outcome(std::vector<obs::UiEvent>& events, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (auto& e : (*channel)->drain()) {
                const bool done = std::holds_alternative<obs::ui_event::TakeDone>(e);
                events.push_back(std::move(e));
                if (done) return "done";
                if (const auto said = problems({events.back()}); !said.empty()) return said.front();
            }
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(1ms);
        }
    }

    static std::vector<std::string> problems(const std::vector<obs::UiEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (auto* error = std::get_if<obs::ui_event::Error>(&e)) out.push_back("Error: " + error->text);
            // A slow job's timing is a note for the log, not a fault: a loaded machine writes them.
            if (auto* log = std::get_if<obs::ui_event::Log>(&e); log && !log->text.starts_with("[perf]"))
                out.push_back("Log: " + log->text);
        }
        return out;
    }

    // OBS lets go of a removed input a moment after answering: its name is free once it is off the list.
    static void gone_from_obs(const std::string& input) {
        test_support::eventually(
            [&] {
                const auto list = inspect->call("GetInputList");
                for (const auto& listed : list["inputs"])
                    if (listed["inputName"] == input) return false;
                return true;
            },
            10s);
    }

    static std::string program() { return inspect->call("GetCurrentProgramScene")["currentProgramSceneName"]; }
    static std::string preview() { return inspect->call("GetCurrentPreviewScene")["currentPreviewSceneName"]; }
    // OBS finishes a studio-mode transition on its own thread after the request; Preview is
    // read once it has settled.
    static std::string settled_preview(const std::string& expected) {
        std::string now = preview();
        for (const auto until = std::chrono::steady_clock::now() + 20s;
             now != expected && std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(50ms);
            now = preview();
        }
        return now;
    }
    static std::string settled_program(const std::string& expected) {
        std::string now = program();
        for (int i = 0; i < 40 && now != expected; ++i) {
            std::this_thread::sleep_for(50ms);
            now = program();
        }
        return now;
    }
    static bool enabled(bool scene_is_b, obs::ItemId item) {
        return inspect->call("GetSceneItemEnabled", {{"sceneName", scene_is_b ? "Korvane B" : "Korvane A"},
                                                     {"sceneItemId", item}})["sceneItemEnabled"];
    }
    static std::vector<obs::ItemId> stack(bool scene_is_b) {
        auto list = inspect->call("GetSceneItemList", {{"sceneName", scene_is_b ? "Korvane B" : "Korvane A"}});
        std::vector<std::pair<int, obs::ItemId>> sorted;
        for (const auto& item : list["sceneItems"]) sorted.emplace_back(item["sceneItemIndex"], item["sceneItemId"]);
        std::sort(sorted.begin(), sorted.end());
        std::vector<obs::ItemId> ids;
        for (auto& [index, id] : sorted) ids.push_back(id);
        return ids;
    }
};

}  // namespace

TEST_F(TakeInObs, TwoStagedSourcesGoOnAirAndTheScenesSwapRoles) {
    // Red staged into Preview (B), blue stacked above it, then TAKE.
    handle->stage_preview(items[0][1], std::nullopt, std::nullopt, std::nullopt, {items[0][1]}, std::nullopt);
    handle->stage_preview(items[1][1], std::nullopt, std::nullopt, std::nullopt, {items[0][1], items[1][1]}, std::nullopt);
    EXPECT_TRUE(problems(settle()).empty());
    EXPECT_TRUE(enabled(true, items[0][1]));
    EXPECT_TRUE(enabled(true, items[1][1]));
    EXPECT_EQ(program(), "Korvane A");

    // The old Program (A) becomes Preview and gets blue only, below red.
    handle->take({}, {.show = {items[1][0]}, .hide = {items[0][0]}, .order = {items[1][0], items[0][0]}},
                 std::vector<std::size_t>{0}, std::nullopt);
    auto events = settle();
    EXPECT_TRUE(problems(events).empty()) << problems(events).front();
    int done = 0;
    for (const auto& e : events) done += std::holds_alternative<obs::ui_event::TakeDone>(e);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(count_obs_events("CurrentProgramSceneChanged", "Korvane B", 1, 5s), 1);
    EXPECT_EQ(program(), "Korvane B");
    EXPECT_EQ(settled_preview("Korvane A"), "Korvane A");
    EXPECT_TRUE(handle->program_is_b());
    EXPECT_TRUE(enabled(false, items[1][0]));
    EXPECT_FALSE(enabled(false, items[0][0]));
    EXPECT_EQ(stack(false), (std::vector<obs::ItemId>{items[1][0], items[0][0]}));

    // TAKE back.
    handle->take({}, {}, std::nullopt, std::nullopt);
    EXPECT_TRUE(problems(settle()).empty());

    EXPECT_EQ(program(), "Korvane A");
    EXPECT_EQ(settled_preview("Korvane B"), "Korvane B");
    EXPECT_FALSE(handle->program_is_b());
}

// A Preview moved in OBS behind Korvane's back still cuts to the scene Korvane staged. (Naming
// Preview in the cut's own batch is not enough: OBS 29 carries the change out after the cut.)
TEST_F(TakeInObs, APreviewMovedInObsStillCutsToTheStagedScene) {
    inspect->request("CreateScene", {{"sceneName", "Operator's own"}});
    for (const char* moved : {"Korvane A", "Operator's own"}) {
        SetUp();
        handle->stage_preview(items[0][1], std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt);
        EXPECT_TRUE(problems(settle()).empty());
        inspect->call("SetCurrentPreviewScene", {{"sceneName", moved}});
        // OBS says the move happened. Korvane's drift watch may already be moving a foreign
        // scene back, so what OBS names as Preview by now is not a sure sign.
        EXPECT_EQ(count_obs_events("CurrentPreviewSceneChanged", moved, 1, 5s), 1) << moved;
        handle->take({}, {}, std::nullopt, std::nullopt);
        auto events = settle();
        EXPECT_TRUE(problems(events).empty()) << moved << ": " << problems(events).front();
        EXPECT_EQ(settled_program("Korvane B"), "Korvane B") << moved;
        EXPECT_EQ(settled_preview("Korvane A"), "Korvane A") << moved;
        EXPECT_TRUE(handle->program_is_b()) << moved;
        EXPECT_TRUE(enabled(true, items[0][1])) << moved;
    }
    inspect->request("RemoveScene", {{"sceneName", "Operator's own"}});
}

TEST_F(TakeInObs, TwoHundredTakesWithStagingBetweenNeverReorder) {
    constexpr int kRounds = 200;
    std::mt19937 random(11);
    int source_shown = 0;
    std::vector<obs::ItemId> last_order;
    std::vector<obs::UiEvent> events;
    for (int round = 0; round < kRounds; ++round) {
        bool side = handle->program_is_b();
        bool preview_is_b = !side;
        // Stage one source (hiding the other) and restack both scenes, then TAKE with a presync
        // that confirms the same picture.
        source_shown = static_cast<int>(random() % 2);
        int other = 1 - source_shown;
        std::vector<obs::ItemId> order = {items[0][preview_is_b], items[1][preview_is_b]};
        if (random() % 2) std::swap(order[0], order[1]);
        last_order = order;
        handle->stage_preview(items[source_shown][preview_is_b], std::nullopt, items[other][preview_is_b],
                              std::nullopt, order, std::nullopt);
        handle->restack_scene(side, {}, preview_is_b, order);
        handle->take({.show = {items[source_shown][preview_is_b]}, .hide = {items[other][preview_is_b]}, .order = order},
                     {}, std::vector<std::size_t>{static_cast<std::size_t>(round)}, std::nullopt);
        // The application stages the next round once the TAKE is done. Each of the three jobs may
        // take up to four of its limits while OBS answers late, so a failure is told well before.
        const auto outcome = take_outcome(events, 200s);
        ASSERT_TRUE(outcome) << "round " << round << ": no TakeDone and no failure reported";
        ASSERT_EQ(*outcome, "done") << "round " << round;
        ASSERT_NE(handle->program_is_b(), side) << "round " << round;
        // OBS switched Program before the TAKE flipped the side.
        ASSERT_EQ(program(), obs::show_scene(!side)) << "round " << round;
    }
    auto rest = settle();
    events.insert(events.end(), rest.begin(), rest.end());
    EXPECT_TRUE(problems(events).empty()) << problems(events).size() << " problem(s), first: " << problems(events).front();
    std::vector<std::size_t> rows;
    for (const auto& e : events)
        if (auto* done = std::get_if<obs::ui_event::TakeDone>(&e)) rows.push_back(done->rows->at(0));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRounds));
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], i);
    // OBS's final state is the last staging, on Program.
    bool program_is_b = handle->program_is_b();
    EXPECT_FALSE(program_is_b);  // an even number of TAKEs
    EXPECT_EQ(program(), "Korvane A");
    EXPECT_EQ(settled_preview("Korvane B"), "Korvane B");
    EXPECT_TRUE(enabled(program_is_b, items[source_shown][program_is_b]));
    EXPECT_FALSE(enabled(program_is_b, items[1 - source_shown][program_is_b]));
    EXPECT_EQ(stack(program_is_b), last_order);
}

// A machine short of processor time: OBS answers every request of the TAKE a second late, so the
// TAKE as a whole outlasts its limit though OBS never left it waiting that long. It goes on air
// and says so; cut short after its cut, Korvane would go on staging into the scene on air.
TEST_F(TakeInObs, ATakeThatOBSAnswersLateThroughoutGoesOnAir) {
    test_support::RequestRelay relay(ObsInstance::shared().port());
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(relay.port());
    options.password = ObsInstance::shared().password();
    auto slow = test_support::connect_handle_to(options, {.scene_job_limit = 4s});
    relay.delay_replies(1s);
    const std::vector<obs::ItemId> order = {items[1][1], items[0][1]};
    slow.handle->take({.show = {items[0][1]}, .hide = {items[1][1]}, .order = order}, {}, std::vector<std::size_t>{0},
                      std::nullopt);
    const auto events = slow.collect_until(
        [](const std::vector<obs::UiEvent>& seen) {
            return std::ranges::any_of(seen, [](const obs::UiEvent& e) {
                return std::holds_alternative<obs::ui_event::TakeDone>(e) || std::holds_alternative<obs::ui_event::Error>(e);
            });
        },
        60s);
    EXPECT_TRUE(problems(events).empty()) << problems(events).front();
    EXPECT_TRUE(std::ranges::any_of(events, [](const obs::UiEvent& e) { return std::holds_alternative<obs::ui_event::TakeDone>(e); }));
    EXPECT_TRUE(slow.handle->program_is_b());
    EXPECT_EQ(settled_program("Korvane B"), "Korvane B");
    EXPECT_TRUE(enabled(true, items[0][1]));
    EXPECT_FALSE(enabled(true, items[1][1]));
}

// The connection's scene assignment watch, reading OBS's scenes all the time, never takes a TAKE
// at work for drift: a read answered after the cut but judged against the roles from before it
// would put the old Program back on air.
TEST_F(TakeInObs, TheAssignmentWatchLeavesEveryTakeAlone) {
    auto client = handle->client();
    ASSERT_TRUE(client);
    auto executor = handle->runtime().executor();
    auto wake = std::make_shared<obs::WakeSignal>(executor);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    obs::SceneTiming timing;
    timing.watch_period = 1ms;  // a pass the moment the last one ended
    auto watch = asio::co_spawn(executor,
                                obs::scene_assignment_watch(client, handle->events(), wake, stop,
                                                            handle->program_is_b_cell(), handle->scene_job_count(),
                                                            {handle->scene_job_queue(), handle->options().long_scene_job_limit},
                                                            timing),
                                asio::use_future);
    // A fade leaves OBS between the scenes a while after the cut's answer.
    inspect->call("SetCurrentSceneTransition", {{"transitionName", "Fade"}});
    inspect->call("SetCurrentSceneTransitionDuration", {{"transitionDuration", 100}});
    std::vector<obs::UiEvent> events;
    for (int round = 0; round < 30; ++round) {
        const bool side = handle->program_is_b();
        handle->take({}, {}, std::nullopt, std::nullopt);
        auto settled = settle();
        events.insert(events.end(), settled.begin(), settled.end());
        ASSERT_EQ(handle->program_is_b(), !side) << "round " << round;
        ASSERT_EQ(settled_program(obs::show_scene(!side)), obs::show_scene(!side)) << "round " << round;
        ASSERT_EQ(settled_preview(obs::show_scene(side)), obs::show_scene(side)) << "round " << round;
    }
    stop->store(true);
    wake->fire();
    EXPECT_EQ(watch.wait_for(10s), std::future_status::ready) << "the watch never ended";
    inspect->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
    for (auto& e : (*channel)->drain()) events.push_back(std::move(e));
    std::vector<std::string> told = problems(events);
    for (const auto& e : events)
        if (auto* status = std::get_if<obs::ui_event::Status>(&e)) told.push_back("Status: " + status->text);
    EXPECT_TRUE(told.empty()) << told.size() << " said, first: " << told.front();
}

TEST_F(TakeInObs, ARecordingLandsInTheFolderItWasPointedAt) {
    test_support::TempDir folder;
    handle->set_record_directory(folder.path().string());
    auto reported = wait_for<obs::ui_event::RecordDirectory>(5s);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->folder, folder.path().string());
    EXPECT_EQ(inspect->call("GetRecordDirectory")["recordDirectory"], folder.path().string());

    handle->start_recording();
    for (int i = 0; i < 100 && !inspect->call("GetRecordStatus")["outputActive"].get<bool>(); ++i)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(inspect->call("GetRecordStatus")["outputActive"].get<bool>());
    // It stops once it has written something.
    EXPECT_TRUE(test_support::eventually(
        [] { return inspect->call("GetRecordStatus").value("outputBytes", std::int64_t{0}) > 0; }, 30s));
    std::vector<obs::UiEvent> others;
    handle->stop_recording();
    auto stopped = wait_for<obs::ui_event::RecordingStopped>(15s, &others);
    EXPECT_TRUE(problems(others).empty());
    // OBS 29 answers StopRecord with the file's path; either way the file is in the folder.
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 100 && files.empty(); ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files.push_back(entry.path());
        if (files.empty()) std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(files.size(), 1u);
    if (stopped) EXPECT_EQ(std::filesystem::path(stopped->path), files[0]);
    for (int i = 0; i < 50 && inspect->call("GetRecordStatus")["outputActive"].get<bool>(); ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_GT(std::filesystem::file_size(files[0]), 0u);
}

TEST_F(TakeInObs, AStreamToALocalListenerRunsAndLeavesNoKeyBehind) {
    test_support::TempDir logs;
    test_support::ScopedEnv log_dir("KORVANE_LOG_DIR", logs.path().string());
    int port = test_support::free_loopback_port();
    const std::string key = "k3y-" + std::to_string(port) + "-do-not-leak";
    auto listener = process::spawn({.argv = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-listen", "1", "-i",
                                             "rtmp://127.0.0.1:" + std::to_string(port) + "/live/" + key, "-f",
                                             "null", "-"},
                                    .quiet = true,
                                    .stdin_null = true});
    ASSERT_TRUE(listener) << listener.error();
    for (int i = 0; i < 100 && !test_support::listening_on(port); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(test_support::listening_on(port));

    std::vector<obs::UiEvent> seen;
    handle->set_stream_destination("rtmp://127.0.0.1:" + std::to_string(port) + "/live", key);
    auto service = wait_for<obs::ui_event::StreamService>(5s, &seen);
    ASSERT_TRUE(service);
    EXPECT_TRUE(service->custom);
    EXPECT_EQ(service->server, "rtmp://127.0.0.1:" + std::to_string(port) + "/live");
    Json status;
    for (int i = 0; i < 150; ++i) {
        status = inspect->call("GetStreamStatus");
        if (status["outputActive"].get<bool>() && status["outputBytes"].get<std::int64_t>() > 0) break;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(status["outputActive"].get<bool>()) << status.dump();
    EXPECT_GT(status["outputBytes"].get<std::int64_t>(), 0);

    handle->stop_streaming();
    // The hand-over's task takes the key back once OBS says the stream stopped.
    std::string key_in_obs = key;
    for (int i = 0; i < 150 && !key_in_obs.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        auto settings = inspect->call("GetStreamServiceSettings")["streamServiceSettings"];
        key_in_obs = settings.value("key", "");
    }
    EXPECT_EQ(key_in_obs, "");
    bool active = true;
    for (int i = 0; i < 100 && active; ++i) {
        active = inspect->call("GetStreamStatus")["outputActive"].get<bool>();
        if (active) std::this_thread::sleep_for(50ms);
    }
    EXPECT_FALSE(active);
    auto settings = inspect->call("GetStreamServiceSettings")["streamServiceSettings"];
    EXPECT_EQ(settings.value("server", ""), "rtmp://127.0.0.1:" + std::to_string(port) + "/live");
    process::stop(*listener, SIGINT, 2s);

    // The key is in no message text and in no log line.
    for (auto& e : (*channel)->drain()) seen.push_back(std::move(e));
    for (const auto& text : problems(seen)) EXPECT_EQ(text.find(key), std::string::npos) << text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(logs.path())) {
        std::ifstream in(entry.path());
        std::stringstream all;
        all << in.rdbuf();
        EXPECT_EQ(all.str().find(key), std::string::npos) << entry.path();
    }
}

TEST_F(TakeInObs, AKeyLeftInOBSIsTakenBackAtConnect) {
    inspect->call("SetStreamServiceSettings", {{"streamServiceType", "rtmp_custom"},
                                               {"streamServiceSettings", {{"server", "rtmp://127.0.0.1:1/live"},
                                                                          {"key", "left-behind"}}}});
    // On the handle's own runtime, as the App runs it after connecting: a pool of the test's own
    // would be stopped while the connection's thread still handed the last reply over to it.
    asio::co_spawn(handle->runtime().executor(),
                   obs::take_stream_key_back_at_connect(handle->client(), handle->events()), asio::use_future)
        .get();
    auto settings = inspect->call("GetStreamServiceSettings")["streamServiceSettings"];
    EXPECT_EQ(settings.value("key", "?"), "");
    EXPECT_EQ(settings.value("server", ""), "rtmp://127.0.0.1:1/live");
}

TEST_F(TakeInObs, VolumeMuteAndMonitoringReachTheInput) {
    inspect->request("RemoveInput", {{"inputName", "take-tone"}});
    gone_from_obs("take-tone");
    inspect->call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", "take-tone"},
                                  {"inputKind", "ffmpeg_source"}, {"sceneItemEnabled", false}});
    handle->set_volume("take-tone", 0.25f);
    handle->set_muted("take-tone", true);
    handle->set_audio_monitor("take-tone", show::AudioMonitor::MonitorOnly);
    std::vector<obs::UiEvent> seen;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline &&
           inspect->call("GetInputAudioMonitorType", {{"inputName", "take-tone"}})["monitorType"] !=
               "OBS_MONITORING_TYPE_MONITOR_ONLY")
        std::this_thread::sleep_for(50ms);
    // The three were sent apart: each is waited for.
    test_support::eventually(
        [] {
            return std::abs(inspect->call("GetInputVolume", {{"inputName", "take-tone"}})["inputVolumeMul"].get<double>() -
                            0.25) < 1e-4 &&
                   inspect->call("GetInputMute", {{"inputName", "take-tone"}})["inputMuted"].get<bool>();
        },
        10s);
    EXPECT_NEAR(inspect->call("GetInputVolume", {{"inputName", "take-tone"}})["inputVolumeMul"].get<double>(), 0.25, 1e-4);
    EXPECT_TRUE(inspect->call("GetInputMute", {{"inputName", "take-tone"}})["inputMuted"].get<bool>());
    handle->poll_input_mutes({"take-tone", "no-such-input"});
    auto muted = wait_for<obs::ui_event::InputMuted>(5s, &seen);
    ASSERT_TRUE(muted);
    EXPECT_EQ(muted->input, "take-tone");
    EXPECT_TRUE(muted->muted);
    for (auto& e : (*channel)->drain()) seen.push_back(std::move(e));
    auto texts = problems(seen);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Log: Audio monitoring for \"take-tone\": Some(None) -> MonitorOnly");
    inspect->request("RemoveInput", {{"inputName", "take-tone"}});
}
