/*
 * Checks how layout groups are labelled, focused, saved, created and given copies of shots. A test
 * starts from the default rows with a host and one guest, adds shots, puts some in Preview and
 * usually pins a group. The group functions then read Preview from the model and the Program and
 * base groups from the staging state, and write the result back into the model's groups. Pinning
 * and Preview therefore have to be in place before a save, and what was reported or staged is read
 * from the services.
 */
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/group_building.h"
#include "show_records/live/guest_layouts.h"

namespace show_model_test {
namespace {

using show::LayoutPart;

// Adds two records to the shared recorder. An undo step keeps only its description, not the group
// or the shots, and staging is noted without being carried out, so Preview stays as the test left
// it.
class UndoServices : public RecordingServices {
public:
    std::vector<std::string> undo_steps;
    std::vector<app::ShotId> staged_groups;
    void set_cue_undo(const app::LayoutGroup&, const std::vector<app::ShotId>&, const std::string& what) override {
        undo_steps.push_back(what);
    }
    void stage_layout_group(const app::ShotId& group) override { staged_groups.push_back(group); }
};

class GroupBuilding : public ::testing::Test {
protected:
    testing_support::RecordingShotObs obs;
    UndoServices services;
    app::ShowModel model{obs, services};
    app::GroupStagingState state;

    void SetUp() override {
        model.set_layers(app::ShowModel::default_layers());
        model.apply_guest_layout(app::guest_layouts()[*app::guest_layout_index("Host + 1 Guest PIP")]);
        // Dropped so that a test sees only the messages its own steps cause.
        services.statuses.clear();
    }
    // Gives row 0 when no row has the role, which looks the same as a match there, so callers ask
    // only for roles the applied layout has.
    std::size_t row_of(const show::LayerRole& role) {
        for (std::size_t i = 0; i < model.layers.size(); ++i)
            if (model.layers[i].role == role) return i;
        return 0;
    }
    std::size_t row_in(const std::string& group) {
        for (std::size_t i = 0; i < model.layers.size(); ++i)
            if (model.layers[i].group == group) return i;
        return 0;
    }
    // The name doubles as the source, so two cameras made with one name also share a source.
    app::ShotId add_shot(std::size_t row, const std::string& name, show::SourceType kind = show::SourceType::Camera) {
        model.add_shot(row, app::Shot::make(name, kind, name));
        return model.layers.at(row).shots.back().id;
    }
    std::vector<std::string> labels(const std::vector<app::BoxLabel>& boxes) {
        std::vector<std::string> texts;
        for (const auto& box : boxes) texts.push_back(box.label);
        return texts;
    }
    // Each group starts on row 0 with the "Solo" preset; tests that care about the row change it
    // afterwards. The result refers to the stored group, not to the local one.
    const app::LayoutGroup& add_group(std::string name, std::vector<app::GroupPart> parts = {}) {
        app::LayoutGroup group;
        group.name = std::move(name);
        group.preset = "Solo";
        group.parts = std::move(parts);
        group.layer = 0;
        model.add_group(group);
        return model.layout_groups.back();
    }
};

// Boxes run from back to front. The image is set to stand behind people, so its box comes before
// HOST instead of after the guests. With no group given, the boxes describe the whole layout.
TEST_F(GroupBuilding, WholeLayoutBoxes) {
    const auto custom = row_in("Show Custom");
    auto behind = add_shot(custom, "Backdrop", show::SourceType::Image);
    app::edit_shot_copy(model, custom, model.layers[custom].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.custom_stack = show::CustomStack::BehindPeople;
    });
    model.put_in_preview(custom, behind);
    const auto boxes = app::box_labels(model, std::nullopt, std::nullopt);
    EXPECT_EQ(labels(boxes), (std::vector<std::string>{"BACKGROUND", "IMAGE", "HOST", "GUEST 1", "TITLE", "LOWER THIRD"}));
    const auto host = std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.label == "HOST"; });
    EXPECT_EQ(host->band_row, model.structure_start());
    EXPECT_FALSE(host->not_person);
    EXPECT_TRUE(boxes.front().not_person);
}

