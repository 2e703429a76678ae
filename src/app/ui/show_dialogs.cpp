/*
 * Draws four windows with Dear ImGui (unsaved changes, save as, show created, clear content) and
 * turns one frame's clicks and keys into a single enum value. Nothing is remembered between
 * frames: each function starts at None, lets the first answer in code order stand, and returns
 * None while the operator hasn't chosen. The two modal dialogs go through `begin_modal` and
 * `end_modal`. The other two call `ImGui::Begin` and `ImGui::End` themselves, so they also turn
 * the window's own close button into an answer.
 */
#include "app/ui/show_dialogs.h"

#include "app/texts.h"
#include "app/ui/embedded_widgets.h"
#include "app/ui/modal_dialog.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "ui/colors.h"

#include <fmt/format.h>
#include <imgui.h>

#include <chrono>
#include <limits>

namespace app::ui {

namespace {

using colors::rgb;

// Zero takes the plural too: "0 shots", "1 shot", "2 shots".
const char* shots_plural(std::size_t n) { return n == 1 ? "" : "s"; }

// Today's month as a seven-column grid from Sunday, the show's days in its colour.
void created_month_grid(const ShowCreated& created, std::int32_t year, std::uint32_t month, std::uint32_t today) {
    using namespace std::chrono;
    const year_month ym{std::chrono::year{year}, std::chrono::month{month}};
    // `ym / last` resolves to the month's real last day, so leap years need no special case:
    // February 2024 gives 29.
    const unsigned days = static_cast<unsigned>((ym / last).day());
    // Sunday encodes as 0 and Saturday as 6, which is also the number of empty cells before the
    // 1st. A month that starts on a Wednesday gets 3.
    const unsigned lead = weekday{sys_days{ym / 1}}.c_encoding();
    // ImGui allows EndTable only after a BeginTable that returned true, so a table that isn't
    // drawn leaves here.
    if (!ImGui::BeginTable("##created_month", 7, ImGuiTableFlags_SizingFixedSame)) return;
    for (int c = 0; c < 7; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, 26);
    for (const char* head : {"S", "M", "T", "W", "T", "F", "S"}) {
        ImGui::TableNextColumn();
        ImGui::TextColored(rgb(0x585b70), "%s", head);
    }
    // TableNextColumn wraps to a new row after the seventh cell, so neither the blanks nor the
    // days start rows themselves.
    for (unsigned blank = 0; blank < lead; ++blank) ImGui::TableNextColumn();
    for (unsigned day = 1; day <= days; ++day) {
        ImGui::TableNextColumn();
        // Weekday with Sunday as 0. With a lead of 3, day 5 gives (3 + 5 - 1) % 7 = 0, the first
        // Sunday of that month.
        const auto weekday_of = static_cast<std::uint8_t>((lead + day - 1) % 7);
        // The last argument is which occurrence of its weekday the day is: 1 to 7 give 1, 8 to 14
        // give 2, 29 to 31 give 5. A show without a recurrence marks no day.
        const bool on = created.recurrence &&
                        show_format::Recurrence::occurs_on(created.recurrence, {year, month, day}, weekday_of,
                                                           static_cast<std::uint8_t>((day - 1) / 7 + 1));
        // A show day wins over today: when today is both, it takes the show's colour.
        const unsigned colour = on ? created.colour : day == today ? 0xcdd6f4 : 0x585b70;
        text(std::to_string(day), rgb(colour), on ? fonts::TextStyle::Button : fonts::TextStyle::Body);
    }
    ImGui::EndTable();
}

}  // namespace

// The press is kept in a variable so that the colour is popped before returning; an unbalanced
// push would tint the widgets drawn after it.
bool coloured_button(const char* label, unsigned colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, rgb(colour));
    const bool pressed = button(label);
    ImGui::PopStyleColor();
    return pressed;
}

// Every button is drawn even when an earlier one was pressed, so the row keeps its shape in that
// frame. A null `save` leaves out the third button.
UnsavedDecision unsaved_buttons(const char* discard, const char* save) {
    UnsavedDecision decision = UnsavedDecision::None;
    // Keeps the first answer, so Cancel goes before Discard and Discard before Save if two buttons
    // report a press in one frame.
    auto answer = [&](UnsavedDecision d) {
        if (decision == UnsavedDecision::None) decision = d;
    };
    if (button(texts::cancel)) answer(UnsavedDecision::Cancel);
    ImGui::SameLine();
    if (button(discard)) answer(UnsavedDecision::Discard);
    if (save) {
        ImGui::SameLine();
        if (coloured_button(save, 0xa6e3a1)) answer(UnsavedDecision::Save);
    }
    return decision;
}

