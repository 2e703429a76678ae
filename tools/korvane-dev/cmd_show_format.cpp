// show-format read FILE, show-format describe FILE, shows list: show files as the application
// reads them, their descriptions, and the saved shows.
#include "command.h"
#include "input_file.h"

#include "app/show/preshow_items.h"
#include "app/show/show_form.h"
#include "settings/settings_file.h"
#include "show_format/show_calendar.h"
#include "show_format/show_list.h"
#include "show_format/show_list_rows.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A parse error gets the path put in front of it, while a read error is passed on as
// read_input_text worded it.
korvane::Result<show_format::ShowFormat> read_show_file(const std::string& path) {
    auto text = read_input_text(path);
    if (!text) return korvane::fail(text.error());
    auto format = show_format::from_json(*text);
    if (!format) return korvane::fail(path + ": " + format.error());
    return format;
}

// The record is printed from the parsed ShowFormat, not from the file's text, so the output shows
// what the reader kept and how the writer lays it out.
int print_record(const show_format::ShowFormat& format) {
    auto text = format.to_json();
    if (!text) return std::fprintf(stderr, "%s\n", text.error().c_str()), 1;
    std::printf("%s\n", text->c_str());
    return 0;
}

// Each part that may be absent has a fixed word in its place, so the same five lines are printed
// for every show.
int describe(const show_format::ShowFormat& format) {
    std::printf("name: %s\n", format.name.c_str());
    std::printf("schedule: %s\n", format.recurrence ? format.recurrence->describe().c_str() : "not on the calendar");
    std::printf("views: %s\n", format.views ? format.views->describe().c_str() : "none");
    std::string layout = "none";
    // Both branches dereference format.layout, which relies on layout_kind() giving a value only
    // when the layout is set.
    if (auto kind = format.layout_kind()) {
        if (auto* builtin = std::get_if<show_format::LayoutKind::Builtin>(&kind->value))
            layout = "built-in " + std::to_string(builtin->index) + " (" + *format.layout + ")";
        else
            layout = "custom (" + *format.layout + ")";
    }
    std::printf("layout: %s\n", layout.c_str());
    std::string places;
    // The separator goes before each place but the first, so 1, 2 and 3 give "1, 2, 3".
    for (auto place : format.guest_places()) places += (places.empty() ? "" : ", ") + std::to_string(place);
    std::printf("guest places: %s\n", places.empty() ? "none" : places.c_str());
    return 0;
}

// "--shows DIR" when given, else the settings' shows folder.
std::optional<std::filesystem::path> shows_folder_from(const std::optional<std::string>& dir) {
    // A given folder is used as it is, and the user's settings are loaded only without one.
    if (dir) return std::filesystem::path(*dir);
    return show_format::shows_folder(settings::user_settings_file().load().bulk_media_folder);
}

// "YYYY-MM" or "YYYY-MM-DD" (with `want_day`); none when it is not a real month or date.
std::optional<show_format::LocalDay> parse_day(const std::string& text, bool want_day) {
    int y = 0;
    unsigned m = 0, d = 1;
    char tail = 0;
    // The %c at the end catches trailing text, because a successful read of it raises the count by
    // one. "2026-03" fills 2 fields and passes as a month; "2026-03x" and "2026-03-05" fill 3 and
    // are refused.
    const int got = want_day ? std::sscanf(text.c_str(), "%d-%u-%u%c", &y, &m, &d, &tail)
                             : std::sscanf(text.c_str(), "%d-%u%c", &y, &m, &tail);
    // The month is checked before it goes to month_shape on the next line. Negative input ends
    // here too: as an unsigned value it comes out far above 12.
    if (got != (want_day ? 3 : 2) || m < 1 || m > 12) return std::nullopt;
    // For a month alone d is still 1 and passes. With a day, 2026-02-30 is refused, since that
    // February has 28 days.
    if (d < 1 || d > show_format::month_shape(y, m).days) return std::nullopt;
    return show_format::LocalDay{y, m, d};
}

// With with_time, a show that has a start minute gets its clock time in front of its name, and one
// without is listed by name alone. The order of the input is kept, and an empty list gives an
// empty string.
std::string joined_names(const std::vector<show_format::PreshowItem>& shows, bool with_time) {
    std::string out;
    for (const auto& show : shows) {
        if (!out.empty()) out += ", ";
        if (with_time && show.recurrence && show.recurrence->start_minute)
            out += show_format::clock_text(*show.recurrence->start_minute) + " ";
        out += show.name;
    }
    return out;
}

