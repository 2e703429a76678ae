// The mark the Library's "In use" cell puts on a shot: the first cue of the rundown in view that
// shows it (by a shot pick or a pick of a group holding it), else the tag of the row it counts under;
// and the rows in play with their chips: which rows a show with person rows lists, the chips'
// Preview and Program marks, and what a click or a right-click on a chip opens or hides.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/desk_hooks/rows_in_play.h"
#include "app/show/shot_cue_badge.h"

namespace show_model_test {
namespace {

class CueBadge : public ShowFixture {
protected:
    app::ShotId put(std::size_t row) { return add(row, "s" + std::to_string(row), show::SourceType::Image, "/m/a.png").id; }
};

TEST_F(CueBadge, RowsCountUnderTheRowTheyPlayOn) {
    // 0 "Layer 1", 1 and 2 badge rows, 3 a "Show Custom" row playing on the plain row 4,
    // 5 a host row, 6 the Live guests row, 7 an overlay row that no group holds.
    {
        auto rows = model.layers;
        rows.resize(8);
        model.set_layers(std::move(rows));
    }
    model.update_layer(2, app::Layer{});
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.badge = true; });
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.group = "Show Custom"; });
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.row = 4; });
    app::edit_layer_copy(model, 4, [&](app::Layer& layer_copy) { layer_copy.row = 4; });
    app::edit_layer_copy(model, 5, [&](app::Layer& layer_copy) {
        layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
    });
    app::edit_layer_copy(model, 6, [&](app::Layer& layer_copy) { layer_copy.name = "Live guests"; });
    app::edit_layer_copy(model, 7, [&](app::Layer& layer_copy) { layer_copy.group = "Overlays"; });
    std::vector<app::ShotId> ids;
    for (std::size_t r = 0; r < 8; ++r) ids.push_back(put(r));
    app::LayoutGroup group;
    group.layer = 0;
    group.parts.emplace_back().shot = ids[5];
    model.add_group(group);

    const std::optional<std::string> expected[] = {"G1", "B1", "B1", "G2", "G2", "G1", "Live", std::nullopt};
    for (std::size_t r = 0; r < 8; ++r) EXPECT_EQ(app::shot_cue_badge(model, r, ids[r]), expected[r]) << "row " << r;
}

TEST_F(CueBadge, TheFirstCueThatShowsTheShotNumberedAmongAllCues) {
    const auto shot = put(0);
    const auto other = put(0);
    app::LayoutGroup group;
    group.parts.emplace_back().banner = shot;
    model.add_group(group);
    app::Cue live_guests;
    live_guests.live_guests = true;
    live_guests.picks = {{app::CuePick::Kind::Shot, shot}};
    app::Cue by_group;
    by_group.picks = {{app::CuePick::Kind::Group, group.id}};
    app::Cue by_shot;
    by_shot.picks = {{app::CuePick::Kind::Shot, shot}};
    {
        auto rundowns = model.rundowns;
        rundowns.resize(2);
        model.set_rundowns(std::move(rundowns));
    }
    app::edit_rundown_copy(model, 1, [&](app::Rundown& rundown_copy) {
        rundown_copy.cues = {live_guests, app::Cue{}, by_group, by_shot};
    });
    model.show_rundown(1);

    EXPECT_EQ(app::rundown_cues_showing(model, shot), (std::vector<std::uint64_t>{3, 4}));
    EXPECT_EQ(app::shot_cue_badge(model, 0, shot), "Cue 3");
    EXPECT_EQ(app::shot_cue_badge(model, 0, other), "G1") << "no cue shows it";
    model.show_rundown(0);
    EXPECT_EQ(app::shot_cue_badge(model, 0, shot), "G1") << "only the rundown in view counts";
}

// ---- rows in play ------------------------------------------------------------------------------

app::Layer row_named(const std::string& name) {
    app::Layer layer;
    layer.name = name;
    return layer;
}

class RowsInPlay : public ShowFixture {
protected:
    // 0 audio, 1 plain "Camera", 2 host, 3 badge, 4 plain "Slides", 5 badge, 6 "Live guests",
    // 7 "Show Custom" playing part 2, which the plain row 4 carries.
    void SetUp() override {
        std::vector<app::Layer> rows{row_named("Music"), row_named("Camera"), row_named("Host"), row_named("Logo"),
                                     row_named("Slides"), row_named("Bug"), row_named("Live guests"), row_named("Custom")};
        rows[0].audio = true;
        rows[2].role = show::LayerRole{show::LayerRole::Host{}};
        rows[3].badge = true;
        rows[5].badge = true;
        rows[4].row = 2;
        rows[7].group = "Show Custom";
        rows[7].row = 2;
        model.set_layers(std::move(rows));
    }
    std::vector<std::size_t> chip_rows(const app::OpenRows& open, const app::RowChipFacts& facts) {
        std::vector<std::size_t> out;
        for (const auto& chip : app::row_chips(model, groups, open, facts)) out.push_back(chip.row);
        return out;
    }
    app::GroupStagingState groups;
};

