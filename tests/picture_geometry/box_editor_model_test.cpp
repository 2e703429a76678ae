// The box editor's arithmetic: the picture area, moving (alone and as a group), sizing by the
// corners with and without a kept shape, the mode check, selection by click and which area
// takes the pointer.
#include "app/ui/box_editor_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::BoxCorner;
using show::NormRect;

void expect_norm_rect(const NormRect& got, const NormRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.w, want.w, 1e-5f);
    EXPECT_NEAR(got.h, want.h, 1e-5f);
}

app::PictureItem box(NormRect rect, bool with_shot = true) {
    app::PictureItem item;
    item.rect = rect;
    item.is_shot = true;
    if (with_shot) item.shot_id = app::ShotId::new_v4();
    return item;
}

TEST(BoxEditorArea, TheWidthIsCappedAndTheHeightKeepsRoomForTheRows) {
    const auto roomy = app::picture_area(500, 1920, 1080, 400);
    EXPECT_FLOAT_EQ(roomy.strip_w, 360);
    EXPECT_FLOAT_EQ(roomy.strip_h, 202.5f);
    EXPECT_FLOAT_EQ(roomy.area.w, 360);
    EXPECT_FLOAT_EQ(roomy.area.x, 0);
    // Little room: 120 points high at least, centred in the strip.
    const auto tight = app::picture_area(500, 1920, 1080, 100);
    EXPECT_FLOAT_EQ(tight.strip_h, 120);
    EXPECT_NEAR(tight.area.w, 213.333f, 1e-3f);
    EXPECT_NEAR(tight.area.x, (360 - 213.333f) / 2, 1e-3f);
}

TEST(BoxEditorMove, TheBoxStaysOnTheCanvasAndAGroupMovesByTheMoveAllCanMake) {
    app::PipPicture alone;
    alone.items = {box({0.65f, 0.3f, 0.3f, 0.3f})};
    app::move_selected(alone, 0.2f, 0, {}, alone.items[0].rect);
    expect_norm_rect(alone.items[0].rect, {0.7f, 0.3f, 0.3f, 0.3f});

    app::PipPicture group;
    group.items = {box({0.1f, 0.2f, 0.3f, 0.3f}), box({0.85f, 0.1f, 0.1f, 0.1f}), box({0.5f, 0.5f, 0.1f, 0.1f})};
    app::move_selected(group, 0.2f, 0, {*group.items[1].shot_id}, group.items[0].rect);
    EXPECT_NEAR(group.items[0].rect.x, 0.15f, 1e-5f);
    EXPECT_NEAR(group.items[1].rect.x, 0.9f, 1e-5f);
    EXPECT_NEAR(group.items[2].rect.x, 0.5f, 1e-5f);  // not in the multi-selection

    // A locked member neither limits nor follows the move.
    group.items[1].place_locked = true;
    app::move_selected(group, 0.2f, 0, {*group.items[1].shot_id}, group.items[0].rect);
    EXPECT_NEAR(group.items[0].rect.x, 0.35f, 1e-5f);
    EXPECT_NEAR(group.items[1].rect.x, 0.9f, 1e-5f);

    // Values that are not numbers never carry the box off the canvas.
    app::move_selected(alone, std::nanf(""), 0, {}, alone.items[0].rect);
    EXPECT_GE(alone.items[0].rect.x, 0);
    EXPECT_LE(alone.items[0].rect.x, 0.7f);
}

TEST(BoxEditorSize, CornersKeepTheOppositeCornerAndAHundredthAtLeast) {
    const NormRect r{0.2f, 0.2f, 0.4f, 0.4f};
    struct Case {
        BoxCorner corner;
        float dx, dy;
        NormRect want;
    };
    const Case cases[] = {
        {BoxCorner::RightBottom, 5, 5, {0.2f, 0.2f, 0.8f, 0.8f}},
        {BoxCorner::LeftTop, 5, 5, {0.59f, 0.59f, 0.01f, 0.01f}},
        {BoxCorner::LeftTop, -5, -5, {0, 0, 0.6f, 0.6f}},
        {BoxCorner::RightTop, 0.1f, -0.1f, {0.2f, 0.1f, 0.5f, 0.5f}},
        {BoxCorner::LeftBottom, 0.1f, -1, {0.3f, 0.2f, 0.3f, 0.01f}},
    };
    for (const auto& c : cases) expect_norm_rect(app::size_by_corner(r, c.corner, c.dx, c.dy, std::nullopt), c.want);
    // A box already reaching past the right edge keeps its minimum there.
    expect_norm_rect(app::size_by_corner({0.995f, 0, 0.1f, 0.5f}, BoxCorner::RightBottom, 0, 0, std::nullopt),
                {0.995f, 0, 0.01f, 0.5f});
}

