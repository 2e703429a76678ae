// A tutorial run's event log and marker files: what the recorder writes, what a drop needs, and
// that without the folder nothing is made.
#include "app/onboarding/tutorial_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {

// Reads the log back, one JSON object per line. A line that isn't complete JSON makes parse throw
// and fails the calling test, while a file that can't be opened gives an empty list.
std::vector<nlohmann::json> event_lines(const app::TutorialRun& run) {
    std::ifstream in(run.events);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

using test_support::write_file;

}  // namespace

// A run exists just when a folder is named and its "out" folder can be made. A null or empty name
// is the normal case without a tutorial and gives no run.
TEST(TutorialRun, MadeOnlyWithAFolder) {
    EXPECT_FALSE(app::make_tutorial_run(nullptr));
    EXPECT_FALSE(app::make_tutorial_run(""));

    test_support::TempDir folder;
    // A regular file already has the name "out", so the directory can't be created there.
    write_file(folder / "out", "a file where the folder would go");
    EXPECT_FALSE(app::make_tutorial_run(folder.path().c_str())) << "no \"out\" folder, no run";

    test_support::TempDir fresh;
    auto run = app::make_tutorial_run(fresh.path().c_str());
    ASSERT_TRUE(run);
    EXPECT_TRUE(std::filesystem::is_directory(fresh / "out"));
    // The empty log is made together with the run. Later writes append to an existing file and
    // don't create one, so without this step every line would be dropped.
    EXPECT_EQ(std::filesystem::file_size(fresh.path() / "out" / "events.jsonl"), 0u);
}

// t_ms is wall-clock time in milliseconds since the epoch, also for events whose moment was taken
// from the run's own clock.
TEST(TutorialRun, LinesCarryWallClockMillisecondsAndFailuresAreSilent) {
    test_support::TempDir folder;
    auto run = app::make_tutorial_run(folder.path().c_str());
    ASSERT_TRUE(run);
    // Taken before the first write, so the written time can't be smaller than it.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    app::write_event_now(*run, {{"event", "open"}});
    // The instant lies 10 seconds back on the run's clock and has to be converted to wall-clock
    // time. The two lines should differ by about 10000 ms; the tolerance of 1000 leaves room for a
    // slow machine.
    app::write_event_line(*run, app::TutorialRun::Clock::now() - std::chrono::seconds(10), {{"event", "earlier"}});
    auto lines = event_lines(*run);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "open");
    const auto t0 = lines[0]["t_ms"].get<std::int64_t>();
    // Thirteen digits tell milliseconds from seconds, which have ten at present, and from
    // microseconds, which have sixteen.
    EXPECT_EQ(std::to_string(t0).size(), 13u);
    EXPECT_GE(t0, before);
    EXPECT_NEAR(static_cast<double>(t0 - lines[1]["t_ms"].get<std::int64_t>()), 10000.0, 1000.0);

    // The log is appended to, never made again: gone, the line is dropped and nothing throws.
    std::filesystem::remove(run->events);
    app::write_event_now(*run, {{"event", "lost"}});
    EXPECT_FALSE(std::filesystem::exists(run->events));
}

