// The shots a cue shows: shot picks and its groups' parts in order, with their places; what no
// longer exists gives nothing.
#include "fixture.h"

#include "app/cues/cue_shot_ids.h"

namespace show_model_test {
namespace {

class CueShots : public ShowFixture {};

TEST_F(CueShots, PicksInOrderGroupsExpandedAndGoneOnesLeftOut) {
    model.push_layer();
    const auto intro = add(0, "Intro", show::SourceType::Video, "/m/intro.mp4").id;
    const auto logo = add(1, "Logo", show::SourceType::Image, "/m/logo.png").id;
    auto box = add(1, "Box", show::SourceType::Image, "");
    model.layers[1].shots.back().box_wants = show::SourceType::Camera;
    app::LayoutGroup group;
    group.parts.emplace_back().shot = box.id;
    group.parts.emplace_back();  // a part without a shot
    group.parts.emplace_back().shot = logo;
    model.layout_groups.push_back(group);
    app::LayoutGroup gone;  // never added: a pick of a group that no longer exists

    app::Cue cue;
    cue.picks = {{app::CuePick::Kind::Group, gone.id},
                 {app::CuePick::Kind::Shot, app::ShotId::new_v4()},
                 {app::CuePick::Kind::Group, group.id},
                 {app::CuePick::Kind::Shot, intro}};
    const auto shots = app::cue_shot_ids(model, cue);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].name, "Box");
    EXPECT_EQ(shots[0].kind, show::SourceType::Camera) << "a box counts as the kind it wants";
    EXPECT_EQ(std::pair(shots[0].row, shots[0].place), std::pair(std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(shots[1].name, "Logo");
    EXPECT_EQ(shots[1].kind, show::SourceType::Image);
    EXPECT_EQ(shots[2].name, "Intro");
    EXPECT_EQ(std::pair(shots[2].row, shots[2].place), std::pair(std::size_t{0}, std::size_t{0}));
    EXPECT_TRUE(app::cue_shot_ids(model, app::Cue{}).empty());
}

}  // namespace
}  // namespace show_model_test
