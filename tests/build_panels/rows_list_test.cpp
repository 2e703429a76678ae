// The rows list: which rows it lists and in which order and colour, the row header and its menu,
// the shot tiles (picks, clicks, badges), group tiles, and picking a layout in the header.
#include "app/build/build_desk.h"
#include "app/build/held_settings_hooks.h"
#include "app/show/edited_copies.h"
#include "app/build/new_group_popup.h"
#include "app/build/rows_header_requests.h"
#include "app/build/rows_list_rules.h"
#include "app/build/rows_panel.h"
#include "app/build/saved_layouts.h"
#include "app/show/box_content.h"
#include "app/show/group_building.h"
#include "app/build/rows_list.h"
#include "app/ui/show_dialogs.h"
#include "app/build/layer_delete_dialog.h"
#include "app/ui/widgets.h"
#include "picture_panels/panel_frames.h"
#include "settings/app_settings.h"
#include "staging/fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

namespace {

using picture_panels_test::PanelFrames;

// Records what the list tells its host: the status texts, and the named places it drew with their
// boxes. The base class holds the settings, so tests can read and change saved layouts through
// build_hooks.settings.
class RowsListStatusHooks : public app::HeldSettingsBuildHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text) override { statuses.push_back(text); }
    // note_anchor is const in the hooks' interface, so the records it adds to have to be mutable.
    // They are never cleared by themselves: a test that asks about certain frames only must clear
    // them first.
    mutable std::vector<std::string> anchors;
    mutable std::vector<std::pair<std::string, app::AnchorRect>> anchor_boxes;
    void note_anchor(const std::string& name, app::AnchorRect box, bool) const override {
        anchors.push_back(name);
        anchor_boxes.emplace_back(name, box);
    }
};

// Draws the rows list alone and leaves its requests in the fixture. Unlike the header's fixture,
// this one carries nothing out: a test that needs a selection or a staging to happen calls
// build.carry_out(requests) before the next frame, which empties them. Some clicks do change the
// model while drawing, such as adding a sound row or choosing a layout.
class RowsListPanel : public staging_test::StagingFixture {
protected:
    RowsListStatusHooks build_hooks;
    app::BuildDesk build{model, desk, build_hooks};
    app::ui::RowsListInputs inputs;
    app::RowsPanelRequests requests;
    PanelFrames frames{[this] {
        requests = {};
        app::ui::rows_list(build, inputs, requests);
    }};

    const app::Layer& layer(std::string name) {
        // push_layer makes the row, and update_layer then replaces it with a fresh Layer that has
        // only the name, so nothing the model gave the new row is left to sway the test.
        model.push_layer();
        const auto row = model.layers.size() - 1;
        app::Layer l;
        l.name = std::move(name);
        model.update_layer(row, l);
        return model.layers.back();
    }
    // A row named so and changed as given.
    template <class Change>
    const app::Layer& layer(std::string name, Change&& change) {
        // The other overload puts the new row last, which is why the change can be applied at
        // size() - 1.
        layer(std::move(name));
        app::edit_layer_copy(model, model.layers.size() - 1, std::forward<Change>(change));
        return model.layers.back();
    }
    // "Host + 2 Guest PIP" applied, a camera on each row that plays one of its parts (Guests 3
    // and 4 have no box in it), and the whole-layout group of them.
    const app::LayoutGroup& host_and_two_guests() {
        // Starts from the default rows, so the rows that play the layout's parts come from
        // applying the layout and not from what a test had before.
        model.set_layers(app::ShowModel::default_layers());
        model.apply_guest_layout_by_index(*app::guest_layout_index("Host + 2 Guest PIP"));
        std::vector<std::pair<show::LayoutPart, std::size_t>> parts;
        for (std::size_t r = 0; r < model.layers.size(); ++r)
            if (auto played = model.layer_layout_part(r); played && !played->name_band && model.layers[r].shots.empty()) {
                if (auto* guest = std::get_if<show::LayoutPart::Guest>(&played->part.value); guest && guest->number > 2)
                    continue;
                add(r, "Cam " + std::to_string(r), show::SourceType::Camera);
                // Kept in row order with the row each part was filled in, so the group's parts
                // follow the rows. Tests rely on this when they take parts[0] and parts[1].
                parts.push_back({played->part, r});
            }
        return add_group("Host + 2 Guest PIP", 0, parts);
    }
    // The layout card's title word, which is no row's chip.
    static bool is_card_title_word(const std::string& label) {
        for (const auto* word : {"PICTURE", "Shot", "Group", "Layout group", "Layout"})
            if (label == word) return true;
        return false;
    }
    // Build's own editing of a cue whose picture the layout card shows.
    void building_a_cue() {
        // first_cue is an optional with three meanings: true for the first cue, false for a later
        // one, empty when no cue of the rundown is being built. In that last case the list draws
        // nothing, so it must be set along with cue_building.
        inputs.cue_building = true;
        inputs.first_cue = true;
        inputs.cue_has_picture = true;
    }
    // Right-clicks an item and draws the menu it opens.
    void right_click(const std::string& label) {
        // The press is handed to the item in the first frame and opens the menu; the second frame
        // draws the menu's entries, so they can be looked up afterwards.
        frames.drawn.right_press.insert(label);
        frames.frame();
        frames.frame();
    }
    std::vector<std::string> chips() {
        std::vector<std::string> out;
        // Keeps the texts that belong to rows. The sound sign, the line of an empty layout card
        // and the card's title words are texts too and would otherwise mix with the tags.
        for (const auto& item : frames.drawn.items)
            if (item.kind == "text" && !item.label.empty() && item.label != "🎵" && !item.label.starts_with("Nothing up") &&
                !is_card_title_word(item.label))
                out.push_back(item.label);
        return out;
    }
};

TEST_F(RowsListPanel, BadgeRowFirstPlainRowsInPaletteOrderSoundRowLast) {
    model.set_layers({});
    layer("Sound", [](app::Layer& l) { l.audio = true; });
    layer("Layer 2");
    layer("Badges", [](app::Layer& l) { l.badge = true; });
    layer("Layer 4");
    layer("Live guests");
    layer("More badges", [](app::Layer& l) { l.badge = true; });
    layer("Layer 7");
    // The rows were added as sound, plain, badge, plain, plain, badge, plain. Sorted for display
    // they are the badge rows 2 and 5, then the plain rows 1, 3, 4 and 6, then sound row 0; within
    // each kind the model's order is kept.
    EXPECT_EQ(app::rows_display_order(model.layers), (std::vector<std::size_t>{2, 5, 1, 3, 4, 6, 0}));
    app::RowsListView view;
    EXPECT_EQ(app::listed_rows(model.layers, app::rows_display_order(model.layers), view, 2), (std::vector<std::size_t>{2, 1, 3, 6, 0}))
        << "one badge row stands for both; Live guests is never listed";
    EXPECT_TRUE(app::listed_rows(model.layers, app::rows_display_order(model.layers), view, 0).empty());
    // Palette by the plain rows before it (badge rows count as colour rows but not as plain ones).
    const auto blue = app::row_palette[0].rgb, mauve = app::row_palette[4].rgb, peach = app::row_palette[6].rgb;
    using K = app::RowColour::Kind;
    // The place among the plain rows picks the colour, but isn't the palette index itself: the
    // first to fourth plain rows, 1, 3, 4 and 6, take entries 0, 4, 6 and 2.
    EXPECT_EQ(app::row_colour(model.layers, 1), (app::RowColour{K::Palette, blue}));
    EXPECT_EQ(app::row_colour(model.layers, 3), (app::RowColour{K::Palette, mauve}));
    EXPECT_EQ(app::row_colour(model.layers, 6), (app::RowColour{K::Palette, app::row_palette[2].rgb}))
        << "Live guests is a plain row and takes its place in the palette";
    EXPECT_EQ(app::row_colour(model.layers, 0).kind, K::None);
    // A colour of the row's own replaces only that row's entry. The row still counts as a plain
    // row, so those after it don't move up in the palette.
    app::edit_layer_copy(model, 3, [&](app::Layer& layer_copy) { layer_copy.color = show::Rgb{1, 2, 3}; });
    EXPECT_EQ(app::row_colour(model.layers, 3), (app::RowColour{K::Explicit, {1, 2, 3}}));
    EXPECT_EQ(app::row_colour(model.layers, 4), (app::RowColour{K::Palette, peach}))
        << "the next plain row keeps the colour of its place";
    // The version for all rows must agree with the one for a single row, in every case set up
    // above: explicit, palette and none.
    const auto all = app::row_colours(model.layers);
    ASSERT_EQ(all.size(), model.layers.size());
    for (std::size_t r = 0; r < all.size(); ++r) EXPECT_EQ(all[r], app::row_colour(model.layers, r)) << "row " << r;
    // The tags count plain rows the way the colours do, including the unlisted Live guests row. It
    // is the third, so the list goes from G2 to G4.
    frames.frame();
    // Each row's tag, and the sound row's own name.
    EXPECT_EQ(chips(), (std::vector<std::string>{"B1", "G1", "G2", "G4", "A1", "Sound"}));
}

TEST_F(RowsListPanel, CueBuildingListsTheSoundRowAndOnTheFirstCueTheBadgeRow) {
    model.set_layers({});
    layer("Layer 1");
    inputs.cue_building = true;
    inputs.first_cue = true;
    inputs.cue_has_picture = true;  // the layout card, not the picture chooser
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("+ Add a badge or logo"));
    EXPECT_TRUE(frames.drawn.has("+ Add music or a sound"));
    EXPECT_FALSE(frames.drawn.has("1")) << "picture rows are built in the layout card";
    inputs.first_cue = false;
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("+ Add a badge or logo"));
    frames.frame({"+ Add music or a sound"});
    // The size is read without carry_out having been called: this button changes the model while
    // it is drawn, so no request is left to run.
    ASSERT_EQ(model.layers.size(), 2u);
    EXPECT_TRUE(model.layers[1].audio) << "the button adds its row at once";
    frames.frame();
    EXPECT_EQ(chips(), (std::vector<std::string>{"AUDIO"}));
    EXPECT_FALSE(frames.drawn.has("+ Add music or a sound"));
    inputs.first_cue.reset();
    frames.frame();
    EXPECT_TRUE(frames.drawn.items.empty()) << "no cue of the rundown is being built";
}

TEST_F(RowsListPanel, HeaderShowsANameOnlyWhenGivenAndTheGroupLabel) {
    plain_rows(3);
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.name = "Desk"; });
    // A group called "Show Lower Third" is shortened to "🏷 Show" on the row, while a group called
    // "Panel" is shown in full.
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Show Lower Third"; });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Desk"));
    EXPECT_FALSE(frames.drawn.has("Layer 1")) << "an automatic name shows only its chip";
    EXPECT_TRUE(frames.drawn.has("🏷 Show"));
    app::edit_layer_copy(model, 2, [&](app::Layer& layer_copy) { layer_copy.group = "Panel"; });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("🏷 Panel"));
    build.filter_rows("Panel");
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("🏷 Panel")) << "a filtered view names no group";
}

TEST_F(RowsListPanel, RowMenuNameAndGroupFieldsLeaveAChangeOnlyWhenTyped) {
    plain_rows(1);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.group = "Panel"; });
    frames.frame();
    frames.frame({"⚙"});
    EXPECT_FALSE(requests.rename_layer) << "an untouched field changes nothing";
    EXPECT_FALSE(requests.set_layer_group);
    // Two levels of optional: no value in set_layer_group means the field was left alone, while a
    // pair whose second part is empty means the row is to leave its group. Mixing the two up would
    // clear groups whenever the menu is opened.
    struct Case {
        const char* typed;
        std::optional<std::string> group;
    };
    const Case cases[] = {{"Band", "Band"}, {"   ", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Assigning the whole map drops earlier typing, so each round types into this one field
        // and no name change can come along with it.
        frames.drawn.type = {{"Group:", c.typed}};
        frames.frame({"⚙"});
        ASSERT_TRUE(requests.set_layer_group);
        EXPECT_EQ(requests.set_layer_group->first, 0u);
        EXPECT_EQ(requests.set_layer_group->second, c.group) << "blank is no group, not a group of spaces";
    }
    frames.drawn.type = {{"Name:", "Desk"}};
    frames.frame({"⚙"});
    ASSERT_TRUE(requests.rename_layer);
    EXPECT_EQ(*requests.rename_layer, (std::pair<std::size_t, std::string>{0, "Desk"}));
}