// Each input becomes one line in the order given. Pointer positions are rounded to whole numbers,
// halves away from zero: 10.5 and -2.5 become 11 and -3, and 10.49 and 3.51 become 10 and 4.
TEST(TutorialRun, RecorderTable) {
    using Kind = app::TutorialInput::Kind;
    const std::vector<app::TutorialInput> input = {
        {Kind::Key, "A", true},
        {Kind::Pointer, {}, true, 10.5f, -2.5f},
        {Kind::Key, "A", false},
        {Kind::Pointer, {}, false, 10.49f, 3.51f},
        {Kind::PointerGone},
    };
    const struct {
        bool text_focus;
        std::vector<std::string> lines;
    } cases[] = {
        {false,
         {R"({"event":"key","key":"A","pressed":true})", R"({"event":"pointer","pos":[11,-3],"pressed":true})",
          R"({"event":"key","key":"A","pressed":false})", R"({"event":"pointer","pos":[10,4],"pressed":false})",
          R"({"event":"pointer_gone"})"}},
        // A name field has the focus: what is typed stays out, the pointer is still written.
        {true,
         {R"({"event":"pointer","pos":[11,-3],"pressed":true})", R"({"event":"pointer","pos":[10,4],"pressed":false})",
          R"({"event":"pointer_gone"})"}},
    };
    for (const auto& c : cases) {
        test_support::TempDir folder;
        auto run = app::make_tutorial_run(folder.path().c_str());
        ASSERT_TRUE(run);
        app::record_tutorial_input(*run, input, c.text_focus);
        std::vector<std::string> written;
        // Each line is copied, because the time is different on every run and has to be erased
        // before the text can be compared.
        for (auto line : event_lines(*run)) {
            EXPECT_TRUE(line.contains("t_ms"));
            line.erase("t_ms");
            // nlohmann::json keeps object keys sorted, so dump gives a fixed text whatever order
            // the fields were written in. The expected strings above rely on that.
            written.push_back(line.dump());
        }
        EXPECT_EQ(written, c.lines) << "text focus " << c.text_focus;
    }
}

