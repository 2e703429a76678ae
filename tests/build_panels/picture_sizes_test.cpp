// A picture's shape as the pickers name it, and a picture refused by its header's size before
// anything of it is decoded.
#include "app/ui/image_decoding.h"
#include "media/picture_aspect.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

// Each side arrives as a float and is shown as a whole number of pixels: 1919.6 reads 1920 and
// 1080.4 reads 1080. A shape with no known name, such as 1000×777, ends after the sides, with no
// dot and no ratio.
TEST(PictureSizes, TheAspectTextRoundsTheSidesAndNamesAKnownShape) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(media::picture_aspect_text(1919.6f, 1080.4f), "1920×1080 · 16:9");
    EXPECT_EQ(media::picture_aspect_text(1000, 777), "1000×777");
    EXPECT_EQ(media::picture_aspect_text(1080, 1920), "1080×1920 · 9:16");
    // 1e20 is far above what 32 bits hold, so each side is held at 4294967295, the largest
    // std::uint32_t; converting such a float directly would be undefined behaviour.
    EXPECT_EQ(media::picture_aspect_text(1e20f, 1e20f), "4294967295×4294967295 · 1:1");
    EXPECT_FALSE(media::picture_aspect_text(0, 1080));
    EXPECT_FALSE(media::picture_aspect_text(1920, -1));
    // NaN compares false with every number, so a test like side <= 0 alone would let it pass. It
    // must give an empty result just as zero and negative sides do.
    EXPECT_FALSE(media::picture_aspect_text(nan, 1080));
}

TEST(PictureSizes, AspectNamesTakeTheFirstRatioWithinTolerance) {
    // 1800:1000 is 1.8, about 1.25 % above 16:9, and keeps that name; 1810:1000 is about 1.8 %
    // above and loses it. 236:100 is 2.36, which is nearer to 21:9 (2.333) than to 2.39, yet it is
    // named 2.39:1: the order of the ratios decides, not the closest one.
    const std::pair<std::pair<std::uint32_t, std::uint32_t>, const char*> cases[] = {
        {{1920, 1080}, "16:9"}, {{1080, 1920}, "9:16"},        {{1000, 1000}, "1:1"},
        {{4096, 2160}, "non-standard"}, {{236, 100}, "2.39:1"},  // also within 1.5 % of 21:9
        {{1768, 1000}, "16:9"}, {{1800, 1000}, "16:9"},        {{1810, 1000}, "non-standard"},
    };
    for (const auto& [size, want] : cases)
        EXPECT_EQ(media::picture_aspect_name(size.first, size.second), want) << size.first << "x" << size.second;
    EXPECT_FALSE(media::picture_aspect_name(0, 1080));
}

TEST(PictureSizes, TheFitTextNamesPictureAndFrameAndSaysWhereTheBarsGo) {
    const auto fills = media::picture_fit_text(1920, 1080, 1920, 1080);
    ASSERT_TRUE(fills);
    EXPECT_EQ(fills->text,
              "1920×1080 (16:9) in a 1920×1080 (16:9) frame. It fills the frame with nothing cropped and no bars.");
    EXPECT_TRUE(fills->fills);
    EXPECT_FALSE(fills->bars);

    const auto tall = media::picture_fit_text(1080, 1920, 1920, 1080);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->bars, "9:16 · bars at the sides");
    EXPECT_NE(tall->text.find(" This picture is taller than the frame."), std::string::npos);
    EXPECT_FALSE(tall->fills);

    // 1000 / 777 is 1.287, written as 1.29:1 because the shape has no name. It is less than the
    // frame's 1.78, so the space left over is at the sides.
    const auto odd = media::picture_fit_text(1000, 777, 1920, 1080);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->text.starts_with("1000×777, 1.29:1 in a 1920×1080 (16:9) frame. This picture is taller"));
    EXPECT_EQ(odd->bars, "non-standard · bars at the sides");

    const auto wide = media::picture_fit_text(2520, 1080, 1000, 777);  // a frame of no named shape
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->text.starts_with("2520×1080 (21:9) in a 1000×777 frame. This picture is wider"));
    EXPECT_EQ(wide->bars, "21:9 · bars top and bottom");

    EXPECT_FALSE(media::picture_fit_text(0, 1080, 1920, 1080));
    EXPECT_FALSE(media::picture_fit_text(1920, 1080, 1920, 0));
}

// A PNG file of nothing but its header, claiming `width` × `height`.
void png_header(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    // Binary mode keeps each 0x0a as one byte; a text stream on Windows would put 0x0d before it
    // and spoil the header.
    std::ofstream out(file, std::ios::binary);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
    // PNG stores numbers highest byte first, so the shifts run from 24 down to 0: 12000 is 0x2EE0
    // and is written as 0, 0, 0x2E, 0xE0.
    for (auto side : {width, height})
        for (int shift : {24, 16, 8, 0}) out.put(static_cast<char>((side >> shift) & 0xff));
    const unsigned char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};  // 8-bit RGBA, then a CRC nobody reads
    out.write(reinterpret_cast<const char*>(rest), sizeof rest);
}

TEST(PictureSizes, AHeaderClaimingTooManyPixelsIsRefusedBeforeDecoding) {
    test_support::TempDir dir;
    png_header(dir / "wide.png", 12000, 9000);  // under 16384 a side, 108 million pixels
    const auto wide = app::decode_image_scaled(dir / "wide.png", 256, 256);
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error(), "is 12000×9000, more than 100 million pixels");
    // 200 × 20000 is only 4 million pixels, far under the pixel limit, so this header can be
    // refused only for the length of its side.
    png_header(dir / "tall.png", 200, 20000);
    const auto tall = app::decode_image_scaled(dir / "tall.png", 256, 256);
    ASSERT_FALSE(tall);
    EXPECT_EQ(tall.error(), "is 200×20000, larger than 16384 pixels a side");
}

}  // namespace