TEST_F(RowsListPanel, RowMenuOfAPlainRowHasNoColoursAndASingleLayerCannotBeDeleted) {
    plain_rows(2);
    frames.frame();
    frames.frame({"⚙"});
    EXPECT_TRUE(frames.drawn.has("✕ Delete Layer"));
    EXPECT_FALSE(frames.drawn.has("⬆ Bring to Front"));
    EXPECT_FALSE(frames.drawn.has("Blue"));
    frames.frame({"✕ Delete Layer"});
    EXPECT_EQ(requests.delete_layer, 0u);
    // One sound row in place of the two plain ones shows both differences at once: being the only
    // row takes away its deletion, and being a sound row brings the colours and the stack moves.
    plain_rows(1);
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.audio = true; });
    frames.frame({"⚙"});
    EXPECT_FALSE(frames.drawn.has("✕ Delete Layer"));
    EXPECT_TRUE(frames.drawn.has("⬆ Bring to Front"));
    frames.frame({"Mauve"});
    ASSERT_TRUE(requests.set_layer_color);
    EXPECT_EQ(requests.set_layer_color->second, app::row_palette[4].rgb);
}

TEST_F(RowsListPanel, ClickingATileStagesItAndAgainTakesItOutOfPreview) {
    plain_rows(1);
    add(0, "Wide");
    frames.frame({"▶ Wide"});
    EXPECT_EQ(requests.stage_shot, (app::RowShot{0, 0}));
    EXPECT_EQ(requests.select_shot, (app::RowShot{0, 0}));
    // With the shot in Preview the tile's mark changes from ▶ to 🟢. The same click now asks to
    // unstage the row instead of staging the shot, while the shot is selected either way.
    model.put_in_preview(0, id(0, 0));
    frames.frame({"🟢 Wide"});
    EXPECT_FALSE(requests.stage_shot);
    EXPECT_EQ(requests.unstage_preview_row, 0u);
    EXPECT_EQ(requests.select_shot, (app::RowShot{0, 0}));
    // The mute badge of a shot that sounds neither selects nor stages it.
    add(0, "Clip", show::SourceType::Video);
    frames.frame({"🔊"});
    // The badge lies over the tile, so one click could reach both. Only the mute may be asked for:
    // staging a shot by muting it would change Preview without the operator wanting it.
    EXPECT_EQ(requests.toggle_mute, (app::RowShot{0, 1}));
    EXPECT_FALSE(requests.select_shot);
    EXPECT_FALSE(requests.stage_shot);
}

TEST_F(RowsListPanel, ScrollingWordsOnAnObsWithoutABrowserSourceSaySoOnTheirTile) {
    plain_rows(1);
    add(0, "Lyrics", show::SourceType::ScrollText);
    add(0, "Title", show::SourceType::Title);
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("⚠")) << "OBS has one, or hasn't said";
    inputs.no_browser_source = true;
    frames.frame();
    // The hovers of all warning marks are gathered, so a second mark, on the Title tile for
    // instance, would make the list longer and fail the comparison.
    std::vector<std::string> hovers;
    for (const auto& item : frames.drawn.items)
        if (item.label == "⚠") hovers.push_back(item.hover);
    EXPECT_EQ(hovers, (std::vector<std::string>{"This OBS has no browser source: scrolling words can't be shown."}))
        << "the scrolling text's tile only";
}

// A shot OBS didn't make says why on its tile, in a row and as a part of a cue's picture, and
// loses the mark once OBS makes it.
TEST_F(RowsListPanel, AShotOBSDidntMakeSaysWhyOnItsTile) {
    // The shot holds only the reason, "this OBS has no browser source"; the tile adds the words
    // before it and the full stop.
    const std::string said = "OBS didn't make this shot: this OBS has no browser source.";
    auto marks = [&] {
        std::vector<std::string> hovers;
        for (const auto& item : frames.drawn.items)
            if (item.label == "⚠") hovers.push_back(item.hover);
        return hovers;
    };
    plain_rows(1);
    add(0, "Page", show::SourceType::BrowserSource);
    add(0, "Logo", show::SourceType::Image);
    const app::Shot& page = model.layers[0].shots[0];
    // A shot with neither of its two items isn't in OBS yet. That alone is no failure: without a
    // refusal text it counts as still being made and gets no mark.
    app::edit_shot_copy(model, page.id, [&](app::Shot& edited) { edited.item_a.reset(); });
    app::edit_shot_copy(model, page.id, [&](app::Shot& edited) { edited.item_b.reset(); });
    frames.frame();
    EXPECT_TRUE(marks().empty()) << "still being made";
    app::edit_shot_copy(model, page.id, [&](app::Shot& edited) {
        edited.obs_refusal = "this OBS has no browser source";
    });
    model.update_shot(0, 0, page);
    frames.frame();
    EXPECT_EQ(marks(), (std::vector<std::string>{said}));
    // The refusal text is still in the shot here. Having an item again is what takes the mark
    // away, so an old reason can't outlive the shot being made.
    app::edit_shot_copy(model, page.id, [&](app::Shot& edited) { edited.item_a = 4; });
    model.update_shot(0, 0, page);
    frames.frame();
    EXPECT_TRUE(marks().empty()) << "made after all";

    building_a_cue();
    // The same mark is looked for on a part's cell in the layout card, which is drawn apart from
    // the row's tiles. Picture rows aren't listed while a cue is built, so the one mark found
    // comes from the card.
    const auto& group = host_and_two_guests();
    model.pin_group(group.id);
    ASSERT_TRUE(group.parts[1].shot);
    app::edit_shot_copy(model, *group.parts[1].shot, [](app::Shot& guest) {
        guest.item_a.reset();
        guest.obs_refusal = "this OBS has no browser source";
    });
    frames.frame();
    EXPECT_EQ(marks(), (std::vector<std::string>{said}));
}

TEST_F(RowsListPanel, ShotsSharingAnInputCarryAChipNamingThemAll) {
    plain_rows(2);
    for (auto [row, name] : {std::pair{0, "Pulpit"}, std::pair{0, "Pulpit close"}, std::pair{1, "Pulpit wide"}}) {
        app::edit_shot_copy(model, add(row, name, show::SourceType::Camera).id, [](app::Shot& shot) {
            // Two things put a shot into the chip's count: the name of the input and the
            // shares_input flag. The organ camera has an input of its own and no flag, so it gets
            // no chip.
            shot.input_name = "pulpit camera";
            shot.shares_input = true;
        });
    }
    app::edit_shot_copy(model, add(1, "Organ", show::SourceType::Camera).id,
                        [](app::Shot& shot) { shot.input_name = "organ camera"; });
    frames.frame();
    // The pointers lead into the recorded items of this frame, so they are used before another
    // frame is drawn.
    std::vector<const app::ui::DrawnItem*> shared;
    for (const auto& item : frames.drawn.items)
        if (item.label == "🔗3") shared.push_back(&item);
    ASSERT_EQ(shared.size(), 3u) << "one chip on each of the three, none on the organ";
    EXPECT_EQ(shared.front()->hover,
              "Shared by Pulpit, Pulpit close, Pulpit wide: a change to it changes each of them");
}

TEST_F(RowsListPanel, APendingPickShowsEachTilesAnswer) {
    plain_rows(1);
    add(0, "Clip", show::SourceType::Video);
    add(0, "Band", show::SourceType::LowerThird);
    // The shot is a picture by type, but box_wants says its box waits for a camera, and that must
    // win: a picture put there would take the camera's place.
    app::edit_shot_copy(model, add(0, "GM").id, [](app::Shot& box) { box.box_wants = show::SourceType::Camera; });
    add(0, "Live", show::SourceType::Image);
    model.put_on_program(0, id(0, 3));
    // From here on the tiles answer the waiting pick instead of staging. Each one is enabled or
    // not by what it could take, and its hover gives the reason.
    model.pick_for_placing(app::PendingPick{"/tmp/a.png", media::MediaKind::Picture});
    frames.frame();
    struct Case {
        std::string tile;
        bool takes;
        std::string hover;
    };
    for (const auto& c : {Case{"▶ Clip", false, "Only a picture shot can take a picture."},
                          Case{"▶ Band", true, "Replace this shot's file"},
                          Case{"▶ GM", false, "A camera's place: choose its camera in Properties."},
                          Case{"🔴 Live", false, "Live on Program. Stage something else here first."}}) {
        const auto& item = frames.item(c.tile);
        EXPECT_EQ(item.enabled, c.takes) << c.tile;
        EXPECT_EQ(item.hover, c.hover) << c.tile;
    }
    frames.frame({"▶ Clip"});
    EXPECT_FALSE(requests.place_pick) << "a refused tile does nothing";
    EXPECT_FALSE(requests.select_shot);
    frames.frame({"▶ Band"});
    ASSERT_TRUE(requests.place_pick);
    // Two targets come out of the same pick: a tile asks for Box, which replaces that shot's file,
    // and the "+" asks for Slot.
    EXPECT_EQ(requests.place_pick->shot, 1u);
    EXPECT_EQ(requests.place_pick->target, app::PickTarget::Box);
    frames.frame({"+"});
    ASSERT_TRUE(requests.place_pick);
    EXPECT_EQ(requests.place_pick->target, app::PickTarget::Slot);
}

TEST_F(RowsListPanel, BadgeRowListsEveryBadgeWithItsSwitch) {
    model.set_layers({});
    layer("Badges", [](app::Layer& l) { l.badge = true; });
    layer("More", [](app::Layer& l) { l.badge = true; });
    add(0, "Logo");
    add(1, "Bug");
    model.put_on_program(1, id(1, 0));
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▶ Logo"));
    EXPECT_TRUE(frames.drawn.has("🔴 Bug")) << "the second badge row's tiles follow the first's";
    // The row's own switch (every badge: one is on air) first, then each tile's.
    const auto& on = frames.drawn.items;
    // Shown as ON are the row's own switch, because one badge is on air, and Bug's. The one OFF is
    // Logo's. The click on "ON" below reaches the first of the two, which is the row's.
    EXPECT_EQ(std::count_if(on.begin(), on.end(), [](const auto& i) { return i.label == "ON"; }), 2);
    EXPECT_EQ(std::count_if(on.begin(), on.end(), [](const auto& i) { return i.label == "OFF"; }), 1);
    EXPECT_EQ(frames.item("ON").hover,
              "A badge is on air. Click to take every badge off, now. Each badge has its own switch beside its tile.");
    frames.frame({"ON"});
    // The row's switch and a tile's switch leave different requests, and each click must leave the
    // other one empty, or turning one badge on would touch them all.
    EXPECT_TRUE(requests.restart_badges);
    EXPECT_FALSE(requests.badge_switch);
    frames.frame({"OFF"});
    EXPECT_EQ(requests.badge_switch, (app::RowShot{0, 0}));
    EXPECT_FALSE(requests.restart_badges);
    EXPECT_NE(std::find(build_hooks.anchors.begin(), build_hooks.anchors.end(), "badge_button"), build_hooks.anchors.end());
    EXPECT_EQ(app::song_switch(false, true).label, "■");
    EXPECT_EQ(app::song_switch(true, true).hover, "Fading out. Click to start it again from the top.");
}

