/*
 * Fills a ShowForm for a new or a listed show and later writes its values into a show file record.
 * Both filling functions take today's date from the caller; today_local is the only function here
 * that reads the clock. The record holds the start as minutes since midnight and the form as hour
 * and minute, so edit_show_form splits what apply_show_form joins. The other functions are
 * stateless helpers.
 */
#include "app/show/show_form.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace app {

LocalDate today_local() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, static_cast<std::uint32_t>(local.tm_mon + 1), static_cast<std::uint32_t>(local.tm_mday),
            static_cast<std::uint8_t>(local.tm_wday)};
}

ShowForm new_show_form(bool save_mode, const LocalDate& today) {
    ShowForm form;
    form.days = {today.weekday};
    form.hour = 10;
    form.minute = 0;
    form.year = today.year;
    form.month = today.month;
    form.day = today.day;
    form.weekly = true;
    form.start_empty = !save_mode;
    form.save_mode = save_mode;
    form.unscheduled = save_mode;
    return form;
}

ShowForm edit_show_form(const show_format::SavedShow& show, const std::optional<show_format::ShowFormat>& summary,
                        const LocalDate& today) {
    ShowForm form;
    const auto* recurrence = summary && summary->recurrence ? &*summary->recurrence : nullptr;
    // Only a record that was read and has no recurrence counts as unscheduled. With no summary the
    // form falls back to weekly, Sunday at 10:00 (minute 600).
    form.unscheduled = summary && !summary->recurrence;
    form.days = {0};
    std::uint32_t start = 600;
    form.year = today.year;
    form.month = today.month;
    form.day = today.day;
    if (recurrence) {
        if (auto days = recurrence->days(); !days.empty()) form.days = std::move(days);
        start = recurrence->start_minute.value_or(600);
        if (recurrence->once) {
            form.year = recurrence->once->year;
            form.month = recurrence->once->month;
            form.day = recurrence->once->day;
        }
    }
    // A start past the end of the day keeps its minutes but is held to hour 23: 1510 would be
    // 25:10 and becomes 23:10.
    form.hour = std::min<std::uint32_t>(start / 60, 23);
    form.minute = start % 60;
    form.weekly = !recurrence || !recurrence->once;
    form.color = show_colour_number(summary ? summary->color : std::nullopt, show.name);
    form.name = show.name;
    form.editing = show.path;
    form.start_empty = form.save_mode = form.portrait = false;
    return form;
}

const char* show_form_title(const ShowForm& form) {
    if (form.editing) return "Edit show";
    return form.save_mode ? "Save show" : "New show";
}

std::uint8_t show_colour_number(std::optional<std::uint8_t> color, std::string_view name) {
    if (color) return *color % 8;
    unsigned sum = 0;
    // Bytes are added unsigned, so those above 127 can't count as negative. "AB" gives 65 + 66 =
    // 131, and 131 % 8 is colour 3.
    for (unsigned char c : name) sum += c;
    return static_cast<std::uint8_t>(sum % 8);
}

std::uint32_t days_in_month(std::int32_t year, std::uint32_t month) {
    using namespace std::chrono;
    if (month < 1 || month > 12) return 30;
    const year_month_day_last last{std::chrono::year{year}, month_day_last{std::chrono::month{month}}};
    return static_cast<unsigned>(last.day());
}

void toggle_weekday(std::vector<std::uint8_t>& days, std::uint8_t day) {
    if (std::find(days.begin(), days.end(), day) != days.end()) {
        std::erase(days, day);
        return;
    }
    // The binary search needs the list to be ascending already: 3 put into {1, 5} gives {1, 3, 5}.
    days.insert(std::upper_bound(days.begin(), days.end(), day), day);
}

const char* short_month_name(std::uint32_t month) {
    static constexpr const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The clamp comes before the subtraction, because an unsigned 0 minus 1 would wrap to a huge
    // index.
    return names[std::clamp<std::uint32_t>(month, 1, 12) - 1];
}

std::uint32_t hour_after_face(std::uint32_t hour, std::uint32_t hour12, bool hour_or_minute_changed, bool am_clicked,
                              bool pm_clicked) {
    if (pm_clicked) return hour12 == 12 ? 12 : hour12 + 12;
    if (!hour_or_minute_changed && !am_clicked) return hour;
    // At hour 15, turning the face to 4 gives 16, while clicking AM with the face at 3 gives 3.
    // Face 12 means 12 in the afternoon and 0 otherwise.
    const bool afternoon = !am_clicked && hour >= 12;
    if (hour12 == 12) return afternoon ? 12 : 0;
    return hour12 + (afternoon ? 12 : 0);
}

void apply_show_form(show_format::ShowFormat& record, const ShowForm& form, bool new_show) {
    record.color = form.color;
    if (form.unscheduled) {
        record.recurrence.reset();
    } else {
        show_format::Recurrence recurrence;
        recurrence.start_minute = static_cast<std::uint16_t>(form.hour * 60 + form.minute);
        if (!form.weekly) recurrence.once = show_format::OnceDate{form.year, form.month, form.day};
        recurrence.weekday = form.days.empty() ? 0 : form.days.front();
        recurrence.set_days(form.days);
        record.recurrence = recurrence;
    }
    if (new_show) {
        const show_format::ShowVideo landscape{1920, 1080, 1920, 1080, 30, 1};
        const show_format::ShowVideo portrait{1080, 1920, 1080, 1920, 30, 1};
        show_format::ShowViews views;
        views.active = form.portrait ? show_format::ShowOrientation::Portrait : show_format::ShowOrientation::Landscape;
        // views.active has to be set first, since it picks the view that is filled. An edited show
        // skips this block and keeps its views.
        views.view(views.active) = form.portrait ? portrait : landscape;
        record.views = views;
    }
}

}  // namespace app
