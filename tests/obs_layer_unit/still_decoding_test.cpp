// Decoding stills: the data address and Base64, the grey quarter reduction, and pictures refused
// before any pixel memory is taken.
#include "base/base64.h"
#include "obs/still_decoding.h"
#include "obs/stills.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>

namespace {

std::vector<std::uint8_t> png_of(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Base64, DecodesStandardTextAndRefusesTheRest) {
    EXPECT_EQ(base64::decode("TWFu"), bytes_of("Man"));
    EXPECT_EQ(base64::decode("TWE="), bytes_of("Ma"));
    EXPECT_EQ(base64::decode("TQ=="), bytes_of("M"));
    EXPECT_EQ(base64::decode(""), bytes_of(""));
    EXPECT_FALSE(base64::decode("TWF"));     // not a multiple of four
    EXPECT_FALSE(base64::decode("TW!u"));    // a foreign character
}

TEST(StillDecoding, ScreenshotDataIsTheBase64AfterTheFirstComma) {
    EXPECT_EQ(obs::screenshot_bytes({{"imageData", "data:image/png;base64,TWFu"}}), bytes_of("Man"));
    EXPECT_FALSE(obs::screenshot_bytes({{"imageData", "TWFu"}}));             // no comma
    EXPECT_FALSE(obs::screenshot_bytes({{"imageData", "data:,not base64"}}));  // not Base64
    EXPECT_FALSE(obs::screenshot_bytes({{"imageData", 3}}));
    EXPECT_FALSE(obs::screenshot_bytes(nlohmann::json::object()));
}

TEST(StillDecoding, RgbaAtTheOwnSize) {
    auto picture = obs::decode_still_rgba(png_of(7, 5, 10, 200, 30));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 7u);
    EXPECT_EQ(picture->height, 5u);
    ASSERT_EQ(picture->rgba.size(), 7u * 5 * 4);
    EXPECT_EQ(picture->rgba[0], 10);
    EXPECT_EQ(picture->rgba[1], 200);
    EXPECT_EQ(picture->rgba[2], 30);
    EXPECT_EQ(picture->rgba[3], 255);
    EXPECT_FALSE(obs::decode_still_rgba(bytes_of("not a picture at all")));
    EXPECT_FALSE(obs::decode_still_rgba({}));
}

TEST(StillDecoding, GreyQuarterSizes) {
    struct Case {
        int width, height;
        std::uint32_t want_width, want_height;
    };
    for (auto c : {Case{1920, 1080, 480, 270}, Case{160, 90, 40, 22}, Case{3, 3, 1, 1}, Case{2, 9, 1, 2}}) {
        auto grey = obs::decode_still_gray_quarter(png_of(c.width, c.height, 255, 255, 255));
        ASSERT_TRUE(grey) << c.width << "x" << c.height;
        EXPECT_EQ(grey->width, c.want_width);
        EXPECT_EQ(grey->height, c.want_height);
        EXPECT_EQ(grey->pixels.size(), std::size_t(c.want_width) * c.want_height);
        for (auto v : grey->pixels) EXPECT_EQ(v, 255);
    }
    EXPECT_FALSE(obs::decode_still_gray_quarter(bytes_of("GIF89 nonsense")));
}

TEST(StillDecoding, EachTargetPixelIsTheAverageOfWhatItCovers) {
    // 8 × 4 grey: the left half 0, the right half 200 -> 2 × 1: 0 and 200.
    obs::GreyPicture grey{8, 4, std::vector<std::uint8_t>(32)};
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 4; x < 8; ++x) grey.pixels[y * 8 + x] = 200;
    auto quarter = obs::quarter_of(grey);
    EXPECT_EQ(quarter.width, 2u);
    EXPECT_EQ(quarter.height, 1u);
    EXPECT_EQ(quarter.pixels, (std::vector<std::uint8_t>{0, 200}));
    // 3 × 3 with one bright pixel: the single target pixel is the mean of all nine.
    obs::GreyPicture dot{3, 3, std::vector<std::uint8_t>(9)};
    dot.pixels[4] = 90;
    EXPECT_EQ(obs::quarter_of(dot).pixels, (std::vector<std::uint8_t>{10}));
}

TEST(StillDecoding, PicturesBeyondTheCapsAreRefusedBeforeDecoding) {
    // A real but over-wide picture, and a PNG header that announces 60000 × 60000.
    EXPECT_FALSE(obs::decode_still_rgba(png_of(obs::max_still_side + 1, 1, 0, 0, 0)));
    EXPECT_TRUE(obs::decode_still_rgba(png_of(obs::max_still_side, 1, 0, 0, 0)));
    auto header = png_of(1, 1, 0, 0, 0);
    // IHDR's width and height sit at bytes 16..23 (big-endian); the CRC no longer matches, which
    // the decoder may notice or not: either way nothing may be allocated for 3.6 gigapixels.
    for (int i : {16, 20}) {
        header[i] = 0;
        header[i + 1] = 0;
        header[i + 2] = 0xEA;
        header[i + 3] = 0x60;
    }
    EXPECT_FALSE(obs::decode_still_rgba(header));
    EXPECT_FALSE(obs::decode_still_gray_quarter(header));
}

TEST(StillDecoding, LiveTileNamesCountFromOne) {
    EXPECT_EQ(obs::live_tile_input(0), "__korvane_live_guest_1");
    EXPECT_EQ(obs::live_tile_input(3), "__korvane_live_guest_4");
}