TEST_F(RowsListPanel, GroupTileCountsFilledPartsAndMarksItsState) {
    model.set_layers(app::ShowModel::default_layers());
    model.apply_guest_layout_by_index(*app::guest_layout_index("Host + 2 Guest PIP"));
    // The rows that play Host and Guests 1 and 2, each with a shot.
    std::vector<std::pair<show::LayoutPart, std::size_t>> parts;
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        if (auto played = model.layer_layout_part(r); played && !played->name_band) {
            add(r, "Person " + std::to_string(r));
            parts.push_back({played->part, r});
        }
    ASSERT_GE(parts.size(), 3u);
    // This is a copy of the model's group. Changes to it count only after update_group, which is
    // why every change below is followed by that call.
    auto group = add_group("Host + 2 Guest PIP", 0, parts);
    // A part that no row plays: it gives no box in the miniature and, having no shot, doesn't add
    // to the filled parts counted later.
    group.parts.push_back({});
    group.parts.back().part = show::LayoutPart::CustomN{7};
    model.update_group(group);
    auto boxes = app::group_tile_boxes(model, group);
    EXPECT_EQ(boxes.size(), parts.size()) << "a part no row plays has no box";
    // A guest's name band: a strip along the bottom of the box the layout gives the guest.
    const auto guest = std::find_if(group.parts.begin(), group.parts.end(), [](const app::GroupPart& p) {
        return std::holds_alternative<show::LayoutPart::Guest>(p.part.value);
    });
    ASSERT_NE(guest, group.parts.end());
    std::optional<std::size_t> band_row;
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        if (auto played = model.layer_layout_part(r); played && played->name_band && played->part == guest->part) band_row = r;
    ASSERT_TRUE(band_row);
    // guest points into the local copy's parts. It stays good for the rest of the test because
    // nothing is added to that list after this.
    guest->banner = add(*band_row, "Ana name", show::SourceType::LowerThird).id;
    model.update_group(group);
    boxes = app::group_tile_boxes(model, group);
    ASSERT_EQ(boxes.size(), parts.size() + 1);
    const auto person = std::find_if(boxes.begin(), boxes.end(), [&](const app::GroupTileBox& b) { return b.shot == guest->shot; });
    const auto strip = std::find_if(boxes.begin(), boxes.end(), [&](const app::GroupTileBox& b) { return b.shot == guest->banner; });
    ASSERT_NE(person, boxes.end());
    ASSERT_NE(strip, boxes.end());
    EXPECT_GT(strip - boxes.begin(), person - boxes.begin()) << "the band lies over its person";
    EXPECT_NEAR(strip->x, person->x, 1e-4);
    EXPECT_NEAR(strip->w, person->w, 1e-4);
    // The band is a fifth of its person's box in height, with the same left edge and width, and
    // ends where the box ends: for a box 0.5 high it is 0.1 high and starts 0.4 below the top.
    EXPECT_NEAR(strip->h, person->h * 0.2f, 1e-4);
    EXPECT_NEAR(strip->y + strip->h, person->y + person->h, 1e-4);
    // The group's own order: listed parts go last, in its order, their bands with them.
    const auto host = std::find_if(group.parts.begin(), group.parts.end(), [](const app::GroupPart& p) {
        return std::holds_alternative<show::LayoutPart::Host>(p.part.value);
    });
    ASSERT_NE(host, group.parts.end());
    // Only two parts are listed. They go after the unlisted ones, so the list ends with the guest,
    // the guest's band and the host: the last three boxes, counted from the end below.
    group.order = {guest->part, host->part};
    model.update_group(group);
    boxes = app::group_tile_boxes(model, group);
    ASSERT_EQ(boxes.size(), parts.size() + 1);
    EXPECT_EQ(boxes.back().shot, host->shot) << "the last listed is drawn on top";
    EXPECT_EQ(boxes[boxes.size() - 3].shot, guest->shot);
    EXPECT_EQ(boxes[boxes.size() - 2].shot, guest->banner);
    // Order and banner are taken back, so that the count of filled parts and the tile checked next
    // are those of the plain group.
    group.order.clear();
    guest->banner.reset();
    model.update_group(group);
    const auto filled = app::filled_part_count(group);
    EXPECT_EQ(filled, parts.size());
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▶ Host + 2 Guest PIP"));
    EXPECT_TRUE(frames.drawn.has(fmt::format("▦ {}", filled)));
    EXPECT_NE(frames.item("▶ Host + 2 Guest PIP").hover.find(fmt::format("{} parts", filled)), std::string::npos);
    frames.frame({"▶ Host + 2 Guest PIP"});
    ASSERT_TRUE(requests.group_action);
    EXPECT_TRUE(std::holds_alternative<app::group_action::StageGroup>(*requests.group_action));
    frames.drawn.right_press.insert("▶ Host + 2 Guest PIP");
    frames.frame();
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Save arrangement as template"));
    EXPECT_FALSE(frames.drawn.has("🗑 Delete group")) << "a whole-layout group's menu";
    const auto* apply = frames.drawn.find("Apply template");
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->enabled);
    EXPECT_EQ(apply->hover, "No template for Host + 2 Guest PIP yet");
}

TEST_F(RowsListPanel, APickedLayoutAsksForGuestsOnlyWhenThereAreGuestsToTickAndThenMakesItsGroup) {
    plain_rows(2);
    add(1, "Wide");
    // Picking only notes the layout, and take_layout_choice then acts on it. Calling both stands
    // for a click and the frame that follows it.
    auto pick = [&](const char* name, std::optional<std::size_t> row = std::nullopt) {
        build.pick_layout(*app::guest_layout_index(name), row);
        build.take_layout_choice();
    };
    // With no group of the layout to copy, the pop-up opens with "EMPTY" chosen: "Make group".
    auto pick_new = [&](const char* name, std::optional<std::size_t> row = std::nullopt) {
        pick(name, row);
        // A fatal gtest assertion returns from this lambda only, not from the test, so it keeps
        // the optional below from being read when the pop-up didn't open.
        ASSERT_TRUE(build.state().new_group);
        auto popup = *build.close_new_group_popup();
        ASSERT_EQ(popup.source, app::NewGroupSource::empty());
        build.make_group_from_popup(popup, popup.row);
    };
    auto empty_plain = [&](const app::LayoutGroup& group) {
        const auto& row = model.layers.at(group.layer);
        return row.is_plain() && row.shots.empty();
    };
    // Row 1 is asked for but holds "Wide". The group must not take a row that is in use, so it is
    // put on an empty plain row instead.
    pick_new("Solo", 1);
    EXPECT_FALSE(model.guest_layout().apply_layout_open);
    EXPECT_EQ(model.guest_layout().current, app::guest_layout_index("Solo")) << "applied at once";
    ASSERT_EQ(model.layout_groups.size(), 1u) << "and its group made";
    EXPECT_EQ(model.layout_groups[0].preset, "Solo");
    EXPECT_TRUE(empty_plain(model.layout_groups[0])) << "the row asked for holds a shot: an empty plain row instead";

    pick_new("Host + 2 Guest PIP");
    EXPECT_FALSE(model.guest_layout().apply_layout_open) << "no guest rows yet";
    ASSERT_EQ(model.layout_groups.size(), 2u);

    // Puts a shot on every guest row. Only now is there someone to tick, so the next layout opens
    // the window instead of being applied at once.
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        if (model.layers[r].role && std::holds_alternative<show::LayerRole::Guest>(model.layers[r].role->value)) add(r, "Ana");
    const auto one_guest = *app::guest_layout_index("Host + 1 Guest PIP");
    pick_new("Host + 1 Guest PIP");
    EXPECT_TRUE(model.guest_layout().apply_layout_open);
    EXPECT_EQ(model.guest_layout().pending, one_guest);
    EXPECT_EQ(model.layout_groups.size(), 2u) << "the group waits for the guests";
    build.finish_layout_pick();
    EXPECT_EQ(model.layout_groups.size(), 2u) << "still waiting while the window asks";
    // "📐 Apply Layout…"'s Apply, as the window carries it out.
    const auto pending = *model.guest_layout().pending;
    // The pending index was copied just above, because this ends the question that holds it. The
    // order is that of the window's Apply: drop the question, apply the layout, close. Only then
    // does finish_layout_pick make the waiting group.
    model.drop_layout_question();
    model.apply_chosen_guest_layout(pending, {});
    model.close_apply_layout();
    build.finish_layout_pick();
    ASSERT_EQ(model.layout_groups.size(), 3u);
    EXPECT_EQ(model.layout_groups[2].preset, "Host + 1 Guest PIP");

    // A layout the show has a group of: the pop-up offers a copy of it or an empty one.
    model.push_layer();
    const auto fresh = model.layers.size() - 1;
    pick("Host + 1 Guest PIP", fresh);
    ASSERT_TRUE(build.state().new_group);
    EXPECT_EQ(model.layout_groups.size(), 3u) << "nothing made before Make group";
    EXPECT_EQ(app::groups_to_copy(model, one_guest), (std::vector<app::ShotId>{model.layout_groups[2].id}));
    auto popup = *build.close_new_group_popup();
    EXPECT_EQ(popup.row, fresh);
    popup.source = app::NewGroupSource::empty();
    build.make_group_from_popup(popup, fresh);  // the show's own layout: made at once, on that row
    EXPECT_FALSE(model.guest_layout().apply_layout_open);
    ASSERT_EQ(model.layout_groups.size(), 4u);
    EXPECT_EQ(model.layout_groups[3].layer, fresh);
    EXPECT_FALSE(build.state().layout_pick_target);
    // The same pop-up answer is used again with another source. A copy keeps the preset but must
    // have an id of its own, or the two groups couldn't be told apart.
    popup.source = app::NewGroupSource::of_copy(model.layout_groups[2].id);
    build.make_group_from_popup(popup, fresh);
    ASSERT_EQ(model.layout_groups.size(), 5u);
    EXPECT_EQ(model.layout_groups[4].preset, "Host + 1 Guest PIP") << "a copy";
    EXPECT_NE(model.layout_groups[4].id, model.layout_groups[2].id);
    // A group to copy that is gone by "Make group": an empty group instead, and the status says so.
    popup.source = app::NewGroupSource::of_copy(app::ShotId::new_v4());
    build.make_group_from_popup(popup, std::nullopt);
    ASSERT_EQ(model.layout_groups.size(), 6u);
    EXPECT_EQ(model.layout_groups[5].preset, "Host + 1 Guest PIP");
}

TEST_F(RowsListPanel, TheLayoutPickPopupMakesACopyOrAnEmptyGroupOrCloses) {
    plain_rows(2);
    // The choice is taken before the pop-up is drawn, so a layout picked between two frames shows
    // its pop-up in the very next one.
    PanelFrames popup_frames{[this] {
        build.take_layout_choice();
        app::new_group_popup_frame(build);
    }};
    // No group of the layout yet: only "EMPTY", already chosen, and "Make group" at once.
    build.pick_layout(*app::guest_layout_index("Solo"));
    popup_frames.frame();
    ASSERT_TRUE(build.state().new_group);
    EXPECT_TRUE(popup_frames.drawn.has("New Solo"));
    EXPECT_EQ(popup_frames.drawn.labels("card"), std::vector<std::string>{"EMPTY"}) << "nothing to copy";
    ASSERT_NE(popup_frames.drawn.find("EMPTY", "card"), nullptr);
    EXPECT_TRUE(popup_frames.drawn.find("EMPTY", "card")->selected);
    ASSERT_NE(popup_frames.drawn.find("Make group"), nullptr);
    EXPECT_TRUE(popup_frames.drawn.find("Make group")->enabled);
    popup_frames.frame({"Make group"});
    EXPECT_FALSE(build.state().new_group);
    ASSERT_EQ(model.layout_groups.size(), 1u);
    // The id is copied out, since the list of groups grows when "Make group" is clicked below.
    const auto solo = model.layout_groups[0].id;
    build.pick_layout(*app::guest_layout_index("Solo"));
    popup_frames.frame();
    ASSERT_TRUE(build.state().new_group);
    EXPECT_TRUE(popup_frames.drawn.has("New Solo"));
    // As soon as there is a group to copy, nothing is chosen in advance and the button waits. In
    // the first round, with "EMPTY" as the only choice, it was ready at once.
    const auto* make = popup_frames.drawn.find("Make group");
    ASSERT_NE(make, nullptr);
    EXPECT_FALSE(make->enabled) << "a copy or Empty is picked first";
    EXPECT_EQ(make->hover, "Pick a copy or Empty first");
    popup_frames.frame({"COPY " + model.layout_groups[0].name});
    EXPECT_EQ(build.state().new_group->source, app::NewGroupSource::of_copy(solo));
    popup_frames.frame({"Make group"});
    EXPECT_FALSE(build.state().new_group) << "closed";
    EXPECT_EQ(model.layout_groups.size(), 2u);

    build.pick_layout(*app::guest_layout_index("Solo"));
    popup_frames.frame();
    popup_frames.frame({"✕"});
    EXPECT_FALSE(build.state().new_group);
    EXPECT_EQ(model.layout_groups.size(), 2u) << "closing makes nothing";
    // A layout index past the twelve closes it at once.
    build.open_new_group_popup(app::NewGroupPopup{12, std::nullopt, app::NewGroupSource::empty()});
    // Twelve layouts have the indices 0 to 11, so 12 names none. The frame must close the pop-up
    // before drawing anything from it.
    popup_frames.frame();
    EXPECT_FALSE(build.state().new_group);
    EXPECT_FALSE(popup_frames.drawn.has("Make group"));
}