TEST_F(RowsInPlay, PersonRowsLeaveOnlyThePlainRowsUnlessEveryLayerIsAsked) {
    // The first badge row, the plain picture rows, then audio and structure rows, in row order.
    EXPECT_EQ(app::rows_in_play(model, false), (std::vector<std::size_t>{3, 1, 4, 0}));
    EXPECT_EQ(app::rows_in_play(model, true), (std::vector<std::size_t>{3, 1, 4, 0, 2, 7}));
    // Without a person row or a numbered custom row nothing is structured: every row is in play.
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.role.reset(); });
    app::edit_layer_copy(model, 7, [&](app::Layer& layer_copy) { layer_copy.row = 0; });
    EXPECT_EQ(app::rows_in_play(model, false), (std::vector<std::size_t>{3, 1, 2, 4, 0, 7}));
    EXPECT_EQ(app::row_groups_on(model, 4), (std::vector<std::size_t>{4})) << "row 7 no longer plays part 2";
}

TEST_F(RowsInPlay, ChipsMarkWhatIsInPreviewAndOnAirAcrossTheRowsTheyCover) {
    const auto camera = add(1, "Wide").id;
    const auto bug = add(5, "Bug").id;
    const auto custom = add(7, "Lower").id;
    put_in_preview(1, camera);
    put_on_air(5, bug);        // the badge chip covers every badge row
    put_in_preview(7, custom);  // row 4's chip covers the custom row of its part
    put_on_air(7, custom);
    const app::RowChipFacts build{true, false, false};
    const auto chips = app::row_chips(model, groups, {}, build);
    ASSERT_EQ(chips.size(), 4u);
    EXPECT_EQ(chips[0].row, 0u) << "drawn from the last row in play";
    const auto chip = [&](std::size_t row) {
        return *std::find_if(chips.begin(), chips.end(), [&](const app::RowChip& c) { return c.row == row; });
    };
    EXPECT_TRUE(chip(1).in_preview);
    EXPECT_FALSE(chip(1).on_air);
    EXPECT_EQ(app::chip_hover(chip(1)), "G1 Camera: click to open it · right-click to hide it (Hide ▾ in Build brings it back) · "
                             "green: one of its groups is in Preview");
    EXPECT_TRUE(chip(3).on_air);
    EXPECT_EQ(chip(3).name, "Badges");
    EXPECT_TRUE(chip(4).in_preview && chip(4).on_air);
    EXPECT_TRUE(app::chip_hover(chip(4)).ends_with(" · green: one of its groups is in Preview · red: one is on air"));
    EXPECT_TRUE(app::chip_hover(chip(0)).ends_with("(Hide ▾ in Build brings it back)")) << "nothing staged: no legend";
    EXPECT_TRUE(std::all_of(chips.begin(), chips.end(), [](const app::RowChip& c) { return c.selected; }))
        << "All is on in Build";
}

TEST_F(RowsInPlay, AChipOpensItsRowAloneAndTheLastOneClosedTurnsAllBackOn) {
    const app::RowChipFacts build{true, false, false};
    app::OpenRows open;
    EXPECT_FALSE(app::click_row_chip(open, build, 4));
    EXPECT_FALSE(open.all_open);
    EXPECT_EQ(open.rows, std::vector<std::size_t>{4});
    EXPECT_TRUE(app::row_open_by_chips(model, open, build, 7)) << "the custom row plays on the open row";
    EXPECT_FALSE(app::row_open_by_chips(model, open, build, 1));
    app::click_row_chip(open, build, 1);
    EXPECT_EQ(open.rows, (std::vector<std::size_t>{4, 1}));
    app::click_row_chip(open, build, 4);
    app::click_row_chip(open, build, 1);
    EXPECT_TRUE(open.all_open) << "Build: an empty choice is every row";
    EXPECT_TRUE(app::row_open_by_chips(model, open, build, 1));

    // Show with the rows in the Build tab: closing the last row stops the filter and leaves the tab.
    const app::RowChipFacts show{false, true, false};
    app::OpenRows shown;
    EXPECT_FALSE(app::row_chips_enabled(shown, show).first) << "no filter yet";
    app::click_row_chip(shown, show, 1);
    EXPECT_TRUE(shown.filter_on);
    EXPECT_TRUE(app::click_row_chip(shown, show, 1));
    EXPECT_FALSE(shown.filter_on);
    EXPECT_FALSE(shown.all_open);
    // "All" turns the filter on with every row; again, in Show, turns it off.
    EXPECT_FALSE(app::click_all_rows(shown, show));
    EXPECT_TRUE(shown.filter_on && shown.all_open);
    EXPECT_TRUE(app::click_all_rows(shown, show));
    EXPECT_FALSE(shown.filter_on);
}

TEST_F(RowsInPlay, HidingTheBadgeChipHidesEveryBadgeRow) {
    const app::RowChipFacts build{true, false, false};
    app::OpenRows open{false, false, {3}};
    const auto unchanged = model.show_changed_at();
    EXPECT_EQ(chip_rows(open, build), (std::vector<std::size_t>{0, 4, 1, 3})) << "the chips as drawn before the hide";
    app::hide_row_chip(model, open, 3);
    EXPECT_TRUE(model.layers[3].folded && model.layers[5].folded);
    EXPECT_TRUE(open.rows.empty());
    EXPECT_TRUE(open.all_open);
    EXPECT_NE(model.show_changed_at(), unchanged) << "the hidden flag is saved with the show";
    EXPECT_EQ(chip_rows(open, build), (std::vector<std::size_t>{0, 4, 1})) << "a hidden row has no chip";
}

}  // namespace
}  // namespace show_model_test
