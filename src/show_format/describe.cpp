// The texts that describe a show's schedule and picture formats, the calendar rule, and the
// guest layout and guest places a show names.
#include "show_format/show_format.h"

#include "show_records/live/guest_layouts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace show_format {

namespace {

constexpr std::array<std::string_view, 7> weekday_names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> month_names{"January", "February", "March",     "April",
                                                       "May",     "June",     "July",      "August",
                                                       "September", "October", "November", "December"};

// Brings a day list to the one form the rest of the code counts on: ascending, no repeats, nothing
// above 6. {8, 3, 0, 3} becomes {0, 3}.
std::vector<std::uint8_t> weekdays_only(std::vector<std::uint8_t> days) {
    std::erase_if(days, [](std::uint8_t d) { return d > 6; });
    std::sort(days.begin(), days.end());
    // unique only drops neighbours that are equal, so the sort has to come first.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

std::string ordinal(std::uint8_t n) {
    if (n == 1) return "1st";
    if (n == 2) return "2nd";
    if (n == 3) return "3rd";
    return fmt::format("{}th", n);
}

// "?" for none; "A"; "A and B"; "A, B and C".
std::string join_names(const std::vector<std::string>& names) {
    if (names.empty()) return "?";
    if (names.size() == 1) return names.front();
    std::string head;
    // Stops one short of the end, since the last name is joined with "and" instead of a comma.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) head += (i ? ", " : "") + names[i];
    return fmt::format("{} and {}", head, names.back());
}

// Each day indexes weekday_names directly, so the list must hold only 0 to 6, as days() returns
// it. Plural gives "Mondays"; the singular follows an ordinal, as in "1st Monday".
std::string days_text(const std::vector<std::uint8_t>& days, bool plural) {
    std::vector<std::string> names;
    for (auto d : days) names.push_back(plural ? fmt::format("{}s", weekday_names[d]) : std::string(weekday_names[d]));
    return join_names(names);
}

}  // namespace

// Hour 0 of either half of the day is shown as 12: minute 0 gives "12:00 am", 720 gives "12:00 pm"
// and 810 gives "1:30 pm".
std::string time_text(std::uint16_t minute) {
    unsigned hour = (minute / 60u) % 12u;
    return fmt::format("{}:{:02} {}", hour == 0 ? 12u : hour, minute % 60u, minute < 720 ? "am" : "pm");
}

// `weekday` and `more_days` are merged before sorting, so it doesn't matter which of the two holds
// a day or whether both do.
std::vector<std::uint8_t> Recurrence::days() const {
    std::vector<std::uint8_t> all{weekday};
    all.insert(all.end(), more_days.begin(), more_days.end());
    return weekdays_only(std::move(all));
}

// The earliest day goes to `weekday` and the rest to `more_days`: {5, 1, 3} is kept as 1 and {3,
// 5}. An empty result returns early because `weekday` has no value for "no day", and front() needs
// an element.
void Recurrence::set_days(std::vector<std::uint8_t> given) {
    auto days = weekdays_only(std::move(given));
    if (days.empty()) return;
    weekday = days.front();
    more_days.assign(days.begin() + 1, days.end());
}

std::string Recurrence::describe() const {
    if (once) {
        // The month comes straight from the record, so it is checked before it indexes the names:
        // 0 reads as January and anything above 12 as "?".
        std::string_view month = once->month == 0 ? month_names[0]
                                 : once->month <= 12 ? month_names[once->month - 1]
                                                     : std::string_view("?");
        std::string date = fmt::format("{} {} {}", once->day, month, once->year);
        return start_minute ? fmt::format("Once, {} at {}", date, time_text(*start_minute))
                            : fmt::format("Once, {}", date);
    }
    const auto list = days();
    std::string text;
    // Weeks of the month are tested before the short names, so Monday to Friday with nths {1}
    // lists the five days after "1st" and doesn't say "Weekdays". The comparisons below match
    // whole lists, which works because days() sorts them and drops repeats.
    if (!nths.empty()) {
        std::string labels;
        for (std::size_t i = 0; i < nths.size(); ++i) labels += (i ? " + " : "") + ordinal(nths[i]);
        text = fmt::format("{} {}", labels, days_text(list, false));
    } else if (list == std::vector<std::uint8_t>{0, 6}) {
        text = "Weekends";
    } else if (list == std::vector<std::uint8_t>{1, 2, 3, 4, 5}) {
        text = "Weekdays";
    } else if (list.size() == 7) {
        text = "Every day";
    } else {
        text = days_text(list, true);
    }
    return start_minute ? fmt::format("{} {}", text, time_text(*start_minute)) : text;
}

bool Recurrence::occurs_on(const std::optional<Recurrence>& recurrence, const OnceDate& date, std::uint8_t weekday,
                           std::uint8_t week_of_month) {
    if (!recurrence) return false;
    // A one-time date decides alone; the weekday and week arguments are not looked at.
    if (recurrence->once) return *recurrence->once == date;
    const auto& r = *recurrence;
    // The stored days are compared as they are, without days(): a number above 6 never equals a
    // weekday from 0 to 6. With Monday and nths {1, 3}, a Monday the 15th is in week 3 and
    // matches.
    bool on_day = r.weekday == weekday || std::find(r.more_days.begin(), r.more_days.end(), weekday) != r.more_days.end();
    bool in_week = r.nths.empty() || std::find(r.nths.begin(), r.nths.end(), week_of_month) != r.nths.end();
    return on_day && in_week;
}

std::string ShowVideo::describe() const {
    // A zero denominator counts as 1, which avoids dividing by zero.
    const double rate = static_cast<double>(fps_numerator) / static_cast<double>(fps_denominator == 0 ? 1 : fps_denominator);
    const double whole = std::round(rate);
    // Rates within 0.005 of a whole number lose their decimals: 60/1 gives "60", while 30000/1001
    // gives "29.97".
    const std::string fps = std::abs(rate - whole) < 0.005 ? fmt::format("{:.0f}", whole) : fmt::format("{:.2f}", rate);
    return fmt::format("{}×{}, {} fps", base_width, base_height, fps);
}

std::string ShowViews::describe() const {
    const bool portrait_runs = active == ShowOrientation::Portrait;
    const char* word = portrait_runs ? "portrait" : "landscape";
    const char* other_word = portrait_runs ? "landscape" : "portrait";
    const auto& runs = view(active);
    const auto& other = view(portrait_runs ? ShowOrientation::Landscape : ShowOrientation::Portrait);
    // The head has no full stop yet, because the other view may still be added after a semicolon.
    // An active view that isn't set up is named without its size.
    std::string head = runs ? fmt::format("Runs {} ({})", word, runs->describe()) : fmt::format("Runs {}", word);
    if (other) return fmt::format("{}; {} also set up ({}).", head, other_word, other->describe());
    return head + ".";
}

std::optional<LayoutKind> ShowFormat::layout_kind() const {
    if (!layout) return std::nullopt;
    // A name that is no built-in layout is kept as Custom, so a layout this program doesn't know
    // still keeps its name.
    if (auto index = app::guest_layout_index(*layout)) return LayoutKind{LayoutKind::Builtin{*index}};
    return LayoutKind{LayoutKind::Custom{*layout}};
}

std::vector<std::uint32_t> ShowFormat::guest_places() const {
    std::vector<std::uint32_t> places;
    for (const auto& slot : cast) places.push_back(slot.guest);
    if (auto kind = layout_kind()) {
        if (auto* builtin = std::get_if<LayoutKind::Builtin>(&kind->value)) {
            // Places count from 1, one for each guest box of the layout. Cast guests 2 and 5 with
            // a three-box layout give 1, 2, 3 and 5 once sorted and rid of repeats.
            auto boxes = app::guest_box_count(app::guest_layouts()[builtin->index]);
            for (std::uint32_t n = 1; n <= boxes; ++n) places.push_back(n);
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

}  // namespace show_format