UnsavedDecision unsaved_dialog(const UnsavedFacts& facts) {
    UnsavedDecision decision = UnsavedDecision::None;
    if (begin_modal(texts::unsaved_title, nullptr, dialog_flags, {.min_width = 420})) {
        // The format string is checked at run time here: a malformed text throws
        // `fmt::format_error` instead of failing the build.
        text(fmt::format(fmt::runtime(texts::unsaved_line), facts.show_name));
        if (facts.reopening) text(texts::unsaved_reopen_line, rgb(0xa6adc8));
        if (!facts.has_file) text(texts::unsaved_no_file_line, rgb(0xa6adc8));
        ImGui::Dummy(ImVec2(0, 10));
        // Without a file there is nothing to save into, so the save button is left out. Reopening
        // the same show changes the words on both buttons but not the decisions they give.
        decision = unsaved_buttons(facts.reopening ? texts::go_back_to_saved : texts::dont_save,
                                   !facts.has_file        ? nullptr
                                   : facts.reopening      ? texts::save_changes
                                                          : texts::save_then_continue);
        // Escape is read after the buttons, so a button pressed in the same frame wins.
        if (decision == UnsavedDecision::None && modal_key_pressed(ImGuiKey_Escape)) decision = UnsavedDecision::Cancel;
    }
    // Called whether or not `begin_modal` returned true, and likewise in `save_as_dialog`.
    end_modal();
    return decision;
}

// The field edits `name` in place, so the caller has to keep the string from frame to frame. It is
// handed back as typed: trimming serves only the test for an empty name.
SaveAsDecision save_as_dialog(std::string& name, const std::optional<std::string>& refusal) {
    SaveAsDecision decision = SaveAsDecision::None;
    if (begin_modal(texts::save_as_title, nullptr, dialog_flags, {.min_width = 430})) {
        ImGui::PushTextWrapPos(420);
        text(texts::save_as_line, rgb(0xa6adc8), fonts::TextStyle::Small);
        ImGui::PopTextWrapPos();
        ImGui::Dummy(ImVec2(0, 10));
        text("Name");
        ImGui::SameLine();
        // The name is typed at once: the field has the keyboard when the dialog opens.
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        text_field("Name", name, 280, "Youth Night");
        if (refusal) {
            ImGui::PushTextWrapPos(420);
            text(*refusal, rgb(0xf38ba8), fonts::TextStyle::Small);
            ImGui::PopTextWrapPos();
        }
        ImGui::Dummy(ImVec2(0, 12));
        separator(6);
        if (button(texts::cancel)) decision = SaveAsDecision::Cancel;
        ImGui::SameLine();
        // A name made only of spaces counts as none: the save button is disabled and Enter does
        // nothing.
        const bool named = !unicode_text::trim(name).empty();
        if (button(texts::save_show_button, named) && decision == SaveAsDecision::None) decision = SaveAsDecision::Save;
        if (!named) {
            ImGui::SameLine();
            text(texts::give_it_a_name, rgb(0xa6adc8), fonts::TextStyle::Small);
        }
        // Enter saves a named show, Escape is Cancel.
        if (decision == SaveAsDecision::None && modal_key_pressed(ImGuiKey_Escape)) decision = SaveAsDecision::Cancel;
        // Read last, so Cancel or Escape in the same frame wins over Enter.
        if (decision == SaveAsDecision::None && named && modal_key_pressed(ImGuiKey_Enter)) decision = SaveAsDecision::Save;
    }
    end_modal();
    return decision;
}

