// OBS 29 applies a video input's settings change at its graphics thread's next frame, opening the
// file again, while a media action runs at once on obs-websocket's thread. A restart sent right
// after the change is undone by it in Preview (a file opened there again is not started), and a
// restart that meets the opening ends OBS (the restart shows the first frame as the file's thread
// writes it). Through Korvane's client a media action waits for the file opened again, and each
// input's changes and media actions take turns.
#include "obsws/client.h"
#include "support/media_fixtures.h"
#include "support/obs_instance.h"
#include "support/eventually.h"
#include "support/obs_test_client.h"
#include "support/run_async.h"
#include "support/temp_dir.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <random>

using namespace std::chrono_literals;
using test_support::ObsInstance;
using test_support::ObsTestClient;
using Json = nlohmann::json;
namespace asio = boost::asio;

namespace {

struct Mix {
    std::shared_ptr<obsws::Client> client;
    std::string input;
    std::vector<std::string> files;
    std::chrono::steady_clock::time_point until;
    std::atomic<int> sent{0};
    std::atomic<bool> lost{false};
};

asio::awaitable<void> gap(std::mt19937& random) {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(random() % 25));
    co_await timer.async_wait(asio::use_awaitable);
}

Json media_action(const std::string& input, const char* action) {
    return {{"inputName", input}, {"mediaAction", std::string("OBS_WEBSOCKET_MEDIA_INPUT_ACTION_") + action}};
}

// One of Korvane's jobs, again and again until the mix's time is up or OBS is gone.
enum class Job { ShotPush, StagingRestart, Seek };

asio::awaitable<void> run_job(Mix& mix, Job job, unsigned seed) {
    std::mt19937 random(seed);
    for (int n = 0; std::chrono::steady_clock::now() < mix.until && !mix.lost; ++n) {
        std::vector<std::pair<std::string, Json>> requests;
        if (job == Job::ShotPush) {
            Json settings = {{"local_file", mix.files[n % mix.files.size()]}, {"looping", n % 3 != 0},
                             {"clear_on_media_end", n % 2 == 0}};
            requests.emplace_back("SetInputSettings", Json{{"inputName", mix.input}, {"inputSettings", settings}, {"overlay", true}});
            requests.emplace_back("TriggerMediaInputAction", media_action(mix.input, "RESTART"));
            requests.emplace_back("SetMediaInputCursor", Json{{"inputName", mix.input}, {"mediaCursor", 400}});
        } else if (job == Job::StagingRestart) {
            requests.emplace_back("TriggerMediaInputAction", media_action(mix.input, "RESTART"));
        } else {
            requests.emplace_back("SetMediaInputCursor", Json{{"inputName", mix.input}, {"mediaCursor", int(random() % 1500)}});
        }
        for (auto& [type, data] : requests) {
            auto reply = co_await mix.client->call(type, std::move(data));
            ++mix.sent;
            if (!reply && !mix.client->is_open()) mix.lost = true;
        }
        co_await gap(random);
    }
}

asio::awaitable<void> wait(std::chrono::milliseconds duration) {
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::use_awaitable);
}

// As a shot's push ends: the settings, then its restart at once.
asio::awaitable<bool> push_and_restart(obsws::Client& client, std::string input, std::string file) {
    Json settings = {{"local_file", file}, {"looping", true}, {"clear_on_media_end", true}};
    Json data = {{"inputName", input}, {"inputSettings", settings}, {"overlay", true}};
    auto set = co_await client.call("SetInputSettings", std::move(data));
    auto restarted = co_await client.call("TriggerMediaInputAction", media_action(input, "RESTART"));
    co_return set && restarted;
}

// Whether the video's play position moves between two reads.
asio::awaitable<std::optional<double>> cursor_of(obsws::Client& client, std::string input) {
    Json data = {{"inputName", input}};
    auto status = co_await client.call("GetMediaInputStatus", std::move(data));
    if (!status || !(*status)["mediaCursor"].is_number()) co_return std::nullopt;
    co_return (*status)["mediaCursor"].get<double>();
}

std::string clip_in(const test_support::TempDir& folder, const std::string& name, int width, int height, double seconds) {
    const auto path = (folder.path() / name).string();
    library_test::make_clip(path, width, height, seconds);
    return path;
}

