/*
 * Checks the edits that keep a settings record's destination list in step with the two id lists
 * beside it, last_destinations and destinations_to_remove. Each test fills an AppSettings in
 * memory, calls the change under test and reads the same object back. The ids come from
 * new_destination, so they are compared with the records the test made and not with literals.
 */
#include "destinations/merge_shapes.h"
#include "destinations/platforms.h"
#include "settings/app_settings.h"
#include "settings/destination_changes.h"

#include <gtest/gtest.h>

using namespace settings;
using show::StreamPlatform;
using show::StreamShape;

TEST(DestinationChanges, MergingShapesForgetsTheLastShowsChoiceOfAFoldedRecord) {
    AppSettings s;
    auto wide = destinations::new_destination(StreamPlatform::YouTube);
    wide.shape = StreamShape::Landscape;
    auto tall = destinations::new_destination(StreamPlatform::YouTube);
    tall.shape = StreamShape::Portrait;
    auto other = destinations::new_destination(StreamPlatform::Twitch);
    s.destinations = {wide, tall, other};
    // Here wide survives the merge and tall is folded into it. The expected list holds other's id
    // alone, so tall's id is dropped and not rewritten to wide's.
    s.last_destinations = {tall.id, other.id};
    const auto renames = destinations::merge_shapes_in(s);
    ASSERT_EQ(s.destinations.size(), 2u);
    EXPECT_EQ(s.destinations[0].id, wide.id);
    EXPECT_TRUE(s.destinations[0].landscape && s.destinations[0].portrait);
    EXPECT_EQ(renames.size(), 1u) << "the folded record's key follows it";
    EXPECT_EQ(s.last_destinations, std::vector<korvane::Uuid>{other.id});
}

TEST(DestinationChanges, ADroppedDestinationTakesItsPendingRemovalAlong) {
    AppSettings s;
    const auto a = destinations::new_destination(StreamPlatform::Twitch);
    const auto b = destinations::new_destination(StreamPlatform::Custom);
    s.destinations = {a, b};
    note_destination_removal(s, a.id);
    note_destination_removal(s, a.id);
    note_destination_removal(s, b.id);
    EXPECT_EQ(s.destinations_to_remove, (std::vector<korvane::Uuid>{a.id, b.id})) << "noted once each";

    drop_destination(s, a.id);
    ASSERT_EQ(s.destinations.size(), 1u);
    EXPECT_EQ(s.destinations[0].id, b.id);
    EXPECT_EQ(s.destinations_to_remove, std::vector<korvane::Uuid>{b.id});
    EXPECT_FALSE(forget_removals_of_gone_destinations(s)) << "b is still there to remove";

    // Emptying the list directly bypasses drop_destination, so b's id stays pending with no record
    // behind it. The cleanup then has something to forget and returns true.
    s.destinations.clear();
    EXPECT_TRUE(forget_removals_of_gone_destinations(s));
    EXPECT_TRUE(s.destinations_to_remove.empty());
}

TEST(DestinationChanges, AnEditedDestinationReplacesOnlyItsOwnRecord) {
    AppSettings s;
    auto a = destinations::new_destination(StreamPlatform::Twitch);
    const auto b = destinations::new_destination(StreamPlatform::Custom);
    s.destinations = {a, b};
    a.name = "Edited";
    // The edited copy still has its id, which is how its record is found.
    keep_destination(s, a);
    EXPECT_EQ(s.destinations[0].name, "Edited");
    EXPECT_EQ(s.destinations[1], b);
    keep_destination(s, destinations::new_destination(StreamPlatform::Kick));
    EXPECT_EQ(s.destinations.size(), 2u) << "an unknown one is not added";
}
