// The tall picture's parts panel: its rows (names cut at 24 characters, empty parts disabled
// with their reason, the picked part locked) and what its edits do to the selected group.
#include "app/ui/tall_parts_panel.h"
#include "panel_frames.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

namespace {

using show::LayoutPart;

class TallParts : public show_model_test::ShowFixture {
protected:
    const app::LayoutGroup& group_with(std::vector<LayoutPart> parts) {
        app::LayoutGroup group;
        group.name = "Interview";
        for (auto& p : parts) {
            app::GroupPart part;
            part.part = p;
            group.parts.push_back(part);
        }
        model.add_group(group);
        model.pinned_group = model.layout_groups.back().id;
        return model.layout_groups.back();
    }
    app::TallPartEdit set(LayoutPart part, bool value) { return {app::TallPartEdit::SetInPortrait{part, value}}; }
};

TEST_F(TallParts, EditsOfTheSelectedGroup) {
    const app::LayoutGroup& group = group_with({LayoutPart{LayoutPart::Host{}}, LayoutPart{LayoutPart::Guest{2}}});
    std::optional<app::PickedPart> picked;
    model.show_changed = false;
    app::edit_selected_parts(model, picked, {app::TallPartEdit::Pick{LayoutPart{LayoutPart::Guest{2}}}});
    ASSERT_TRUE(picked);
    EXPECT_FALSE(model.show_changed) << "picking is no change of the show";
    // Unticking the picked part unpicks it; ticking a part the group lacks adds it.
    app::edit_selected_parts(model, picked, set(LayoutPart{LayoutPart::Guest{2}}, false));
    EXPECT_FALSE(picked);
    EXPECT_FALSE(group.parts[1].in_portrait);
    EXPECT_TRUE(model.show_changed);
    app::edit_selected_parts(model, picked, set(LayoutPart{LayoutPart::Screen{}}, true));
    ASSERT_EQ(group.parts.size(), 3u);
    EXPECT_TRUE(group.parts[2].in_portrait);
    // "None" takes every part out and unpicks.
    app::edit_selected_parts(model, picked, {app::TallPartEdit::Pick{LayoutPart{LayoutPart::Host{}}}});
    app::edit_selected_parts(model, picked, {app::TallPartEdit::SetAllInPortrait{false}});
    EXPECT_FALSE(picked);
    for (const auto& p : group.parts) EXPECT_FALSE(p.in_portrait);
    // Standard place drops the part's own place; the setting is the caller's to save.
    app::edit_group_copy(model, group.id, [&](app::LayoutGroup& edited) {
        edited.parts[0].portrait = show::Placement::Custom{0, 0, 1, 1};
    });
    app::edit_selected_parts(model, picked, {app::TallPartEdit::StandardPlace{LayoutPart{LayoutPart::Host{}}}});
    EXPECT_FALSE(group.parts[0].portrait);
    EXPECT_TRUE(app::edit_selected_parts(model, picked, {app::TallPartEdit::SetNewPartsInPortrait{false}}));
    EXPECT_FALSE(model.new_parts_in_portrait);
}

TEST_F(TallParts, ThePanelsRows) {
    EXPECT_EQ(app::cut_part_name("abcdefghijklmnopqrstuvwx"), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(app::cut_part_name("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrstuvw…");
    EXPECT_EQ(app::cut_part_name("ééééééééééééééééééééééééé"), "ééééééééééééééééééééééé…");

    std::vector<app::TallPartRow> rows{{"Host", LayoutPart{LayoutPart::Host{}}, true, false, true},
                                       {"Guest 2", LayoutPart{LayoutPart::Guest{2}}, true, true, false}};
    std::optional<LayoutPart> picked;
    app::TallPartEdit edit;
    picture_panels_test::PanelFrames frames([&] { edit = app::ui::portrait_add_parts_checkbox(rows, picked, true); });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("In the tall picture · click a name to move only that one"));
    const auto& empty = frames.item("Guest 2");
    EXPECT_FALSE(empty.enabled);
    EXPECT_EQ(empty.hover, "Nothing in this part yet. Unticked, its empty outline leaves the tall picture.");
    EXPECT_FALSE(frames.item("🔓 Unlock").enabled);
    frames.frame({"Host"});
    ASSERT_TRUE(std::holds_alternative<app::TallPartEdit::Pick>(edit.value));
    picked = LayoutPart{LayoutPart::Host{}};
    frames.frame({"🔒 Host"});
    ASSERT_TRUE(std::holds_alternative<app::TallPartEdit::Pick>(edit.value));
    EXPECT_FALSE(std::get<app::TallPartEdit::Pick>(edit.value).part) << "clicking the picked part unpicks it";
    EXPECT_TRUE(frames.item("🔓 Unlock").enabled);

    rows.clear();
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("Click a group with something in it first."));
    EXPECT_TRUE(frames.drawn.has("New parts start in portrait"));
    EXPECT_FALSE(frames.drawn.has("All"));
}

TEST(TallBackground, TheRowNeedsAWideCanvasAndTheTallMonitor) {
    std::optional<show::Rgb> background = show::Rgb{10, 20, 30};
    bool wide = true, open = true;
    picture_panels_test::PanelFrames frames(
        [&] { app::ui::portrait_background_row(background, open, wide ? 1920.0f : 1080.0f, wide ? 1080.0f : 1920.0f); });
    frames.frame();
    EXPECT_TRUE(frames.drawn.has("▯ 9:16 fill"));
    open = false;
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("▯ 9:16 fill"));
    open = true;
    wide = false;
    frames.frame();
    EXPECT_FALSE(frames.drawn.has("▯ 9:16 fill"));
}

}  // namespace
