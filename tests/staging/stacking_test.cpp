/*
 * Tests the order in which layers, layout groups and OBS scene items are stacked. Stacking keys
 * are worked out from a whole list of layers and compared in pairs. The scene list tests stage
 * shots in a model and compare the complete item list, which runs bottom first: hidden items, the
 * divider, then the staged items. Divider, background and placeholder items are given as plain
 * numbers, so an expected list can be traced back to the call above it.
 */
#include "app/show/show_model.h"
#include "app/show/edited_copies.h"
#include "app/staging/scene_items.h"
#include "app/show/stacking.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

app::Layer row(std::string name, std::int64_t priority, std::optional<std::string> group = std::nullopt) {
    app::Layer layer;
    layer.name = std::move(name);
    layer.priority = priority;
    layer.group = std::move(group);
    return layer;
}

TEST(StackingKey, BandsPartsAndBadges) {
    std::vector<app::Layer> layers{row("Mine", 1), row("Background", 5, "Show Background"),
                                   row("Host", 9), row("Part", 7, "Show Custom"), row("Badge", 0)};
    layers[2].role = show::LayerRole{show::LayerRole::Host{}};
    layers[0].row = 2;  // the plain row numbered 2
    layers[3].row = 2;  // its custom part
    layers[4].badge = true;

    // Keys are taken once all the edits above are in, as a key can depend on other rows: the
    // part's priority is read from layers[0].
    const auto background = app::stacking_key(layers, layers[1], nullptr);
    const auto host = app::stacking_key(layers, layers[2], nullptr);
    const auto mine = app::stacking_key(layers, layers[0], nullptr);
    const auto part = app::stacking_key(layers, layers[3], nullptr);
    const auto badge = app::stacking_key(layers, layers[4], nullptr);

    EXPECT_TRUE(app::stacking_less(background, host));  // band 0 below band 2 despite priorities
    EXPECT_EQ(part.band, 6);
    EXPECT_EQ(part.priority, 1);  // stacked with the plain row of its number
    // The part stands at index 3 of the list and gets 300000. Its own priority 7 is kept apart
    // from the 1 it borrows.
    EXPECT_EQ(part.sub_order, 3 * 100000);
    EXPECT_EQ(part.own_priority, 7);
    EXPECT_TRUE(app::stacking_less(mine, part));
    EXPECT_EQ(badge.band, 7);
    EXPECT_TRUE(app::stacking_less(part, badge));
}

TEST(StackingOrders, GroupRowsAndCustomParts) {
    std::vector<app::LayoutGroup> groups(2);
    groups[0].layer = 4;
    groups[1].layer = 1;
    // No group has this id. An unknown group sorts after the known ones: groups[0], with layer 4,
    // still comes before it.
    const auto missing = app::ShotId::new_v4();
    EXPECT_TRUE(app::group_row_less(groups, groups[1].id, groups[0].id));
    EXPECT_TRUE(app::group_row_less(groups, groups[0].id, missing));
    EXPECT_FALSE(app::group_row_less(groups, missing, groups[1].id));

    EXPECT_TRUE(app::custom_part_less(show::LayoutPart::Host{}, show::LayoutPart::Custom{}));
    EXPECT_TRUE(app::custom_part_less(show::LayoutPart::Custom{}, show::LayoutPart::CustomN{2}));
    EXPECT_FALSE(app::custom_part_less(show::LayoutPart::Title{}, show::LayoutPart::Host{}));
}

class SceneListTest : public StagingFixture {};

TEST_F(SceneListTest, HiddenItemsDividerThenStagedInStackingOrder) {
    plain_rows(3);
    add_dividers();
    const app::Shot& a = add(0, "A");
    const app::Shot& b = add(1, "B");
    app::edit_shot_copy(model, b.id, [&](app::Shot& edited) { edited.background_item_a = 50; });
    const app::Shot& c = add(2, "C");
    const app::Shot& c2 = add(2, "C2");
    // One slot for each row, in row order; row 2 stays empty.
    model.restage_preview({a.id, b.id, std::nullopt});

    // The last argument gives the divider's item, 1, and no placeholders.
    const auto list = app::scene_items_for_staging(model, desk.groups(), model.preview(), app::scene_a, false,
                                                   {1, {}});
    // Row 2 is empty: both its shots below the divider; rows 1 then 0 above it (row 0 on top),
    // the background item directly below its main item.
    const std::vector<app::ObsItemId> want{*c.item_a, *c2.item_a, 1, 50, *b.item_a, *a.item_a};
    EXPECT_EQ(list, want);
}

// A slot counts when its shot belongs to that row. Here row 0 names b while b's own row 1 is
// empty, so both shots stay hidden, in row order, and the staged list is empty.
TEST_F(SceneListTest, SlotNamingAForeignShotAddsNothing) {
    plain_rows(2);
    const app::Shot& a = add(0, "A");
    const app::Shot& b = add(1, "B");
    model.restage_preview({b.id, std::nullopt});  // row 0 names a shot of row 1
    const auto list = app::scene_items_for_staging(model, desk.groups(), model.preview(), app::scene_b, false, {});
    EXPECT_EQ(list, (std::vector<app::ObsItemId>{*a.item_b, *b.item_b}));
    EXPECT_TRUE(app::staged_scene_items(model, desk.groups(), model.preview(), app::scene_b, false).empty());
}

TEST_F(SceneListTest, AudioRowStacksItsFirstSongAlways) {
    plain_rows(1);
    // The audio row is appended after the plain row, so it has index 1; nothing is staged in it.
    model.add_audio_layer();
    const app::Shot& song1 = add(1, "Song 1", show::SourceType::Audio);
    const app::Shot& song2 = add(1, "Song 2", show::SourceType::Audio);
    const auto list = app::scene_items_for_staging(model, desk.groups(), model.preview(), app::scene_a, false, {});
    // The first song above (staged or not); the second in neither part.
    EXPECT_EQ(list, (std::vector<app::ObsItemId>{*song1.item_a}));
    (void)song2;
}

TEST_F(SceneListTest, EqualKeysKeepRowOrder) {
    plain_rows(2);
    // Both rows get priority 4, so the tie falls to row order and the later row ends on top, the
    // reverse of the rows plain_rows makes.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.priority = 4; });
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.priority = 4; });
    const app::Shot& a = add(0, "A");
    const app::Shot& b = add(1, "B");
    model.restage_program({a.id, b.id});
    EXPECT_EQ(app::staged_scene_items(model, desk.groups(), model.program(), app::scene_a, true),
              (std::vector<app::ObsItemId>{*a.item_a, *b.item_a}));
}

TEST_F(SceneListTest, PlaceholderGoesDirectlyAboveTheItemItCovers) {
    plain_rows(2);
    const app::Shot& a = add(0, "A");
    const app::Shot& b = add(1, "B");
    model.restage_preview({a.id, b.id});
    // Each entry names the scene, the covered item and the placeholder. The list is for scene A,
    // so 999 goes in after b's item and 998, meant for scene B, is left out.
    const std::vector<app::PlaceholderItem> placeholders{{app::scene_a, *b.item_a, 999}, {app::scene_b, *b.item_b, 998}};
    const auto list = app::scene_items_for_staging(model, desk.groups(), model.preview(), app::scene_a, false,
                                                   {std::nullopt, placeholders});
    EXPECT_EQ(list, (std::vector<app::ObsItemId>{*b.item_a, 999, *a.item_a}));
}

}  // namespace
