// Where a group part's box lies, and which parts Swap may trade.
#include "app/show/swap_geometry.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using show::LayoutPart;
using show::Placement;

// Builds rows, shots and groups for the geometry checks. custom_rows comes first, part then adds a
// shot to one of those rows, and row_group stores the finished parts in the model.
class SwapGeometryTest : public staging_test::StagingFixture {
protected:
    // A row group on row 0 (custom part number 1) over `n` "Show Custom" rows.
    void custom_rows(std::size_t n) {
        // Row 0 is the main row, so the custom rows take indexes 1 to n and the row index passed
        // to part matches the number of the custom part: row 2 holds CustomN{2}.
        std::vector<app::Layer> rows(n + 1);
        rows[0].name = "Main";
        rows[0].row = 1;
        for (std::size_t i = 1; i <= n; ++i) {
            rows[i].name = "Custom " + std::to_string(i);
            rows[i].group = "Show Custom";
            rows[i].row = 1;
        }
        // Replaces the whole row list, shots included, which lets a test call this again inside a
        // loop and start from empty rows.
        model.set_layers(std::move(rows));
    }
    // Two different boxes meet here: placement goes on the shot, box on the group part. With no
    // box given, the part's place has to be worked out from the shot's type and placement.
    app::GroupPart part(LayoutPart kind, std::size_t row, show::SourceType type, Placement placement,
                        std::optional<Placement> box = std::nullopt) {
        const app::Shot& shot = add(row, "Shot " + std::to_string(row), type);
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) { edited.placement = placement; });
        app::GroupPart p;
        p.part = kind;
        p.shot = shot.id;
        p.placement = box;
        return p;
    }
    const app::LayoutGroup& row_group(std::vector<app::GroupPart> parts) {
        app::LayoutGroup group;
        group.name = "Main + PiP";
        group.layer = 0;
        // The order is copied out before parts is moved from; after the move the loop would find
        // nothing to read.
        for (const auto& p : parts) group.order.push_back(p.part);
        group.parts = std::move(parts);
        model.add_group(group);
        // The reference is to the model's own group, so tests see later edit_group_copy changes
        // through it.
        return model.layout_groups.back();
    }
    static Placement corner() { return Placement::Corner{show::Corner::BottomRight, 0.25f}; }
    // Takes width and height, while PartRect holds right and bottom: custom(0.1, 0.2, 0.3, 0.4) is
    // the rect 0.1, 0.2, 0.4, 0.6.
    static Placement custom(float x, float y, float w, float h) { return Placement::Custom{x, y, w, h}; }
};

void expect_near(const std::optional<app::PartRect>& got, const app::PartRect& want, const std::string& what) {
    // ASSERT leaves just this helper when there is no rect, which keeps the lines below from
    // reading an empty optional; the calling test goes on.
    ASSERT_TRUE(got) << what;
    EXPECT_NEAR(got->left, want.left, 1e-5) << what;
    EXPECT_NEAR(got->top, want.top, 1e-5) << what;
    EXPECT_NEAR(got->right, want.right, 1e-5) << what;
    EXPECT_NEAR(got->bottom, want.bottom, 1e-5) << what;
}

TEST_F(SwapGeometryTest, PartsWithoutABoxGetTheirTileStackedBelowEarlierOnes) {
    struct Case {
        std::string what;
        show::SourceType first, second;
        Placement first_placement, second_placement;
        app::PartRect first_rect, second_rect;
    };
    // Traced for the titles: the tile runs from 0.05 to 0.17, so it is 0.12 high and the second
    // starts at 0.05 + 0.12 + 0.01 = 0.18. Lower thirds are 0.16 high and go the other way: 0.62 -
    // 0.16 - 0.01 = 0.45. The picture tile is 0.26 high but moves by 0.07, so the two boxes
    // overlap.
    const std::vector<Case> cases = {
        {"two titles: the second moves down by its height + 0.01", show::SourceType::Title, show::SourceType::Title,
         Placement{}, Placement{}, {0.06f, 0.05f, 0.86f, 0.17f}, {0.06f, 0.18f, 0.86f, 0.30f}},
        {"two boxed pictures: 0.07 down", show::SourceType::Image, show::SourceType::Camera, corner(), corner(),
         {0.08f, 0.20f, 0.86f, 0.46f}, {0.08f, 0.27f, 0.86f, 0.53f}},
        {"two lower thirds: the second moves up", show::SourceType::LowerThird, show::SourceType::LowerThird,
         Placement{}, Placement{}, {0.04f, 0.62f, 0.86f, 0.78f}, {0.04f, 0.45f, 0.86f, 0.61f}},
        {"full frame and a band never stack", show::SourceType::Image, show::SourceType::ScreenCapture, Placement{},
         Placement{}, {0, 0, 1, 1}, {0, 0.18f, 1, 0.49640626f}},
    };
    for (const auto& c : cases) {
        // Rows and groups are both reset, so a case never sees the parts of the one before.
        custom_rows(2);
        model.set_layout_groups({});
        auto& group = row_group({part(LayoutPart::Custom{}, 1, c.first, c.first_placement),
                                 part(LayoutPart::CustomN{2}, 2, c.second, c.second_placement)});
        expect_near(app::part_rect(model, group.parts, LayoutPart::Custom{}), c.first_rect, c.what + " (first)");
        expect_near(app::part_rect(model, group.parts, LayoutPart::CustomN{2}), c.second_rect, c.what + " (second)");
    }
}

