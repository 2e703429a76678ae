// The mask rows and the placement rows drawn in real frames: what each shows and what a press
// or a typed value does.
#include "panel_frames.h"

#include "app/ui/mask_controls.h"
#include "app/ui/picture_texts.h"
#include "app/ui/placement_rows.h"
#include "app/ui/value_widgets.h"

#include <gtest/gtest.h>

namespace picture_panels_test {
namespace {

namespace txt = app::texts::picture;
using show::MaskShape;
using show::Placement;

TEST(MaskControls, RowsFollowTheShape) {
    MaskShape shape = MaskShape::None;
    show::MaskFit fit;
    // The body holds `shape` and `fit` by reference, so the test changes them between frames and a
    // press or typed value writes back into them.
    PanelFrames frames([&] { app::ui::mask_controls(shape, fit); });
    frames.frame();
    // item() throws when nothing was drawn under the label, so it suits rows that must be there;
    // has() is used where a row may be missing.
    EXPECT_EQ(frames.item("shot_mask").value, "None");
    EXPECT_FALSE(frames.drawn.has("Size"));
    shape = MaskShape::Circle;
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Size"));
    EXPECT_TRUE(frames.drawn.has("X"));
    EXPECT_FALSE(frames.drawn.has("mask_rotation"));  // a circle doesn't turn
    EXPECT_FALSE(frames.drawn.has("Corner"));
    shape = MaskShape::Rounded;
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("mask_rotation"));
    // The corner has not been touched, so 16% is the value a new MaskFit starts with.
    EXPECT_EQ(frames.item("Corner").value, "16%");
    // The shape chooser: choosing Heart (by its place in the list).
    frames.frame({}, {{"shot_mask", 5}});
    EXPECT_EQ(shape, MaskShape::Heart);
}

TEST(MaskControls, BorderInTenthsOfAPercent) {
    MaskShape shape = MaskShape::Ellipse;
    show::MaskFit fit;
    // The stroke is a fraction: 0.0123 is 1.23 %, shown with one decimal as 1.2%.
    fit.stroke = 0.0123f;
    PanelFrames frames([&] { app::ui::mask_controls(shape, fit); });
    frames.frame();
    EXPECT_EQ(frames.item("mask_border").value, "Border 1.2%");
    // Typed numbers are percentages held to 0..20: 25 ends as 20 %, stored as 0.2, and -3 ends as
    // 0.
    frames.frame({}, {{"mask_border", 25}});
    EXPECT_FLOAT_EQ(fit.stroke, 0.2f);
    frames.frame({}, {{"mask_border", -3}});
    EXPECT_FLOAT_EQ(fit.stroke, 0.0f);
    // A stroke that is not a number counts as no border. For endless values the test asks just for
    // a finite result, without fixing which.
    EXPECT_FLOAT_EQ(app::ui::border_percent(std::nanf("")), 0.0f);
    for (float endless : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(std::isfinite(app::ui::border_percent(endless)));
}

TEST(PercentSlider, ShowsWholePercentAndHoldsTypedValues) {
    float value = 0.5f;
    PanelFrames frames([&] { app::ui::percent_slider("Size", "hover", value, 0.02f, 1.0f); });
    frames.frame();
    EXPECT_EQ(frames.item("Size").value, "50%");
    // Typed numbers are percentages, so 1 means 0.01 and is raised to the minimum of 0.02 like the
    // others. Read as a fraction it would be the maximum, which is why it is in the list.
    for (float typed : {-40.0f, 0.0f, 1.0f}) {
        frames.frame({}, {{"Size", typed}});
        EXPECT_FLOAT_EQ(value, 0.02f) << typed;
    }
    frames.frame({}, {{"Size", 250}});
    EXPECT_FLOAT_EQ(value, 1.0f);
    // The label shows whole percents, but the stored value is not rounded to them: 12.4 is kept as
    // 0.124.
    frames.frame({}, {{"Size", 12.4f}});
    EXPECT_FLOAT_EQ(value, 0.124f);
}

TEST(PlacementRows, CornerSizeStepsOnTheGrid) {
    Placement placement = Placement::Corner{show::Corner::BottomRight, 0.12f, {20, 20}};
    PanelFrames frames([&] { app::ui::placement_editor_rows("shot", placement, false); });
    frames.frame();
    // The label shows the stored 0.12 itself, while the buttons work from its place on the grid of
    // 0.05 steps. That place is 0.1, the smallest size, so minus is off although 0.12 is larger.
    EXPECT_TRUE(frames.drawn.has("12%"));
    EXPECT_FALSE(frames.item(txt::minus).enabled);  // 0.12 snaps to 0.1
    EXPECT_TRUE(frames.item(txt::plus).enabled);
    frames.frame({txt::plus});
    // One step up from the snapped 0.1 gives 0.15, not 0.12 + 0.05 = 0.17.
    EXPECT_FLOAT_EQ(std::get<Placement::Corner>(placement.value).size_pct, 0.15f);

    struct Edge {
        float size;
        bool minus, plus;
    };
    // 0.1 and 0.9 are the ends of the range, and each turns off the button that would leave it. A
    // size that is not a number behaves like the smallest one, so plus still leads out of it.
    for (const auto& e : {Edge{0.1f, false, true}, Edge{0.9f, true, false}, Edge{0.5f, true, true},
                          Edge{std::nanf(""), false, true}}) {
        // std::get throws if the placement holds another kind, so this also relies on the rows
        // having left it a Corner.
        std::get<Placement::Corner>(placement.value).size_pct = e.size;
        frames.frame();
        EXPECT_EQ(frames.item(txt::minus).enabled, e.minus) << e.size;
        EXPECT_EQ(frames.item(txt::plus).enabled, e.plus) << e.size;
    }
    // The gaps are held to 0..960 and 0..540 whatever is typed.
    frames.frame({}, {{"inset_x", 5000}, {"inset_y", -5}});
    EXPECT_EQ(std::get<Placement::Corner>(placement.value).inset, (std::array<float, 2>{960, 0}));
}

TEST(PlacementRows, CustomSizeStepsAndTheContentButton) {
    Placement placement = Placement::Custom{0.25f, 0.25f, 0.5f, 0.5f};
    bool clicked = false;
    // `clicked` is overwritten on every frame, so it has to be read right after the frame with the
    // press.
    PanelFrames frames([&] { clicked = app::ui::placement_editor_rows("shot", placement, true); });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("50%"));
    EXPECT_EQ(frames.item(txt::content_editor).hover, txt::content_editor_custom_hover);
    frames.frame({txt::minus});
    const auto& smaller = std::get<Placement::Custom>(placement.value);
    EXPECT_NEAR(smaller.w_pct, 0.45f, 1e-5f);
    // The box shrinks around its centre: the width goes from 0.5 to 0.45 and x from 0.25 to 0.275,
    // so 0.275 + 0.225 is still 0.5.
    EXPECT_NEAR(smaller.x_pct + smaller.w_pct / 2, 0.5f, 1e-5f);
    frames.frame({txt::content_editor});
    EXPECT_TRUE(clicked);

    struct Edge {
        Placement::Custom rect;
        bool minus, plus;
    };
    // One side near the full frame is enough to turn plus off, whichever side it is; the first two
    // rows differ just in that. The last row, 0.099 by 0.1, is at the small end and turns minus
    // off.
    for (const auto& e : {Edge{{0, 0, 0.999f, 0.5f}, true, false}, Edge{{0, 0, 0.5f, 0.999f}, true, false},
                          Edge{{0, 0, 0.099f, 0.1f}, false, true}}) {
        placement = e.rect;
        frames.frame();
        EXPECT_EQ(frames.item(txt::minus).enabled, e.minus) << e.rect.w_pct;
        EXPECT_EQ(frames.item(txt::plus).enabled, e.plus) << e.rect.w_pct;
    }
}

TEST(PlacementRows, NoSizeRowForFullscreenOrBannerWithoutTheButton) {
    for (Placement placement : {Placement{Placement::Fullscreen{}}, Placement{Placement::LowerThird{}}}) {
        PanelFrames frames([&] { app::ui::placement_editor_rows("a", placement, false); });
        frames.frame();
        EXPECT_FALSE(frames.drawn.has(txt::size));
        EXPECT_TRUE(frames.drawn.has(txt::place));
    }
    // A default placement is Fullscreen. With the button asked for, its hover is the general text,
    // not the one a Custom box gets, and the size row still stays away.
    Placement fullscreen;
    PanelFrames with_button([&] { app::ui::placement_editor_rows("a", fullscreen, true); });
    with_button.frame();
    EXPECT_EQ(with_button.item(txt::content_editor).hover, txt::content_editor_hover);
    EXPECT_FALSE(with_button.drawn.has(txt::size));
}

TEST(PlacementRows, EachEditorKeepsItsOwnKindList) {
    Placement a, b = Placement::LowerThird{};
    // Both editors are drawn in one frame, and the first argument becomes the start of each item's
    // name, such as "first_kind". With one shared name the two lists could not be told apart.
    PanelFrames frames([&] {
        app::ui::placement_editor_rows("first", a, false);
        app::ui::placement_editor_rows("second", b, false);
    });
    frames.frame();
    EXPECT_EQ(frames.item("first_kind").value, "Fullscreen");
    EXPECT_EQ(frames.item("second_kind").value, "Bottom Banner");
}

TEST(LabelledControlRow, TheControlTakesAtMostSixTenths) {
    float control_width = 0;
    PanelFrames frames([&] {
        // The width is read from inside the control, where the current window is the one the row
        // made for it. Asking for 10000 makes the cap decide the width.
        app::ui::labelled_control_row("Label", 10000, [&] { control_width = ImGui::GetWindowWidth(); });
    });
    frames.frame();
    // The panel is 1000 wide, less the padding on both sides. With a padding of 8, for example,
    // that leaves 984, and six tenths of it is 590.4.
    const float whole = 1000 - 2 * ImGui::GetStyle().WindowPadding.x;
    EXPECT_NEAR(control_width, 0.6f * whole, 1.0f);
    // A request below the cap is given as asked, so 100 stays 100 and is not stretched to the six
    // tenths.
    PanelFrames narrow([&] { app::ui::labelled_control_row("Label", 100, [&] { control_width = ImGui::GetWindowWidth(); }); });
    narrow.frame();
    EXPECT_NEAR(control_width, 100, 1.0f);
}

}  // namespace
}  // namespace picture_panels_test
