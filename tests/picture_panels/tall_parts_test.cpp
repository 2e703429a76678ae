// The tall picture's parts panel: its rows (names cut at 24 characters, empty parts disabled
// with their reason, the picked part locked) and what its edits do to the selected group.
#include "show_records/live/guest_layouts.h"
#include "app/show/edited_copies.h"
#include "app/ui/tall_parts_panel.h"
#include "panel_frames.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show::LayoutPart;

// Checks the parts panel from both ends. Edits are applied to a model holding one pinned group,
// and rows are read back from such a group or handed to the panel as a made-up list. The panel
// tests redraw through a frame harness that clicks items by their label and keeps the edit the
// panel returned, which the test then carries out itself. The background row at the end needs no
// model, so it runs without this fixture.
class TallParts : public show_model_test::ShowFixture {
protected:
    // Pinning makes the new group the one that edit_selected_parts and selected_group_parts work
    // on. The result refers to the model's own entry, so a test sees later edits through it. Parts
    // keep the order given, which lets tests address them by index.
    const app::LayoutGroup& group_with(std::vector<LayoutPart> parts) {
        app::LayoutGroup group;
        group.name = "Interview";
        for (auto& p : parts) {
            app::GroupPart part;
            part.part = p;
            group.parts.push_back(part);
        }
        model.add_group(group);
        model.pin_group(model.layout_groups.back().id);
        return model.layout_groups.back();
    }
    app::TallPartEdit set(LayoutPart part, bool value) { return {app::TallPartEdit::SetInPortrait{part, value}}; }
};

// The steps build on each other: each starts from the picked part and the group that the step
// before left behind.
TEST_F(TallParts, EditsOfTheSelectedGroup) {
    const app::LayoutGroup& group = group_with({LayoutPart{LayoutPart::Host{}}, LayoutPart{LayoutPart::Guest{2}}});
    std::optional<app::PickedPart> picked;
    // Taken after the group is added and pinned, so that only the edits below can move it.
    const auto unchanged = model.show_changed_at();
    // A pick lands in the caller's `picked` and not in the model, which is why the change stamp
    // stays as it was.
    app::edit_selected_parts(model, picked, {app::TallPartEdit::Pick{LayoutPart{LayoutPart::Guest{2}}}});
    ASSERT_TRUE(picked);
    EXPECT_EQ(model.show_changed_at(), unchanged) << "picking is no change of the show";
    // Unticking the picked part unpicks it; ticking a part the group lacks adds it.
    app::edit_selected_parts(model, picked, set(LayoutPart{LayoutPart::Guest{2}}, false));
    EXPECT_FALSE(picked);
    EXPECT_FALSE(group.parts[1].in_portrait);
    EXPECT_NE(model.show_changed_at(), unchanged);
    app::edit_selected_parts(model, picked, set(LayoutPart{LayoutPart::Screen{}}, true));
    // The missing part goes to the end: Host and Guest 2 make two, Screen becomes the third at
    // index 2. The assertion guards the read of that index.
    ASSERT_EQ(group.parts.size(), 3u);
    EXPECT_TRUE(group.parts[2].in_portrait);
    // "None" takes every part out and unpicks.
    app::edit_selected_parts(model, picked, {app::TallPartEdit::Pick{LayoutPart{LayoutPart::Host{}}}});
    // The Host was picked just before because the untick of Guest 2 had left nothing picked;
    // without that, the check for an empty pick would hold whatever this edit did.
    app::edit_selected_parts(model, picked, {app::TallPartEdit::SetAllInPortrait{false}});
    EXPECT_FALSE(picked);
    for (const auto& p : group.parts) EXPECT_FALSE(p.in_portrait);
    // Standard place drops the part's own place; the setting is the caller's to save.
    app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) {
        // Gives the Host a place of its own first, so that the edit below has something to drop.
        edited.parts[0].portrait = show::Placement::Custom{0, 0, 1, 1};
    });
    app::edit_selected_parts(model, picked, {app::TallPartEdit::StandardPlace{LayoutPart{LayoutPart::Host{}}}});
    EXPECT_FALSE(group.parts[0].portrait);
    // The returned true tells the caller that there is a setting to save; the model already
    // answers with the new value.
    EXPECT_TRUE(app::edit_selected_parts(model, picked, {app::TallPartEdit::SetNewPartsInPortrait{false}}));
    EXPECT_FALSE(model.new_parts_in_portrait());
}