TEST_F(SwapGeometryTest, AStackedTileStaysInsideTheCanvasAndAPartsOwnBoxWins) {
    custom_rows(9);
    std::vector<app::GroupPart> parts;
    // i is both the part's number and its row. Number 1 has a kind of its own, Custom, and CustomN
    // starts at 2.
    for (std::uint32_t i = 1; i <= 9; ++i)
        parts.push_back(part(i == 1 ? LayoutPart{LayoutPart::Custom{}} : LayoutPart{LayoutPart::CustomN{i}}, i,
                             show::SourceType::Title, Placement{}));
    const app::LayoutGroup& group = row_group(parts);
    // The ninth top band would start at 0.05 + 8 × 0.13: it is pulled back to end at the bottom.
    expect_near(app::part_rect(model, group.parts, LayoutPart::CustomN{9}), {0.06f, 0.88f, 0.86f, 1.0f}, "ninth");

    app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) {
        edited.parts[0].placement = custom(0.1f, 0.2f, 0.3f, 0.4f);
    });
    expect_near(app::part_rect(model, group.parts, LayoutPart::Custom{}), {0.1f, 0.2f, 0.4f, 0.6f}, "own box");
    // A part with a box of its own does not push the others down.
    expect_near(app::part_rect(model, group.parts, LayoutPart::CustomN{2}), {0.06f, 0.05f, 0.86f, 0.17f}, "second");
    EXPECT_FALSE(app::part_rect(model, group.parts, LayoutPart::Host{}));

    // The part with its own box is still listed, hence nine entries, yet it takes up no step:
    // CustomN{2} is at 0, as if it were the first title.
    const auto tiled = app::tiled_parts(model, group.parts);
    ASSERT_EQ(tiled.size(), 9u);
    EXPECT_EQ(tiled[1], (app::TiledPart{LayoutPart::CustomN{2}, app::PartTile::TopBand, 0}));
}

// A picture is refused once its box is four times as wide as high or more, measured on a 1920 by
// 1080 canvas: 1600 / 400 = 4 is refused, 1599 / 400 = 3.9975 is allowed. Titles, songs and
// scrolling text are refused here with the default placement.
TEST_F(SwapGeometryTest, ThinStripsAndNameBandsAreNeverSwapped) {
    struct Case {
        std::string what;
        Placement placement;
        show::SourceType type;
        bool swappable;
    };
    const std::vector<Case> cases = {
        {"1920 by 60 strip", custom(0, 0, 1, 60.0f / 1080), show::SourceType::Image, false},
        {"1600 by 400: exactly 4 to 1", custom(0, 0, 1600.0f / 1920, 400.0f / 1080), show::SourceType::Image, false},
        {"1599 by 400", custom(0, 0, 1599.0f / 1920, 400.0f / 1080), show::SourceType::Image, true},
        {"a corner camera", corner(), show::SourceType::Camera, true},
        {"a title", Placement{}, show::SourceType::Title, false},
        {"a song", Placement{}, show::SourceType::Audio, false},
        {"scrolling words", Placement{}, show::SourceType::ScrollText, false},
    };
    for (const auto& c : cases) {
        custom_rows(1);
        const auto p = part(LayoutPart::Custom{}, 1, c.type, c.placement);
        EXPECT_EQ(app::swappable_part(model, p).has_value(), c.swappable) << c.what;
    }
    // A corner box passed the shape check above, so the refusals below come from the band marks
    // alone.
    custom_rows(1);
    auto band = part(LayoutPart::Custom{}, 1, show::SourceType::Image, corner());
    app::edit_shot_copy(model, 1, model.layers[1].shots.size() - 1, [&](app::Shot& shot_copy) {
        // The link names a shot that isn't in the model: having a link is enough for the refusal.
        shot_copy.band_of = app::ShotId::new_v4();
    });
    EXPECT_FALSE(app::swappable_part(model, band));
    // A held shot stays where it is even once its link to a person is gone.
    app::edit_shot_copy(model, 1, model.layers[1].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.band_of.reset();
    });
    app::edit_shot_copy(model, 1, model.layers[1].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.band_hold = true;
    });
    EXPECT_FALSE(app::swappable_part(model, band));
}

