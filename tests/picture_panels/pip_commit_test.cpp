// The PiP editor's write-back: nothing reaches a shot in the tab before Apply All; over the
// Preview monitor a drag pushes its shot at most every 100 ms and everything is written once
// on release; a title's box sizes its words.
#include "app/ui/pip_editor.h"
#include "app/show/edited_copies.h"
#include "show_model/fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Edits the boxes of a PipDesk directly, as a drag would, then runs the commit, the overlay rules
// or the multi-selection requests and reads the model back. Boxes come from build_picture_items,
// which needs the shots in the model first. Two things are compared: the placement or style a shot
// ends up with, and how many update_shot_sources calls were recorded. That count only grows within
// a test, so later checks are made against an earlier reading of it.
class PipCommit : public show_model_test::ShowFixture {
protected:
    app::PipDesk desk;

    const app::Shot& video(std::size_t row, const std::string& name, show::NormRect rect) {
        auto shot = add(row, name, show::SourceType::Video, "/media/" + name + ".mp4");
        app::edit_shot_copy(model, shot.id, [&](app::Shot& placed) {
            placed.placement = show::Placement::Custom{rect.x, rect.y, rect.w, rect.h};
        });
        // Read from the model again, because `shot` is a copy taken before the placement was set.
        // The reference points into the layer's list, so it shouldn't be held across a further add
        // to that row.
        return model.layers[row].shots.back();
    }
    std::size_t pushes() const { return obs.calls_of("update_shot_sources").size(); }
    // std::get throws when the placement is of another kind, so reading a value here also proves
    // that the shot is placed by a Custom box.
    const show::Placement::Custom& custom_of(const app::Shot& shot) {
        return std::get<show::Placement::Custom>(shot.placement.value);
    }
};

TEST_F(PipCommit, InTheTabNoShotChangesBeforeApplyAllWhichWritesEveryBox) {
    video(0, "Cam", {0.1f, 0.1f, 0.3f, 0.3f});
    model.select_shot(0, 0);
    desk.picture = app::build_picture_items(model, 1920, 1080, 0, 0);
    ASSERT_TRUE(desk.picture);
    ASSERT_EQ(desk.picture->items.size(), 1u);
    desk.picture->items[0].rect.x = 0.5f;
    desk.picture->items[0].opacity = 0.5f;
    EXPECT_EQ(pushes(), 0u);
    EXPECT_FLOAT_EQ(custom_of(at(0, 0)).x_pct, 0.1f);

    app::commit_pip_picture(desk, model, false);
    EXPECT_FALSE(desk.picture);  // the tab closes its picture
    EXPECT_FLOAT_EQ(custom_of(at(0, 0)).x_pct, 0.5f);
    EXPECT_FLOAT_EQ(at(0, 0).opacity, 0.5f);
    // Place and opacity both changed, yet they reach the shot in a single push.
    EXPECT_EQ(pushes(), 1u);
}

TEST_F(PipCommit, AnOverlayDragPushesAtMostEveryTenthOfASecondAndCommitsOnceOnRelease) {
    video(0, "Cam", {0.1f, 0.1f, 0.3f, 0.3f});
    video(1, "Slide", {0.6f, 0.6f, 0.3f, 0.3f});
    desk.picture = app::build_picture_items(model, 1920, 1080, 0, 0);
    ASSERT_TRUE(desk.picture);
    // The picture built for one shot holds one box, so the second box is taken from another
    // picture. Only the first is dragged below, which lets the release show that the unmoved one
    // is written as well.
    desk.picture->items.push_back(app::build_picture_items(model, 1920, 1080, 1, 0)->items[0]);
    // Times are worked out from this start and passed in, so the test covers seconds of dragging
    // without waiting.
    const auto start = app::Clock::now();
    // One second of dragging at 30 frames a second, the box moving every frame.
    for (int frame = 0; frame <= 30; ++frame) {
        desk.picture->items[0].rect.x = 0.1f + 0.01f * static_cast<float>(frame);
        // The first flag stays true for the whole drag, the second is true on frame 0 alone. The
        // whole-number frame / 3 makes up for 33 ms being short of a thirtieth of a second: frame
        // 3 falls at 99 + 1 = 100 ms and frame 30 at 990 + 10 = 1000 ms.
        const bool committed =
            app::pip_overlay_rules(desk, model, {true, frame == 0}, start + frame * 33ms + std::chrono::milliseconds(frame / 3));
        EXPECT_FALSE(committed);
    }
    const auto live = pushes();
    // One push per 100 ms over 1000 ms gives ten, or eleven with one at the very start; the range
    // leaves room for one fewer.
    EXPECT_GE(live, 9u);
    EXPECT_LE(live, 11u);
    EXPECT_TRUE(app::pip_overlay_rules(desk, model, {false, false}, start + 1100ms));
    EXPECT_EQ(pushes(), live + 2);  // both boxes written once
    ASSERT_TRUE(desk.picture);     // the picture stays open over Preview
    // The last frame put the box at 0.1 + 0.01 × 30 = 0.4, and the release must store that place,
    // not the one of the last timed push.
    EXPECT_NEAR(custom_of(at(0, 0)).x_pct, 0.4f, 1e-5f);
    // The next release without a change writes nothing.
    app::pip_overlay_rules(desk, model, {true, true}, start + 2s);
    EXPECT_FALSE(app::pip_overlay_rules(desk, model, {false, false}, start + 2100ms));
    EXPECT_EQ(pushes(), live + 2);
}