TEST(BoxEditorSize, AKeptShapeLetsTheWidthLeadWithinTheRoom) {
    // Square in canvas fractions.
    const auto grown = app::size_by_corner({0.2f, 0.2f, 0.4f, 0.4f}, BoxCorner::RightBottom, 0.2f, 0.05f, 1.0f);
    expect_norm_rect(grown, {0.2f, 0.2f, 0.6f, 0.6f});
    // The room below runs out first: the height leads back.
    const auto capped = app::size_by_corner({0.2f, 0.5f, 0.4f, 0.4f}, BoxCorner::RightBottom, 0.3f, 0, 1.0f);
    expect_norm_rect(capped, {0.2f, 0.5f, 0.5f, 0.5f});
    // "lt" keeps the bottom-right corner.
    const auto lt = app::size_by_corner({0.2f, 0.2f, 0.4f, 0.4f}, BoxCorner::LeftTop, -0.1f, 0, 2.0f);
    expect_norm_rect(lt, {0.1f, 0.35f, 0.5f, 0.25f});
}

TEST(BoxEditorSize, WhichShapeIsKept) {
    app::PipPicture p;
    p.items = {box({0.1f, 0.1f, 0.4f, 0.2f})};
    EXPECT_FALSE(app::kept_aspect(p));
    p.keep_frame_shape = true;
    EXPECT_EQ(app::kept_aspect(p), 1.0f);
    p.items[0].keeps_placement = true;
    EXPECT_FALSE(app::kept_aspect(p));
    // A join card keeps its own shape whatever the toggle.
    p.items[0].fixed_aspect = 0.5f;
    p.keep_frame_shape = false;
    EXPECT_EQ(app::kept_aspect(p), 0.5f);
    // A box with a shape of its own keeps its current one.
    p.items[0].fixed_aspect.reset();
    p.items[0].fits_box = 1;
    EXPECT_EQ(app::kept_aspect(p), 2.0f);
    p.items[0].rect.h = 0;
    EXPECT_FALSE(app::kept_aspect(p));
}

TEST(BoxEditorMode, AModeTheBoxCannotTakeFallsBack) {
    struct Case {
        app::BoxEditMode mode;
        bool source_known, place_locked, can_mask;
        app::BoxEditMode want;
    };
    using M = app::BoxEditMode;
    const Case cases[] = {
        {M::Crop, false, false, false, M::Place}, {M::Crop, true, false, false, M::Crop},
        {M::Mask, true, false, false, M::Place},  {M::Mask, false, false, true, M::Mask},
        {M::Place, true, true, true, M::Crop},    {M::Place, false, true, true, M::Mask},
        {M::Place, false, true, false, M::Place},
    };
    for (const auto& c : cases) {
        app::PipPicture p;
        p.items = {box({0, 0, 0.5f, 0.5f})};
        if (c.source_known) p.items[0].source_size = std::pair{1920u, 1080u};
        p.items[0].place_locked = c.place_locked;
        p.items[0].can_mask = c.can_mask;
        p.mode = c.mode;
        app::check_mode(p);
        EXPECT_EQ(p.mode, c.want) << int(c.mode) << c.source_known << c.place_locked << c.can_mask;
    }
    app::PipPicture none;
    none.selected = 3;
    none.mode = M::Crop;
    app::check_mode(none);
    EXPECT_EQ(none.mode, M::Place);
}

