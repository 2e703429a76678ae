// Picture items made from a shot or layer, and the small picture widgets.
#include "panel_frames.h"

#include "app/ui/picture_item.h"
#include "app/ui/picture_widgets.h"
#include "ui/fonts.h"

#include <gtest/gtest.h>

namespace picture_panels_test {
namespace {

using app::ItemTarget;
using app::PictureItem;
using show::SourceType;

// The pointer is just a non-null mark and leads to no real texture, so it may be compared or
// tested but not drawn.
const app::PictureTexture some_texture{reinterpret_cast<void*>(1), 64, 36};

// Hands the same texture to every item, so an item without one has had it dropped by
// PictureItem::make.
PictureItem item_of(SourceType kind, std::string path = "", bool fills = true, app::ItemLook look = {},
                    ItemTarget target = {ItemTarget::Tag::OneShot, 0, 0}) {
    return PictureItem::make(some_texture, target, "Box", show::Placement::Custom{0.1f, 0.2f, 0.4f, 0.3f}, 1920, 1080,
                             {std::move(path), kind, fills}, look);
}

TEST(PictureItemMake, FitsBoxByKindAndFill) {
    struct Case {
        SourceType kind;
        bool fills;
        std::uint8_t fits_box;
    };
    // Titles, audio and lower thirds give 0 even though `fills` is true. For the other kinds
    // listed, `fills` decides: 2 when it is set, 1 when it is not.
    const Case cases[] = {
        {SourceType::Title, true, 0},  {SourceType::Audio, true, 0},  {SourceType::LowerThird, true, 0},
        {SourceType::Camera, true, 2}, {SourceType::Image, false, 1}, {SourceType::Image, true, 2},
        {SourceType::SlideShow, false, 1},
    };
    for (const auto& c : cases) {
        const auto item = item_of(c.kind, "/p/a.png", c.fills);
        EXPECT_EQ(item.fits_box, c.fits_box) << static_cast<int>(c.kind);
    }
    EXPECT_TRUE(item_of(SourceType::Title).own_size);
    EXPECT_TRUE(item_of(SourceType::SlideShow, "/p/s.png").slideshow);
}

TEST(PictureItemMake, RectTextureAndDefaults) {
    const auto item = item_of(SourceType::Camera);
    // The placement's fractions come through as they are, not turned into pixels of the 1920×1080
    // output.
    EXPECT_EQ(item.rect, (show::NormRect{0.1f, 0.2f, 0.4f, 0.3f}));
    EXPECT_EQ(item.start_rect, item.rect);
    EXPECT_TRUE(item.texture);
    EXPECT_FALSE(item.image_path);  // only pictures, slide shows and lower thirds keep a path
    EXPECT_EQ(item.mask_shape, show::MaskShape::None);
    EXPECT_EQ(item.mask_fit, show::MaskFit{});
    // The default band is the lowest fifth of the frame, from 0.8 down to 0.8 + 0.2 = 1.
    EXPECT_EQ(item.band_rect, (show::NormRect{0, 0.8f, 1, 0.2f}));
    EXPECT_TRUE(item.is_shot);
    // The kind of target decides this: the same camera aimed at a whole layer is not a shot.
    EXPECT_FALSE(item_of(SourceType::Camera, "", true, {}, {ItemTarget::Tag::WholeLayer, 2, 0}).is_shot);
    // A picture without a file has no texture, even when one is given.
    EXPECT_FALSE(item_of(SourceType::Image, "").texture);
    EXPECT_EQ(item_of(SourceType::Image, "/p/a.png").image_path, "/p/a.png");
}

TEST(PictureItemMake, JoinCardsKeepTheirShape) {
    // The file name has to match exactly, capital letter and ending included, while the folder
    // does not matter. The ratio kept is that of the box's fractions, 0.4 / 0.3 = 1.333, not of
    // its pixels.
    EXPECT_NEAR(*item_of(SourceType::Image, "/any/folder/Join card.png").fixed_aspect, 0.4f / 0.3f, 1e-5f);
    EXPECT_FALSE(item_of(SourceType::Image, "/any/folder/join card.png").fixed_aspect);
    EXPECT_FALSE(item_of(SourceType::Image, "/any/folder/Join card.png.bak").fixed_aspect);
}

TEST(PictureItemMake, CropFractionsOnlyWithASourceSize) {
    app::ItemLook look;
    look.crop = {480, 0, 108, 0};
    look.opacity = 0.5f;
    EXPECT_EQ(item_of(SourceType::Camera, "", true, look).crop, show::CropFraction{});
    // Half a size counts as none. The width alone would be enough for the left side, but the zero
    // height drops the whole crop, which also avoids dividing by it.
    look.source_size = std::pair{1920u, 0u};
    EXPECT_EQ(item_of(SourceType::Camera, "", true, look).crop, show::CropFraction{});
    look.source_size = std::pair{1920u, 1080u};
    const auto item = item_of(SourceType::Camera, "", true, look);
    // 480 / 1920 = 0.25 and 108 / 1080 = 0.1. The pixels are kept beside the fractions in
    // `pixel_crop`.
    EXPECT_FLOAT_EQ(item.crop.left, 0.25f);
    EXPECT_FLOAT_EQ(item.crop.top, 0.1f);
    EXPECT_EQ(item.pixel_crop, look.crop);
    EXPECT_FLOAT_EQ(item.opacity, 0.5f);
}

TEST(DropStrip, OnlyAnEnabledStripTakesThePointer) {
    const ImVec2 min(10, 10), max(110, 25);
    EXPECT_TRUE(app::ui::pointer_over_strip(true, ImVec2(110, 25), min, max));  // edges included
    EXPECT_TRUE(app::ui::pointer_over_strip(true, ImVec2(50, 10), min, max));
    // One pixel past the right edge at 110. A missing pointer position, in the next check, counts
    // as not over the strip.
    EXPECT_FALSE(app::ui::pointer_over_strip(true, ImVec2(111, 20), min, max));
    EXPECT_FALSE(app::ui::pointer_over_strip(true, std::nullopt, min, max));
    EXPECT_FALSE(app::ui::pointer_over_strip(false, ImVec2(50, 20), min, max));
    // Both start at values the checks below refuse, so the test cannot pass if the body never ran.
    bool over = true;
    int commands = -1;
    PanelFrames frames([&] {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Anything painted adds vertices or commands to the window's draw list, so an unchanged
        // sum of the two sizes shows that the disabled strip drew nothing.
        const int before = ImGui::GetWindowDrawList()->CmdBuffer.Size + ImGui::GetWindowDrawList()->VtxBuffer.Size;
        over = app::ui::drop_strip(false, ImVec2(at.x + 5, at.y + 5), 100);
        commands = ImGui::GetWindowDrawList()->CmdBuffer.Size + ImGui::GetWindowDrawList()->VtxBuffer.Size - before;
    });
    frames.frame();
    EXPECT_FALSE(over);
    EXPECT_EQ(commands, 0);  // nothing painted
}

TEST(FittedLabel, ShortenedToItsRowsWithAnEllipsis) {
    ImFont* font = fonts::font(fonts::TextStyle::Small);
    const std::string text = "A long name for a picture box that does not fit";
    const auto one_row = app::ui::fit_text(font, font->FontSize, text, 80, 0);  // lower than a row: still one
    EXPECT_TRUE(one_row.shortened);
    EXPECT_EQ(one_row.text.find('\n'), std::string::npos);
    EXPECT_TRUE(one_row.text.ends_with("…"));
    // The half pixel over 80 leaves room for rounding in the measured width.
    EXPECT_LE(font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, one_row.text.c_str()).x, 80.5f);
    const auto roomy = app::ui::fit_text(font, font->FontSize, "Short", 200, 3);
    EXPECT_EQ(roomy.text, "Short");
    EXPECT_FALSE(roomy.shortened);
    // Each cut keeps whole characters.
    const auto accents = app::ui::fit_text(font, font->FontSize, "ééééééééééééééééééééééééééééééé", 40, 1);
    EXPECT_TRUE(accents.text.ends_with("…"));
    // Whole characters give 2n + 3 bytes, which is odd; half an é left before the ellipsis would
    // make the count even.
    EXPECT_EQ(accents.text.size() % 2, 1u);  // two bytes per é, three for "…"
}

TEST(PictureTile, ClickAndSelection) {
    bool clicked = false;
    bool selected = true;
    // The tile is given no texture and must still take clicks and show its selection under its
    // label.
    PanelFrames frames([&] { clicked = app::ui::picture_tile_button(std::nullopt, selected, "Beach", 120, 68); });
    frames.frame();
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(frames.item("Beach").selected);
    frames.frame({"Beach"});
    EXPECT_TRUE(clicked);
}

TEST(OpacityRow, SliderOverZeroToOne) {
    float opacity = 0.5f;
    PanelFrames frames([&] { app::ui::opacity_row(opacity); });
    frames.frame();
    EXPECT_EQ(frames.item("opacity").value, "50%") << "a percentage, not the fraction";
    // Unlike in the percent slider, the typed number is the fraction itself: 3 is held to 1.0,
    // where 3 % would have given 0.03.
    frames.frame({}, {{"opacity", 3}});
    EXPECT_FLOAT_EQ(opacity, 1.0f);
    EXPECT_TRUE(frames.drawn.has("Opacity:"));
}

}  // namespace
}  // namespace picture_panels_test
