// Layouts of the operator's own and groups from layouts: saving a group's boxes (their order,
// replacing by name, nothing for a blank name or no boxes, a failed save changing nothing),
// deleting one, and making row groups from a chosen layout or a large template.
#include "app/build/build_desk.h"
#include "app/build/held_settings_hooks.h"
#include "app/show/edited_copies.h"
#include "app/build/saved_layouts.h"
#include "app/show/group_building.h"
#include "app/show/stacking.h"
#include "settings/app_settings.h"
#include "staging/fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the application's side of the build desk: it keeps what the desk says and decides
// whether a settings write succeeds. The settings the tests read through hooks.settings come from
// the base class.
class LayoutBuildHooks : public app::HeldSettingsBuildHooks {
public:
    std::vector<std::string> statuses;
    // The answer write_settings gives. A test sets it to false to act out a settings file that
    // can't be written, and back to true to show that the same request then goes through.
    bool save_works = true;
    // Counts attempts, failed ones included, so an unchanged count proves that no write was even
    // tried.
    int saves = 0;
    void set_status(const std::string& text) override { statuses.push_back(text); }
    bool write_settings() override {
        ++saves;
        return save_works;
    }
};

// Members are built in the order they are declared, so hooks has to stand above build, which is
// constructed with it. The model and the desk come from the staging fixture.
class SavedLayouts : public staging_test::StagingFixture {
protected:
    LayoutBuildHooks hooks;
    app::BuildDesk build{model, desk, hooks};

    // Hands back a reference into the model's own list. The tests below either stop using it
    // before another group is added or take an id or a copy from it.
    const app::LayoutGroup& only_group() {
        EXPECT_EQ(model.layout_groups.size(), 1u);
        return model.layout_groups.front();
    }
    // With nothing said yet this gives an empty text, so a missing message fails its comparison
    // instead of reading the back of an empty list.
    std::string last_status() const { return hooks.statuses.empty() ? "" : hooks.statuses.back(); }
};

// A full round trip: built-in layout to group, group to saved layout, saved layout to a second
// group, whose boxes are then compared with the saved ones by label and position.
TEST_F(SavedLayouts, ABuiltInLayoutBecomesARowGroupAndSavesBackAsTheSameBoxes) {
    plain_rows(1);
    const auto side_by_side = 4u;  // "Side by side" in chooser order
    // The layout is picked by its position in the chooser. Checking the name first makes a changed
    // chooser order fail here, not in the box checks further down.
    ASSERT_EQ(app::built_in_layout_at(side_by_side)->name, "Side by side");
    build.apply_layout_choice(app::LayoutSource::BuiltIn, side_by_side, std::nullopt);
    const auto& group = only_group();
    EXPECT_EQ(group.name, "Side by side");
    EXPECT_EQ(group.parts.size(), 2u);
    EXPECT_EQ(model.pinned_group(), group.id);
    EXPECT_EQ(last_status(), "Side by side: choose what goes in each box, on its tile.");

    // The blanks are typed on purpose: "  Two up " has to be kept as "Two up", or the second save
    // below would not match it and would add another entry.
    build.save_group_as_layout(group.id, "  Two up ");
    ASSERT_EQ(hooks.settings.my_layouts.size(), 1u);
    const auto& saved = hooks.settings.my_layouts[0];
    EXPECT_EQ(saved.name, "Two up");
    ASSERT_EQ(saved.boxes.size(), 2u);
    EXPECT_EQ(saved.boxes[0].label, "Left");
    // A rect holds x, y, width and height as fractions of the frame, so the right-hand box of two
    // starts at 0.5.
    EXPECT_NEAR(saved.boxes[1].rect[0], 0.5f, 1e-4);
    // A save that worked also turns the chooser to Mine. The failed save in a later test leaves it
    // on General.
    EXPECT_EQ(hooks.settings.layout_set, show::LayoutSet::Mine);
    EXPECT_EQ(last_status(), "Layout \"Two up\" saved (2 boxes): CHOOSE A LAYOUT › Mine, in any show.");
    // The same name again replaces the entry: the list stays at one and the message says "saved
    // again".
    build.save_group_as_layout(group.id, "Two up");
    EXPECT_EQ(hooks.settings.my_layouts.size(), 1u);
    EXPECT_EQ(last_status(), "Layout \"Two up\" saved again (2 boxes), in CHOOSE A LAYOUT › Mine.");

    // The saved layout on a new row gives the same boxes.
    build.apply_layout_choice(app::LayoutSource::Mine, 0, model.layers.size());
    ASSERT_EQ(model.layout_groups.size(), 2u);
    const auto& again = model.layout_groups.back();
    EXPECT_EQ(again.name, "Two up");
    ASSERT_EQ(again.parts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // A part holds its shot's id, not its position, so the row and index are looked up each
        // time before the shot is read.
        const auto at = app::find_shot(model.layers, *again.parts[i].shot);
        ASSERT_TRUE(at);
        const auto& shot = model.layers[at->row].shots[at->index];
        EXPECT_EQ(shot.box_label, saved.boxes[i].label);
        // The placement is turned into fractions of a 1920 by 1080 frame, which lets it be
        // compared with the saved rect whatever kind of placement the new shot was given.
        const auto r = show::normalised_rect(shot.placement, 1920, 1080);
        EXPECT_NEAR(r.x, saved.boxes[i].rect[0], 1e-4);
        EXPECT_NEAR(r.w, saved.boxes[i].rect[2], 1e-4);
    }
}

