// The simulated camera's stills from the real OBS fill the whole picture, as a camera's do: OBS
// frames a source's screenshot by the picture's own size, while the stand-in's aim crop shows a
// window of it, a quarter of a 1920 × 1080 picture.
#include "graphics/png_file.h"
#include "obs/obs_runtime.h"
#include "obs/shots/stand_in_input.h"
#include "obs/still_decoding.h"
#include "obs/stills.h"
#include "obsws/client.h"
#include "ptz/stand_in.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/temp_dir.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The first report of kind T that comes within 20 s.
template <class T>
std::optional<T> first_report(test_support::ConnectedHandle& connected) {
    // The predicate gets the events gathered so far and ends the wait once one of them is a T.
    auto seen = connected.collect_until([](const std::vector<obs::UiEvent>& events) {
        return std::any_of(events.begin(), events.end(), [](const obs::UiEvent& e) { return std::holds_alternative<T>(e); });
    });
    // Moving the report out is fine because `seen` is local; events of other kinds in it are
    // dropped with it. When time ran out with no T, the loop finds nothing and the caller gets
    // nullopt, which the tests turn into a failed ASSERT.
    for (auto& event : seen)
        if (auto* report = std::get_if<T>(&event)) return std::move(*report);
    return std::nullopt;
}

// The picture's value near each corner and at its centre, in its first channel.
std::vector<int> corners(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, int channels) {
    std::vector<int> values;
    // The order is fixed: top left, top right, bottom left, bottom right, centre. wait_until_drawn
    // relies on the centre being at index 4.
    for (auto [x, y] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}, {0.5, 0.5}}) {
        // Scaling by size - 1 keeps the position inside the picture, and the cast drops the
        // fraction. In a 1280 × 720 still, 0.05 gives column 63 (63.95) and row 35 (35.95), and
        // 0.95 gives column 1215. Both sizes must be at least 1, as they are unsigned and 0 - 1
        // would wrap.
        const auto column = std::size_t(x * (width - 1)), row = std::size_t(y * (height - 1));
        // Rows are taken as tightly packed, with `channels` bytes per pixel: column 63 of row 35
        // in a 1280 wide RGBA picture is byte (35 * 1280 + 63) * 4 = 179452.
        values.push_back(pixels[(row * width + column) * std::size_t(channels)]);
    }
    return values;
}

// OBS makes a new image source's texture on a later video tick; a still taken before that comes
// out flat. Waits (up to 5 s) until the source shows the picture's grey at its centre.
void wait_until_drawn(test_support::ObsTestClient& inspect, const std::string& input) {
    // Running out of attempts is not reported here. The caller goes on, and its own checks on the
    // stills then fail.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const auto reply = inspect.request("GetSourceScreenshot",
                                           {{"sourceName", input}, {"imageFormat", "png"}, {"imageWidth", 64}});
        // A reply without responseData is read as an empty object, so the lookup does not throw.
        // Whichever of the three conditions fails, the attempt ends in the pause and the next one
        // asks OBS again.
        if (auto bytes = obs::screenshot_bytes(reply.value("responseData", nlohmann::json::object())))
            if (auto picture = obs::decode_still_rgba(std::move(*bytes)))
                if (corners(picture->rgba.data(), picture->width, picture->height, 4)[4] == 200) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