TEST_F(RowsListPanel, AnEmptyGroupOffersTheLayoutsAndSavesBackAsALayout) {
    plain_rows(1);
    // The group has a row but no parts. Outside a cue it waits for shots through ADD; while a cue
    // is built the same group shows the layout chooser there.
    build.make_empty_group(0);
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("CHOOSE A LAYOUT")) << "outside a cue's building the group takes ADD";
    EXPECT_TRUE(frames.drawn.has("ADD"));
    EXPECT_TRUE(frames.drawn.has("▦ Save group"));
    EXPECT_FALSE(frames.drawn.has("▦ Save as layout")) << "a cue's PICTURE keeps it";
    building_a_cue();
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("PICTURE"));
    EXPECT_FALSE(frames.drawn.has("▦ Save group"));
    EXPECT_TRUE(frames.drawn.has("CHOOSE A LAYOUT"));
    EXPECT_FALSE(frames.drawn.has("ADD")) << "the chooser stands in for ADD";
    // The chosen layout goes into the group that is already there. Its name and three parts change
    // in the model during the click's frame, with no request to carry out.
    frames.frame({"Main + 2 PiPs"});
    ASSERT_EQ(model.layout_groups.size(), 1u) << "the empty group is refilled";
    const auto& group = model.layout_groups[0];
    EXPECT_EQ(group.name, "Main + 2 PiPs");
    EXPECT_EQ(group.parts.size(), 3u);
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("CHOOSE A LAYOUT"));
    EXPECT_TRUE(frames.drawn.has("ADD"));
    EXPECT_EQ(frames.drawn.labels("part").size(), 3u);
    EXPECT_FALSE(frames.drawn.has("+ Name")) << "a labelled box waiting for nothing takes no name";

    // Save as layout: the editor opens on the group's name; Save keeps it in Mine.
    frames.frame({"▦ Save as layout"});
    // The first click opens the editor with the group's name already in it, so saving needs no
    // typing. The result is in the settings the hooks hold, with one saved box per part.
    frames.frame({"✓ Save"});
    ASSERT_EQ(build_hooks.settings.my_layouts.size(), 1u);
    EXPECT_EQ(build_hooks.settings.my_layouts[0].name, "Main + 2 PiPs");
    EXPECT_EQ(build_hooks.settings.my_layouts[0].boxes.size(), 3u);
}

TEST_F(RowsListPanel, MineListsSavedLayoutsOrSaysHowToKeepOne) {
    plain_rows(1);
    build.make_empty_group(0);
    building_a_cue();
    frames.frame({"Mine"});
    EXPECT_EQ(build_hooks.settings.layout_set, show::LayoutSet::Mine) << "the tab is kept in the settings";
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("None yet: ▦ Save as layout, under a cue's PICTURE, keeps one here."));
    // Added to the settings directly, past the editor: the tab reads them anew each frame, so
    // "Corner" can be clicked in the next one.
    build_hooks.settings.my_layouts.push_back({"Corner", {settings::SavedBox{"Logo", {0.8f, 0.05f, 0.15f, 0.1f}}}});
    frames.frame({"Corner"});
    EXPECT_EQ(model.layout_groups[0].name, "Corner");
    EXPECT_EQ(model.layout_groups[0].parts.size(), 1u);
}

TEST_F(RowsListPanel, OnlyTheSelectedPartOffersANameBand) {
    building_a_cue();
    const auto& group = host_and_two_guests();
    model.pin_group(group.id);
    frames.frame();
    const auto cells = frames.drawn.labels("part");
    ASSERT_EQ(cells.size(), group.parts.size());
    EXPECT_TRUE(frames.drawn.labels("pill").empty());
    frames.frame({cells[1]});
    // The click on the cell only leaves a request to select it. Without this call the next frame
    // would empty the requests, nothing would be selected and no pill would appear.
    build.carry_out(requests);
    frames.frame();
    EXPECT_EQ(frames.drawn.labels("pill"), (std::vector<std::string>{"+ Name"}));
    frames.frame({"+ Name"});
    EXPECT_TRUE(requests.add_name_band);
}

TEST_F(RowsListPanel, AnOnAirRowKeepsAName) {
    plain_rows(2);
    add(0, "Wide");
    model.put_on_program(0, id(0, 0));
    struct Case {
        std::size_t row;
        std::string name;
        std::string kept;
    };
    // The rounds run on one model in this order. Row 0 is on air: blanks leave it "Layer 1", and
    // "Desk" is accepted. Row 1 isn't on air, so its name may be emptied.
    for (const auto& c : {Case{0, "  ", "Layer 1"}, Case{0, "Desk", "Desk"}, Case{1, "", ""}}) {
        app::RowsPanelRequests r;
        r.rename_layer = {{c.row, c.name}};
        build.carry_out(r);
        EXPECT_EQ(model.layers[c.row].name_text(), c.kept) << c.row << " '" << c.name << "'";
    }
    // Only the first round was refused. That its text is still the last one shows that the two
    // accepted names left no status of their own.
    EXPECT_EQ(build_hooks.statuses.back(), "A row on air keeps its name: type the new one over it.");
    app::RowsPanelRequests mute;
    mute.toggle_mute = app::RowShot{0, 0};
    build.carry_out(mute);
    EXPECT_EQ(build_hooks.statuses.back(), "Muting needs the sound desk, which is not running here.");
}

TEST_F(RowsListPanel, GroupMenuGrowsTheGuestLayoutAndResetsOnlyThePinnedGroup) {
    const auto group = host_and_two_guests().id;
    struct Case {
        const char* layout;
        bool grows;
        std::string hover;
    };
    for (const auto& c : {Case{"Solo", true, "Switches to \"Host + 1 Guest PIP\""},
                          Case{"Host + 4 Guest PIP", false, "No larger layout in this family"}}) {
        // The entry goes by the show's current layout, not by the group that was right-clicked:
        // for the same group it offers the step from Solo to one guest, but nothing larger from
        // four guests.
        model.record_show_layout(*app::guest_layout_index(c.layout));
        right_click("▶ Host + 2 Guest PIP");
        const auto& grow = frames.item("➕ Add guest");
        EXPECT_EQ(grow.enabled, c.grows) << c.layout;
        EXPECT_EQ(grow.hover, c.hover) << c.layout;
    }
    for (const auto& label : {"🔄 Reset layout", "🗑 Clear layout"}) {
        // Opening the menu on a group doesn't pin it, and both entries work on the pinned group,
        // so they stay disabled until there is one.
        EXPECT_FALSE(frames.item(label).enabled) << label;
        EXPECT_EQ(frames.item(label).hover, "Click a group first.") << label;
    }
    model.pin_group(group);
    // The menu is still open from the last right-click, so another frame is enough to draw its
    // entries enabled after the pin.
    frames.frame();
    EXPECT_TRUE(frames.item("🔄 Reset layout").enabled);
    frames.frame({"🗑 Clear layout"});
    ASSERT_TRUE(requests.group_action);
    EXPECT_TRUE(std::holds_alternative<app::group_action::ClearGroup>(*requests.group_action));
}

TEST_F(RowsListPanel, TheLayoutCardTitleSavesTheGroupOrInACueItsLayoutAndTheTallFill) {
    const auto group = host_and_two_guests().id;
    model.pin_group(group);
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Layout group"));
    frames.frame({"▦ Save group"});
    ASSERT_TRUE(requests.group_action);
    EXPECT_TRUE(std::holds_alternative<app::group_action::SaveGroup>(*requests.group_action));
    // "⋯" beside it: the guest layout's entries, reset and clear.
    frames.frame({"⋯"});
    frames.frame();
    for (const auto* label : {"➕ Add guest", "▲ Top", "Show all layers", "🗑 Clear layout"})
        EXPECT_TRUE(frames.drawn.has(label)) << label;
    frames.frame({"🔄 Reset layout"});
    ASSERT_TRUE(requests.group_action);
    EXPECT_TRUE(std::holds_alternative<app::group_action::ResetLayout>(*requests.group_action));

    // A cue's PICTURE: its layout kept as one of the operator's own and the 9:16 fill, no
    // "▦ Save group"; the name line's right-click resets or clears.
    std::optional<show::Rgb> fill;
    // A pointer to an optional tells two things apart: a null pointer means no show's colour was
    // handed in, and an empty optional means no colour has been chosen yet. The button needs the
    // pointer, not a colour.
    inputs.portrait_background = &fill;
    building_a_cue();
    for (const bool open : {false, true}) {
        inputs.tall_monitor_open = open;
        frames.frame();
        EXPECT_EQ(frames.drawn.has("▯ 9:16 fill"), open) << "only while the 9:16 monitor is open";
    }
    EXPECT_TRUE(frames.drawn.has("PICTURE"));
    EXPECT_TRUE(frames.drawn.has("▦ Save as layout"));
    EXPECT_FALSE(frames.drawn.has("▦ Save group"));
    EXPECT_FALSE(frames.drawn.has("⋯"));
    right_click("Host + 2 Guest PIP");
    EXPECT_EQ(frames.item("🔄 Reset layout").hover, "This group's boxes back to its layout's own; its parts go to standby");
    frames.frame({"🗑 Clear layout"});
    ASSERT_TRUE(requests.group_action);
    EXPECT_TRUE(std::holds_alternative<app::group_action::ClearGroup>(*requests.group_action));
    // The monitor is still marked as open from the last round of the loop, so it is the upright
    // canvas alone that takes the button away.
    shot_obs.canvas = {1080, 1920};
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("▯ 9:16 fill")) << "a tall show has no tall fill of its own";
}

