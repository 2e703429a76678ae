// The settings push against a scripted OBS, for what the real one can't be made to do: refuse a
// volume, keep answering a looping flag other than the one sent, refuse a web page's refresh. Each
// case checks the requests in the order they were sent and how the push ended.
#include "obs/shots/names.h"
#include "obs/shots/settings_push.h"
#include "obsws/client.h"
#include "support/fake_obs_server.h"
#include "support/run_async.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

struct PushAgainstFake : ::testing::Test {
    asio::thread_pool pool{2};
    FakeObsServer obs;

    // These are the answers of an OBS that accepts everything. A test calls on() again with the
    // same request name to script another answer before it pushes.
    PushAgainstFake() {
        for (const char* ok : {"SetInputVolume", "SetInputAudioMonitorType", "SetInputSettings", "SetSceneItemTransform",
                               "TriggerMediaInputAction", "SetMediaInputCursor", "RemoveSourceFilter",
                               "PressInputPropertiesButton"})
            obs.on(ok, [](const Json&) { return FakeReply::ok(); });
        obs.on("GetSourceFilterList", [](const Json&) { return FakeReply::ok({{"filters", Json::array()}}); });
        obs.on("GetInputAudioMonitorType",
               [](const Json&) { return FakeReply::ok({{"monitorType", "OBS_MONITORING_TYPE_NONE"}}); });
        // The looping flag reads false whatever was sent. A media shot with looping off is thus
        // confirmed, and one with looping on never is.
        obs.on("GetInputSettings", [](const Json&) { return FakeReply::ok({{"inputSettings", {{"looping", false}}}}); });
        // The source is as large as the 1920 × 1080 canvas that push() passes, so by default the
        // size calls for no cut in a full frame.
        obs.on("GetSceneItemTransform", [](const Json&) {
            return FakeReply::ok({{"sceneItemTransform", {{"sourceWidth", 1920}, {"sourceHeight", 1080}}}});
        });
    }

    // Connects a new client for each push and waits for the whole update to end, so a test can
    // inspect the recorded requests right after it returns.
    obsws::Reply<obs::LoopingCheck> push(const obs::ObsShot& shot, std::vector<std::uint8_t> sides,
                                         std::string kind = "") {
        obsws::ConnectOptions options;
        options.port = obs.port();
        auto client = run_async(pool, obsws::Client::connect(pool.get_executor(), options));
        // ASSERT can't be used in a function that returns a value. The exception makes the test
        // fail with the connection's error text instead.
        if (!client) throw std::runtime_error(client.error().text());
        // Forgets whatever was recorded up to now, connecting and earlier pushes included. Counts
        // and order in a test therefore belong to its latest push alone.
        obs.clear_requests();
        return run_async(pool, obs::update_shot_settings(**client, shot, std::move(sides), {1920, 1080}, kind));
    }

    static obs::ObsShot shot_of(show::SourceType type) {
        obs::ObsShot shot;
        shot.id[0] = 0xab;
        shot.name = "Shot";
        shot.source_type = type;
        shot.input_name = obs::shot_input_name(shot.id, shot.name);
        shot.second_input_name = obs::shot_background_input_name(shot.id, shot.name);
        // Item 11 stands for side 0 in scene Korvane A and item 12 for side 1 in Korvane B. The
        // distinct numbers let a test tell which side was placed.
        shot.item_a = 11;
        shot.item_b = 12;
        return shot;
    }
};