TEST(BoxEditorClick, ShiftTogglesThePlainClickSelects) {
    app::PipPicture p;
    p.items = {box({0, 0, 0.5f, 0.5f}), box({0.5f, 0.5f, 0.5f, 0.5f}), box({0, 0.5f, 0.2f, 0.2f})};
    app::BoxEditorRequests r;
    app::click_box(p, 1, true, r);
    EXPECT_EQ(p.selected, 0u);
    EXPECT_EQ(r.toggle, p.items[1].shot_id);
    EXPECT_FALSE(r.clear);

    p.items[1].place_locked = true;
    r = {};
    app::click_box(p, 1, false, r);
    EXPECT_EQ(p.selected, 1u);
    EXPECT_TRUE(r.clear);
    EXPECT_EQ(p.mode, app::BoxEditMode::Crop);

    p.items[2].place_locked = true;
    p.items[2].can_mask = true;
    p.items[2].mask_shape = show::MaskShape::Circle;
    app::click_box(p, 2, false, r);
    EXPECT_EQ(p.mode, app::BoxEditMode::Mask);
    // A click on the selected box changes nothing.
    r = {};
    app::click_box(p, 2, false, r);
    EXPECT_FALSE(r.clear);
}

app::PointerFrame at(float x, float y, bool pressed, bool down, bool released = false) {
    return {x, y, 0, 0, pressed, down, released};
}

TEST(BoxEditorHits, TheLaterAreaTakesThePressAndADragAreaKeepsItsClick) {
    app::HitResolver hits;
    hits.add({"pip_select/0", {0, 0, 100, 100}, true, false});
    hits.add({"pip_select/1", {50, 50, 100, 100}, true, false});
    app::PointerHold hold;
    hits.resolve(at(60, 60, true, true), hold);
    EXPECT_EQ(hits.resolve(at(60, 60, false, false, true), hold).clicked, "pip_select/1");

    // The selected box's body over both: a press there reaches neither.
    hits.add({"pip_body", {40, 40, 40, 40}, false, true});
    hits.resolve(at(60, 60, true, true), hold);
    const auto held = hits.resolve(at(70, 60, false, true), hold);
    EXPECT_EQ(held.dragged, "pip_body");
    EXPECT_FALSE(hits.resolve(at(70, 60, false, false, true), hold).clicked);

    // A press outside every area holds nothing, even when the pointer then moves onto one.
    hits.resolve(at(500, 500, true, true), hold);
    EXPECT_FALSE(hits.resolve(at(60, 60, false, true), hold).dragged);
    EXPECT_FALSE(hits.resolve(at(60, 60, false, false, true), hold).clicked);
    // A click released away from its area is no click.
    hits.resolve(at(10, 10, true, true), hold);
    EXPECT_FALSE(hits.resolve(at(300, 300, false, false, true), hold).clicked);
}

TEST(BoxEditorPicture, AFittedPictureKeepsItsKeptShapeInsideTheBox) {
    const app::ScreenRect box{0, 0, 100, 100};
    const auto wide = app::picture_draw_rect(box, true, {}, std::pair{1920u, 1080u}, std::nullopt, 1920, 360);
    EXPECT_NEAR(wide.h, 56.25f, 1e-3f);
    EXPECT_NEAR(wide.y, 21.875f, 1e-3f);
    // Half the width cut away: a square kept part.
    const auto cut = app::picture_draw_rect(box, true, {0.25f, 0.25f, 0, 0}, std::pair{1000u, 500u}, std::nullopt, 1920, 360);
    EXPECT_NEAR(cut.w, 100, 1e-3f);
    EXPECT_NEAR(cut.h, 100, 1e-3f);
    // Unknown source size: the box.
    EXPECT_EQ(app::picture_draw_rect(box, true, {}, std::nullopt, std::nullopt, 1920, 360), box);
    // Not fitted: the source's own size, scaled like the canvas.
    const auto own = app::picture_draw_rect(box, false, {}, std::pair{960u, 540u}, std::nullopt, 1920, 200);
    EXPECT_NEAR(own.w, 960 * (200.0f / 1920) * 0.5f, 1e-3f);
}

}  // namespace