TEST_F(SavedLayouts, BoxesComeInCustomOrderAndBlankOrEmptySavesNothing) {
    plain_rows(1);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 7, std::nullopt);  // "Three across"
    const auto& group = only_group();
    std::vector<std::string> labels;
    for (const auto& part : group.parts) {
        const auto at = app::find_shot(model.layers, *part.shot);
        labels.push_back(*model.layers[at->row].shots[at->index].box_label);
    }
    // Pins the part order before any custom order is set. Without this, the "3", "1", "2" expected
    // below would not prove that the custom order moved anything.
    ASSERT_EQ(labels, (std::vector<std::string>{"1", "2", "3"}));
    // "3" first; "1" and "2" keep their part order.
    for (const auto& part : group.parts) {
        const auto at = app::find_shot(model.layers, *part.shot);
        const app::Shot& shot = model.layers[at->row].shots[at->index];
        app::edit_shot_copy(model, shot.id, [&](app::Shot& edited) {
            // Lower numbers come first: -1 puts "3" ahead of the two at 5. Those two tie, so the
            // sort has to be stable to leave "1" before "2".
            edited.custom_order = shot.box_label == "3" ? -1 : 5;
        });
    }
    build.save_group_as_layout(group.id, "Across");
    ASSERT_EQ(hooks.settings.my_layouts.size(), 1u);
    std::vector<std::string> saved;
    for (const auto& box : hooks.settings.my_layouts[0].boxes) saved.push_back(box.label);
    EXPECT_EQ(saved, (std::vector<std::string>{"3", "1", "2"}));

    // The count is taken first because a blank name must add no message at all, and looking at the
    // last status alone could not show that.
    const auto statuses = hooks.statuses.size();
    build.save_group_as_layout(group.id, "   ");
    EXPECT_EQ(hooks.statuses.size(), statuses) << "a blank name closes silently";
    build.make_empty_group(0);
    const auto empty = model.layout_groups.back().id;
    EXPECT_EQ(model.pinned_group(), empty);
    // Unlike a blank name, a group without boxes is answered with a message. The list still holds
    // the one layout saved earlier.
    build.save_group_as_layout(empty, "Nothing");
    EXPECT_EQ(last_status(), "This group has no boxes to save yet.");
    EXPECT_EQ(hooks.settings.my_layouts.size(), 1u);
}