TEST_F(GroupBuilding, NoPeopleNoWholeLayoutBoxes) {
    // People are found by the roles of the rows, so clearing each role leaves no layout to draw,
    // not even the background.
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        app::edit_layer_copy(model, row, [](app::Layer& layer) { layer.role.reset(); });
    EXPECT_TRUE(app::box_labels(model, std::nullopt, std::nullopt).empty());
}

// The operator's order rearranges only the parts it lists, among the places those parts already
// had. The usual order is HOST, GUEST 1, TITLE; listing title before host swaps the outer two and
// leaves GUEST 1 in the middle.
TEST_F(GroupBuilding, OperatorsPartOrder) {
    const app::LayoutGroup& group = add_group("G");
    app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) {
        edited.order = {LayoutPart::Title{}, LayoutPart::Host{}};
    });
    // The rows are edited as a copy and set as a whole. Without its row the lower third has no
    // box.
    auto rows = model.layers;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row_in("Show Lower Third")));
    model.set_layers(std::move(rows));
    EXPECT_EQ(labels(app::box_labels(model, group.id, std::nullopt)),
              (std::vector<std::string>{"BACKGROUND", "TITLE", "GUEST 1", "HOST"}));
}

TEST_F(GroupBuilding, FocusedGroup) {
    EXPECT_FALSE(app::focused_layout_group(model, state));
    const app::LayoutGroup& on_air = add_group("On air");
    app::edit_group_copy(model, on_air.id, [&](app::LayoutGroup& edited) { edited.layer = 0; });
    const app::LayoutGroup& building = add_group("Building");
    app::edit_group_copy(model, building.id, [&](app::LayoutGroup& edited) { edited.layer = 5; });
    state.program_layout_group = model.layout_groups[0].id;
    state.base_layout_group = model.layout_groups[1].id;
    // Both pictures are complete (no parts): the one only Preview is meant to show wins.
    EXPECT_EQ(app::focused_layout_group(model, state), model.layout_groups[1].id);
    // A group both in Preview and on Program only by the second rule.
    state.base_layout_group = model.layout_groups[0].id;
    EXPECT_EQ(app::focused_layout_group(model, state), model.layout_groups[0].id);
}

TEST_F(GroupBuilding, ExplicitSaveWritesPreviewIntoThePinnedGroup) {
    // The show's layout boxes the host and two guests.
    model.apply_guest_layout(app::guest_layouts()[*app::guest_layout_index("Host + 2 Guest PIP")]);
    services.statuses.clear();
    const auto host = row_of(show::LayerRole::Host{});
    const auto guest = row_of(show::LayerRole::Guest{2});
    // Both hosts sit in one row: the group holds the old one while Preview shows the new one, so
    // the save has something to replace.
    const auto old_host = add_shot(host, "Old host");
    const auto new_host = add_shot(host, "New host");
    const auto guest_shot = add_shot(guest, "Guest two");
    auto& group = add_group("Show", {app::GroupPart{.part = LayoutPart::Host{}, .shot = old_host},
                                     app::GroupPart{.part = LayoutPart::Guest{1}}});
    model.pin_group(group.id);
    model.put_in_preview(host, new_host);
    model.put_in_preview(guest, guest_shot);

    // False marks a save the operator asked for. It confirms with a status line and leaves no undo
    // step, although the old host is replaced.
    app::save_layout_group(model, state, false);
    // Looked up again by id, so the checks read what the model stores after the save.
    const auto& saved = *model.group_by_id(*model.pinned_group());
    EXPECT_EQ(saved.parts[0].shot, new_host);
    EXPECT_FALSE(saved.parts[1].shot);  // Preview holds nothing for it: left as it was
    ASSERT_EQ(saved.parts.size(), 3u);  // Guest 2 is another part than Guest 1
    EXPECT_EQ(saved.parts[2].part, LayoutPart(LayoutPart::Guest{2}));
    EXPECT_EQ(saved.parts[2].shot, guest_shot);
    EXPECT_EQ(services.last_status(), "Saved layout group \"Show\".");
    EXPECT_TRUE(services.undo_steps.empty());
}

