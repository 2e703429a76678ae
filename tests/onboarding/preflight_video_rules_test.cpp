// The Video tab's line over OBS's video (the sides' ratios and the frame rate with two decimals,
// a denominator of 0 read as 1), its canvas, output and frame-rate choices, and its note on what
// runs on OBS's video.
#include "app/onboarding/preflight_video_rules.h"
#include "app/ui/combo_choice_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The settings are given as frame rate numerator and denominator, canvas width and height, then
// output width and height. 1920 and 1080 share 120, which gives 16:9, and 24000 / 1001 = 23.976 is
// rounded to 23.98. An output of 0×720 reduces to 0:1, and where both sides are 0 there is nothing
// to divide by, so the ratio stays 0:0.
TEST(PreflightVideoRules, TheLineReadsRatiosAndFrameRate) {
    struct Case {
        app::VideoSettings video;
        const char* line;
    } cases[] = {
        {{30000, 1001, 1920, 1080, 1280, 720}, "1920×1080 base (16:9) · 1280×720 output (16:9) · 29.97 fps"},
        {{30, 0, 1920, 1080, 1920, 1080}, "1920×1080 base (16:9) · 1920×1080 output (16:9) · 30.00 fps"},
        {{60000, 1001, 1080, 1920, 720, 1280}, "1080×1920 base (9:16) · 720×1280 output (9:16) · 59.94 fps"},
        {{0, 0, 0, 0, 0, 0}, "0×0 base (0:0) · 0×0 output (0:0) · 0.00 fps"},
        {{24000, 1001, 1000, 1000, 0, 720}, "1000×1000 base (1:1) · 0×720 output (0:1) · 23.98 fps"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::video_tab_line(c.video), c.line);
}

TEST(PreflightVideoRules, OnlyATallerThanWideCanvasIsPortrait) {
    EXPECT_TRUE(app::portrait_canvas({30, 1, 1080, 1920, 1080, 1920}));
    EXPECT_FALSE(app::portrait_canvas({30, 1, 1920, 1080, 1920, 1080}));
    // A square canvas is the edge of the rule: height has to be greater than width, not just
    // equal.
    EXPECT_FALSE(app::portrait_canvas({30, 1, 1080, 1080, 1080, 1080}));
}

TEST(PreflightVideoRules, CanvasChoicesNoteTheirCostAndSetTheOutputToo) {
    struct Case {
        const char* label;
        bool larger;
    } expected[] = {
        {"1920×1080 · the standard", false},
        {"1280×720", false},
        {"2560×1440 · needs a strong computer and upload", true},
        {"3840×2160 · 4K, needs a strong computer and upload", true},
        {"1080×1920", false},
        {"720×1280", false},
    };
    const auto choices = app::canvas_choices();
    // The loop below reads both lists by the same index, so a different length has to stop the
    // test here. The choices must also keep this order.
    ASSERT_EQ(choices.size(), std::size(expected));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i].label, expected[i].label);
        EXPECT_EQ(choices[i].larger_than_1080p, expected[i].larger) << expected[i].label;
    }

    // The output starts smaller than the canvas, at 1280×720, so the checks below can tell whether
    // choosing a canvas really replaced it.
    app::VideoSettings edit{30000, 1001, 1920, 1080, 1280, 720};
    app::choose_canvas(edit, 2560, 1440);
    EXPECT_EQ(edit.output_width, 2560u);
    EXPECT_EQ(edit.output_height, 1440u);
    EXPECT_EQ(edit.fps_numerator, 30000u) << "the frame rate stays";
    const auto outputs = app::output_size_entries(edit.base_width, edit.base_height, edit.output_width, edit.output_height);
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(outputs.front().label, "2560×1440 (no scaling)");
    // Starts at 1 because the first entry is the canvas's own size, the only one that may say "no
    // scaling".
    for (std::size_t i = 1; i < outputs.size(); ++i)
        EXPECT_EQ(outputs[i].label.find("no scaling"), std::string::npos) << outputs[i].label;
    EXPECT_EQ(app::frame_rate_choice_text(edit), "29.97");
    EXPECT_TRUE(outputs.front().selected) << "the output took the canvas's size";
}

