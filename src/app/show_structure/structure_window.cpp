/*
 * Draws the window's body as one of two tabs, chosen by a flag the caller keeps so that the choice
 * lasts between frames. structure_window_body updates that flag first, then passes control to the
 * layers or to the hardware table. Clicks are written into the caller's StructureRequests, whose
 * fields are set here but not cleared, so the caller starts each frame with a new record. The show
 * is left alone while it is being drawn, which keeps the indices and pointers handed in valid
 * until the body returns.
 */
#include "app/show_structure/structure_window.h"

#include "app/show_structure/device_cells.h"
#include "app/show_structure/structure_chart.h"
#include "app/ui/painted.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

const ImVec4 structure_amber(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1);
const ImVec4 structure_red_text(243 / 255.0f, 139 / 255.0f, 168 / 255.0f, 1);
const ImVec4 structure_green_text(166 / 255.0f, 227 / 255.0f, 161 / 255.0f, 1);
const ImVec4 structure_soft_grey(166 / 255.0f, 173 / 255.0f, 200 / 255.0f, 1);
const ImVec4 structure_line_grey(108 / 255.0f, 112 / 255.0f, 134 / 255.0f, 1);

// Painting on the draw list takes no space in the layout, so the Dummy after it claims the 11 by
// 11 cell that the next SameLine continues from.
void ring(ImVec4 colour) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddCircle({at.x + 5.5f, at.y + 5.5f + 2}, 3.33f, ImGui::GetColorU32(colour), 0, 1.47f);
    ImGui::Dummy({11, 11});
}

void legend() {
    ring(structure_red_text);
    ImGui::SameLine();
    ui::text("On air", structure_red_text);
    ImGui::SameLine();
    ui::text("·", structure_line_grey);
    ImGui::SameLine();
    ring(structure_green_text);
    ImGui::SameLine();
    ui::text("Staged in Preview", structure_green_text);
    ImGui::SameLine();
    ui::text("— a marked layer is showing that shot.", structure_soft_grey);
}

void layers_tab(const ShowStructure& structure, std::optional<std::size_t> marked, std::size_t stranded,
                StructureRequests& requests, bool draw_chart) {
    if (stranded > 0) {
        paint_icon(IconKind::Warning, structure_amber, 15);
        ImGui::SameLine(0, 3);
        ui::text(stranded_label(stranded), structure_amber);
        ImGui::SameLine();
        // The click sets a flag and nothing more; the caller deletes the layers once the window
        // has ended, as the count shown here was taken before drawing.
        if (ui::button("Clear them", true,
                       "Removes only empty overlay layers outside the band in use. Nothing holding a shot is touched."))
            requests.clear_stranded = true;
        ImGui::Dummy({0, 8});
    }
    if (draw_chart) {
        const ImVec2 chart = structure_chart_size(structure, marked);
        // The chart's size plus 16, at least 64 each way, at most the free width and 520 high. A
        // 900 by 700 chart in a free width of 800 gets 800 by 520 and scrolls; a 30 by 20 one gets
        // 64 by 64.
        const ImVec2 area(std::max(64.0f, std::min(chart.x + 16, ImGui::GetContentRegionAvail().x)),
                          std::max(64.0f, std::min(chart.y + 16, 520.0f)));
        if (ImGui::BeginChild("structure_chart", area, false, ImGuiWindowFlags_HorizontalScrollbar)) {
            std::optional<std::size_t> toggle;
            structure_chart(structure, marked, toggle);
            if (toggle) requests.toggle_layer = toggle;
        }
        // ImGui wants EndChild even when BeginChild returned false, so it stays outside the
        // condition.
        ImGui::EndChild();
    }
    if (structure.is_loaded) {
        ImGui::Dummy({0, 4});
        legend();
    }
    if (structure.note) {
        ImGui::Dummy({0, 6});
        ui::text(*structure.note, structure_soft_grey);
    }
    if (!structure.is_loaded) {
        ImGui::Dummy({0, 4});
        ui::text("This is the saved show, not what's loaded — open it to see its media and what's live.", structure_soft_grey);
    }
}

void hardware_table(const StructureHardware& hardware, StructureRequests& requests) {
    // Stands in for a list the caller left null. Being static and of the same type, it lets the
    // two references below bind without copying a list, and the cells can point at it.
    static const std::optional<std::vector<NamedDevice>> not_listed;
    const auto& cameras = hardware.cameras ? *hardware.cameras : not_listed;
    const auto& mics = hardware.microphones ? *hardware.microphones : not_listed;
    const auto rows = hardware_rows(hardware.rows, cameras, mics);
    // Unlike a child window, a table that BeginTable refused must not be ended, hence the early
    // return.
    if (!ImGui::BeginTable("structure_hardware", 5, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("##status", ImGuiTableColumnFlags_WidthFixed, 22);
    ImGui::TableSetupColumn("In this show", ImGuiTableColumnFlags_WidthFixed, 190);
    ImGui::TableSetupColumn("##kind", ImGuiTableColumnFlags_WidthFixed, 26);
    ImGui::TableSetupColumn("On this computer", ImGuiTableColumnFlags_WidthFixed, 270);
    ImGui::TableSetupColumn("Used in", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers, 20);
    for (int c = 0; c < 5; ++c) {
        ImGui::TableSetColumnIndex(c);
        ImGui::TableHeader(ImGui::TableGetColumnName(c));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row number goes into the ImGui IDs, so the same controls in two rows don't answer to
        // each other's clicks.
        ImGui::PushID(static_cast<int>(i));
        ImGui::TableNextRow(0, 28);
        const DeviceCellInputs cells{&rows[i], rows[i].device.is_mic ? &mics : &cameras, hardware.show};
        device_row_cells(cells, requests.device);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

}  // namespace

std::string stranded_label(std::size_t count) {
    return fmt::format("{} stranded overlay layer{} from an older bug", count, count == 1 ? "" : "s");
}

void structure_window_body(const ShowStructure& structure, const StructureHardware& hardware, bool& hardware_tab,
                           std::optional<std::size_t> marked_layer, std::size_t stranded, StructureRequests& requests,
                           bool draw_chart) {
    // The flag changes before it is tested below, so a click shows the new tab's contents in the
    // same frame.
    if (ui::selectable("🗺 Layers", std::nullopt, !hardware_tab)) hardware_tab = false;
    ImGui::SameLine();
    if (ui::selectable("🔌 Hardware", std::nullopt, hardware_tab,
                       "The show's cameras and microphones, and which of this computer's each one uses"))
        hardware_tab = true;
    ImGui::Dummy({0, 6});
    if (!hardware_tab) {
        layers_tab(structure, marked_layer, stranded, requests, draw_chart);
        return;
    }
    // Tested before the empty list, since a saved show arrives with no rows as well and would
    // otherwise be said to use no devices.
    if (!structure.is_loaded) {
        ui::text("Open this show to see its cameras and microphones here.");
        return;
    }
    if (hardware.rows.empty()) {
        ui::text("This show uses no cameras or microphones.");
        return;
    }
    hardware_table(hardware, requests);
}

}  // namespace app
