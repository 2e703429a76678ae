// A picture's shape as the pickers name it, and a picture refused by its header's size before
// anything of it is decoded.
#include "app/ui/image_decoding.h"
#include "media/picture_aspect.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace {

TEST(PictureSizes, TheAspectTextRoundsTheSidesAndNamesAKnownShape) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(media::picture_aspect_text(1919.6f, 1080.4f), "1920×1080 · 16:9");
    EXPECT_EQ(media::picture_aspect_text(1000, 777), "1000×777");
    EXPECT_EQ(media::picture_aspect_text(1080, 1920), "1080×1920 · 9:16");
    EXPECT_EQ(media::picture_aspect_text(1e20f, 1e20f), "4294967295×4294967295 · 1:1");
    EXPECT_FALSE(media::picture_aspect_text(0, 1080));
    EXPECT_FALSE(media::picture_aspect_text(1920, -1));
    EXPECT_FALSE(media::picture_aspect_text(nan, 1080));
}

// A PNG file of nothing but its header, claiming `width` × `height`.
void png_header(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    std::ofstream out(file, std::ios::binary);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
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
    png_header(dir / "tall.png", 200, 20000);
    const auto tall = app::decode_image_scaled(dir / "tall.png", 256, 256);
    ASSERT_FALSE(tall);
    EXPECT_EQ(tall.error(), "is 200×20000, larger than 16384 pixels a side");
}

}  // namespace
