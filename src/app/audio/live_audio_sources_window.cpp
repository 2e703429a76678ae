/*
 * Draws the window's body and hands back which button was pressed, changing no shot itself. The
 * window function goes through the rows in order, the row function draws one row's four cells, and
 * the toggle helper draws a button and also registers it with the recorder. Clicks travel back up
 * the same way, turning from a flag per row into an index into the rows passed in.
 */
#include "app/audio/live_audio_sources_window.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

namespace {

constexpr const char* live_audio_explanation =
    "Solo mutes every other source's broadcast output. Cue privately previews one source via OBS's local "
    "monitoring device without touching the broadcast at all. Preview and Program are managed separately — "
    "they're independent scenes that don't mix.";

// The monitor bus chips' colours: a scene reads the same here as in Audio Out.
ImVec4 live_audio_side_colour(std::uint8_t side) {
    return side == 0 ? ImVec4(190 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1) : ImVec4(70 / 255.0f, 160 / 255.0f, 70 / 255.0f, 1);
}

// Only 0 means Program; any other value reads as Preview, as in the colour choice above.
const char* live_audio_side_name(std::uint8_t side) { return side == 0 ? "Program" : "Preview"; }

// A row's toggle: filled with its scene's colour while in effect. Recorded with the row's text
// after its label, so each row's toggle can be told apart (and pressed) by the recorder.
bool live_audio_toggle(const char* label, const std::string& row_text, bool on, ImVec4 colour, const char* hover) {
    const std::string recorded = fmt::format("{} · {}", label, row_text);
    record_item({"button", recorded, true, hover, {}, on});
    if (on) {
        ImGui::PushStyleColor(ImGuiCol_Button, colour);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    }
    // Everything from ## on counts for ImGui's widget ID but isn't shown, so the button reads just
    // "🔇 Solo" while its ID carries the row.
    bool clicked = ImGui::Button(fmt::format("{}##{}", label, row_text).c_str(), ImVec2(82, 0));
    // The tooltip and the rest of the window would inherit the two pushed colours otherwise.
    if (on) ImGui::PopStyleColor(2);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    return clicked || recorded_press(recorded);
}

}  // namespace

std::string live_audio_row_text(const LiveAudioRow& row) {
    return fmt::format("{} · {}: {}{}", live_audio_side_name(row.side), row.layer, row.shot, row.muted ? " 🔇" : "");
}

LiveAudioRowClicks live_audio_source_row(const LiveAudioRow& row) {
    LiveAudioRowClicks clicks;
    const auto colour = live_audio_side_colour(row.side);
    const std::string text = live_audio_row_text(row);
    // Built as if unmuted: with the " 🔇" mark in it, the buttons' IDs and recorded names would
    // change whenever the source is muted or unmuted.
    const std::string key = live_audio_row_text({row.side, row.layer, row.shot, false});
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // The scene's colour as a strip at the row's left edge.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float height = ImGui::GetFrameHeight();
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 4, at.y + height), ImGui::GetColorU32(colour), 2.0f);
    // Painting into the draw list reserves no room, so the dummy gives the cell its size.
    ImGui::Dummy(ImVec2(4, height));
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    if (row.muted)
        app::ui::weak_text(text);
    else
        app::ui::text(text);
    ImGui::TableNextColumn();
    clicks.solo = live_audio_toggle("🔇 Solo", key, row.soloed, colour, "Mute every other live source's output in this scene");
    ImGui::TableNextColumn();
    clicks.cue = live_audio_toggle("🎧 Cue", key, row.cued, colour, "Privately preview this source's audio via headphones only");
    return clicks;
}

LiveAudioClicks live_audio_sources_window(const std::vector<LiveAudioRow>& rows) {
    LiveAudioClicks clicks;
    ImGui::PushTextWrapPos(0);
    text(live_audio_explanation);
    ImGui::PopTextWrapPos();
    separator(6);
    if (rows.empty()) {
        weak_text("Nothing to tell apart: no scene has two sources sounding at once.");
    } else if (ImGui::BeginTable("##live_audio_sources", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_PadOuterX)) {
        ImGui::TableSetupColumn("##scene", ImGuiTableColumnFlags_WidthFixed, 6);
        ImGui::TableSetupColumn("##source", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("##solo", ImGuiTableColumnFlags_WidthFixed, 82);
        ImGui::TableSetupColumn("##cue", ImGuiTableColumnFlags_WidthFixed, 82);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Two rows can have the same layer and shot names; the index keeps their widget IDs
            // apart.
            ImGui::PushID(static_cast<int>(i));
            const auto row = live_audio_source_row(rows[i]);
            ImGui::PopID();
            // At most one row is reported per frame: if rows 1 and 3 both report Solo, 1 is kept.
            if (row.solo && !clicks.solo) clicks.solo = i;
            if (row.cue && !clicks.cue) clicks.cue = i;
        }
        ImGui::EndTable();
    }
    separator(6);
    // Drawn for an empty list too, since a shot muted by a Solo may have left the list and still
    // need unmuting.
    if (button("🔊 Restore All", true, "Unmute everything and set every source back to Monitor and Output"))
        clicks.restore_all = true;
    return clicks;
}

}  // namespace app::ui
