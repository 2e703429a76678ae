// The rows panel's requests carried out over the staging desk and the recording OBS stand-in:
// what reaches Program, what is refused and what is ignored.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/build/build_scenario.h"
#include "app/build/part_order.h"
#include "app/show/group_staging.h"
#include "staging/scenario_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BuildHooksForTest : public app::BuildHooks {
public:
    std::vector<std::string>* statuses = nullptr;
    app::AppMode current = app::AppMode::Build;
    app::SideTab tab = app::SideTab::Library;
    void set_status(const std::string& text) override { statuses->push_back(text); }
    app::AppMode mode() const override { return current; }
    app::SideTab side_tab() const override { return tab; }
    void set_side_tab(app::SideTab to) override { tab = to; }
};

class RowsRequests : public staging_test::ScenarioFixture {
protected:
    BuildHooksForTest build_hooks;
    app::BuildDesk build{model, desk, build_hooks};

    RowsRequests() { build_hooks.statuses = &hooks.statuses; }

    // A row group "Panel" on a plain row of number 1, its part a logo on the row's custom row.
    void panel_show() {
        load(nlohmann::json::parse(R"({
          "rows": [{"name": "Panel row", "number": 1},
                   {"name": "Part 1", "group": "Show Custom", "number": 1, "shots": ["Logo"]},
                   {"name": "Camera", "shots": ["Wide", "Close"]}],
          "groups": [{"name": "Panel", "row": 0, "parts": [{"part": "Custom", "shot": [1, 0]}]}]})"));
    }
    void step(const std::string& json) {
        auto c = context();
        c.build = &build;
        auto ran = app::run_scenario_step(c, nlohmann::json::parse(json));
        ASSERT_TRUE(ran) << ran.error();
    }
    std::vector<std::string> statuses() { return std::exchange(hooks.statuses, {}); }
    std::vector<app::ObsItemId> program_items() { return obs.shown(obs.program_b); }
    // Each row's shots.
    std::vector<std::vector<app::Shot>> rows_of_shots() const {
        std::vector<std::vector<app::Shot>> rows;
        for (const auto& layer : model.layers) rows.push_back(layer.shots);
        return rows;
    }
};

TEST_F(RowsRequests, AnOnAirGroupIsRefusedUntilItsRowIsTakenOffAir) {
    ASSERT_NO_FATAL_FAILURE(panel_show());
    step(R"({"stage_group": "Panel"})");
    step(R"({"take": true})");
    const auto on_air = program_items();
    ASSERT_FALSE(on_air.empty());
    statuses();
    obs.calls.clear();

    step(R"({"rows": {"group_action": {"delete_group": "Panel"}}})");
    EXPECT_EQ(statuses(), std::vector<std::string>{"\"Panel\" is on air. Take another group first, then delete it."});
    EXPECT_EQ(program_items(), on_air);
    EXPECT_TRUE(obs.calls.empty()) << obs.calls.front();
    EXPECT_EQ(model.layout_groups.size(), 1u);

    step(R"({"rows": {"take_row_off_air": 0}})");
    EXPECT_EQ(statuses(), std::vector<std::string>{"⏹ G1: \"Panel\" taken off air."});
    EXPECT_TRUE(program_items().empty());

    step(R"({"rows": {"group_action": {"delete_group": "Panel"}}})");
    // The group's shots that no other group uses leave the show with it.
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Deleted the group \"Panel\".",
                                                    "Removed “Logo” from the show: no layout group uses it."}));
    EXPECT_TRUE(model.layout_groups.empty());
}

