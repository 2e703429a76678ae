// The PTZ work in a real OBS: the placeholder over a camera's box in Preview, replaced and taken
// down; the live-move filters; the move cover and the 4K preset where this OBS can't have them.
#include "layer_fixture.h"
#include "obs/obs_runtime.h"
#include "obs/ptz_in_obs.h"
#include "obsws/client.h"
#include "support/temp_dir.h"

using test_support::events_of;
using Json = nlohmann::json;
namespace ui = obs::ui_event;

namespace {

// Returns the scene's items whose source name is exactly `source`, in the order OBS lists them.
// One source can have several items in a scene, hence a vector. It is empty when none match, so
// callers that take .at(0) throw and end their test there.
std::vector<Json> items_named(test_support::ObsTestClient& inspect, const char* scene, const std::string& source) {
    std::vector<Json> found;
    auto list = inspect.call("GetSceneItemList", {{"sceneName", scene}});
    for (const auto& item : list["sceneItems"])
        if (item["sourceName"] == source) found.push_back(item);
    return found;
}

}  // namespace

TEST_F(ObsLayer, APlaceholderCoversTheCameraInPreviewAndIsTakenDownAgain) {
    // The "camera": a 1920 × 1080 colour in "Korvane B", cropped 240 left and right, at half size.
    inspect->call("CreateInput", {{"sceneName", "Korvane B"}, {"inputName", "ptz cam"}, {"inputKind", "color_source_v3"},
                                  {"inputSettings", {{"width", 1920}, {"height", 1080}}}});
    // The job is addressed by scene item id, not by input name, so the id OBS gave the new item is
    // looked up first.
    auto camera = items_named(*inspect, "Korvane B", "ptz cam").at(0)["sceneItemId"].get<obs::ItemId>();
    inspect->call("SetSceneItemTransform", {{"sceneName", "Korvane B"}, {"sceneItemId", camera},
                                            {"sceneItemTransform", {{"cropLeft", 240}, {"cropRight", 240}, {"scaleX", 0.5},
                                                                    {"scaleY", 0.5}, {"positionX", 100}, {"positionY", 50}}}});
    // A folder of its own, so that the file count further down sees just what these placements
    // wrote.
    test_support::TempDir folder;
    obs::ShotId shot{};
    shot[0] = 0x9c;
    const auto name = obs::ptz_placeholder_input(shot);
    // The same shot is placed twice under different serials, so the second run has to replace the
    // first. run() blocks until the job ends, so the two can't overlap.
    for (std::uint64_t serial : {1u, 2u}) {
        run(obs::placeholder_job(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), shot, serial, camera,
                                 nullptr, obs::ptz_placeholder_label("Cam"), true, folder.path()));
    }
    // Both placements report, the replaced one too; the serial tells a caller which request an
    // answer belongs to.
    auto placed = events_of<ui::PtzPlaceholderPlaced>(drained());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].serial, 2u);
    // Only the second placement's item is left, directly above the camera, covering its visible part.
    auto items = items_named(*inspect, "Korvane B", name);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["sceneItemId"], placed[1].item);
    // OBS counts item indexes from the bottom of the scene up, so camera + 1 is the next item
    // drawn over it.
    auto camera_index = inspect->call("GetSceneItemIndex", {{"sceneName", "Korvane B"}, {"sceneItemId", camera}})["sceneItemIndex"].get<int>();
    EXPECT_EQ(items[0]["sceneItemIndex"].get<int>(), camera_index + 1);
    auto transform = inspect->call("GetSceneItemTransform", {{"sceneName", "Korvane B"}, {"sceneItemId", placed[1].item}})["sceneItemTransform"];
    // The crop leaves 1920 - 240 - 240 = 1440 by 1080, which at half size covers 720 × 540 of the
    // canvas. The placeholder picture is 1280 × 960, so its scale is 720 / 1280 = 0.5625, that is
    // 0.5 × 1.125.
    EXPECT_NEAR(transform["scaleX"].get<double>(), 0.5 * 1.125, 1e-4);
    EXPECT_EQ(transform["positionX"].get<double>(), 100);
    // Polled rather than read once, so a picture that OBS finishes loading after the job has ended
    // still counts. 1280 × 960 has the 4:3 shape of the cropped camera.
    EXPECT_TRUE(test_support::eventually([&] {
        auto t = inspect->call("GetSceneItemTransform", {{"sceneName", "Korvane B"}, {"sceneItemId", placed[1].item}})["sceneItemTransform"];
        return t["sourceWidth"].get<double>() == 1280 && t["sourceHeight"].get<double>() == 960;
    }));
    // Two placements, one file: pictures don't pile up in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    run(obs::remove_placeholders_job(client(), obs_handle->events(), shot));
    run(obs::remove_placeholders_job(client(), obs_handle->events(), shot));  // none left: silent
    EXPECT_TRUE(drained().empty());
    EXPECT_TRUE(items_named(*inspect, "Korvane B", name).empty());

    // A camera item that isn't there.
    run(obs::placeholder_job(client(), obs_handle->events(), obs_handle->runtime().blocking_executor(), shot, 3, 999999, nullptr,
                             "x", true, folder.path()));
    auto logs = events_of<ui::Log>(drained());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].text.starts_with("PTZ placeholder: the camera's box wasn't found (")) << logs[0].text;
    // The tests share one OBS, so an input left here would still be in the scene for later ones.
    remove_input("ptz cam");
}

