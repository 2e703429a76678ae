#pragma once
// The saved shows on a month and on one day: which days a show falls on, the month's shape, the
// day the calendar looks at, and the hour rows of a day. Pure rules: the Pre-show window and
// korvane-dev draw and print them.
#include "show_format/show_format.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace show_format {

// One listed show as the calendar and the list see it.
struct PreshowItem {
    std::string name;
    std::optional<Recurrence> recurrence;
    std::size_t index = 0;   // its place among the listed shows
    std::uint8_t colour = 0;  // 0..7
    std::optional<ShowViews> views;
};

// Timed shows first by start minute, then by name (bytes); untimed and unscheduled last.
bool calendar_show_order(const PreshowItem& a, const PreshowItem& b);

struct MonthShape {
    std::uint32_t lead = 0;  // weekday of the 1st, Sunday 0
    std::uint32_t days = 30;
    std::uint32_t rows = 5;  // week rows of the grid
};
MonthShape month_shape(std::int32_t year, std::uint32_t month);
// The weekday (Sunday 0) of a date; Sunday when it is no date.
std::uint8_t weekday_of(std::int32_t year, std::uint32_t month, std::uint32_t day);
// The first day of the month `offset` months from (year, month), as (year, month).
std::pair<std::int32_t, std::uint32_t> month_after(std::int32_t year, std::uint32_t month, std::int32_t offset);

// The items that fall on that day, in calendar order.
std::vector<PreshowItem> shows_on_day(std::int32_t year, std::uint32_t month, std::uint32_t day,
                                      const std::vector<PreshowItem>& items);

// The day the calendar marks and the day panel shows: the picked day when it lies in the month,
// else the first day with a show from today on (the current month), else the first day with a
// show, else today (the current month) or the 1st.
struct LocalDay {
    std::int32_t year = 0;
    std::uint32_t month = 0;
    std::uint32_t day = 0;
    bool operator==(const LocalDay&) const = default;
    auto operator<=>(const LocalDay&) const = default;
};
std::uint32_t focus_day(std::int32_t year, std::uint32_t month, const LocalDay& today,
                        const std::optional<LocalDay>& picked, const std::vector<PreshowItem>& items);

// The dots a day cell draws: one per show up to six; five and a "+" from seven.
struct DayDots {
    std::size_t dots = 0;
    bool plus = false;
};
DayDots day_dots(std::size_t shows);

// "12:05 am", "1:07 pm": minutes after midnight on the 12-hour clock.
std::string clock_text(std::uint32_t minute);
// The text with every ":00" taken out ("9:00 am" reads "9 am").
std::string drop_zero_minutes(std::string_view text);

// One row of a day's hour grid: "Early morning" (before 6:00), 6 am … 10 pm, and 11 pm with
// "Late evening" (23:00 on).
struct HourRow {
    std::string hour;
    std::optional<std::string> band;
    std::vector<PreshowItem> shows;
};
inline constexpr std::size_t hour_row_count = 19;
// The 19 rows for the day's shows (in calendar order); untimed shows are in none.
std::vector<HourRow> hour_rows(const std::vector<PreshowItem>& day_shows);

}  // namespace show_format