TEST_F(TallParts, RowsFollowTheGroupsBoxesByTheirLabels) {
    model.apply_guest_layout(app::guest_layouts()[6]);  // the host in a corner over a shared screen
    // The layer count stands for "not found": it is no valid index, so the assertion after the
    // loop stops the test before it is used.
    std::size_t host = model.layers.size();
    for (std::size_t r = 0; r < model.layers.size(); ++r)
        if (model.layers[r].role && std::holds_alternative<show::LayerRole::Host>(model.layers[r].role->value)) host = r;
    ASSERT_LT(host, model.layers.size());
    model.add_shot(host, app::Shot::make("Cam", show::SourceType::Camera, "dev0"));
    // The part below refers to its shot by id, so the id is read from the layer once the shot is
    // in it.
    const auto cam = model.layers[host].shots.back().id;
    app::LayoutGroup group;
    group.name = "Interview";
    group.parts.push_back({.part = LayoutPart{LayoutPart::Host{}}, .shot = cam});
    // Switched off here so that the row's value can be told from the portrait start of boxes
    // without a part.
    group.parts.push_back({.part = LayoutPart{LayoutPart::Screen{}}, .in_portrait = false});
    model.add_group(group);
    model.pin_group(model.layout_groups.back().id);

    const auto rows = app::selected_group_parts(model);
    // Gives an iterator into `rows`, or its end when no name matches exactly, so each result is
    // checked before it is read. Two results can also be compared for their position.
    const auto named = [&](const std::string& name) {
        return std::ranges::find_if(rows, [&](const app::TallPartRow& row) { return row.name == name; });
    };
    const auto host_row = named("HOST · Cam");
    ASSERT_NE(host_row, rows.end()) << "a filled box: its label and the shot's name";
    EXPECT_TRUE(host_row->holds_something);
    const auto screen_row = named("SCREEN · empty");
    ASSERT_NE(screen_row, rows.end()) << "an empty box: its label and empty";
    EXPECT_FALSE(screen_row->holds_something);
    EXPECT_FALSE(screen_row->in_portrait) << "the part's own portrait choice";
    // The group lists Host before Screen, so this order can't come from the group's parts.
    EXPECT_LT(screen_row, host_row) << "listed back to front, as the boxes stack: the shared screen behind the host";
    for (const auto& row : rows) EXPECT_FALSE(row.name.starts_with("BACKGROUND")) << "an empty background is left out";
    for (const auto& row : rows)
        if (row.name.starts_with("TITLE")) EXPECT_TRUE(row.in_portrait) << "a box the group has no part for starts in portrait";
}

TEST_F(TallParts, ThePanelsRows) {
    EXPECT_EQ(app::cut_part_name("abcdefghijklmnopqrstuvwx"), "abcdefghijklmnopqrstuvwx");
    // 25 letters are one too many: 23 stay and the ellipsis is the 24th character.
    EXPECT_EQ(app::cut_part_name("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrstuvw…");
    // Each é takes two bytes in UTF-8, so this shows that characters are counted: 24 bytes would
    // hold only 12 of them.
    EXPECT_EQ(app::cut_part_name("ééééééééééééééééééééééééé"), "ééééééééééééééééééééééé…");

    std::vector<app::TallPartRow> rows{{"Host", LayoutPart{LayoutPart::Host{}}, true, false, true},
                                       {"Guest 2", LayoutPart{LayoutPart::Guest{2}}, true, true, false}};
    std::optional<LayoutPart> picked;
    app::TallPartEdit edit;
    // The lambda captures by reference, so a change to `rows` or `picked` shows in the next frame,
    // and each frame overwrites `edit`.
    picture_panels_test::PanelFrames frames([&] { edit = app::ui::portrait_add_parts_checkbox(rows, picked, true); });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("In the tall picture · click a name to move only that one"));
    const auto& empty = frames.item("Guest 2");
    EXPECT_FALSE(empty.enabled);
    EXPECT_EQ(empty.hover, "Nothing in this part yet. Unticked, its empty outline leaves the tall picture.");
    EXPECT_FALSE(frames.item("🔓 Unlock").enabled);
    frames.frame({"Host"});
    ASSERT_TRUE(std::holds_alternative<app::TallPartEdit::Pick>(edit.value));
    // The panel only hands back the edit, so the test stores the pick as a caller would. The row's
    // label then gains the lock, and the next click has to use that new label.
    picked = LayoutPart{LayoutPart::Host{}};
    frames.frame({"🔒 Host"});
    ASSERT_TRUE(std::holds_alternative<app::TallPartEdit::Pick>(edit.value));
    EXPECT_FALSE(std::get<app::TallPartEdit::Pick>(edit.value).part) << "clicking the picked part unpicks it";
    EXPECT_TRUE(frames.item("🔓 Unlock").enabled);

    // Without rows the hint takes the place of the list and "All" goes, but the setting for new
    // parts stays within reach.
    rows.clear();
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Click a group with something in it first."));
    EXPECT_TRUE(frames.drawn.has("New parts start in portrait"));
    EXPECT_FALSE(frames.drawn.has("All"));
}

TEST(TallBackground, TheRowNeedsAWideCanvasAndTheTallMonitor) {
    std::optional<show::Rgb> background = show::Rgb{10, 20, 30};
    bool wide = true, open = true;
    // Both switches are read anew in each frame; `wide` swaps the canvas between 1920 by 1080 and
    // 1080 by 1920.
    picture_panels_test::PanelFrames frames(
        [&] { app::ui::portrait_background_row(background, open, wide ? 1920.0f : 1080.0f, wide ? 1080.0f : 1920.0f); });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▯ 9:16 fill"));
    open = false;
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("▯ 9:16 fill"));
    // Opened again so that the canvas shape alone accounts for the missing row.
    open = true;
    wide = false;
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("▯ 9:16 fill"));
}

}  // namespace