TEST_F(ObsLayer, LiveMoveFiltersAreInstalledOnceAndLeftOff) {
    inspect->call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", "move cam"}, {"inputKind", "color_source_v3"},
                                  {"inputSettings", {{"width", 1280}, {"height", 720}}}});
    auto item = items_named(*inspect, "Korvane A", "move cam").at(0)["sceneItemId"].get<obs::ItemId>();
    // A filter that is there beforehand shows where the new ones land: the expected list has both
    // ahead of it.
    inspect->call("CreateSourceFilter", {{"sourceName", "move cam"}, {"filterName", "Earlier"}, {"filterKind", "color_filter_v2"}});
    // The second pass finds the filters in place and must neither add them again nor report an
    // error.
    for (int pass = 0; pass < 2; ++pass) run(obs::live_move_job(client(), obs_handle->events(), "move cam", 0, item));
    EXPECT_TRUE(drained().empty());
    EXPECT_EQ(filter_names("move cam"), (std::vector<std::string>{"Korvane live move", "Korvane live move scale", "Earlier"}));
    auto crop = inspect->call("GetSourceFilter", {{"sourceName", "move cam"}, {"filterName", "Korvane live move"}});
    EXPECT_FALSE(crop["filterEnabled"].get<bool>());
    // The crop spans the source's full 1280 × 720, so it cuts nothing off.
    EXPECT_EQ(crop["filterSettings"]["cx"], 1280);
    EXPECT_EQ(crop["filterSettings"]["cy"], 720);
    auto scale = inspect->call("GetSourceFilter", {{"sourceName", "move cam"}, {"filterName", "Korvane live move scale"}});
    EXPECT_EQ(scale["filterSettings"]["resolution"], "1280x720");
    EXPECT_FALSE(scale["filterEnabled"].get<bool>());

    // No side: nothing at all.
    run(obs::live_move_job(client(), obs_handle->events(), "move cam", 2, item));
    EXPECT_TRUE(drained().empty());

    // A colour source has no capture presets: no 4K, said plainly, and its settings untouched.
    run(obs::camera_to_4k_job(client(), obs_handle->events(), "move cam", {}, obs_handle->canvas_size()));
    auto logs = events_of<ui::Log>(drained());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].text, "move cam: no 4K from this camera; its zoom stays at its own size");
    remove_input("move cam");
}

TEST_F(ObsLayer, TheMoveCoverNeedsABrowserSourceThisOBSLacks) {
    run(obs::move_cover_job(client(), obs_handle->events(), "/tmp/nowhere/cover.html", {1920, 1080}));
    // The answer comes on failure too, with ready false, so whoever waits for the cover hears
    // back.
    auto ready = events_of<ui::MoveCoverReady>(drained());
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_FALSE(ready[0].ready);
    // The refused cover must leave no item behind in the scene.
    EXPECT_TRUE(items_named(*inspect, "Korvane A", obs::move_cover_input).empty());
}
