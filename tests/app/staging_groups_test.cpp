// What the show model asks of staging reaches the App's staging desk: staging a whole layout
// group, the groups of a row that is emptied, the shots groups let go of, whether a group is on
// air, and the frame's upkeep of groups deleted on air.
#include "app/staging/staging_desk.h"
#include "fakes.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;

// A connected App whose show has a Host row and a Guest 1 row of two shots each, made in OBS,
// and a whole layout group of both on the Host row.
struct GroupRig : Rig {
    Headless ui;
    app::ShotId panel;
    GroupRig() {
        ui.frame(*app);
        connect_now();
        ui.frame(*app);
        std::vector<app::Layer> rows(3);
        rows[0].name = "Host";
        rows[0].role = show::LayerRole{show::LayerRole::Host{}};
        rows[1].name = "Guest";
        rows[1].role = show::LayerRole{show::LayerRole::Guest{1}};
        rows[2].name = "Pictures";
        set_rows_with_shots(std::move(rows));
        app::LayoutGroup group;
        group.name = "Panel";
        group.layer = 0;
        for (auto [part, row] : {std::pair{show::LayoutPart{show::LayoutPart::Host{}}, 0},
                                 std::pair{show::LayoutPart{show::LayoutPart::Guest{1}}, 1}}) {
            app::GroupPart p;
            p.part = part;
            p.shot = id(static_cast<std::size_t>(row), 0);
            group.parts.push_back(p);
            group.order.push_back(part);
        }
        panel = group.id;
        app->show().add_group(group);
    }
    app::ShotId id(std::size_t row, std::size_t i) { return app->show().layers[row].shots[i].id; }
    void frame() {
        ui.frame(*app);
        run_staging_obs();
    }
};

TEST(StagingGroups, TheModelsGroupStagingGoesToTheDesk) {
    GroupRig rig;
    auto& show = rig.app->show();
    EXPECT_FALSE(show.group_or_cue_staged());

    show.services().stage_layout_group(rig.panel);
    rig.frame();
    EXPECT_EQ(show.pinned_group(), rig.panel);
    EXPECT_TRUE(show.group_or_cue_staged());
    EXPECT_EQ(show.preview().rows, (std::vector<app::StagingSlot>{rig.id(0, 0), rig.id(1, 0), std::nullopt}));
    const auto preview_side = !rig.staging_obs->program_b;
    EXPECT_EQ(rig.staging_obs->shown(preview_side),
              (std::vector<app::ObsItemId>{*show.layers[0].shots[0].item_b, *show.layers[1].shots[0].item_b}));
    EXPECT_FALSE(show.services().layout_group_on_program(rig.panel));

    rig.frame();
    rig.app->staging().take_pressed();
    rig.frame();
    rig.frame();
    EXPECT_TRUE(show.services().layout_group_on_program(rig.panel));
}

TEST(StagingGroups, EmptyingTheGroupsRowDetachesItAndNotesTheShotsItLetGo) {
    GroupRig rig;
    auto& show = rig.app->show();
    show.services().stage_layout_group(rig.panel);
    rig.frame();

    const auto guest = rig.id(1, 0);
    show.empty_layer(0);
    EXPECT_TRUE(show.released_shots().contains(guest));
    rig.frame();
    EXPECT_TRUE(show.layout_groups.empty());
    EXPECT_FALSE(show.pinned_group());
    EXPECT_FALSE(show.preview().rows[1]) << "the guest leaves Preview with the group";
    EXPECT_TRUE(rig.staging_obs->shown(!rig.staging_obs->program_b).empty());
    // The frame deals with the note: the operator's own guest shot stays in the show.
    EXPECT_FALSE(show.released_shots().contains(guest));
    EXPECT_TRUE(show.find_shot(guest));
}

TEST(StagingGroups, AGroupDeletedOnAirIsRemovedByTheFrameOnceItIsOffAir) {
    GroupRig rig;
    auto& show = rig.app->show();
    auto& desk = rig.app->staging();
    show.services().stage_layout_group(rig.panel);
    rig.frame();
    desk.take_pressed();
    rig.frame();
    rig.frame();
    ASSERT_TRUE(desk.layout_group_on_program(rig.panel));

    desk.delete_layout_group(rig.panel);
    rig.frame();
    EXPECT_NE(show.group_by_id(rig.panel), nullptr) << "on air, it stays";

    // The next TAKE puts a picture up and leaves the guest dark: the group leaves Program.
    desk.stage_shot(2, 0);
    desk.leave_dark_at_take(1);
    rig.clock += std::chrono::seconds(1);
    desk.take_pressed();
    rig.frame();
    rig.frame();
    EXPECT_EQ(show.group_by_id(rig.panel), nullptr);
}

}  // namespace