// Failed writes and indexes out of range are tried in turn against one group, and each time the
// settings in memory must still match what was last written.
TEST_F(SavedLayouts, AFailedSaveOrAnIndexPastTheEndChangesNothing) {
    plain_rows(1);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 0, std::nullopt);
    const auto id = only_group().id;
    hooks.save_works = false;
    build.save_group_as_layout(id, "Full");
    // The new entry and the switch to Mine both depend on the write: after a failure the list is
    // empty and the chooser's set is where it was.
    EXPECT_TRUE(hooks.settings.my_layouts.empty());
    EXPECT_EQ(hooks.settings.layout_set, show::LayoutSet::General);
    EXPECT_EQ(last_status(), "Layout \"Full\" not saved: the settings file could not be written.");
    hooks.save_works = true;
    build.save_group_as_layout(id, "Full");
    ASSERT_EQ(hooks.settings.my_layouts.size(), 1u);
    // Mine holds one layout, so 1 is the first index past its end, and 3 and 99 lie further out.
    // None of the three calls may try a write or make a group.
    const auto saves = hooks.saves;
    build.delete_saved_layout(1);
    build.apply_layout_choice(app::LayoutSource::Mine, 3, std::nullopt);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 99, std::nullopt);
    EXPECT_EQ(hooks.saves, saves);
    EXPECT_EQ(model.layout_groups.size(), 1u);
    hooks.save_works = false;
    build.delete_saved_layout(0);
    EXPECT_EQ(hooks.settings.my_layouts.size(), 1u) << "the list stays as the file has it";
    hooks.save_works = true;
    // The same delete that failed a moment ago now goes through, which shows that the failure left
    // the entry whole and still deletable.
    build.delete_saved_layout(0);
    EXPECT_TRUE(hooks.settings.my_layouts.empty());
    EXPECT_EQ(last_status(), "Layout \"Full\" deleted from Mine. Groups made with it stay.");
}

// Puts 25 boxes through new_group_from_layout on a show whose one row is called "Live guests",
// then checks how many parts were made, which row they went to and what they are called.
TEST_F(SavedLayouts, ALargeTemplateGetsTwentyPartsAndPeopleBoxesKeepTheirNames) {
    plain_rows(1);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.name = "Live guests"; });
    settings::SavedLayout big{"Wall", {}};
    for (int i = 0; i < 25; ++i) {
        settings::SavedBox box;
        box.label = i == 0 ? "GM" : "Tile";
        box.job = i == 0 ? settings::BoxJob::Camera : settings::BoxJob::Any;
        // Each box is 0.04 wide and starts where the one before ends, so the 25 fill the width
        // exactly: the last starts at 0.96.
        box.rect = {0.04f * static_cast<float>(i), 0, 0.04f, 0.04f};
        big.boxes.push_back(box);
    }
    add(0, "GM");  // a shot already named like the camera box
    // The layout is handed over directly, so it need not be among the saved ones in the settings.
    build.new_group_from_layout(big, false, std::nullopt, std::nullopt);
    const auto& group = only_group();
    // Boxes past the twentieth are left out. The first is kept, as its name "GM" below shows.
    EXPECT_EQ(group.parts.size(), 20u);
    EXPECT_NE(group.layer, 0u) << "the Live guests row is never used";
    std::vector<std::string> names;
    for (const auto& part : group.parts) {
        const auto at = app::find_shot(model.layers, *part.shot);
        names.push_back(model.layers[at->row].shots[at->index].name);
    }
    // Row 0 already has a shot called "GM", yet the camera box keeps that name too. The boxes
    // labelled "Tile" are treated differently: two of them may not end up with the same name.
    EXPECT_EQ(names[0], "GM") << "a camera's place keeps its label";
    EXPECT_NE(names[1], names[2]) << "other boxes get names of their own";
}

// Builds a layout with one named guest box whose band has a colour and place of its own, then
// finds the band that was made and compares both.
TEST_F(SavedLayouts, ANamedBoxsBandComesBackWithItsOwnBacking) {
    plain_rows(1);
    settings::SavedLayout layout{"Interview", {}};
    settings::SavedBox guest;
    guest.label = "Guest";
    guest.job = settings::BoxJob::Guest;
    guest.rect = {0.5f, 0, 0.5f, 1};
    guest.named = true;
    settings::SavedBand band;
    band.place = {0.1f, 0.8f, 0.8f, 0.15f};
    band.banner = show::BannerLook{show::BannerBg::Color, {200, 30, 30}, 0.5f, 0.3f};
    guest.band = band;
    layout.boxes.push_back(guest);
    build.new_group_from_layout(layout, false, std::nullopt, std::nullopt);
    const auto box = *only_group().parts.front().shot;
    const app::Shot* made = nullptr;
    // A name band is a shot of its own, tied to its box by band_of. The search goes through every
    // row, so it doesn't depend on where the band was put.
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (shot.band_of == box) made = &shot;
    ASSERT_TRUE(made) << "the box is named";
    EXPECT_EQ(made->banner, band.banner);
    EXPECT_EQ(made->banner_band, band.place);
}

