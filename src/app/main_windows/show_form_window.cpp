// The show form: name, when it runs (weekly days, one date, or not scheduled) on a 12-hour face,
// its calendar colour and, for a new show, its shape and whether it starts empty. The form only
// collects values; its primary button hands them to the show files after the window.
#include "app/main_windows/main_windows_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"
#include "app/desk_hooks/show_file_port.h"

#include "app/show/show_form.h"
#include "app/ui/window_frame.h"
#include "app/ui/value_widgets.h"
#include "app/ui/shared_widgets.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/colors.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using colors::rgb;

// The position is the day number kept in `form.days`: 0 is Sunday and 6 is Saturday. Reordering
// the labels would change which day a click stores.
constexpr const char* weekday_labels[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

void small_hint(const char* text) { app::ui::text(text, rgb(0xa6adc8), fonts::TextStyle::Small); }

// A draggable whole number clamped to [low, high]; whether it changed.
bool number_field(const char* label, int& value, float speed, int low, int high, const char* format, float width) {
    ImGui::SetNextItemWidth(width);
    // The "##" keeps the label out of view while still giving the widget its ID, so two fields
    // with the same label in one ID scope would clash. The name appears as a tooltip instead.
    bool changed = ImGui::DragInt(fmt::format("##{}", label).c_str(), &value, speed, low, high, format,
                                  ImGuiSliderFlags_AlwaysClamp);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", label);
    // A recorded entry replaces the value directly and counts as a change even when the number is
    // the same.
    if (auto typed = app::ui::recorded_entry(label)) {
        value = static_cast<int>(*typed);
        changed = true;
    }
    // Needed besides the widget's own clamp, because a recorded entry bypasses the widget. A value
    // that was out of range on arrival is also pulled in here, but that alone does not make the
    // result true.
    value = std::clamp(value, low, high);
    app::ui::record_item({"drag", label, true, label, std::to_string(value), false});
    return changed;
}

// Edits the form in place: either the weekday row or a day, month and year, and then the time,
// which both kinds share.
void schedule_editor(app::ShowForm& form) {
    ImGui::Dummy(ImVec2(46, 0));
    ImGui::SameLine();
    if (form.weekly) {
        for (std::uint8_t d = 0; d < 7; ++d) {
            // Selection is read from the list itself, so the order of the days in it does not
            // matter.
            const bool on = std::find(form.days.begin(), form.days.end(), d) != form.days.end();
            if (app::ui::selectable(fmt::format("{}##weekday", weekday_labels[d]), std::nullopt, on,
                                    "Click each day the show runs"))
                app::toggle_weekday(form.days, d);
            ImGui::SameLine();
        }
    } else {
        // The field needs an int while the form holds an unsigned day, so the value goes through a
        // local and is written back only on a change.
        int day = static_cast<int>(form.day);
        // The day's upper limit follows the month and year already in the form, so February 2027
        // allows 28 and February 2028 allows 29.
        const std::uint32_t month_days = form.month >= 1 && form.month <= 12 ? app::days_in_month(form.year, form.month) : 31;
        if (number_field("Day", day, 0.2f, 1, static_cast<int>(month_days), "%d", 34)) form.day = static_cast<std::uint32_t>(day);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(58);
        if (ImGui::BeginCombo("##show_month", app::short_month_name(form.month))) {
            for (std::uint32_t m = 1; m <= 12; ++m)
                if (ImGui::Selectable(app::short_month_name(m), form.month == m)) form.month = m;
            ImGui::EndCombo();
        }
        // Recorded presses are looked up outside the combo, so a month can be picked this way
        // while its list is closed.
        for (std::uint32_t m = 1; m <= 12; ++m)
            if (app::ui::recorded_press(app::short_month_name(m))) form.month = m;
        app::ui::record_item({"field", "Month", true, "", app::short_month_name(form.month), false});
        ImGui::SameLine();
        int year = form.year;
        if (number_field("Year", year, 0.1f, 2020, 2099, "%d", 52)) form.year = year;
        // Must come after the month and year fields, since either can shorten the month. The 31st
        // with April chosen becomes 30, and 29 February moved from 2028 to 2027 becomes 28. Going
        // back to a longer month does not bring the old day back.
        form.day = std::min(form.day, app::days_in_month(form.year, form.month));
    }
    // The time goes under the days when the row has no room left for it: in a 420-point form
    // the days (or the date) and the time together do not fit.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The two 30s are the widths given to the Hour and Minute fields below; a change to either
    // field's width belongs here too.
    const float time_width = ImGui::CalcTextSize("at").x + 30 + ImGui::CalcTextSize(":").x + 30 +
                             ImGui::CalcTextSize("am").x + ImGui::CalcTextSize("pm").x + 3 * spacing + 2;
    const float row_end = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // The last item's right edge is where the days or the year field ended. Any item added before
    // this test would change what it measures.
    if (ImGui::GetItemRectMax().x + spacing + time_width > row_end) {
        ImGui::NewLine();
        ImGui::Dummy(ImVec2(46, 0));
    }
    ImGui::SameLine();
    app::ui::text("at");
    ImGui::SameLine();
    // The form keeps a 24-hour value, in which hours below 12 are am. The face is only a local
    // view of it, turned back at the end by `hour_after_face`.
    int hour12 = static_cast<int>(app::twelve_hour(form.hour));
    int minute = static_cast<int>(form.minute);
    // The fields show their values through the shared formatters (no printf directives left).
    bool changed = number_field("Hour", hour12, 0.15f, 1, 12, app::whole_number(hour12).c_str(), 30);
    ImGui::SameLine(0, -2);
    app::ui::text(":");
    ImGui::SameLine(0, -2);
    // The field is called on the left of `||` on purpose: with `changed` first, a change of hour
    // would skip the call and the Minute field would not be drawn in that frame.
    changed = number_field("Minute", minute, 0.3f, 0, 59, app::two_digit_whole(minute).c_str(), 30) || changed;
    form.minute = static_cast<std::uint32_t>(minute);
    ImGui::SameLine(0, 2);
    const bool am = app::ui::selectable("am", std::nullopt, form.hour < 12);
    ImGui::SameLine();
    const bool pm = app::ui::selectable("pm", std::nullopt, form.hour >= 12);
    // The old hour goes in with the face, the change flag and both presses, so the hour is settled
    // once, after every widget of the row has been read.
    form.hour = app::hour_after_face(form.hour, static_cast<std::uint32_t>(hour12), changed, am, pm);
}

void colour_row(app::ShowForm& form) {
    app::ui::text("Color");
    for (std::uint8_t i = 0; i < 8; ++i) {
        ImGui::SameLine();
        // Read before the button is placed, because placing it moves the cursor. The swatch is
        // then painted over the same 20 by 20 square.
        const ImVec2 min = ImGui::GetCursorScreenPos();
        // All eight buttons share the "##swatch" name; the pushed index is what tells them apart.
        ImGui::PushID(i);
        bool clicked = ImGui::InvisibleButton("##swatch", ImVec2(20, 20));
        ImGui::PopID();
        const std::string label = fmt::format("Color {}", i);
        app::ui::record_item({"button", label, true, "", {}, form.color == i});
        if (app::ui::recorded_press(label)) clicked = true;
        ImDrawList* list = ImGui::GetWindowDrawList();
        const ImVec2 max(min.x + 20, min.y + 20);
        list->AddRectFilled(min, max, ImGui::GetColorU32(rgb(app::show_colours[i])), 4);
        // Drawn after the fill so the ring lies on top of it. The click is applied last, so a
        // newly chosen colour gets its ring on the next frame.
        if (form.color == i) list->AddRect(min, max, ImGui::GetColorU32(rgb(0xcdd6f4)), 4, 0, 2);
        if (clicked) form.color = i;
    }
}

}  // namespace

