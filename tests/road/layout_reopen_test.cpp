// A show's layout group comes back as it was saved: its two boxes hold pictures, one of them
// moved and cropped over Preview; the show is saved, the window closed and the show opened again
// from Pre-show › Open. Korvane's own OBS then places and crops both pictures as they were saved,
// and the layout card's tiles name the same boxes holding the same pictures.
#include "layout_steps.h"
#include "obs_inputs.h"
#include "road_steps.h"

#include "support/media_fixtures.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace road;
using test_support::eventually;

namespace {

using Tiles = std::multiset<std::pair<std::string, std::string>>;

// The layout card's tiles: each part's name and its two lines, without the mark that says where
// it is staged (a reopened show stages nothing).
Tiles tiles(const test_support::RealWindow& w) {
    Tiles out;
    for (const auto& drawn : w.widgets()) {
        if (drawn.kind != "part") continue;
        const auto space = drawn.label.find(' ');
        out.emplace(space == std::string::npos ? drawn.label : drawn.label.substr(space + 1), drawn.value);
    }
    return out;
}

std::string described(const Tiles& t) {
    std::string text;
    for (const auto& [name, lines] : t) text += "\n  " + name + ": " + lines;
    return text;
}

// Where OBS's scenes draw the picture of this file: each item's place, bounds and crop, in whole
// pixels, whatever the scene.
using Boxes = std::set<std::vector<long>>;

Boxes boxes_of(Road& road, const std::string& file) {
    Boxes out;
    const auto input = input_with(road, "image_source", file);
    if (!input) return out;
    for (const auto& t : transforms_of(road, (*input)["name"])) {
        std::vector<long> box;
        for (const char* field : {"positionX", "positionY", "boundsWidth", "boundsHeight", "cropLeft", "cropRight",
                                  "cropTop", "cropBottom"})
            box.push_back(std::lround(t.value(field, 0.0)));
        out.insert(std::move(box));
    }
    return out;
}

std::string described(const Boxes& boxes) {
    std::string text;
    for (const auto& box : boxes) {
        text += "\n  at " + std::to_string(box[0]) + "," + std::to_string(box[1]) + " size " + std::to_string(box[2]) +
                "×" + std::to_string(box[3]) + " crop";
        for (std::size_t i = 4; i < box.size(); ++i) text += " " + std::to_string(box[i]);
    }
    return text;
}

// The picture chosen in the file chooser the Browse button opens, made in OBS.
void browse_for(Road& road, const fs::path& picture) {
    auto& w = road.window();
    const std::string name = picture.filename().string();
    ROAD_STEP(road, "browse for " + name, w.click(item("📂 Browse…", "picture_editors")), w.last_error());
    ROAD_STEP(road, "choose " + name, w.answer_file_chooser("Choose a file", picture), w.last_error());
    // A part added to the layout is a draft until it is created; the layout's own box is at once.
    if (!eventually([&] { return input_with(road, "image_source", name).has_value(); }, 10s) &&
        w.find(item("✅ Create Shot", "picture_editors")))
        ROAD_STEP(road, "create " + name, w.click(item("✅ Create Shot", "picture_editors")), w.last_error());
    ROAD_STEP(road, name + " in OBS", eventually([&] { return input_with(road, "image_source", name).has_value(); }, 60s),
              "OBS has no image input of " + name + "; its inputs:" + described_inputs(road));
}

}  // namespace

TEST(OperatorsRoad, AReopenedShowPutsItsLayoutBoxesBackAsSaved) {
    Road road;
    const auto media = road.home() / "Pictures";
    fs::create_directories(media);
    const auto moved = media / "moved card.png";
    const auto still = media / "still card.png";
    library_test::make_picture(moved, 640, 360);
    library_test::make_picture(still, 480, 270);
    road.start();
    auto& w = road.window();

    // The layout's Main box holds a picture, made smaller, moved and cropped; a second part holds another.
    ASSERT_NO_FATAL_FAILURE(full_screen_layout(road));
    ROAD_STEP(road, "a picture in Main", w.click(item("Image or color", "Popup")), w.last_error());
    ASSERT_NO_FATAL_FAILURE(browse_for(road, moved));
    const std::string moved_input = (*input_with(road, "image_source", moved.filename().string()))["name"];
    ASSERT_NO_FATAL_FAILURE(move_and_crop_selected_box(road, moved_input));
    ROAD_STEP(road, "add a second part", add_part(road, "Image or color"), w.last_error());
    ASSERT_NO_FATAL_FAILURE(browse_for(road, still));
    ROAD_STEP(road, "the tiles made", eventually([&] { return tiles(w).size() == 2 && !w.find_text("Still creating"); }, 30s),
              "the layout does not show its two parts:" + described(tiles(w)));

    save_show_as(road, "Boxes Kept");
    if (HasFatalFailure()) return;
    // As saved: OBS's items settled and the card's tiles.
    Boxes moved_boxes, still_boxes;
    ROAD_STEP(road, "OBS settled", eventually([&] {
                  auto a = boxes_of(road, "moved card.png");
                  auto b = boxes_of(road, "still card.png");
                  const bool same = !a.empty() && !b.empty() && a == moved_boxes && b == still_boxes;
                  moved_boxes = std::move(a);
                  still_boxes = std::move(b);
                  return same;
              }, 20s),
              "OBS's items kept changing");
    const bool cropped = std::ranges::any_of(moved_boxes, [](const auto& box) { return box[4] > 0; });
    ROAD_STEP(road, "the moved box is cropped in OBS", cropped, "no item of the moved picture is cropped:" + described(moved_boxes));
    const Tiles saved_tiles = tiles(w);

    // The window closed, Korvane and its OBS ended.
    ROAD_STEP(road, "save and close", quit_saving_if_asked(road), w.last_error());
    ROAD_STEP(road, "quit", road.ended_within(60s), "Korvane did not end after Ctrl+Q");
    road.stop();
    road.forget_obs();

    // Opened again from Pre-show › Open.
    road.start();
    connect(road);
    ROAD_STEP(road, "open the saved show", open_saved_show(road, "Boxes Kept"), w.last_error());
    put_away_preflight(road);
    ROAD_STEP(road, "build mode after reopening", w.click(of_kind("Build", "button", "top_panel")), w.last_error());

    ROAD_STEP(road, "the moved picture placed and cropped as saved",
              eventually([&] { return boxes_of(road, "moved card.png") == moved_boxes; }, 60s),
              "saved:" + described(moved_boxes) + "\nreopened:" + described(boxes_of(road, "moved card.png")));
    ROAD_STEP(road, "the other picture placed as saved",
              eventually([&] { return boxes_of(road, "still card.png") == still_boxes; }, 60s),
              "saved:" + described(still_boxes) + "\nreopened:" + described(boxes_of(road, "still card.png")));
    ROAD_STEP(road, "the tiles as saved", eventually([&] { return tiles(w) == saved_tiles; }, 30s),
              "saved:" + described(saved_tiles) + "\nreopened:" + described(tiles(w)));
    w.screenshot(test_support::built_program("road-layout-reopened.png"));
}