TEST_F(PipCommit, AClickThatOnlySelectsAndAChangeFromNoDragCommitNothing) {
    video(0, "Cam", {0.1f, 0.1f, 0.3f, 0.3f});
    video(1, "Slide", {0.6f, 0.6f, 0.3f, 0.3f});
    desk.picture = app::build_picture_items(model, 1920, 1080, 0, 0);
    desk.picture->items.push_back(app::build_picture_items(model, 1920, 1080, 1, 0)->items[0]);
    // The list was put together by hand, so its key is set to match. The release then has no
    // difference in the boxes to find.
    desk.picture->items_key = app::pip_items_key(desk.picture->items);
    const auto t = app::Clock::now();
    app::pip_overlay_rules(desk, model, {true, true}, t);
    // The selected index is not among what pip_items_key is given, so picking another box leaves
    // the key as it was.
    desk.picture->selected = 1;  // the click selected the other box
    EXPECT_FALSE(app::pip_overlay_rules(desk, model, {false, false}, t + 50ms));
    // A box fitted when its size arrived: stored in the key, written nowhere.
    desk.picture->items[0].rect.w = 0.2f;
    EXPECT_FALSE(app::pip_overlay_rules(desk, model, {false, false}, t + 100ms));
    // The key has taken in the new width, so the fitted box counts as the known state and not as
    // an edit still to be written.
    EXPECT_EQ(desk.picture->items_key, app::pip_items_key(desk.picture->items));
    EXPECT_EQ(pushes(), 0u);
}

TEST_F(PipCommit, ATitlesBoxSizesItsWordsAndBecomesFrameSizedAboutItsCentre) {
    struct Case {
        std::uint32_t font;
        float w;
        std::uint32_t want;
    };
    // The wanted size is the font size times the box's width, never under 8: 64 × 0.5 = 32, while
    // 10 × 0.5 = 5 and 0 are both raised to 8. A full-width box leaves 64 as it is.
    const Case cases[] = {{64, 0.5f, 32}, {10, 0.5f, 8}, {64, 1.0f, 64}, {0, 0.5f, 8}};
    for (const auto& c : cases) {
        // Empties the row so that each case's title is again shot 0 of layer 0, the one edited and
        // read below.
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
        auto shot = add(0, "Title", show::SourceType::Title, "Hello");
        app::edit_shot_copy(model, 0, 0, [&](app::Shot& edited) { edited.title_style.font_size = c.font; });
        desk.picture = app::build_picture_items(model, 1920, 1080, 0, 0);
        ASSERT_TRUE(desk.picture);
        auto& item = desk.picture->items[0];
        ASSERT_TRUE(item.own_size);
        item.place_locked = false;
        item.rect = {0.2f, 0.3f, c.w, 0.2f};
        app::commit_pip_picture(desk, model, false);
        EXPECT_EQ(at(0, 0).title_style.font_size, c.want) << c.font << " at " << c.w;
        const auto& p = custom_of(at(0, 0));
        // The stored box is the size of the frame with the drawn box's centre as its own. For a
        // width of 0.5 the centre is 0.2 + 0.25 = 0.45, so the left edge is 0.45 − 0.5 = −0.05;
        // down, it is 0.3 + 0.1 − 0.5 = −0.1. Negative edges are therefore normal here.
        EXPECT_NEAR(p.x_pct, 0.2f + c.w / 2 - 0.5f, 1e-5f);
        EXPECT_NEAR(p.y_pct, -0.1f, 1e-5f);
        EXPECT_FLOAT_EQ(p.w_pct, 1);
        EXPECT_FLOAT_EQ(p.h_pct, 1);
    }
}

TEST_F(PipCommit, TheBuildSelectionsOwnShotIsNeverToggledIntoTheMultiSelection) {
    video(0, "Cam", {0.1f, 0.1f, 0.3f, 0.3f});
    video(1, "Other", {0.6f, 0.6f, 0.3f, 0.3f});
    model.select_shot(0, 0);
    // A request holds the shot to toggle and a flag that clears the list. This shot is already
    // Build's selection, so the request leaves the list empty.
    app::apply_multi_requests(desk, model, {at(0, 0).id, false});
    EXPECT_TRUE(desk.multi.empty());
    app::apply_multi_requests(desk, model, {at(1, 0).id, false});
    EXPECT_EQ(desk.multi, std::vector<app::ShotId>{at(1, 0).id});
    app::apply_multi_requests(desk, model, {at(1, 0).id, false});
    EXPECT_TRUE(desk.multi.empty());
    app::apply_multi_requests(desk, model, {at(1, 0).id, false});
    // No shot to toggle and the flag set: the list just filled is emptied.
    app::apply_multi_requests(desk, model, {std::nullopt, true});
    EXPECT_TRUE(desk.multi.empty());
}

}  // namespace