TEST_F(RowsRequests, BuildEditsLeaveProgramAlone) {
    ASSERT_NO_FATAL_FAILURE(panel_show());
    step(R"({"stage": [2, 0]})");
    step(R"({"take": true})");
    const auto on_air = program_items();
    ASSERT_FALSE(on_air.empty());
    obs.calls.clear();
    for (const char* edit : {R"({"rows": {"select_shot": [2, 1]}})", R"({"rows": {"toggle_in_selection": [2, 0]}})",
                             R"({"rows": {"rename_layer": [2, "Desk"]}})", R"({"rows": {"add_to_row": 0}})",
                             R"({"rows": {"set_layer_color": [2, [200, 10, 10]]}})",
                             R"({"rows": {"delete_layer": 2}})", R"({"rows": {"raise_layer": 1}})"}) {
        step(edit);
        EXPECT_EQ(program_items(), on_air) << edit;
        EXPECT_TRUE(obs.calls.empty()) << edit << ": " << obs.calls.front();
    }
    // The row with a shot on air is not deleted: the confirmation is asked for.
    EXPECT_EQ(build.state().pending_layer_delete, 2u);
    EXPECT_EQ(model.layers.size(), 3u);
    EXPECT_EQ(model.layers[2].name, "Desk");
    EXPECT_TRUE(build.state().group_chooser.open);
    EXPECT_EQ(build.state().group_chooser.row, 0u);
    EXPECT_TRUE(build.state().group_chooser.lone_shot) << "the row's own + offers a lone shot too";
}

TEST_F(RowsRequests, RequestsNamingNothingAreIgnored) {
    ASSERT_NO_FATAL_FAILURE(panel_show());
    step(R"({"stage": [2, 0]})");
    step(R"({"take": true})");
    const auto layers = rows_of_shots();
    const auto groups = model.layout_groups.size();
    statuses();
    obs.calls.clear();
    for (const char* request : {
             R"({"stage_shot": [2, 5]})", R"({"select_shot": [9, 0]})", R"({"toggle_in_selection": [2, 7]})",
             R"({"take_row_off_air": 9})", R"({"empty_layer": 9})", R"({"delete_layer": 9})",
             R"({"rename_layer": [9, "X"]})", R"({"remove_shot": [2, 9]})", R"({"badge_switch": [2, 9]})",
             R"({"group_action": {"move_part": [9, true]}})", R"({"unstage_preview_row": 9})",
             R"({"drop_row_from_group": 9})", R"({"set_auto_advance": [9, true]})", R"({"add_to_row": 9})"}) {
        step(std::string(R"({"rows": )") + request + "}");
        EXPECT_TRUE(obs.calls.empty()) << request;
    }
    EXPECT_EQ(rows_of_shots(), layers);
    EXPECT_EQ(model.layout_groups.size(), groups);
    EXPECT_TRUE(statuses().empty());
    EXPECT_FALSE(model.selection().is_shot());
    EXPECT_FALSE(build.state().group_chooser.open);
    // A group that is not in the show is a mistake in the script, said as such.
    auto c = context();
    c.build = &build;
    EXPECT_FALSE(app::run_scenario_step(c, nlohmann::json::parse(R"({"rows": {"group_action": {"delete_group": "Nope"}}})")));
}

TEST_F(RowsRequests, TheMultiSelectionFollowsTheClickedShot) {
    ASSERT_NO_FATAL_FAILURE(panel_show());
    step(R"({"select": [2, 0]})");
    step(R"({"rows": {"toggle_in_selection": [2, 0]}})");
    EXPECT_TRUE(build.state().multi_selection.empty()) << "the selected shot itself";
    step(R"({"rows": {"toggle_in_selection": [2, 1]}})");
    EXPECT_EQ(build.state().multi_selection, std::vector{id(2, 1)});
    step(R"({"select": [2, 0]})");
    EXPECT_EQ(build.state().multi_selection.size(), 1u) << "re-selecting the same shot keeps it";
    step(R"({"select": [1, 0]})");
    EXPECT_TRUE(build.state().multi_selection.empty()) << "another shot clears it";
}

