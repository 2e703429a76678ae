// Which items a resync switches, and its summary line.
#include "obs/resync.h"

#include <gtest/gtest.h>

using obs::ItemEntry;

namespace {

// Checks two plain functions: one picks the scene items a resync switches, the other words its
// result. The shot built here has items 10 and 11 on side A and 20 and 21 on side B, so an
// expected entry's number shows its side.
obs::ObsShot shot_with_items() {
    obs::ObsShot shot;
    shot.item_a = 10;
    shot.item_b = 20;
    shot.second_item_a = 11;
    shot.second_item_b = 21;
    return shot;
}

}  // namespace

TEST(ResyncRules, ItemEntriesFollowTheProgramSide) {
    // The flags after the shot say whether B is on Program, whether the shot is on Program,
    // whether it is in Preview, and whether each item is wanted with its exact state. An entry
    // holds whether it is side B, the item and whether it is shown.
    auto shot = shot_with_items();
    // A on Program: on Program shows it in A, in Preview in B.
    EXPECT_EQ(obs::scene_item_entries(shot, false, true, false, false),
              (std::vector<ItemEntry>{{false, 10, true}, {false, 11, true}}));
    EXPECT_EQ(obs::scene_item_entries(shot, false, false, true, false),
              (std::vector<ItemEntry>{{true, 20, true}, {true, 21, true}}));
    // B on Program: the other way round.
    EXPECT_EQ(obs::scene_item_entries(shot, true, true, false, false),
              (std::vector<ItemEntry>{{true, 20, true}, {true, 21, true}}));
    // Every item with its exact state.
    EXPECT_EQ(obs::scene_item_entries(shot, false, false, true, true),
              (std::vector<ItemEntry>{{false, 10, false}, {true, 20, true}, {false, 11, false}, {true, 21, true}}));
    // A shot shown nowhere has its items switched off only when exact states are asked for.
    EXPECT_EQ(obs::scene_item_entries(shot, false, false, false, true),
              (std::vector<ItemEntry>{{false, 10, false}, {true, 20, false}, {false, 11, false}, {true, 21, false}}));
    EXPECT_TRUE(obs::scene_item_entries(shot, false, false, false, false).empty());
    obs::ObsShot bare;
    // Items the shot doesn't have yield no entry, so just B's 5 remains.
    bare.item_b = 5;
    EXPECT_EQ(obs::scene_item_entries(bare, false, true, true, true), (std::vector<ItemEntry>{{true, 5, true}}));
}

TEST(ResyncRules, Summary) {
    struct Case {
        obs::ResyncCounts counts;
        const char* want;
    };
    // The second count includes failures: 4 with 1 failed reads "resynced 3 shots (1 failed)".
    // Parts whose count is zero are left out, but a failure alone still gives "resynced 0 shots".
    const Case cases[] = {
        {{0, 3, 0, 0}, "resynced 3 shots after reconnecting to OBS."},
        {{1, 0, 0, 0}, "recovered 1 shot after reconnecting to OBS."},
        {{0, 2, 0, 4},
         "resynced 2 shots, put back Korvane's Preview and Program over OBS's restore (4 shots off) after reconnecting "
         "to OBS."},
        {{2, 4, 1, 1},
         "recovered 2 shots, resynced 3 shots (1 failed), put back Korvane's Preview and Program over OBS's restore "
         "(1 shot off) after reconnecting to OBS."},
        {{0, 1, 1, 0}, "resynced 0 shots (1 failed) after reconnecting to OBS."},
    };
    for (const auto& c : cases) EXPECT_EQ(obs::resync_summary(c.counts), std::optional<std::string>(c.want));
    // With nothing counted there is no line at all, not an empty one.
    EXPECT_EQ(obs::resync_summary({}), std::nullopt);
}
