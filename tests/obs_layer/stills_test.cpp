// Stills of real OBS sources: the procedure decodes what OBS renders, the camera stills report as
// their callers expect, and sources OBS can't picture fail quietly.
#include "layer_fixture.h"
#include "obs/obs_runtime.h"
#include "obs/stills.h"
#include "obsws/client.h"

#include <fmt/format.h>

#include <map>

using namespace std::chrono_literals;
using test_support::events_of;

namespace {

// Every pixel near the colour (JPEG and scaling blur the edges a little).
bool all_near(const obs::StillPicture& picture, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        if (std::abs(picture.rgba[i] - r) > 8 || std::abs(picture.rgba[i + 1] - g) > 8 ||
            std::abs(picture.rgba[i + 2] - b) > 8)
            return false;
    }
    return !picture.rgba.empty();
}

}  // namespace

TEST_F(ObsLayer, AStillOfAColourSourceDecodesToThatColour) {
    make_colour("still red", 0xFF2020E0u, 320, 180);  // ABGR: red E0, green 20, blue 20
    // A fresh source needs a frame or two before OBS can picture it.
    std::optional<obs::StillPicture> png, jpg;
    EXPECT_TRUE(test_support::eventually([&] {
        png = run(obs::take_still(*client(), obs_handle->runtime().blocking_executor(), {"still red", "png", 160, std::nullopt}));
        return png && all_near(*png, 0xE0, 0x20, 0x20);
    }));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 160u);
    EXPECT_EQ(png->height, 90u);  // OBS keeps the aspect: no height is asked for
    jpg = run(obs::take_still(*client(), obs_handle->runtime().blocking_executor(), {"still red", "jpg", 320, 80}));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width, 320u);
    EXPECT_TRUE(all_near(*jpg, 0xE0, 0x20, 0x20));

    // The settle still: grey at a quarter of 160 × 90.
    run(obs::ptz_settle_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), "still red"));
    auto frames = events_of<obs::ui_event::PtzSnapshotPng>(drained());
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_TRUE(frames[0].picture);
    EXPECT_EQ(frames[0].picture->width, 40u);
    EXPECT_EQ(frames[0].picture->height, 22u);
    int luma = static_cast<int>(0.299 * 0xE0 + 0.587 * 0x20 + 0.114 * 0x20 + 0.5);
    for (auto v : frames[0].picture->pixels) EXPECT_NEAR(v, luma, 4);

    // The aim still hands on the PNG bytes and the key; the focus still decodes its JPEG.
    run(obs::ptz_aim_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), "still red", {7, 9}, 3));
    run(obs::ptz_focus_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), "still red"));
    auto seen = drained();
    auto aims = events_of<obs::ui_event::PtzSnapshot>(seen);
    ASSERT_EQ(aims.size(), 1u);
    EXPECT_EQ(aims[0].key, (std::array<std::uint64_t, 2>{7, 9}));
    EXPECT_EQ(aims[0].tag, 3);
    ASSERT_GT(aims[0].png.size(), 8u);
    EXPECT_EQ(aims[0].png[1], 'P');
    auto focus = events_of<obs::ui_event::PtzFocusStill>(seen);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].picture.width, 1280u);
    EXPECT_EQ(focus[0].picture.height, 720u);
    remove_input("still red");
}

TEST_F(ObsLayer, StillsOfMissingSourcesFailQuietlyButTheSettleFrameStillComes) {
    run(obs::guest_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), "no such guest"));
    run(obs::live_tile_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), 3));
    run(obs::ptz_aim_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), "no such camera", {1, 2}, 0));
    run(obs::ptz_settle_still(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), "no such camera"));
    auto seen = drained();
    ASSERT_EQ(seen.size(), 1u);
    auto frames = events_of<obs::ui_event::PtzSnapshotPng>(seen);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].source, "no such camera");
    EXPECT_FALSE(frames[0].picture);
}

TEST_F(ObsLayer, SourceStillsComeBackOnePerSourceThatAnswered) {
    make_colour("still a", 0xFF00FF00u, 640, 360);
    make_colour("still b", 0xFFFF0000u, 200, 100);
    make_colour("still c", 0xFF0000FFu, 320, 180);
    // More sources than one batch asks for, missing ones in each: every answer goes to its own
    // source, "still c" in the second batch.
    std::vector<obs::SourceStillWanted> sources{{"still a", false}, {"no such source", false}, {"still b", true}};
    while (sources.size() < obs::stills_per_batch + 1) sources.push_back({fmt::format("no such source {}", sources.size()), false});
    sources.push_back({"still c", false});
    std::vector<obs::ui_event::SourceStill> stills;
    EXPECT_TRUE(test_support::eventually([&] {
        run(obs::capture_source_stills(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), sources));
        stills = events_of<obs::ui_event::SourceStill>(drained());
        return stills.size() == 3;
    }));
    std::map<std::string, obs::ui_event::SourceStill> by_source;
    for (auto& s : stills) by_source[s.source] = s;
    ASSERT_TRUE(by_source.count("still a") && by_source.count("still b") && by_source.count("still c"));
    const auto& c = by_source["still c"];
    EXPECT_FALSE(c.full_size);
    ASSERT_EQ(c.picture.rgba.size(), 160u * 90u * 4u);
    EXPECT_EQ(c.picture.rgba[0], 0xFF);  // red: OBS's colour is ABGR
    EXPECT_EQ(c.picture.rgba[2], 0x00);
    const auto& a = by_source["still a"];
    EXPECT_EQ(a.picture.width, 160u);
    EXPECT_FALSE(a.blank);
    ASSERT_EQ(a.picture.rgba.size(), 160u * 90u * 4u);
    EXPECT_EQ(a.picture.rgba[1], 0xFF);  // green, decoded
    const auto& b = by_source["still b"];
    EXPECT_TRUE(b.full_size);
    EXPECT_EQ(b.picture.width, 200u);  // full size
    EXPECT_EQ(b.picture.height, 100u);
    remove_input("still a");
    remove_input("still b");
    remove_input("still c");
}