TEST_F(PushAgainstFake, LoopingThatObsDoesNotShowIsReadFourTimesThenThePlayheadIsReset) {
    auto shot = shot_of(show::SourceType::Video);
    // The fake goes on answering false, so no read can ever match and the push runs through all
    // its tries. It then ends as a success with Unconfirmed, not as an error.
    shot.looping = true;
    auto outcome = push(shot, {0, 1}, "ffmpeg_source");
    ASSERT_TRUE(outcome) << outcome.error().text();
    EXPECT_EQ(*outcome, obs::LoopingCheck::Unconfirmed);
    auto reads = obs.requests_of("GetInputSettings");
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_GE(reads.back().at - reads.front().at, 440ms);  // three sleeps of 150 ms
    auto types = obs.request_types();
    // Searching from the back finds the last read. With reverse iterators a smaller one lies
    // nearer the end, so restart < last_read means that the restart was sent later.
    auto last_read = std::find(types.rbegin(), types.rend(), "GetInputSettings");
    ASSERT_NE(last_read, types.rend());
    // The restart comes after the reads (with what the media turns read of OBS between them).
    auto restart = std::find(types.rbegin(), types.rend(), "TriggerMediaInputAction");
    ASSERT_NE(restart, types.rend());
    EXPECT_LT(restart, last_read) << "the restart came before the last read";
}

TEST_F(PushAgainstFake, ARefusedVolumeEndsTheShotsPushButNotThatOfACameraMicrophone) {
    // Replaces the accepting answer for the rest of this test, so both pushes below meet the
    // refusal.
    obs.on("SetInputVolume", [](const Json&) { return FakeReply::refused(604, "no audio"); });
    auto video = shot_of(show::SourceType::Video);
    auto failed = push(video, {0, 1}, "ffmpeg_source");
    ASSERT_FALSE(failed);
    // OBS's own code comes through unchanged as the error of the whole push.
    EXPECT_EQ(failed.error().code, 604);
    EXPECT_TRUE(obs.requests_of("SetInputSettings").empty());  // nothing after the volume

    auto camera = shot_of(show::SourceType::Camera);
    // With a microphone set, the volume goes to the second input instead of the camera's own. A
    // refusal there is tolerated, and the push carries on to place both items.
    camera.mic_device = "mic-1";
    auto pushed = push(camera, {0, 1}, "v4l2_input");
    ASSERT_TRUE(pushed) << pushed.error().text();
    EXPECT_EQ(*pushed, obs::LoopingCheck::NotMedia);
    auto volume = obs.requests_of("SetInputVolume");
    ASSERT_EQ(volume.size(), 1u);
    EXPECT_EQ(volume[0].data["inputName"], camera.second_input_name);  // the microphone carries the sound
    EXPECT_TRUE(obs.requests_of("SetInputAudioMonitorType").empty());   // monitoring only after a volume
    EXPECT_EQ(obs.requests_of("SetSceneItemTransform").size(), 2u);
}

TEST_F(PushAgainstFake, ACameraWithoutMicrophoneSendsNoSoundAndOneSidePlacesOnlyThatSide) {
    auto camera = shot_of(show::SourceType::Camera);
    // Only side 1 is asked for, so item 12 in Korvane B is placed and item 11 in Korvane A is left
    // as it is.
    auto pushed = push(camera, {1}, "v4l2_input");
    ASSERT_TRUE(pushed) << pushed.error().text();
    EXPECT_TRUE(obs.requests_of("SetInputVolume").empty());
    auto placed = obs.requests_of("SetSceneItemTransform");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].data["sceneName"], "Korvane B");
    EXPECT_EQ(placed[0].data["sceneItemId"], 12);
}

TEST_F(PushAgainstFake, SlideShowPlacesFourItemsMainItemsFirst) {
    auto slides = shot_of(show::SourceType::SlideShow);
    // A slide show has a second item in each scene. Both main items are placed before either
    // second one: 11, 12, 21, 22, and not scene by scene.
    slides.second_item_a = 21;
    slides.second_item_b = 22;
    auto pushed = push(slides, {0, 1});
    ASSERT_TRUE(pushed) << pushed.error().text();
    std::vector<std::pair<std::string, int>> order;
    for (const auto& r : obs.requests_of("SetSceneItemTransform"))
        order.emplace_back(r.data["sceneName"].get<std::string>(), r.data["sceneItemId"].get<int>());
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                         {"Korvane A", 11}, {"Korvane B", 12}, {"Korvane A", 21}, {"Korvane B", 22}}));
}

