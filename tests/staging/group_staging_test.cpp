/*
 * Checks the rules that decide whether a layout group is in Preview or on Program, and the order
 * in which its items are stacked. A table first tries the comparison of picks with staged rows on
 * its own. The later tests build a group whose part order differs from its row order, set the pin
 * and the rows directly on the model, and then read the staging state or the stacked items. The
 * pin matters throughout: matching rows alone do not put a whole layout in Preview, nor do they
 * let it set the order.
 */
#include "app/show/group_staging.h"
#include "app/show/edited_copies.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

// Row 0 shows s1, row 1 is empty and row 2 shows s2. A pick fits when its row shows exactly that
// shot, or nothing if the pick has none.
TEST(PictureComplete, Table) {
    const auto s1 = app::ShotId::new_v4();
    const auto s2 = app::ShotId::new_v4();
    app::Staging staging;
    staging.rows = {s1, std::nullopt, s2};
    struct Case {
        const char* what;
        std::vector<app::GroupPick> picks;
        std::set<std::size_t> left_out;
        bool complete;
    };
    // Leaving a row out excuses it for being empty, not for showing another shot. At least one
    // named shot must still be visible: with row 1 left out, picks for rows 1 and 0 are complete
    // because row 0 shows s1, but a pick for row 1 alone is not.
    const std::vector<Case> cases{
        {"no picks", {}, {}, true},
        {"every pick shown", {{0, s1}, {2, s2}}, {}, true},
        {"another shot in a row", {{0, s2}}, {}, false},
        {"another shot is never excused", {{0, s2}}, {0}, false},
        {"empty row wanted by a pick", {{1, s1}, {0, s1}}, {}, false},
        {"empty row left out", {{1, s1}, {0, s1}}, {1}, true},
        {"pick without a shot needs an empty row", {{0, std::nullopt}}, {}, false},
        {"no shot anywhere, rows empty", {{1, std::nullopt}}, {}, true},
        {"every named shot left out", {{1, s1}}, {1}, false},
        {"row beyond the staging counts as empty", {{7, std::nullopt}}, {}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(app::picture_complete(c.picks, staging, c.left_out), c.complete) << c.what;
}

// Rows 0, 1 and 4 stay outside the group, so the tests can check that the group's order leaves
// other rows alone.
class GroupTest : public StagingFixture {
protected:
    // Rows 0..5; rows 2, 3 and 5 carry Host, Guest 1 and Guest 2; priorities follow the rows.
    const app::LayoutGroup& people_group() {
        plain_rows(6);
        for (std::size_t i = 0; i < 6; ++i)
            app::edit_layer_copy(model, i, [&](app::Layer& layer_copy) {
                layer_copy.priority = static_cast<std::int64_t>(i);
            });
        app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
        });
        app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{1}};
        });
        app::edit_layer_copy(model, 5, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{2}};
        });
        add(2, "Host");
        add(3, "Guest 1");
        add(5, "Guest 2");
        // Guest 2 comes before Guest 1 here, giving rows 2, 5, 3. A result in plain row order, 2,
        // 3, 5, therefore shows that the group's order was not used.
        return add_group("Panel", 2, {{show::LayoutPart::Host{}, 2}, {show::LayoutPart::Guest{2}, 5},
                                      {show::LayoutPart::Guest{1}, 3}});
    }
};

// Picks come out in part order with each part's own row, not sorted by row.
TEST_F(GroupTest, PicksFollowPartOrder) {
    const auto& group = people_group();
    const auto picks = app::layout_group_picks(model, group);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0], (app::GroupPick{2, id(2, 0)}));
    EXPECT_EQ(picks[1], (app::GroupPick{5, id(5, 0)}));
    EXPECT_EQ(picks[2], (app::GroupPick{3, id(3, 0)}));
}

// A pinned group rearranges its own rows among the places they already hold. Later items are
// stacked higher, and the plain row keeps its place at the end with the group pinned or not.
TEST_F(GroupTest, GroupRowsKeepTheGroupsOrderAmongTheirPlaces) {
    const app::LayoutGroup& group = people_group();
    const app::Shot& plain = add(4, "Plain");
    model.pin_group(group.id);
    model.restage_preview({std::nullopt, std::nullopt, id(2, 0), id(3, 0), plain.id, id(5, 0)});

    const auto staged = app::staged_scene_items(model, desk.groups(), model.preview(), app::scene_a, false);
    // Rows 2, 3, 5 sort by key (band People) as 2, 3, 5 and are re-ordered as the group says:
    // 2, 5, 3; the plain row (band of the operator's rows) stays above them.
    const auto item = [&](std::size_t row) { return *model.layers[row].shots[0].item_a; };
    EXPECT_EQ(staged, (std::vector<app::ObsItemId>{item(2), item(5), item(3), item(4)}));

    // Not pinned and not the base: the group does not order Preview.
    model.unpin_group();
    const auto unordered = app::staged_scene_items(model, desk.groups(), model.preview(), app::scene_a, false);
    EXPECT_EQ(unordered, (std::vector<app::ObsItemId>{item(2), item(3), item(5), item(4)}));
}