// A layout lists its boxes back to front, so the layout card's BOTTOM..TOP and the scene's
// stacking both follow it: a PiP sits over the main picture, the players over the table.
TEST_F(SavedLayouts, ALayoutsLaterBoxesStackInFrontOfItsEarlierOnes) {
    struct Case {
        std::size_t layout;
        std::vector<std::string> back_to_front;
    };
    // Each entry gives a layout's position in the chooser and the labels it must list, the
    // rearmost first.
    const std::vector<Case> cases{
        {1, {"Main", "PiP 1"}},
        {3, {"Main", "PiP 1", "PiP 2", "PiP 3"}},
        {6, {"Main", "Side"}},
        {9, {"Background", "Map", "GM", "Player 1", "Player 2", "Player 3", "Player 4", "Chat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(app::built_in_layout_at(c.layout)->name));
        // The row index equal to the number of rows asks for a new row, so the cases don't share
        // one, and the group just made is the last in the list.
        build.apply_layout_choice(app::LayoutSource::BuiltIn, c.layout, model.layers.size());
        const auto& group = model.layout_groups.back();
        std::vector<std::string> listed;
        for (const auto& box : app::box_labels(model, group.id, group.id)) {
            const auto index = model.group_part_shot_index(group.id, box.row);
            if (index && !model.layers[box.row].shots[*index].band_of) listed.push_back(box.label);  // name bands aside
        }
        EXPECT_EQ(listed, c.back_to_front);
        std::vector<app::StackingKey> keys;
        for (const auto& part : group.parts) {
            const auto at = app::find_shot(model.layers, *part.shot);
            ASSERT_TRUE(at);
            // Bands are skipped here as well, so that the keys line up with the layout's own boxes
            // and a band's place in the stack can't upset the comparison.
            if (model.layers[at->row].shots[at->index].band_of) continue;
            keys.push_back(app::stacking_key(model.layers, model.layers[at->row], &model.layers[at->row].shots[at->index]));
        }
        // Each box is compared with the one before it. The order is strict: two boxes with equal
        // keys would fail, since neither is less than the other.
        for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_TRUE(app::stacking_less(keys[i - 1], keys[i])) << i;
    }
}

TEST_F(SavedLayouts, ARenamedGroupTakesTheTrimmedNameAndABlankOneChangesNothing) {
    plain_rows(1);
    build.make_empty_group(0);
    const auto id = only_group().id;
    struct Case {
        std::string typed;
        std::string name;
    };
    // The cases build on each other. The first sets "Interview", and the two blank names after it
    // must leave exactly that in place.
    for (const auto& c : {Case{"  Interview ", "Interview"}, Case{"   ", "Interview"}, Case{"", "Interview"},
                          Case{"Panel", "Panel"}}) {
        build.rename_group(id, c.typed);
        EXPECT_EQ(only_group().name, c.name) << "'" << c.typed << "'";
    }
    build.rename_group(app::ShotId{}, "Nobody");  // a group gone since: nothing happens
    EXPECT_EQ(only_group().name, "Panel");
}

// layout_place_of_shot looks for the layout with the group's name, then for the box with the
// shot's label in it. Each case changes one shot or the group's name and checks the place found,
// or that there is none.
TEST_F(SavedLayouts, AFullScreenBoxFindsItsPlaceInTheLayoutItsGroupIsNamedAfter) {
    plain_rows(1);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 4, std::nullopt);  // "Side by side"
    const auto group_id = only_group().id;
    const auto right_id = *only_group().parts[1].shot;
    // A saved layout of the same name adds a box the built-in one lacks.
    settings::SavedLayout extra;
    // The name is the same as the built-in layout's, so finding "Logo" proves that the search goes
    // on to the saved layout when the built-in one has no such box.
    extra.name = "Side by side";
    settings::SavedBox logo;
    logo.label = "Logo";
    logo.rect = {0.8f, 0.05f, 0.15f, 0.1f};
    extra.boxes.push_back(logo);
    hooks.settings.my_layouts.push_back(extra);
    struct Case {
        const char* what;
        std::function<void(app::Shot&)> change;
        std::string group_name = "Side by side";
        std::optional<show::Placement> place;
    };
    // The second box of "Side by side": the right half of the frame, from 0.5 to the edge at full
    // height.
    const show::Placement right = show::Placement::Custom{0.5f, 0, 0.5f, 1};
    const Case cases[] = {
        {"full screen", [](app::Shot& s) { s.placement = show::Placement::Fullscreen{}; }, "Side by side", right},
        {"its name, without a box label",
         [](app::Shot& s) {
             s.placement = show::Placement::Fullscreen{};
             // With the label gone, the shot's name is what has to match the layout's box.
             s.box_label.reset();
             s.name = "Right";
         },
         "Side by side", right},
        {"a box only the saved layout has",
         [](app::Shot& s) {
             s.placement = show::Placement::Fullscreen{};
             s.box_label = "Logo";
         },
         "Side by side", show::Placement::Custom{0.8f, 0.05f, 0.15f, 0.1f}},
        {"a placement of its own", [](app::Shot&) {}, "Side by side", std::nullopt},
        {"a seat",
         [](app::Shot& s) {
             s.placement = show::Placement::Fullscreen{};
             // The shot already carries the box it goes back to, so no place is looked up from the
             // layout for it.
             s.seat = show::Placement::Custom{0, 0, 0.3f, 0.3f};
         },
         "Side by side", std::nullopt},
        {"a renamed group", [](app::Shot& s) { s.placement = show::Placement::Fullscreen{}; }, "Our two", std::nullopt},
    };
    for (const auto& c : cases) {
        auto at = app::find_shot(model.layers, right_id);
        ASSERT_TRUE(at);
        // Kept so that the shot can be put back at the end of the round and each case starts from
        // the same half-frame box. The group's name needs no such step, as each case sets its own.
        const auto kept = model.layers[at->row].shots[at->index];
        app::edit_shot_copy(model, at->row, at->index, c.change);
        app::edit_group_copy(model, group_id, [&](app::LayoutGroup& edited) { edited.name = c.group_name; });
        EXPECT_EQ(app::layout_place_of_shot(model, at->row, at->index, hooks.settings.my_layouts), c.place) << c.what;
        model.update_shot(at->row, at->index, kept);
    }
    EXPECT_FALSE(app::layout_place_of_shot(model, 0, 99, hooks.settings.my_layouts)) << "no such shot";
}

}  // namespace