// The group tile's miniature has the canvas's shape: wide in a 16:9 show, tall in a 9:16 one.
TEST_F(RowsListPanel, AGroupTilesMiniatureHasTheCanvasShape) {
    const auto& group = host_and_two_guests();
    const std::string title = "▶ " + group.name;
    // The miniature's ground, painted in its own colour inside the tile.
    auto miniature_shape = [&] {
        frames.frame();
        const auto* tile = frames.drawn.find(title, "tile");
        EXPECT_TRUE(tile);
        // The lambda returns a float, and gtest's ASSERT macros work only in functions returning
        // void. The failure is noted by EXPECT, and this return keeps the null pointer from being
        // used.
        if (!tile) return 0.0f;
        const auto box = tile->box;
        // The corners start at the opposite extremes, so the first vertex found sets both and each
        // later one can only widen the box. If none is found, hi stays below lo and the check
        // after the loop fails.
        ImVec2 lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
        const auto* data = ImGui::GetDrawData();
        for (int l = 0; data && l < data->CmdListsCount; ++l)
            for (const auto& v : data->CmdLists[l]->VtxBuffer)
                if (v.col == IM_COL32(0x11, 0x11, 0x1B, 255) && v.pos.x >= box.min_x && v.pos.x <= box.max_x &&
                    v.pos.y >= box.min_y && v.pos.y <= box.max_y) {
                    lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
                    hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
                }
        EXPECT_GT(hi.y, lo.y) << "a miniature was painted";
        // Dividing by at least 0.001 keeps an empty or flat box from giving a division by zero or
        // a negative height.
        return (hi.x - lo.x) / std::max(hi.y - lo.y, 1e-3f);
    };
    EXPECT_NEAR(miniature_shape(), 16.0f / 9.0f, 0.08f);
    // The canvas is changed between frames with the group left as it is, so the new shape must
    // come from reading the canvas again on the next draw.
    shot_obs.canvas = {1080, 1920};
    EXPECT_NEAR(miniature_shape(), 9.0f / 16.0f, 0.05f);
    shot_obs.canvas = {1080, 0};
    EXPECT_NEAR(miniature_shape(), 16.0f / 9.0f, 0.08f) << "an unknown height counts as 16:9";
}

TEST_F(RowsListPanel, PartMenuOffersStandbyOnlyInPreviewAndMovesWithinTheStack) {
    const auto& group = host_and_two_guests();
    model.pin_group(group.id);
    frames.frame();
    const auto cells = frames.drawn.labels("part");
    ASSERT_GE(cells.size(), 3u);
    EXPECT_TRUE(frames.drawn.has("BOTTOM"));
    EXPECT_TRUE(frames.drawn.has("TOP"));
    // The cells run from the back of the stack to the front, between the words BOTTOM and TOP. The
    // first is therefore the one that can't move down but can move up.
    right_click(cells[0]);
    EXPECT_FALSE(frames.drawn.has("Standby")) << "not in Preview";
    EXPECT_TRUE(frames.drawn.has("Remove from this group"));
    EXPECT_FALSE(frames.item("Move down").enabled) << "the back of the stack";
    EXPECT_EQ(frames.item("Move down").hover, "Already as far as it goes this way.");
    frames.frame({"Move up"});
    ASSERT_TRUE(requests.group_action);
    const auto* move = std::get_if<app::group_action::MovePart>(&*requests.group_action);
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->toward_front);

    // The part in Preview can go to standby.
    const auto row = group.parts[0].shot ? model.find_shot(*group.parts[0].shot)->first : 0;
    // The group is pinned and its first part is now in Preview, which is what brings "Standby"
    // into the menu. The tile is then found by its 🟢 mark, not by its position.
    model.put_in_preview(row, group.parts[0].shot);
    frames.frame();
    const auto staged = frames.drawn.labels("part");
    const auto in_preview = std::find_if(staged.begin(), staged.end(), [](const std::string& l) { return l.starts_with("🟢"); });
    ASSERT_NE(in_preview, staged.end());
    right_click(*in_preview);
    frames.frame({"Standby"});
    EXPECT_EQ(requests.unstage_group_row, row);
}

TEST_F(RowsListPanel, TheRowsPanelRecordsItsTourPlaces) {
    host_and_two_guests();
    frames.frame();
    // Places noted in the first frame are dropped, so the checks below speak of the frames from
    // here on. Nothing is cleared after this, so the notes of the later frames add up.
    build_hooks.anchors.clear();
    frames.frame();
    // A reference, so the later calls of has() see the places noted by frames drawn after this
    // line.
    const auto& seen = build_hooks.anchors;
    auto has = [&](const std::string& name) { return std::find(seen.begin(), seen.end(), name) != seen.end(); };
    EXPECT_TRUE(has("group:Host + 2 Guest PIP"));
    EXPECT_TRUE(has("layout_card"));
    model.pin_group(model.layout_groups[0].id);
    frames.frame();
    EXPECT_TRUE(has("layout_add"));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& n) { return n.starts_with("part:Cam "); }));
    // This has to be asked before ADD is clicked: once the open menu has noted its entries, they
    // stay in the list.
    EXPECT_FALSE(has("add:Video"));
    frames.frame({"ADD"});
    frames.frame();
    EXPECT_TRUE(has("add:Video")) << "the Add menu's entries, while it is open";

    // An empty group's chooser, while a cue is built: each layout is a place.
    model.set_layout_groups({});
    // The earlier group is gone from the model and its pin is let go too, so the card turns to the
    // empty group made next.
    model.unpin_group();
    plain_rows(1);
    build.make_empty_group(0);
    building_a_cue();
    frames.frame();
    EXPECT_TRUE(has("layout:Full screen"));
    // Its boxes, once chosen, are places to fill.
    frames.frame({"Main + PiP"});
    frames.frame();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& n) { return n.starts_with("place:"); }));
}

// Each part's tile says what its box is and what it holds or still waits for: a camera box
// waiting for its camera, a box of its own name, and a shot with its name banner.
TEST_F(RowsListPanel, EachPartsTileNamesItsBoxAndWhatItHolds) {
    const auto& group = host_and_two_guests();
    model.pin_group(group.id);
    ASSERT_TRUE(group.parts[0].shot && group.parts[1].shot);
    // The first part stands for a box still to be filled: its label gives the caption's first
    // line, and the kind it waits for gives the second.
    app::edit_shot_copy(model, *group.parts[0].shot, [](app::Shot& host) {
        host.box_wants = show::SourceType::Camera;
        host.box_label = "Host";
    });
    // The second part has a colour instead of a file. With no label on its box, its kind is the
    // first line and the shot's own name the second.
    app::edit_shot_copy(model, *group.parts[1].shot, [](app::Shot& guest) {
        guest.source_type = show::SourceType::Image;
        guest.image_mode = show::ImageMode::SolidColor;
    });
    frames.frame();
    std::vector<std::string> captions;
    for (const auto& item : frames.drawn.items)
        if (item.kind == "part") captions.push_back(item.value);
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[0], "Host\nCamera to connect");
    EXPECT_EQ(captions[1], "Color\n" + model.shot_by_id(*group.parts[1].shot)->display_name(0));
}

// While the draft is for the group's first row without a shot, ADD is where it goes: a click puts
// it there and never opens the kind menu, with or without a Library pick waiting.
TEST_F(RowsListPanel, AHighlightedAddPutsTheDraftInItsRowWithoutTheKindMenu) {
    const auto& group = host_and_two_guests();
    model.pin_group(group.id);
    // The layout's own extra rows are made first; only then is there a row of the group without a
    // shot for the draft to go to.
    model.ensure_custom_layers();
    const auto unfilled = model.first_unfilled_row_layer(group.id);
    ASSERT_TRUE(unfilled) << "the layout leaves a row of its own to fill";
    model.start_draft(app::ShotDraft{.shot = app::Shot::make("", show::SourceType::Image, ""), .row = *unfilled});
    frames.frame();
    ASSERT_TRUE(frames.drawn.find("ADD", "button"));
    EXPECT_EQ(frames.drawn.find("ADD", "button")->hover, "Add it here, as a new part of this group");
    // The places are cleared just before the click, and one more frame is drawn after it. A kind
    // menu opened by the click would note its "add:" places there, so finding none shows that it
    // stayed shut.
    build_hooks.anchors.clear();
    frames.frame({"ADD"});
    ASSERT_TRUE(requests.place_pick);
    EXPECT_EQ(requests.place_pick->row, *unfilled);
    frames.frame();
    EXPECT_TRUE(std::none_of(build_hooks.anchors.begin(), build_hooks.anchors.end(),
                             [](const std::string& n) { return n.starts_with("add:"); }))
        << "no kind menu opened";
}

// The window draws only the tiles in a strip's sight (a recorder reads them all): the group
// tiles, the "+" tiles and the strips' widths stand where every tile drawn puts them.
TEST_F(RowsListPanel, TilesOutOfAStripsSightLeaveWhatIsInSightWhereItStands) {
    model.set_layers({});
    layer("Pictures");
    layer("Badges", [](app::Layer& l) { l.badge = true; });
    for (int i = 0; i < 40; ++i) {
        // A sounding shot's badges and a shared input's chip are items over the tile.
        const auto& shot = add(0, fmt::format("Shot {}", i), i % 7 == 3 ? show::SourceType::Video : show::SourceType::Image);
        // Shots 5, 16, 27 and 38 share one input and carry its chip. Those with i % 7 == 3, among
        // them 3, 10 and 38, are videos with sound badges, so shot 38 has both kinds of item over
        // its tile.
        if (i % 11 == 5)
            app::edit_shot_copy(model, shot.id, [](app::Shot& s) {
                s.input_name = "shared camera";
                s.shares_input = true;
            });
    }
    for (int i = 0; i < 30; ++i) add(1, fmt::format("Badge {}", i));
    // The groups stand at positions 2 and 20 among the 40 shots, so at the scroll used below there
    // are group tiles to the left of sight as well as further on.
    for (const auto& [name, position] : {std::pair{"Early", 2}, std::pair{"Midway", 20}}) {
        app::LayoutGroup group;
        group.name = name;
        group.layer = 0;
        group.position = position;
        model.add_group(group);
    }
    bool recorded = true;
    // The usual body, but able to draw without the recorder: it is taken away only around
    // rows_list and put back after it, as the frames need it again. Drawing with and without it
    // can then be compared.
    frames.body = [&] {
        requests = {};
        auto* drawn = app::ui::recorder();
        if (!recorded) app::ui::set_recorder(nullptr);
        app::ui::rows_list(build, inputs, requests);
        app::ui::set_recorder(drawn);
    };
    struct Placed {
        std::vector<std::pair<std::string, app::AnchorRect>> anchors;
        std::vector<std::pair<float, float>> strips;  // content width, scroll
        int vertices = 0;
    };
    // Finds the scrolling strips of the rows by the "##tiles" in their window names. Only active
    // windows count, since ImGui keeps those that are no longer drawn.
    auto strips = [] {
        std::vector<ImGuiWindow*> found;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (window->Active && std::string_view(window->Name).find("##tiles") != std::string_view::npos)
                found.push_back(window);
        return found;
    };
    auto frame = [&](bool with_recorder) {
        recorded = with_recorder;
        build_hooks.anchor_boxes.clear();
        frames.frame();
        Placed placed{build_hooks.anchor_boxes, {}, ImGui::GetDrawData()->TotalVtxCount};
        for (const auto* strip : strips()) placed.strips.emplace_back(strip->ContentSize.x, strip->Scroll.x);
        return placed;
    };
    frame(true);
    ASSERT_EQ(strips().size(), 2u);
    // Each strip scrolled into its middle: tiles out of sight on both sides.
    for (ImGuiWindow* strip : strips()) ImGui::SetScrollX(strip, 1500);
    // ImGui applies a scroll set from outside when the window next begins, so one frame goes by
    // before positions are compared.
    frame(true);
    const auto recorded_frame = frame(true);
    const auto in_sight = frame(false);
    ASSERT_EQ(recorded_frame.strips.size(), 2u);
    // The full 1500 shows that the strip is long enough and the scroll wasn't cut short, so there
    // really are tiles out of sight on the left.
    EXPECT_EQ(recorded_frame.strips[0].second, 1500);
    // A recorder notes what is drawn and changes nothing of it.
    EXPECT_EQ(in_sight.anchors, recorded_frame.anchors);
    EXPECT_EQ(in_sight.strips, recorded_frame.strips);
    EXPECT_EQ(in_sight.vertices, recorded_frame.vertices);
    // While a shot is dragged, its drop places are everywhere: every tile is drawn.
    app::RowsPanelRequests drag;
    // Starting a drag is a request like any other. Afterwards every tile has to be there to be
    // dropped on, so the vertex count rises while the strips keep their width and scroll.
    drag.drag_shot = app::RowShot{0, 0};
    build.carry_out(drag);
    const auto every_tile = frame(false);
    EXPECT_EQ(every_tile.strips, in_sight.strips);
    EXPECT_LT(in_sight.vertices, every_tile.vertices) << "the tiles out of sight are not drawn";
}

