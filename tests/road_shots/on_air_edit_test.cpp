// An edit of the cue on air, in Build: the on-air video made smaller waits in Preview for a TAKE,
// while the show, and the show saved meanwhile, keep the shot on air and its cue.
#include "road/cue_steps.h"
#include "road/layout_steps.h"
#include "road/obs_inputs.h"
#include "road/road_steps.h"

#include "support/media_fixtures.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace road;
using test_support::eventually;

namespace {

// The widths at which a show scene (Program or Preview, by the request that names it) draws the
// shown items of the video.
std::vector<double> video_widths(Road& road, const char* request, const char* field) {
    std::vector<double> widths;
    try {
        const std::string scene = road.obs().call(request)[field];
        const auto items = road.obs().call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : items["sceneItems"]) {
            const std::string source = item.value("sourceName", "");
            if (!item.value("sceneItemEnabled", false) || !source.ends_with("testvideo")) continue;
            const auto placed = road.obs().call("GetSceneItemTransform",
                                                {{"sceneName", scene}, {"sceneItemId", item["sceneItemId"]}});
            widths.push_back(std::round(placed["sceneItemTransform"].value("boundsWidth", 0.0)));
        }
    } catch (const std::exception&) {
    }
    return widths;
}

// The saved show's videos, by the share of the frame's width each fills, in row order.
std::vector<double> saved_widths(const nlohmann::json& show) {
    std::vector<double> widths;
    if (!show.is_object() || !show.contains("content")) return widths;
    for (const auto& layer : show["content"].value("layers", nlohmann::json::array()))
        for (const auto& shot : layer.value("shots", nlohmann::json::array()))
            if (shot.value("source_type", "") == "Video")
                widths.push_back(std::round(shot["placement"]["Custom"].value("w_pct", 0.0) * 100) / 100);
    return widths;
}

}  // namespace

TEST(OperatorsRoad, EditsTheShotOnAirInBuild) {
    Road road;
    std::string input;
    ASSERT_NO_FATAL_FAILURE(video_in_main(road, "testvideo.mp4", 4, input));
    auto& w = road.window();
    // The cue takes the picture built in it: its card no longer says it is black.
    std::string hover;
    ROAD_STEP(road, "the cue filled", eventually([&] {
                  const auto card = w.find(of_kind("1 Cue 1", "card"));
                  hover = card ? card->hover : "no card";
                  return card && hover.find(": black.") == std::string::npos;
              }, 30s),
              "the card says " + hover);
    ASSERT_NO_FATAL_FAILURE(save_show_as(road, "On Air Edits"));
    show_mode(road);
    if (HasFatalFailure()) return;
    close_preflight_if_up(road);
    ASSERT_NO_FATAL_FAILURE(take_cue(road, "1 Cue 1"));
    ROAD_STEP(road, "save on air", file_menu(road, "💾 Save Show"), w.last_error());
    const auto before = road.show_on_disk();

    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "the cue on air", w.click(of_kind("1 Cue 1", "card")), w.last_error());
    ROAD_STEP(road, "the video's tile", w.click(of_kind("🔴 testvideo", "part", "Build")), w.last_error());
    const auto minus = of_kind("−", "button", "picture_editors");
    ROAD_STEP(road, "Properties settled", still_within(w, minus, 1s, 20s), "the size buttons kept moving");
    ROAD_STEP(road, "size −", w.click(minus), w.last_error());
    ROAD_STEP(road, "told the change waits", eventually([&] {
                  return road.log().find("testvideo is on air: the change is in Preview, to TAKE.") != std::string::npos;
              }, 20s),
              "the status line never said the change is in Preview");

    // Preview shows the smaller video alone once OBS has made it, for the operator to check
    // before air, and Program still the one on air alone; nothing left the show meanwhile.
    std::string seen;
    ROAD_STEP(road, "the change in Preview", eventually([&] {
                  const auto preview = video_widths(road, "GetCurrentPreviewScene", "currentPreviewSceneName");
                  const auto program = video_widths(road, "GetCurrentProgramScene", "currentProgramSceneName");
                  seen = "Preview " + nlohmann::json(preview).dump() + ", Program " + nlohmann::json(program).dump();
                  return preview == std::vector<double>{1824} && program == std::vector<double>{1920};
              }, 30s),
              seen);
    ROAD_STEP(road, "nothing removed", !w.find_text("Removed") && road.log().find("removed released shot") == std::string::npos,
              test_support::last_lines(road.log(), 20));
    ROAD_STEP(road, "the shot still selected", w.find(of_kind("−", "button", "picture_editors")).has_value(),
              "Properties no longer show the video");

    // Saved before a TAKE: the show holds the shot on air as it is on air and the change beside
    // it, and the cue still shows its picture.
    ROAD_STEP(road, "save before the take", file_menu(road, "💾 Save Show"), w.last_error());
    nlohmann::json saved;
    ROAD_STEP(road, "saved with both", eventually([&] {
                  saved = road.show_on_disk();
                  return saved_widths(saved) == std::vector<double>{1.0, 0.95};
              }, 20s),
              "the saved show's videos are " + nlohmann::json(saved_widths(saved)).dump());
    EXPECT_EQ(saved["content"]["cue_lists"], before["content"]["cue_lists"]) << "the cue changed";
    EXPECT_EQ(saved["content"]["layout_shots"].size(), 1u);

    // TAKE: the change goes on air, and the shot it replaced leaves the show.
    show_mode(road);
    if (HasFatalFailure()) return;
    ROAD_STEP(road, "take the change", w.click(of_kind("⏺ TAKE", "button")), w.last_error());
    ROAD_STEP(road, "the change on air", eventually([&] {
                  const auto program = video_widths(road, "GetCurrentProgramScene", "currentProgramSceneName");
                  seen = "Program " + nlohmann::json(program).dump();
                  return program.size() == 1 && program[0] < 1900;
              }, 30s),
              seen);
    ROAD_STEP(road, "save after the take", file_menu(road, "💾 Save Show"), w.last_error());
    ROAD_STEP(road, "saved with the change", eventually([&] {
                  saved = road.show_on_disk();
                  return saved_widths(saved) == std::vector<double>{0.95};
              }, 20s),
              "the saved show's videos are " + nlohmann::json(saved_widths(saved)).dump());
    EXPECT_EQ(saved["content"]["cue_lists"], before["content"]["cue_lists"]) << "the cue changed";
}
