/*
 * Draws the rows side of the build desk: an optional header, a strip that filters by group, and
 * the scrolling list of rows, plus a separate window for choosing a layout. Drawing mostly
 * collects requests, which are carried out at set points in the frame. The header's run before the
 * list is drawn and the rest after it, so the list shows the header's changes at once.
 */
#include "app/ui/rows_panel.h"

#include "app/build/saved_layouts.h"
#include "app/ui/group_chooser.h"
#include "app/ui/painted.h"
#include "app/ui/rows_list.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

// Offers "All" and one choice for each distinct group name; no filter means all rows. With no
// groups the strip takes no space.
void view_strip(BuildDesk& build) {
    const auto& model = build.model();
    std::vector<std::string> names;
    for (const auto& layer : model.layers)
        if (layer.group) names.push_back(*layer.group);
    // Sorting comes first because unique only drops equal names that stand side by side.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.empty()) return;
    auto& filter = build.state.rows_filter;
    text("View:");
    ImGui::SameLine();
    if (ImGui::Selectable("All##rows_view", !filter.has_value(), 0, ImGui::CalcTextSize("All")) || recorded_press("All"))
        filter.reset();
    for (const auto& name : names) {
        ImGui::SameLine();
        record_item({"choice", name, true, "", {}, filter == name});
        if (ImGui::Selectable(fmt::format("{}##rows_view", name).c_str(), filter == name, 0,
                              ImGui::CalcTextSize(name.c_str())) ||
            recorded_press(name))
            filter = name;
    }
    ImGui::Dummy(ImVec2(0, 4));
}

}  // namespace

// The returned header requests have already been carried out here; while a cue is being built the
// header is skipped and they come back empty.
RowsHeaderRequests rows_panel(BuildDesk& build, const RowsPanelInputs& inputs) {
    RowsPanelRequests requests;
    RowsHeaderRequests header;
    ImGui::PushID("rows_panel");
    ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x);
    if (!inputs.cue_building) {
        rows_header(build, inputs.header, build.state.layout_row_hidden, header, requests);
        // The header's own requests are carried out at once, before the rows are drawn.
        build.carry_out_strip(requests);
        carry_out_header(build, header);
        separator(6);
    }
    view_strip(build);
    // At least 64 high, since ImGui gives zero and negative child heights a meaning of their own.
    ImGui::BeginChild("##rows_scroll", ImVec2(0, std::max(64.0f, ImGui::GetContentRegionAvail().y)));
    RowsListInputs list;
    list.cue_building = inputs.cue_building;
    list.first_cue = inputs.first_cue;
    list.stacked = build.desk().stacked_picture_shots();
    rows_list(build, list, requests);
    ImGui::EndChild();
    ImGui::PopItemWidth();
    ImGui::PopID();
    build.state.pointer_released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    build.carry_out(requests);
    return header;
}

// Handles at most one choice in a frame, and every choice closes the window.
void group_chooser_window(BuildDesk& build) {
    auto& chooser = build.state.group_chooser;
    if (!chooser.open) return;
    auto& model = build.model();
    // ImGui clears this when the window's close box is pressed; it is copied back to the chooser
    // only after End.
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(440, 0), ImGuiCond_Appearing);
    note_window("Choose a layout");
    if (ImGui::Begin("Choose a layout##group_chooser", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        const auto choice = group_chooser(model.guest_layout.pip_orientation);
        if (choice.layout) {
            chooser.open = false;
            model.apply_guest_layout_by_index(*choice.layout);
        } else if (choice.more_options) {
            chooser.open = false;
            model.guest_layout.apply_layout_open = true;
        } else if (choice.shot) {
            chooser.open = false;
            // The draft starts as an unnamed image shot and takes the row the chooser was opened
            // for.
            ShotDraft draft;
            draft.shot = Shot::make("", show::SourceType::Image, "");
            draft.row = chooser.row;
            model.shot_draft = std::move(draft);
        } else if (choice.empty_group) {
            chooser.open = false;
            make_empty_group(build, chooser.row);
        }
    }
    // Begin and End have to pair up even when Begin returns false.
    ImGui::End();
    if (!open) chooser.open = false;
}

}  // namespace app::ui
