/*
 * Works out what a show calendar displays, from plain dates and a list of items, with no state
 * kept between calls. shows_on_day turns a date into a weekday and a week of the month, asks
 * Recurrence::occurs_on about each item and sorts the matches. focus_day searches a month through
 * that same path, so the day it picks agrees with the day's list. hour_rows then spreads a day's
 * shows over a fixed grid, keeping the order it is given.
 */
#include "show_format/show_calendar.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace show_format {

namespace {

std::uint32_t start_of(const PreshowItem& item) {
    // 65535 is far above the last minute of a day, 1439, so items without a start sort after the
    // timed ones.
    return item.recurrence && item.recurrence->start_minute ? *item.recurrence->start_minute : 65535u;
}

bool has_show(std::int32_t year, std::uint32_t month, std::uint32_t day, const std::vector<PreshowItem>& items) {
    return !shows_on_day(year, month, day, items).empty();
}

}  // namespace

bool calendar_show_order(const PreshowItem& a, const PreshowItem& b) {
    const auto sa = start_of(a), sb = start_of(b);
    if (sa != sb) return sa < sb;
    return a.name < b.name;
}

std::uint8_t weekday_of(std::int32_t year, std::uint32_t month, std::uint32_t day) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!date.ok()) return 0;
    return static_cast<std::uint8_t>(std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding());
}

MonthShape month_shape(std::int32_t year, std::uint32_t month) {
    const std::chrono::year_month ym{std::chrono::year{year}, std::chrono::month{month}};
    // A month outside 1 to 12 gives the default shape of 30 days in 5 rows.
    if (!ym.ok()) return {};
    MonthShape shape;
    shape.days = static_cast<std::uint32_t>((ym / std::chrono::last).day());
    shape.lead = weekday_of(year, month, 1);
    // Adding 6 rounds up to whole weeks: 30 days starting on a Saturday give (6 + 30 + 6) / 7 = 6
    // rows.
    shape.rows = (shape.lead + shape.days + 6) / 7;
    return shape;
}

std::pair<std::int32_t, std::uint32_t> month_after(std::int32_t year, std::uint32_t month, std::int32_t offset) {
    // Months are counted from January of year 0 so that an offset can cross years: January 2026
    // with offset -1 gives 24311, which is year 2025, month 12.
    const std::int64_t count = static_cast<std::int64_t>(year) * 12 + (static_cast<std::int64_t>(month) - 1) + offset;
    // Division rounds toward zero, so negative counts are shifted by 11 to round down; otherwise
    // the month would come out below 1.
    const std::int64_t y = count >= 0 ? count / 12 : (count - 11) / 12;
    return {static_cast<std::int32_t>(y), static_cast<std::uint32_t>(count - y * 12 + 1)};
}

std::vector<PreshowItem> shows_on_day(std::int32_t year, std::uint32_t month, std::uint32_t day,
                                      const std::vector<PreshowItem>& items) {
    // A day the month doesn't have stands for its first.
    if (day < 1 || day > month_shape(year, month).days) day = 1;
    const auto weekday = weekday_of(year, month, day);
    // Days 1 to 7 are week 1, 8 to 14 week 2, and the 29th on is week 5. This counts from the 1st
    // and not by calendar rows.
    const auto week = static_cast<std::uint8_t>((day - 1) / 7 + 1);
    std::vector<PreshowItem> on;
    for (const auto& item : items)
        if (item.recurrence && Recurrence::occurs_on(item.recurrence, {year, month, day}, weekday, week))
            on.push_back(item);
    // Being stable, the sort leaves items with the same start and name in the order they were
    // listed.
    std::stable_sort(on.begin(), on.end(), calendar_show_order);
    return on;
}

std::uint32_t focus_day(std::int32_t year, std::uint32_t month, const LocalDay& today,
                        const std::optional<LocalDay>& picked, const std::vector<PreshowItem>& items) {
    // A picked day in this month wins even when it is past or has no show.
    if (picked && picked->year == year && picked->month == month) return picked->day;
    const auto days = month_shape(year, month).days;
    const bool this_month = today.year == year && today.month == month;
    // This month opens on the next show, or on today once its shows are past: never on a day gone.
    if (this_month) {
        for (std::uint32_t d = today.day; d <= days; ++d)
            if (has_show(year, month, d, items)) return d;
        return today.day;
    }
    for (std::uint32_t d = 1; d <= days; ++d)
        if (has_show(year, month, d, items)) return d;
    return 1;
}

DayDots day_dots(std::size_t shows) { return shows >= 7 ? DayDots{5, true} : DayDots{shows, false}; }

std::string clock_text(std::uint32_t minute) {
    const std::uint32_t hour = (minute / 60) % 24;
    const std::uint32_t twelve = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}:{:02} {}", twelve, minute % 60, minute < 720 ? "am" : "pm");
}

std::string drop_zero_minutes(std::string_view text) {
    std::string out(text);
    for (auto at = out.find(":00"); at != std::string::npos; at = out.find(":00", at)) out.erase(at, 3);
    return out;
}

std::vector<HourRow> hour_rows(const std::vector<PreshowItem>& day_shows) {
    std::vector<HourRow> rows;
    rows.push_back({"", "Early\nmorning", {}});
    // These 17 hours and the two banded rows make up hour_row_count, which the row numbers below
    // rely on.
    for (std::uint32_t h = 6; h <= 22; ++h) rows.push_back({drop_zero_minutes(clock_text(h * 60)), std::nullopt, {}});
    rows.push_back({drop_zero_minutes(clock_text(23 * 60)), "Late\nevening", {}});
    for (const auto& show : day_shows) {
        if (!show.recurrence || !show.recurrence->start_minute) continue;
        const std::uint32_t m = *show.recurrence->start_minute;
        // 6:00 is minute 360 and lands in row 1, 22:59 in row 17, and 23:00 on in row 18. Early
        // minutes must be caught first, because the unsigned m / 60 - 5 would wrap before 5:00.
        const std::size_t row = m < 360 ? 0 : m >= 1380 ? hour_row_count - 1 : m / 60 - 5;
        rows[row].shows.push_back(show);
    }
    return rows;
}

}  // namespace show_format
