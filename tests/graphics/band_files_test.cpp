// The plate and backing files of bands: written once under a name that follows what shapes them.
#include "graphics/banner.h"
#include "graphics/png_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

using show::BannerBg;
using show::BannerLook;

// The colour is the same for every look, so tests differ only in the kind of backing and the
// opacity.
BannerLook look_of(BannerBg bg, float opacity) {
    BannerLook look;
    look.bg = bg;
    look.color = {49, 50, 68};
    look.opacity = opacity;
    return look;
}

std::size_t files_in(const std::filesystem::path& folder) {
    std::size_t n = 0;
    // Counts every entry directly inside the folder, whatever its name, so a leftover file would
    // show up as well.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(BandFiles, ABandAskedTwiceIsWrittenOnceAndATouchedBackingGetsANewName) {
    test_support::TempDir dir;
    const auto folder = dir / "generated_banners";
    // The backing lies beside the generated folder, not in it, so the count below covers only what
    // the band code wrote.
    const auto backing = dir / "backing.png";
    ASSERT_TRUE(png_file::write_rgba(backing, 16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)));
    const auto look = look_of(BannerBg::Graphic, 1.0f);

    const auto first = banner::band_png_in(folder, look, backing.string(), 400, 0);
    ASSERT_TRUE(first);
    const auto name = std::filesystem::path(*first).filename().string();
    // The length is the prefix "band_" (5), sixteen characters that follow the request, and ".png"
    // (4).
    EXPECT_TRUE(name.starts_with("band_") && name.size() == 5 + 16 + 4) << name;
    const auto written = std::filesystem::last_write_time(*first);
    // An equal path alone could also come from writing the file again; the unchanged write time
    // and the count of one show that it was reused.
    EXPECT_EQ(banner::band_png_in(folder, look, backing.string(), 400, 0), first);
    EXPECT_EQ(std::filesystem::last_write_time(*first), written);
    EXPECT_EQ(files_in(folder), 1u);

    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(first->c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 1);  // a side of 0 draws one pixel; the name keeps the 0
    // Heights 0 and 1 both draw one row, yet they are separate requests and get separate names.
    EXPECT_NE(banner::band_png_in(folder, look, backing.string(), 400, 1), first);

    // Only the time moves and the bytes stay the same, which is already enough for a new name.
    // Setting it 5 seconds ahead avoids depending on how finely the file system keeps time.
    std::filesystem::last_write_time(backing, std::filesystem::last_write_time(backing) + std::chrono::seconds(5));
    EXPECT_NE(banner::band_png_in(folder, look, backing.string(), 400, 0), first);
    const banner::BandMask mask{"rounded", [](std::uint32_t w, std::uint32_t h) {
                                    return std::vector<std::uint8_t>(std::size_t(w) * h, 0);
                                }};
    EXPECT_NE(banner::band_png_in(folder, look, backing.string(), 400, 0, mask), first);
}

TEST(BandFiles, ColourAndBackingFiles) {
    test_support::TempDir dir;
    const auto folder = dir / "generated_banners";
    const auto colour = banner::color_png_in(folder, {49, 50, 68}, 204);
    ASSERT_TRUE(colour);
    // The name is the colour and alpha in hex: 49, 50, 68 give 31, 32, 44, and 204 gives cc.
    EXPECT_EQ(std::filesystem::path(*colour).filename(), "color_313244_cc.png");
    int w = 0, h = 0, channels = 0;
    auto* pixels = stbi_load(colour->c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(pixels[3], 204);
    stbi_image_free(pixels);

    // An opacity of 0.8 is the byte 0.8 × 255 = 204, so a coloured look lands on the file made
    // above. With no background the look's colour and opacity are both dropped for a fully clear
    // black.
    EXPECT_EQ(banner::backing_png_in(folder, look_of(BannerBg::Color, 0.8f), ""), colour);
    EXPECT_EQ(std::filesystem::path(*banner::backing_png_in(folder, look_of(BannerBg::None, 1), "")).filename(),
              "color_000000_00.png");

    const auto picture = dir / "picture.png";
    ASSERT_TRUE(png_file::write_rgba(picture, 4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)));
    // A faded copy is made only when there is something to fade: 0.9995 counts as full opacity,
    // and an empty path or an absent file gives nothing either.
    EXPECT_FALSE(banner::backing_png_in(folder, look_of(BannerBg::Graphic, 0.9995f), picture.string()));
    EXPECT_FALSE(banner::backing_png_in(folder, look_of(BannerBg::Graphic, 0.5f), ""));
    EXPECT_FALSE(banner::backing_png_in(folder, look_of(BannerBg::Graphic, 0.5f), (dir / "none.png").string()));
    const auto faded = banner::backing_png_in(folder, look_of(BannerBg::Graphic, 0.5f), picture.string());
    ASSERT_TRUE(faded);
    const auto name = std::filesystem::path(*faded).filename().string();
    // 0.5 × 255 is 127.5, rounded to 128, which is 80 in hex at the end of the name. The copy
    // keeps the picture's own width of 4.
    EXPECT_TRUE(name.starts_with("faded_") && name.ends_with("_80.png")) << name;
    pixels = stbi_load(faded->c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(pixels[3], 128);  // 255 × 128 / 255
    stbi_image_free(pixels);
}

}  // namespace
