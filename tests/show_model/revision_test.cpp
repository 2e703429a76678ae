// The model's revision: every change of the rows, shots, groups or cues moves it, so whoever keeps
// something made from the show (the unsaved-changes check, the Library's usage) can trust an
// unmoved revision; a read, a selection or a change to what is already there leaves it put.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include <functional>
#include <memory>
#include <optional>

namespace show_model_test {
namespace {

// One named operation on a model. The name goes into the failure trace, since the steps run in a
// loop and share the same checks.
struct Step {
    const char* what;
    std::function<void(app::ShowModel&)> run;
};

// The show that the steps work on: two shots in row 0, a group, and a rundown whose cue picks the
// first shot. The steps name these by position or by id, so changing the setup can turn a step
// into one that changes nothing.
class Revision : public ShowFixture {
protected:
    app::ShotId group_id;
    void SetUp() override {
        ShowFixture::SetUp();
        add(0, "Host");
        add(0, "Guest");
        app::LayoutGroup group;
        group.id = app::ShotId::new_v4();
        group.name = "Interview";
        // Kept because the group goes into the model by value, and later steps need its id to
        // reach it there.
        group_id = group.id;
        model.add_group(group);
        app::Cue cue;
        cue.picks = {{app::CuePick::Kind::Shot, at(0, 0).id}};  // a name a shot's renaming reaches
        model.add_rundown(app::Rundown{app::ShotId::new_v4(), "Rundown 1", {cue}});
    }

    // A model of its own holding the fixture's show.
    struct OwnModel {
        // Members are made in the order they are declared and the model is built from the two
        // recorders, so it has to stay last.
        testing_support::RecordingShotObs obs;
        RecordingServices services;
        app::ShowModel model{obs, services};
    };
    // Copies rows, groups and rundowns with their ids. That is why steps which read group_id or a
    // shot's id from the fixture still find the same things in the copy.
    std::unique_ptr<OwnModel> fresh_copy() const {
        auto own = std::make_unique<OwnModel>();
        own->model.set_layers(model.layers);
        own->model.set_layout_groups(model.layout_groups);
        own->model.set_rundowns(model.rundowns);
        return own;
    }