TEST_F(PushAgainstFake, AWebPageWhoseRefreshIsRefusedStillSucceeds) {
    obs.on("PressInputPropertiesButton", [](const Json&) { return FakeReply::refused(600, "no such property"); });
    auto page = shot_of(show::SourceType::BrowserSource);
    page.source_ref = "https://example.org";
    auto pushed = push(page, {0, 1}, "browser_source");
    ASSERT_TRUE(pushed) << pushed.error().text();
    EXPECT_EQ(*pushed, obs::LoopingCheck::NotMedia);
    auto types = obs.request_types();
    // back() on an empty list is undefined, so the test has to stop here if nothing was sent.
    ASSERT_FALSE(types.empty());
    // The refresh is the last request of the push, so when it is refused everything else has
    // already been sent.
    EXPECT_EQ(types.back(), "PressInputPropertiesButton");
}

TEST_F(PushAgainstFake, AnAudioFileGetsNoOpacityOrMaskButIsPlacedWithoutBounds) {
    auto sound = shot_of(show::SourceType::Audio);
    // Opacity and a mask picture are both set so that a push that treated sound like a picture
    // would create filters and be caught.
    sound.opacity = 0.5f;
    sound.mask_picture = "/tmp/mask.png";
    auto pushed = push(sound, {0, 1}, "ffmpeg_source");
    ASSERT_TRUE(pushed) << pushed.error().text();
    EXPECT_EQ(*pushed, obs::LoopingCheck::Confirmed);  // the fake says false, as the shot does
    EXPECT_TRUE(obs.requests_of("CreateSourceFilter").empty());
    auto placed = obs.requests_of("SetSceneItemTransform");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FALSE(placed[0].data["sceneItemTransform"].contains("boundsWidth"));
}

}  // namespace

// Both scenes show the shot's one source. New settings that restart a video can leave one scene's
// size read with none while the other's found it: both items are still cut to fill their box.
TEST_F(PushAgainstFake, ASizeOnlyOneScenesReadFoundCutsBothItems) {
    std::atomic<int> reads{0};
    obs.on("GetSceneItemTransform", [&reads](const Json&) {
        // The first read gets 320 × 240 and each later one 0 × 0, whichever scene asks first. The
        // size found must then serve for both items.
        const int size = reads++ == 0 ? 1 : 0;
        return FakeReply::ok({{"sceneItemTransform", {{"sourceWidth", 320 * size}, {"sourceHeight", 240 * size}}}});
    });
    auto shot = shot_of(show::SourceType::Video);
    shot.looping = false;
    // The box is 0.55 × 1920 = 1056 by 0.55 × 1080 = 594, which is 16:9. A source 320 wide may
    // then show 180 of its 240 rows, so 60 go, 30 at the top and 30 at the bottom.
    shot.placement = show::Placement::Custom{0.3f, 0.25f, 0.55f, 0.55f};
    auto outcome = push(shot, {0, 1}, "ffmpeg_source");
    ASSERT_TRUE(outcome) << outcome.error().text();
    EXPECT_EQ(reads.load(), 2);
    auto placed = obs.requests_of("SetSceneItemTransform");
    ASSERT_EQ(placed.size(), 2u);
    for (const auto& request : placed) {
        const auto transform = request.data.value("sceneItemTransform", Json::object());
        // The default of -1 makes a missing crop fail the comparison, where it could otherwise
        // pass unnoticed or throw.
        EXPECT_EQ(transform.value("cropTop", -1), 30) << request.data.dump() << ": 320 x 240 cut to fill a 16:9 box";
        EXPECT_EQ(transform.value("cropBottom", -1), 30) << request.data.dump();
    }
}