// One summaries object goes through both calls: saved_shows is handed it first, then
// show_list_rows uses it for the rows. It lives for this call only, so each call looks at the
// folder anew.
std::vector<show_format::PreshowItem> items_in(const std::optional<std::filesystem::path>& folder) {
    show_format::ShowSummaries summaries;
    return app::show_list_rows(show_format::saved_shows(folder, summaries), summaries);
}

// show-format calendar YYYY-MM [--shows DIR] [--today YYYY-MM-DD]
int print_calendar(const std::vector<std::string>& args) {
    std::optional<std::string> dir, today_text;
    // Options start at 2, after the command word and the month. When one is repeated the last
    // counts, and an unknown one, or one without its value, returns 2.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--shows" && i + 1 < args.size()) dir = args[++i];
        else if (args[i] == "--today" && i + 1 < args.size()) today_text = args[++i];
        else return 2;
    }
    const auto month = parse_day(args[1], false);
    // A malformed date gets its own message and exit code 1, unlike the 2 for a wrong option.
    if (!month) return std::fprintf(stderr, "show-format: '%s' is not a month (YYYY-MM)\n", args[1].c_str()), 1;
    std::optional<show_format::LocalDay> today;
    if (today_text) {
        today = parse_day(*today_text, true);
        if (!today) return std::fprintf(stderr, "show-format: '%s' is not a date (YYYY-MM-DD)\n", today_text->c_str()), 1;
    } else {
        // The clock is asked only when --today is absent, so a run with that option doesn't depend
        // on the day it is made. Of the output, only the focus line uses today.
        const auto local = app::today_local();
        today = show_format::LocalDay{local.year, local.month, local.day};
    }
    // The items are read once here and used for the focus and for every day of the loop below.
    const auto items = items_in(shows_folder_from(dir));
    const auto shape = show_format::month_shape(month->year, month->month);
    std::printf("lead %u days %u rows %u\n", shape.lead, shape.days, shape.rows);
    std::printf("focus %u\n", show_format::focus_day(month->year, month->month, *today, std::nullopt, items));
    for (std::uint32_t day = 1; day <= shape.days; ++day) {
        const auto shows = show_format::shows_on_day(month->year, month->month, day, items);
        // Days without shows print nothing, so a reader must go by the day number at the start of
        // the line, not by the line count.
        if (shows.empty()) continue;
        const auto dots = show_format::day_dots(shows.size());
        // The names are those of all the day's shows, also where the dots end in "+".
        std::printf("%u\tdots %zu%s\t%s\n", day, dots.dots, dots.plus ? "+" : "", joined_names(shows, false).c_str());
    }
    return 0;
}

// show-format day YYYY-MM-DD [--shows DIR]
int print_day(const std::vector<std::string>& args) {
    std::optional<std::string> dir;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--shows" && i + 1 < args.size()) dir = args[++i];
        else return 2;
    }
    const auto day = parse_day(args[1], true);
    if (!day) return std::fprintf(stderr, "show-format: '%s' is not a date (YYYY-MM-DD)\n", args[1].c_str()), 1;
    const auto shows = show_format::shows_on_day(day->year, day->month, day->day, items_in(shows_folder_from(dir)));
    for (const auto& row : show_format::hour_rows(shows)) {
        std::string band = row.band.value_or("");
        // A band's text can contain line breaks. They become spaces in this copy, so each hour
        // stays one line with its three tab-separated columns.
        for (auto& c : band)
            if (c == '\n') c = ' ';
        std::printf("%s\t%s\t%s\n", row.hour.c_str(), band.c_str(), joined_names(row.shows, true).c_str());
    }
    std::vector<show_format::PreshowItem> untimed;
    // This is the opposite of the test in joined_names: a show without a recurrence, or with one
    // that has no start minute, has no time. The "No time:" line is printed even when there are
    // none.
    for (const auto& show : shows)
        if (!show.recurrence || !show.recurrence->start_minute) untimed.push_back(show);
    std::printf("No time:\t%s\n", joined_names(untimed, false).c_str());
    return 0;
}

