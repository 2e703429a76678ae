// The arithmetic and names of the PTZ work in OBS, and the placeholder picture.
#include "obs/ptz_in_obs.h"
#include "obs/ptz_placeholder_picture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

using Json = nlohmann::json;

// Checks the sizes, names and picture used where a PTZ camera is live in Program, without an OBS.
// The geometry and name rules are plain functions compared with worked numbers, while the picture
// is rendered in memory and then written to a temporary folder.
TEST(PtzRules, PlaceholderGeometryFromTheCameraItem) {
    Json cropped = {{"sourceWidth", 1920}, {"sourceHeight", 1080}, {"cropLeft", 240}, {"cropRight", 240},
                    {"scaleX", 0.5}, {"scaleY", 0.5}};
    // The crops leave 1440 × 1080, which is 4:3, so a width of 1280 gives a height of 960. The
    // scale grows by 1440 / 1280 = 1.125 to cover the same width, and each crop becomes a share of
    // the source: 240 / 1920 = 0.125.
    auto g = obs::placeholder_geometry(cropped);
    EXPECT_EQ(g.width, 1280u);
    EXPECT_EQ(g.height, 960u);
    EXPECT_DOUBLE_EQ(g.scale_x, 0.5 * 1.125);
    EXPECT_FLOAT_EQ(g.crop[0], 0.125f);
    EXPECT_FLOAT_EQ(g.crop[1], 0.125f);
    // Crops that reach the source width less one pixel count as none; a 0 × 0 source as 1920 × 1080.
    auto all = obs::placeholder_geometry({{"sourceWidth", 1920}, {"sourceHeight", 1080}, {"cropLeft", 1000},
                                          {"cropRight", 919}, {"scaleX", 1}, {"scaleY", 1}});
    // 1000 + 919 = 1919 reaches that limit, so the full 16:9 picture is used.
    EXPECT_EQ(all.height, 720u);
    EXPECT_FLOAT_EQ(all.crop[0], 0.0f);
    // Crops and scales may be absent from the item.
    EXPECT_EQ(obs::placeholder_geometry({{"sourceWidth", 0}, {"sourceHeight", 0}}).height, 720u);
}

TEST(PtzRules, NamesLabelsAndCoverSizes) {
    obs::ShotId id{};
    id[0] = 0xab;
    id[15] = 0x01;
    EXPECT_EQ(obs::ptz_placeholder_input(id), "ptz-placeholder-ab000000-0000-0000-0000-000000000001");
    EXPECT_EQ(obs::ptz_placeholder_label("  Cam 2 "), "Cam 2 · PTZ camera live in Program · not available for Preview");
    // A blank name drops the separator too.
    EXPECT_EQ(obs::ptz_placeholder_label("   "), "PTZ camera live in Program · not available for Preview");
    using Size = std::pair<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(obs::move_cover_size({1280, 720}), (Size{1280, 720}));
    // Each side is held between 640 and 3840 on its own, so the proportions may change.
    EXPECT_EQ(obs::move_cover_size({7680, 4320}), (Size{3840, 3840}));
    EXPECT_EQ(obs::move_cover_size({600, 300}), (Size{640, 640}));
}

TEST(PtzRules, PlaceholderPictureWithoutAStillIsDarkWithItsBand) {
    test_support::TempDir folder;
    ptz::PlaceholderRequest request;
    request.caption = "Cam · PTZ camera live in Program · not available for Preview";
    request.id[0] = 0x42;
    request.width = 320;
    request.height = 180;
    auto pixels = ptz::render_placeholder_picture(request);
    ASSERT_EQ(pixels.size(), 320u * 180 * 4);
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<std::uint8_t>{49, 50, 68, 255}));
    // The band's middle is darker than the background.
    auto centre_row = std::size_t(90) * 320 * 4;
    // Reads red at x 40 of row 90, the middle of 180 rows.
    EXPECT_LT(pixels[centre_row + 40 * 4], 49);

    auto first = ptz::write_placeholder_picture(request, folder.path());
    ASSERT_TRUE(first);
    auto second = ptz::write_placeholder_picture(request, folder.path());
    ASSERT_TRUE(second);
    // Fails only if the older file still exists under another path; writing to the same path twice
    // is accepted.
    EXPECT_FALSE(std::filesystem::exists(*first) && *first != *second);  // the newer replaced the older
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(second->c_str(), &w, &h, &n));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // The name starts with the 16 id bytes as 32 hex digits, without dashes.
    EXPECT_TRUE(std::filesystem::path(*second).filename().string().starts_with("42000000000000000000000000000000-"));
}