TEST_F(RowsListPanel, RowsScrolledIntoSightAreDrawnWhereEveryRowDrawnPutsThem) {
    model.set_layers({});
    for (int r = 0; r < 30; ++r) {
        layer(fmt::format("Row {}", r));
        for (int i = 0; i < 3; ++i) add(static_cast<std::size_t>(r), fmt::format("Shot {}.{}", r, i));
    }
    bool recorded = true;
    float scroll = 0;
    ImGuiWindow* list = nullptr;
    // The list is put in a child window 300 high, so that most of the 30 rows are out of sight.
    // Its window is noted while it is the current one, because its scroll and clip rectangle are
    // read after the frame.
    frames.body = [&] {
        requests = {};
        auto* drawn = app::ui::recorder();
        if (!recorded) app::ui::set_recorder(nullptr);
        ImGui::BeginChild("##rows_in_sight", ImVec2(0, 300));
        ImGui::SetScrollY(scroll);
        list = ImGui::GetCurrentWindow();
        app::ui::rows_list(build, inputs, requests);
        ImGui::EndChild();
        app::ui::set_recorder(drawn);
    };
    struct Placed {
        std::vector<std::pair<std::string, app::AnchorRect>> anchors;  // those in the list's sight
        float content_height = 0;
    };
    auto frame = [&](bool with_recorder) {
        recorded = with_recorder;
        frames.frame();
        // The first frame lets the new scroll take effect. Its places are thrown away, and only
        // those of the second frame, drawn at the right scroll, are compared.
        build_hooks.anchor_boxes.clear();
        frames.frame();
        Placed placed;
        placed.content_height = list->ContentSize.y;
        // Only boxes that overlap the list's visible part are kept. Rows out of sight may be noted
        // in one way of drawing and not in the other, which isn't a difference the operator can
        // see.
        for (const auto& [name, box] : build_hooks.anchor_boxes)
            if (box.y1 > list->InnerClipRect.Min.y && box.y0 < list->InnerClipRect.Max.y)
                placed.anchors.emplace_back(name, box);
        return placed;
    };
    // The list's top, its middle and its end: the rows in sight are the same rows in the same
    // places whether or not the rows out of sight are drawn too, and the list keeps its height.
    for (const float at : {0.0f, 1500.0f, 100000.0f}) {
        // ImGui holds a scroll to the end of the content, so 100000 simply means the end of the
        // list. The last check makes sure this end lies beyond the middle position tried before
        // it.
        scroll = at;
        const auto every_row = frame(true);
        const auto in_sight = frame(false);
        EXPECT_FALSE(in_sight.anchors.empty()) << "scrolled to " << at;
        EXPECT_EQ(in_sight.anchors, every_row.anchors) << "scrolled to " << at;
        EXPECT_EQ(in_sight.content_height, every_row.content_height) << "scrolled to " << at;
    }
    EXPECT_GT(list->Scroll.y, 1500) << "the list scrolls past its middle";
}

TEST_F(RowsListPanel, AnEmptyBoxAsksWhatItHoldsThenSaysWhereToFinishIt) {
    building_a_cue();
    plain_rows(1);
    build.make_empty_group(0);
    frames.frame();
    frames.frame({"Main + PiP"});
    frames.frame();
    const auto chips = frames.drawn.labels("chip");
    EXPECT_EQ(chips, (std::vector<std::string>(2, "Choose… ▾"))) << "one per box of the layout";
    build.carry_out(requests);  // as the panel does after each frame: the first box's list opened by itself
    const auto cells = frames.drawn.labels("part");
    ASSERT_EQ(cells.size(), 2u);
    // The second box is clicked because the first one's list has already opened by itself. After
    // the click its list of kinds is drawn in the next frame.
    frames.frame({cells[1]});
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Screen capture"));
    EXPECT_FALSE(frames.drawn.has("Sound")) << "a box holds a picture";
    frames.frame({"Camera"});
    ASSERT_TRUE(requests.box_kind);
    EXPECT_EQ(requests.box_kind->second, show::SourceType::Camera);
    // The two numbers are copied out of the request, so they can still be used after the next
    // frame has emptied the requests.
    const auto [row, index] = requests.box_kind->first;
    build.carry_out(requests);
    EXPECT_EQ(model.layers[row].shots[index].box_wants, show::SourceType::Camera);
    EXPECT_EQ(model.selection(), app::BuildSelection::of_shot(row, index));
    frames.frame();
    // Only the box that was given a kind changes its chip. The other still asks, which shows that
    // the choice went to the clicked box and not to the first one.
    EXPECT_EQ(frames.drawn.labels("chip"), (std::vector<std::string>{"Choose… ▾", "Finish it in Properties →"}));
    EXPECT_TRUE(frames.drawn.has("⚠")) << "the box now waits for a camera";
}

TEST_F(RowsListPanel, TheLayoutCardFollowsTheCuesPictureUnderCueBuildingAndPartsOutsideIt) {
    plain_rows(1);
    add(0, "Wide");
    struct Case {
        bool cue_building;
        bool cue_has_picture;
        bool parts_hidden;
        bool card;
    };
    // Outside a cue the card follows the "Parts" switch alone. While a cue is built it follows the
    // cue's picture alone: the last case has the parts hidden and still shows the card.
    for (const auto& c : {Case{false, false, false, true}, Case{false, false, true, false},
                          Case{true, false, false, false}, Case{true, true, true, true}}) {
        inputs.cue_building = c.cue_building;
        inputs.first_cue = false;
        inputs.cue_has_picture = c.cue_has_picture;
        build.hide_layout_row(c.parts_hidden);
        frames.frame();
        EXPECT_EQ(frames.drawn.has("Nothing up: click a shot or a group below."), c.card)
            << c.cue_building << c.cue_has_picture << c.parts_hidden;
    }
}

TEST_F(RowsListPanel, ACuesPictureIsAGroupThatExistsOrAShotOffTheSoundAndBadgeRows) {
    model.set_layers(app::ShowModel::default_layers());  // Layer 1, Badge, Audio
    add(0, "Wide");
    add(1, "Logo");
    add(2, "Song", show::SourceType::Audio);
    const auto group = add_group("", 0, {}).id;
    using P = app::CuePick;
    struct Case {
        std::vector<P> picks;
        bool picture;
    };
    // A sound and a badge together are still no picture, while one shot on the plain row is enough
    // even beside a sound. The group made above counts although it has no parts; an id that names
    // no group doesn't.
    const std::vector<Case> cases{
        {{}, false},
        {{P{P::Kind::Shot, id(2, 0)}, P{P::Kind::Shot, id(1, 0)}}, false},
        {{P{P::Kind::Shot, id(2, 0)}, P{P::Kind::Shot, id(0, 0)}}, true},
        {{P{P::Kind::Group, group}}, true},
        {{P{P::Kind::Group, app::ShotId{}}}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(app::cue_has_picture(model, cases[i].picks), cases[i].picture) << i;
}

// A tile 40 high is a row: its mute badge sits at the right end, midway down, not in the corner
// a picture tile keeps it in.
TEST_F(RowsListPanel, ASoundRowsTileIsARowWithItsBadgeMidwayAtTheRightEnd) {
    model.set_layers(app::ShowModel::default_layers());  // Layer 1, Badge, Audio
    add(2, "Song", show::SourceType::Audio);
    frames.frame();
    const app::ui::DrawnItem* tile = nullptr;
    for (const auto& item : frames.drawn.items)
        if (item.kind == "tile" && item.label.ends_with("Song")) tile = &item;
    ASSERT_TRUE(tile);
    // The height is checked first, because the place of the badge depends on it: only a tile this
    // low has the badge at the right end, halfway down and 3 points in from the edge.
    ASSERT_FLOAT_EQ(tile->box.max_y - tile->box.min_y, 40);
    const auto* mute = frames.drawn.find("🔊", "button");
    ASSERT_TRUE(mute);
    EXPECT_NEAR((mute->box.min_y + mute->box.max_y) / 2, (tile->box.min_y + tile->box.max_y) / 2, 0.5f);
    EXPECT_NEAR(mute->box.max_x, tile->box.max_x - 3, 0.5f);
}

TEST_F(RowsListPanel, TheLayoutCardEndsBeforeAnAreaKeptClear) {
    // The card covers y 100 to 196. An area starting at x 400 and y 150 cuts into that, so the
    // width is 400 - 10 - 16 = 374; one starting at y 196 only touches the lower edge and changes
    // nothing. At x 100 the sum would be 74, and 160 is kept as the least, though never more than
    // is available: 120 stays 120. At x 900 there is room for the full 600.
    struct Case {
        float available;
        std::optional<app::KeepClear> clear;
        float width;
    };
    // The card at x 10, y 100, at least 96 high.
    for (const auto& c : {Case{600, std::nullopt, 600}, Case{600, app::KeepClear{400, 150}, 374},
                          Case{600, app::KeepClear{400, 196}, 600}, Case{600, app::KeepClear{100, 0}, 160},
                          Case{120, app::KeepClear{50, 0}, 120}, Case{600, app::KeepClear{900, 0}, 600}})
        EXPECT_FLOAT_EQ(app::layout_card_width(c.available, 10, 100, 96, c.clear), c.width) << c.width;
}

TEST_F(RowsListPanel, APartChangesWhatItIsInTheSamePlace) {
    building_a_cue();
    plain_rows(1);
    struct Case {
        show::SourceType kind;
        bool changeable;
    };
    // Each round clears the row and puts in one shot of the kind, so the button with its name can
    // only come from that shot. A sound, a lower third or a web page can't be changed into
    // something else here.
    for (const auto& c : {Case{show::SourceType::Video, true}, Case{show::SourceType::Title, true},
                          Case{show::SourceType::Audio, false}, Case{show::SourceType::LowerThird, false},
                          Case{show::SourceType::BrowserSource, false}}) {
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        add(0, "Thing", c.kind);
        model.select_shot(0, 0);
        frames.frame();
        EXPECT_EQ(frames.drawn.has("✏ Thing"), c.changeable) << static_cast<int>(c.kind);
    }
    app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    add(0, "Clip", show::SourceType::Video);
    model.select_shot(0, 0);
    frames.frame({"✏ Clip"});
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Change to:"));
    EXPECT_FALSE(frames.drawn.has("Sound"));
    EXPECT_FALSE(frames.drawn.has("Lower third"));
    frames.frame({"Camera"});
    ASSERT_TRUE(requests.box_kind);
    EXPECT_EQ(requests.box_kind->second, show::SourceType::Camera);
    // The request names the shot that is there already, row 0 and index 0: changing the kind works
    // on the same shot and doesn't add a new one beside it.
    EXPECT_EQ(requests.box_kind->first, (app::RowShot{0, 0}));
}

// A box's "Guest" entry says a web page goes in a box too, and where its address is typed.
TEST(BoxKindMenu, TheGuestEntrySaysWhereAWebPageGoes) {
    app::RowsPanelRequests requests;
    // The menu is drawn by itself, with no model or desk behind it: its texts and entries depend
    // only on what is passed in.
    PanelFrames frames([&] { app::ui::box_kind_menu("In Main:", true, 0, 0, requests, nullptr); });
    frames.frame();
    EXPECT_NE(frames.item("Guest").hover.find("\"Guest / Web Page\""), std::string::npos) << frames.item("Guest").hover;
    EXPECT_TRUE(frames.item("Camera").hover.empty());
}

TEST_F(RowsListPanel, APictureChosenForABoxLeavesItOpenToTheLibrarysPick) {
    building_a_cue();
    plain_rows(1);
    build.make_empty_group(0);
    frames.frame();
    frames.frame({"Main + PiP"});
    // The layout's first box opens its list by itself, naming the box; each kind is a tour place.
    build_hooks.anchors.clear();
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("In Main:"));
    std::vector<std::string> kinds;
    for (const auto& anchor : build_hooks.anchors)
        if (anchor.starts_with("kind:")) kinds.push_back(anchor);
    EXPECT_EQ(kinds, (std::vector<std::string>{"kind:Image or color", "kind:Video", "kind:Title", "kind:Scrolling text",
                                               "kind:Slide show", "kind:Camera", "kind:Screen capture", "kind:Guest"}))
        << "seven kinds and, in a cue's layout, the guest last";
    EXPECT_TRUE(requests.awaiting_box_opened);
    // Carrying out the note that the list has opened clears box_awaiting_content. Without this the
    // first box would open its list again every frame.
    build.carry_out(requests);
    EXPECT_FALSE(build.state().box_awaiting_content);
    frames.frame({"Image or color"});
    ASSERT_TRUE(requests.box_kind);
    const auto [row, index] = requests.box_kind->first;
    build.carry_out(requests);
    EXPECT_FALSE(model.layers[row].shots[index].box_wants) << "a picture box waits for no camera or guest";
    // An empty refusal means that the pick is accepted. Had the box been left waiting for a
    // camera, the same picture would be turned away, as on the tiles with a pending pick.
    EXPECT_EQ(app::pick_refusal(model, row, index, media::MediaKind::Picture), std::nullopt);
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Pick it in the Library →"));
}

TEST_F(RowsListPanel, PeoplesCellsCarryABannerTabAndStagedTilesSayHowToUnstage) {
    const auto& group = host_and_two_guests();
    model.pin_group(group.id);
    frames.frame();
    const auto tabs = frames.drawn.labels("tab");
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.front(), "+ Banner") << "no name banner yet";
    frames.frame({"+ Banner"});
    // The banner is asked for as an addition to a row, not made at once. The row named is the one
    // that holds this person's name band, not the row of the camera.
    ASSERT_TRUE(requests.add_to_row);
    EXPECT_EQ(model.layers[*requests.add_to_row].group, "Overlays") << "the person's band row";

    // A part the pinned group put on standby says how to bring it back.
    const auto row = model.find_shot(*group.parts[0].shot)->first;
    // Puts the part's row on standby while its group stays pinned. The cell then changes its
    // hover, as a click on it brings the part back.
    model.park_row(group.id, row);
    frames.frame();
    EXPECT_EQ(frames.item("▶ Cam " + std::to_string(row)).hover, "On standby: click to bring it back");

    // A staged shot's tile in its row says a second click takes it out of Preview.
    model.unpin_group();
    model.put_in_preview(row, group.parts[0].shot);
    frames.frame();
    const auto tiles = frames.drawn.labels("tile");
    const auto staged = std::find_if(tiles.begin(), tiles.end(), [](const std::string& l) { return l.starts_with("🟢"); });
    ASSERT_NE(staged, tiles.end());
    EXPECT_EQ(frames.item(*staged).hover, "In Preview: click again to take it out");
}

