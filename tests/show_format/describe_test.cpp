// The texts that describe schedules and picture formats, the calendar rule, and the places and
// layout a show names.
#include "show_format/show_format.h"

#include <gtest/gtest.h>

namespace {

using show_format::OnceDate;
using show_format::Recurrence;
using show_format::ShowVideo;

// Weekdays run from 0 for Sunday to 6 for Saturday, and the start is in minutes after midnight:
// 1170 is 19 × 60 + 30, or 7:30 pm.
Recurrence days(std::uint8_t weekday, std::vector<std::uint8_t> more = {}, std::vector<std::uint8_t> nths = {},
                std::optional<std::uint16_t> start = std::nullopt) {
    Recurrence r;
    r.weekday = weekday;
    r.more_days = std::move(more);
    r.nths = std::move(nths);
    r.start_minute = start;
    return r;
}

TEST(ShowDescriptions, SchedulesDescribeAsTheOperatorReadsThem) {
    Recurrence once = days(1, {}, {}, 1140);
    // A single date takes over from the weekday, so the Monday given above doesn't show in the
    // text.
    once.once = OnceDate{2026, 3, 5};
    Recurrence odd_month = days(1);
    odd_month.once = OnceDate{2026, 13, 1};
    // The group words stand only for a full set without nths: Sunday and Saturday are "Weekends",
    // but with a 2nd they are spelled out, and in the singular. Nths keep their given order, and a
    // weekday or month out of range reads as "?".
    const std::pair<Recurrence, const char*> cases[] = {
        {days(1, {2, 3, 4, 5}, {}, 1170), "Weekdays 7:30 pm"},
        {days(0, {6}), "Weekends"},
        {days(0, {6}, {2}), "2nd Sunday and Saturday"},
        {days(0, {1, 2, 3, 4, 5, 6}), "Every day"},
        {days(1, {2, 3, 4}), "Mondays, Tuesdays, Wednesdays and Thursdays"},
        {days(4, {1}), "Mondays and Thursdays"},
        {days(1, {}, {1, 3}), "1st + 3rd Monday"},
        {days(1, {}, {4, 0, 11}), "4th + 0th + 11th Monday"},
        {days(8), "?"},
        {days(8, {}, {}, 600), "? 10:00 am"},
        {once, "Once, 5 March 2026 at 7:00 pm"},
        {odd_month, "Once, 1 ? 2026"},
    };
    for (const auto& [r, text] : cases) EXPECT_EQ(r.describe(), text);
    // Hours 0 and 12 both read as 12. 1500 minutes is 25 hours and reads 1:00 pm, not the 1:00 am
    // that wrapping at 1440 would give.
    const std::pair<std::uint16_t, const char*> times[] = {
        {0, "12:00 am"}, {605, "10:05 am"}, {720, "12:00 pm"}, {1439, "11:59 pm"}, {1500, "1:00 pm"}};
    for (const auto& [minute, text] : times) EXPECT_EQ(show_format::time_text(minute), text);
}

TEST(ShowDescriptions, WeekdaysAreCollectedAndReplaced) {
    // The main weekday and the extra ones are merged, sorted and freed of duplicates, and 9 is
    // dropped as no weekday.
    EXPECT_EQ(days(1, {3, 1, 9}).days(), (std::vector<std::uint8_t>{1, 3}));
    auto r = days(4, {}, {2}, 600);
    // The smallest day becomes the main weekday and the rest go to more_days; nths are left alone.
    r.set_days({5, 2, 2});
    EXPECT_EQ(r.weekday, 2);
    EXPECT_EQ(r.more_days, (std::vector<std::uint8_t>{5}));
    EXPECT_EQ(r.nths, (std::vector<std::uint8_t>{2}));
    // With no valid day in the list the old days stay, so a schedule can't end up without one.
    r.set_days({7, 8});
    EXPECT_EQ(r.weekday, 2);
    EXPECT_EQ(r.more_days, (std::vector<std::uint8_t>{5}));
}

TEST(ShowDescriptions, ShowsFallOnTheirDaysOnly) {
    Recurrence once = days(4);
    once.once = OnceDate{2026, 3, 5};
    // The arguments after the date are its weekday and which such weekday of the month it is.
    EXPECT_TRUE(Recurrence::occurs_on(once, {2026, 3, 5}, 4, 1));
    EXPECT_FALSE(Recurrence::occurs_on(once, {2026, 3, 12}, 4, 2));  // its weekday, another date
    EXPECT_FALSE(Recurrence::occurs_on(std::nullopt, {2026, 3, 5}, 4, 1));
    auto fifth_monday = days(1, {}, {5});
    // The 30th is the fifth Monday, (30 - 1) / 7 + 1 = 5 in whole numbers; the 23rd is the fourth.
    EXPECT_TRUE(Recurrence::occurs_on(fifth_monday, {2026, 3, 30}, 1, 5));
    EXPECT_FALSE(Recurrence::occurs_on(fifth_monday, {2026, 3, 23}, 1, 4));
    EXPECT_TRUE(Recurrence::occurs_on(days(1, {3}), {2026, 3, 4}, 3, 1));
}

TEST(ShowDescriptions, PictureFormatsAndViews) {
    // The rate is numerator over denominator, rounded to two decimals and written without them
    // when whole: 24000/1001 gives 23.98, and 29.999 gives 30. A denominator of 0 leaves the
    // numerator as the rate.
    const std::pair<ShowVideo, const char*> cases[] = {
        {{1920, 1080, 1920, 1080, 30, 1}, "1920×1080, 30 fps"},
        {{1280, 720, 1280, 720, 60000, 1001}, "1280×720, 59.94 fps"},
        {{1280, 720, 1280, 720, 30000, 1001}, "1280×720, 29.97 fps"},
        {{1280, 720, 1280, 720, 24000, 1001}, "1280×720, 23.98 fps"},
        {{1280, 720, 1280, 720, 29999, 1000}, "1280×720, 30 fps"},
        {{1280, 720, 1280, 720, 25, 0}, "1280×720, 25 fps"},
    };
    for (const auto& [video, text] : cases) EXPECT_EQ(video.describe(), text);
    show_format::ShowViews views;
    views.landscape = ShowVideo{1920, 1080, 1920, 1080, 30, 1};
    EXPECT_EQ(views.describe(), "Runs landscape (1920×1080, 30 fps).");
    views.active = show_format::ShowOrientation::Portrait;
    views.portrait = ShowVideo{1080, 1920, 1080, 1920, 30, 1};
    EXPECT_EQ(views.describe(), "Runs portrait (1080×1920, 30 fps); landscape also set up (1920×1080, 30 fps).");
    // The active orientation is named even without a picture format; only its brackets go.
    views.portrait.reset();
    EXPECT_EQ(views.describe(), "Runs portrait; landscape also set up (1920×1080, 30 fps).");
}

TEST(ShowDescriptions, LayoutKindAndGuestPlaces) {
    show_format::ShowFormat format;
    EXPECT_FALSE(format.layout_kind());
    format.layout = "solo";
    EXPECT_EQ(format.layout_kind(), show_format::LayoutKind{show_format::LayoutKind::Custom{"solo"}});
    format.layout = "4-Guest Grid";
    EXPECT_EQ(format.layout_kind(), show_format::LayoutKind{show_format::LayoutKind::Builtin{5}});
    // The layout brings places 1 and 2, and the cast adds place 5 beyond them.
    format.layout = "Host + 2 Guest PIP";
    format.cast = {{"Ann", 5, "s"}};
    EXPECT_EQ(format.guest_places(), (std::vector<std::uint32_t>{1, 2, 5}));
    format.layout = "Screen Share + Host PiP";
    format.cast.clear();
    EXPECT_TRUE(format.guest_places().empty());
}

}  // namespace
