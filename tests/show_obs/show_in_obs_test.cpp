// The show model on the real OBS command layer: shots committed through the model appear in both
// show scenes, edits of shots off air reach OBS, and edits of shots on air leave Program alone
// until TAKE. Checked with an independent client.
#include "app/build/build_desk.h"
#include "app/show/edited_copies.h"
#include "app/show/obs_port_adapter.h"
#include "app/show/obs_shot_form.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "app/staging/staging_obs_link.h"
#include "obs/shots/names.h"
#include "on_shared_obs.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Json = nlohmann::json;
using namespace std::chrono_literals;
using test_support::events_of;

namespace {

// Drives a running OBS through app::ShowModel and an app::ObsShotPort on the shared command
// handle, then reads the outcome back through the separate inspect client, so the expectations do
// not rest on the handle's own reports. Work sent by the model has to be run before it can be
// checked: settle() does that and stores the reported scene item ids in the model, while tests
// that need one particular report wait with collect_until. The fixture's model, port and services
// are new for each test, but the OBS connection is shared.
class ShowInObs : public OnSharedObs {
protected:
    // The layers must be in place before a draft is committed, as commit_colour works on the first
    // of them. The B-cell flag lives on the shared handle and would carry over from an earlier
    // test; false makes "Korvane A" the Program scene, which the on-air tests rely on.
    void SetUp() override {
        model.set_layers(app::ShowModel::default_layers());
        obs->handle->program_is_b_cell()->set(false);
    }

    // Runs the queued OBS work and gives the model the items OBS made (the event intake's part).
    std::vector<obs::UiEvent> settle() {
        auto events = obs->settle();
        // The reports carry the command layer's shot ids, so show_shot_id turns each one into the
        // model's id first. Until this loop has run, a new shot has no item ids for the tests to
        // look up.
        for (const auto& created : events_of<obs::ui_event::ShotCreated>(events))
            app::edit_shot_copy(model, app::show_shot_id(created.shot), [&](app::Shot& shot) {
                shot.item_a = created.item_a;
                shot.item_b = created.item_b;
                shot.background_item_a = created.second_item_a;
                shot.background_item_b = created.second_item_b;
            });
        // ADD_FAILURE rather than an ASSERT: the function returns a value, and the fatal macros
        // work only in functions returning void.
        for (const auto& error : events_of<obs::ui_event::Error>(events)) ADD_FAILURE() << error.text;
        return events;
    }

    // Commits a red full-frame colour shot drafted on the first row; hands back its id.
    app::ShotId commit_colour(const std::string& name) {
        app::ShotDraft draft;
        draft.shot = app::Shot::make(name, show::SourceType::Image, "");
        draft.shot.image_mode = show::ImageMode::SolidColor;
        draft.shot.solid_color = {255, 0, 0};
        // The box is half as wide and half as high as the canvas, starting at its top left corner.
        // On a 1920 wide canvas that gives the 960 bounds width checked below.
        draft.shot.placement = show::Placement::Custom{0.0f, 0.0f, 0.5f, 0.5f};
        draft.row = 0;
        model.start_draft(draft);
        model.commit_draft_shot();
        // Reads the id from the last place of the first row, so it relies on the commit appending
        // there. The id is known before OBS has made anything; settle() then fills in the item
        // ids.
        const auto id = *model.shot_id_at(0, model.layers[0].shots.size() - 1);
        settle();
        return id;
    }

    // Returns an empty list when the scene has no item of that source, so the same helper proves
    // absence, presence and, by its size, that nothing was added twice.
    static std::vector<Json> items_named(const char* scene, const std::string& source) {
        std::vector<Json> found;
        auto list = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : list["sceneItems"])
            if (item["sourceName"] == source) found.push_back(item);
        return found;
    }
    // OBS packs a colour with alpha highest and red lowest: {255, 0, 0} reads back as 0xFF0000FF
    // and {0, 0, 255} as 0xFFFF0000.
    static std::uint32_t colour_of(const std::string& input) {
        return inspect->call("GetInputSettings", {{"inputName", input}})["inputSettings"]["color"].get<std::uint32_t>();
    }
    // Item ids belong to one scene, so item_a goes with "Korvane A" and item_b with "Korvane B".
    // The whole object is returned so that a test can compare every transform value before and
    // after.
    static Json transform(const char* scene, app::ObsItemId item) {
        return inspect->call("GetSceneItemTransform", {{"sceneName", scene}, {"sceneItemId", item}})["sceneItemTransform"];
    }

    app::ShowServices services;
    // Members are built in the order they are declared, and the model takes the port and the
    // services, so both must stay above it. The handle is already connected here, because
    // SetUpTestSuite runs before the first fixture is made.
    app::ObsShotPort port{*obs->handle};
    app::ShowModel model{port, services};
};