// The "Output:" list: the canvas divided by 1.0 … 3.0, the canvas's own width "(no scaling)",
// and only the exact current size selected.
TEST(PreflightVideoRules, OutputSizesFollowTheCanvasAndSelectOnlyTheExactSize) {
    // Each canvas with two sides gives nine sizes, from division by 1.0 down to 3.0: 1920×1080
    // ends at 640×360, and 1280×720 is the third, index 2. A height of 721 instead of 720 is
    // enough to select nothing. Widths are made even, so a canvas of 1081×720 starts with
    // 1080×720, without "(no scaling)", and an output of that size is selected. If either side is
    // 0 the list is empty.
    struct Case {
        std::uint32_t canvas_w, canvas_h, out_w, out_h;
        std::size_t count;
        const char* first;
        const char* last;
        std::optional<std::size_t> selected;
    } cases[] = {
        {1920, 1080, 1920, 1080, 9, "1920×1080 (no scaling)", "640×360", 0},
        {1920, 1080, 1280, 720, 9, "1920×1080 (no scaling)", "640×360", 2},
        {1920, 1080, 1000, 600, 9, "1920×1080 (no scaling)", "640×360", std::nullopt},
        {1920, 1080, 1280, 721, 9, "1920×1080 (no scaling)", "640×360", std::nullopt},
        {1080, 1920, 1080, 1920, 9, "1080×1920 (no scaling)", "360×640", 0},
        {1081, 720, 1080, 720, 9, "1080×720", "360×240", 0},
        {0, 0, 0, 0, 0, nullptr, nullptr, std::nullopt},
        {1920, 0, 1920, 0, 0, nullptr, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvas_w << "x" << c.canvas_h << " output " << c.out_w << "x" << c.out_h);
        const auto entries = app::output_size_entries(c.canvas_w, c.canvas_h, c.out_w, c.out_h);
        ASSERT_EQ(entries.size(), c.count);
        std::optional<std::size_t> selected;
        std::size_t unscaled = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].selected) {
                // Checked before the index is stored, so a second selected entry fails here
                // instead of quietly replacing the first.
                EXPECT_FALSE(selected) << "one entry at most";
                selected = i;
            }
            if (entries[i].label.ends_with(" (no scaling)")) ++unscaled;
            EXPECT_EQ(entries[i].width % 2, 0u);
            EXPECT_EQ(entries[i].height % 2, 0u);
        }
        EXPECT_EQ(selected, c.selected);
        // An empty list has no front or back to read, and its case gives no labels to compare
        // with.
        if (!c.count) continue;
        EXPECT_EQ(entries.front().label, c.first);
        EXPECT_EQ(entries.back().label, c.last);
        EXPECT_EQ(unscaled, c.canvas_w % 2 == 0 ? 1u : 0u) << "an odd canvas width is never offered unscaled";
    }
}

TEST(PreflightVideoRules, RunningOutputsNoteNamesWhatBlocksElseTheNdiOutputs) {
    struct Case {
        std::vector<std::string> blocking, ndi;
        std::optional<std::string> text;
        bool blocking_note;
    } cases[] = {
        {{}, {}, std::nullopt, false},
        {{"recording"}, {"Korvane Main Out"},
         "Editing disabled — stop these manually first, OBS refuses video setting changes while they're running: "
         "recording.",
         true},
        {{"stream", "recording"}, {},
         "Editing disabled — stop these manually first, OBS refuses video setting changes while they're running: "
         "stream, recording.",
         true},
        {{}, {"Korvane Main Out"},
         "Korvane Main Out is active (Main Audio Out's real metering depends on it) — Apply will briefly pause it, "
         "apply the change, then resume it automatically.",
         false},
    };
    for (const auto& c : cases) {
        const auto note = app::running_outputs_note(c.blocking, c.ndi);
        // Both optionals are read further down. Stopping here when only one has a value means
        // that, past the next line, the expected text is there too.
        ASSERT_EQ(note.has_value(), c.text.has_value());
        if (!note) continue;
        // What blocks goes before the NDI outputs: the case with both a recording and "Korvane
        // Main Out" names only the recording. Several blocking outputs are joined with commas in
        // the order given.
        EXPECT_EQ(note->text, *c.text);
        EXPECT_EQ(note->blocking, c.blocking_note);
    }
}

}  // namespace