// One input goes through three kinds of still, each of which must be grey 200 near its corners and
// at its centre. The picture is one flat grey, so any part of a still that the window does not
// cover shows up as another value.
TEST(StandInStillsInObs, TheCameraStillsOfTheStandInShowItsWindowOverTheWholeStill) {
    test_support::TempDir dir;
    const auto picture = dir.path() / "pic.png";
    std::vector<std::uint8_t> pixels(1920 * 1080 * 4, 200);
    // Bytes 3, 7, 11 and so on are alpha. They become opaque so that blending cannot shift the
    // grey from 200 when OBS draws the picture.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    ASSERT_TRUE(png_file::write_rgba(picture, 1920, 1080, pixels));
    // This has to be set before ptz::stand_in() is asked for the camera.
    test_support::ScopedEnv env("KORVANE_PTZ_STAND_IN", picture.string());
    ASSERT_TRUE(ptz::stand_in());

    auto& instance = test_support::ObsInstance::shared();
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    auto connected = test_support::connect_handle(instance, inspect);
    auto& handle = *connected.handle;
    const std::string input = "stand-in still test";
    // The OBS instance is shared, and a failed ASSERT returns before the removal at the end of the
    // test. An input left over that way would make CreateInput fail, since OBS keeps input names
    // unique.
    inspect.request("RemoveInput", {{"inputName", input}});
    inspect.call("CreateInput", {{"sceneName", "Korvane A"},
                                 {"inputName", input},
                                 {"inputKind", "image_source"},
                                 {"inputSettings", {{"file", picture.string()}}}});
    auto client = handle.client();
    ASSERT_TRUE(client);
    // get() blocks until the aim is in place and rethrows what the coroutine threw, so no still is
    // taken before the crop exists.
    boost::asio::co_spawn(handle.runtime().executor(), obs::ensure_stand_in_aim(*client, input), boost::asio::use_future).get();
    wait_until_drawn(inspect, input);
    const std::vector<int> filled(5, 200);

    obs::ptz_snapshot_jpg(handle, input);
    auto focus = first_report<obs::ui_event::PtzFocusStill>(connected);
    ASSERT_TRUE(focus) << "no focus still";
    EXPECT_EQ(focus->picture.width, 1280u);
    EXPECT_EQ(focus->picture.height, 720u);
    // JPEG is lossy, so the grey may be off by up to 8 levels here.
    for (int value : corners(focus->picture.rgba.data(), focus->picture.width, focus->picture.height, 4))
        EXPECT_NEAR(value, 200, 8) << "the focus still: " << testing::PrintToString(corners(focus->picture.rgba.data(), focus->picture.width, focus->picture.height, 4));

    obs::ptz_snapshot(handle, input, {1, 2}, 3);
    auto slot = first_report<obs::ui_event::PtzSnapshot>(connected);
    ASSERT_TRUE(slot) << "no slot still";
    auto decoded = obs::decode_still_rgba(slot->png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 1280u);
    EXPECT_EQ(decoded->height, 720u);
    // PNG is lossless and scaling a flat grey leaves it flat, so this still has to match exactly.
    EXPECT_EQ(corners(decoded->rgba.data(), decoded->width, decoded->height, 4), filled) << "the slot still";

    obs::ptz_snapshot_png(handle, input);
    auto settle = first_report<obs::ui_event::PtzSnapshotPng>(connected);
    ASSERT_TRUE(settle && settle->picture) << "no settle still";
    EXPECT_EQ(settle->picture->width, 40u);
    // 40 wide at 16:9 would be 22.5 high; the half is dropped.
    EXPECT_EQ(settle->picture->height, 22u);
    // This picture has one byte per pixel, hence the channel count of 1.
    for (int value : corners(settle->picture->pixels.data(), settle->picture->width, settle->picture->height, 1))
        EXPECT_NEAR(value, 200, 2) << "the settle still";
    inspect.request("RemoveInput", {{"inputName", input}});
}

TEST(StandInAim, AGlideLastsByItsLongestTurnAndEasesInAndOut) {
    struct Case {
        double degrees, seconds;
    };
    // The rows fit 0.35 s plus 0.03 s per degree, capped at 1.8 s: 10° gives 0.35 + 0.3 = 0.65,
    // 48.33° lies just under the cap, and 100° would give 3.35 without it.
    for (auto c : {Case{0, 0.35}, Case{10, 0.65}, Case{48.33, 1.7999}, Case{100, 1.8}})
        EXPECT_NEAR(obs::stand_in_glide_seconds(c.degrees), c.seconds, 1e-3) << c.degrees;
    struct Ease {
        double p, eased;
    };
    // The rows fit a cubic ease, symmetric about the middle: 4 * 0.25³ = 0.0625 at a quarter, and
    // 1 - 0.0625 = 0.9375 at three quarters.
    for (auto c : {Ease{0, 0}, Ease{0.25, 0.0625}, Ease{0.5, 0.5}, Ease{0.75, 0.9375}, Ease{1, 1}})
        EXPECT_NEAR(obs::stand_in_glide_eased(c.p), c.eased, 1e-9) << c.p;
}