DevCommand show_format_command(
    "show-format",
    "show-format read FILE | show-format describe FILE | show-format calendar YYYY-MM [--shows DIR] [--today "
    "YYYY-MM-DD] | show-format day YYYY-MM-DD [--shows DIR]  a show file as the writer writes it; its schedule, "
    "views, layout kind and guest places; the month of the Pre-show calendar (\"lead N days N rows N\", \"focus D\", "
    "then \"D<TAB>dots N[+]<TAB>names\" per day with shows); one day's 19 hour rows (\"hour<TAB>band<TAB>shows\") "
    "and its \"No time:\" line. DIR defaults to your shows folder, today to the local date",
    [](const std::vector<std::string>& args) -> int {
        if (!args.empty() && args[0] == "calendar" && args.size() >= 2) return print_calendar(args);
        if (!args.empty() && args[0] == "day" && args.size() >= 2) return print_day(args);
        // calendar and day are dealt with above because they take options; read and describe take
        // exactly one file. The size test must come first, as it keeps an empty list from reaching
        // args[0].
        if (args.size() != 2 || (args[0] != "read" && args[0] != "describe")) return 2;
        auto format = read_show_file(args[1]);
        if (!format) return std::fprintf(stderr, "%s\n", format.error().c_str()), 1;
        return args[0] == "read" ? print_record(*format) : describe(*format);
    });

DevCommand shows_command(
    "shows",
    "shows list [--shows DIR] [--filter one-time|scheduled|all] [--search TEXT] [--sort name|schedule|saved "
    "[--reverse]]  the saved shows (default: your shows folder, all of them, by name), \"<name>\\t<path>\", as the "
    "Pre-show list filters and sorts them; with none, the list's hint",
    [](const std::vector<std::string>& args) -> int {
        if (args.empty() || args[0] != "list") return 2;
        std::optional<std::string> dir;
        std::string search;
        auto filter = show_format::ShowListFilter::All;
        auto column = show_format::ShowListColumn::Name;
        bool reverse = false;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // An option in last place has no value, misses its branch and ends in the final else
            // with 2. The next word is taken as the value whatever it looks like, so "--search
            // --reverse" searches for "--reverse".
            const bool has_value = i + 1 < args.size();
            if (args[i] == "--shows" && has_value) dir = args[++i];
            else if (args[i] == "--search" && has_value) search = args[++i];
            else if (args[i] == "--reverse") reverse = true;
            else if (args[i] == "--filter" && has_value) {
                // A wrong choice names the allowed ones and returns 1. The reference stays valid
                // after ++i, since args itself isn't changed.
                const auto& v = args[++i];
                if (v == "one-time") filter = show_format::ShowListFilter::OneTime;
                else if (v == "scheduled") filter = show_format::ShowListFilter::Scheduled;
                else if (v == "all") filter = show_format::ShowListFilter::All;
                else return std::fprintf(stderr, "shows: --filter is one-time, scheduled or all, not '%s'\n", v.c_str()), 1;
            } else if (args[i] == "--sort" && has_value) {
                const auto& v = args[++i];
                if (v == "name") column = show_format::ShowListColumn::Name;
                else if (v == "schedule") column = show_format::ShowListColumn::Schedule;
                else if (v == "saved") column = show_format::ShowListColumn::LastSaved;
                else return std::fprintf(stderr, "shows: --sort is name, schedule or saved, not '%s'\n", v.c_str()), 1;
            } else return 2;
        }
        show_format::ShowSummaries summaries;
        // shows is kept beside items because it has the paths. The two must stay in the same
        // order, as the rows lead back to shows by index.
        const auto shows = show_format::saved_shows(shows_folder_from(dir), summaries);
        const auto items = app::show_list_rows(shows, summaries);
        const auto rows = app::preshow_list_rows(
            items, [&](std::size_t index) { return app::saved_time_of(shows, index); }, filter, search, column, reverse);
        if (rows.empty()) std::printf("%s\n", show_format::empty_show_list_hint(search));
        // Filtering and sorting change a row's position, so the path is looked up by row.index: if
        // the first row printed has index 4, its path is that of shows[4].
        for (const auto& row : rows) std::printf("%s\t%s\n", row.name.c_str(), shows[row.index].path.c_str());
        return 0;
    });

}  // namespace
