// Boxes their placement holds: a drag on one moves nothing in OBS and the window says why and how
// to move it; made smaller, the same box is dragged and OBS follows. A full-frame slide show is
// cropped in Properties, and OBS crops it.
#include "road/layout_steps.h"
#include "road/obs_inputs.h"
#include "road/road_steps.h"

#include "support/media_fixtures.h"

#include <set>

using namespace road;
using test_support::eventually;

namespace {

// Where OBS's items of the input in the show's two scenes are, each place once (the tall
// picture's item, stretched, is left out).
std::string placed(Road& road, const std::string& input) {
    std::set<std::string> places;
    for (const auto& t : transforms_of(road, input))
        if (t.value("boundsType", "") != "OBS_BOUNDS_STRETCH")
            places.insert(nlohmann::json{{"x", t.value("positionX", 0.0)}, {"y", t.value("positionY", 0.0)}}.dump());
    std::string text;
    for (const auto& place : places) text += place;
    return text;
}

// How much a part of a screenshot varies (0 to 1): a plain box with its name is near 0.
double spread(const fs::path& png, const test_support::DrawnWidget& at) {
    const auto geometry = std::to_string(int(at.max_x - at.min_x)) + "x" + std::to_string(int(at.max_y - at.min_y)) +
                          "+" + std::to_string(int(at.min_x)) + "+" + std::to_string(int(at.min_y));
    auto out = process::capture_output({"convert", png.string(), "-crop", geometry, "-colorspace", "gray", "-format",
                                        "%[fx:standard_deviation]", "info:"});
    try {
        return out ? std::stod(*out) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

TEST(OperatorsRoad, SaysWhyAFullFrameBoxStaysAndMovesItOnceSmaller) {
    Road road;
    std::string input;
    ASSERT_NO_FATAL_FAILURE(video_in_main(road, "held clip.mp4", 6, input));
    auto& w = road.window();

    // The box fills the frame: a drag on it over Preview leaves OBS's item where it is, and the
    // window says why and what to do.
    ROAD_STEP(road, "the video made in OBS", eventually([&] { return !w.find_text("Still creating in OBS…"); }, 30s),
              "Properties still says Still creating in OBS…");
    const auto held = of_kind("pip_body_idle", "handle", "central_panel");
    ROAD_STEP(road, "the held box over Preview", w.wait_for(held, 30s).has_value(),
              "the big monitor drew no box for the full-frame video");
    std::string before;
    ROAD_STEP(road, "OBS placed it", eventually([&] { return !(before = placed(road, input)).empty() && before == placed(road, input); }, 20s),
              "OBS has no item of the video");
    WidgetQuery note = of_kind("It fills the frame. To make it smaller", "text", "Tooltip");
    note.prefix = true;
    ROAD_STEP(road, "drag the held box", w.drag(held, 80, 40), w.last_error());
    ROAD_STEP(road, "the window says why it stays",
              eventually([&] { return w.find(note).has_value(); }, 5s),
              "a drag on the full-frame box said nothing; drawn:\n" + test_support::describe_widgets(w.widgets()));
    const auto shot = test_support::built_program("road-held-box.png");
    w.screenshot(shot);
    // The Look tab's small editor draws the shot's own picture in its box, not an empty box.
    const auto strip = w.find(of_kind("pip_body_idle", "handle", "picture_editors"));
    ROAD_STEP(road, "the small editor's box", strip.has_value(), "the Look tab drew no box for the video");
    // OBS's still of the video comes in its own time.
    double seen = 0;
    ROAD_STEP(road, "the small editor shows the picture", eventually([&] {
                  w.screenshot(shot);
                  return (seen = spread(shot, *strip)) > 0.15;
              }, 20s),
              "the small editor's box stayed plain (spread " + std::to_string(seen) + "): " + shot);
    ROAD_STEP(road, "OBS's item stayed", placed(road, input) == before,
              "OBS's item moved from " + before + " to " + placed(road, input));

    // Made smaller it is the operator's to place: dragged over Preview, OBS moves it.
    ASSERT_NO_FATAL_FAILURE(move_and_crop_selected_box(road, input));
}
