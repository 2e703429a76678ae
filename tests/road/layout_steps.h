#pragma once
// The start of the roads that fill a layout: connected, a new empty show in Build with its Full
// screen layout, whose Main box asks for its kind.
#include "obs_inputs.h"
#include "road_steps.h"

#include "support/media_fixtures.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace road {

// Call under ASSERT_NO_FATAL_FAILURE: a failed step ends the road.
inline void full_screen_layout(Road& road) {
    auto& w = road.window();
    ASSERT_NO_FATAL_FAILURE(connected_empty_show(road));
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "full screen layout", w.click(of_kind("Full screen", "tile", "Build")), w.last_error());
}

// A started Korvane's new show in its Full screen layout, with `kind` (an entry of the Main box's
// Choose list) picked for the box. Call under ASSERT_NO_FATAL_FAILURE.
inline void kind_in_main(Road& road, const std::string& kind) {
    road.start();
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    auto& w = road.window();
    ROAD_STEP(road, "the Main box's " + kind, w.click(item(kind, "Popup")), w.last_error());
}

// The new show's Media Library folder, where files copied in are listed after 🔄 Rescan.
inline fs::path library_folder(Road& road) { return road.home() / "Videos/Korvane Media/Untitled"; }

// The Library tab, and 🔄 Rescan there. Call under ASSERT_NO_FATAL_FAILURE.
inline void rescan_library(Road& road) {
    auto& w = road.window();
    ROAD_STEP(road, "the Library", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "rescan", w.click(item("🔄 Rescan", "picture_editors")), w.last_error());
}

// The Library's ticks of these names pressed one at a time, each seen taken. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void tick_each(Road& road, const std::vector<std::string>& names) {
    auto& w = road.window();
    for (const auto& name : names) {
        const std::string tick = "tick:" + name;
        ROAD_STEP(road, tick, w.click(of_kind(tick, "checkbox", "picture_editors")), w.last_error());
        ROAD_STEP(road, tick + " ticked", test_support::eventually([&] {
                      auto box = w.find(of_kind(tick, "checkbox", "picture_editors"));
                      return box && box->selected;
                  }, 10s),
                  "the tick did not take");
    }
}

// A new show's Full screen layout whose Main box plays a clip of `seconds` made in the home, chosen
// with Browse… in the desktop's file chooser; the name of OBS's input that plays it. Call under
// ASSERT_NO_FATAL_FAILURE.
inline void video_in_main(Road& road, const std::string& name, double seconds, std::string& input) {
    const auto clip = road.home() / "From the camera" / name;
    fs::create_directories(clip.parent_path());
    library_test::make_clip(clip, 320, 180, seconds);
    ASSERT_NO_FATAL_FAILURE(kind_in_main(road, "Video"));
    auto& w = road.window();
    ROAD_STEP(road, "browse for the video", w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "the file chooser", w.answer_file_chooser("Choose a file", clip), w.last_error());
    // While OBS makes the video the cue keeps its picture, Preview only on its way to it; until
    // Preview shows it.
    std::string went_black;
    const auto cue_black = [&] {
        if (const auto card = w.find(of_kind("1 Cue 1", "card")); card && card->hover.find(": black.") != std::string::npos)
            went_black = card->hover;
    };
    std::optional<nlohmann::json> shown;
    ROAD_STEP(road, "the video in OBS", test_support::eventually([&] {
                  cue_black();
                  return (shown = input_playing(road, name)).has_value();
              }, 60s),
              "OBS plays no media input of the clip;" + described_inputs(road));
    const auto shot = fs::path(name).stem().string();
    ROAD_STEP(road, "the video in Preview", test_support::eventually([&] {
                  cue_black();
                  const std::string scene = road.obs().call("GetCurrentPreviewScene")["currentPreviewSceneName"];
                  return std::ranges::count(shots_shown_in(road, scene), shot) == 1;
              }, 30s),
              "OBS's Preview never showed " + shot);
    ROAD_STEP(road, "the cue kept its picture", went_black.empty(), "the cue's card said " + went_black);
    input = (*shown)["name"];
}

// The widget stays where it is drawn for `still` on end, within `limit`.
inline bool still_within(test_support::RealWindow& w, const WidgetQuery& query, std::chrono::milliseconds still,
                         std::chrono::milliseconds limit) {
    const auto place = [&]() -> std::optional<std::pair<float, float>> {
        const auto found = w.find(query);
        if (!found) return std::nullopt;
        return std::pair{found->min_x, found->min_y};
    };
    return test_support::eventually([&] {
        const auto first = place();
        if (!first) return false;
        return !test_support::eventually([&] { return place() != first; }, still);
    }, limit);
}

// The selected picture made smaller than the frame in Properties, its box dragged to the right
// over Preview and its crop's left edge dragged in there; OBS's item of `input` follows each.
// Call under ASSERT_NO_FATAL_FAILURE.
inline void move_and_crop_selected_box(Road& road, const std::string& input) {
    auto& w = road.window();
    // Properties settles its rows as the new picture's facts arrive: the click waits for them.
    const auto body = of_kind("pip_body", "handle");
    const auto minus = of_kind("−", "button", "picture_editors");
    ROAD_STEP(road, "Properties settled", still_within(w, minus, 1s, 20s), "the size buttons kept moving");
    ROAD_STEP(road, "size −", w.click(minus), w.last_error());
    ROAD_STEP(road, "the box over Preview", w.wait_for(body, 20s).has_value(),
              "the big monitor drew no box to move for the selected picture");
    // The picture's place in OBS's show scenes: where its box starts, once it is smaller than the
    // frame (a picture is fitted into its box, a video fills it; the tall picture's item is stretched).
    auto box_left = [&]() -> std::optional<double> {
        std::optional<double> left;
        for (const auto& t : transforms_of(road, input))
            if (const auto bounds = t.value("boundsType", "");
                (bounds == "OBS_BOUNDS_SCALE_INNER" || bounds == "OBS_BOUNDS_SCALE_OUTER") && t.value("boundsWidth", 0.0) < 1900)
                left = std::max(left.value_or(-1e9), t.value("positionX", 0.0));
        return left;
    };
    std::optional<double> before;
    ROAD_STEP(road, "settled", test_support::eventually([&] { return (before = box_left()) && before == box_left(); }, 20s),
              "OBS never drew the picture smaller than the frame: " + transforms_of(road, input).dump());

    // Its body dragged to the right over Preview: OBS's item moves right.
    ROAD_STEP(road, "drag the box", w.drag(body, 60, 0), w.last_error());
    ROAD_STEP(road, "the box moved in OBS", test_support::eventually([&] {
                  const auto now = box_left();
                  return now && *now > *before + 20;
              }, 20s),
              "OBS's item stayed at x " + std::to_string(*before) + ": " + transforms_of(road, input).dump());

    // Crop, on the line under the monitor, and the crop's left edge dragged in over Preview.
    ROAD_STEP(road, "the crop tool under the monitor", w.click(item("✂ Crop", "central_panel")), w.last_error());
    ROAD_STEP(road, "drag the crop's left edge", w.drag(of_kind("pip_crop/cl", "handle"), 30, 0), w.last_error());
    ROAD_STEP(road, "the crop in OBS", test_support::eventually([&] {
                  for (const auto& t : transforms_of(road, input))
                      if (t.value("cropLeft", 0) > 0) return true;
                  return false;
              }, 20s),
              "no item of the picture in OBS is cropped at its left: " + transforms_of(road, input).dump());
}

}  // namespace road
