// A group's part taken out of Preview for now, with its name band, and put back.
#include "app/show/group_staging.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

// A group with a single part on three rows: the Host picture on row 0, its name band on row 1, and
// the group itself on row 2, which has no shots.
class GroupRowsTest : public StagingFixture {
protected:
    app::ShotId group_id;

    GroupRowsTest() {
        std::vector<app::Layer> rows(3);
        rows[0].name = "Host";
        rows[0].role = show::LayerRole{show::LayerRole::Host{}};
        rows[1].name = "Host name";
        rows[1].group = "Overlays";
        rows[2].name = "Layouts";
        model.set_layers(std::move(rows));
        // The structure rows begin at row 1, which makes that row the Host's name band. The rows
        // have to be in the model before this.
        model.place_structure_at(1);
        add(0, "Host cam", show::SourceType::Camera);
        add(1, "Host band", show::SourceType::LowerThird);
        app::LayoutGroup group;
        group.name = "Solo host";
        group.layer = 2;
        app::GroupPart part;
        part.part = show::LayoutPart::Host{};
        part.shot = id(0, 0);
        part.banner = id(1, 0);
        group.parts.push_back(part);
        group.order.push_back(part.part);
        model.add_group(group);
        group_id = group.id;
    }
};

// The test names just row 0 both times. The band on row 1 must go and return along with it, and
// both rows count as left out in between, so a name is never left in Preview without its person.
TEST_F(GroupRowsTest, APartLeavesPreviewWithItsNameBandAndComesBackWithIt) {
    desk.stage_layout_group(group_id);
    settle();
    ASSERT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{id(0, 0), id(1, 0), std::nullopt}));

    desk.unstage_shot_rows(group_id, 0);
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(3)));
    EXPECT_EQ(app::rows_left_out(model, group_id), (std::set<std::size_t>{0, 1}));

    desk.stage_group_row(0);
    EXPECT_TRUE(app::rows_left_out(model, group_id).empty());
    EXPECT_EQ(model.preview().rows[1], id(1, 0));
}

// With false, the pick whose group is not in the model goes; with true, the pick of an existing
// group with number 0 goes. The shot pick survives both.
TEST_F(GroupRowsTest, GroupPicksInTheWayOfARestageAndGroupsOfADeletedRowGo) {
    std::vector<app::CuePick> picks = {{app::CuePick::Kind::Group, app::ShotId::new_v4()},
                                       {app::CuePick::Kind::Shot, id(0, 0)},
                                       {app::CuePick::Kind::Group, group_id}};
    auto kept = picks;
    app::drop_group_picks_for_row(model, kept, false, 0);
    EXPECT_EQ(kept, (std::vector<app::CuePick>{picks[1], picks[2]}));
    kept = picks;
    // The group exists: the groups of its number (0, a whole layout) make way.
    app::drop_group_picks_for_row(model, kept, true, 0);
    EXPECT_EQ(kept, (std::vector<app::CuePick>{picks[0], picks[1]}));

    auto groups = model.layout_groups;
    // The group's Host part is on row 0, yet nothing is removed: what counts is the row the group
    // itself sits on, row 2.
    EXPECT_EQ(app::remove_groups_on_layer(groups, 0), 0u);
    EXPECT_EQ(app::remove_groups_on_layer(groups, 2), 1u);
    EXPECT_TRUE(groups.empty());
}

}  // namespace
