// A guest's page resized and placed again, and a still of a show scene, against a scripted
// obs-websocket server whose items report the sizes a test wants, stalled ones included: the
// resize waits for the new size (or says it never came), a placement a TAKE overtook is dropped,
// and the still waits for its shots' pictures at most 4 s.
#include "obs/scene_job.h"
#include "obs/scene_stills.h"
#include "obs/shots/guest_fit.h"
#include "obs/shots/shot_jobs.h"
#include "obs/wake_signal.h"
#include "support/picture_data.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;
namespace ue = obs::ui_event;

namespace {

// A grey JPEG of 960 × 540 as OBS's "imageData".
std::string jpeg_data() {
    std::vector<std::uint8_t> rgb(960 * 540 * 3, 90);
    std::vector<std::uint8_t> jpeg;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, 960, 540, 3, rgb.data(), 88);
    return image_data("image/jpeg", jpeg);
}

struct GuestFitAndStills : ::testing::Test {
    FakeObsServer obs;
    ConnectedHandle connected;
    std::mutex lock;
    std::map<std::int64_t, std::pair<double, double>> sizes;  // item → what OBS reports for it

    GuestFitAndStills() {
        for (const char* ok : {"SetInputSettings", "SetSceneItemTransform", "SetSceneItemEnabled"})
            obs.on(ok, [](const Json&) { return FakeReply::ok(); });
        obs.on("GetSceneItemTransform", [this](const Json& data) {
            std::lock_guard held(lock);
            const auto found = sizes.find(data.value("sceneItemId", std::int64_t{0}));
            if (found == sizes.end()) return FakeReply::refused(600, "No scene items were found");
            return FakeReply::ok({{"sceneItemTransform",
                                   {{"sourceWidth", found->second.first}, {"sourceHeight", found->second.second}}}});
        });
        obs.on("GetSourceScreenshot", [](const Json&) { return FakeReply::ok({{"imageData", jpeg_data()}}); });
        connected = connect_scripted_handle(obs);
    }
    void report(std::int64_t item, double w, double h) {
        std::lock_guard held(lock);
        sizes[item] = {w, h};
    }
    // Queues a job after everything queued so far and waits until the queue reached it.
    std::vector<obs::UiEvent> until_queue_done() {
        auto reached = std::make_shared<std::atomic<bool>>(false);
        connected.handle->queue_scene_job({[reached]() -> boost::asio::awaitable<void> {
            reached->store(true);
            co_return;
        }});
        return connected.collect_until([&](const auto&) { return reached->load(); }, 30s);
    }
    std::size_t transform_reads() const { return obs.requests_of("GetSceneItemTransform").size(); }

    static obs::ObsShot guest_shot() {
        obs::ObsShot shot;
        shot.id[0] = 0x42;
        shot.name = "Ann";
        shot.source_type = show::SourceType::BrowserSource;
        shot.source_ref = "https://vdo.ninja/?view=ann1&solo";
        shot.input_name = "shot-42000000 — Ann";
        shot.item_a = 21;
        shot.item_b = 22;
        return shot;
    }
};

}  // namespace

TEST_F(GuestFitAndStills, AResizeWaitsForTheNewSizeToTheNearestPixelOrSaysItNeverCame) {
    // Already there, with fractions: one look, no message.
    report(7, 1079.6, 1920.4);
    obs::resize_guest_source(*connected.handle, "page", 1080, 1920, 0, 7);
    auto seen = until_queue_done();
    EXPECT_TRUE(events_of<ue::Log>(seen).empty());
    EXPECT_EQ(transform_reads(), 1u);
    const auto written = obs.requests_of("SetInputSettings");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].data["inputSettings"], (Json{{"width", 1080}, {"height", 1920}}));
    EXPECT_EQ(written[0].data["overlay"], true);

    // No item to watch: the size only.
    obs.clear_requests();
    obs::resize_guest_source(*connected.handle, "page", 1920, 1080, 2, 0);
    until_queue_done();
    EXPECT_EQ(obs.requests_of("SetInputSettings").size(), 1u);
    EXPECT_EQ(transform_reads(), 0u);

    // The item keeps its old size (and the other item's look fails): said after 2 s, once.
    obs.clear_requests();
    report(8, 1920, 1080);
    const auto started = std::chrono::steady_clock::now();
    obs::resize_guest_source(*connected.handle, "stalled page", 1080, 1920, 1, 8);
    seen = until_queue_done();
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2s);
    const auto logs = events_of<ue::Log>(seen);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].text, "stalled page: OBS hadn't taken its new size after 2 s; its boxes are placed anyway");
    EXPECT_GT(transform_reads(), 10u) << "looked again every 50 ms";
    for (const auto& r : obs.requests_of("GetSceneItemTransform")) EXPECT_EQ(r.data["sceneName"], "Korvane B");
}

