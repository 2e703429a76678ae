/*
 * Draws the body of the pre-show window: a month calendar beside a panel for one day, or a
 * searchable, sortable table of shows. preshow_body picks the view, and the functions it calls
 * keep their view state (month offset, chosen day, filter, sort) in MainWindows from frame to
 * frame. Selecting, editing or opening a show is only asked for, by filling PreshowRequests for
 * the caller. Calendar cells and show blocks are invisible ImGui buttons with their looks painted
 * on the draw list, and a press can also arrive through ui::recorded_press.
 */
#include "app/main_windows/preshow_body.h"

#include "app/show/show_form.h"
#include "app/ui/table_cells.h"
#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "show_format/show_list_rows.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <map>

namespace app {

namespace {

using colors::rgb;
using show_format::LocalDay;
using show_format::PreshowItem;

// Indexed by the result of weekday_of, so Sunday must stay first; the column heads in month_grid
// start on Sunday too.
constexpr const char* weekday_names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// A cell and its gap make a step of 92 across and 68 down. day_panel uses that 68 as a literal, so
// a change to cell_h or cell_gap has to be made there as well.
constexpr float cell_w = 88, cell_h = 64, cell_gap = 4;

// Takes colours written as 0xRRGGBB: 0xf38ba8 becomes red 243, green 139, blue 168.
ImU32 colour_u32(unsigned value, int alpha = 255) {
    return IM_COL32((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, alpha);
}

// A past day's colour: every channel, alpha too, at 0.45.
ImU32 faded(unsigned value) {
    // A full channel of 255 gives 114.75, rounded to 115. Since alpha shrinks as well, the
    // background also shows through.
    auto f = [](unsigned c) { return static_cast<int>(std::lround(c * 0.45)); };
    return IM_COL32(f((value >> 16) & 0xff), f((value >> 8) & 0xff), f(value & 0xff), f(255));
}

// Months count from 1: January gives 12 % 12 = 0 and December 23 % 12 = 11. The remainder keeps
// the index inside the table.
std::string month_title(std::int32_t year, std::uint32_t month) {
    return fmt::format("{} {}", month_names[(month + 11) % 12], year);
}

// "{}  {}" per show with a start time, the name alone otherwise.
std::string day_hover(const std::vector<PreshowItem>& shows) {
    // Stays empty for a day without shows, which month_grid takes as a reason to show no tooltip.
    std::string out;
    for (const auto& show : shows) {
        if (!out.empty()) out += "\n";
        if (show.recurrence && show.recurrence->start_minute)
            out += show_format::clock_text(*show.recurrence->start_minute) + "  ";
        out += show.name;
    }
    return out;
}

// A clickable pill with a show's name. Answers whether it was clicked; a right click opens the
// show's menu.
bool show_pill(const PreshowItem& show, ImU32 fill, ImU32 text_colour, bool outline, const std::string& hover,
               PreshowRequests& asked) {
    // Pushed before measuring, because the text size sets both the clickable area and the painted
    // pill.
    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
    const ImVec2 size = ImGui::CalcTextSize(show.name.c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Every pill uses the label "##pill", so the show's index is what keeps their ImGui ids apart,
    // even for two shows of the same name.
    ImGui::PushID(static_cast<int>(show.index));
    bool clicked = ImGui::InvisibleButton("##pill", ImVec2(size.x + 10, size.y + 4));
    ImGui::PopID();
    ui::record_drawn_item({"show", show.name, true, hover, {}, asked.select_show == show.index});
    // recorded_press stands left of || so that it is called each time; the other way round, a
    // mouse click would skip it.
    clicked = ui::recorded_press(show.name) || clicked;
    // The name goes through "%s" because SetTooltip takes a format string, and a percent sign in a
    // show's name would otherwise be read as one.
    if (ImGui::IsItemHovered() && !hover.empty()) ImGui::SetTooltip("%s", hover.c_str());
    // Has to come while the pill is still ImGui's last item, since the menu takes its position
    // from that item. The painting below adds no items.
    show_entry_menu(show.name, show.index, asked);
    auto* list = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + size.x + 10, at.y + size.y + 4);
    list->AddRectFilled(at, end, fill, 3);
    if (outline) list->AddRect(at, end, colour_u32(0xcdd6f4), 3, 0, 2);
    list->AddText(ImVec2(at.x + 5, at.y + 2), text_colour, show.name.c_str());
    ImGui::PopFont();
    return clicked;
}

// What was clicked in the month this frame; both stay empty without a click, and show is filled
// only for a day that holds exactly one.
struct GridAnswer {
    std::optional<std::uint32_t> day;
    std::optional<std::size_t> show;
};

// Places each day by hand at its cell, tests it with an invisible button and then paints it. focus
// is the day drawn as chosen, selected the show whose dot gets a ring.
GridAnswer month_grid(const std::vector<PreshowItem>& items, std::int32_t year, std::uint32_t month,
                      const LocalDay& today, std::uint32_t focus, std::optional<std::size_t> selected) {
    GridAnswer answer;
    const auto shape = show_format::month_shape(year, month);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    auto* list = ImGui::GetWindowDrawList();
    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
    constexpr const char* heads[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int c = 0; c < 7; ++c)
        list->AddText(ImVec2(origin.x + c * (cell_w + cell_gap), origin.y), colour_u32(0xa6adc8), heads[c]);
    const float top = origin.y + 20;
    for (std::uint32_t d = 1; d <= shape.days; ++d) {
        // lead is the number of blank cells before the 1st. With lead 3, day 1 is cell 3 (column
        // 3, row 0) and day 5 is cell 7 (column 0, row 1).
        const std::uint32_t cell = shape.lead + d - 1;
        const ImVec2 at(origin.x + (cell % 7) * (cell_w + cell_gap), top + (cell / 7) * (cell_h + cell_gap));
        const ImVec2 end(at.x + cell_w, at.y + cell_h);
        const auto shows = show_format::shows_on_day(year, month, d, items);
        const LocalDay day{year, month, d};
        const bool past = day < today, is_today = day == today;
        ImGui::SetCursorScreenPos(at);
        ImGui::PushID(static_cast<int>(d));
        // Submitted before any painting so that the hover checks below refer to this cell. Fill,
        // text and dots are then added in that order, as later shapes cover earlier ones.
        bool clicked = ImGui::InvisibleButton("##day", ImVec2(cell_w, cell_h));
        ImGui::PopID();
        const std::string hover = day_hover(shows);
        const std::string count = shows.empty() ? "" : shows.size() == 1 ? "1 show" : fmt::format("{} shows", shows.size());
        ui::record_drawn_item({"day", std::to_string(d), true, hover, count, d == focus});
        clicked = ui::recorded_press(std::to_string(d)) || clicked;
        if (!hover.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
        // The chosen day keeps its own fill under the pointer; the hover fill is only for the
        // others.
        if (d == focus) {
            list->AddRectFilled(at, end, colour_u32(0x313244), 4);
            list->AddRect(at, end, colour_u32(0xb4befe), 4, 0, 1.5f);
        } else if (ImGui::IsItemHovered()) {
            list->AddRectFilled(at, end, colour_u32(0x181825), 4);
        }
        list->AddText(ImVec2(at.x + 6, at.y + 4), colour_u32(is_today ? 0xf38ba8 : past ? 0x45475a : 0xa6adc8),
                      std::to_string(d).c_str());
        const ImU32 count_colour = colour_u32(past ? 0x6c7086 : 0xbac2de);
        if (!shows.empty()) list->AddText(ImVec2(at.x + 6, at.y + 24), count_colour, count.c_str());
        // day_dots turns the number of shows into dots and a plus sign. Its dot count may not
        // exceed the number of shows, because it indexes them directly below.
        const auto dots = show_format::day_dots(shows.size());
        for (std::size_t j = 0; j < dots.dots; ++j) {
            // Centres lie 13 apart, at 11, 24, 37 and 50 from the cell's left edge; the plus sign
            // is centred at 65, the place a fifth dot would have.
            const ImVec2 centre(at.x + 11 + 13 * static_cast<float>(j), end.y - 11);
            // Wraps the colour number into the first eight palette entries, so 9 uses entry 1.
            const unsigned colour = show_colours[shows[j].colour % 8];
            list->AddCircleFilled(centre, 4, past ? faded(colour) : colour_u32(colour));
            // With nothing selected the optional is empty and equals no index, so no ring is
            // drawn.
            if (selected == shows[j].index) list->AddCircle(centre, 5.5f, colour_u32(0xcdd6f4), 0, 1);
        }
        if (dots.plus) {
            const ImVec2 plus = ImGui::CalcTextSize("+");
            list->AddText(ImVec2(at.x + 65 - plus.x / 2, end.y - 11 - plus.y / 2), count_colour, "+");
        }
        if (clicked) {
            answer.day = d;
            // With a single show the click can only mean that one, so it is selected along with
            // the day. With several, the choice is left to the day panel.
            if (shows.size() == 1) answer.show = shows.front().index;
        }
    }
    ImGui::PopFont();
    // The day buttons moved the cursor around, so it goes back to the start and one Dummy claims
    // the whole grid. Five rows take 640 by 20 + 5 * 68 - 4 = 356. This last item is what
    // calendar_body's SameLine puts the panel beside.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(7 * cell_w + 6 * cell_gap, 20 + shape.rows * (cell_h + cell_gap) - cell_gap));
    return answer;
}

// The panel's colours for a show: fill and text, by past day and selection.
std::pair<ImU32, ImU32> panel_colours(const PreshowItem& show, bool past, bool selected) {
    const unsigned colour = show_colours[show.colour % 8];
    // Selection changes nothing in these colours for today or later; callers mark it with an
    // outline. A past day uses a see-through fill instead, stronger when selected, with light text
    // on it.
    if (!past) return {colour_u32(colour), colour_u32(0x11111b)};
    return {colour_u32(colour, selected ? 80 : 41), colour_u32(selected ? 0xcdd6f4 : 0xa6adc8)};
}

// Stacks the hour rows downwards and places each row's shows in up to two columns. past affects
// colours only; scroll asks for the view to be moved once to the day's first show.
void hour_grid(MainWindows& w, const std::vector<show_format::HourRow>& rows, bool past, bool scroll,
               PreshowRequests& asked) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float right = origin.x + ImGui::GetContentRegionAvail().x;
    float height = 20;
    // Two shows share a line of 44: three shows need (3 + 1) / 2 = 2 lines, 88 in all, and an
    // empty row still gets one. The step at the end of the row loop uses the same formula and must
    // stay equal to it, or the reserved height no longer fits the drawing.
    for (const auto& row : rows) height += std::max<std::size_t>(1, (row.shows.size() + 1) / 2) * 44.0f;
    // Reserves the full height first, which gives the surrounding child window its scroll range;
    // blocks are then placed at absolute positions inside it.
    ImGui::Dummy(ImVec2(right - origin.x, height));
    auto* list = ImGui::GetWindowDrawList();
    const float x0 = origin.x + 60, x1 = right - 4, width = x1 - x0;
    float y = origin.y + 10;
    std::optional<float> nine_am, first_block_top, first_block_bottom;
    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
    // Right-aligns the text to end 52 from the left edge, short of the lines that start at 60, and
    // centres it on the given height.
    auto label = [&](const std::string& text, float at_y) {
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        list->AddText(ImVec2(origin.x + 52 - size.x, at_y - size.y / 2), colour_u32(0x7f849c), text.c_str());
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        list->AddLine(ImVec2(x0, y), ImVec2(x1, y), colour_u32(0x313244));
        if (!row.hour.empty()) label(row.hour, y);
        if (row.band) label(*row.band, y + (r == 0 ? 16.72f : 27.28f));
        // Found by its text, so it depends on how hour_rows words the hour. Without a match the
        // fallback for scrolling is the top of the grid.
        if (row.hour == "9 am") nine_am = y;
        for (std::size_t k = 0; k < row.shows.size(); ++k) {
            const auto& show = row.shows[k];
            const float line = static_cast<float>(k / 2), column = static_cast<float>(k % 2);
            // A show left alone on its line gets the full width: of three shows, k = 0 and k = 1
            // take half each, while k = 2 has no neighbour and takes it all.
            const float columns = (k % 2 == 0 && k + 1 >= row.shows.size()) ? 1 : 2;
            const ImVec2 at(x0 + width / columns * column + 4, y + line * 44 + 4);
            const ImVec2 end(x0 + width / columns * (column + 1) - 4, y + line * 44 + 40);
            // Keeps the highest block. The second show of a pair has the same top and doesn't
            // replace the first.
            if (!first_block_top || at.y < *first_block_top) {
                first_block_top = at.y;
                first_block_bottom = end.y;
            }
            const bool selected = w.preshow_selected == show.index;
            const auto [fill, text] = panel_colours(show, past, selected);
            ImGui::SetCursorScreenPos(at);
            ImGui::PushID(fmt::format("preshow_block{}", show.index).c_str());
            bool clicked = ImGui::InvisibleButton("##block", ImVec2(end.x - at.x, end.y - at.y));
            ImGui::PopID();
            // Reads the start time without a check, so the rows may only contain shows that have
            // one. day_panel shows the others as pills.
            const std::string time = show_format::clock_text(*show.recurrence->start_minute);
            const std::string hover =
                fmt::format("{}\n{}{}\n\nClick to select · right-click to edit, delete or open it", show.name, time,
                            show.views ? "\n" + show.views->describe() : std::string());
            ui::record_drawn_item({"show", show.name, true, hover, time, selected});
            // As in show_pill, the recorded press is asked for first so that a mouse click can't
            // skip it.
            clicked = ui::recorded_press(show.name) || clicked;
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover.c_str());
            show_entry_menu(show.name, show.index, asked);
            if (clicked) asked.select_show = show.index;
            list->AddRectFilled(at, end, fill, 4);
            if (selected) list->AddRect(at, end, colour_u32(0xcdd6f4), 4, 0, 2);
            // Cuts a long name 7 short of the block's right edge. The true argument intersects
            // with the clip already in force, so a block scrolled partly out of view doesn't paint
            // outside the child window.
            list->PushClipRect(at, ImVec2(end.x - 7, end.y), true);
            list->AddText(ImVec2(at.x + 7, at.y + 3), text, show.name.c_str());
            list->PopClipRect();
            // The time is drawn fainter than the name: colour channels at three quarters, and a
            // fixed alpha of 191, about three quarters of 255.
            const ImVec4 t = ImGui::ColorConvertU32ToFloat4(text);
            list->AddText(fonts::font(fonts::TextStyle::Small), 10.5f, ImVec2(at.x + 7, at.y + 18),
                          ImGui::ColorConvertFloat4ToU32(ImVec4(t.x * 0.75f, t.y * 0.75f, t.z * 0.75f, 191 / 255.0f)),
                          time.c_str());
        }
        y += std::max<std::size_t>(1, (row.shows.size() + 1) / 2) * 44.0f;
    }
    list->AddLine(ImVec2(x0, y), ImVec2(x1, y), colour_u32(0x313244));
    ImGui::PopFont();
    if (scroll) {
        // Just enough to show the day's first show, or 9 am.
        const float top = (first_block_top ? *first_block_top : nine_am.value_or(origin.y)) - 58 - origin.y;
        // Both edges are offsets from the grid's origin. That origin moves with scrolling, so
        // subtracting it makes them comparable with GetScrollY. The margins leave room above the
        // first show and more below it.
        const float bottom = (first_block_top ? *first_block_bottom + 132 : nine_am.value_or(origin.y) + 176) - origin.y;
        const float view = ImGui::GetWindowHeight();
        const float now = ImGui::GetScrollY();
        // Scrolls up to top if that is hidden, otherwise down only as far as needed. With top 176,
        // bottom 402 and a view of 332 at scroll 0, the target is min(176, 402 - 332) = 70. Taking
        // the smaller value keeps top visible when the range is taller than the view.
        if (top < now) ImGui::SetScrollY(std::max(0.0f, top));
        else if (bottom > now + view) ImGui::SetScrollY(std::max(0.0f, std::min(top, bottom - view)));
    }
}

// Splits the day's shows in two: those without a start time become pills under the title, the rest
// go to the hour grid.
void day_panel(MainWindows& w, const std::vector<PreshowItem>& items, const LocalDay& day, const LocalDay& today,
               std::uint32_t week_rows, PreshowRequests& asked) {
    const auto shows = show_format::shows_on_day(day.year, day.month, day.day, items);
    const bool past = day < today;
    // The group keeps every line of the panel at its own left edge; without it the second line
    // would start below the calendar.
    ImGui::BeginGroup();
    ui::text(fmt::format("{} {} {}", weekday_names[show_format::weekday_of(day.year, day.month, day.day)], day.day,
                         month_names[(day.month + 11) % 12]),
             std::nullopt, fonts::TextStyle::Button);
    ImGui::SameLine();
    ui::text(shows.empty() ? "no shows" : shows.size() == 1 ? "1 show" : fmt::format("{} shows", shows.size()),
             rgb(0xa6adc8));
    ImGui::Dummy(ImVec2(0, 2));
    bool first_untimed = true;
    for (const auto& show : shows) {
        if (show.recurrence && show.recurrence->start_minute) continue;
        if (first_untimed) ui::text("No time:", rgb(0xa6adc8));
        first_untimed = false;
        ImGui::SameLine();
        const bool selected = w.preshow_selected == show.index;
        const auto [fill, text] = panel_colours(show, past, selected);
        if (show_pill(show, fill, text, selected, show.name, asked)) asked.select_show = show.index;
    }
    // True only on the first frame a day is shown. Scrolling on every frame would undo whatever
    // the user scrolls to.
    const bool scroll = !w.preshow_hours_day || *w.preshow_hours_day != day;
    w.preshow_hours_day = day;
    // Makes the hours as tall as the month's rows allow: five rows give 5 * 68 - 8 = 332. EndChild
    // is due whatever BeginChild returns, so the result isn't tested.
    ImGui::BeginChild("##preshow_hours", ImVec2(0, week_rows * 68.0f - 8), false);
    hour_grid(w, show_format::hour_rows(shows), past, scroll, asked);
    ImGui::EndChild();
    ImGui::EndGroup();
}

// Lists shows without a recurrence, the latest recorded first, at most five and only as many as
// fit on the line.
void one_time_strip(MainWindows& w, const PreshowBodyInputs& in, PreshowRequests& asked) {
    // Points into in.items, which must stay unchanged while the strip is drawn.
    std::vector<const PreshowItem*> one_time;
    for (const auto& item : in.items)
        if (!item.recurrence) one_time.push_back(&item);
    if (one_time.empty()) return;
    // Each time once: the sort compares them many times.
    std::map<std::size_t, std::optional<std::filesystem::file_time_type>> times;
    // Without a recorded callback all times are empty, and the stable sort leaves the shows in
    // their given order.
    for (const auto* item : one_time) times[item->index] = in.recorded ? in.recorded(item->index) : std::nullopt;
    std::stable_sort(one_time.begin(), one_time.end(), [&](const PreshowItem* a, const PreshowItem* b) {
        const auto& ta = times[a->index];
        const auto& tb = times[b->index];
        // Puts shows with a time before those without. Two without a time compare as equal, which
        // std::stable_sort needs for a valid ordering.
        if (!ta || !tb) return ta.has_value() && !tb.has_value();
        return *ta > *tb;
    });
    ImGui::Dummy(ImVec2(0, 6));
    ui::weak_text("Recent one-time:");
    ImGui::PushFont(fonts::font(fonts::TextStyle::Small));
    for (std::size_t i = 0; i < one_time.size() && i < 5; ++i) {
        const auto& show = *one_time[i];
        ImGui::SameLine();
        // The 10 is the padding show_pill adds around its text, measured in the same font.
        const float need = ImGui::CalcTextSize(show.name.c_str()).x + 10 + ImGui::GetStyle().ItemSpacing.x;
        // Keeps 110 free for the button that follows. With a 70 wide name and a spacing of 8, a
        // pill needs 88, so at least 198 must be left. Stopping here, instead of trying a shorter
        // name, keeps the strip an unbroken run from the latest.
        if (need > ImGui::GetContentRegionAvail().x - 110) break;
        const std::string hover = fmt::format("{}{}\n\nNo day set. Click to select · Edit to give it a day.", show.name,
                                              show.views ? "\n" + show.views->describe() : std::string());
        if (show_pill(show, colour_u32(show_colours[show.colour % 8]), colour_u32(0x11111b),
                      w.preshow_selected == show.index, hover, asked))
            asked.select_show = show.index;
    }
    ImGui::PopFont();
    ImGui::SameLine();
    // Takes effect on the next frame, as the calendar has already been drawn in this one. The
    // search text is left alone and still narrows the list.
    if (ui::button("☰ All one-time…", true, "Every show without a day, in the List")) {
        w.preshow_list_mode = true;
        w.show_list_filter = show_format::ShowListFilter::OneTime;
    }
}

void calendar_body(MainWindows& w, const PreshowBodyInputs& in, std::int32_t year, std::uint32_t month,
                   PreshowRequests& asked) {
    const auto shape = show_format::month_shape(year, month);
    // Worked out before the grid is drawn, so the grid and the panel agree on the day; a click
    // stored below moves both on the next frame.
    const auto focus = show_format::focus_day(year, month, in.today, w.preshow_day, in.items);
    const auto answer = month_grid(in.items, year, month, in.today, focus, w.preshow_selected);
    ImGui::SameLine(0, 10);
    day_panel(w, in.items, LocalDay{year, month, focus}, in.today, shape.rows, asked);
    if (answer.day) w.preshow_day = LocalDay{year, month, *answer.day};
    // Set after the panel has run, so a click on a single-show day has the last word on the
    // selection.
    if (answer.show) asked.select_show = answer.show;
    if (in.items.empty()) {
        ImGui::Dummy(ImVec2(0, 6));
        ui::weak_text("Nothing scheduled yet. A show is one broadcast — its shots, its layout, its guest room and its "
                      "regulars, saved together.");
    }
    one_time_strip(w, in, asked);
}

// Gives a dash without a time, "Today 09:05" for the current local day and otherwise a date such
// as "Mar 7, 2025".
std::string saved_text(const std::optional<std::filesystem::file_time_type>& at, const LocalDay& today) {
    if (!at) return "—";
    // File times have a clock of their own. They are moved to the system clock, and cast to its
    // tick length, before to_time_t can take them.
    const auto system = std::chrono::file_clock::to_sys(*at);
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted before comparing with
    // LocalDay.
    if (local.tm_year + 1900 == today.year && static_cast<std::uint32_t>(local.tm_mon + 1) == today.month &&
        static_cast<std::uint32_t>(local.tm_mday) == today.day)
        return fmt::format("Today {:02}:{:02}", local.tm_hour, local.tm_min);
    constexpr const char* short_months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return fmt::format("{} {}, {}", short_months[local.tm_mon], local.tm_mday, local.tm_year + 1900);
}

// The list opens on one-time shows: where the filter leaves none out of shows of the other kind,
// it says so and offers them.
void other_kind_of_show(MainWindows& w, const PreshowBodyInputs& in) {
    using show_format::ShowListFilter;
    // With All chosen, no kind is being held back and there is nothing to offer.
    if (w.show_list_filter == ShowListFilter::All) return;
    const bool one_time = w.show_list_filter == ShowListFilter::OneTime;
    const auto other = one_time ? ShowListFilter::Scheduled : ShowListFilter::OneTime;
    // Counts what the other filter would show for the same search, so the offer never leads to an
    // empty list. The sort settings don't affect the count.
    const auto found = preshow_list_rows(in.items, in.recorded, other, w.show_list_search, w.show_list_sort_column,
                                         w.show_list_sort_descending)
                           .size();
    if (found == 0) return;
    const char* kind = one_time ? "scheduled" : "one-time";
    ui::weak_text(found == 1 ? fmt::format("This list shows {} shows only; 1 {} show is under {}.",
                                           one_time ? "one-time" : "scheduled", kind, one_time ? "Scheduled" : "One-time")
                             : fmt::format("This list shows {} shows only; {} {} shows are under {}.",
                                           one_time ? "one-time" : "scheduled", found, kind,
                                           one_time ? "Scheduled" : "One-time"));
    // The rows of this frame are already built, so the new filter shows on the next one.
    if (ui::button(one_time ? "Show the scheduled ones" : "Show the one-time ones")) w.show_list_filter = other;
}

void list_body(MainWindows& w, const PreshowBodyInputs& in, PreshowRequests& asked) {
    using show_format::ShowListColumn;
    using show_format::ShowListFilter;
    const std::pair<const char*, ShowListFilter> filters[] = {
        {"One-time", ShowListFilter::OneTime}, {"Scheduled", ShowListFilter::Scheduled}, {"All", ShowListFilter::All}};
    // The filter buttons and the search field come before the rows are built, so a change in
    // either shows in the same frame.
    for (const auto& [label, value] : filters) {
        if (ui::selectable(label, std::nullopt, w.show_list_filter == value)) w.show_list_filter = value;
        ImGui::SameLine();
    }
    ui::text_field("Show list search", w.show_list_search, 180, "🔍 Search");
    ImGui::Dummy(ImVec2(0, 4));
    const auto rows = preshow_list_rows(in.items, in.recorded, w.show_list_filter, w.show_list_search,
                                        w.show_list_sort_column, w.show_list_sort_descending);
    if (rows.empty()) {
        // As tall as the table below, so the body keeps its height when a search stops matching.
        ImGui::BeginChild("##preshow_list_empty", ImVec2(0, 300));
        ui::weak_text(show_format::empty_show_list_hint(w.show_list_search));
        other_kind_of_show(w, in);
        ImGui::EndChild();
        return;
    }
    // EndTable may only follow a BeginTable that returned true, hence the early return.
    if (!ImGui::BeginTable("preshow_list", 4, ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg,
                           ImVec2(0, 300)))
        return;
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Shape", ImGuiTableColumnFlags_WidthFixed, 52);
    ImGui::TableSetupColumn("Schedule", ImGuiTableColumnFlags_WidthFixed, 200);
    ImGui::TableSetupColumn("Last saved", ImGuiTableColumnFlags_WidthFixed, 110);
    // Keeps the header row in place while the shows scroll under it.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
    const std::pair<const char*, ShowListColumn> columns[] = {{"Name", ShowListColumn::Name},
                                                              {"Shape", ShowListColumn::Shape},
                                                              {"Schedule", ShowListColumn::Schedule},
                                                              {"Last saved", ShowListColumn::LastSaved}};
    for (const auto& [label, column] : columns) {
        ImGui::TableNextColumn();
        // Gets the sort settings to change them on a click. The rows were sorted before this, so
        // the new order appears on the next frame.
        ui::show_list_header(label, column, w.show_list_sort_column, w.show_list_sort_descending);
    }
    const auto selected_before = w.preshow_selected;
    for (const auto& row : rows) {
        ImGui::TableNextRow(0, 22);
        ImGui::TableNextColumn();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 5, at.y + 9), 4, colour_u32(row.color));
        // The coloured dot is only painted and takes no space, so the Dummy holds its place in
        // front of the name.
        ImGui::Dummy(ImVec2(10, 10));
        ImGui::SameLine();
        const bool selected = selected_before == row.index;
        // The row is the owner's: one selectable across the columns, its name cut to the first.
        const auto name = elide_to_width(row.name, ImGui::GetContentRegionAvail().x, measure_with(nullptr));
        // The index after ## isn't shown but keeps equal names apart. Spanning all columns makes
        // the whole row clickable, and AllowDoubleClick lets the second click of a double click
        // count as well.
        bool clicked = ImGui::Selectable(fmt::format("{}##list_{}", name, row.index).c_str(), selected,
                                         ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick);
        ui::record_drawn_item({"row", row.name, true, row.schedule, {}, selected});
        clicked = ui::recorded_press(row.name) || clicked;
        const bool twice = ui::double_clicked(row.name);
        show_entry_menu(row.name, row.index, asked);
        // A double click selects too, because open_selected names no show and depends on
        // select_show.
        if (clicked || twice) asked.select_show = row.index;
        if (twice) asked.open_selected = true;
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row.shape.c_str());
        // Refers to the text just drawn, so the check must stay directly after it.
        if (!row.shape_tip.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", row.shape_tip.c_str());
        ImGui::TableNextColumn();
        ui::elided_cell(row.schedule, fonts::TextStyle::Small);
        ImGui::TableNextColumn();
        ui::elided_cell(saved_text(row.last_saved, in.today), fonts::TextStyle::Small);
    }
    ImGui::EndTable();
}

}  // namespace

