// The live stage editor's rules: the corner the box shows, new look names, and what one frame's
// requests do to the stage, its saved looks and who sits in the box.
#include "app/guests/stage_editor_rules.h"

#include <gtest/gtest.h>

namespace {

using app::StageCorner;

TEST(StageEditorRules, ACornerIsShownWithinTwoThousandthsOfItsMarginPlace) {
    // 1920 × 1080: the margin is 43.2 px, 0.0225 across and 0.04 down.
    const float w = 0.25f, h = 0.25f;
    // x is the box's left edge, so its own width comes off as well as the margin: 1 - 0.0225 -
    // 0.25 = 0.7275.
    const float right = 1 - 0.0225f - w, top = 0.04f;
    struct Case {
        const char* what;
        show::NormRect box;
        std::optional<StageCorner> shown;
    };
    // Being 0.001 off on both axes still counts as the corner, while 0.003 off on x alone loses
    // it, even with y exact.
    const Case cases[] = {
        {"in the top-right margin place", {right, top, w, h}, StageCorner::TopRight},
        {"0.001 off", {right - 0.001f, top + 0.001f, w, h}, StageCorner::TopRight},
        {"0.003 off", {right - 0.003f, top, w, h}, std::nullopt},
        {"bottom left", {0.0225f, 1 - 0.04f - h, w, h}, StageCorner::BottomLeft},
        {"in the middle", {0.4f, 0.4f, w, h}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::box_corner_shown(c.box, 1920, 1080), c.shown) << c.what;
    // The box starts in no corner and only its position moves. Feeding the result back into
    // box_corner_shown checks that the two functions agree on where a corner is.
    const auto moved = app::box_into_corner({0.4f, 0.4f, w, h}, StageCorner::BottomRight, 1920, 1080);
    EXPECT_FLOAT_EQ(moved.x, 1 - 0.0225f - w);
    EXPECT_FLOAT_EQ(moved.y, 1 - 0.04f - h);
    EXPECT_FLOAT_EQ(moved.w, w);
    EXPECT_EQ(app::box_corner_shown(moved, 1920, 1080), StageCorner::BottomRight);
    // The margin sum for this width would be 1 - 0.0225 - 1.2 = -0.2225, so x is held at 0 and the
    // box sticks out on the right instead.
    EXPECT_FLOAT_EQ(app::box_into_corner({0, 0, 1.2f, 0.5f}, StageCorner::TopRight, 1920, 1080).x, 0.0f)
        << "never left of the picture";
}

class StageRequests : public ::testing::Test {
protected:
    settings::LiveStage stage;
    std::vector<settings::StageLook> looks;
    std::string shown;
    bool host_pip = false;
    // Runs one frame's requests against the fixture's state, which the tests read back afterwards.
    // Without an edited stage, value_or passes a copy of the current one, as if no control had
    // been touched.
    app::StageEditorOutcome apply(const app::StageEditorRequests& r, std::optional<settings::LiveStage> edited = {}) {
        return app::apply_stage_editor_requests({stage, looks, shown, host_pip}, edited.value_or(stage), r);
    }
    static settings::StageLook look(std::string name, bool host = false) {
        settings::StageLook l{std::move(name), {}, host};
        // Set so that a test can tell from the stage's words_size whether a look was really
        // applied to it.
        l.stage.words_size = 0.7f;
        return l;
    }
};

TEST_F(StageRequests, ANewLookTakesTheFirstFreeNumber) {
    // The gap at 2 tells the first free number apart from the count plus one, which would give the
    // taken "Look 3".
    looks = {look("Look 1"), look("Look 3")};
    stage.words_size = 0.4f;
    const auto out = apply({.new_look = true});
    ASSERT_EQ(looks.size(), 3u);
    // The new look goes at the end of the list, not between its neighbours by number.
    EXPECT_EQ(looks[2].name, "Look 2");
    EXPECT_FLOAT_EQ(looks[2].stage.words_size, 0.4f) << "starting as the stage is";
    EXPECT_EQ(shown, "Look 2");
    EXPECT_TRUE(out.stage_changed);
    EXPECT_FALSE(out.save_now);
    looks.clear();
    // With 1 to 999 all taken the search gives up and returns the bare word without a number.
    for (int n = 1; n <= 999; ++n) looks.push_back(look("Look " + std::to_string(n)));
    EXPECT_EQ(app::new_look_name(looks), "Look");
}

TEST_F(StageRequests, ARenameIsTrimmedAndRefusedWhenTakenOrBlank) {
    looks = {look("Look 1"), look("Look 3")};
    shown = "Look 1";
    // The first matches another look only after trimming, the second trims to nothing, and the
    // third is the look's present name, so there is nothing to save.
    for (const char* refused : {"  Look 3  ", "   ", "Look 1"}) {
        EXPECT_FALSE(apply({.look_name = refused}).save_now) << refused;
        EXPECT_EQ(looks[0].name, "Look 1");
        EXPECT_EQ(shown, "Look 1");
    }
    EXPECT_TRUE(apply({.look_name = " Panel "}).save_now);
    // The look to rename is found through shown, so shown has to take the new name too or it would
    // point at no look.
    EXPECT_EQ(looks[0].name, "Panel");
    EXPECT_EQ(shown, "Panel");
}

TEST_F(StageRequests, ChoosingALookWithTheOtherPersonInTheBoxRaisesBothFlags) {
    looks = {look("Solo"), look("Flipped", true)};
    // choose_look is a position in the list. "Solo" has the guest side of the flag, as host_pip
    // starts false, so only the stage changes.
    const auto same = apply({.choose_look = 0});
    EXPECT_TRUE(same.stage_changed);
    EXPECT_FALSE(same.box_person_changed);
    EXPECT_FLOAT_EQ(stage.words_size, 0.7f);
    const auto flipped = apply({.choose_look = 1});
    EXPECT_TRUE(flipped.stage_changed);
    EXPECT_TRUE(flipped.box_person_changed);
    EXPECT_TRUE(host_pip);
    EXPECT_EQ(shown, "Flipped");
    // Position 7 is past the two looks, so the request is dropped.
    EXPECT_FALSE(apply({.choose_look = 7}).stage_changed) << "a look that isn't there";
}

TEST_F(StageRequests, DeleteTheEditedCopyAndAPickedGraphic) {
    looks = {look("A"), look("B")};
    shown = "A";
    settings::LiveStage edited = stage;
    edited.host_name = "Ann";
    // Three changes arrive in one frame. The edited copy still holds the old graphic, so taking it
    // after the picked one would undo the pick.
    const auto out = apply({.delete_look = true, .graphic = "/media/band.png"}, edited);
    EXPECT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].name, "B");
    // Deleting the shown look leaves none shown; "B" does not take its place.
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(out.save_now);
    EXPECT_TRUE(out.stage_changed);
    EXPECT_EQ(stage.host_name, "Ann") << "the controls' copy is taken first";
    EXPECT_EQ(stage.graphic, "/media/band.png");
    EXPECT_EQ(stage.recent_graphics.front(), "/media/band.png");
    EXPECT_TRUE(apply({.host_in_box = true}).box_person_changed);
    EXPECT_FALSE(apply({.host_in_box = true}).box_person_changed) << "already the host";
}

TEST(LiveStageGraphic, RecentGraphicsKeepFourNewestFirst) {
    settings::LiveStage stage;
    // After "e" the list is e, d, c, b, with "a" pushed out. The second "c" moves to the front
    // instead of being added twice, giving c, e, d, b.
    for (const char* path : {"a", "b", "c", "d", "e", "c"}) stage.set_graphic(path);
    EXPECT_EQ(stage.graphic, "c");
    EXPECT_EQ(stage.recent_graphics, (std::vector<std::string>{"c", "e", "d", "b"}));
    stage.set_graphic("");
    EXPECT_TRUE(stage.graphic.empty());
    EXPECT_EQ(stage.recent_graphics.size(), 4u) << "clearing leaves the list alone";
}

}  // namespace