// 2.5 giving 3 rules out rounding halves to the even number. Values beyond the 32-bit range stop
// at its ends and NaN becomes 0, since converting such doubles directly to an integer is undefined
// in C++.
TEST(TutorialRun, RoundsHalfAwayFromZeroAndSaturates) {
    const struct {
        double value;
        std::int32_t rounded;
    } cases[] = {{0.5, 1}, {-0.5, -1}, {1.49, 1}, {-1.5, -2}, {2.5, 3}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(app::round_to_int32(c.value), c.rounded) << c.value;
}

// Each call of tutorial_drop_markers is one look at the folder, so the steps share the run's state
// and their order matters. Whatever a refused marker leaves behind is removed before the next kind
// is tried.
TEST(TutorialRun, DropMarkers) {
    test_support::TempDir folder;
    auto run = app::make_tutorial_run(folder.path().c_str());
    ASSERT_TRUE(run);

    // A drop.now without a drop.hover: the marker goes, nothing is dropped.
    write_file(run->drop_now, "");
    app::tutorial_drop_markers(*run);
    EXPECT_FALSE(std::filesystem::exists(run->drop_now));
    EXPECT_FALSE(run->pending_drop);
    EXPECT_TRUE(event_lines(*run).empty());

    // A hover that is not a regular file (a pipe would hold the frame, a folder has no text).
    ASSERT_EQ(::mkfifo(run->drop_hover.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until someone writes to it. If the marker were
    // opened before its type is checked, this call would hang instead of failing.
    app::tutorial_drop_markers(*run);
    EXPECT_FALSE(run->hovering_drop);
    std::filesystem::remove(run->drop_hover);
    std::filesystem::create_directory(run->drop_hover);
    app::tutorial_drop_markers(*run);
    EXPECT_FALSE(run->hovering_drop);
    std::filesystem::remove(run->drop_hover);
    // Nor a link out of the folder.
    write_file(folder / "elsewhere.txt", "/somewhere/else.png");
    // The link's target is a regular file with a plausible path in it, so a check that follows
    // links would accept it. The marker itself has to be examined.
    std::filesystem::create_symlink(folder / "elsewhere.txt", run->drop_hover);
    app::tutorial_drop_markers(*run);
    EXPECT_FALSE(run->hovering_drop);
    std::filesystem::remove(run->drop_hover);

    // Hover, then drop: the whole contents are the path, both markers go, one drop line.
    write_file(run->drop_hover, "/media/clip one.mp4");
    // With the hover marker alone the path is remembered in hovering_drop, and the drop is left
    // for a later look.
    app::tutorial_drop_markers(*run);
    ASSERT_TRUE(run->hovering_drop);
    EXPECT_FALSE(run->pending_drop) << "hovering is not dropping";
    // The file is empty because its presence is the signal; the path comes from the hover marker.
    write_file(run->drop_now, "");
    app::tutorial_drop_markers(*run);
    EXPECT_EQ(run->pending_drop, "/media/clip one.mp4");
    EXPECT_FALSE(run->hovering_drop);
    EXPECT_FALSE(std::filesystem::exists(run->drop_now));
    EXPECT_FALSE(std::filesystem::exists(run->drop_hover));
    auto lines = event_lines(*run);
    // One line for the whole test: neither the refused markers nor the hover wrote anything to the
    // log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "drop");
    EXPECT_EQ(lines[0]["path"], "/media/clip one.mp4");
}

// The run remembers what it last wrote, and ring and areas are compared separately. The four calls
// give ring and areas, nothing, areas alone, then ring and areas again, which makes the five
// lines.
TEST(TutorialRun, RingAndAreasLinesOnChangeOnly) {
    test_support::TempDir folder;
    auto run = app::make_tutorial_run(folder.path().c_str());
    ASSERT_TRUE(run);
    app::TourAnchors anchors;
    anchors.note("take", {10.5f, 20.f, 110.f, 50.4f});
    anchors.note("preview", {0, 0, 5, 5});
    // Copied out of the anchors, so the rectangle doesn't depend on the pointer find returned.
    const app::AnchorRect lit = *anchors.find("take");
    app::write_ring_lines(*run, 0, "take", lit, anchors, 100, 200);
    app::write_ring_lines(*run, 0, "take", lit, anchors, 100, 200);  // the same: nothing new
    // A next step lighting the same area at the same place: its areas, but no second ring.
    app::write_ring_lines(*run, 1, "take", lit, anchors, 100, 200);
    app::write_ring_lines(*run, 2, "preview", *anchors.find("preview"), anchors, 100, 200);
    auto lines = event_lines(*run);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "ring");
    EXPECT_EQ(lines[0]["area"], "take");
    EXPECT_EQ(lines[0]["idx"], 0);
    // Left, top, width and height, moved by the offset of 100 and 200. The width is rounded from
    // the exact difference, 110 - 10.5 = 99.5 to 100; subtracting the rounded edges, 210 - 111,
    // would give 99.
    EXPECT_EQ(lines[0]["rect"], nlohmann::json({111, 220, 100, 30}));
    EXPECT_EQ(lines[1]["event"], "areas");
    EXPECT_EQ(lines[1]["rects"]["preview"], nlohmann::json({100, 200, 5, 5}));
    EXPECT_EQ(lines[2]["event"], "areas");
    EXPECT_EQ(lines[2]["idx"], 1);
    EXPECT_EQ(lines[3]["event"], "ring");
    EXPECT_EQ(lines[3]["area"], "preview");
    EXPECT_EQ(lines[4]["event"], "areas");
}

// Anchors in screen points, halves rounded away from zero, names in order.
TEST(TutorialRun, AnchorsAndRectanglesAsJson) {
    // Noted in reverse alphabetical order, so that the expected text also shows the names being
    // sorted.
    app::TourAnchors anchors;
    anchors.note("zoom", {10.5f, -10.5f, 20.5f, 0.0f});
    anchors.note("add", {-10.5f, 2.49f, 0.0f, 4.0f});
    const auto json = app::anchors_json(anchors, 0, 0);
    // For "add" the left side -10.5 becomes -11, the width 0 - (-10.5) = 10.5 becomes 11, and the
    // height 4 - 2.49 = 1.51 becomes 2.
    EXPECT_EQ(json.dump(), R"({"add":[-11,2,11,2],"zoom":[11,-11,10,11]})");
    // The offset is added before rounding: -10.5 + 100 = 89.5 gives 90, where rounding first would
    // give 89.
    EXPECT_EQ(app::anchors_json(anchors, 100, 0.5f)["add"], nlohmann::json({90, 3, 11, 2}));
    // The smallest 32-bit value is written as a subtraction because 2147483648 doesn't fit an int
    // literal. Both ends of the range must pass through unchanged.
    EXPECT_EQ(app::rect_json({-2147483647 - 1, 0, 7, 2147483647}), nlohmann::json({-2147483647 - 1, 0, 7, 2147483647}));
}
