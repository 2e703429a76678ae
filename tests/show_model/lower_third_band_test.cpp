// A lower third's band picture for OBS: its look drawn at the band's size on the canvas (cut by
// the mask of the person it follows), else the look's backing alone, and nothing for other kinds.
#include "app/show/edited_copies.h"
#include "app/titles/lower_third_band.h"
#include "fixture.h"
#include "graphics/png_file.h"

#include <stb_image.h>

#include <filesystem>

namespace {

using show_model_test::ShowFixture;

// The picture's size and the alpha at a pixel.
struct Read {
    int w = 0, h = 0;
    int alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; }
    std::vector<unsigned char> rgba;
};
Read read_png(const std::string& file) {
    Read out;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &out.w, &out.h, &channels, 4);
    if (data) out.rgba.assign(data, data + static_cast<std::size_t>(out.w) * out.h * 4);
    stbi_image_free(data);
    return out;
}

class LowerThirdBand : public ShowFixture {};

TEST_F(LowerThirdBand, TheBandIsTheLookAtItsSizeOnTheCanvasAndOtherKindsGetNothing) {
    obs.canvas = {1920, 1080};
    add(0, "Name", show::SourceType::LowerThird);
    app::edit_shot_copy(model, 0, 0, [](app::Shot& band) {
        band.placement = show::Placement::LowerThird{};
        band.banner = {show::BannerBg::Color, {200, 30, 30}, 1.0f, 0.5f};
    });
    const auto& band = at(0, 0);
    app::Shot ready = band;
    ready.crop.left = 9;
    app::render_lower_third(model, band, ready);
    ASSERT_TRUE(ready.generated_image);
    EXPECT_EQ(std::filesystem::path(*ready.generated_image).filename().string().rfind("band_", 0), 0u);
    EXPECT_EQ(ready.crop, show::Crop{});
    const auto picture = read_png(*ready.generated_image);
    // 0.9 of the width by 0.18 of the shorter side, corners cut round, the middle solid.
    EXPECT_EQ(picture.w, 1728);
    EXPECT_EQ(picture.h, 194);
    EXPECT_EQ(picture.alpha(0, 0), 0);
    EXPECT_EQ(picture.alpha(864, 97), 255);

    // Another look is another file; the same look again is the same file.
    app::Shot again = band;
    app::render_lower_third(model, band, again);
    EXPECT_EQ(again.generated_image, ready.generated_image);
    app::edit_shot_copy(model, 0, 0, [](app::Shot& edited) { edited.banner.corners = 0; });
    app::Shot square = band;
    app::render_lower_third(model, band, square);
    ASSERT_TRUE(square.generated_image);
    EXPECT_NE(square.generated_image, ready.generated_image);
    EXPECT_EQ(read_png(*square.generated_image).alpha(0, 0), 255);

    add(0, "Title", show::SourceType::Title);
    app::Shot title = at(0, 1);
    app::render_lower_third(model, at(0, 1), title);
    EXPECT_FALSE(title.generated_image);
}

TEST_F(LowerThirdBand, ABandFollowingAMaskedPersonIsCutByTheMask) {
    obs.canvas = {1920, 1080};
    add(0, "Guest", show::SourceType::Camera, "cam-1");
    add(1, "Guest name", show::SourceType::LowerThird);
    app::edit_shot_copy(model, 0, 0, [](app::Shot& person) {
        person.placement = show::Placement::Custom{0.25f, 0.1f, 0.5f, 0.8f};
        person.mask = show::MaskShape::Circle;
    });
    const auto& person = at(0, 0);
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& band) {
        band.band_of = person.id;
        band.banner = {show::BannerBg::Color, {20, 20, 200}, 1.0f, 0.0f};
        band.placement = show::Placement::Custom{0.25f, 0.75f, 0.5f, 0.15f};
    });
    const auto& band = at(1, 0);
    app::Shot cut = band;
    app::render_lower_third(model, band, cut);
    ASSERT_TRUE(cut.generated_image);
    // The band's corners lie outside the person's circle: cut away.
    const auto picture = read_png(*cut.generated_image);
    ASSERT_GT(picture.w, 0);
    EXPECT_EQ(picture.alpha(0, picture.h - 1), 0);

    // Without the mask the same band is a plain plate.
    app::edit_shot_copy(model, 0, 0, [](app::Shot& edited) { edited.mask = show::MaskShape::None; });
    app::Shot plain = band;
    app::render_lower_third(model, band, plain);
    ASSERT_TRUE(plain.generated_image);
    EXPECT_NE(plain.generated_image, cut.generated_image);
    EXPECT_EQ(read_png(*plain.generated_image).alpha(0, picture.h - 1), 255);
}

}  // namespace
