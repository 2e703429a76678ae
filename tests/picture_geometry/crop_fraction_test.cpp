// Crop fractions to and from source pixels, the moved crop window and the re-fit after a crop
// handle was dragged.
#include "crop_expectations.h"
#include "show_records/crop_fit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using show::Crop;
using show::CropFraction;
using show::CropHandle;

constexpr float endless_f = std::numeric_limits<float>::infinity();

using crop_test::expect_fraction;

TEST(CropToPixels, NormalFormFirstThenRoundedHalvesAway) {
    struct Case {
        CropFraction in;
        std::uint32_t w, h;
        Crop want;
    };
    // Reducing the pair has to come before rounding: 0.6 of 1920 is 1152 on each side, more than
    // the source holds together, while 0.6 × 0.95 / 1.2 = 0.475 gives 912. Values that are not
    // finite count as 0, even positive infinity, and so do negative ones.
    const Case cases[] = {
        {{0.25f, 0, 0.1f, 0}, 1920, 1080, {480, 0, 108, 0}},
        {{0.0001f, 0, 0, 0}, 1920, 1080, {0, 0, 0, 0}},    // 0.192
        {{0.00026f, 0, 0, 0}, 1920, 1080, {0, 0, 0, 0}},   // 0.4992
        {{0.00027f, 0, 0, 0}, 1920, 1080, {1, 0, 0, 0}},   // 0.5184
        {{0.6f, 0.6f, 0, 0}, 1920, 1080, {912, 912, 0, 0}},  // reduced to 0.475 each first
        {{std::nanf(""), -endless_f, endless_f, -0.2f}, 1920, 1080, {0, 0, 0, 0}},
        {{0.5f, 0, 0.5f, 0}, 0, 1080, {0, 0, 540, 0}},  // an empty width gives 0 on its sides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.left << " " << c.in.right << " of " << c.w);
        EXPECT_EQ(c.in.to_pixels(c.w, c.h), c.want);
    }
}

TEST(CropFromPixels, NothingForAnEmptySourceAndPairsReduced) {
    EXPECT_EQ(CropFraction::from_pixels({10, 0, 0, 0}, 0, 1080), std::nullopt);
    // The crop touches the width alone, yet a missing height is enough to give nothing. The other
    // direction is more lenient and zeroes just the sides of the empty dimension.
    EXPECT_EQ(CropFraction::from_pixels({10, 0, 0, 0}, 1920, 0), std::nullopt);
    expect_fraction(*CropFraction::from_pixels({480, 0, 108, 0}, 1920, 1080), {0.25f, 0, 0.1f, 0});
    // 5000 of 1920 is capped at 1, and the pair brought to at most 0.95.
    const auto big = *CropFraction::from_pixels({5000, 0, 0, 0}, 1920, 1080);
    EXPECT_FLOAT_EQ(big.left, 0.95f);
    // Each side is capped before the pair is shared out, so 5000 and 1920 both become 1 and end at
    // 0.475. Sharing the raw ratios of 2.6 and 1 would give about 0.69 and 0.26.
    const auto both = *CropFraction::from_pixels({5000, 1920, 0, 0}, 1920, 1080);
    EXPECT_LE(both.left + both.right, 0.95f + 1e-6f);
    EXPECT_FLOAT_EQ(both.left, both.right);
}

// What one side gains the other loses, so the window keeps its size. A move of 0.5 to the right
// stops at the 0.2 cut from that side, and one to the left at 0.1.
TEST(CropShift, TheWindowMovesNoFurtherThanTheSource) {
    expect_fraction(show::shift({0.1f, 0.2f, 0, 0}, 0.5f, 0), {0.3f, 0, 0, 0});
    expect_fraction(show::shift({0.1f, 0.2f, 0, 0}, -0.5f, 0), {0, 0.3f, 0, 0});
    expect_fraction(show::shift({0, 0, 0.1f, 0.1f}, 0, 0.05f), {0, 0, 0.15f, 0.05f});
    // The normal form first, and a change that is not a number moves nothing.
    expect_fraction(show::shift({0.6f, 0.6f, 0, 0}, std::nanf(""), 0), {0.475f, 0.475f, 0, 0});
}

