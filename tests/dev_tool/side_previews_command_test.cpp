// korvane-dev's pictures of what the audience sees and the box editor over Preview: the stage
// look preview's hint in Build and Show, the slideshow preview's caption at a place in the pass,
// and a scenario's clicks and Escape on the editor over a 960-point-wide Preview.
#include "dev_tool/dev_tool_fixture.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class SidePreviews : public DevToolFixture<> {};

TEST_F(SidePreviews, TheStagePreviewSaysWhatItsGreyBoxesAreUntilAGuestIsInView) {
    const auto build = run({"ui", "stage-preview"});
    ASSERT_EQ(build.exit_code, 0) << build.err;
    EXPECT_TRUE(has(build.out, "hint: Grey boxes stand in for the host and the guest")) << build.out;
    EXPECT_TRUE(has(build.out, "band: Host")) << build.out;
    EXPECT_TRUE(has(build.out, "band: Guest")) << build.out;
    const auto show = run({"ui", "stage-preview", "--mode", "show"});
    ASSERT_EQ(show.exit_code, 0) << show.err;
    EXPECT_TRUE(has(show.out, "hint: Click a guest's tile to see them here")) << show.out;
    const auto guest = run({"ui", "stage-preview", "--guest", "Ana"});
    EXPECT_FALSE(has(guest.out, "hint:")) << guest.out;
    EXPECT_TRUE(has(guest.out, "band: Ana")) << guest.out;

    // "wide" is not a value that pip accepts. The error has to name the live_stage key, and bad
    // file content ends with 1, where the bad --mode below ends with 2.
    write_file(dir / "look.json", R"({"live_stage": {"pip": "wide"}})");
    const auto bad = run({"ui", "stage-preview", "--scenario", (dir / "look.json").string()});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(has(bad.err, "live_stage")) << bad.err;
    EXPECT_EQ(run({"ui", "stage-preview", "--mode", "later"}).exit_code, 2);
}

TEST_F(SidePreviews, TheSlideshowPreviewPrintsWhereInThePassItIs) {
    write_file(dir / "slides.json", R"({"rows": [{"shots": [{"name": "Deck", "kind": "SlideShow",
        "slides": ["/m/a.png", "/m/b.png", "/m/c.png"], "slide_secs": 40}]}], "steps": []})");
    const auto at = run({"ui", "slideshow-preview", "--scenario", (dir / "slides.json").string(), "--shot", "0,0", "--at", "61.6"});
    ASSERT_EQ(at.exit_code, 0) << at.err;
    // At 40 s a slide, 61.6 s falls in the second one (40 to 80), and the time shown is rounded to
    // 62 s, 1:02.
    EXPECT_TRUE(has(at.out, "caption: Slide 2 of 3  ·  1:02 in")) << at.out;
    const auto early = run({"ui", "slideshow-preview", "--scenario", (dir / "slides.json").string(), "--shot", "0,0", "--at", "39.6"});
    // The slide follows from the exact time, not the rounded one: 39.6 s reads as 40s but is still
    // in slide 1.
    EXPECT_TRUE(has(early.out, "caption: Slide 1 of 3  ·  40s in")) << early.out;
    // Row 0 has a single shot, so 0,4 points at nothing in the file and ends with 1; leaving out
    // the scenario below ends with 2.
    EXPECT_EQ(run({"ui", "slideshow-preview", "--scenario", (dir / "slides.json").string(), "--shot", "0,4", "--at", "1"}).exit_code, 1);
    EXPECT_EQ(run({"ui", "slideshow-preview", "--shot", "0,0"}).exit_code, 2);
}

TEST_F(SidePreviews, AScenarioClickBesideTheBoxKeepsTheSelectionWithinEightPointsAndEscapeInAFieldKeepsIt) {
    // The box spans x 96 … 384 and y 54 … 216 of a 960 × 540 Preview.
    write_file(dir / "overlay.json", R"({"rows": [{"shots": [{"name": "Clip", "kind": "Video", "source": "/m/clip.mp4",
        "placement": {"Custom": {"x_pct": 0.1, "y_pct": 0.1, "w_pct": 0.3, "h_pct": 0.3}}}]}], "steps": [
        {"select": [0, 0]}, {"overlay_click": [91, 100]}, {"overlay_click": [87, 100]},
        {"select": [0, 0]}, {"focus_text_field": true}, {"key": "Escape"}, {"key": "Escape"}]})");
    const auto ran = run({"scenario", (dir / "overlay.json").string()});
    ASSERT_EQ(ran.exit_code, 0) << ran.err << ran.out;
    const auto& out = ran.out;
    // Cuts out one step's output, up to the next step or the end. The colon keeps step 1 from
    // matching step 10, and a step that never ran gives an empty text, which fails the checks
    // below.
    const auto step = [&](int n) {
        const auto from = out.find("step " + std::to_string(n) + ":");
        const auto to = out.find("step " + std::to_string(n + 1) + ":");
        return from == std::string::npos ? std::string() : out.substr(from, to == std::string::npos ? std::string::npos : to - from);
    };
    // The box's left edge is at x 96: a click at 91 is 5 points outside and keeps the selection,
    // one at 87 is 9 outside and clears it. Both have y 100, within the box's height.
    EXPECT_TRUE(has(step(2), "selection: [0, 0] (1 box)")) << out;
    EXPECT_TRUE(has(step(3), "selection: none")) << out;
    // Step 4 selects the clip again and step 5 puts the focus in a text field, so the first Escape
    // is spent on the field and only the second clears the selection.
    EXPECT_TRUE(has(step(6), "selection: [0, 0]")) << out;
    EXPECT_TRUE(has(step(7), "selection: none")) << out;

    // A click needs x and y; with one number the scenario is refused, and the error names the
    // step.
    write_file(dir / "bad.json", R"({"rows": [{"shots": []}], "steps": [{"overlay_click": [1]}]})");
    const auto bad = run({"scenario", (dir / "bad.json").string()});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(has(bad.err, "overlay_click")) << bad.err;
}

}  // namespace