TEST_F(RowsListPanel, WhileBuildingNameBandsAreChipsUnlessACellShowsThem) {
    plain_rows(1);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 9, std::nullopt);  // "Table · 4"
    // The layout choice made its group just now, so it is the last in the list.
    const auto& group = model.layout_groups.back();
    // "Map" waits for nothing, so no pill shows its band: the band is a chip after the cells.
    const auto map = std::find_if(group.parts.begin(), group.parts.end(), [&](const app::GroupPart& p) {
        const auto at = app::find_shot(model.layers, *p.shot);
        return model.layers[at->row].shots[at->index].box_label == "Map";
    });
    ASSERT_NE(map, group.parts.end());
    const auto at = *app::find_shot(model.layers, *map->shot);
    // Gives "Map" a name band, which none of the checks could find otherwise: the box waits for no
    // person and so starts without one.
    app::add_part_with_shot(model, at.row, at.index, std::nullopt);
    // A selected part shows its band on its own pill. With nothing selected, the Map band is left
    // to appear as a chip in the NAMES column.
    model.clear_selection();
    inputs.cue_building = true;
    inputs.first_cue = false;
    inputs.cue_has_picture = true;
    frames.frame();
    EXPECT_EQ(frames.drawn.labels("part").size(), 8u) << "one cell per box, none for a band";
    const auto pills = frames.drawn.labels("pill");
    EXPECT_NE(std::find(pills.begin(), pills.end(), "🏷 GM"), pills.end());
    const auto selectables = frames.drawn.labels("selectable");
    EXPECT_NE(std::find(selectables.begin(), selectables.end(), "🏷 Map"), selectables.end());
    EXPECT_EQ(std::find(selectables.begin(), selectables.end(), "🏷 GM"), selectables.end()) << "shown on its pill";
    // The column says what it lists, each banner's hover gives its whole text, and a click opens it.
    EXPECT_EQ(frames.item("NAMES").hover, "Name banners whose part isn't in this row: click one for its words and look");
    EXPECT_EQ(frames.item("🏷 Map").hover, "Map");
    frames.frame({"🏷 Map"});
    ASSERT_TRUE(requests.select_shot);
    // The request gives the row and index of what was clicked, and band_of is set only on a
    // banner's shots, so this tells the banner from the Map part it belongs to.
    const auto& band = model.layers[requests.select_shot->first].shots[requests.select_shot->second];
    EXPECT_TRUE(band.band_of) << "the click opens the banner itself";
    inputs.cue_building = false;
    frames.frame();
    EXPECT_GT(frames.drawn.labels("part").size(), 8u) << "outside building a band is a part like any";
}

TEST_F(RowsListPanel, ALongNameBandIsCutToItsPill) {
    plain_rows(1);
    build.apply_layout_choice(app::LayoutSource::BuiltIn, 9, std::nullopt);  // "Table · 4"
    model.clear_selection();
    inputs.cue_building = true;
    inputs.first_cue = false;
    inputs.cue_has_picture = true;
    frames.frame();
    ASSERT_NE(frames.drawn.find("🏷 GM", "pill"), nullptr);
    EXPECT_EQ(frames.drawn.find("🏷 GM", "pill")->value, "🏷 GM") << "a short name is shown whole";
    // The words are put into the shots directly, and only where the text was "GM". The shot behind
    // the words is left out by the backing test, since it belongs to the band too.
    const std::string words = "Game Master of the whole long evening, with a title";
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) {
            for (auto& shot : layer_copy.shots)
                if (shot.band_of && !shot.backing && shot.lower_third_text == "GM") shot.lower_third_text = words;
        });
    frames.frame();
    // The item is found under its full words, while its value is what was painted: the start of
    // the text and then "…". The cut is for show only; the name itself stays whole.
    const auto* pill = frames.drawn.find("🏷 " + words, "pill");
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->value.starts_with("🏷 Game") && pill->value.ends_with("…")) << pill->value;
}

TEST_F(RowsListPanel, UnderCueBuildingTheCuesPropertiesComeAfterTheRows) {
    model.set_layers(app::ShowModel::default_layers());
    // The cue's own properties are drawn by a function passed in. A single known text stands in
    // its place here, so its position among the other items can be checked.
    inputs.cue_card = [] { app::ui::text("cue properties"); };
    inputs.first_cue = false;
    for (const bool building : {true, false}) {
        inputs.cue_building = building;
        frames.frame();
        EXPECT_EQ(frames.drawn.has("cue properties"), building);
    }
    inputs.cue_building = true;
    frames.frame();
    const auto& items = frames.drawn.items;
    EXPECT_EQ(items.back().label, "cue properties") << "after the sound row";
}

TEST_F(RowsListPanel, ACueWithoutAPictureChoosesOneInTheLayoutCardsPlace) {
    model.set_layers(app::ShowModel::default_layers());
    inputs.cue_building = true;
    inputs.first_cue = false;
    inputs.cue_has_picture = false;  // a sound pick only, say
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("PICTURE"));
    EXPECT_TRUE(frames.drawn.has("CHOOSE A LAYOUT"));
    EXPECT_FALSE(frames.drawn.has("Nothing up: click a shot or a group below.")) << "no layout card";
    EXPECT_FALSE(frames.drawn.has("▯ 9:16 fill")) << "no show's colour handed in";
    std::optional<show::Rgb> fill;
    inputs.portrait_background = &fill;
    inputs.tall_monitor_open = true;
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▯ 9:16 fill")) << "under PICTURE's None yet: black";
    // The row count before the click is also the index that a row added at the end gets, which is
    // how the new Live guests row is found below.
    const auto layers = model.layers.size();
    frames.frame({"👥 Live guests"});
    ASSERT_GT(model.layers.size(), layers);
    EXPECT_TRUE(app::is_live_guests_row(model.layers[layers])) << "a Live guests row is made";
    ASSERT_EQ(model.layout_groups.size(), 1u);
    EXPECT_EQ(model.layout_groups[0].layer, layers) << "and made a group's row";
    // The second click must find the row made by the first. The count of such rows is what matters
    // here, as a second one would split the guests between two rows.
    frames.frame({"👥 Live guests"});
    EXPECT_EQ(std::count_if(model.layers.begin(), model.layers.end(), app::is_live_guests_row), 1) << "the row there is used again";
    EXPECT_FALSE(frames.drawn.has("From the show ▾")) << "the Live guests row's groups are not offered";
    frames.frame({"Main + PiP"});
    EXPECT_EQ(model.layout_groups.back().name, "Main + PiP");
    frames.frame({"From the show ▾"});
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▦ Main + PiP"));
    EXPECT_FALSE(frames.drawn.has("▦ " + model.layout_groups[0].name));
    EXPECT_FALSE(frames.drawn.has("Same as cue 1")) << "the cue before has no group";

    // The cue before's group, staged as it is; an empty group on an empty plain row.
    const auto pip = model.layout_groups.back().id;
    // The group of the cue before, with that cue's number: the 1 is what appears in the button's
    // label. While this is empty the button isn't offered.
    inputs.cue_before_group = {{pip, 1}};
    model.unpin_group();
    frames.frame({"Same as cue 1"});
    EXPECT_EQ(model.pinned_group(), pip) << "staged, and so pinned";
    const auto groups = model.layout_groups.size();
    frames.frame({"+ New group"});
    ASSERT_EQ(model.layout_groups.size(), groups + 1);
    const auto& made = model.layout_groups.back();
    EXPECT_TRUE(made.parts.empty());
    // The new group takes a row with nothing else on it, and it is pinned at once so that the card
    // turns to it for filling.
    EXPECT_TRUE(model.layers.at(made.layer).is_plain());
    EXPECT_EQ(model.pinned_group(), made.id);
}

}  // namespace

