// The big monitor's handles: in Build the box of the selected shot is moved and its crop's edges
// dragged over Preview itself, and OBS places and crops the shot as they were let go.
#include "road/layout_steps.h"
#include "road/obs_inputs.h"
#include "road/road_steps.h"

#include "support/media_fixtures.h"

#include <algorithm>
#include <optional>

using namespace road;
using test_support::eventually;

TEST(OperatorsRoad, MovesAndCropsABoxInTheBigMonitor) {
    Road road;
    const auto media = road.home() / "Pictures";
    fs::create_directories(media);
    const auto picture = media / "big monitor card.png";
    library_test::make_picture(picture, 640, 360);
    road.start();
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    ROAD_STEP(road, "a picture in Main", w.click(item("Image or color", "Popup")), w.last_error());
    ROAD_STEP(road, "browse for the picture", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the file chooser", w.answer_file_chooser("Choose a file", picture), w.last_error());
    std::optional<nlohmann::json> shown;
    ROAD_STEP(road, "the picture in OBS",
              eventually([&] { return (shown = input_with(road, "image_source", "big monitor card.png")).has_value(); },
                         60s),
              "OBS has no image input of the chosen picture; its inputs:" + described_inputs(road));
    const std::string input = (*shown)["name"];

    // Smaller than the frame, so it is a box of its own to move.
    const auto minus = of_kind("−", "button", "picture_editors");
    // While OBS makes the shot Properties says "Still creating in OBS…"; the rows under the note
    // stay where they are as it goes.
    std::optional<float> creating_y, made_y;
    ROAD_STEP(road, "the picture made in OBS", eventually([&] {
                  bool creating = false;
                  std::optional<float> y;
                  for (const auto& d : w.widgets()) {
                      if (d.label == "Still creating in OBS…") creating = true;
                      if (d.label == minus.label && d.kind == minus.kind && d.window.find(minus.window) != std::string::npos &&
                          d.visible)
                          y = d.min_y;
                  }
                  if (creating && y && !creating_y) creating_y = y;
                  made_y = y;
                  return y && !creating;
              }, 30s),
              "Properties still says Still creating in OBS…");
    if (creating_y)
        ROAD_STEP(road, "the size buttons stayed", *made_y == *creating_y,
                  "the size buttons moved from y " + std::to_string(*creating_y) + " to y " + std::to_string(*made_y) +
                      " as the shot was made");
    ASSERT_NO_FATAL_FAILURE(move_and_crop_selected_box(road, input));
}

// The Trim tab's In and Out handles stand inside the panel with a grip each: the Out one at the
// track's right end is taken and dragged in, and the trim summary says the clip is cut.
TEST(OperatorsRoad, DragsBothTrimHandles) {
    Road road;
    std::string input;
    ASSERT_NO_FATAL_FAILURE(video_in_main(road, "trim me.mp4", 6, input));
    auto& w = road.window();
    const auto trim = of_kind("🎵 Trim", "button", "picture_editors");
    ROAD_STEP(road, "the trim tile", w.wait_for(trim, 30s).has_value(), "no Trim tile that takes a click");
    ROAD_STEP(road, "open the trim", w.click(trim), w.last_error());
    const auto out = of_kind("trim_handle/out", "handle");
    const auto in = of_kind("trim_handle/in", "handle");
    ROAD_STEP(road, "the handles", w.wait_for(out, 30s) && w.wait_for(in, 5s), "the Trim tab drew no handles");
    const auto panel_edge = [&] {
        float right = 0;
        for (const auto& d : w.widgets())
            if (d.window.find("picture_editors") != std::string::npos && d.kind == "window") right = d.max_x;
        return right;
    };
    const auto before = *w.find(out);
    if (const float edge = panel_edge(); edge > 0) {
        EXPECT_LE(before.max_x, edge) << "the Out handle reaches past the panel's right edge";
    }
    ROAD_STEP(road, "drag the out handle in", w.drag(out, -60, 0), w.last_error());
    ROAD_STEP(road, "the out point moved", eventually([&] {
                  const auto now = w.find(out);
                  return now && now->min_x < before.min_x - 30;
              }, 10s),
              "the Out handle stayed at the clip's end");
    const auto in_before = *w.find(in);
    ROAD_STEP(road, "drag the in handle in", w.drag(in, 40, 0), w.last_error());
    ROAD_STEP(road, "the in point moved", eventually([&] {
                  const auto now = w.find(in);
                  return now && now->min_x > in_before.min_x + 20;
              }, 10s),
              "the In handle stayed at the clip's start");
    w.screenshot(test_support::built_program("road-trim-handles.png"));
}
