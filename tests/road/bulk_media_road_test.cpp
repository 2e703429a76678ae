// The Bulk Media road: the archive window opened from Build's Library, a picture added to it
// with "➕ Add files…" and the file chooser, then selected in the list and copied into the show,
// whose copy button then says the show has it already.
#include "road_steps.h"

#include "support/media_fixtures.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace road;
using test_support::eventually;

namespace {

// Every row the window drew, shown or not, with its box: what the list step saw when it failed.
std::string rows_drawn(const std::vector<test_support::DrawnWidget>& widgets, const std::string& window) {
    // The window argument is matched as a part of the title, so a title that goes on after it
    // still counts. Coordinates are rounded to whole numbers.
    std::string text;
    for (const auto& w : widgets)
        if (w.kind == "row" && w.window.find(window) != std::string::npos)
            text += fmt::format("\n  row \"{}\" in \"{}\" at {:.0f},{:.0f}-{:.0f},{:.0f}{}", w.label, w.window, w.min_x,
                                w.min_y, w.max_x, w.max_y, w.visible ? "" : " (not shown)");
    // Says outright that there were no rows, so the failure message never ends at its colon with
    // the reader left guessing.
    return text.empty() ? " (no row drawn)" : text;
}

}  // namespace

// Follows one file through three places: the folder outside, the archive's Pictures folder and the
// show's own media folder. Each copy is checked on disk before the window is asked about it, so a
// failure tells a missing copy from a list or button that did not catch up.
TEST(OperatorsRoad, AddsAPictureToBulkMediaAndCopiesItIntoTheShow) {
    Road road;
    const auto outside = road.home() / "From the camera";
    fs::create_directories(outside);
    // The blank in the name has to survive the file chooser and both copies.
    const auto picture = outside / "station card.png";
    library_test::make_picture(picture, 640, 360);
    road.start();
    auto& w = road.window();
    // A fatal failure inside a helper returns from that helper only; this wrapper ends the test
    // too, instead of clicking on without a show.
    ASSERT_NO_FATAL_FAILURE(connected_empty_show(road));
    ROAD_STEP(road, "build mode", w.click(of_kind("Build", "button", "top_panel")), w.last_error());
    ROAD_STEP(road, "the Library", w.click(item("📚 Library", "picture_editors")), w.last_error());
    ROAD_STEP(road, "Bulk Media", w.click(item("📦 Bulk Media…", "picture_editors")), w.last_error());
    const std::string window = "📦 Bulk Media";
    ROAD_STEP(road, "the window", w.wait_for(item("➕ Add files…", window), 20s).has_value(),
              "no Bulk Media window with its Add files button");

    ROAD_STEP(road, "add files", w.click(item("➕ Add files…", window)), w.last_error());
    ROAD_STEP(road, "the file chooser", w.answer_file_chooser("Add to Bulk Media", picture), w.last_error());
    // The archive's place is read from the running program's settings, and the .png is expected in
    // the Pictures folder below it.
    const auto archived = fs::path(road.settings()["bulk_media_folder"].get<std::string>()) / "Pictures/station card.png";
    // The copy may finish some time after the chooser closes, so the disk is polled for up to 30
    // seconds.
    ROAD_STEP(road, "copied into Pictures", eventually([&] { return fs::exists(archived); }, 30s),
              "no copy at " + archived.string());
    ROAD_STEP(road, "the summary", w.wait_for_text("Added 1 file to Bulk Media", 20s),
              "the status line never said Added 1 file to Bulk Media");
    EXPECT_TRUE(fs::exists(picture)) << "the original stays where it was";

    // The row is labelled with the name without its extension, "station card" for station
    // card.png.
    ROAD_STEP(road, "the row", w.wait_for(of_kind("station card", "row", window), 30s).has_value(),
              "the window does not list the added picture; its rows:" + rows_drawn(w.widgets(), window));
    ROAD_STEP(road, "select it", w.click(of_kind("station card", "row", window)), w.last_error());
    const auto copy = item("⬇ Copy to this show", window);
    // The row has to be selected first, since the button belongs to the detail pane.
    ROAD_STEP(road, "its copy button", w.wait_for(copy, 10s).has_value(), "the detail pane has no copy button");
    ROAD_STEP(road, "copy it", w.click(copy), w.last_error());
    // The show has not been given a name in this test, so its folder is called Untitled.
    const auto in_show = fs::path(road.settings()["media_folder"].get<std::string>()) / "Untitled/station card.png";
    ROAD_STEP(road, "in the show's folder", eventually([&] { return fs::exists(in_show); }, 20s),
              "no copy at " + in_show.string());
    // The button stays in place but turns disabled with a new hover text, so waiting for it to
    // vanish would time out. find can come back empty, hence the check before its fields are read.
    ROAD_STEP(road, "the show has it", eventually([&] {
                  const auto button = w.find(of_kind("⬇ Copy to this show", "button", window));
                  return button && !button->enabled && button->hover == "This show's Media Library has it already.";
              }, 20s),
              "the copy button is still offered for a file the show has");
}
