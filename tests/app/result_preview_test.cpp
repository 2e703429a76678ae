// The result preview's layers: what OBS will show of a picture in its box for each fill mode.
#include "app/ui/result_preview.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    float min_x, min_y, max_x, max_y;
    bool textured;
    float u0, v0, u1, v1;
    ImU32 colour;
};

void expect_layers(const std::vector<app::PreviewLayer>& got, const std::vector<Expected>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& g = got[i];
        const auto& w = want[i];
        SCOPED_TRACE(testing::Message() << what << ", layer " << i);
        EXPECT_NEAR(g.min.x, w.min_x, 0.01f);
        EXPECT_NEAR(g.min.y, w.min_y, 0.01f);
        EXPECT_NEAR(g.max.x, w.max_x, 0.01f);
        EXPECT_NEAR(g.max.y, w.max_y, 0.01f);
        EXPECT_EQ(g.textured, w.textured);
        EXPECT_EQ(g.colour, w.colour);
        if (!w.textured) continue;
        EXPECT_NEAR(g.uv0.x, w.u0, 1e-4f);
        EXPECT_NEAR(g.uv0.y, w.v0, 1e-4f);
        EXPECT_NEAR(g.uv1.x, w.u1, 1e-4f);
        EXPECT_NEAR(g.uv1.y, w.v1, 1e-4f);
    }
}

constexpr ImU32 black = IM_COL32(0, 0, 0, 255);
constexpr ImU32 white = IM_COL32_WHITE;
constexpr ImU32 grey = IM_COL32(140, 140, 140, 255);

}  // namespace

TEST(ResultPreview, EachFillModePaintsWhatObsShows) {
    using show::FillMode;
    app::ResultPreviewInput portrait{nullptr, 1080, 1920, {}, FillMode{FillMode::SolidColor{{200, 10, 20}}}};
    // A portrait picture in a 16:9 box: bars of the fill colour left and right of it.
    const float inner = 180.0f * 1080 / 1920;  // 101.25
    const float left = (320 - inner) / 2;
    expect_layers(app::result_preview_layers(portrait, 320, 180),
                  {{0, 0, 320, 180, false, 0, 0, 0, 0, black},
                   {0, 0, 320, 180, false, 0, 0, 0, 0, IM_COL32(200, 10, 20, 255)},
                   {left, 0, left + inner, 180, true, 0, 0, 1, 1, white}},
                  "solid colour");

    // Blurred copy: the whole picture cut to the box's shape (656 px off the top and the bottom),
    // greyed, under the same letterboxed picture.
    portrait.fill = FillMode{FillMode::BlurredCopy{}};
    expect_layers(app::result_preview_layers(portrait, 320, 180),
                  {{0, 0, 320, 180, false, 0, 0, 0, 0, black},
                   {0, 0, 320, 180, true, 0, 656.0f / 1920, 1, 1 - 656.0f / 1920, grey},
                   {left, 0, left + inner, 180, true, 0, 0, 1, 1, white}},
                  "blurred copy");

    // Crop to Fill: a 1920 × 1080 picture in a square box loses 420 px on either side; a crop of
    // its own is kept and widened further.
    app::ResultPreviewInput wide{nullptr, 1920, 1080, {}, FillMode{FillMode::None{}}};
    expect_layers(app::result_preview_layers(wide, 180, 180),
                  {{0, 0, 180, 180, false, 0, 0, 0, 0, black},
                   {0, 0, 180, 180, true, 420.0f / 1920, 0, 1 - 420.0f / 1920, 1, white}},
                  "crop to fill");
    wide.crop = {100, 0, 0, 0};  // left, right, top, bottom
    expect_layers(app::result_preview_layers(wide, 180, 180),
                  {{0, 0, 180, 180, false, 0, 0, 0, 0, black},
                   {0, 0, 180, 180, true, 470.0f / 1920, 0, 1 - 370.0f / 1920, 1, white}},
                  "crop to fill with a crop");

    // A crop in Solid colour letterboxes only what the crop keeps.
    wide.fill = FillMode{FillMode::SolidColor{}};
    wide.crop = {0, 0, 0, 540};
    expect_layers(app::result_preview_layers(wide, 320, 180),
                  {{0, 0, 320, 180, false, 0, 0, 0, 0, black},
                   {0, 0, 320, 180, false, 0, 0, 0, 0, black},
                   {0, 45, 320, 135, true, 0, 0, 1, 0.5f, white}},
                  "solid colour with a crop");
}

TEST(ResultPreview, AnUnknownPictureSizeLeavesTheBlackBox) {
    for (auto [w, h] : {std::pair{0u, 0u}, std::pair{1920u, 0u}, std::pair{0u, 1080u}}) {
        const app::ResultPreviewInput input{nullptr, w, h, {}, show::FillMode{show::FillMode::None{}}};
        expect_layers(app::result_preview_layers(input, 320, 180), {{0, 0, 320, 180, false, 0, 0, 0, 0, black}},
                      "unknown size");
    }
}
