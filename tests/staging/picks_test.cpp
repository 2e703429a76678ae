/*
 * Checks how the rows staged in Preview and Program become a cue's picks, and how picks become
 * staged rows again. The fixture builds one show of five rows with a group over the first two; a
 * test then sets rows on the model and either reads the picks or lets the desk stage, take or
 * restart them. Picks are read from the model together with the desk's take state, so a row marked
 * at the desk to go dark changes the next reading. Each list given to a restage has one slot per
 * row, empty ones included.
 */
#include "app/staging/preview_picks.h"
#include "app/show/edited_copies.h"
#include "app/staging/staging_desk.h"
#include "fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace staging_test;

class PicksTest : public StagingFixture {
protected:
    // Rows are numbered in the order they are made, so the three plain rows have to come before
    // the audio and badge rows: the tests address shots as id(row, place in row), with id(2, 1)
    // for Clock.
    void SetUp() override {
        // 0 Host, 1 Guest 1, 2 plain, 3 audio (songs), 4 badge.
        plain_rows(3);
        app::edit_layer_copy(model, 0, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Host{}};
        });
        app::edit_layer_copy(model, 1, [&](app::Layer& layer_copy) {
            layer_copy.role = show::LayerRole{show::LayerRole::Guest{1}};
        });
        model.add_audio_layer();
        model.add_badge_layer();
        add(0, "Host");
        add(1, "Guest");
        add(2, "Logo");
        add(2, "Clock");
        add(3, "Song", show::SourceType::Audio);
        add(4, "Badge");
        group = add_group("Two", 0, {{show::LayoutPart::Host{}, 0}, {show::LayoutPart::Guest{1}, 1}}).id;
    }
    app::ShotId group;
};

TEST_F(PicksTest, GroupFirstThenSingleShots) {
    model.pin_group(group);
    // The shots in rows 0 and 1 fill both parts of the pinned group and become one pick; Clock is
    // in no part and is named by itself.
    model.restage_preview({id(0, 0), id(1, 0), id(2, 1), std::nullopt, std::nullopt});
    const auto picks = app::preview_picks(model, desk.groups(), desk.take_state(), std::nullopt, {});
    EXPECT_EQ(picks, (std::vector<app::CuePick>{{app::CuePick::Kind::Group, group}, {app::CuePick::Kind::Shot, id(2, 1)}}));
}

TEST_F(PicksTest, RowsNotStagedShowWhatIsOnAirUnlessNotCarried) {
    model.restage_program({std::nullopt, std::nullopt, id(2, 0), std::nullopt, std::nullopt});
    auto picks = app::preview_picks(model, desk.groups(), desk.take_state(), std::nullopt, {});
    EXPECT_EQ(picks, (std::vector<app::CuePick>{{app::CuePick::Kind::Shot, id(2, 0)}}));
    desk.leave_dark_at_take(2);
    EXPECT_TRUE(app::preview_picks(model, desk.groups(), desk.take_state(), std::nullopt, {}).empty());
}

TEST_F(PicksTest, SongsCarriedFromAnEarlierCueAreNotPicks) {
    std::vector<app::Cue> cues(3);
    cues[0].runs.push_back({id(2, 1), cues[2].id, 2.0f});  // runs from cue 1 up to cue 3
    EXPECT_EQ(app::carried_over_shots(cues, 1), (std::vector<std::pair<app::ShotId, app::ShotId>>{{id(2, 1), cues[0].id}}));
    // Cue 0 is where the run starts, so nothing is carried into it; index 7 is past the three cues
    // and gives an empty list too.
    EXPECT_TRUE(app::carried_over_shots(cues, 0).empty());
    EXPECT_TRUE(app::carried_over_shots(cues, 7).empty());
    cues[1].picks.push_back({app::CuePick::Kind::Shot, id(2, 1)});
    EXPECT_TRUE(app::carried_over_shots(cues, 1).empty());  // the cue picks it itself
    cues[1].picks.clear();

    model.restage_preview({std::nullopt, std::nullopt, id(2, 1), std::nullopt, std::nullopt});
    EXPECT_TRUE(app::preview_picks(model, desk.groups(), desk.take_state(), cues[1].id, cues).empty());
}

TEST_F(PicksTest, StagePicksEmptiesUnusedRowsAndKeepsTheSongPlaying) {
    model.restage_program({std::nullopt, std::nullopt, id(2, 0), id(3, 0), std::nullopt});
    model.restage_preview({std::nullopt, id(1, 0), std::nullopt, std::nullopt, std::nullopt});
    // The song is neither picked nor staged in Preview beforehand; stage_picks brings it over from
    // Program, so the TAKE below doesn't cut it.
    desk.stage_picks({{app::CuePick::Kind::Shot, id(0, 0)}});
    // Row 2 is on air but not in the cue: it goes dark at the next TAKE; the Guest row empties.
    EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>{id(0, 0), std::nullopt, std::nullopt, id(3, 0), std::nullopt}));
    EXPECT_TRUE(desk.take_state().rows_not_carried.contains(2));
    desk.take_now();
    EXPECT_EQ(model.program().rows, (std::vector<app::StagingSlot>{id(0, 0), std::nullopt, std::nullopt, id(3, 0), std::nullopt}));
}

TEST_F(PicksTest, BadgeKeyPutsBadgesOnAirThenTakesThemOff) {
    // The key works on Program at once, with no TAKE: the first press puts the badge up, the
    // second clears it from Program and Preview.
    desk.restart_badge_layers();
    EXPECT_EQ(model.program().rows[4], id(4, 0));
    desk.restart_badge_layers();
    EXPECT_FALSE(model.program().rows[4]);
    EXPECT_FALSE(model.preview().rows[4]);

    app::edit_layer_copy(model, 4, [&](app::Layer& layer_copy) { layer_copy.shots.clear(); });
    desk.restart_badge_layers();
    EXPECT_EQ(hooks.last(), "No badge yet: click the badge row's + and choose a picture.");
}

TEST_F(PicksTest, TwoSoundsOnOneBusAreReported) {
    app::edit_shot_copy(model, 2, 0, [&](app::Shot& shot_copy) { shot_copy.source_type = show::SourceType::Video; });
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.source_type = show::SourceType::Video; });
    model.restage_preview({std::nullopt, id(1, 0), id(2, 0), std::nullopt, std::nullopt});
    model.restage_program({std::nullopt, std::nullopt, id(2, 0), id(3, 0), std::nullopt});
    const auto stacked = desk.stacked_picture_shots();
    // Preview has two; Program one (the song row does not count).
    EXPECT_EQ(stacked, (std::vector<app::StagingDesk::StackedShot>{{1, 0, false}, {2, 0, false}}));
    // With one of the two muted a single sound is left on Preview, and the other shot is no longer
    // listed either.
    app::edit_shot_copy(model, 1, 0, [&](app::Shot& shot_copy) { shot_copy.muted = true; });
    EXPECT_TRUE(desk.stacked_picture_shots().empty());
}

}  // namespace
