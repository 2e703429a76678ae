// What the run-of-show panel's Live guests row and Spotlight seats show: the tiles of the
// lineup, each tile's and seat's look by air state, the seats' width, and what blocks Admit.
#include "app/guests/run_of_show.h"

#include <gtest/gtest.h>

namespace {

using app::TileAir;

TEST(RunOfShow, TilesFollowTheLineupAndSkipGuestsTheListLacks) {
    // The list is in the opposite order to the lineup, so the result shows that the lineup decides
    // the order and the list only supplies the labels. "gone" is in the lineup alone and leaves no
    // gap.
    const std::vector<guests::Guest> listed{{"b", "Bob"}, {"a", "Ann"}};
    const auto tiles = app::live_tiles_of({"a", "gone", "b"}, listed);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].label, "Ann");
    EXPECT_EQ(tiles[1].stream_id, "b");
    EXPECT_TRUE(app::live_tiles_of({}, listed).empty());
}

TEST(RunOfShow, ATileLooksAsItsAirStateAndOnAirWinsOverPreview) {
    struct Case {
        bool preview, on_air, still;
        const char* text;
        app::Rgb outline;
        float width;
        app::Rgb colour;
    };
    // The last flag matters only when a guest is neither on air nor in Preview: it turns
    // "Connecting…" into "Ready" and leaves the colours alone. The first row sets all three flags
    // and still reads "On air".
    const Case cases[] = {
        {true, true, true, "On air", {190, 60, 60}, 2, {224, 108, 108}},
        {false, true, false, "On air", {190, 60, 60}, 2, {224, 108, 108}},
        {true, false, false, "In Preview", {70, 160, 70}, 2, {95, 191, 95}},
        {false, false, false, "Connecting…", {88, 91, 112}, 1, {166, 173, 200}},
        {false, false, true, "Ready", {88, 91, 112}, 1, {166, 173, 200}},
    };
    for (const auto& c : cases) {
        // The two flags are first reduced to one air state, so the precedence is settled there and
        // the look needs no rule of its own.
        const auto look = app::live_tile_look(app::tile_air(c.preview, c.on_air), c.still);
        EXPECT_EQ(look, (app::TileLook{c.outline, c.width, c.text, c.colour})) << c.text;
    }
}

TEST(RunOfShow, ASeatKeepsItsMarkingWhenItsGuestLeftAndOnlyItsWordsChange) {
    struct Case {
        bool featured, preview, on_air, in_room;
        const char* text;
        app::Rgb outline;
    };
    // Only a featured seat is marked: the sixth row is in Preview and on air, yet reads "At the
    // table" with the plain outline. The fourth keeps the red outline of a seat on air while its
    // words say that the guest has gone.
    const Case cases[] = {
        {true, true, true, true, "⭐ On air", {190, 60, 60}},
        {true, true, false, true, "⭐ In Preview", {70, 160, 70}},
        {true, false, true, true, "⭐ On air", {190, 60, 60}},
        {true, false, true, false, "Not in the room", {190, 60, 60}},
        {true, false, false, true, "At the table", {88, 91, 112}},
        {false, true, true, true, "At the table", {88, 91, 112}},
        {false, true, false, false, "Not in the room", {88, 91, 112}},
    };
    for (const auto& c : cases) {
        const auto look = app::seat_look(c.featured, c.preview, c.on_air, c.in_room);
        EXPECT_EQ(look.state_text, c.text);
        EXPECT_EQ(look.outline, c.outline) << c.text;
    }
}

TEST(RunOfShow, SeatsShareTheRowBetweenOneHundredAndOneHundredSeventySixPixels) {
    // Three seats of 128 take 384 of the 400 pixels, which leaves 16 for the two gaps, 8 each.
    EXPECT_FLOAT_EQ(app::seat_width(400, 3), 128);
    EXPECT_FLOAT_EQ(app::seat_width(2000, 2), 176);
    // The lower limit wins over fitting: seven seats of 100 need more than the 300 there are. A
    // negative width ends at the same limit.
    EXPECT_FLOAT_EQ(app::seat_width(300, 7), 100);
    EXPECT_FLOAT_EQ(app::seat_width(-50, 1), 100);
}

TEST(RunOfShow, AdmitIsBlockedWithoutARoomOrWhenThePlacesAndAdmissionsFillFour) {
    EXPECT_EQ(app::admit_blocker(false, {}, {}), app::admit_setup_first);
    // Three places and one admission make four. With "c" in both lists below, the count is three,
    // and a place is still free.
    EXPECT_EQ(app::admit_blocker(true, {"a", "b", "c"}, {"d"}), app::admit_places_taken);
    // An admission whose guest already has a place counts once.
    EXPECT_EQ(app::admit_blocker(true, {"a", "b", "c"}, {"c"}), std::nullopt);
    EXPECT_EQ(app::admit_blocker(true, {"a", "b", "c", "d"}, {}), app::admit_places_taken);
}

}  // namespace