TEST(CropHandles, IdsAndNamesInOrder) {
    const char* ids[] = {"cl", "cr", "ct", "cb", "clt", "crt", "clb", "crb"};
    // The casts tie the enumerator values to the order of this list, so reordering the handles or
    // inserting one among them breaks the loop.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(show::crop_handle_from_id(ids[i]), static_cast<CropHandle>(i));
        EXPECT_EQ(show::crop_handle_id(static_cast<CropHandle>(i)), ids[i]);
    }
    EXPECT_EQ(show::crop_handle_from_name("BottomRight"), CropHandle::BottomRight);
    // Crop handle ids carry a leading "c"; a bare corner id is not accepted.
    EXPECT_EQ(show::crop_handle_from_id("lt"), std::nullopt);
}

TEST(CropDragHandle, TheDraggedDimensionLeadsAndTheOppositeSideStays) {
    const float wide = 16.0f / 9;
    struct Case {
        const char* what;
        CropFraction in;
        CropHandle handle;
        CropFraction want;
    };
    // Source and aspect are both 16:9, so the kept fractions of width and height come out equal.
    // An edge handle sets its own dimension and the other is centred: half the width kept means
    // half the height, 0.25 cut above and below. For a corner the width leads and the height is
    // refitted from the side that stays, so in the top-left case the top cut of 0.1 is replaced by
    // 0.5.
    const Case cases[] = {
        {"left edge dragged to the middle: centred vertically, right stays", {0.5f, 0, 0, 0}, CropHandle::Left,
         {0.5f, 0, 0.25f, 0.25f}},
        {"right edge: the left edge stays", {0, 0.5f, 0, 0}, CropHandle::Right, {0, 0.5f, 0.25f, 0.25f}},
        {"top edge: the height stays, the width centred", {0, 0, 0.5f, 0}, CropHandle::Top, {0.25f, 0.25f, 0.5f, 0}},
        {"bottom edge: the top stays", {0, 0, 0, 0.5f}, CropHandle::Bottom, {0.25f, 0.25f, 0, 0.5f}},
        {"top-left corner: bottom and right stay", {0.5f, 0, 0.1f, 0}, CropHandle::TopLeft, {0.5f, 0, 0.5f, 0}},
        {"bottom-right corner: top and left stay", {0, 0.5f, 0, 0.1f}, CropHandle::BottomRight, {0, 0.5f, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_fraction(show::drag_handle(c.in, c.handle, 1920, 1080, wide), c.want);
    }
}

TEST(CropDragHandle, KeepsFivePercentAndWithoutAnAspectOnlyTheNormalForm) {
    // Dragged almost shut: still 0.05 of the width, the height following at the aspect.
    const auto tiny = show::drag_handle({0.99f, 0, 0, 0}, CropHandle::Left, 1920, 1080, 16.0f / 9);
    // The normal form first brings 0.99 down to 0.95. The 0.05 of width left then asks for 0.05 of
    // the height, as source and aspect have the same shape.
    EXPECT_NEAR(1 - tiny.left - tiny.right, 0.05f, 1e-5f);
    EXPECT_NEAR(1 - tiny.top - tiny.bottom, 0.05f, 1e-5f);
    const auto flat = show::drag_handle({0, 0, 0.99f, 0}, CropHandle::Top, 1920, 1080, 16.0f / 9);
    EXPECT_GE(1 - flat.top - flat.bottom, 0.05f - 1e-5f);
    EXPECT_GE(1 - flat.left - flat.right, 0.05f - 1e-5f);
    // A very tall aspect on a wide source: the height is held to the source, the width follows.
    const auto tall = show::drag_handle({}, CropHandle::Right, 1920, 1080, 0.1f);
    // The full width of 1920 at aspect 0.1 would need 19200 rows. Held to 1080 rows, the width
    // shrinks to 108 pixels, or 0.05625 of the source, still above the 0.05 minimum.
    EXPECT_NEAR(1 - tall.top - tall.bottom, 1.0f, 1e-5f);
    EXPECT_NEAR(1 - tall.left - tall.right, 0.1f * 1080 / 1920, 1e-5f);
    // An aspect that is zero, negative or not finite skips the refit, but the pair is still
    // reduced, from 0.6 to 0.475 each.
    for (float aspect : {0.0f, -1.0f, std::nanf(""), endless_f}) {
        expect_fraction(show::drag_handle({0.6f, 0.6f, 0, 0}, CropHandle::Left, 1920, 1080, aspect),
                        {0.475f, 0.475f, 0, 0});
    }
    // Without a source height no shape can be worked out, so a crop already in normal form comes
    // back unchanged despite the valid aspect.
    expect_fraction(show::drag_handle({0.2f, 0, 0, 0}, CropHandle::Left, 1920, 0, 1.0f), {0.2f, 0, 0, 0});
}

}  // namespace