TEST_F(ShowInObs, ACommittedShotHasItsInputAndAnItemInBothShowScenes) {
    const auto id = commit_colour("Red box");
    const app::Shot& shot = *model.shot_by_id(id);
    // Stops the test here if either id is empty, since both are dereferenced below.
    ASSERT_TRUE(shot.item_a && shot.item_b);
    EXPECT_EQ(shot.input_name, obs::shot_input_name(app::obs_shot_id(id), "Red box"));

    for (const char* scene : {"Korvane A", "Korvane B"}) {
        auto items = items_named(scene, shot.input_name);
        ASSERT_EQ(items.size(), 1u) << scene;
        auto expected = std::string(scene) == "Korvane A" ? *shot.item_a : *shot.item_b;
        EXPECT_EQ(items[0]["sceneItemId"].get<app::ObsItemId>(), expected);
    }
    auto settings = inspect->call("GetInputSettings", {{"inputName", shot.input_name}});
    EXPECT_EQ(settings["inputKind"], "color_source_v3");
    EXPECT_EQ(settings["inputSettings"]["color"].get<std::uint32_t>(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(transform("Korvane A", *shot.item_a)["boundsWidth"].get<float>(), 960.0f);
}

TEST_F(ShowInObs, AnEditOffAirRenamesTheInputAndChangesItInBothScenes) {
    const auto id = commit_colour("Red box");
    app::Shot edited = *model.shot_by_id(id);
    // Taken before the edit, because the input's name is built from the shot's name and changes
    // with it.
    const auto old_name = edited.input_name;
    edited.name = "Blue box";
    edited.solid_color = {0, 0, 255};
    edited.placement = show::Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f};
    model.update_shot(edited);
    model.commit_shot_edit(edited);

    // Waits for the update report itself. The rename must have been reported by then, as it is
    // looked for in the same batch. This bypasses the fixture's settle(), so errors are checked by
    // hand below.
    auto events = obs->collect_until(
        [](const auto& seen) { return !events_of<obs::ui_event::ShotUpdated>(seen).empty(); });
    auto renamed = events_of<obs::ui_event::ShotRenamed>(events);
    ASSERT_EQ(renamed.size(), 1u);
    const auto new_name = obs::shot_input_name(app::obs_shot_id(id), "Blue box");
    EXPECT_EQ(renamed[0].input, new_name);
    ASSERT_EQ(events_of<obs::ui_event::ShotUpdated>(events).size(), 1u);
    for (const auto& error : events_of<obs::ui_event::Error>(events)) ADD_FAILURE() << error.text;

    EXPECT_TRUE(items_named("Korvane A", old_name).empty());
    EXPECT_EQ(colour_of(new_name), 0xFFFF0000u);
    const app::Shot& shot = *model.shot_by_id(id);
    // The left edge at 0.5 of 1920 is 960, and both scenes must have it, since the shot is on
    // neither side's air.
    EXPECT_FLOAT_EQ(transform("Korvane A", *shot.item_a)["positionX"].get<float>(), 960.0f);
    EXPECT_FLOAT_EQ(transform("Korvane B", *shot.item_b)["positionX"].get<float>(), 960.0f);
}

TEST_F(ShowInObs, AnEditOnAirGoesToACopyAndProgramKeepsTheShotUntilTake) {
    const auto id = commit_colour("Red box");
    model.put_on_program(0, id);  // on air in "Korvane A"
    // A copy by value, not a reference: the last check compares the model's shot with this state.
    const app::Shot live = *model.shot_by_id(id);
    const auto before = transform("Korvane A", *live.item_a);

    app::Shot edited = live;
    edited.solid_color = {0, 0, 255};
    edited.placement = show::Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f};
    model.commit_shot_edit(edited);
    settle();

    ASSERT_TRUE(model.on_air_copies().contains(id));
    // on_air_copies leads from the id of the shot on air to the id of its copy. The copy needs its
    // own input because colour is an input setting, shared by every scene item that shows the
    // input.
    const app::Shot& copy = *model.shot_by_id(model.on_air_copies().at(id));
    EXPECT_NE(copy.input_name, live.input_name);
    ASSERT_TRUE(copy.item_b);
    EXPECT_EQ(colour_of(copy.input_name), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(transform("Korvane B", *copy.item_b)["positionX"].get<float>(), 960.0f);

    // What Program shows did not change.
    EXPECT_EQ(colour_of(live.input_name), 0xFF0000FFu);
    EXPECT_EQ(transform("Korvane A", *live.item_a), before);
    EXPECT_EQ(*model.shot_by_id(id), live);
}

TEST_F(ShowInObs, ABoxHeldOnProgramMovesOnlyInPreview) {
    const auto id = commit_colour("Red box");
    model.put_on_program(0, id);
    const app::Shot& shot = *model.shot_by_id(id);
    // Saved before the edit below, since shot refers to the model's own record.
    // push_on_air_placement is handed this old placement as the one Program keeps.
    const auto held = shot.placement;
    const auto program_before = transform("Korvane A", *shot.item_a);
    app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) {
        edited.placement = show::Placement::Custom{0.25f, 0.25f, 0.5f, 0.5f};
    });
    model.push_on_air_placement(shot, held);
    settle();
    EXPECT_TRUE(model.held_program_looks().contains(id));
    EXPECT_EQ(transform("Korvane A", *shot.item_a), program_before);
    // 0.25 of 1920 is 480.
    EXPECT_FLOAT_EQ(transform("Korvane B", *shot.item_b)["positionX"].get<float>(), 480.0f);

    // A settings push for the Preview side alone (what a held box asks for) leaves Program's item.
    app::Shot recoloured = shot;
    recoloured.solid_color = {0, 255, 0};
    recoloured.placement = show::Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f};
    // Goes straight to the port, with the sides chosen by the model; the new left edge of 0.5 must
    // give 960 in Preview only.
    port.update_shot_sources(model.shot_for_obs(recoloured), model.sides_for_shot_update(recoloured, false));
    obs->collect_until([](const auto& seen) { return !events_of<obs::ui_event::ShotUpdated>(seen).empty(); });
    EXPECT_EQ(transform("Korvane A", *shot.item_a), program_before);
    EXPECT_FLOAT_EQ(transform("Korvane B", *shot.item_b)["positionX"].get<float>(), 960.0f);
}

