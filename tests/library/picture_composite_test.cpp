// The picture composite: crops clamped, the box covered or fitted, and the files and errors it
// writes.
#include "library/picture_composite.h"
#include "support/media_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using still_pictures::Rgba;

Rgba square(std::uint32_t side, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return still_pictures::filled(side, side, r, g, b);
}

// Pixels lie row by row, four bytes each, so on a 1920-wide canvas (419, 500) starts at byte (500
// × 1920 + 419) × 4 = 3841676. The cast makes the sum run in size_t instead of 32 bits. Nothing
// checks the range: x and y must lie inside the picture.
std::array<std::uint8_t, 4> at(const Rgba& p, std::uint32_t x, std::uint32_t y) {
    const auto* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
}

TEST(PictureComposite, CoverAndFitSizes) {
    const Rgba picture = square(1000, 200, 10, 10);
    const Rgba covered = library::compose_canvas(picture, {}, show::FillMode::None{}, 1920, 1080);
    EXPECT_EQ(covered.width, 1920u);
    EXPECT_EQ(covered.height, 1080u);
    EXPECT_EQ(at(covered, 0, 0)[0], 200);

    // The square is scaled to the box's height, 1080 × 1080, which leaves 1920 − 1080 = 840
    // columns, 420 on each side. The picture therefore fills columns 420 to 1499, and the four
    // samples sit on both sides of each edge.
    const Rgba solid = library::compose_canvas(picture, {}, show::FillMode::SolidColor{{0, 0, 255}}, 1920, 1080);
    EXPECT_EQ(at(solid, 419, 500), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(at(solid, 420, 500)[0], 200);
    EXPECT_EQ(at(solid, 1499, 500)[0], 200);
    EXPECT_EQ(at(solid, 1500, 500)[2], 255);

    const Rgba blurred = library::compose_canvas(picture, {}, show::FillMode::BlurredCopy{}, 64, 36);
    EXPECT_EQ(blurred.width, 64u);
    EXPECT_EQ(blurred.height, 36u);
    // A zero box is taken as 1 × 1.
    const Rgba tiny = library::compose_canvas(picture, {}, show::FillMode::None{}, 0, 0);
    EXPECT_EQ(tiny.width, 1u);
    EXPECT_EQ(tiny.height, 1u);
}

TEST(PictureComposite, CropLargerThanThePictureKeepsItsLastColumn) {
    Rgba picture = square(4, 0, 0, 0);
    for (std::uint32_t y = 0; y < 4; ++y) picture.pixels[(y * 4 + 3) * 4] = 255;  // the last column red
    // The crop of 10 is more than the 4 columns there are, and the result must still hold one
    // column, the red one. The 1 × 4 box has exactly the shape of that column, so no scaling mixes
    // in black.
    const Rgba out = library::compose_canvas(picture, {10, 0, 0, 0}, show::FillMode::None{}, 1, 4);
    EXPECT_EQ(at(out, 0, 0)[0], 255);
    // Transparent pixels are composed with their stored colour.
    Rgba clear = square(2, 9, 80, 7);
    // Alpha is each pixel's fourth byte, hence the start at 3; the colour bytes stay 9, 80, 7 and
    // must come out opaque.
    for (std::size_t i = 3; i < clear.pixels.size(); i += 4) clear.pixels[i] = 0;
    EXPECT_EQ(at(library::compose_canvas(clear, {}, show::FillMode::None{}, 2, 2), 1, 1),
              (std::array<std::uint8_t, 4>{9, 80, 7, 255}));
}

TEST(PictureComposite, FilesAndErrors) {
    test_support::TempDir dir;
    const fs::path source = dir / "in.png";
    library_test::make_picture(source, 320, 240);
    // Nothing here makes the image_composites folder, so the call has to create it before writing.
    const fs::path output = dir / "image_composites" / "shot.png";
    ASSERT_TRUE(library::compose_picture(source, {}, show::FillMode::BlurredCopy{}, 160, 90, output));
    EXPECT_TRUE(fs::is_regular_file(output));
    auto written = still_pictures::decode_file(output);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 160u);

    auto missing = library::compose_picture(dir / "none.png", {}, {}, 10, 10, output);
    ASSERT_FALSE(missing);
    // The decoder's own words follow the path, so only the part before them is compared.
    EXPECT_TRUE(missing.error().starts_with("compile: decode error: " + (dir / "none.png").string() + ": "));

    // A file where the folder should be: the folder can't be made.
    auto refused = library::compose_picture(source, {}, {}, 10, 10, source / "sub" / "x.png");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().starts_with("compile: file error: ")) << refused.error();
}

}  // namespace
