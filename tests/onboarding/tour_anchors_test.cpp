// The tour's anchors: which ids are recorded, which rectangle wins, clipping and the scroll into
// view, the lit click's margin and the ring's pulse.
#include "app/ui/tour_anchors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::AnchorRect;

}  // namespace

// An id counts as a blank item when a known prefix with its colon is followed by nothing but white
// space, or by nothing at all. White space includes Unicode blanks such as the no-break space
// U+00A0 and the ideographic space U+3000. The prefix is case-sensitive and the colon is required,
// so "Cue:" and "cue" are ordinary ids.
TEST(TourAnchors, OnlyBlankPerItemIdsAreLeftOut) {
    const struct {
        const char* id;
        bool item;
    } cases[] = {
        {"cue:", true},         {"cue:   ", true},        {"cue:\u00a0\u3000", true}, {"cue:Opening", false},
        {"cue", false},         {"queue:", false},        {"file:\t", true},          {"part: A", false},
        {"take", false},        {"portrait:", true},      {"Cue:", false},            {"site:\u2003x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(app::is_item_anchor_id(c.id), c.item) << c.id;

    app::TourAnchors anchors;
    // note applies the same check itself, so callers may pass ids of unnamed items and nothing is
    // recorded.
    anchors.note("cue:  ", {0, 0, 10, 10});
    anchors.note("cue:Opening", {0, 0, 10, 10});
    EXPECT_EQ(anchors.find("cue:  "), nullptr);
    EXPECT_NE(anchors.find("cue:Opening"), nullptr);
}

// Two rules for an id noted more than once in a frame: a later rectangle replaces the earlier one,
// unless note_clipped is told to keep the first.
TEST(TourAnchors, WhichRecordingWins) {
    app::TourAnchors anchors;
    anchors.note("take", {0, 0, 10, 10});
    anchors.note("take", {5, 5, 20, 20});
    EXPECT_EQ(*anchors.find("take"), (AnchorRect{5, 5, 20, 20})) << "plain: the last wins";

    const AnchorRect clip{0, 0, 100, 100};
    // The fourth argument is keep_first and the fifth says whether this is the current step's
    // area, which matters for scrolling in the next test.
    anchors.note_clipped(clip, "row_plus", {1, 1, 2, 2}, true, false);
    anchors.note_clipped(clip, "row_plus", {3, 3, 4, 4}, true, false);
    EXPECT_EQ(*anchors.find("row_plus"), (AnchorRect{1, 1, 2, 2})) << "keep_first: the first wins";
    anchors.note_clipped(clip, "row_plus", {3, 3, 4, 4}, false, false);
    EXPECT_EQ(*anchors.find("row_plus"), (AnchorRect{3, 3, 4, 4}));

    anchors.clear();
    EXPECT_TRUE(anchors.all().empty()) << "nothing outlives the frame";
}

// Rectangles are left, top, right, bottom, so this clip shows y from 100 to 300. note_clipped
// records the part inside the clip and returns a scroll request just for the step's area when some
// of it is out of sight.
TEST(TourAnchors, ClippedItemsKeepTheirVisiblePartAndTheStepAreaScrollsIntoView) {
    app::TourAnchors anchors;
    const AnchorRect clip{0, 100, 200, 300};
    EXPECT_FALSE(anchors.note_clipped(clip, "half", {10, 250, 50, 350}, false, false));
    EXPECT_EQ(*anchors.find("half"), (AnchorRect{10, 250, 50, 300})) << "only the visible part";
    anchors.note_clipped(clip, "gone", {10, 400, 50, 450}, false, false);
    EXPECT_EQ(anchors.find("gone"), nullptr) << "out of sight records nothing";
    anchors.note_clipped(clip, "nan", {NAN, 150, 50, 160}, false, false);
    EXPECT_EQ(*anchors.find("nan"), (AnchorRect{0, 150, 50, 160})) << "a NaN side takes the clip's";

    // The current step's area out of sight: the region scrolls, centred when it fits, else to its top.
    auto short_one = anchors.note_clipped(clip, "step", {10, 400, 50, 450}, false, true);
    ASSERT_TRUE(short_one);
    EXPECT_TRUE(short_one->centre);
    // The request carries the area's own top, not one clipped to the region, since the caller
    // needs to know where to scroll to.
    EXPECT_EQ(short_one->top, 400);
    // This area is 300 high and the region 200, so centring would hide both of its ends; its top
    // is asked for instead.
    auto tall_one = anchors.note_clipped(clip, "step", {10, 400, 50, 700}, false, true);
    ASSERT_TRUE(tall_one);
    EXPECT_FALSE(tall_one->centre);
    EXPECT_FALSE(anchors.note_clipped(clip, "step", {10, 100, 50, 300}, false, true)) << "inside, bounds included";
}

// The margin is tested on the left side: the area starts at x 100, so 97 still counts and 96
// doesn't.
TEST(TourAnchors, ALitClickCountsWithinThreePointsAndOnTheLastFramesPlace) {
    const AnchorRect lit{100, 100, 200, 150};
    EXPECT_TRUE(app::lit_click_counts(97, 100, &lit, std::nullopt, 0)) << "3 points outside";
    EXPECT_FALSE(app::lit_click_counts(96, 100, &lit, std::nullopt, 0)) << "4 points outside";
    EXPECT_FALSE(app::lit_click_counts(150, 100, nullptr, std::nullopt, 0)) << "nothing lit";

    // The click moved the area away: its old place still counts once, for the same step only.
    const app::LastLit last{2, lit};
    EXPECT_TRUE(app::lit_click_counts(150, 120, nullptr, last, 2));
    EXPECT_FALSE(app::lit_click_counts(150, 120, nullptr, last, 3));
}

// The pulse follows a sine with a period of 1.6 seconds, starting in the middle. The inner ring
// stays 3 points outside the area, while the halo goes from 3 to 6 points as the pulse goes from 0
// to 1.
TEST(TourAnchors, TheHaloGrowsAsItFades) {
    const AnchorRect lit{10, 10, 20, 20};
    const auto calm = app::ring_shape(lit, 0.0);     // pulse 0.5
    const auto peak = app::ring_shape(lit, 0.4);     // a quarter period: pulse 1
    const auto trough = app::ring_shape(lit, 1.2);   // three quarters: pulse 0
    EXPECT_EQ(calm.inner, (AnchorRect{7, 7, 23, 23}));
    EXPECT_FLOAT_EQ(peak.halo.x0, 4) << "widened by 6";
    EXPECT_FLOAT_EQ(trough.halo.x0, 7) << "widened by 3";
    // The top byte of the colour is its opacity. It falls from 0.7 at pulse 0, where 0.7 * 255 =
    // 178.5 rounds to 179, to nothing at pulse 1.
    EXPECT_EQ(peak.halo_rgba >> 24, 0u) << "fully faded at its widest";
    EXPECT_EQ(trough.halo_rgba >> 24, 179u) << "0.7 opaque at its narrowest";
    // The lower three bytes are the ring's own colour; the pulse changes the opacity alone.
    EXPECT_EQ(trough.halo_rgba & 0xFFFFFFu, app::ring_rgba & 0xFFFFFFu);
}