// The pair tells whether the group is in Preview and whether it is on Program. The rows in Preview
// stay the same through the first two checks, so the change from true to false comes from the pin
// alone.
TEST_F(GroupTest, StagingStateAndTheTakeHandOver) {
    const app::LayoutGroup& group = people_group();
    app::GroupStagingState groups;
    model.pin_group(group.id);
    model.restage_preview({std::nullopt, std::nullopt, id(2, 0), id(3, 0), std::nullopt, id(5, 0)});
    EXPECT_EQ(app::layout_group_staging(model, groups, group), (std::pair{true, false}));

    // A whole-layout group staged but neither pinned nor the base is not "in Preview".
    model.unpin_group();
    EXPECT_EQ(app::layout_group_staging(model, groups, group), (std::pair{false, false}));

    model.pin_group(group.id);
    // The pinned group is noted as the one on Program first, then Program receives Preview's rows.
    // The last check needs both: the noted id and rows that match.
    app::hand_over_groups_before_take(model, groups);
    model.restage_program(model.preview().rows);
    EXPECT_EQ(groups.program_layout_group, group.id);
    EXPECT_EQ(app::layout_group_staging(model, groups, group), (std::pair{true, true}));
}

// Once an on-air shot is edited through a copy, the group names the copy while Program still shows
// the original. The group must count as on Program all the same.
TEST_F(GroupTest, AnEditedGroupStaysOnProgramWhileProgramShowsTheOriginals) {
    const app::LayoutGroup& group = people_group();
    app::GroupStagingState groups;
    groups.program_layout_group = group.id;
    model.restage_program({std::nullopt, std::nullopt, id(2, 0), id(3, 0), std::nullopt, id(5, 0)});
    // The Host part now holds the Preview copy of the on-air host.
    const app::Shot& copy = add(2, "Host copy");
    // This ties the original on row 2 to its copy, so the original can stand for the Host part
    // that names the copy from here on.
    model.supersede_on_air(id(2, 0), copy.id);
    app::edit_group_copy(model, model.layout_groups[0].id, [&](app::LayoutGroup& group_copy) {
        group_copy.parts[0].shot = copy.id;
    });
    EXPECT_TRUE(app::layout_group_staging(model, groups, model.layout_groups[0]).second);
}

// A name band belongs to its person's part. It has to appear among the picks, in the group's order
// and in the final stacking, although its row 6 lies outside the person rows.
TEST_F(GroupTest, NameBandRowsStackRightAboveTheirPerson) {
    const app::LayoutGroup& group = people_group();
    const auto group_id = group.id;
    for (int i = 0; i < 6; ++i) {
        model.push_layer();
        app::edit_layer_copy(model, model.layers.size() - 1, [&](app::Layer& layer_copy) {
            layer_copy.group = "Overlays";
        });
    }
    // The six overlay rows added above are rows 6 to 11, so the structure has to start at 6 for
    // the bands to line up with their people.
    model.place_structure_at(6);  // Host's name band is row 6, Guest 1's row 7, Guest 2's row 8
    const app::Shot& host_band = add(6, "Host band");
    app::edit_group_copy(model, model.layout_groups[0].id, [&](app::LayoutGroup& group_copy) {
        group_copy.parts[0].banner = host_band.id;
    });
    const auto picks = app::layout_group_picks(model, model.layout_groups[0]);
    EXPECT_NE(std::find(picks.begin(), picks.end(), app::GroupPick{6, host_band.id}), picks.end());

    model.pin_group(group_id);
    model.put_in_preview(2, id(2, 0));
    model.put_in_preview(3, id(3, 0));
    model.put_in_preview(5, id(5, 0));
    model.put_in_preview(6, host_band.id);
    const auto orders = app::group_part_orders(model, desk.groups(), model.preview(), false);
    // Only the pinned group sets an order here, so there is one list, and in it the band's row 6
    // is paired with 1.
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_NE(std::find(orders[0].begin(), orders[0].end(), std::pair<std::size_t, std::uint64_t>{6, 1}),
              orders[0].end());
    // The band row stacks directly above the Host, inside the group's places.
    const auto staged = app::staged_scene_items(model, desk.groups(), model.preview(), app::scene_a, false);
    const auto host = std::find(staged.begin(), staged.end(), *model.layers[2].shots[0].item_a);
    ASSERT_NE(host, staged.end());
    // The Host must not be the last item, as the next check reads the one after it.
    ASSERT_NE(host + 1, staged.end());
    EXPECT_EQ(*(host + 1), *host_band.item_a);
}

}  // namespace