TEST_F(ShowInObs, ASourceSizeIsReportedForAShotsItem) {
    const auto id = commit_colour("Red box");
    port.set_item_transforms(id, *model.shot_by_id(id)->item_a);
    auto events = obs->collect_until(
        [](const auto& seen) { return !events_of<obs::ui_event::TransformsApplied>(seen).empty(); });
    auto sizes = events_of<obs::ui_event::TransformsApplied>(events);
    ASSERT_EQ(sizes.size(), 1u);
    // The report has the command layer's id and must lead back to the same shot.
    EXPECT_EQ(app::show_shot_id(sizes[0].shot), id);
    EXPECT_GT(sizes[0].width, 0u);
    EXPECT_GT(sizes[0].height, 0u);
}

TEST_F(ShowInObs, ATitlesBackingIsMadeInBothScenesAsAPartOfItsGroup) {
    // A row group whose one part is a title, pinned for Build.
    app::Layer panel;
    panel.name = "Panel row";
    panel.row = 1;
    app::Layer part;
    part.name = "Part 1";
    part.group = "Show Custom";
    part.row = 1;
    // The title goes into the second layer, index 1, which is why its id is read from (1, 0) and
    // its layout part from index 1.
    model.set_layers({panel, part});
    app::ShotDraft draft;
    draft.shot = app::Shot::make("Welcome", show::SourceType::Title, "Welcome");
    draft.row = 1;
    model.start_draft(draft);
    model.commit_draft_shot();
    settle();
    const auto title = *model.shot_id_at(1, 0);
    app::LayoutGroup group;
    group.name = "Panel";
    group.layer = 0;
    app::GroupPart holds;
    holds.part = model.layer_layout_part(1)->part;
    holds.shot = title;
    group.parts.push_back(holds);
    model.add_group(group);
    model.pin_group(group.id);

    app::StagingHooks staging_hooks;
    auto staging = app::staging_obs_on_handle(*obs->handle);
    // The desks are built on the model, the link and the hooks declared before them. Locals are
    // destroyed in reverse order, so each desk goes before what it was built on.
    app::StagingDesk desk(model, *staging, staging_hooks, [] { return app::StagingClock::now(); });
    app::BuildHooks build_hooks;
    app::BuildDesk build(model, desk, build_hooks);
    build.add_title_backing(1, 0, show::BannerBg::Color);
    settle();

    const auto at = model.backing_shot_of(title);
    ASSERT_TRUE(at);
    const app::Shot& backing = model.layers[at->first].shots[at->second];
    // These ids are filled only when settle() has seen a ShotCreated report for the backing.
    ASSERT_TRUE(backing.item_a && backing.item_b) << "OBS made it";
    for (const char* scene : {"Korvane A", "Korvane B"})
        EXPECT_EQ(items_named(scene, backing.input_name).size(), 1u) << scene;
}

TEST_F(ShowInObs, RemovingAShotRemovesItsInputAndItems) {
    const auto id = commit_colour("Red box");
    // Copied out first, as the shot is gone from the model after the removal.
    const auto name = model.shot_by_id(id)->input_name;
    auto at = *model.find_shot(id);
    model.remove_shot(at.first, at.second);
    settle();
    EXPECT_TRUE(items_named("Korvane A", name).empty());
    EXPECT_TRUE(items_named("Korvane B", name).empty());
}

}  // namespace
