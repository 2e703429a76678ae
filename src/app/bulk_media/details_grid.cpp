#include "app/bulk_media/details_grid.h"

#include <imgui.h>

namespace app::ui {

void details_grid(const char* id, const std::function<void()>& rows) {
    // The cell padding falls on both sides of a cell: half the spacing each.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(4, 1.5f));
    if (ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit, ImVec2(-1, 0))) {
        ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed, 80);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        rows();
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace app::ui
