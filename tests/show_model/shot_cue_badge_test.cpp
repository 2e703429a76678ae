// The mark the Library's "In use" cell puts on a shot: the first cue of the rundown in view that
// shows it (by a shot pick or a pick of a group holding it), else the tag of the row it counts under.
#include "fixture.h"

#include "app/cues/shot_cue_badge.h"

namespace show_model_test {
namespace {

class CueBadge : public ShowFixture {
protected:
    app::ShotId put(std::size_t row) { return add(row, "s" + std::to_string(row), show::SourceType::Image, "/m/a.png").id; }
};

TEST_F(CueBadge, RowsCountUnderTheRowTheyPlayOn) {
    // 0 "Layer 1", 1 and 2 badge rows, 3 a "Show Custom" row playing on the plain row 4,
    // 5 a host row, 6 the Live guests row, 7 an overlay row that no group holds.
    model.layers.resize(8);
    model.layers[2] = app::Layer{};
    model.layers[2].badge = true;
    model.layers[3].group = "Show Custom";
    model.layers[3].row = 4;
    model.layers[4].row = 4;
    model.layers[5].role = show::LayerRole{show::LayerRole::Host{}};
    model.layers[6].name = "Live guests";
    model.layers[7].group = "Overlays";
    std::vector<app::ShotId> ids;
    for (std::size_t r = 0; r < 8; ++r) ids.push_back(put(r));
    app::LayoutGroup group;
    group.layer = 0;
    group.parts.emplace_back().shot = ids[5];
    model.layout_groups.push_back(group);

    const std::optional<std::string> expected[] = {"G1", "B1", "B1", "G2", "G2", "G1", "Live", std::nullopt};
    for (std::size_t r = 0; r < 8; ++r) EXPECT_EQ(app::shot_cue_badge(model, r, ids[r]), expected[r]) << "row " << r;
}

TEST_F(CueBadge, TheFirstCueThatShowsTheShotNumberedAmongAllCues) {
    const auto shot = put(0);
    const auto other = put(0);
    app::LayoutGroup group;
    group.parts.emplace_back().banner = shot;
    model.layout_groups.push_back(group);
    app::Cue live_guests;
    live_guests.live_guests = true;
    live_guests.picks = {{app::CuePick::Kind::Shot, shot}};
    app::Cue by_group;
    by_group.picks = {{app::CuePick::Kind::Group, group.id}};
    app::Cue by_shot;
    by_shot.picks = {{app::CuePick::Kind::Shot, shot}};
    model.rundowns.resize(2);
    model.rundowns[1].cues = {live_guests, app::Cue{}, by_group, by_shot};
    model.active_rundown = 1;

    EXPECT_EQ(app::rundown_cues_showing(model, shot), (std::vector<std::uint64_t>{3, 4}));
    EXPECT_EQ(app::shot_cue_badge(model, 0, shot), "Cue 3");
    EXPECT_EQ(app::shot_cue_badge(model, 0, other), "G1") << "no cue shows it";
    model.active_rundown = 0;
    EXPECT_EQ(app::shot_cue_badge(model, 0, shot), "G1") << "only the rundown in view counts";
}

}  // namespace
}  // namespace show_model_test