// The side areas pick a row's shot through Build's port (the PiP tab's tall picture, the
// monitors): a Build with no window around it has no guest to let go of, and still selects it.
TEST_F(RowsRequests, ARowPickedWithoutAWindowSelectsItsShot) {
    ASSERT_NO_FATAL_FAILURE(panel_show());
    step(R"({"stage": [2, 1]})");
    const auto selected = [this] { return app::RowShot{model.selection().row, model.selection().shot}; };
    app::BuildPort& port = build;
    port.select_staged_shot_in_row(2);
    EXPECT_TRUE(model.selection().is_shot());
    EXPECT_EQ(selected(), (app::RowShot{2, 1}));
    port.select_shot_in_row(2);
    EXPECT_EQ(selected(), (app::RowShot{2, 1}));
    EXPECT_EQ(model.preview().rows.at(2), id(2, 1)) << "the staged shot stays in Preview";
}

TEST_F(RowsRequests, AddCameraInBuildMakesAPlaceholderAndNoDraft) {
    ASSERT_NO_FATAL_FAILURE(panel_show());
    step(R"({"stage_group": "Panel"})");
    statuses();
    step(R"({"add_part": "Camera"})");
    EXPECT_EQ(statuses(), std::vector<std::string>{"Camera 1: its camera is chosen in Feeds, now or in Show."});
    EXPECT_FALSE(model.shot_draft());
    const auto at = model.find_shot(model.layout_groups[0].parts.back().shot.value_or(app::ShotId{}));
    bool found = false;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (shot.name == "Camera 1") {
                found = true;
                EXPECT_EQ(shot.box_wants, show::SourceType::Camera);
                EXPECT_EQ(shot.box_label, "Camera 1");
                EXPECT_EQ(layer.group, "Show Custom");
            }
    EXPECT_TRUE(found);
    (void)at;
    EXPECT_EQ(build_hooks.tab, app::SideTab::Feeds);
    // Outside Build the kind opens a draft instead.
    build_hooks.current = app::AppMode::Show;
    step(R"({"add_part": "Video"})");
    ASSERT_TRUE(model.shot_draft());
    EXPECT_EQ(model.shot_draft()->shot.source_type, show::SourceType::Video);
    EXPECT_TRUE(model.shot_draft()->kind_chosen);
}

TEST_F(RowsRequests, ATitleGetsOneBackingJustBehindItInThePinnedGroup) {
    // A row group whose one part is a title (" Welcome ").
    load(script_file("titled_group.json"));
    step(R"({"stage_group": "Panel"})");
    const auto title_id = id(1, 0);
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.custom_order = 3; });
    statuses();
    build.add_title_backing(1, 0, show::BannerBg::Color);
    const auto at = model.backing_shot_of(title_id);
    ASSERT_TRUE(at);
    const auto& backing = model.layers[at->first].shots[at->second];
    EXPECT_EQ(backing.name, "Welcome backing");
    EXPECT_EQ(backing.source_type, show::SourceType::LowerThird);
    EXPECT_EQ(backing.banner, (show::BannerLook{show::BannerBg::Color, {24, 24, 37}, 0.7f, 0.2f}));
    EXPECT_EQ(backing.banner_band, (show::Quad{-0.06f, -0.22f, 1.12f, 1.44f}));
    EXPECT_EQ(backing.custom_stack, model.shot_by_id(title_id)->custom_stack);
    // The two trade places in the stack: the backing takes the title's, the title the one after.
    EXPECT_EQ(backing.custom_order, 3);
    EXPECT_EQ(model.shot_by_id(title_id)->custom_order, 4);
    const auto& parts = model.layout_groups[0].parts;
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const app::GroupPart& p) { return p.shot == backing.id; }))
        << "a part of the pinned group";
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(1, 0)) << "the title stays selected";
    EXPECT_TRUE(statuses().empty());
    ASSERT_FALSE(shot_obs.pending.empty());
    EXPECT_EQ(shot_obs.pending.back().op, "create_shot");
    EXPECT_EQ(shot_obs.pending.back().shot->id, backing.id) << "made in OBS at once";

    // A second backing is refused without a word; a look chosen later goes to the one it has.
    const auto count = [&] {
        std::size_t n = 0;
        for (const auto& layer : model.layers)
            for (const auto& shot : layer.shots) n += shot.backing;
        return n;
    };
    build.add_title_backing(1, 0, show::BannerBg::Graphic);
    EXPECT_EQ(count(), 1u);
    build.set_title_backing(1, 0, show::BannerLook{show::BannerBg::None, {24, 24, 37}, 0.7f, 0.2f});
    EXPECT_EQ(count(), 1u) << "no background hides it; it stays the title's";
    EXPECT_EQ(model.layers[at->first].shots[at->second].banner.bg, show::BannerBg::None);
    EXPECT_TRUE(statuses().empty());

    // A title without a name gets a "Title backing".
    model.add_shot(1, app::Shot::make("  ", show::SourceType::Title, "Hello"));
    build.set_title_backing(1, 1, show::BannerLook{show::BannerBg::Graphic});
    const auto second = model.backing_shot_of(model.layers[1].shots[1].id);
    ASSERT_TRUE(second);
    EXPECT_EQ(model.layers[second->first].shots[second->second].name, "Title backing");
    build.add_title_backing(9, 0, show::BannerBg::Color);  // no such row: nothing
    EXPECT_EQ(count(), 2u);
}