// Plays OBS's side by hand: one created event for each box, with the waiting group checked after
// each.
TEST_F(SavedLayouts, ANewGroupWaitsForOBSToMakeItsBoxesBeforeItIsStaged) {
    plain_rows(1);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 4, std::nullopt);  // "Side by side"
    // Taken as a copy, because the events handled below change the model while the group's parts
    // are still being read.
    const auto group = only_group();
    ASSERT_EQ(group.parts.size(), 2u);
    EXPECT_EQ(model.group_to_stage_when_created(), group.id) << "its boxes are not in OBS yet";
    EXPECT_FALSE(build.group_staging(group).in_preview);
    // OBS reports the boxes made, one after the other: the group is staged after the last.
    obs::ItemId item = 100;
    for (std::size_t i = 0; i < group.parts.size(); ++i) {
        obs::ui_event::ShotCreated created;
        created.shot = group.parts[i].shot->bytes;
        // Each event uses two item numbers, so the first box gets 100 and 101 and the second 102
        // and 103.
        created.item_a = item++;
        created.item_b = item++;
        obs::UiEvent event = created;
        bool push = false;
        desk.handle_event(event, push);
        // With two boxes the group still waits after the first event, as 1 is less than 2, and no
        // longer waits after the second.
        EXPECT_EQ(model.group_to_stage_when_created().has_value(), i + 1 < group.parts.size()) << i;
    }
    EXPECT_TRUE(build.group_staging(group).in_preview);
}
