// The box editor over Build's Preview kept in step with Build's selection: a click beside every
// box by more than 8 points or Escape drops the selection, a field being typed in keeps Escape,
// a box picked over Preview becomes the selection, and the boxes follow a shot picked elsewhere.
#include "app/show/edited_copies.h"
#include "app/harness/overlay_scenario.h"
#include "app/ui/picture_overlay.h"
#include "app/show/staging_state.h"
#include "show_model/fixture.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

namespace {

using show::SourceType;

class PictureOverlay : public show_model_test::ShowFixture {
protected:
    app_test::Headless context;
    app::GroupStagingState groups;

    void SetUp() override {
        ShowFixture::SetUp();
        model.push_layer();  // row 3: a second plain picture row
    }

    const app::Shot& boxed(std::size_t row, const std::string& name, float x, float y, float w, float h,
                     SourceType kind = SourceType::Video) {
        add(row, name, kind, "/media/" + name);
        const app::Shot& s = model.layers[row].shots.back();
        app::edit_shot_copy(model, s.id, [&](app::Shot& edited) {
            edited.placement = show::Placement::Custom{x, y, w, h};
        });
        return model.layers[row].shots.back();
    }
    // Runs one step; the selection's line it leaves.
    std::string step(app::ui::OverlayScenario& overlay, const std::string& name, nlohmann::json value) {
        std::vector<std::string> lines;
        auto done = overlay.step(name, value, lines);
        EXPECT_TRUE(done && *done) << name;
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(PictureOverlay, AClickWithinEightPointsOfABoxKeepsTheSelectionAndOneFurtherOutDropsIt) {
    // The box spans 96 … 384 across and 54 … 216 down on a 960 × 540 Preview.
    boxed(0, "Clip", 0.1f, 0.1f, 0.3f, 0.3f);
    struct Case {
        float x, y;
        bool kept;
    };
    const Case cases[] = {
        {200, 100, true},   // inside
        {91, 100, true},    // 5 points left of it
        {88, 100, true},    // 8 points: on the edge of the margin
        {87, 100, false},   // 9 points
        {389, 100, true},   // 5 points right
        {393, 100, false},  // 9 points right
        {200, 221, true},   // 5 points below
        {200, 225, false},  // 9 points below
        {200, 45, false},   // 9 points above
        {700, 400, false},  // far away
    };
    for (const auto& c : cases) {
        app::ui::OverlayScenario overlay(model, groups, nullptr, 960);
        model.select_shot(0, 0);
        const auto line = step(overlay, "overlay_click", {c.x, c.y});
        EXPECT_EQ(model.selection().is_shot(), c.kept) << c.x << "," << c.y << ": " << line;
        EXPECT_EQ(overlay.desk().picture.has_value(), c.kept) << "the editor's boxes go with the selection";
    }
    EXPECT_TRUE(app::click_misses_boxes({{96, 54, 288, 162}}, 87.9f, 100));
    EXPECT_FALSE(app::click_misses_boxes({{96, 54, 288, 162}}, 88, 100));
    EXPECT_TRUE(app::click_misses_boxes({}, 0, 0)) << "no box: every click misses";
}

TEST_F(PictureOverlay, EscapeDropsTheSelectionUnlessAFieldIsBeingTypedIn) {
    boxed(0, "Clip", 0.1f, 0.1f, 0.3f, 0.3f);
    app::ui::OverlayScenario overlay(model, groups, nullptr, 960);
    model.select_shot(0, 0);
    step(overlay, "focus_text_field", true);
    EXPECT_EQ(step(overlay, "key", "Escape"), "selection: [0, 0] (1 box)") << "the field had the key";
    // That Escape left the field: the next one is the overlay's.
    EXPECT_EQ(step(overlay, "key", "Escape"), "selection: none (no boxes)");
    EXPECT_TRUE(overlay.desk().multi.empty());
}

TEST_F(PictureOverlay, ABoxPickedOverPreviewBecomesTheSelectionAndAShotPickedElsewhereItsBox) {
    const auto left = boxed(0, "Left", 0.05f, 0.1f, 0.3f, 0.3f).id;
    const auto right = boxed(3, "Right", 0.6f, 0.1f, 0.3f, 0.3f).id;
    put_in_preview(3, right);
    model.select_shot(0, 0);
    app::ui::OverlayScenario overlay(model, groups, nullptr, 960);
    EXPECT_EQ(step(overlay, "overlay_click", {750, 100}), "selection: [3, 0] (2 boxes)");
    ASSERT_TRUE(overlay.desk().picture);
    EXPECT_EQ(overlay.desk().picture->selected_item()->shot_id, right);

    // Picked again in the rows panel: the editor's selected box follows.
    model.select_shot(0, 0);
    EXPECT_EQ(step(overlay, "overlay_click", {200, 100}), "selection: [0, 0] (2 boxes)");
    EXPECT_EQ(overlay.desk().picture->selected_item()->shot_id, left);
}

TEST_F(PictureOverlay, SoundAndWordsHaveNoBoxAndAChangeElsewhereBuildsTheBoxesAgain) {
    app::PipDesk desk;
    app::PictureOverlayMemory memory;
    int builds = 0;
    const app::OverlayRebuild rebuild = [&](std::pair<std::size_t, std::size_t> at) {
        ++builds;
        app::PictureOpen open;
        open.shot = at;
        auto picture = app::build_picture_items(model, open);
        if (picture) desk.picture = std::move(*picture);
        return picture.has_value();
    };
    boxed(0, "Clip", 0.1f, 0.1f, 0.3f, 0.3f);
    add(0, "Song", SourceType::Audio, "/media/song.mp3");
    add(0, "Credits", SourceType::ScrollText);
    add(0, "Card", SourceType::Title);  // full screen: not placed by hand

    model.select_shot(0, 0);
    app::sync_overlay_to_selection(model, desk, memory, rebuild);
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(desk.picture);
    EXPECT_EQ(memory.edited_shot, at(0, 0).id);
    app::sync_overlay_to_selection(model, desk, memory, rebuild);
    EXPECT_EQ(builds, 1) << "nothing changed";

    app::edit_shot_copy(model, 0, 0, [](app::Shot& edited) {
        edited.placement = show::Placement::Custom{0.5f, 0.5f, 0.2f, 0.2f};  // as Properties would
    });
    app::sync_overlay_to_selection(model, desk, memory, rebuild);
    EXPECT_EQ(builds, 2);
    EXPECT_FLOAT_EQ(desk.picture->selected_item()->rect.x, 0.5f);

    for (std::size_t i : {1u, 2u, 3u}) {
        model.select_shot(0, i);
        app::sync_overlay_to_selection(model, desk, memory, rebuild);
        EXPECT_FALSE(desk.picture) << at(0, i).name;
        EXPECT_EQ(memory.edited_shot, at(0, i).id);
    }
    EXPECT_EQ(builds, 2);
}

}  // namespace