    // Both the revision test and the index test run this list, so a new operation that changes the
    // show should be added here to be covered by both. Each step must make a real difference to
    // the fixture's show, because handing back equal content leaves the revision alone.
    std::vector<Step> content_changes() {
        return {
            {"a shot's copy handed back", [](app::ShowModel& m) {
                 app::edit_shot_copy(m, 0, 1, [](app::Shot& shot) { shot.name = "Renamed"; });
             }},
            {"a shot by its id", [](app::ShowModel& m) {
                 auto shot = m.layers[0].shots[0];
                 // Any value other than the shot's current volume would do; an equal one would not
                 // count as a change.
                 shot.volume = 0.5f;
                 m.update_shot(shot);
             }},
            {"a row's copy handed back", [](app::ShowModel& m) {
                 // Flips the flag instead of setting it, so that the step is a change whatever the
                 // row starts with.
                 app::edit_layer_copy(m, 1, [](app::Layer& row) { row.folded = !row.folded; });
             }},
            {"a shot added", [](app::ShowModel& m) { m.add_shot(2, app::Shot::make("Song", show::SourceType::Audio, "a.mp3")); }},
            {"a shot removed", [](app::ShowModel& m) { m.remove_shot(0, 1); }},
            {"a shot moved", [](app::ShowModel& m) { m.move_shot_to_layer(0, 0, 1, 0); }},
            {"a shot duplicated", [](app::ShowModel& m) { m.duplicate_shot(0, 0); }},
            {"a row added", [](app::ShowModel& m) { m.push_layer(); }},
            {"a row added as given", [](app::ShowModel& m) { m.add_layer(app::Layer{}); }},
            {"a row deleted", [](app::ShowModel& m) { m.delete_layer(0); }},
            {"a row emptied", [](app::ShowModel& m) { m.empty_layer(0); }},
            {"the last rows dropped", [](app::ShowModel& m) { m.truncate_layers(1); }},
            {"the rows replaced", [](app::ShowModel& m) { m.set_layers(app::ShowModel::default_layers()); }},
            {"the rows' edited copies handed back", [](app::ShowModel& m) {
                 // The whole list is copied, changed in one row and handed back, which must be
                 // noticed although its length is the same.
                 auto rows = m.layers;
                 rows[2].name = "Music";
                 m.update_layers(std::move(rows));
             }},
            {"the rows' sound order", [](app::ShowModel& m) { m.set_audio_ranks({7, 8, 9}); }},
            {"a group's copy handed back", [this](app::ShowModel& m) {
                 app::edit_group_copy(m, group_id, [](app::LayoutGroup& group) { group.name = "Panel"; });
             }},
            {"a group added", [](app::ShowModel& m) { m.add_group(app::LayoutGroup{.name = "Solo"}); }},
            {"a group removed", [this](app::ShowModel& m) { m.remove_group(group_id); }},
            {"the groups replaced", [](app::ShowModel& m) { m.set_layout_groups({}); }},
            {"a cue's rundown handed back", [](app::ShowModel& m) {
                 app::edit_rundown_copy(m, 0, [](app::Rundown& rundown) { rundown.cues.front().name = "Opening"; });
             }},
            {"a rundown added", [](app::ShowModel& m) { m.add_rundown(app::Rundown{app::ShotId::new_v4(), "Rundown 2", {}}); }},
            {"a rundown removed", [](app::ShowModel& m) { m.remove_rundown(0); }},
            {"the rundowns replaced", [](app::ShowModel& m) { m.set_rundowns({}); }},
            {"one shot renamed everywhere it is named", [this](app::ShowModel& m) {
                 // The id is read from the fixture's model, not from m, and names the same shot in
                 // both. The id it is changed to is new, so nothing else in the show can have it.
                 m.point_at(at(0, 0).id, app::ShotId::new_v4());
             }},
        };
    }
};

TEST_F(Revision, EveryChangeOfTheContentMovesIt) {
    for (const auto& change : content_changes()) {
        SCOPED_TRACE(change.what);
        // Each change starts from the same show, in a model of its own.
        auto own = fresh_copy();
        auto& fresh = own->model;
        // Read after the copy is filled, because filling it moves the revision too. The check asks
        // for a different value and says nothing about its direction.
        const auto before = fresh.revision();
        change.run(fresh);
        EXPECT_NE(fresh.revision(), before);
    }
}

// The model finds shots from an index it keeps: after any change, each shot is found where it
// now is, as a walk through the rows finds it, and a shot that left is found nowhere.
TEST_F(Revision, AShotIsFoundWhereItIsAfterEveryChange) {
    for (const auto& change : content_changes()) {
        SCOPED_TRACE(change.what);
        auto own = fresh_copy();
        auto& m = own->model;
        std::vector<app::ShotId> ids;
        for (const auto& row : m.layers)
            for (const auto& shot : row.shots) ids.push_back(shot.id);
        // Looking each shot up before the change makes sure an index exists that could go stale.
        // Without it, an index first built after the change would be right in any case and the
        // test would prove nothing.
        for (const auto& id : ids) ASSERT_TRUE(m.find_shot(id));  // the index made before the change
        change.run(m);
        // Adds the shots that are there now to those from before. Shots that left stay in the list
        // and must be found nowhere, new ones must be found, and those listed twice are just
        // checked twice.
        for (const auto& row : m.layers)
            for (const auto& shot : row.shots) ids.push_back(shot.id);
        for (const auto& id : ids) {
            // The expected answers come from a plain walk: the first position within each row, and
            // the first row that has the shot.
            std::optional<std::pair<std::size_t, std::size_t>> first;
            for (std::size_t r = 0; r < m.layers.size(); ++r) {
                std::optional<std::size_t> in_row;
                for (std::size_t i = 0; i < m.layers[r].shots.size(); ++i)
                    if (m.layers[r].shots[i].id == id && !in_row) in_row = i;
                // Asked for each row, so an index that still names the old row after a move fails
                // here even when find_shot is right.
                EXPECT_EQ(m.shot_index_in_row(r, id), in_row) << "row " << r;
                if (in_row && !first) first = std::pair{r, *in_row};
            }
            EXPECT_EQ(m.find_shot(id), first);
            // Compares addresses, so the lookup must give the shot in the row itself and not an
            // equal copy. For a shot that left, the answer must be null.
            EXPECT_EQ(m.shot_by_id(id), first ? &m.layers[first->first].shots[first->second] : nullptr);
        }
    }
}

TEST_F(Revision, AReadASelectionOrAChangeToWhatIsThereLeavesItPut) {
    // These come in two kinds: operations that do not touch the content, such as lookups,
    // selection and staging, and setters that are given what is already there. The second kind
    // requires the model to compare before it counts a change, as a panel may hand back its copy
    // without having edited it.
    const std::vector<Step> keeps = {
        {"lookups", [](app::ShowModel& m) {
             (void)m.find_shot(m.layers[0].shots[0].id);
             (void)m.shot_by_id(m.layers[0].shots[0].id);
             (void)m.all_shot_ids();
             (void)m.unique_shot_name("Host");
         }},
        {"a selection", [](app::ShowModel& m) { m.select_shot(0, 1); }},
        {"a change marked", [](app::ShowModel& m) { m.mark_changed(); }},
        {"staging", [](app::ShowModel& m) { m.put_in_preview(0, m.layers[0].shots[0].id); }},
        {"a shot's copy handed back unchanged", [](app::ShowModel& m) {
             app::edit_shot_copy(m, 0, 0, [](app::Shot&) {});
         }},
        {"a row handed back as it is", [](app::ShowModel& m) { m.update_layer(0, m.layers[0]); }},
        {"a position that names nothing", [](app::ShowModel& m) {
             m.update_shot(9, 9, app::Shot::make("Nowhere", show::SourceType::Title, ""));
         }},
        {"a shot no row holds", [](app::ShowModel& m) { m.update_shot(app::Shot::make("Stray", show::SourceType::Title, "")); }},
        {"the rows as they are", [](app::ShowModel& m) { m.update_layers(m.layers); }},
        {"a group no one has", [](app::ShowModel& m) { m.remove_group(app::ShotId::new_v4()); }},
        {"the groups and rundowns as they are", [](app::ShowModel& m) {
             m.set_layout_groups(m.layout_groups);
             m.set_rundowns(m.rundowns);
         }},
        {"the sound order as it is", [](app::ShowModel& m) {
             std::vector<std::uint64_t> ranks;
             // The ranks are one number for each row, in row order, so this hands back just what
             // the rows have.
             for (const auto& row : m.layers) ranks.push_back(row.audio_rank);
             m.set_audio_ranks(ranks);
         }},
        {"a name nothing uses pointed elsewhere", [](app::ShowModel& m) {
             m.point_at(app::ShotId::new_v4(), app::ShotId::new_v4());
         }},
    };
    // All steps run on the fixture's own model, one after the other, since none may change the
    // show. The revision is read anew before each, so that a failing step does not make the next
    // ones fail too.
    for (const auto& keep : keeps) {
        SCOPED_TRACE(keep.what);
        const auto before = model.revision();
        keep.run(model);
        EXPECT_EQ(model.revision(), before);
    }
}

// Two models never share a revision, so a keeper that sees an equal one knows it is the same show.
TEST_F(Revision, NoTwoModelsShareARevision) {
    testing_support::RecordingShotObs other_obs;
    RecordingServices other_services;
    app::ShowModel other{other_obs, other_services};
    // They differ before anything is put into the other model. Giving it the same rows afterwards
    // must not make them meet, so an equal revision never comes from two models that merely look
    // alike.
    EXPECT_NE(other.revision(), model.revision());
    other.set_layers(model.layers);
    EXPECT_NE(other.revision(), model.revision());
}

// A panel draws from references into the show while it hands back edited copies: a copy of the
// same length leaves each shot, row and cue where it was, with its new value; only a change of
// length moves them.
TEST_F(Revision, AnEditedCopyHandedBackLeavesWhatItHoldsInPlace) {
    // These references are taken once and read after each change below. If a setter replaced the
    // lists instead of assigning into them, they would point at freed memory.
    const app::Shot& guest = model.layers[0].shots[1];
    const app::Layer& first_row = model.layers[0];
    const app::Cue& cue = model.rundowns[0].cues[0];

    app::edit_layer_copy(model, 0, [](app::Layer& row) {
        row.folded = true;
        row.shots[1].name = "Guest, renamed";
    });
    EXPECT_EQ(guest.name, "Guest, renamed");
    // A change to two levels at once, a row's name and a shot inside it: both must be written in
    // place.
    auto rows = model.layers;
    rows[0].shots[1].volume = 0.25f;
    rows[0].name = "People";
    model.update_layers(rows);
    EXPECT_FLOAT_EQ(guest.volume, 0.25f);
    EXPECT_EQ(first_row.name_text(), "People");
    // The value alone could come from memory that is no longer the row's, so the address is
    // compared as well.
    EXPECT_EQ(&model.layers[0].shots[1], &guest);

    app::edit_cue_copy(model, cue.id, [](app::Cue& edited) { edited.name = "Opening"; });
    EXPECT_EQ(cue.name, "Opening");
    auto rundowns = model.rundowns;
    rundowns[0].name = "Evening";
    rundowns[0].cues[0].name = "Welcome";
    // The rundown and its cue change together, and the cue inside has to keep its place just like
    // the shots in a row.
    model.set_rundowns(rundowns);
    EXPECT_EQ(cue.name, "Welcome");
    EXPECT_EQ(&model.rundowns[0].cues[0], &cue);

    const auto shots_before = model.layers[0].shots.size();
    // This drops the very shot that guest refers to, so from here on that reference must not be
    // read; the check looks at the count alone.
    app::edit_layer_copy(model, 0, [](app::Layer& row) { row.shots.pop_back(); });
    EXPECT_EQ(model.layers[0].shots.size(), shots_before - 1) << "a shorter list is taken whole";
}

}  // namespace
}  // namespace show_model_test
