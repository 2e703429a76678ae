// The Pre-show window: the open show's checks, the saved shows on the month calendar or in the
// list, the selected show's panel and the start row. The page only notes what was asked; the frame carries it out
// after the window, in a fixed order.
#include "app/desk_hooks/audio_port.h"
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/desk_hooks/show_structure_port.h"

#include "app/main_windows/preshow_body.h"
#include "app/show/preshow_items.h"
#include "app/show/show_form.h"
#include "app/ui/window_frame.h"
#include "app/not_available.h"
#include "app/ui/labels.h"
#include "app/ui/widgets.h"
#include "library/trash.h"
#include "ui/colors.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using colors::rgb;
namespace fs = std::filesystem;

// Compares the text of the paths after folding "." and "..", without touching the disk:
// "/shows/a/../b" equals "/shows/b", but a link and its target differ. No stored path matches
// nothing.
bool same_path(const std::optional<std::string>& a, const fs::path& b) {
    return a && fs::path(*a).lexically_normal() == b.lexically_normal();
}

// The saved show at a glance: its layout, its content and the rows it brings.
void show_preview_lines(const app::ShowPreview& preview) {
    ImGui::Dummy(ImVec2(0, 4));
    app::ui::text(fmt::format("Layout: {}", preview.layout_line), rgb(0xa6adc8));
    app::ui::text(preview.content_detail.empty() ? preview.content_line
                                                 : fmt::format("{}: {}", preview.content_line, preview.content_detail),
                  rgb(0xa6adc8));
    for (const auto& row : preview.rows)
        app::ui::text(fmt::format("  {}{}", row.label, row.overlays ? " (overlays)" : ""), rgb(0x7f849c));
    if (preview.note) {
        // A wrap position of 0 wraps at the window's edge; the pop must follow, or later text
        // would wrap too.
        ImGui::PushTextWrapPos(0);
        app::ui::text(*preview.note, rgb(0xe6a028));
        ImGui::PopTextWrapPos();
    }
}

}  // namespace

// The times kept with the listing answer as long as it was made from the list now shown; after the
// list changes, its indexes could mean other shows, so saved_time_of is asked instead. An index
// past the end gives none.
std::optional<std::filesystem::file_time_type> app::MainWindowsDesk::recorded_time_of(std::size_t index) const {
    const auto& listing = windows_.preshow_listing;
    if (listing && listing->shows == windows_.listed_shows)
        return index < listing->written.size() ? listing->written[index] : std::nullopt;
    return app::saved_time_of(windows_.listed_shows, index);
}

// Hands out the kept listing while it still holds and rebuilds it when the list of shows differs
// or the folder watch reports a change. The reference points into the window state, so a later
// rebuild overwrites what it refers to.
const app::MainWindows::ShownListing& app::MainWindowsDesk::preshow_listing() {
    auto& w = windows_;
    const auto at = ctx_.now();
    auto& listing = w.preshow_listing;
    // A listing made from another list skips the one-second wait and is rebuilt at once.
    if (listing && listing->shows == w.listed_shows) {
        if (at - listing->at < std::chrono::seconds(1)) return *listing;
        // Stamped before the watch is asked, so an unchanged folder is asked about at most once a
        // second: a listing stamped at 10.0 s is returned as is at 10.4, checked at 11.1, and next
        // checked from 12.1.
        listing->at = at;
        // With no folder there is no watch, and the listing is rebuilt each time the second has
        // passed.
        if (listing->watch && !listing->watch->changed()) return *listing;
    }
    // Watched from before the look, so a change made while it reads is seen next time.
    std::shared_ptr<platform::FolderWatch> watch;
    if (auto folder = show_format::shows_folder(ctx_.settings().bulk_media_folder))
        watch = std::make_shared<platform::FolderWatch>(*folder);
    app::MainWindows::ShownListing fresh{w.listed_shows, show_files_.listed_show_rows(w.listed_shows),
                                         {}, {}, at, std::move(watch)};
    // One entry per show goes into both vectors, even when there is no summary or time, because
    // the window looks them up by the show's position in the list.
    for (std::size_t i = 0; i < w.listed_shows.size(); ++i) {
        fresh.summaries.push_back(show_files_.saved_show_summary(w.listed_shows[i].path));
        fresh.written.push_back(app::saved_time_of(w.listed_shows, i));
    }
    listing = std::move(fresh);
    return *listing;
}

