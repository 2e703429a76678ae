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

// Properties' five tabs in the side panel of a 1280-point window: each as wide as its label,
// "📡 Output" wider than "▶ Play", and all inside the panel. Call under ASSERT_NO_FATAL_FAILURE.
void properties_tabs_fit(Road& road) {
    auto& w = road.window();
    std::optional<test_support::DrawnWidget> output, play, panel;
    ROAD_STEP(road, "the Properties tabs fit", eventually([&] {
                  output = w.find(of_kind("📡 Output", "item", "picture_editors"));
                  play = w.find(of_kind("▶ Play", "item", "picture_editors"));
                  panel.reset();
                  for (const auto& d : w.widgets())
                      if (d.kind == "area" && d.window == "picture_editors") panel = d;
                  return output && play && panel && output->max_x <= panel->max_x &&
                         output->max_x - output->min_x > play->max_x - play->min_x + 4;
              }, 20s),
              output && play ? fmt::format("📡 Output {:.0f} to {:.0f}, ▶ Play {:.0f} wide, the panel ends at {:.0f}",
                                           output->min_x, output->max_x, play->max_x - play->min_x,
                                           panel ? panel->max_x : -1.0f)
                             : std::string("no 📡 Output or ▶ Play tab"));
}

// The side panel's Audio tab, its chips noted where they are drawn; then back to Properties. Call
// under ASSERT_NO_FATAL_FAILURE.
void audio_tab_notes_where_drawn(Road& road) {
    auto& w = road.window();
    ROAD_STEP(road, "the Audio tab", w.click(item("🔊 Audio", "picture_editors")), w.last_error());
    ROAD_STEP(road, "its Program chip", w.wait_for(of_kind("🔴 Program", "chip", "picture_editors"), 10s).has_value(),
              "the Audio tab shows no Program chip");
    const auto off = notes_off_their_widgets(road);
    ROAD_STEP(road, "every note where its widget is drawn", off.empty(), "notes off their widgets:" + off);
    ROAD_STEP(road, "back to Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
}

}  // namespace

TEST(OperatorsRoad, SaysWhyAFullFrameBoxStaysAndMovesItOnceSmaller) {
    Road road;
    std::string input;
    ASSERT_NO_FATAL_FAILURE(video_in_main(road, "held clip.mp4", 6, input));
    ASSERT_NO_FATAL_FAILURE(properties_tabs_fit(road));
    ASSERT_NO_FATAL_FAILURE(audio_tab_notes_where_drawn(road));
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

// A slide show fills the frame: "✂ Crop" under the monitor stays off and says where a slide show is
// cropped; there, in the Look tab, its left edge is dragged in and OBS crops the slides.
TEST(OperatorsRoad, CropsAFullFrameSlideShowInProperties) {
    Road road;
    ASSERT_NO_FATAL_FAILURE(kind_in_main(road, "Slide show"));
    auto& w = road.window();
    fs::create_directories(library_folder(road));
    for (const std::string name : {"crop slide 1", "crop slide 2"})
        library_test::make_picture(library_folder(road) / (name + ".png"), 640, 360);
    ASSERT_NO_FATAL_FAILURE(rescan_library(road));
    ASSERT_NO_FATAL_FAILURE(tick_each(road, {"crop slide 1", "crop slide 2"}));
    ROAD_STEP(road, "add the ticked", w.click(item("✚ Add 2 ticked to the slideshow", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the slide show's Properties", w.click(item("⚙ Properties", "picture_editors")), w.last_error());
    ROAD_STEP(road, "create the slide show", w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    std::optional<nlohmann::json> slide;
    ROAD_STEP(road, "the slide show in OBS",
              eventually([&] { return (slide = input_with(road, "image_source", "crop slide 1.png")).has_value(); }, 60s),
              "OBS shows no slide of the slide show; its inputs:" + described_inputs(road));
    const std::string input = (*slide)["name"];

    // The tool's note of itself (kind, hover) has no box of its own: it is read by its label.
    std::optional<test_support::DrawnWidget> tool;
    const auto says_where = [&] {
        tool.reset();
        for (const auto& d : w.widgets())
            if (d.kind == "choice" && d.label == "✂ Crop" && d.window.find("central_panel") != std::string::npos) tool = d;
        return tool && !tool->enabled && tool->hover.find("in Properties: Look, Crop") != std::string::npos;
    };
    ROAD_STEP(road, "the crop tool under the monitor says where", eventually(says_where, 20s),
              tool ? "✂ Crop under the monitor: enabled " + std::to_string(tool->enabled) + ", hover \"" + tool->hover + "\""
                   : std::string("no ✂ Crop under the monitor"));
    ROAD_STEP(road, "the Look tab", w.click(item("📐 Look", "picture_editors")), w.last_error());
    ROAD_STEP(road, "its crop", w.click(item("Crop", "picture_editors")), w.last_error());
    ROAD_STEP(road, "drag the left edge in", w.drag(item("Left", "picture_editors"), 80, 0), w.last_error());
    ROAD_STEP(road, "OBS crops the slide show", eventually([&] {
                  for (const auto& t : transforms_of(road, input))
                      if (t.value("cropLeft", 0) > 0) return true;
                  return false;
              }, 20s),
              "no item of the slide show in OBS is cropped at its left: " + transforms_of(road, input).dump());
    w.screenshot(test_support::built_program("road-slide-show-crop.png"));
}
