// The shots a cue shows: shot picks and its groups' parts in order, with their places; what no
// longer exists gives nothing.
#include "fixture.h"
#include "app/show/edited_copies.h"

#include "app/show/cue_shot_ids.h"
#include "app/show/find_box.h"

namespace show_model_test {
namespace {

// Checks two lookups over rows of shots: turning a cue's picks into the shots it shows, and
// finding a box by its id. Both report a shot with its row and place, counted from 0, so the order
// in which the tests add shots decides the numbers expected.
class CueShots : public ShowFixture {};

TEST_F(CueShots, PicksInOrderGroupsExpandedAndGoneOnesLeftOut) {
    model.push_layer();
    const auto intro = add(0, "Intro", show::SourceType::Video, "/m/intro.mp4").id;
    const auto logo = add(1, "Logo", show::SourceType::Image, "/m/logo.png").id;
    auto box = add(1, "Box", show::SourceType::Image, "");
    // The box is an Image shot without a file until box_wants is set. It was added last on row 1,
    // after Logo, hence place 1.
    app::edit_shot_copy(model, 1, model.layers[1].shots.size() - 1, [&](app::Shot& shot_copy) {
        shot_copy.box_wants = show::SourceType::Camera;
    });
    app::LayoutGroup group;
    group.parts.emplace_back().shot = box.id;
    group.parts.emplace_back();  // a part without a shot
    group.parts.emplace_back().shot = logo;
    model.add_group(group);
    app::LayoutGroup gone;  // never added: a pick of a group that no longer exists

    app::Cue cue;
    // The first two picks name things the show doesn't have and give nothing. The group then gives
    // Box and Logo in the order of its parts, although Logo stands first on the row, and skips the
    // part without a shot. Intro comes last, which makes three.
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

TEST_F(CueShots, ABoxIsFoundByItsIdAtItsFirstPlace) {
    EXPECT_FALSE(app::find_box_by_id(model.layers, app::ShotId::new_v4())) << "an empty show";
    model.push_layer();
    const auto logo = add(0, "Logo", show::SourceType::Image, "/m/logo.png").id;
    const auto box_id = add(1, "Host cam", show::SourceType::Image, "").id;
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.box_wants = show::SourceType::Camera; });
    // A later copy with the same id is never the one found.
    add(1, "Copy", show::SourceType::Image, "");
    // From here two shots carry the same id, so the edits go by row and place. The copy differs in
    // name, place and wanted kind, so finding the wrong one would show.
    app::edit_shot_copy(model, 1, 1, [&](app::Shot& shot_copy) { shot_copy.id = box_id; });
    app::edit_shot_copy(model, 1, 1, [&](app::Shot& shot_copy) {
        shot_copy.box_wants = show::SourceType::BrowserSource;
    });
    EXPECT_FALSE(app::find_box_by_id(model.layers, logo)) << "an ordinary shot is no box";
    EXPECT_EQ(app::find_box_by_id(model.layers, box_id),
              (app::FoundBox{"Host cam", 1, 0, show::SourceType::Camera}));
    // The copy at place 1 still wants a browser source. Nothing is found all the same, because the
    // search stops at the first shot with the id and does not go on to one that is a box.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.box_wants.reset(); });
    EXPECT_FALSE(app::find_box_by_id(model.layers, box_id)) << "the first match decides, even when it wants nothing";
}

}  // namespace
}  // namespace show_model_test