// An automatic save stays silent while Preview agrees with the group. Replacing a shot the group
// held is what earns an undo step and a message that says how to get it back.
TEST_F(GroupBuilding, AutomaticSaveKeepsAnUndoStepOnlyWhenItReleasesShots) {
    const auto host = row_of(show::LayerRole::Host{});
    const auto old_host = add_shot(host, "Old host");
    const auto new_host = add_shot(host, "New host");
    const app::LayoutGroup& group = add_group("Show", {app::GroupPart{.part = LayoutPart::Host{}, .shot = old_host}});
    model.pin_group(group.id);
    model.put_in_preview(host, old_host);
    EXPECT_FALSE(app::preview_changes_group(model, state, group));
    app::save_layout_group(model, state, true);
    EXPECT_TRUE(services.statuses.empty());
    EXPECT_TRUE(services.undo_steps.empty());
    // An empty Preview row is not a change, so clearing Preview can never strip a group of its
    // shots through an automatic save.
    model.put_in_preview(host, std::nullopt);
    EXPECT_FALSE(app::preview_changes_group(model, state, group)) << "a part Preview leaves empty keeps its shot";

    model.put_in_preview(host, new_host);
    EXPECT_TRUE(app::preview_changes_group(model, state, *model.group_by_id(group.id)));
    app::save_layout_group(model, state, true);
    EXPECT_FALSE(app::preview_changes_group(model, state, *model.group_by_id(group.id))) << "saved: nothing to save again";
    // The status line and the undo step carry the same description, so the operator can match the
    // message with the menu entry.
    EXPECT_EQ(services.last_status(), "Edit \u203a Undo puts \"Show\" back: Old host replaced by what Preview holds.");
    EXPECT_EQ(services.undo_steps, std::vector<std::string>{"Old host replaced by what Preview holds"});
}

TEST_F(GroupBuilding, SavingWithNothingPinned) {
    // With no pinned group and no recorded layout there is nothing to name a group after, so the
    // save does nothing and says nothing.
    model.forget_show_layout();
    app::save_layout_group(model, state, false);
    EXPECT_TRUE(model.layout_groups.empty());
    EXPECT_TRUE(services.statuses.empty());

    model.record_show_layout(*app::guest_layout_index("Host + 1 Guest PIP"));
    // Takes the layout's name beforehand, so the group made by the save needs a number: "Host + 1
    // Guest PIP 2". The preset keeps the plain layout name, since it refers to the layout and not
    // to the group.
    add_group("Host + 1 Guest PIP");
    // Emptied so that row 0 is free for the new group, which is what the check on its row relies
    // on.
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    app::save_layout_group(model, state, false);
    ASSERT_EQ(model.layout_groups.size(), 2u);
    const auto& made = model.layout_groups.back();
    EXPECT_EQ(made.name, "Host + 1 Guest PIP 2");
    EXPECT_EQ(made.preset, "Host + 1 Guest PIP");
    EXPECT_EQ(made.layer, 0u);
    EXPECT_EQ(model.pinned_group(), made.id);
    // A group made by saving is pinned but not staged, since Preview already shows its picture.
    EXPECT_TRUE(services.staged_groups.empty());
    EXPECT_TRUE(services.statuses.empty());
}

// The new group takes the first plain row with nothing on it; a row with a role, an OBS group,
// sound, badges or shots is passed over, and with none left a row is added at the end.
TEST_F(GroupBuilding, ASavedGroupGoesOnTheFirstPlainEmptyRowOrANewOne) {
    model.record_show_layout(*app::guest_layout_index("Host + 1 Guest PIP"));
    const auto rows = model.layers.size();
    for (std::size_t row = 0; row < rows; ++row)
        if (model.layers[row].is_plain() && model.layers[row].shots.empty()) add_shot(row, "Filler");
    // Sound and badge rows are empty too, so they would be taken if being empty were the only
    // test. They are added after the filling, so they hold no shots.
    model.add_audio_layer();
    model.add_badge_layer();
    // Counted once those two rows exist; a row added at the end then has exactly this index.
    const auto full = model.layers.size();
    app::save_layout_group(model, state, false);
    ASSERT_EQ(model.layout_groups.size(), 1u);
    EXPECT_EQ(model.layers.size(), full + 1);
    EXPECT_EQ(model.layout_groups[0].layer, full);
    EXPECT_TRUE(model.layers[full].is_plain());

    // That row is empty still: the next group goes there too, and nothing is added.
    EXPECT_EQ(model.first_plain_layer(), full);
    EXPECT_EQ(model.layers.size(), full + 1);
}

