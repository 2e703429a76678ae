// The Pre-show calendar's rules: month shapes, the days a show falls on, the focus day, the dots,
// the hour rows of a day, and the list's filter and order.
#include "show_format/show_calendar.h"
#include "app/show/preshow_items.h"
#include "show_format/show_list_rows.h"

#include <gtest/gtest.h>

namespace {

using namespace show_format;

// The values after the schedule are the item's index, its colour number and its views.
PreshowItem weekly(std::string name, std::uint8_t weekday, std::vector<std::uint8_t> nths = {},
                   std::optional<std::uint16_t> start = std::nullopt, std::size_t index = 0) {
    Recurrence r;
    r.weekday = weekday;
    r.nths = std::move(nths);
    r.start_minute = start;
    return {std::move(name), r, index, 0, std::nullopt};
}

// Index and colour stay 0, so items made here can be told apart only by name and date.
PreshowItem once(std::string name, OnceDate date, std::optional<std::uint16_t> start = std::nullopt) {
    Recurrence r;
    r.once = date;
    r.start_minute = start;
    return {std::move(name), r, 0, 0, std::nullopt};
}

// Asks about each day of the month in turn, which makes a month's schedule comparable as one list.
// Days past the month's end are never asked about.
std::vector<std::uint32_t> days_with_shows(std::int32_t year, std::uint32_t month, const std::vector<PreshowItem>& items) {
    std::vector<std::uint32_t> days;
    for (std::uint32_t d = 1; d <= month_shape(year, month).days; ++d)
        if (!shows_on_day(year, month, d, items).empty()) days.push_back(d);
    return days;
}

TEST(Calendar, MonthShapes) {
    // The lead is the number of empty cells before the 1st in weeks that start on Sunday, and the
    // rows are (lead + days) / 7 rounded up. May 2026 has 5 + 31 = 36 cells and so needs 6 rows,
    // while February 2026 fills exactly 4. February 2024 covers the leap day.
    struct Case { std::int32_t year; std::uint32_t month; std::uint32_t lead, days, rows; } cases[] = {
        {2025, 6, 0, 30, 5}, {2026, 3, 0, 31, 5}, {2026, 5, 5, 31, 6}, {2026, 2, 0, 28, 4},
        {2024, 2, 4, 29, 5}, {2026, 8, 6, 31, 6},
    };
    for (const auto& c : cases) {
        const auto shape = month_shape(c.year, c.month);
        EXPECT_EQ(shape.lead, c.lead) << c.year << "-" << c.month;
        EXPECT_EQ(shape.days, c.days) << c.year << "-" << c.month;
        EXPECT_EQ(shape.rows, c.rows) << c.year << "-" << c.month;
    }
    EXPECT_EQ(month_after(2026, 1, -1), (std::pair<std::int32_t, std::uint32_t>{2025, 12}));
    EXPECT_EQ(month_after(2026, 12, 1), (std::pair<std::int32_t, std::uint32_t>{2027, 1}));
    // Steps may cross more than one year: 17 months back from May 2026 passes January 2026 after 4
    // and January 2025 after 16, which leaves one more step to December 2024.
    EXPECT_EQ(month_after(2026, 5, -17), (std::pair<std::int32_t, std::uint32_t>{2024, 12}));
}

TEST(Calendar, TheDaysAShowFallsOn) {
    // May 2026 has Tuesdays on the 5th, 12th, 19th and 26th, so the 2nd and 4th are the 12th and
    // 26th.
    EXPECT_EQ(days_with_shows(2026, 5, {weekly("Tue 2+4", 2, {2, 4})}), (std::vector<std::uint32_t>{12, 26}));
    EXPECT_EQ(days_with_shows(2026, 5, {weekly("Tuesdays", 2)}), (std::vector<std::uint32_t>{5, 12, 19, 26}));
    EXPECT_EQ(days_with_shows(2026, 3, {once("Gala", {2026, 3, 5})}), (std::vector<std::uint32_t>{5}));
    EXPECT_TRUE(days_with_shows(2026, 4, {once("Gala", {2026, 3, 5})}).empty());
    // An item without a schedule falls on no day, so the calendar leaves it out.
    PreshowItem unscheduled{"Loose", std::nullopt, 0, 0, std::nullopt};
    EXPECT_TRUE(days_with_shows(2026, 5, {unscheduled}).empty());
    // Timed shows by start, then by name; untimed last.
    const auto day = shows_on_day(2026, 5, 12, {weekly("b", 2), weekly("z", 2, {}, 600), weekly("a", 2),
                                               weekly("m", 2, {}, 540)});
    std::vector<std::string> names;
    for (const auto& show : day) names.push_back(show.name);
    EXPECT_EQ(names, (std::vector<std::string>{"m", "z", "a", "b"}));
}

TEST(Calendar, FocusDay) {
    const std::vector<PreshowItem> items = {once("third", {2026, 5, 3}), once("twentieth", {2026, 5, 20})};
    // The choice runs in this order: a day picked in the month on view; then, if that month is
    // today's, the next show from today on, or today itself; then, for another month, its first
    // show, or the 1st. A pick from another month counts as none.
    struct Case {
        const char* what;
        LocalDay today;
        std::optional<LocalDay> picked;
        std::vector<PreshowItem> items;
        std::uint32_t focus;
    } cases[] = {
        {"the next show from today", {2026, 5, 10}, std::nullopt, items, 20},
        {"past the last show: today, not a day gone", {2026, 5, 25}, std::nullopt, items, 25},
        {"another month: its first show", {2026, 4, 25}, std::nullopt, items, 3},
        {"no shows: today", {2026, 5, 25}, std::nullopt, {}, 25},
        {"another month without shows: the 1st", {2026, 6, 10}, std::nullopt, {}, 1},
        {"a picked day wins", {2026, 5, 10}, LocalDay{2026, 5, 7}, items, 7},
        {"a day picked in another month doesn't", {2026, 5, 10}, LocalDay{2026, 4, 7}, items, 20},
    };
    // The month on view is May 2026 in every case; only today, the pick and the items vary.
    for (const auto& c : cases) EXPECT_EQ(focus_day(2026, 5, c.today, c.picked, c.items), c.focus) << c.what;
    EXPECT_EQ(focus_day(2026, 7, {2026, 5, 10}, std::nullopt, {}), 1u);
}

TEST(Calendar, DotsAndPlus) {
    // Up to 6 shows get a dot each. From 7 on there are 5 dots and a plus, so the marks never take
    // more than 6 places.
    struct Case { std::size_t shows, dots; bool plus; } cases[] = {{0, 0, false}, {1, 1, false}, {6, 6, false},
                                                                   {7, 5, true}, {9, 5, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(day_dots(c.shows).dots, c.dots) << c.shows;
        EXPECT_EQ(day_dots(c.shows).plus, c.plus) << c.shows;
    }
}

TEST(DayPanel, HourRowsAndClockTexts) {
    // Row 0 takes everything before 6:00, minute 360, and each later row one hour, so from 6:00 on
    // the row is minute / 60 - 5 in whole numbers: 750 gives 12 - 5 = 7, and 1439 gives 23 - 5 =
    // 18, the last row.
    const std::pair<std::uint16_t, std::size_t> starts[] = {{0, 0},    {359, 0},   {360, 1},   {750, 7},
                                                            {1379, 17}, {1380, 18}, {1439, 18}};
    for (const auto& [minute, row] : starts) {
        const auto rows = hour_rows({weekly("s", 2, {}, minute)});
        ASSERT_EQ(rows.size(), hour_row_count);
        // Checking every row, not just the expected one, also catches a show that lands in two.
        for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].shows.size(), r == row ? 1u : 0u) << minute;
    }
    // A show without a start belongs to no hour, not even the early row, so a view that shows only
    // these rows would leave it out.
    const auto rows = hour_rows({weekly("untimed", 2)});
    for (const auto& row : rows) EXPECT_TRUE(row.shows.empty());
    // The first row spans several hours and so carries a band text but no hour. The last has both.
    EXPECT_EQ(rows.front().hour, "");
    EXPECT_EQ(rows.front().band, std::optional<std::string>("Early\nmorning"));
    EXPECT_EQ(rows[1].hour, "6 am");
    EXPECT_EQ(rows[7].hour, "12 pm");
    EXPECT_EQ(rows[17].hour, "10 pm");
    EXPECT_EQ(rows.back().hour, "11 pm");
    EXPECT_EQ(rows.back().band, std::optional<std::string>("Late\nevening"));
    // Minutes keep their leading zero: 5 reads 12:05 am, and 787 is 13 × 60 + 7, or 1:07 pm.
    const std::pair<std::uint32_t, const char*> times[] = {{5, "12:05 am"}, {720, "12:00 pm"}, {787, "1:07 pm"},
                                                           {1439, "11:59 pm"}};
    for (const auto& [minute, text] : times) EXPECT_EQ(clock_text(minute), text);
    EXPECT_EQ(drop_zero_minutes("9:00 am"), "9 am");
}

