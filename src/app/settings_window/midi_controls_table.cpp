/*
 * Draws a row for each entry of midi_map_entries, with its last value as of the caller's `now`.
 */
#include "app/settings_window/midi_controls_table.h"

#include "app/settings_window/midi_tab.h"
#include "app/ui/widgets.h"

#include <imgui.h>

namespace app::ui {

void midi_controls_table(const MidiLink& link, StagingClock::time_point now) {
    // EndTable may only follow a BeginTable that returned true.
    if (!ImGui::BeginTable("##midi_controls", 3, ImGuiTableFlags_RowBg)) return;
    // The headings are ordinary cells: three of them fill the first row.
    for (const char* head : {"Control", "CC", "Last value"}) {
        ImGui::TableNextColumn();
        text(head);
    }
    for (const auto& entry : midi_map_entries()) {
        ImGui::TableNextColumn();
        text(entry.label);
        ImGui::TableNextColumn();
        text(std::to_string(entry.control));
        ImGui::TableNextColumn();
        text(midi_last_value_text(link, entry.control, now));
    }
    ImGui::EndTable();
}

}  // namespace app::ui
