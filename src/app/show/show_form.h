#pragma once
// The show form's rules: its fresh and edit fillings, the calendar arithmetic of its schedule
// editor, the 12-hour face, and the show file record it asks for.
#include "app/show/show_form_values.h"
#include "show_format/show_format.h"
#include "show_format/show_list_rows.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

struct LocalDate {
    std::int32_t year = 2020;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    std::uint8_t weekday = 0;  // 0 Sunday
};
LocalDate today_local();

// A new show (`save_mode`: naming the untitled show instead).
ShowForm new_show_form(bool save_mode, const LocalDate& today);
// The form for editing a listed show; `summary` is none when its file can't be read.
ShowForm edit_show_form(const show_format::SavedShow& show, const std::optional<show_format::ShowFormat>& summary,
                        const LocalDate& today);
// "Edit show", "Save show" or "New show".
const char* show_form_title(const ShowForm& form);

// The eight show colours, by colour number.
inline constexpr const auto& show_colours = show_format::show_palette;
// The show's colour number: its file's colour, else the byte sum of its name, modulo 8.
std::uint8_t show_colour_number(std::optional<std::uint8_t> color, std::string_view name);
// Days in the month; 30 when (year, month) is no month.
std::uint32_t days_in_month(std::int32_t year, std::uint32_t month);
// Adds a missing weekday in order, or removes a present one.
void toggle_weekday(std::vector<std::uint8_t>& days, std::uint8_t day);
// "Jan" … "Dec"; 0 reads "Jan", above 12 "Dec".
const char* short_month_name(std::uint32_t month);

// The 24-hour `hour` after the 12-hour face was drawn with `hour12` (1..12) and these changes.
std::uint32_t hour_after_face(std::uint32_t hour, std::uint32_t hour12, bool hour_or_minute_changed, bool am_clicked,
                              bool pm_clicked);
inline std::uint32_t twelve_hour(std::uint32_t hour) { return hour % 12 == 0 ? 12 : hour % 12; }

// The record's name, colour, schedule and (for a new show) views as the form gives them.
void apply_show_form(show_format::ShowFormat& record, const ShowForm& form, bool new_show);

}  // namespace app