// Draws the form while `show_form` holds one and only notes which button was pressed; saving or
// dropping the form waits until the window has ended.
void app::MainWindowsDesk::draw_show_form_window() {
    auto& w = windows_;
    // Reported before the early return, so the show files also hear that no form is open.
    show_files_.note_show_form_open(w.show_form.has_value());
    if (!w.show_form) return;
    auto& form = *w.show_form;
    bool open = true, save = false, cancel = false;
    bool screen_has_shots = false;
    // One shot in any layer is enough; this decides whether the "Start empty" choice is offered.
    for (const auto& layer : show_.layers) screen_has_shots = screen_has_shots || !layer.shots.empty();
    const bool name_given = !unicode_text::is_blank(form.name);
    if (app::begin_centred_window(fmt::format("{}##show_form", app::show_form_title(form)), open, 420, false)) {
        ImGui::PushTextWrapPos(0);
        app::ui::text(form.editing ? "Changes are saved when you press Save, and not before."
                                   : "A show is how one broadcast is set up — its shots, its layout, its guest room "
                                     "and its regulars. It takes today's setup as its starting point.");
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 10));
        app::ui::text("Name");
        ImGui::SameLine();
        app::ui::text_field("Name", form.name, 240, "Morning Show");
        small_hint("Name it the way you'd say it out loud.");
        ImGui::Dummy(ImVec2(0, 8));
        app::ui::text("Runs");
        ImGui::SameLine();
        // `unscheduled` outranks `weekly`: a form with both set shows as "Not scheduled". The
        // result is an index into `run_labels`.
        const int runs = form.unscheduled ? 2 : form.weekly ? 0 : 1;
        static constexpr const char* run_labels[] = {"Every week", "Once", "Not scheduled"};
        for (int r = 0; r < 3; ++r) {
            if (r > 0) ImGui::SameLine();
            bool clicked = ImGui::RadioButton(run_labels[r], runs == r);
            app::ui::record_item({"checkbox", run_labels[r], true, "", {}, runs == r});
            if (app::ui::recorded_press(run_labels[r])) clicked = true;
            if (!clicked) continue;
            // Only the `unscheduled` flag changes here. The weekly flag, days, date and time stay
            // in the form, so they are still there when a schedule is chosen again.
            if (r == 2) {
                form.unscheduled = true;
            } else {
                form.unscheduled = false;
                form.weekly = r == 0;
            }
        }
        if (!form.unscheduled) schedule_editor(form);
        ImGui::Dummy(ImVec2(0, 8));
        colour_row(form);
        small_hint("The color this show wears on the calendar.");
        // Shape and "Start empty" belong to creating a show, so they are left out both when
        // editing and when saving the current setup as a show.
        if (!form.editing && !form.save_mode) {
            ImGui::Dummy(ImVec2(0, 12));
            app::ui::separator(6);
            ImGui::Dummy(ImVec2(0, 6));
            app::ui::text("Shape");
            ImGui::SameLine();
            if (app::ui::selectable("▭ Landscape 16:9", std::nullopt, !form.portrait)) form.portrait = false;
            ImGui::SameLine();
            if (app::ui::selectable("▯ Portrait 9:16", std::nullopt, form.portrait)) form.portrait = true;
            small_hint(form.portrait ? "1080×1920, portrait only: no layouts."
                                     : "1920×1080, with layouts; it can stream a portrait beside it.");
            if (screen_has_shots) {
                ImGui::Dummy(ImVec2(0, 12));
                app::ui::separator(6);
                ImGui::Dummy(ImVec2(0, 6));
                app::ui::checkbox("Start empty", form.start_empty);
                small_hint(form.start_empty ? "The shots on screen are cleared for this show."
                                            : "This show starts with the shots on screen now - a copy, free to change "
                                              "without touching where they came from.");
            }
        }
        ImGui::Dummy(ImVec2(0, 12));
        app::ui::separator(6);
        if (app::ui::button("Cancel")) cancel = true;
        ImGui::SameLine();
        // Editing is tested first, so it decides the label even if `save_mode` is set as well.
        const char* primary = form.editing ? "Save changes" : form.save_mode ? "Save show" : "Create show";
        ImGui::PushFont(fonts::font(fonts::TextStyle::Button));
        // A blank name disables the button, and the hint beside it says why.
        if (app::ui::button(primary, name_given)) save = true;
        ImGui::PopFont();
        if (!name_given) {
            ImGui::SameLine();
            small_hint("Give it a name first");
        }
    }
    // Outside the `if`, since ImGui wants End for each Begin, whatever Begin returned.
    ImGui::End();

    if (save) {
        // The form is moved out and the slot emptied before the hand-over. Resetting after the
        // call would wipe any form put there during it. `form` refers into that slot and must not
        // be used from here on.
        auto taken = std::move(*w.show_form);
        w.show_form.reset();
        show_files_.save_or_create_show(std::move(taken));
    } else if (cancel || !open) {
        w.show_form.reset();
    }
    // Reported again so that a form closed in this frame is known at once and not one frame later.
    show_files_.note_show_form_open(w.show_form.has_value());
}
