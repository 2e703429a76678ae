// ObsHandle's scene jobs and live updates against the real OBS: items shown and hidden in
// queue order, removed, and a slide's opacity filter made and stepped.
#include "obs/item_visibility_poll.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "obsws/request_tap.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/run_async.h"
#include "support/ui_event_texts.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

struct ObsHandleJobs : ::testing::Test {
    asio::thread_pool pool{2};
    std::unique_ptr<obs::ObsHandle> handle;
    std::shared_ptr<obs::UiEventChannel> channel;
    std::unique_ptr<ObsTestClient> look;  // an independent view of OBS

    void SetUp() override {
        auto& instance = ObsInstance::shared();
        look = std::make_unique<ObsTestClient>(instance.port(), instance.password());
        tidy();
        look->request("CreateScene", json{{"sceneName", "Korvane A"}});
        look->request("CreateScene", json{{"sceneName", "Korvane B"}});

        auto [h, c] = obs::ObsHandle::create();
        handle = std::move(h);
        channel = std::move(c);
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        auto client = run_async(pool, obsws::Client::connect(handle->runtime().executor(), options));
        ASSERT_TRUE(client) << client.error().text();
        handle->client_slot()->set(*client);
    }
    void TearDown() override { tidy(); }

    // The show scenes stay between tests (a removed name stays taken for a while in OBS), and
    // each test's input has a name of its own.
    std::string colour = "jobs-test colour " + std::to_string(++serial());
    static int& serial() {
        static int n = 0;
        return n;
    }
    void tidy() { look->request("RemoveInput", json{{"inputName", colour}}); }

    std::int64_t add_colour(const std::string& scene) {
        json data = {{"sceneName", scene},
                     {"inputName", colour},
                     {"inputKind", "color_source_v3"},
                     {"inputSettings", {{"color", 4278190335u}}},
                     {"sceneItemEnabled", false}};
        return look->call("CreateInput", data)["sceneItemId"].get<std::int64_t>();
    }
    bool enabled(const std::string& scene, std::int64_t item) {
        return look->call("GetSceneItemEnabled", json{{"sceneName", scene}, {"sceneItemId", item}})["sceneItemEnabled"];
    }
    // Waits until the queue has run everything queued so far.
    void drain_queue() {
        std::promise<void> done;
        handle->queue_scene_job({[&done]() -> asio::awaitable<void> {
                                     done.set_value();
                                     co_return;
                                 },
                                 15s});
        // OBS's UI thread has been seen to stall for over 15 s on a starved machine.
        ASSERT_EQ(done.get_future().wait_for(60s), std::future_status::ready);
    }
    std::vector<std::string> errors() { return drain_error_texts(*channel); }
};

}  // namespace

TEST_F(ObsHandleJobs, ShowAndHideRunInQueueOrder) {
    auto item = add_colour("Korvane A");
    for (int i = 0; i < 5; ++i) {
        handle->show_scene_item(false, item);
        handle->hide_scene_item(false, item);
    }
    handle->show_scene_item(false, item);
    drain_queue();
    EXPECT_TRUE(enabled("Korvane A", item));
    handle->hide_scene_item(false, item);
    drain_queue();
    EXPECT_FALSE(enabled("Korvane A", item));
    EXPECT_TRUE(errors().empty());
}

TEST_F(ObsHandleJobs, AMissingItemIsReportedWithTheSceneName) {
    handle->show_scene_item(true, 987654);
    drain_queue();
    auto reported = errors();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].starts_with("show in Korvane B: request \"SetSceneItemEnabled\" failed: 600")) << reported[0];
}

TEST_F(ObsHandleJobs, RemoveSceneItemAndRemoveInput) {
    auto item_a = add_colour("Korvane A");
    auto item_b = look->call("CreateSceneItem", json{{"sceneName", "Korvane B"}, {"sourceName", colour}})["sceneItemId"]
                      .get<std::int64_t>();
    handle->remove_scene_item(item_a, item_b, std::nullopt);
    drain_queue();
    auto holds = [&](const char* scene, std::int64_t item) {
        const auto items = look->call("GetSceneItemList", json{{"sceneName", scene}});
        for (const auto& i : items["sceneItems"])
            if (i["sceneItemId"] == item) return true;
        return false;
    };
    EXPECT_FALSE(holds("Korvane A", item_a));
    EXPECT_FALSE(holds("Korvane B", item_b));
    handle->remove_input(colour);
    drain_queue();
    // OBS lets go of a removed input a moment later (seconds on a busy machine).
    EXPECT_TRUE(test_support::eventually(
        [&] { return !look->request("GetInputSettings", json{{"inputName", colour}})["requestStatus"]["result"]; }, 30s));
    // Removing its last item may already have let OBS drop the input, so RemoveInput may find
    // nothing; that is reported like any refusal and not checked here.
}

