// Mask pictures: the key and file names that carry every value shaping a mask, the sizes the
// pictures are made at, the shapes' edges and the outline pair.
#include "graphics/shape_png.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

namespace {

using show::MaskFit;
using show::MaskShape;

// The key of a default fit on an uncropped source. The tests below compare against it or spell out
// the one group that differs.
const std::string default_key = "0000-0000-1000-1000-1000-1000-1000-0160-r0000";

// Pixels are four bytes each, row after row from the top. A picture that couldn't be read leaves
// rgba empty.
struct Loaded {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // There is no range check, so x and y have to lie inside the picture. The cast widens the
    // product before it indexes the bytes.
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
};

Loaded load(const std::filesystem::path& file) {
    Loaded out;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, and channels receives the file's own count,
    // which isn't used here.
    auto* pixels = stbi_load(file.c_str(), &out.w, &out.h, &channels, 4);
    if (!pixels) return out;
    // stb hands over a buffer the caller has to free, so the pixels are copied out first.
    out.rgba.assign(pixels, pixels + std::size_t(out.w) * out.h * 4);
    stbi_image_free(pixels);
    return out;
}

TEST(MaskGeometry, KeyWritesEveryValueInThousandthsAndTheRotationInTenths) {
    EXPECT_EQ(mask::mask_geometry(1920, 1080, {}, MaskFit{}).key, default_key);

    struct Case {
        MaskFit fit;
        std::string want;
    };
    MaskFit turned;
    // Turns are brought into the range from 0 up to 360 before they are written in tenths: -90
    // becomes 270.0, written r2700, and 360 becomes r0000. Equal turns thus share one key and one
    // file.
    turned.rotation = -90;
    MaskFit full_turn;
    full_turn.rotation = 360;
    MaskFit far_left;
    far_left.x = -1;
    MaskFit far_right;
    // x is written one higher, which keeps the minus sign out of file names: -1 gives 0000. For
    // 1.5 that would be 2500, but the key says 2000, so x is held at 1.
    far_right.x = 1.5f;
    const Case cases[] = {
        {turned, "0000-0000-1000-1000-1000-1000-1000-0160-r2700"},
        {full_turn, "0000-0000-1000-1000-1000-1000-1000-0160-r0000"},
        {far_left, "0000-0000-1000-1000-1000-0000-1000-0160-r0000"},
        {far_right, "0000-0000-1000-1000-1000-2000-1000-0160-r0000"},
    };
    for (const auto& c : cases) EXPECT_EQ(mask::mask_geometry(1920, 1080, {}, c.fit).key, c.want);

    const auto cropped = mask::mask_geometry(1920, 1080, show::Crop{420, 420, 0, 0}, MaskFit{});
    // The first four groups are edges, not a position and a size. 420 of 1920 pixels is 0.21875,
    // written 0219, and the right edge lies at 1500 / 1920 = 0.78125, written 0781. A width would
    // have read 0563.
    EXPECT_EQ(cropped.key.substr(0, 19), "0219-0000-0781-1000");
}

TEST(MaskGeometry, PicturesAreAtMost1920WideAndAtLeast64) {
    struct Case {
        std::uint32_t sw, sh, w, h;
    };
    // Both limits are on the width, and the height follows in proportion: 40x30 grows by 64 / 40
    // to 64x48. A height of 50 or of 1920 is left as it is.
    const Case cases[] = {{100, 50, 100, 50}, {40, 30, 64, 48}, {3840, 2160, 1920, 1080}, {1080, 1920, 1080, 1920}};
    for (const auto& c : cases) {
        const auto m = mask::mask_geometry(c.sw, c.sh, {}, MaskFit{});
        EXPECT_EQ(m.width, c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(m.height, c.h) << c.sw << "x" << c.sh;
    }
}

TEST(MaskShapes, EdgesLieWhereTheShapesSayInsideIsNegative) {
    MaskFit fit;
    // The four numbers are the edges of the reference box. The circle has radius 50 around (50,
    // 50), so its centre measures -50 and the corner about 70.7 - 50 = 20.7.
    const auto circle = mask::place_shape(MaskShape::Circle, fit, 0, 0, 100, 100);
    EXPECT_NEAR(mask::shape_distance(circle, 50, 50), -50, 1e-4);
    EXPECT_NEAR(mask::shape_distance(circle, 100, 50), 0, 1e-4);
    EXPECT_GT(mask::shape_distance(circle, 0, 0), 0);

    const auto none = mask::place_shape(MaskShape::None, fit, 0, 0, 100, 100);
    // No shape means no edge: even a point far outside the box counts as inside.
    EXPECT_EQ(mask::shape_distance(none, -500, 900), -1.0f);

    // A pill's ends are half circles of half its height.
    const auto pill = mask::place_shape(MaskShape::Pill, fit, 0, 0, 200, 100);
    EXPECT_NEAR(mask::shape_distance(pill, 200, 50), 0, 1e-4);
    // The right end is centred on (150, 50) with radius 50. (199, 1) is about 69.3 away from it
    // and so outside, while (100, 1) lies one pixel below the straight top edge.
    EXPECT_GT(mask::shape_distance(pill, 199, 1), 0);
    EXPECT_LT(mask::shape_distance(pill, 100, 1), 0);

    const auto ellipse = mask::place_shape(MaskShape::Ellipse, fit, 0, 0, 200, 100);
    EXPECT_NEAR(mask::shape_distance(ellipse, 200, 50), 0, 1e-3);
    EXPECT_NEAR(mask::shape_distance(ellipse, 100, 0), 0, 1e-3);

    // Turned a quarter, a wide rounded box stands upright.
    fit.rotation = 90;
    // The box turns around its centre (100, 50) and then spans about x 50 to 150 and y -50 to 150.
    // (100, -40) has come inside and (190, 50) has dropped out.
    const auto turned = mask::place_shape(MaskShape::Rounded, fit, 0, 0, 200, 100);
    EXPECT_LT(mask::shape_distance(turned, 100, -40), 0);
    EXPECT_GT(mask::shape_distance(turned, 190, 50), 0);
}

TEST(MaskShapes, AFullSizeHeartTouchesTheSidesOfASquareReference) {
    const auto heart = mask::place_shape(MaskShape::Heart, MaskFit{}, 0, 0, 100, 100);
    float closest_left = 1e9f, closest_right = 1e9f;
    // Both side lines are walked in quarter pixels. Distances are signed, so a smallest value near
    // 0 means the heart touches the side: a positive one would be a gap, a negative one an
    // overlap. The lines one pixel further out have to stay outside all the way down.
    for (float y = 0; y <= 100; y += 0.25f) {
        closest_left = std::min(closest_left, mask::shape_distance(heart, 0, y));
        closest_right = std::min(closest_right, mask::shape_distance(heart, 100, y));
        EXPECT_GT(mask::shape_distance(heart, -1, y), 0);
        EXPECT_GT(mask::shape_distance(heart, 101, y), 0);
    }
    EXPECT_NEAR(closest_left, 0, 0.05);
    EXPECT_NEAR(closest_right, 0, 0.05);
    EXPECT_LT(mask::shape_distance(heart, 50, 50), 0);
}

TEST(MaskFiles, TheShapePictureIsWhiteWithTheShapeAsAlpha) {
    test_support::TempDir dir;
    // No shape, or a source without width, gives no file.
    EXPECT_FALSE(mask::shape_png_in(dir.path(), MaskShape::None, 1920, 1080, {}, MaskFit{}));
    EXPECT_FALSE(mask::shape_png_in(dir.path(), MaskShape::Rounded, 0, 1080, {}, MaskFit{}));

    const auto file = mask::shape_png_in(dir.path(), MaskShape::Rounded, 1920, 1080, {}, MaskFit{});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->filename().string(), "shape_rounded_1920x1080_" + default_key + ".png");
    const auto picture = load(*file);
    ASSERT_EQ(picture.w, 1920);
    ASSERT_EQ(picture.h, 1080);
    EXPECT_EQ(picture.at(960, 540)[3], 255);
    EXPECT_EQ(picture.at(0, 0)[3], 0) << "the corner is rounded off";
    EXPECT_EQ(picture.at(960, 0)[3], 255) << "the straight edge is whole";
    // The colour stays white even where alpha is 0, so the shape lives in the alpha channel alone.
    EXPECT_EQ(picture.at(0, 0)[0], 255);

    // A file of that name is reused as it is.
    test_support::write_file(*file, "kept");
    EXPECT_EQ(mask::shape_png_in(dir.path(), MaskShape::Rounded, 1920, 1080, {}, MaskFit{}), file);
    // The text written over the picture is still there, so an existing name is never redrawn. A
    // change to the drawing that leaves the name as it was would therefore go on using pictures
    // made earlier.
    EXPECT_EQ(test_support::read_file(*file), "kept");
}

TEST(MaskFiles, TheOutlinePairIsNamedAfterItsWidthAndColour) {
    test_support::TempDir dir;
    MaskFit fit;
    fit.stroke = 0.01f;  // 10.8 pixels of 1080
    const auto pair = mask::line_png_in(dir.path(), MaskShape::Rounded, 1920, 1080, {}, fit);
    ASSERT_TRUE(pair);
    // The width is written in ten-thousandths, 0.01 as w0100. The colour is in the name of the
    // upper picture alone, so the lower one can serve outlines of other colours.
    EXPECT_EQ(pair->first.filename().string(), "line_under_rounded_1920x1080_" + default_key + "_w0100.png");
    EXPECT_EQ(pair->second.filename().string(), "line_over_rounded_1920x1080_" + default_key + "_w0100_ffffff.png");

    const auto under = load(pair->first);
    const auto over = load(pair->second);
    ASSERT_EQ(under.w, 1920);
    // Well inside the outline the picture stays and nothing is added; at the edge it is replaced
    // by the outline's colour.
    EXPECT_EQ(under.at(960, 540)[0], 255);
    EXPECT_EQ(over.at(960, 540)[0], 0);
    // Two pixels below the top edge is well within the 10.8 pixel outline.
    EXPECT_EQ(under.at(960, 2)[0], 0);
    EXPECT_EQ(over.at(960, 2)[0], 255);
    EXPECT_EQ(over.at(960, 2)[3], 255);

    fit.stroke_color = {255, 16, 0};
    const auto red = mask::line_png_in(dir.path(), MaskShape::Rounded, 1920, 1080, {}, fit);
    ASSERT_TRUE(red);
    // Each channel takes two hex digits, so 16 is written 10 and 0 is written 00.
    EXPECT_TRUE(red->second.filename().string().ends_with("_w0100_ff1000.png"));

    fit.stroke = 0.0001f;  // 0.108 pixels
    // An outline this thin gives no pair at all. The stroke is then set back to 0.01, so that the
    // next refusal comes from the missing shape and not from the width.
    EXPECT_FALSE(mask::line_png_in(dir.path(), MaskShape::Rounded, 1920, 1080, {}, fit));
    fit.stroke = 0.01f;
    EXPECT_FALSE(mask::line_png_in(dir.path(), MaskShape::None, 1920, 1080, {}, fit));
}

TEST(MaskAlpha, CoverageOfAFramePartPulledInsideTheOutline) {
    const show::NormRect whole{0, 0, 1, 1};
    // The result has one byte of coverage for each pixel, row after row.
    const auto alpha = mask::render_alpha(MaskShape::Circle, whole, MaskFit{}, 100, 100, 100, 100);
    ASSERT_EQ(alpha.size(), 10000u);
    EXPECT_EQ(alpha[50 * 100 + 50], 255);
    EXPECT_EQ(alpha[0], 0);
    // Pixels are measured at their centres: (0.5, 50.5) lies about 49.5 from the circle's centre,
    // half a pixel inside its radius of 50.
    EXPECT_GT(alpha[50 * 100 + 0], 200) << "the pixel at the edge lies inside by half a pixel";

    MaskFit outlined;
    outlined.stroke = 0.1f;  // 10 pixels inset
    const auto inset = mask::render_alpha(MaskShape::Circle, whole, outlined, 100, 100, 100, 100);
    // The stroke takes 10 pixels off the radius, leaving 40. Pixel 5 is about 44.5 from the centre
    // and outside, pixel 15 about 34.5 and inside.
    EXPECT_EQ(inset[50 * 100 + 5], 0);
    EXPECT_EQ(inset[50 * 100 + 15], 255);

    // A size of 0 by 0 is raised to one pixel, so the result is never empty.
    EXPECT_EQ(mask::render_alpha(MaskShape::Circle, whole, MaskFit{}, 0, 0, 10, 10).size(), 1u);
}

}  // namespace