// An ordinary window, not a modal one, so it works out Escape and clicks outside by itself.
// `month` counts from 1.
CreatedDecision show_created_dialog(const ShowCreated& created, std::int32_t year, std::uint32_t month,
                                    std::uint32_t today) {
    CreatedDecision decision = CreatedDecision::None;
    bool open = true;
    note_window("✓ Show created");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Centred only when it appears, with the pivot at its middle; after that the operator can move
    // it.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // Caps the width at 430 and leaves the height free for the automatic resize.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(430, std::numeric_limits<float>::max()));
    if (ImGui::Begin("✓ Show created", &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Dummy(ImVec2(0, 6));
        text(created.title, std::nullopt, fonts::TextStyle::Heading);
        text(created.subtitle, rgb(0xa6adc8));
        ImGui::Dummy(ImVec2(0, 10));
        text(created.starts_with_shots ? "Starts with the shots that were on screen." : "Starts empty.");
        text("Its rundowns, cues and media from here belong to this show.", std::nullopt, fonts::TextStyle::Small);
        ImGui::Dummy(ImVec2(0, 10));
        separator(6);
        ImGui::Dummy(ImVec2(0, 8));
        static constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
        // Maps 1 to index 0 and 12 to index 11; a 0 would still land inside the array, on
        // December.
        text(fmt::format("{} {}", months[(month + 11) % 12], year), std::nullopt, fonts::TextStyle::Small);
        ImGui::Dummy(ImVec2(0, 3));
        created_month_grid(created, year, month, today);
        ImGui::Dummy(ImVec2(0, 10));
        separator(6);
        ImGui::Dummy(ImVec2(0, 6));
        text("Next: build its rundown, one cue at a time", rgb(0xa6adc8));
        // The window is at most 430 wide: the button goes under the hint when the row can't hold it.
        const float button_width =
            ImGui::CalcTextSize("🔨 Build the rundown").x + ImGui::GetStyle().FramePadding.x * 2;
        // The free width has to be measured on the hint's own row, so SameLine comes first and
        // NewLine undoes it when the button doesn't fit.
        ImGui::SameLine();
        if (ImGui::GetContentRegionAvail().x < button_width) ImGui::NewLine();
        if (build_rundown_button()) decision = CreatedDecision::Build;
        // The popup flag keeps a click on this window from counting as beside it while a popup
        // blocks the window.
        const bool beside = ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
                            !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows |
                                                    ImGuiHoveredFlags_AllowWhenBlockedByPopup);
        // Escape counts only while this window or a child of it has the focus; `false` ignores key
        // repeat from a held key.
        const bool escape = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) &&
                            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
        if (decision == CreatedDecision::None && (beside || escape)) decision = CreatedDecision::Close;
    }
    // End is required whatever Begin returned, unlike EndTable above.
    ImGui::End();
    // The close button clears `open` inside Begin. It is looked at after End, and a Build from the
    // same frame is kept.
    if (!open && decision == CreatedDecision::None) decision = CreatedDecision::Close;
    return decision;
}

// Unlike `show_created_dialog`, neither Escape nor a click beside the window answers here: Cancel
// comes from its button or the window's close button.
ClearDecision clear_content_dialog(const ClearCounts& counts) {
    ClearDecision decision = ClearDecision::None;
    bool open = true;
    note_window("Clear this show's content?");
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Centred on every frame, so the window stays in the middle and can't be dragged away.
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // A height of 0 lets ImGui fit the window to its content, which grows when the warning below
    // is shown.
    ImGui::SetNextWindowSize(ImVec2(430, 0));
    if (ImGui::Begin("Clear this show's content?", &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::PushTextWrapPos(0);
        // One kept shot and no placeholder reads "Keeps 1 shot marked for every show and 0
        // placeholders."
        text(fmt::format("Keeps {} shot{} marked for every show and {} placeholder{}.", counts.kept, shots_plural(counts.kept),
                         counts.placeholders, shots_plural(counts.placeholders)));
        text(fmt::format("Clears {} other shot{} from OBS — the last show's content.", counts.cleared,
                         shots_plural(counts.cleared)));
        ImGui::Dummy(ImVec2(0, 4));
        weak_text("Layers, names and layout stay exactly as they are. Nothing on disk changes until you save.");
        // Either count alone is enough to hide the warning, since something then survives the
        // clearing.
        if (counts.kept == 0 && counts.placeholders == 0) {
            ImGui::Dummy(ImVec2(0, 4));
            text("Nothing is marked yet, so this clears everything. File → Show Content is where you mark what recurs.",
                 rgb(0xdca050));
        }
        ImGui::PopTextWrapPos();
        separator(6);
        if (button(texts::cancel)) decision = ClearDecision::Cancel;
        ImGui::SameLine();
        if (coloured_button("Start New Show", 0xdc5050) && decision == ClearDecision::None)
            decision = ClearDecision::StartNew;
    }
    ImGui::End();
    if (!open && decision == ClearDecision::None) decision = ClearDecision::Cancel;
    return decision;
}

}  // namespace app::ui
