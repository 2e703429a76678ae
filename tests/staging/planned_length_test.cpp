// A cue's planned length: typed freely and read as whole seconds, and written beside TAKE as
// minutes and seconds below an hour, hours, minutes and seconds from an hour up. And a cue card's
// second line: the gone count first, then the room's guests, "black" or the pick names, those already
// on air in grey (they stay up at the TAKE and Preview doesn't show them), unless boxes of the cue
// still wait for a camera or a guest.
#include "app/cues/cue_cards.h"
#include "app/show/planned_duration.h"
#include "app/ui/show_control_column.h"

#include <gtest/gtest.h>

namespace {

TEST(PlannedLength, TypedTextsReadAsWholeSeconds) {
    struct Case {
        const char* typed;
        std::optional<std::uint32_t> seconds;
    };
    const Case cases[] = {
        {"2:30", 150},        {"1:02:03", 3723},     {"90", 90},          {"90s", 90},
        {"90 S", 90},         {"1.5m", 90},          {"1.5 M", 90},       {" 0:90 ", 90},
        {"0", 0},             {"1:60", 120},         {"+5", 5},           {"4294967295", 4294967295u},
        {"2m30", std::nullopt}, {"1:2:3:4", std::nullopt}, {"-5", std::nullopt}, {"0m", std::nullopt},
        {"", std::nullopt},   {"   ", std::nullopt}, {"4294967296", std::nullopt}, {"71582789:0", std::nullopt},
        {"1::2", std::nullopt}, {"ten", std::nullopt}, {"1:-2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(app::parse_planned_duration(c.typed), c.seconds) << '"' << c.typed << '"';
}

TEST(PlannedLength, WrittenBesideTakeAndEmptyForNoneOrZero) {
    EXPECT_EQ(app::planned_length_text(std::nullopt), "");
    EXPECT_EQ(app::planned_length_text(0), "");
    EXPECT_EQ(app::planned_length_text(150), "2:30");
    EXPECT_EQ(app::planned_length_text(3599), "59:59");
    EXPECT_EQ(app::planned_length_text(3600), "1:00:00");
    EXPECT_EQ(app::planned_length_text(360000), "100:00:00");
}

using Line = std::vector<app::CardLineSegment>;

TEST(CueCardLine, PiecesInTheirColours) {
    const app::CardLineSegment dot{" · ", 166, 173, 200};
    struct Case {
        app::CueCard card;
        Line line;
    };
    app::CueCard two_picks;
    two_picks.picks = {{"Wide", true}, {"Slides", false}};
    app::CueCard gone_black;
    gone_black.missing = 2;
    app::CueCard guests;
    guests.live_guests = true;
    guests.picks = {{"Wide", false}};
    // A box still waiting for its camera ends the line: the picks are not named.
    app::CueCard waiting = two_picks;
    waiting.missing = 2;
    waiting.to_connect = {"Guest 1"};
    const Case cases[] = {
        {waiting, {{"⚠ 2 gone · ", 166, 173, 200}, {"⚠ 1 to connect", 230, 160, 40}}},
        {two_picks, {{"Wide", 108, 112, 134}, dot, {"Slides", 186, 194, 222}}},
        {gone_black, {{"⚠ 2 gone · ", 166, 173, 200}, {"black", 166, 173, 200}}},
        {guests, {{"👥 the room's guests", 249, 226, 175}}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::card_second_line(c.card), c.line);
}


}  // namespace