// Draws the page first and acts on it afterwards. While drawing, references into the list and the
// listing are held, so work that replaces the list, such as a deletion, waits until the window has
// ended. A row picked in this frame therefore shows its panel in the next one.
void app::MainWindowsDesk::draw_preshow_window() {
    auto& w = windows_;
    if (!w.preshow_open) return;
    // Looked for here, not with the frame's upkeep: the window's first frame, whichever menu or
    // card opened it, shows the files as they are.
    hooks_.look_for_show_files();
    bool open = true;
    app::PreshowRequests asked;
    // Leaves 60 pixels of the work area free. A work height of 900 gives a limit of 840 and a
    // height argument of 820; a work height of 700 gives 640 for both.
    const float max_height = ImGui::GetMainViewport()->WorkSize.y - 60;
    // "Untitled" counts as no name: without a real one, no listed show is marked as open, even if
    // the last show's path matches it.
    const bool named = show_files_.show_name() && *show_files_.show_name() != "Untitled";
    // The start row stays at the window's foot, in sight; what is above it scrolls. Its height as
    // drawn last frame: a guess a few pixels short would scroll the whole window by them.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float start_row =
        w.preshow_start_row > 0 ? w.preshow_start_row : ImGui::GetFrameHeight() + 4 * style.ItemSpacing.y + 8;
    if (app::begin_centred_window("Pre-show", open, 960, true, max_height, std::min(max_height, 820.0f))) {
        // The floor of 60 matters on a very low window: ImGui takes a height of zero as "fill the
        // rest" and a negative one as a distance from the bottom edge, so the start row would lose
        // its place.
        ImGui::BeginChild("##preshow_body", ImVec2(0, std::max(ImGui::GetContentRegionAvail().y - start_row, 60.0f)));
        app::ui::text("Which show are you running?", std::nullopt, fonts::TextStyle::Heading);
        ImGui::Dummy(ImVec2(0, 10));
        const auto asked_checks = hooks_.draw_preshow_checks(w.preshow_checks_expanded);
        // Flipped after the checks are drawn, so the new state shows from the next frame.
        if (asked_checks.flip_expanded) w.preshow_checks_expanded = !w.preshow_checks_expanded;
        asked.level_sound = asked_checks.level_sound;
        ImGui::Dummy(ImVec2(0, 14));
        const auto& listing = preshow_listing();
        const auto& items = listing.items;
        // Passed as a function so that times are looked up by index, from the listing refreshed
        // just above.
        const app::RecordedTime recorded = [this](std::size_t index) { return recorded_time_of(index); };
        const auto local = app::today_local();
        app::preshow_body(w, {items, recorded, {local.year, local.month, local.day}}, asked);
        ImGui::Dummy(ImVec2(0, 8));
        // The selection is a bare index that can outlast a change of the list, so it is tested
        // against the size before each use.
        if (w.preshow_selected && *w.preshow_selected < w.listed_shows.size()) {
            const std::size_t i = *w.preshow_selected;
            const auto& show = w.listed_shows[i];
            const auto& summary = listing.summaries[i];
            app::ui::text(show.name, rgb(app::show_colours[items[i].colour]), fonts::TextStyle::Button);
            ImGui::SameLine();
            if (summary && summary->views) {
                const auto tip = summary->views->describe();
                app::ui::text(show_format::show_shape_glyph(summary->views), rgb(0xa6adc8), fonts::TextStyle::Body,
                              tip.c_str());
                ImGui::SameLine();
            }
            if (summary && summary->recurrence) app::ui::weak_text(summary->recurrence->describe());
            else app::ui::text("no day set", rgb(0xe6a028));
            // On the title row: under a tall calendar the page's lower edge would cut a line of its own.
            if (named && same_path(ctx_.settings().last_show_path, show.path)) {
                app::ui::same_line_if_fits("Open now");
                app::ui::text("Open now", rgb(0xa6e3a1));
            }
            if (summary && summary->description) {
                ImGui::PushTextWrapPos(0);
                app::ui::text(*summary->description, rgb(0x7f849c));
                ImGui::PopTextWrapPos();
            }
            // A file without a time is given the default one, which compares equal on the next
            // frame; otherwise its preview would be made again every frame.
            const auto written = listing.written[i].value_or(fs::file_time_type{});
            // The preview is kept until another show is selected or this one's file time changes,
            // so that it isn't made anew for each frame.
            if (!w.preshow_preview || w.preshow_preview->file != show.path || w.preshow_preview->written != written)
                w.preshow_preview = app::MainWindows::ShownPreview{show.path, written, draw_show_preview(show.path)};
            show_preview_lines(w.preshow_preview->preview);
            ImGui::Dummy(ImVec2(0, 10));
            if (app::ui::button("Edit / move…", true, "Rename it, or move it to another day or date")) asked.edit_show = i;
            ImGui::SameLine();
            // Deleting takes two clicks: the first only sets the flag, and from the next frame
            // this pair of buttons stands in its place. The flag stays set until "Keep it" is
            // pressed or a deletion succeeds here.
            if (w.preshow_delete_confirm) {
                ImGui::PushStyleColor(ImGuiCol_Text, rgb(0xdc5050));
                if (app::ui::button("Move to Trash")) asked.delete_show = i;
                ImGui::PopStyleColor();
                ImGui::SameLine();
                if (app::ui::button("Keep it")) w.preshow_delete_confirm = false;
            } else if (app::ui::button("Delete…", true,
                                       "Deletes this show — its shots and its arrangement. The media files it uses "
                                       "are untouched.")) {
                w.preshow_delete_confirm = true;
            }
            ImGui::SameLine();
            if (app::ui::button("🗺 Structure", true,
                                "The flow chart for this show as saved: its layout's slots, their overlays and the "
                                "layers it holds."))
                asked.show_structure = true;
        } else {
            // The List has no calendar to pick on.
            app::ui::weak_text(w.listed_shows.empty()   ? "Make your first show to see it here."
                               : w.preshow_list_mode ? "Pick a show in the list to see it, and to open it."
                                                     : "Pick a show on the calendar to see it, and to open it.");
        }
        ImGui::Dummy(ImVec2(0, 12));
        ImGui::EndChild();
        // Measured outside the scrolling child, in the window's own coordinates, as is the end of
        // the row below; the difference is the height reserved next frame.
        const float start_row_top = ImGui::GetCursorPosY();
        app::ui::separator(6);
        if (app::ui::button("+ New show…")) asked.new_show = true;
        ImGui::SameLine();
        // With a show selected, the row offers to open it; carrying on without a show is offered
        // only when none is.
        if (w.preshow_selected && *w.preshow_selected < w.listed_shows.size()) {
            const auto& show = w.listed_shows[*w.preshow_selected];
            const bool already = named && same_path(ctx_.settings().last_show_path, show.path);
            const std::string label = fmt::format("{} {}", already ? "Reopen" : "Open", show.name);
            if (app::ui::button(label, true,
                                already ? "This show is already open. Reopening re-applies its saved layout and "
                                          "room, discarding any arrangement made since."
                                        : nullptr))
                asked.open_path = show.path;
        } else if (app::ui::button("Carry on without a show")) {
            asked.carry_on = true;
        }
        w.preshow_start_row = ImGui::GetCursorPosY() - start_row_top;
    }
    // Called whether or not the contents were drawn, as ImGui requires an End for each Begin.
    ImGui::End();

    // The requests, in their order.
    if (asked.select_show) select_listed_row(*asked.select_show);
    // Looks the selection up at each call, giving null when there is none or it is out of range.
    // The pointer leads into the list, so it must not be kept across a deletion.
    const auto selected_show = [&]() -> const show_format::SavedShow* {
        return w.preshow_selected && *w.preshow_selected < w.listed_shows.size() ? &w.listed_shows[*w.preshow_selected]
                                                                                 : nullptr;
    };
    if (asked.show_structure) {
        show_structure_.open_window(selected_show() ? std::optional(selected_show()->path) : std::nullopt);
    }
    if (asked.level_sound) hooks_.open_level_window();
    // The path is copied into the request here, before a deletion can replace the list, and takes
    // the place of a path noted by the start row.
    if (asked.open_selected && selected_show()) asked.open_path = selected_show()->path;
    if (asked.delete_show && *asked.delete_show < w.listed_shows.size()) {
        // A copy, not a reference: the list is replaced below while the show's name is still
        // needed for the message.
        const auto show = w.listed_shows[*asked.delete_show];
        // Into the desktop Trash, from where the file manager can put it back.
        if (auto trashed = library::move_to_trash(show.path); !trashed) {
            ctx_.set_status(fmt::format("Couldn't delete the show: {}", trashed.error()), true);
        } else {
            // Must come before select_listed_show, which looks for the last show's path when it
            // chooses a new selection.
            if (same_path(ctx_.settings().last_show_path, show.path)) {
                ctx_.forget_last_show();
            }
            if (show_files_.show_name() && *show_files_.show_name() == show.name) {
                show_files_.forget_show_name();
            }
            w.listed_shows = show_files_.saved_shows();
            // The old index would now point elsewhere: after deleting show 1 of 0, 1 and 2, index
            // 1 is the former show 2, with the confirmation still up.
            w.preshow_selected.reset();
            w.preshow_delete_confirm = false;
            select_listed_show();
            ctx_.say(fmt::format("Deleted show \"{}\". The media files it used are untouched.", show.name));
        }
    }
    if (asked.edit_show && *asked.edit_show < w.listed_shows.size()) {
        const auto& show = w.listed_shows[*asked.edit_show];
        w.show_form = app::edit_show_form(show, show_files_.saved_show_summary(show.path), app::today_local());
    }
    if (asked.open_path) open_show_or_ask(*asked.open_path);
    if (asked.new_show) show_files_.reset_show_schedule(false);
    if (asked.carry_on) app::log_path("carried on without a show from pre-show");
    // Closing the window counts as an answer just as carrying on does, so both leave the same
    // state behind.
    if (asked.carry_on || !open) {
        w.preshow_open = false;
        w.preshow_hours_day.reset();
        w.start_answered = true;
        w.monitors_shown = true;
    }
}