TEST_F(SwapGeometryTest, OnlyTwoSwappablePartsInDifferentPlacesMakeAPair) {
    custom_rows(3);
    auto& group = row_group({part(LayoutPart::Custom{}, 1, show::SourceType::Image, Placement{}),
                             part(LayoutPart::CustomN{2}, 2, show::SourceType::Camera, corner())});
    auto pair = app::swap_parts(model, group);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.part, LayoutPart{LayoutPart::Custom{}});
    EXPECT_EQ(pair->second.shot, id(2, 0));

    // Two boxes in the same place cannot be swapped.
    app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) { shot_copy.placement = Placement{}; });
    EXPECT_FALSE(app::swap_parts(model, group));
    // Back to the corner, so that the third part alone can break the pair in the next check.
    app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) { shot_copy.placement = corner(); });
    // A third filled part: no pair.
    const auto third = part(LayoutPart::CustomN{3}, 3, show::SourceType::Image, corner());
    app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) { edited.parts.push_back(third); });
    EXPECT_FALSE(app::swap_parts(model, group));
    app::edit_group_copy(model, group.id, [](app::LayoutGroup& edited) { edited.parts.pop_back(); });
    // A group with a preset is a whole layout, never swapped.
    app::edit_group_copy(model, group.id, [](app::LayoutGroup& edited) { edited.preset = "Solo"; });
    EXPECT_FALSE(app::swap_parts(model, group));
}

TEST_F(SwapGeometryTest, TheSwappedVersionTradesBoxesOrderAndPlacements) {
    custom_rows(2);
    auto& group = row_group({part(LayoutPart::Custom{}, 1, show::SourceType::Image, Placement{}),
                             part(LayoutPart::CustomN{2}, 2, show::SourceType::Camera, corner())});
    const auto edit = app::swapped_group_edit(model, group, *app::swap_parts(model, group));
    ASSERT_TRUE(edit);
    // built describes the group as it stands and swapped the same parts after the trade, entry by
    // entry at the same index.
    const auto& [built, swapped] = edit->versions;
    EXPECT_EQ(built.placements[0].second, Placement{});
    EXPECT_EQ(swapped.placements[0].second, corner());
    EXPECT_EQ(swapped.placements[1].second, Placement{});
    // The full frame's box goes to the corner part's tile and back.
    EXPECT_EQ(swapped.boxes[0].second, custom(0.08f, 0.2f, 0.86f - 0.08f, 0.46f - 0.2f));
    EXPECT_EQ(swapped.boxes[1].second, custom(0, 0, 1, 1));
    ASSERT_EQ(swapped.order.size(), 2u);
    EXPECT_EQ(swapped.order[0], built.order[1]);
    EXPECT_FALSE(edit->applied_version);
}

TEST_F(SwapGeometryTest, TheSwapLeavesOffTheSwappedPeoplesNameBandsButNotABackingPicture) {
    custom_rows(4);
    // Four filled parts, yet a pair is still found: rows 3 and 4 are linked to the camera's shot
    // below, and linked shots are no parts to swap.
    auto& group = row_group({part(LayoutPart::Custom{}, 1, show::SourceType::Image, Placement{}),
                             part(LayoutPart::CustomN{2}, 2, show::SourceType::Camera, corner()),
                             part(LayoutPart::CustomN{3}, 3, show::SourceType::LowerThird, Placement{}),
                             part(LayoutPart::CustomN{4}, 4, show::SourceType::Image, Placement{})});
    // Rows 3 and 4 get the same link; backing is what makes the difference, so row 3 is left out
    // and row 4 stays.
    app::edit_shot_copy(model, 3, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = id(2, 0); });
    app::edit_shot_copy(model, 4, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = id(2, 0); });
    app::edit_shot_copy(model, 4, 0, [&](app::Shot& shot_copy) { shot_copy.backing = true; });
    const auto pair = app::swap_parts(model, group);
    ASSERT_TRUE(pair);
    const auto edit = app::swapped_group_edit(model, group, *pair);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->rows_left_out, std::vector<std::size_t>{3});
}

// A band held by the operator keeps showing during a swap; the bands that follow still go.
TEST_F(SwapGeometryTest, AHeldNameBandStaysOnDuringTheSwap) {
    custom_rows(5);
    auto& group = row_group({part(LayoutPart::Custom{}, 1, show::SourceType::Image, Placement{}),
                             part(LayoutPart::CustomN{2}, 2, show::SourceType::Camera, corner()),
                             part(LayoutPart::CustomN{3}, 3, show::SourceType::LowerThird, Placement{}),
                             part(LayoutPart::CustomN{4}, 4, show::SourceType::LowerThird, Placement{}),
                             part(LayoutPart::CustomN{5}, 5, show::SourceType::LowerThird, Placement{})});
    // Row 3 follows the camera in row 2, row 5 the picture in row 1. Row 4 is linked like row 3
    // but held, and the hold wins: it isn't among the rows left out.
    app::edit_shot_copy(model, 3, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = id(2, 0); });
    app::edit_shot_copy(model, 4, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = id(2, 0); });
    app::edit_shot_copy(model, 4, 0, [&](app::Shot& shot_copy) { shot_copy.band_hold = true; });
    app::edit_shot_copy(model, 5, 0, [&](app::Shot& shot_copy) { shot_copy.band_of = id(1, 0); });
    const auto pair = app::swap_parts(model, group);
    ASSERT_TRUE(pair) << "held bands are no parts to swap, so two remain";
    const auto edit = app::swapped_group_edit(model, group, *pair);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->rows_left_out, (std::vector<std::size_t>{5, 3})) << "the first person's band, then the second's";
}

}  // namespace