TEST_F(GuestFitAndStills, WholePixelsRoundHalvesAwayFromZeroAndGiveNothingForNegativeOrNaN) {
    const std::vector<std::pair<double, std::uint32_t>> cases{
        {1079.5, 1080}, {1079.49, 1079}, {0.4, 0}, {-3, 0}, {std::nan(""), 0}, {1920, 1920}};
    for (const auto& [size, pixels] : cases) EXPECT_EQ(obs::whole_pixels(size), pixels) << size;
}

TEST_F(GuestFitAndStills, APlacementATakeOvertookSendsNothingAndSaysItWasDropped) {
    report(21, 1080, 1920);
    report(22, 1080, 1920);
    obs::place_guest_shot(*connected.handle, guest_shot(), {0, 1}, std::nullopt);
    auto seen = until_queue_done();
    ASSERT_EQ(events_of<ue::GuestFitApplied>(seen).size(), 1u);
    EXPECT_FALSE(obs.requests_of("SetSceneItemTransform").empty());

    // A job holds the queue while a TAKE swaps Program and Preview behind the placement.
    auto release = std::make_shared<std::atomic<bool>>(false);
    connected.handle->queue_scene_job({[release]() -> boost::asio::awaitable<void> {
        while (!release->load()) co_await obs::sleep_for(10ms);
    }});
    obs::place_guest_shot(*connected.handle, guest_shot(), {0, 1}, std::nullopt);
    connected.handle->program_is_b_cell()->set(!connected.handle->program_is_b());
    obs.clear_requests();
    release->store(true);
    seen = until_queue_done();
    EXPECT_EQ(events_of<ue::GuestFitDropped>(seen).size(), 1u);
    EXPECT_TRUE(events_of<ue::GuestFitApplied>(seen).empty());
    EXPECT_TRUE(obs.requests_of("SetSceneItemTransform").empty()) << "nothing sent to OBS";
}

TEST_F(GuestFitAndStills, AStillWaitsForItsShotsPicturesAtMostFourSeconds) {
    // Nothing expected: taken at once, asked 960 wide and no height.
    obs::capture_scene_frame(*connected.handle, 1, false, {});
    auto seen = connected.collect_until([](const auto& e) { return !events_of<ue::SceneFrame>(e).empty(); });
    auto frames = events_of<ue::SceneFrame>(seen);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].request, 1u);
    ASSERT_TRUE(frames[0].picture);
    EXPECT_EQ(frames[0].picture->width, 960u);
    EXPECT_EQ(frames[0].picture->height, 540u);
    EXPECT_TRUE(frames[0].missing.empty());
    const auto asked = obs.requests_of("GetSourceScreenshot");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].data["sourceName"], "Korvane A");
    EXPECT_EQ(asked[0].data["imageWidth"], 960);
    EXPECT_FALSE(asked[0].data.contains("imageHeight"));

    // One shot's item never reports a size: looked at every 150 ms, the still comes after 4 s
    // naming it; a shot whose look fails counts as loaded.
    report(5, 0, 1080);
    report(6, 1920, 1080);
    obs::ExpectedShot stalled{{}, 5}, ready{{}, 6}, unknown{{}, 99};
    stalled.shot[0] = 1;
    ready.shot[0] = 2;
    unknown.shot[0] = 3;
    obs.clear_requests();
    const auto started = std::chrono::steady_clock::now();
    obs::capture_scene_frame(*connected.handle, 2, true, {stalled, ready, unknown});
    seen = connected.collect_until([](const auto& e) { return !events_of<ue::SceneFrame>(e).empty(); });
    frames = events_of<ue::SceneFrame>(seen);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 4s);
    ASSERT_TRUE(frames[0].picture) << "the still is taken anyway";
    EXPECT_EQ(frames[0].missing, std::vector<obs::ShotId>{stalled.shot});
    const auto looks = obs.requests_of("GetSceneItemTransform");
    EXPECT_GE(looks.size(), 3u * 20) << "three shots every 150 ms for 4 s";
    EXPECT_EQ(looks.front().data["sceneName"], "Korvane B");
    EXPECT_EQ(obs.requests_of("GetSourceScreenshot").size(), 1u);

    // An answer that is no data address gives no picture, and says so quietly.
    obs.on("GetSourceScreenshot", [](const Json&) { return FakeReply::ok({{"imageData", "no comma here"}}); });
    obs::capture_scene_frame(*connected.handle, 3, false, {ready});
    seen = connected.collect_until([](const auto& e) { return !events_of<ue::SceneFrame>(e).empty(); });
    frames = events_of<ue::SceneFrame>(seen);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FALSE(frames[0].picture);
    EXPECT_TRUE(events_of<ue::Error>(seen).empty());
}