// Two aims 50 ms apart: the newer takes over before the older has moved the camera, so the pose
// never turns toward the older's target, and OBS's window ends at the newer's.
TEST(StandInStillsInObs, ANewerAimTakesOverAndTheOlderNeverMovesTheCamera) {
    test_support::TempDir dir;
    const auto picture = dir.path() / "pic.png";
    // Alpha stays at 200 here, since this test compares poses and crop settings and never a pixel.
    std::vector<std::uint8_t> pixels(1920 * 1080 * 4, 200);
    ASSERT_TRUE(png_file::write_rgba(picture, 1920, 1080, pixels));
    test_support::ScopedEnv env("KORVANE_PTZ_STAND_IN", picture.string());
    auto* camera = ptz::stand_in();
    ASSERT_TRUE(camera);

    auto& instance = test_support::ObsInstance::shared();
    test_support::ObsTestClient inspect(instance.port(), instance.password());
    auto connected = test_support::connect_handle(instance, inspect);
    auto& handle = *connected.handle;
    const std::string input = "stand-in aim test";
    inspect.request("RemoveInput", {{"inputName", input}});
    inspect.call("CreateInput", {{"sceneName", "Korvane A"},
                                 {"inputName", input},
                                 {"inputKind", "image_source"},
                                 {"inputSettings", {{"file", picture.string()}}}});
    auto client = handle.client();
    ASSERT_TRUE(client);
    // From pan 0 the older aim goes up to 30 and the newer down to -10, so a positive pan can only
    // come from the older one.
    camera->set_pose(0, 0);

    // next_stand_in_aim() is called while the arguments are built, so the older glide holds the
    // earlier value whichever coroutine runs first.
    auto older = boost::asio::co_spawn(handle.runtime().executor(),
                                       obs::glide_stand_in_aim(*client, {input}, 30, 0, obs::next_stand_in_aim()),
                                       boost::asio::use_future);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto newer = boost::asio::co_spawn(handle.runtime().executor(),
                                       obs::glide_stand_in_aim(*client, {input}, -10, 0, obs::next_stand_in_aim()),
                                       boost::asio::use_future);
    float most = 0;
    // wait_for doubles as the 5 ms pause between samples of the pan.
    while (newer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        most = std::max(most, camera->pose().first);
    // Both futures are waited for before the test goes on, as both coroutines use the client and
    // the camera.
    older.get();
    newer.get();

    EXPECT_LE(most, 0.0f) << "the older aim turned the camera toward its target";
    // The comparison is exact, so the glide has to end on its target and not merely close to it.
    EXPECT_EQ(camera->pose(), (std::pair<float, float>{-10.0f, 0.0f}));
    const auto window = camera->view_rect(-10, 0);
    const auto settings = inspect.call("GetSourceFilter", {{"sourceName", input}, {"filterName", "Korvane stand-in aim"}})
                              ["filterSettings"];
    // The filter stores whole pixels, so the window's fractions are cut off before comparing. A
    // missing setting reads as -1 and fails.
    EXPECT_EQ(settings.value("left", -1), static_cast<int>(window.x));
    EXPECT_EQ(settings.value("top", -1), static_cast<int>(window.y));
    EXPECT_EQ(settings.value("cx", -1), static_cast<int>(window.width));
    inspect.request("RemoveInput", {{"inputName", input}});
}
