/*
 * Draws the editing row of a cue and writes the results back into it. cue_row_buffers fills the
 * text buffers from the cue, and cue_properties_row then has to be given the same buffers frame
 * after frame, as they hold half-typed text and the state of the notes toggle. Name and length go
 * through these buffers, while the background rule and the notes are edited directly in the cue.
 * The item queries of ImGui refer to the item drawn last, so the checks after each widget depend
 * on their place.
 */
#include "app/ui/cue_properties_row.h"

#include "app/show/planned_duration.h"
#include "app/ui/show_control_column.h"
#include "app/ui/tour_anchor_sink.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

// Lets ImGui grow the notes it edits.
int grow_notes(ImGuiInputTextCallbackData* data) {
    // ImGui asks for this when the text outgrows the string's storage. Resizing may move that
    // storage, so ImGui has to be given the new address, or it would go on writing to the old one.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* notes = static_cast<std::string*>(data->UserData);
        notes->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = notes->data();
    }
    return 0;
}

const char* background_label(const show::Background& background) {
    if (std::holds_alternative<show::Background::Lower>(background.value)) return "Lower";
    if (std::holds_alternative<show::Background::Off>(background.value)) return "Off";
    // Whatever is neither Lower nor Off counts as Full.
    return "Full";
}

void background_picker(show::Background& background) {
    ImGui::SameLine(0, 10);
    text("Background audio", std::nullopt, fonts::TextStyle::Body,
         "The AUDIO row's music and sounds while this cue is on air: its TAKE fades them, the next cue's TAKE fades "
         "them to its own");
    ImGui::SameLine();
    if (button(fmt::format("{} ▾##cue_background", background_label(background)), true, nullptr, ImVec2(64, 0)))
        ImGui::OpenPopup("cue_background");
    // Uses the rectangle of the button just drawn to open the popup right below it, so no other
    // item may come in between. The position is set only when the popup appears.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y), ImGuiCond_Appearing);
    if (ImGui::BeginPopup("cue_background")) {
        const auto* lower = std::get_if<show::Background::Lower>(&background.value);
        if (selectable("Full", std::nullopt, background.is_full(), "At their own level while this cue is on air")) {
            background = show::Background::full();
            ImGui::CloseCurrentPopup();
        }
        if (selectable("Lower", std::nullopt, lower != nullptr,
                       "Brought down while this cue is on air, so its own sound comes through; back up with the next "
                       "cue")) {
            // Choosing Lower again keeps the level that was set; coming from Full or Off it starts
            // at 12 dB.
            background = show::Background::lower(lower ? lower->db : 12.0f);
            ImGui::CloseCurrentPopup();
        }
        if (selectable("Off", std::nullopt, std::holds_alternative<show::Background::Off>(background.value),
                       "Silent while this cue is on air. They play on, and come back with the next cue; ■ stops one")) {
            background = show::Background::off();
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    // Asks for the rule afresh, since the popup may have just replaced it. The level field
    // therefore appears or goes away in the same frame as the choice.
    if (auto* lower = std::get_if<show::Background::Lower>(&background.value)) {
        ImGui::SameLine();
        record_item({"drag", "cue_background_db", true, "How far down, while this cue is on air",
                     fmt::format("−{:.2f} dB", lower->db)});
        ImGui::SetNextItemWidth(80);
        // AlwaysClamp also covers values typed into the field, which ImGui otherwise accepts
        // outside the range.
        ImGui::DragFloat("##cue_background_db", &lower->db, 0.25f, 3.0f, 40.0f, "−%.2f dB", ImGuiSliderFlags_AlwaysClamp);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("How far down, while this cue is on air");
        // ImGui limits the value only when it is edited, so this brings in a level that was
        // already out of range in the cue: 50 becomes 40 as soon as the row is drawn.
        lower->db = std::clamp(lower->db, 3.0f, 40.0f);
    }
}

}  // namespace

CueRowBuffers cue_row_buffers(const Cue& cue) {
    CueRowBuffers buffers;
    buffers.cue = cue.id;
    buffers.name = cue.name;
    // The field shows what was typed: a length of 0 reads as "0:00".
    buffers.length = cue.planned_secs ? (*cue.planned_secs == 0 ? "0:00" : planned_length_text(cue.planned_secs)) : "";
    return buffers;
}

void cue_properties_row(Cue& cue, CueRowBuffers& buffers, bool audio_row_filled) {
    text("CUE", std::nullopt, fonts::TextStyle::Heading);
    ImGui::SameLine(0, 10);
    text("Name");
    ImGui::SameLine();
    // The pending copy exists only between the first change and the loss of focus, so it tells
    // that the cue does not have this text yet.
    if (text_field("Name", buffers.name, 170)) buffers.pending_name = buffers.name;
    note_anchor("cue_name");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("The cue's name, on its card in the rundown");
    // True on the frame the field loses the focus, whether or not anything was typed.
    if (ImGui::IsItemDeactivated()) {
        const std::string name{unicode_text::trim(buffers.name)};
        // A name of nothing but spaces is empty after trimming and leaves the cue's old name in
        // place.
        if (!name.empty()) cue.name = name;
        buffers.pending_name.reset();
    }
    ImGui::SameLine(0, 10);
    text("Length");
    ImGui::SameLine();
    if (text_field("Length", buffers.length, 56, "2:30")) buffers.pending_length = buffers.length;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("How long this cue is planned to be on air: 2:30, or seconds. Shown beside TAKE in Show.");
    if (ImGui::IsItemDeactivated()) {
        // The text is parsed even when it was not edited, so what cue_row_buffers puts in the
        // field has to read back as the same length. Unlike the name, the result is assigned
        // without a check for empty text.
        cue.planned_secs = parse_planned_duration(buffers.length);
        buffers.pending_length.reset();
    }
    // While the picker is hidden, the cue keeps its background rule unchanged.
    if (audio_row_filled) background_picker(cue.background);
    ImGui::SameLine(0, 10);
    if (selectable(buffers.notes_open ? "▾ Notes" : "▸ Notes", std::nullopt, buffers.notes_open,
                   "Notes for whoever runs the show: read beside TAKE while this cue is in Preview. Click for more room."))
        buffers.notes_open = !buffers.notes_open;
    const float lines = buffers.notes_open ? 8.0f : 2.0f;
    constexpr const char* notes_hint = "What to wait for, who is up next, what to say…";
    record_item({"field", "Notes", true, "", cue.notes});
    // ImGui edits the string's own storage, so typing changes the cue at once. The size passed is
    // the capacity plus the terminating zero, and grow_notes is called when more is needed.
    ImGui::InputTextMultiline("##cue_notes", cue.notes.data(), cue.notes.capacity() + 1,
                              ImVec2(-1, ImGui::GetTextLineHeight() * lines + 8), ImGuiInputTextFlags_CallbackResize,
                              grow_notes, &cue.notes);
    // The multi-line field has no hint of its own: it is drawn in the empty field, as a one-line
    // field's would be.
    if (cue.notes.empty() && !ImGui::IsItemActive()) {
        // The frame padding puts the hint where the field's own first line of text would start.
        const ImVec2 at(ImGui::GetItemRectMin().x + ImGui::GetStyle().FramePadding.x,
                        ImGui::GetItemRectMin().y + ImGui::GetStyle().FramePadding.y);
        ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_TextDisabled), notes_hint);
    }
}

}  // namespace app::ui