TEST_F(ObsHandleJobs, ALiveUpdateBatchMakesAndStepsTheOpacityFilter) {
    add_colour("Korvane A");
    namespace lu = obs::live_update;
    handle->send_live_updates({lu::EnsureOpacityFilter{colour}, lu::SetOpacity{colour, 0.25f}});
    handle->send_live_updates({lu::EnsureOpacityFilter{colour}});
    // The batches run on their own worker, three requests each: seconds on a busy machine.
    json filter;
    test_support::eventually(
        [&] {
            auto reply = look->request("GetSourceFilter", json{{"sourceName", colour}, {"filterName", "Opacity"}});
            if (!reply["requestStatus"]["result"] || reply["responseData"]["filterSettings"].value("opacity", 1.0) != 0.25)
                return false;
            filter = reply["responseData"];
            return true;
        },
        30s);
    ASSERT_FALSE(filter.is_null());
    EXPECT_EQ(filter["filterKind"], "color_filter_v2");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(look->call("GetSourceFilterList", json{{"sourceName", colour}})["filters"].size(), 1u);
    EXPECT_TRUE(errors().empty());
}

namespace {

struct PollRig {
    obs::ConnectionSignals signals;
    explicit PollRig(obs::ObsHandle& handle, std::shared_ptr<obs::SceneJobCount> count)
        : signals{std::make_shared<obs::WakeSignal>(handle.runtime().executor()), obs::make_shared_cell<obs::ItemChangeSet>(),
                  std::make_shared<obs::WakeSignal>(handle.runtime().executor()),
                  std::make_shared<std::atomic<bool>>(false)} {
        asio::co_spawn(handle.runtime().executor(),
                       obs::item_visibility_poll(handle.client(), handle.events(), signals, std::move(count), 20ms),
                       asio::detached);
    }
    ~PollRig() {
        signals.scene_collection_changed->store(true);
        signals.item_change->fire();
    }
    void changed(const std::vector<std::int64_t>& items) {
        signals.confirmed_item_changes->with([&](obs::ItemChangeSet& set) {
            for (auto item : items) set.emplace(false, item);
        });
        signals.item_change->fire();
    }
};

std::optional<obs::ui_event::SceneVisibility> next_read(obs::UiEventChannel& channel) {
    for (const auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
        while (auto event = channel.try_recv())
            if (auto* seen = std::get_if<obs::ui_event::SceneVisibility>(&*event)) return *seen;
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

}  // namespace

// The visibility poll reads OBS only once Korvane's queued scene jobs have ended, however long they
// run, and says how many were queued then, so the App can tell a read older than its own changes.
TEST_F(ObsHandleJobs, TheVisibilityPollWaitsForQueuedJobsAndSaysHowManyThereWere) {
    for (const auto held : {300ms, 2600ms}) {
        SCOPED_TRACE(std::to_string(held.count()) + " ms of jobs");
        tidy();
        colour = "jobs-test colour " + std::to_string(++serial());  // a removed name stays taken a while
        auto item = add_colour("Korvane A");
        auto count = handle->scene_job_count();
        const auto before = count->queued.load();
        // A job that holds the queue until the test lets it go.
        auto release = std::make_shared<std::promise<void>>();
        auto released = release->get_future().share();
        handle->queue_scene_job({[released]() -> asio::awaitable<void> {
                                     while (released.wait_for(0s) != std::future_status::ready)
                                         co_await obs::sleep_for(10ms);
                                 },
                                 15s});
        handle->show_scene_item(false, item);
        EXPECT_EQ(count->queued.load(), before + 2);

        PollRig poll(*handle, count);
        poll.changed({item});
        std::this_thread::sleep_for(held);
        release->set_value();

        const auto read = next_read(*channel);
        ASSERT_TRUE(read) << "no read came";
        EXPECT_TRUE(read->jobs_idle);
        EXPECT_EQ(read->jobs_queued, before + 2);
        ASSERT_EQ(read->items.size(), 1u);
        EXPECT_TRUE(read->items[0].enabled) << "read before the show job ended, not after it";
    }
}

// Many items changed at once are read from the scene's list: each with the state OBS holds, in
// the order of the changes, an item OBS no longer has left out, and no request an item.
TEST_F(ObsHandleJobs, TheVisibilityPollReadsManyItemsFromTheScenesList) {
    std::vector<std::int64_t> items{add_colour("Korvane A")};
    for (int i = 0; i < 5; ++i)
        items.push_back(look->call("CreateSceneItem", json{{"sceneName", "Korvane A"}, {"sourceName", colour},
                                                           {"sceneItemEnabled", i % 2 == 0}})["sceneItemId"]
                            .get<std::int64_t>());
    std::atomic<int> asked_one_by_one = 0;
    obsws::set_request_tap([&](const std::string& type, const json&) {
        if (type == "GetSceneItemEnabled") ++asked_one_by_one;
    });
    auto changed = items;
    changed.push_back(items.back() + 1000);  // gone from OBS
    {
        PollRig poll(*handle, handle->scene_job_count());
        poll.changed(changed);
        const auto read = next_read(*channel);
        obsws::set_request_tap(nullptr);
        ASSERT_TRUE(read) << "no read came";
        ASSERT_EQ(read->items.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(read->items[i].item, items[i]);
            EXPECT_FALSE(read->items[i].scene_is_b);
            EXPECT_EQ(read->items[i].enabled, enabled("Korvane A", items[i])) << "item " << items[i];
        }
    }
    obsws::set_request_tap(nullptr);
    EXPECT_EQ(asked_one_by_one.load(), 0);
}
