// Band pictures: the plate, its corners, where the words go and how they fit, the hash that
// names the files, and the blend of glyphs over a plate.
#include "base/siphash.h"
#include "graphics/banner.h"
#include "graphics/png_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <thread>

namespace {

using banner::Words;
using show::BannerBg;
using show::BannerLook;

// Hashes the characters alone, without a length or an end mark, in a single write.
std::uint64_t sip(std::string_view text) {
    siphash::Hasher13 h;
    h.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return h.finish();
}

TEST(SipHash13, MatchesTheStandardHasherWithZeroKeys) {
    // Reference values from the SipHash-1-3 of Python 3.11 with PYTHONHASHSEED=0.
    EXPECT_EQ(sip("abc"), 0xc03bc3a0042630f2ull);
    // SipHash takes its input in words of 8 bytes. "abc" exercises only the remainder, while these
    // 34 bytes pass through four full words and leave 2 over.
    EXPECT_EQ(sip("hello world, this is longer than 8"), 0xfb3f2921ff17064full);
    // Bytes written in pieces hash as one stream.
    siphash::Hasher13 pieces;
    // write_text ends each text with the byte 0xff, as the array below spells out. That keeps "ab"
    // then "c" apart from "a" then "bc", which would otherwise be the same stream.
    pieces.write_text("ab");
    siphash::Hasher13 whole;
    const std::uint8_t bytes[] = {'a', 'b', 0xff};
    whole.write(bytes);
    EXPECT_EQ(pieces.finish(), whole.finish());
}

BannerLook plate(show::Rgb color, float opacity, float corners) {
    BannerLook look;
    look.bg = BannerBg::Color;
    look.color = color;
    look.opacity = opacity;
    look.corners = corners;
    return look;
}

std::uint8_t alpha_at(const banner::RgbaPicture& p, std::uint32_t x, std::uint32_t y) {
    // Pixels lie row by row with four bytes each, alpha last. Widening y first keeps the product
    // from being worked out in 32 bits.
    return p.rgba[(std::size_t(y) * p.width + x) * 4 + 3];
}

// The first column holding ink of the given colour channel above the plate's.
int first_inked_column(const banner::RgbaPicture& p) {
    // Ink means a red value above 100, so a test using this needs a plate with little red and
    // words with plenty. A result of -1 means no such pixel was found.
    for (std::uint32_t x = 0; x < p.width; ++x)
        for (std::uint32_t y = 0; y < p.height; ++y)
            if (p.rgba[(std::size_t(y) * p.width + x) * 4] > 100) return static_cast<int>(x);
    return -1;
}
int last_inked_column(const banner::RgbaPicture& p) {
    // The test comes before the decrement, so x runs from width - 1 down to 0 and the unsigned
    // counter never wraps inside the loop.
    for (std::uint32_t x = p.width; x-- > 0;)
        for (std::uint32_t y = 0; y < p.height; ++y)
            if (p.rgba[(std::size_t(y) * p.width + x) * 4] > 100) return static_cast<int>(x);
    return -1;
}

TEST(BannerDrawing, PlateOpacityAndCorners) {
    const Words none{};
    // The corner setting is a share of the height: 0.004 × 100 is a radius of 0.4 pixels. The
    // opacity 0.8 becomes the byte 204.
    auto square = banner::draw_text_band(plate({49, 50, 68}, 0.8f, 0.004f), none, nullptr, 200, 100);
    ASSERT_EQ(square.rgba.size(), 200u * 100 * 4);
    EXPECT_EQ(square.rgba[0], 49);
    EXPECT_EQ(alpha_at(square, 0, 0), 204) << "0.4 pixels of radius leaves the corner square";

    // 0.9 is capped at 0.5, a radius of 50 on a height of 100. The curve touches the left edge
    // only at mid-height, where edge smoothing may take a little off, hence 250; the top at x =
    // 100 is straight and fully opaque.
    auto round = banner::draw_text_band(plate({49, 50, 68}, 1.0f, 0.9f), none, nullptr, 200, 100);
    EXPECT_EQ(alpha_at(round, 0, 0), 0) << "corners above 0.5 are used as 0.5: half-circle ends";
    EXPECT_GE(alpha_at(round, 0, 50), 250);
    EXPECT_EQ(alpha_at(round, 100, 0), 255);

    // A size of 0 is raised to 1 in both directions, so a picture always has a pixel.
    auto tiny = banner::draw_text_band(plate({1, 2, 3}, 1.0f, 0), none, nullptr, 0, 0);
    EXPECT_EQ(tiny.width, 1u);
    EXPECT_EQ(tiny.height, 1u);

    BannerLook clear;
    clear.bg = BannerBg::Graphic;  // no picture given
    auto empty = banner::draw_text_band(clear, none, nullptr, 10, 10);
    EXPECT_EQ(alpha_at(empty, 5, 5), 0);
}

TEST(BannerDrawing, APictureCoversTheBandCutToItsShape) {
    // For a square band the full height is kept and the width is cut to 1080, starting at (1920 -
    // 1080) / 2 = 420. The tall picture next keeps its width and 540 rows from (1920 - 540) / 2 =
    // 690.
    EXPECT_EQ(banner::cover_crop(1920, 1080, 100, 100), (banner::SourceRect{420, 0, 1080, 1080}));
    EXPECT_EQ(banner::cover_crop(1080, 1920, 200, 100), (banner::SourceRect{0, 690, 1080, 540}));

    // Left half red, right half blue: a wide band of it keeps the middle, both colours.
    banner::RgbaPicture picture{4, 4, std::vector<std::uint8_t>(64)};
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            auto* p = &picture.rgba[(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0;
            p[2] = x < 2 ? 0 : 255;
            // The picture itself is opaque, so the alpha read from the band comes from the look's
            // opacity alone.
            p[3] = 255;
        }
    BannerLook look;
    look.bg = BannerBg::Graphic;
    look.opacity = 0.5f;
    look.corners = 0;
    // Picture and band are both square, so nothing is cropped: the first pixel of the top row is
    // red and the eighth is blue.
    auto band = banner::draw_text_band(look, Words{}, &picture, 8, 8);
    EXPECT_EQ(band.rgba[0], 255);
    EXPECT_EQ(band.rgba[(7) * 4 + 2], 255);
    EXPECT_EQ(alpha_at(band, 3, 3), 128) << "opacity 0.5 is the byte 128";
}

TEST(BannerDrawing, WordsStartAtTheMarginOrAreCentred) {
    Words words;
    // The spaces around the word must not move the ink: it is expected at the margin, 0.35 × 100 =
    // 35 pixels, give or take a few for the shape of the first letter.
    words.text = "  Hi  ";
    words.color = {255, 255, 255};
    words.size = 0.5f;
    words.center = false;
    const auto look = plate({0, 0, 0}, 1.0f, 0);
    auto left = banner::draw_text_band(look, words, nullptr, 800, 100);
    const int first = first_inked_column(left);
    // This has to stop the test, as -1 would mean that nothing was drawn and the distances below
    // would say nothing.
    ASSERT_GE(first, 0) << "the fallback face draws";
    EXPECT_NEAR(first, 35, 6) << "the pen starts at 0.35 × the height";

    words.center = true;
    auto centred = banner::draw_text_band(look, words, nullptr, 800, 100);
    const int a = first_inked_column(centred), b = last_inked_column(centred);
    // The middle of the ink should fall at half of 800. The slack of 8 covers the blank space
    // glyphs carry at their sides.
    EXPECT_NEAR((a + b) / 2.0, 400, 8);
}

TEST(BannerDrawing, TooWideWordsShrinkToTheRoomBetweenTheMargins) {
    Words words;
    words.text = "A very long name that cannot fit in a small band at all";
    words.size = 0.5f;
    // 50 is the size the words would have unshrunk, 0.5 × the height of 100. Being wider than the
    // whole band there, they can fit only by shrinking.
    const float wide = banner::text_width(words, 50);
    ASSERT_GT(wide, 400);
    auto band = banner::draw_text_band(plate({0, 0, 0}, 1, 0), words, nullptr, 400, 100);
    const int a = first_inked_column(band), b = last_inked_column(band);
    // The margins are 35 on each side, so the ink should lie between 35 and 365; 5 more pixels are
    // allowed at either end.
    EXPECT_GE(a, 30);
    EXPECT_LE(b, 370);
    EXPECT_GT(b - a, 300) << "the words fill the room (400 − 0.7 × 100)";

    Words short_words = words;
    short_words.text = "Hi";
    // Width grows in proportion to the size: doubling 50 to 100 doubles it.
    EXPECT_NEAR(banner::text_width(short_words, 50) * 2, banner::text_width(short_words, 100), 0.01);
}

TEST(BannerDrawing, GlyphsBlendOverThePlate) {
    std::uint8_t pixel[4] = {0, 0, 0, 0};
    banner::blend_glyph(pixel, {255, 128, 0}, 0.5f);
    EXPECT_EQ(pixel[0], 255) << "over a transparent pixel the colour is the glyph's";
    EXPECT_EQ(pixel[1], 128);
    EXPECT_EQ(pixel[3], 128);

    std::uint8_t opaque[4] = {0, 0, 0, 255};
    // A quarter of white over opaque black gives 0.25 × 255 = 63.75, rounded to 64. The plate
    // stays opaque, so alpha remains 255.
    banner::blend_glyph(opaque, {255, 255, 255}, 0.25f);
    EXPECT_EQ(opaque[0], 64);
    EXPECT_EQ(opaque[3], 255);

    std::uint8_t over[4] = {10, 10, 10, 255};
    // -3 becomes 3 and is then capped at 1, so the glyph's colour replaces the plate's completely.
    banner::blend_glyph(over, {200, 200, 200}, -3.0f);
    EXPECT_EQ(over[0], 200) << "coverage is |c| capped at 1";
}

TEST(BannerFiles, TheSameRequestGivesTheSameFileAndATouchedPictureANewOne) {
    test_support::TempDir dir;
    Words words;
    words.text = "+ Host";
    const auto look = plate({49, 50, 68}, 0.8f, 0);
    const auto first = banner::banner_png_in(dir.path(), look, words, "", 320, 64);
    ASSERT_TRUE(first);
    const auto name = std::filesystem::path(*first).filename().string();
    EXPECT_TRUE(name.starts_with("banner_") && name.ends_with(".png") && name.size() == 7 + 16 + 4) << name;
    EXPECT_EQ(banner::banner_png_in(dir.path(), look, words, "", 320, 64), first);
    // One pixel more in width gives another name, and so does another text further down: size and
    // words both belong to what the name follows.
    EXPECT_NE(banner::banner_png_in(dir.path(), look, words, "", 321, 64), first);
    words.text = "+ Guest 1";
    EXPECT_NE(banner::banner_png_in(dir.path(), look, words, "", 320, 64), first);

    int w = 0, h = 0, channels = 0;
    auto* pixels = stbi_load(first->c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 64);
    stbi_image_free(pixels);

    // A backing picture enters the name with its length and time: rewriting it renames the band.
    const auto backing = dir / "backing.png";
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    ASSERT_TRUE(png_file::write_rgba(backing, 16, 16, rgba));
    BannerLook graphic = look;
    graphic.bg = BannerBg::Graphic;
    const auto with_picture = banner::banner_png_in(dir.path(), graphic, words, backing.string(), 320, 64);
    ASSERT_TRUE(with_picture);
    // The bytes stay as they were and only the time moves on, so the time alone must change the
    // name.
    std::filesystem::last_write_time(backing, std::filesystem::last_write_time(backing) + std::chrono::seconds(5));
    EXPECT_NE(banner::banner_png_in(dir.path(), graphic, words, backing.string(), 320, 64), with_picture);

    // A picture that does not decode leaves a band without it.
    test_support::write_file(dir / "broken.png", "not a picture");
    // The request still yields a file, so one unreadable picture does not cost the band its words.
    EXPECT_TRUE(banner::banner_png_in(dir.path(), graphic, words, (dir / "broken.png").string(), 320, 64));
}

TEST(BannerFiles, AMaskOfTheBandsSizeCutsItAndAnotherSizeIsIgnored) {
    test_support::TempDir dir;
    const auto look = plate({255, 255, 255}, 1, 0);
    // A mask holds one byte for each pixel, row by row: 255 keeps and 0 cuts. This one cuts the
    // left half, columns 0 to 9 of 20.
    auto half = [](std::uint32_t w, std::uint32_t h) {
        std::vector<std::uint8_t> cover(std::size_t(w) * h, 255);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w / 2; ++x) cover[y * w + x] = 0;
        return cover;
    };
    // Four bytes can't cover 20 × 10 = 200 pixels, so this mask is ignored, although its zeros
    // would have cut the band.
    auto wrong = [](std::uint32_t, std::uint32_t) { return std::vector<std::uint8_t>(4, 0); };
    const auto cut = banner::banner_png_in(dir.path(), look, Words{}, "", 20, 10, banner::BandMask{"half", half});
    const auto kept = banner::banner_png_in(dir.path(), look, Words{}, "", 20, 10, banner::BandMask{"wrong", wrong});
    ASSERT_TRUE(cut && kept);
    // The two requests differ only in their mask, so without the mask in the name the second would
    // be handed the first one's file.
    EXPECT_NE(cut, kept);
    int w = 0, h = 0, channels = 0;
    auto* a = stbi_load(cut->c_str(), &w, &h, &channels, 4);
    auto* b = stbi_load(kept->c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(a && b);
    // Pixel (0, 0) lies in the cut half and pixel (15, 5) in the kept one. The plate is opaque
    // with square corners, so only the mask can have lowered an alpha here.
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a[(5 * 20 + 15) * 4 + 3], 255);
    EXPECT_EQ(b[3], 255);
    stbi_image_free(a);
    stbi_image_free(b);
}

}  // namespace