TEST_F(GroupBuilding, CreateFromTheCurrentPicture) {
    const auto host = row_of(show::LayerRole::Host{});
    const auto host_shot = add_shot(host, "Host cam");
    const app::LayoutGroup& base = add_group("Base", {app::GroupPart{.part = LayoutPart::Host{}, .shot = host_shot}});
    // The base group and Preview agree on the host, so the new group can be expected to hold that
    // shot.
    state.base_layout_group = base.id;
    model.put_in_preview(host, host_shot);
    const auto id = app::create_layout_group(model, state, "Solo", 0);
    const auto* made = model.group_by_id(id);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "Solo");
    // A new group has no place of its own yet, which this value marks.
    EXPECT_EQ(made->position, show::no_position);
    // Searched by part because the order of the parts in a new group is not promised here.
    const auto host_part = std::find_if(made->parts.begin(), made->parts.end(),
                                        [](const auto& p) { return p.part == LayoutPart(LayoutPart::Host{}); });
    ASSERT_NE(host_part, made->parts.end());
    EXPECT_EQ(host_part->shot, host_shot);
    // Unlike a group made by saving, one created by name is staged at once, exactly one time.
    EXPECT_EQ(services.staged_groups, std::vector<app::ShotId>{id});
}

// The copy is added at the end of the row and takes the original's place in the pinned group, so
// editing it leaves other users of "Welcome" alone. The row held one shot, so the copy has index
// 1, which is also what gets selected.
TEST_F(GroupBuilding, OwnCopyOfAShot) {
    const auto title_row = row_in("Show Title");
    const auto title = add_shot(title_row, "Welcome", show::SourceType::Title);
    const app::LayoutGroup& group = add_group("Show", {app::GroupPart{.part = LayoutPart::Title{}, .shot = title}});
    model.pin_group(group.id);
    model.put_in_preview(title_row, title);
    app::give_part_own_copy(model, title_row, 0);
    const auto& copy = model.layers[title_row].shots.back();
    EXPECT_NE(copy.id, title);
    EXPECT_EQ(model.group_by_id(*model.pinned_group())->parts[0].shot, copy.id);
    // The copy is marked to go on stage once it has been created in OBS.
    EXPECT_TRUE(model.stage_when_created().contains(copy.id));
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(title_row, 1));
    EXPECT_EQ(services.last_status(), "This group has its own copy now: \u201cWelcome 2\u201d.");
    // A shot the pinned group does not use: nothing.
    const auto other = add_shot(title_row, "Other", show::SourceType::Title);
    (void)other;
    const auto shots = model.layers[title_row].shots.size();
    // Aims at the last shot, "Other", which no part of the pinned group holds, so the row must not
    // grow.
    app::give_part_own_copy(model, title_row, shots - 1);
    EXPECT_EQ(model.layers[title_row].shots.size(), shots);
}

// The second camera has the same source as the first, so it takes over the first one's input name
// and volume instead of making an input of its own. A volume other than the first's would
// contradict the single input behind both.
TEST_F(GroupBuilding, SharedInputTakesTheSharedSettings) {
    const auto first = add_shot(0, "Cam");
    app::edit_shot_copy(model, first, [&](app::Shot& edited) { edited.volume = 0.25f; });
    auto second = app::Shot::make("Cam too", show::SourceType::Camera, "Cam");
    EXPECT_TRUE(model.share_input_with_same_source(second));
    EXPECT_TRUE(second.shares_input);
    EXPECT_EQ(second.input_name, model.shot_by_id(first)->input_name);
    EXPECT_EQ(second.volume, 0.25f);
    auto page = app::Shot::make("Page", show::SourceType::BrowserSource, "https://example.org");
    model.add_shot(0, page);
    auto page_again = app::Shot::make("Page 2", show::SourceType::BrowserSource, "https://example.org");
    // Web pages are left out: even with equal addresses each page keeps its own input.
    EXPECT_FALSE(model.share_input_with_same_source(page_again));
}

}  // namespace
}  // namespace show_model_test
