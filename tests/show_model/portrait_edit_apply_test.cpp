// Tall-picture edits applied to the show: a place of its own or back to the standard one, the
// gap fill and the pan, on a shot by id or on a part of the Build's layout group.
#include "app/pictures/portrait_edit_apply.h"
#include "fixture.h"

namespace show_model_test {
namespace {

class PortraitEdits : public ShowFixture {};

app::PortraitTarget shot_target(const app::ShotId& id) {
    app::PortraitTarget t;
    t.tag = app::PortraitTarget::Tag::Shot;
    t.shot = id;
    return t;
}

TEST_F(PortraitEdits, APlaceGapAndPanReachTheShot) {
    const auto shot = add(0, "Host");
    app::PortraitEdit edit;
    edit.place = app::PortraitPlace{shot_target(shot.id), 1, {0.1f, 0.2f}, {0.6f, 0.5f}};
    edit.gap = std::pair{shot_target(shot.id), show::GapFill::Fill};
    edit.pan = std::pair{shot_target(shot.id), app::Point2{0.25f, -0.5f}};
    EXPECT_TRUE(app::apply_portrait_edit(model, std::nullopt, edit));
    const auto& got = at(0, 0);
    ASSERT_TRUE(got.portrait);
    const auto& custom = std::get<show::Placement::Custom>(got.portrait->value);
    EXPECT_FLOAT_EQ(custom.x_pct, 0.1f);
    EXPECT_FLOAT_EQ(custom.y_pct, 0.2f);
    EXPECT_FLOAT_EQ(custom.w_pct, 0.5f);
    EXPECT_FLOAT_EQ(custom.h_pct, 0.3f);
    EXPECT_EQ(got.portrait_gap, show::GapFill::Fill);
    EXPECT_EQ(got.portrait_pan, (show::Pair{0.25f, -0.5f}));
    // Back to the standard place.
    app::PortraitEdit back;
    back.place = app::PortraitPlace{shot_target(shot.id), 0, {}, {}};
    EXPECT_TRUE(app::apply_portrait_edit(model, std::nullopt, back));
    EXPECT_FALSE(at(0, 0).portrait);
}

TEST_F(PortraitEdits, MissingTargetsAndEmptyEditsChangeNothing) {
    add(0, "Host");
    app::PortraitEdit nobody;
    nobody.gap = std::pair{shot_target(app::ShotId::new_v4()), show::GapFill::Black};
    EXPECT_TRUE(app::apply_portrait_edit(model, std::nullopt, nobody));
    EXPECT_EQ(at(0, 0).portrait_gap, show::GapFill::Blurred);
    // A part while there is no Build group.
    app::PortraitTarget part;
    part.tag = app::PortraitTarget::Tag::Part;
    part.part = show::LayoutPart{show::LayoutPart::Host{}};
    app::PortraitEdit to_part;
    to_part.gap = std::pair{part, show::GapFill::Black};
    EXPECT_TRUE(app::apply_portrait_edit(model, std::nullopt, to_part));
    EXPECT_FALSE(app::apply_portrait_edit(model, std::nullopt, app::PortraitEdit{}));
}

}  // namespace
}  // namespace show_model_test