// Selects the listed show whose path matches the last one, else the only show there is, else
// nothing. If a show form exists, its start time is then set to suit.
void app::MainWindowsDesk::select_listed_show() {
    auto& w = windows_;
    w.preshow_selected.reset();
    // The loop also stops once a selection is made, so the first match wins.
    if (ctx_.settings().last_show_path)
        for (std::size_t i = 0; i < w.listed_shows.size() && !w.preshow_selected; ++i)
            if (same_path(ctx_.settings().last_show_path, w.listed_shows[i].path)) w.preshow_selected = i;
    if (!w.preshow_selected && w.listed_shows.size() == 1) w.preshow_selected = 0;
    if (!w.show_form) return;
    // Minutes from midnight: 600 is 10:00. It stands when nothing is selected, the file doesn't
    // load, or the show has no recurrence or no start minute.
    std::uint32_t start = 600;
    if (w.preshow_selected)
        if (auto record = show_format::load(w.listed_shows[*w.preshow_selected].path);
            record && record->recurrence && record->recurrence->start_minute)
            start = *record->recurrence->start_minute;
    // Splits the minutes for the form's two fields: 1170 becomes hour 19 and minute 30.
    w.show_form->hour = start / 60;
    w.show_form->minute = start % 60;
}

app::ShowPreview app::MainWindowsDesk::draw_show_preview(const std::filesystem::path& file) const { return app::show_preview(file); }