TEST(ShowListRows, FilterSearchAndOrder) {
    using std::chrono::hours;
    const auto base = std::filesystem::file_time_type::clock::now();
    std::vector<PreshowItem> items = {
        {"cherry", std::nullopt, 0, 0, std::nullopt},
        {"Banana", std::nullopt, 1, 0, std::nullopt},
        {"apple", std::nullopt, 2, 0, std::nullopt},
        weekly("Weekly", 1, {}, std::nullopt, 3),
    };
    items[3].index = 3;
    // Times are looked up by the item's index: cherry an hour ago, Banana never, apple now and
    // Weekly two hours ago. This order differs from the order by name, so a sort on the wrong
    // column shows.
    const std::vector<std::optional<std::filesystem::file_time_type>> saved = {base - hours(1), std::nullopt,
                                                                               base, base - hours(2)};
    auto names = [&](ShowListFilter filter, std::string search, ShowListColumn column, bool reverse) {
        std::vector<std::string> out;
        const app::RecordedTime recorded = [&](std::size_t i) { return saved[i]; };
        for (const auto& row : app::preshow_list_rows(items, recorded, filter, search, column, reverse))
            out.push_back(row.name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(ShowListFilter::OneTime, "", ShowListColumn::LastSaved, true), (V{"apple", "cherry", "Banana"}))
        << "the initial list: one-time shows, newest first, no time last";
    // A missing time sorts as older than any other. Reversing turns the whole order round, which
    // is why Banana comes last above and first here.
    EXPECT_EQ(names(ShowListFilter::OneTime, "", ShowListColumn::LastSaved, false), (V{"Banana", "cherry", "apple"}));
    // Names are compared without regard to case; in byte order Banana would come before apple.
    EXPECT_EQ(names(ShowListFilter::All, "", ShowListColumn::Name, false), (V{"apple", "Banana", "cherry", "Weekly"}));
    EXPECT_EQ(names(ShowListFilter::Scheduled, "", ShowListColumn::Name, false), (V{"Weekly"}));
    // The search is trimmed and ignores case, so "  AN " finds the "an" in Banana.
    EXPECT_EQ(names(ShowListFilter::All, "  AN ", ShowListColumn::Name, false), (V{"Banana"}));
    EXPECT_TRUE(names(ShowListFilter::All, "zzz", ShowListColumn::Name, false).empty());
    EXPECT_STREQ(empty_show_list_hint("zzz"), "No shows match.");
    // A search of spaces alone counts as none, so the hint speaks of an empty list and not of a
    // failed match.
    EXPECT_STREQ(empty_show_list_hint("  "), "No shows here.");
    ShowViews portrait;
    portrait.active = ShowOrientation::Portrait;
    EXPECT_EQ(show_shape_glyph(portrait), "▯");
    // Views with nothing set up still have an active orientation, landscape by default, and so get
    // a glyph. Only an absent views record gives none.
    EXPECT_EQ(show_shape_glyph(ShowViews{}), "▭");
    EXPECT_EQ(show_shape_glyph(std::nullopt), "");
}

// A row's palette colour, shape glyphs, schedule and time: both views set up show the active
// one's glyph first; a name without a recorded time has none.
TEST(ShowListRows, RowsCarryPaletteGlyphsScheduleAndRecordedTime) {
    // Both orientations are set up, and the active one is left at its default of landscape. The
    // copy below differs only in which one is active, so any difference in glyph order comes from
    // that.
    ShowViews both;
    both.landscape = ShowVideo{};
    both.portrait = ShowVideo{};
    ShowViews both_portrait = both;
    both_portrait.active = ShowOrientation::Portrait;
    ShowViews wide_only;
    wide_only.landscape = ShowVideo{};
    const std::vector<PreshowItem> items = {
        {"A", std::nullopt, 0, 10, both},
        {"B", std::nullopt, 1, 3, both_portrait},
        {"C", std::nullopt, 2, 0, wide_only},
        {"D", std::nullopt, 3, 7, std::nullopt},
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    // Only item 0 has a time, which shows that each row asks for its own item's.
    const app::RecordedTime recorded = [&](std::size_t i) {
        return i == 0 ? std::optional(now) : std::nullopt;
    };
    // The cursor belongs to the caller. Each call moves it past the row it returns and past items
    // the filter skips, and an empty result ends the loop.
    std::size_t next = 0;
    std::vector<ShowListRow> rows;
    while (auto row = app::preshow_list_row(items, next, ShowListFilter::All, "", recorded)) rows.push_back(*row);
    ASSERT_EQ(rows.size(), 4u);
    // A colour number beyond the palette wraps round instead of failing.
    EXPECT_EQ(rows[0].color, 0xfab387u) << "colour number 10 is palette colour 2";
    EXPECT_EQ(rows[0].shape, "▭▯");
    EXPECT_EQ(rows[1].shape, "▯▭");
    EXPECT_EQ(rows[2].shape, "▭");
    EXPECT_EQ(rows[3].shape, "");
    EXPECT_TRUE(rows[3].shape_tip.empty()) << "no views record, no views text";
    EXPECT_FALSE(rows[2].shape_tip.empty());
    // An item without a schedule is listed as one-time, the same rule by which the one-time filter
    // picks it.
    EXPECT_EQ(rows[0].schedule, "One-time");
    EXPECT_EQ(rows[0].last_saved, now);
    EXPECT_FALSE(rows[1].last_saved);
    EXPECT_EQ(rows[3].color, 0x74c7ecu);
    // The cursor stands at the end after the loop, so it has to be set back before another pass.
    next = 0;
    EXPECT_FALSE(app::preshow_list_row(items, next, ShowListFilter::Scheduled, "", recorded)) << "none is scheduled";
    // A search that finds nothing still moves the cursor to the end, so the next call stops at
    // once instead of going through the same items again.
    EXPECT_EQ(next, items.size());
}

}  // namespace