// Call it directly after the item it belongs to: the position comes from ImGui's last item. It
// runs every frame, both to notice the right click and to draw the popup while it is open.
void show_entry_menu(const std::string& label, std::size_t index, PreshowRequests& asked) {
    // One popup per show. With a shared id, an opened menu would be drawn by every entry that
    // calls this.
    const std::string id = fmt::format("show_menu_{}", index);
    if (ui::right_clicked(label)) {
        ImGui::OpenPopup(id.c_str());
        // Under the show it belongs to, wherever the pointer is (a recorded click has none).
        ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y));
    }
    // False while this show's menu is closed; EndPopup may only be called after a true result.
    if (!ImGui::BeginPopup(id.c_str())) return;
    // Selecting comes with each choice because the structure and open requests are plain flags
    // without an index of their own.
    auto chosen = [&] {
        asked.select_show = index;
        ImGui::CloseCurrentPopup();
    };
    if (ui::selectable("Edit…")) {
        chosen();
        asked.edit_show = index;
    }
    if (ui::selectable("🗺 Structure")) {
        chosen();
        asked.show_structure = true;
    }
    ui::separator(6);
    if (ui::selectable("Open this show")) {
        chosen();
        asked.open_selected = true;
    }
    ImGui::EndPopup();
}

void preshow_body(MainWindows& w, const PreshowBodyInputs& in, PreshowRequests& asked) {
    // The offset counts months from today's, so 0 is the current month and the view follows when
    // the month changes.
    auto [year, month] = show_format::month_after(in.today.year, in.today.month, w.preshow_month_offset);
    if (w.preshow_list_mode) {
        ui::text("Shows", std::nullopt, fonts::TextStyle::Button);
    } else {
        // The limit check avoids signed overflow. The button stands first in the condition so that
        // it is drawn even at the limit.
        if (ui::button("◀") && w.preshow_month_offset > std::numeric_limits<std::int32_t>::min()) --w.preshow_month_offset;
        ImGui::SameLine();
        ui::text(month_title(year, month), std::nullopt, fonts::TextStyle::Button);
        ImGui::SameLine();
        if (ui::button("▶") && w.preshow_month_offset < std::numeric_limits<std::int32_t>::max()) ++w.preshow_month_offset;
        if (w.preshow_month_offset != 0) {
            ImGui::SameLine();
            if (ui::button("Today")) w.preshow_month_offset = 0;
        }
        // Worked out again so that the grid below follows an arrow or Today in the same frame; the
        // title above has already been drawn with the former month.
        std::tie(year, month) = show_format::month_after(in.today.year, in.today.month, w.preshow_month_offset);
    }
    ImGui::SameLine(0, 24);
    // Both switches come before the body is chosen, so the other view appears at once, while the
    // heading changes on the next frame. The month offset survives a visit to the list.
    if (ui::selectable("☰ List", std::nullopt, w.preshow_list_mode)) w.preshow_list_mode = true;
    ImGui::SameLine();
    if (ui::selectable("📅 Calendar", std::nullopt, !w.preshow_list_mode)) w.preshow_list_mode = false;
    ImGui::Dummy(ImVec2(0, 4));
    if (w.preshow_list_mode) list_body(w, in, asked);
    else calendar_body(w, in, year, month, asked);
}

}  // namespace app
