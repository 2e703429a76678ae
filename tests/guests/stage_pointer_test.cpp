// The pointer on a live stage preview: which part a point grabs, and what dragging it writes
// into the stage.
#include "guests/stage.h"
#include "guests/stage_pointer.h"

#include <gtest/gtest.h>

namespace {

using guests::StagePart;

// A 400 × 225 preview at (100, 50); the box at (0.5, 0.5) of 0.25 × 0.25 spans 300..400 across
// and 162.5..218.75 down; the band lies below and left of it.
TEST(StageHit, CornersWithinTwelvePointsThenTheBandOutsideTheBoxThenTheBox) {
    // The fractions are of the preview, not of the window: a point has to lose the preview's
    // offset of (100, 50) before it is compared.
    const guests::ScreenArea preview{100, 50, 400, 225};
    const show::NormRect box{0.5f, 0.5f, 0.25f, 0.25f};
    const show::NormRect band{0.0f, 0.8f, 0.9f, 0.15f};  // 100..460 across, 230..263.75 down
    struct Case {
        const char* what;
        guests::ScreenPoint p;
        bool band_shown;
        StagePart part;
    };
    // The corners reach beyond the box, and their limit is exclusive: from the corner at (400,
    // 218.75) a point 11 to the right still grabs it, and one 12 to the right doesn't. The point
    // (412, 230) is out of the corner's reach and falls to the band, whose own edges do count.
    const Case cases[] = {
        {"on the top-left corner", {300, 162.5f}, true, StagePart::TopLeft},
        {"11 points from the bottom-right corner, outside", {411, 218.75f}, true, StagePart::BottomRight},
        {"12 points right of it, on the band", {412, 230}, true, StagePart::Band},
        {"12 points right of it, off the band", {412, 218.75f}, true, StagePart::Nothing},
        {"near the top-right corner", {405, 158}, true, StagePart::TopRight},
        {"near the bottom-left corner", {295, 225}, true, StagePart::BottomLeft},
        {"inside the box", {350, 190}, true, StagePart::Box},
        {"the band's edge counts", {100, 230}, true, StagePart::Band},
        {"a band that isn't shown can't be grabbed", {200, 240}, false, StagePart::Nothing},
        {"the box without its band", {350, 190}, false, StagePart::Box},
        {"nowhere", {120, 60}, true, StagePart::Nothing},
    };
    for (const auto& c : cases) EXPECT_EQ(guests::stage_hit(c.p, preview, box, band, c.band_shown), c.part) << c.what;

    // Where the band runs under the box, a press inside the box takes the box.
    const show::NormRect under{0.4f, 0.55f, 0.5f, 0.1f};
    // The band spans 260 to 460 across and 173.75 to 196.25 down here, so this point lies in both
    // areas.
    EXPECT_EQ(guests::stage_hit({350, 180}, preview, box, under, true), StagePart::Box);
}

TEST(StageDrag, EachPreviewWritesItsOwnFields) {
    // A new stage has none of the positions set, so a field that holds a value afterwards was
    // written by the drag.
    settings::LiveStage stage;
    const show::NormRect start{0.3f, 0.3f, 0.3f, 0.3f};
    // The movement is added to the rectangle given with the part, not to anything stored in the
    // stage: 0.3 + 0.1 gives 0.4 across and 0.3 + 0.05 gives 0.35 down. The true selects the 9:16
    // fields.
    guests::drag_stage_part(stage, {StagePart::Box, start}, 0.1f, 0.05f, true, 1080, 1920);
    ASSERT_TRUE(stage.pip_tall);
    EXPECT_FLOAT_EQ((*stage.pip_tall)[0], 0.4f);
    EXPECT_FLOAT_EQ((*stage.pip_tall)[1], 0.35f);
    EXPECT_FALSE(stage.pip) << "a drag on the 9:16 preview leaves the 16:9 box alone";

    guests::drag_stage_part(stage, {StagePart::BottomRight, start}, 0.1f, 0.0f, false, 1920, 1080);
    ASSERT_TRUE(stage.pip);
    // Bottom right is corner 3 for drag_box, and the stage stores exactly what that function
    // returns.
    EXPECT_EQ(show::NormRect({(*stage.pip)[0], (*stage.pip)[1], (*stage.pip)[2], (*stage.pip)[3]}),
              guests::drag_box(start, false, 3, 0.1f, 0.0f, 1920, 1080));

    const show::NormRect band{0.05f, 0.8f, 0.5f, 0.12f};
    guests::drag_stage_part(stage, {StagePart::Band, band}, 0.6f, 0.1f, false, 1920, 1080);
    ASSERT_TRUE(stage.name_at);
    // Unclamped, the band would reach 0.65 + 0.5 = 1.15 across and 0.9 + 0.12 = 1.02 down. Only
    // the position is compared, as the stage's field for the name holds no size in this test.
    const auto clamped = guests::clamp_rect({0.65f, 0.9f, 0.5f, 0.12f});
    EXPECT_FLOAT_EQ((*stage.name_at)[0], clamped.x) << "held inside the frame";
    EXPECT_FLOAT_EQ((*stage.name_at)[1], clamped.y);
    EXPECT_FALSE(stage.name_at_tall);

    // Grabbing nothing and having no part at all must both leave every field as it was, hence the
    // comparison of the whole stage.
    const auto before = stage;
    guests::drag_stage_part(stage, {StagePart::Nothing, band}, 0.2f, 0.2f, false, 1920, 1080);
    guests::drag_stage_part(stage, {std::nullopt, band}, 0.2f, 0.2f, false, 1920, 1080);
    EXPECT_EQ(stage, before);
}

}  // namespace