namespace {

TEST_F(RowsListPanel, APartsLevelIsKnownOnlyWhileItsSoundingInputIsStaged) {
    plain_rows(3);
    auto& video = add(0, "Clip", show::SourceType::Video);
    app::edit_shot_copy(model, add(1, "Cam", show::SourceType::Camera).id, [](app::Shot& camera) {
        camera.mic_device = "USB mic";
        camera.background_input_name = "Cam mic";
    });
    auto& picture = add(2, "Logo");
    // Levels are kept by input name. The camera's is under its microphone's input, "Cam mic", and
    // not under its own name. The picture is given a level too, to show that its kind decides and
    // not whether a number is there.
    app::InputLevels levels{{video.input_name, -12.0f}, {"Cam mic", -30.0f}, {picture.input_name, -3.0f}};
    struct Case {
        const char* what;
        std::size_t row;
        std::optional<std::size_t> preview, program;
        bool known;
        float level;
        bool on_program;
    };
    const Case cases[] = {
        {"staged nowhere", 0, {}, {}, false, 0, false},
        {"a video in Preview", 0, 0, {}, true, -12, false},
        {"a video on Program", 0, {}, 0, true, -12, true},
        {"a camera sounds with its microphone", 1, 1, {}, true, -30, false},
        {"a picture has no sound", 2, 2, 2, false, 0, false},
    };
    for (const auto& c : cases) {
        // Empties Preview and Program before each round by putting back as many blank slots as
        // there were rows, so nothing staged in an earlier round counts in this one.
        model.restage_preview(std::vector<app::StagingSlot>(model.preview().rows.size()));
        model.restage_program(std::vector<app::StagingSlot>(model.program().rows.size()));
        if (c.preview) model.put_in_preview(*c.preview, model.layers[*c.preview].shots[0].id);
        if (c.program) model.put_on_program(*c.program, model.layers[*c.program].shots[0].id);
        const auto level = app::shot_input_level(model, levels, c.row, 0);
        EXPECT_EQ(level.known, c.known) << c.what;
        EXPECT_EQ(level.on_program, c.on_program) << c.what;
        // The number is compared only when the level is known; otherwise it has no meaning.
        if (c.known) EXPECT_FLOAT_EQ(level.level, c.level) << c.what;
    }
    EXPECT_FALSE(app::shot_input_level(model, levels, 9, 0).known) << "a row past the end";
    levels.erase(video.input_name);
    // The video is staged and can sound, so the missing entry in the map is the only thing left
    // that can make its level unknown.
    model.put_in_preview(0, video.id);
    EXPECT_FALSE(app::shot_input_level(model, levels, 0, 0).known) << "no level has come in for it";
}

}  // namespace

namespace {

TEST_F(RowsListPanel, APartIsRedOnlyWhileTheGroupTheCardShowsIsOnProgram) {
    const app::LayoutGroup& group = host_and_two_guests();
    model.pin_group(group.id);
    // The row is looked up through the part's shot, since a group's parts say which shot they hold
    // and not where it is.
    const auto row = app::find_shot(model.layers, *group.parts[0].shot)->row;
    const auto name = model.layers[row].shots[0].name;
    // Program shows the host's camera on its own, not this group.
    model.put_on_program(row, group.parts[0].shot);
    auto part_shown = [&](const std::string& label) {
        const auto parts = frames.drawn.labels("part");
        return std::find(parts.begin(), parts.end(), label) != parts.end();
    };
    frames.frame();
    EXPECT_TRUE(part_shown("▶ " + name)) << "on Program, but not as this group";
    EXPECT_FALSE(part_shown("🔴 " + name));
    // The whole group on Program, through a TAKE that OBS ran (Preview is emptied).
    desk.stage_layout_group(group.id);
    // Staging puts the group in Preview, and only the take brings it to Program. settle() lets
    // that finish before the desk is asked which group is on air.
    desk.take_now();
    settle();
    ASSERT_EQ(desk.groups().program_layout_group, group.id);
    frames.frame();
    EXPECT_TRUE(part_shown("🔴 " + name)) << "the group on air";
}

}  // namespace

TEST_F(RowsListPanel, ALayoutMadeTheShowsLeadsTheRecentListAndGetsAGroupUnlessOneIsOnItsWay) {
    plain_rows(2);
    // Fills row 0, so that of the two plain rows only the other is free for the group made below.
    add(0, "Wide");
    const auto solo = *app::guest_layout_index("Solo");
    const auto pip = *app::guest_layout_index("Host + 2 Guest PIP");
    model.apply_guest_layout_by_index(pip);
    model.apply_guest_layout_by_index(solo);
    model.apply_guest_layout_by_index(pip);
    // Three layouts were applied, but the one used twice appears once, at the front: applying it
    // again moved it up instead of adding it.
    EXPECT_EQ(model.guest_layout().recent, (std::vector<std::size_t>{pip, solo})) << "most recent first, once each";

    build.restructure_for_show_layout(solo);
    ASSERT_EQ(model.layout_groups.size(), 1u);
    EXPECT_EQ(model.layout_groups[0].preset, "Solo");
    EXPECT_TRUE(model.layers.at(model.layout_groups[0].layer).shots.empty()) << "on an empty plain row";
    build.restructure_for_show_layout(solo);
    EXPECT_EQ(model.layout_groups.size(), 1u) << "the show has a group of it";
    // A pick is now waiting to make its own group. If the layout made one as well, the operator
    // would end up with two for a single choice.
    build.await_layout_pick(pip, std::nullopt);
    build.restructure_for_show_layout(pip);
    EXPECT_EQ(model.layout_groups.size(), 1u) << "the pick makes its group itself";
    // Ends the waiting, so that in the two checks that follow it can't be the reason why no group
    // is made.
    build.take_layout_pick();
    build.restructure_for_show_layout(app::guest_layouts().size());
    EXPECT_EQ(model.layout_groups.size(), 1u) << "an index past the table is ignored";
    shot_obs.canvas = {1080, 1920};
    // The same layout with no pick waiting and a valid index: the upright canvas is the only
    // reason left for making no group.
    build.restructure_for_show_layout(pip);
    EXPECT_EQ(model.layout_groups.size(), 1u) << "no layouts in a 9:16 show";
}

TEST_F(RowsListPanel, TheViewStripOffersTheRecentLayoutsAndAppliesAnotherOne) {
    plain_rows(2);
    app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) { layer_copy.group = "Band"; });
    const auto solo = *app::guest_layout_index("Solo");
    const auto pip = *app::guest_layout_index("Host + 1 Guest PIP");
    model.apply_guest_layout_by_index(solo);
    model.apply_guest_layout_by_index(pip);
    // Runs the whole rows panel in frames of its own. The body carries nothing out, so the layout
    // applied by a click below is applied by the panel itself.
    PanelFrames panel{[this] { app::ui::rows_panel(build, app::ui::RowsPanelInputs{}); }};
    panel.frame();
    const auto* recent = panel.drawn.find("Solo", "choice");
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->selected);
    recent = panel.drawn.find("Host + 1 Guest PIP", "choice");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->selected) << "the show's own layout";
    // The part after ## belongs to ImGui's id and isn't shown. It tells this choice in the strip
    // from other items with the same layout's name.
    panel.frame({"Host + 1 Guest PIP##recent_layout"});
    EXPECT_EQ(model.guest_layout().recent.front(), pip) << "the selected one does nothing";
    panel.frame({"Solo##recent_layout"});
    EXPECT_EQ(model.guest_layout().current, solo);
    EXPECT_EQ(model.guest_layout().recent.front(), solo);
}

TEST_F(RowsListPanel, APartClickWithNothingPinnedStagesTheGroupInFocusFirst) {
    const app::LayoutGroup& group = host_and_two_guests();
    // The group on Program through a TAKE that OBS ran, and let go of in Preview.
    desk.stage_layout_group(group.id);
    desk.take_now();
    settle();
    // Nothing is staged or pinned any more, but the group is still on Program, and so it is the
    // one the card keeps showing.
    model.unpin_group();
    ASSERT_EQ(desk.groups().program_layout_group, group.id);
    ASSERT_FALSE(model.pinned_group());
    frames.frame();
    const auto parts = frames.drawn.labels("part");
    ASSERT_FALSE(parts.empty());
    frames.frame({parts.front()});
    // Read without carry_out: the group is staged while the click is handled, before the part's
    // selection is left as a request. The selection would otherwise concern a group that isn't in
    // Preview.
    EXPECT_EQ(model.pinned_group(), group.id) << "the group in focus was staged, and so pinned";
    ASSERT_TRUE(requests.select_shot);

    // A lone plain shot selected stands in for the group: nothing is staged for it.
    model.unpin_group();
    model.push_layer();
    const auto plain = model.layers.size() - 1;
    add(plain, "Wide");
    // Selecting a shot that belongs to no group makes the card show that shot alone. Its cell is a
    // part cell too, so a click on it must not stage the group that was shown before.
    model.select_shot(plain, 0);
    frames.frame();
    ASSERT_FALSE(model.pinned_group());
    const auto lone = frames.drawn.labels("part");
    ASSERT_FALSE(lone.empty());
    ASSERT_TRUE(app::plain_shot_selected(model)) << lone.front();
    frames.frame({lone.front()});
    EXPECT_FALSE(model.pinned_group());
}

TEST_F(RowsListPanel, TheDeleteLayerPromptNamesTheRowByItsTagAndDeletesOnlyOnDeleteAnyway) {
    host_and_two_guests();
    layer("Spare");
    std::optional<std::size_t> tagged, untagged;
    // The conditional picks which of the two optionals is assigned, so one pass finds a row of
    // each kind; the last of each is the one that stays.
    for (std::size_t r = 0; r < model.layers.size(); ++r) (model.layer_tag(r) ? tagged : untagged) = r;
    ASSERT_TRUE(tagged && untagged);
    PanelFrames prompt{[this] { app::ui::delete_layer_dialog(build); }};
    const auto said = [](const std::string& name) {
        return name + " has something live on Program right now. Deleting it will take that off-air immediately.";
    };
    const auto rows = model.layers.size();
    // Deleting a row with something on Program asks first.
    const auto ask_to_delete = [this](std::size_t row) {
        // The id belongs to no shot in the show. That is enough here: the question depends on
        // whether the row has something on Program, not on what it is.
        model.put_on_program(row, app::ShotId::new_v4());
        app::RowsPanelRequests asked;
        asked.delete_layer = row;
        // With something live in the row the request deletes nothing yet. It only leaves the row
        // in pending_layer_delete, which is what opens the prompt in the next frame.
        build.carry_out(asked);
        ASSERT_EQ(build.state().pending_layer_delete, row);
    };

    ask_to_delete(*tagged);
    prompt.frame();
    EXPECT_TRUE(prompt.drawn.has(said(*model.layer_tag(*tagged)))) << "a row with a tag is named by it";
    EXPECT_EQ(prompt.rows().back(), "Delete Anyway") << "Cancel first, then Delete Anyway";
    prompt.frame({"Cancel"});
    EXPECT_FALSE(build.state().pending_layer_delete);
    // Cancel drops the question and leaves the rows as they were. The second half of the test
    // therefore starts from the same number of rows and can use the index found earlier.
    EXPECT_EQ(model.layers.size(), rows);

    ask_to_delete(*untagged);
    // A copy of the name, since the row it belongs to is deleted before the name is compared with
    // those of the rows that remain.
    const std::string name(model.layers[*untagged].name_text());
    prompt.frame();
    EXPECT_TRUE(prompt.drawn.has(said(name)));
    prompt.frame({"Delete Anyway"});
    EXPECT_FALSE(build.state().pending_layer_delete);
    ASSERT_EQ(model.layers.size(), rows - 1);
    for (const auto& kept : model.layers) EXPECT_NE(kept.name_text(), name);
}

// Each row chip is noted at its own button, left to right: noted before it was drawn, a chip took
// the box of the item before it (the chip before, or "All").
TEST_F(RowsListPanel, EachRowChipIsNotedWhereItIsDrawn) {
    plain_rows(3);
    PanelFrames panel{[this] { app::ui::rows_panel(build, app::ui::RowsPanelInputs{}); }};
    panel.frame();
    // The row chips are picked out by their labels of two characters, which leaves out any other
    // chips the panel draws. Exactly three must be found for three rows before their places are
    // compared.
    std::vector<const app::ui::DrawnItem*> chips;
    for (const auto& item : panel.drawn.items)
        if (item.kind == "chip" && item.label.size() == 2) chips.push_back(&item);
    ASSERT_EQ(chips.size(), 3u);
    const auto* all = panel.drawn.find("All", "selectable");
    ASSERT_NE(all, nullptr);
    // Starts at the right edge of "All", the item before the first chip. Each chip then moves it
    // on to its own right edge, so the loop checks every neighbouring pair for overlap.
    float left = all->box.max_x;
    for (const auto* chip : chips) {
        EXPECT_GE(chip->box.min_x, left) << chip->label << " starts over what is drawn before it";
        EXPECT_NEAR(chip->box.max_x - chip->box.min_x, 34, 0.5f) << chip->label;
        left = chip->box.max_x;
    }
}