// A row put on standby in an on-air group, then dropped from it or emptied with the group: its
// standby mark must not outlive the part.
TEST_F(RowsRequests, StandbyMarksLeaveWithTheRowsThatLeaveTheGroup) {
    for (const char* leave : {R"({"rows": {"drop_row_from_group": 1}})", R"({"rows": {"group_action": {"clear_group": true}}})"}) {
        SCOPED_TRACE(leave);
        ASSERT_NO_FATAL_FAILURE(panel_show());
        const auto logo = id(1, 0);
        step(R"({"stage_group": "Panel"})");
        step(R"({"take": true})");
        step(R"({"rows": {"unstage_group_row": 1}})");
        const auto panel = model.layout_groups[0].id;
        ASSERT_TRUE(app::rows_left_out(model, panel).contains(1));

        step(leave);
        EXPECT_FALSE(model.layout_groups[0].parts[0].shot);
        EXPECT_FALSE(app::rows_left_out(model, panel).contains(1));

        // The part gets its logo back and is staged for its row: nothing keeps it on standby.
        app::edit_group_copy(model, model.layout_groups[0].id, [&](app::LayoutGroup& group_copy) {
            group_copy.parts[0].shot = logo;
        });
        step(R"({"rows": {"stage_group_row": 1}})");
        EXPECT_FALSE(app::rows_left_out(model, panel).contains(1));
    }
}

TEST(PartOrder, SwapsOnlyWithAnExistingNeighbour) {
    using P = show::LayoutPart;
    const std::vector<P> three{P{P::Background{}}, P{P::Host{}}, P{P::Guest{1}}};
    struct Case {
        std::vector<P> order;
        P part;
        bool toward_front;
        std::optional<std::vector<P>> expected;
    };
    const Case cases[] = {
        {three, P{P::Guest{1}}, true, std::nullopt},                   // the last cannot go further front
        {three, P{P::Background{}}, false, std::nullopt},              // the first cannot go further back
        {{P{P::Host{}}}, P{P::Host{}}, true, std::nullopt},            // one part moves neither way
        {{P{P::Host{}}}, P{P::Host{}}, false, std::nullopt},
        {three, P{P::Guest{2}}, true, std::nullopt},                   // not in the order
        {{}, P{P::Host{}}, true, std::nullopt},
        {three, P{P::Host{}}, true, std::vector<P>{P{P::Background{}}, P{P::Guest{1}}, P{P::Host{}}}},
        {three, P{P::Host{}}, false, std::vector<P>{P{P::Host{}}, P{P::Background{}}, P{P::Guest{1}}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(app::layout_shot::swap_in_order(cases[i].order, cases[i].part, cases[i].toward_front), cases[i].expected)
            << "case " << i;
}

}  // namespace