// Korvane's own client, on the pool.
obsws::Reply<std::shared_ptr<obsws::Client>> korvanes_client(asio::thread_pool& pool) {
    auto& obs = ObsInstance::shared();
    obsws::ConnectOptions options;
    options.port = static_cast<std::uint16_t>(obs.port());
    options.password = obs.password();
    return test_support::run_async(pool, obsws::Client::connect(pool.get_executor(), options));
}

}  // namespace

// A video waiting in Preview (studio mode) has its file changed and is restarted, as a pushed
// edit does before the card is staged: each time it plays from its start.
TEST(MediaTurns, AVideoRestartedRightAfterItsSettingsChangePlaysInPreview) {
    auto& obs = ObsInstance::shared();
    test_support::TempDir media;
    const auto first = clip_in(media, "first.mp4", 640, 360, 8);
    const auto second = clip_in(media, "second.mp4", 640, 360, 8);
    ObsTestClient inspect(obs.port(), obs.password());
    for (const char* scene : {"Turns program", "Turns preview"}) inspect.request("CreateScene", {{"sceneName", scene}});
    inspect.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    inspect.call("SetCurrentProgramScene", {{"sceneName", "Turns program"}});
    inspect.call("SetCurrentPreviewScene", {{"sceneName", "Turns preview"}});
    inspect.call("CreateInput", {{"sceneName", "Turns preview"}, {"inputName", "Preview clip"}, {"inputKind", "ffmpeg_source"},
                                 {"inputSettings", {{"local_file", first}, {"looping", true}}}});

    asio::thread_pool pool(2);
    auto client = korvanes_client(pool);
    ASSERT_TRUE(client) << client.error().text();
    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(test_support::run_async(pool, push_and_restart(**client, "Preview clip", round % 2 ? first : second)));
        std::optional<double> last;
        const bool plays = test_support::eventually([&] {
            auto now = test_support::run_async(pool, cursor_of(**client, "Preview clip"));
            test_support::run_async(pool, wait(300ms));
            auto later = test_support::run_async(pool, cursor_of(**client, "Preview clip"));
            last = later;
            return now && later && *later > *now;
        }, 5s);
        EXPECT_TRUE(plays) << "round " << round << ": the video stands at " << last.value_or(-1) << " ms";
    }
    inspect.call("SetStudioModeEnabled", {{"studioModeEnabled", false}});
    inspect.request("RemoveInput", {{"inputName", "Preview clip"}});
    for (const char* scene : {"Turns program", "Turns preview"}) inspect.request("RemoveScene", {{"sceneName", scene}});
}

TEST(MediaTurns, OBSLivesThroughSettingsRestartsAndSeeksOfOneVideoSentAtOnce) {
    auto& obs = ObsInstance::shared();
    test_support::TempDir media;
    // Two sizes: each change of file makes OBS make its first frame anew.
    const auto small = clip_in(media, "small.mp4", 1280, 720, 3);
    const auto large = clip_in(media, "large.mp4", 1920, 1080, 2);
    ObsTestClient inspect(obs.port(), obs.password());
    inspect.request("CreateScene", {{"sceneName", "Media turns"}});
    inspect.call("SetCurrentProgramScene", {{"sceneName", "Media turns"}});
    inspect.call("CreateInput", {{"sceneName", "Media turns"}, {"inputName", "Turns clip"}, {"inputKind", "ffmpeg_source"},
                                 {"inputSettings", {{"local_file", small}, {"looping", true}}}});

    asio::thread_pool pool(4);
    auto client = korvanes_client(pool);
    ASSERT_TRUE(client) << client.error().text();
    Mix mix;
    mix.client = *client;
    mix.input = "Turns clip";
    mix.files = {large, small};
    mix.until = std::chrono::steady_clock::now() + 45s;
    std::vector<std::future<void>> jobs;
    unsigned seed = 1;
    for (auto job : {Job::ShotPush, Job::ShotPush, Job::StagingRestart, Job::StagingRestart, Job::StagingRestart,
                     Job::Seek, Job::Seek})
        jobs.push_back(asio::co_spawn(pool, run_job(mix, job, seed++), asio::use_future));
    for (auto& job : jobs) job.get();

    ObsInstance::report_those_that_ended();
    EXPECT_FALSE(mix.lost) << "OBS went after " << mix.sent << " requests";
    EXPECT_GT(mix.sent, 50);
    ObsTestClient after(obs.port(), obs.password());
    EXPECT_TRUE(after.call("GetVersion").contains("obsVersion"));
    after.request("RemoveInput", {{"inputName", "Turns clip"}});
    after.request("RemoveScene", {{"sceneName", "Media turns"}});
}
