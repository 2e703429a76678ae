#include "app/ui/rows_panel.h"

#include "app/not_available.h"
#include "app/ui/group_chooser.h"
#include "app/ui/painted.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace app::ui {

namespace {

void view_strip(BuildDesk& build) {
    const auto& model = build.model();
    std::vector<std::string> names;
    for (const auto& layer : model.layers)
        if (layer.group) names.push_back(*layer.group);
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

bool row_shown(const BuildDesk& build, const Layer& layer) {
    const auto& filter = build.state.rows_filter;
    return !filter || layer.group == filter;
}

// One row: its name, its shots and their buttons, on one line.
void draw_rows_panel_row(const BuildDesk& build, std::size_t row,
                         const std::vector<StagingDesk::StackedShot>& stacked, RowsPanelRequests& requests) {
    const auto& model = build.model();
    const auto& layer = model.layers[row];
    ImGui::PushID(static_cast<int>(row));
    const auto name = layer.name ? *layer.name : fmt::format("Layer {}", row + 1);
    text(name, layer_accent(layer.role, layer.group), fonts::TextStyle::Small);
    ImGui::SameLine(150);
    for (std::size_t s = 0; s < layer.shots.size(); ++s) {
        const auto& shot = layer.shots[s];
        ImGui::PushID(static_cast<int>(s));
        const bool selected = model.selection == BuildSelection::of_shot(row, s);
        const bool on_air = row < model.program.rows.size() && model.program.rows[row] == shot.id;
        const bool staged = row < model.preview.rows.size() && model.preview.rows[row] == shot.id;
        std::string label = shot.display_name(s);
        if (on_air) label = "● " + label;
        if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (button(label + "##shot", true, staged ? "In Preview" : nullptr)) requests.select_shot = RowShot{row, s};
        if (selected) ImGui::PopStyleColor();
        ImGui::SameLine(0, 2);
        if (button("▶##stage_shot", true, "Stage it in Preview")) requests.stage_shot = RowShot{row, s};
        const bool conflict = std::any_of(stacked.begin(), stacked.end(),
                                          [&](const auto& e) { return e.row == row && e.shot == s; });
        if (conflict) {
            ImGui::SameLine(0, 2);
            ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(180 / 255.0f, 110 / 255.0f, 20 / 255.0f, 1));
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(220 / 255.0f, 140 / 255.0f, 30 / 255.0f, 1));
            if (button("🔊⚠##conflict_badge", true, "Audio conflict — click to Solo or Cue"))
                requests.open_live_audio_sources = true;
            ImGui::PopStyleColor(2);
        }
        ImGui::SameLine();
        ImGui::PopID();
    }
    if (button("+##add_to_row", true, "Add to this row")) requests.add_to_row = row;
    ImGui::SameLine();
    if (button("⏹##take_row_off_air", true, "Take this row off air")) requests.take_row_off_air = row;
    ImGui::PopID();
}

}  // namespace

void rows_list(const BuildDesk& build, const std::vector<StagingDesk::StackedShot>& stacked,
               RowsPanelRequests& requests) {
    const auto& model = build.model();
    std::vector<std::size_t> shown;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (row_shown(build, model.layers[row])) shown.push_back(row);
    // A recorder reads every row; the window draws only the rows in sight, the others' lines
    // kept as space so the scrolling stays the same (every row is one line high).
    if (recorder()) {
        for (std::size_t row : shown) draw_rows_panel_row(build, row, stacked, requests);
        return;
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shown.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i)
            draw_rows_panel_row(build, shown[static_cast<std::size_t>(i)], stacked, requests);
}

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
    ImGui::BeginChild("##rows_scroll", ImVec2(0, std::max(64.0f, ImGui::GetContentRegionAvail().y)));
    rows_list(build, build.desk().stacked_picture_shots(), requests);
    ImGui::EndChild();
    ImGui::PopItemWidth();
    ImGui::PopID();
    build.state.pointer_released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    build.carry_out(requests);
    return header;
}

void group_chooser_window(BuildDesk& build) {
    auto& chooser = build.state.group_chooser;
    if (!chooser.open) return;
    auto& model = build.model();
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
            ShotDraft draft;
            draft.shot = Shot::make("", show::SourceType::Image, "");
            draft.row = chooser.row;
            model.shot_draft = std::move(draft);
        } else if (choice.empty_group) {
            chooser.open = false;
            note_not_available("Empty layout groups");
            model.services().set_status(not_available_text("Empty layout groups"), true);
        }
    }
    ImGui::End();
    if (!open) chooser.open = false;
}

}  // namespace app::ui
