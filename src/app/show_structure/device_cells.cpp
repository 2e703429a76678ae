/*
 * Draws a device row and turns a click in its chooser into a change request. The row's state
 * decides the icon, the chooser's closed text and its colour; hardware_role_choice then draws the
 * drop-down and maps the clicked entry back to a device. That device, if there is one, is written
 * to the caller's `change`. The calls need a current Dear ImGui table row, since the cells are
 * reached by column index.
 */
#include "app/show_structure/device_cells.h"

#include "app/ui/painted.h"
#include "app/ui/pick_lists.h"
#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

const ImVec4 device_green(90 / 255.0f, 200 / 255.0f, 90 / 255.0f, 1);
const ImVec4 device_orange(230 / 255.0f, 160 / 255.0f, 40 / 255.0f, 1);
const ImVec4 device_grey(160 / 255.0f, 160 / 255.0f, 160 / 255.0f, 1);

constexpr float in_show_width = 182;
// Narrower than the chooser, which leaves 28 of its 258 points outside the name.
constexpr float matched_name_width = 230;
constexpr float chooser_width = 258;

void state_icon(const DeviceOnComputer& here) {
    switch (here.state) {
        case DeviceOnComputer::State::Matched: paint_icon(IconKind::Check, device_green, 15); return;
        case DeviceOnComputer::State::Missing: paint_icon(IconKind::Warning, device_orange, 15); return;
        case DeviceOnComputer::State::Waiting: paint_icon(IconKind::Ring, device_grey, 15); return;
    }
}

}  // namespace

// Dear ImGui hides the text after "##" but still counts it in the widget's id, so the chooser
// shows no label.
std::string hardware_role_id(const hardware::ShowDevice& device) {
    return fmt::format("##hardware_role_{}_{}", device.is_mic ? "mic" : "camera", device.device_id);
}

std::optional<NamedDevice> hardware_role_choice(const std::string& row_key, bool enabled, const std::string& closed,
                                                const std::optional<ImVec4>& closed_color, const char* hover,
                                                const std::vector<NamedDevice>& devices,
                                                const std::optional<std::string>& current_id) {
    std::vector<ui::PickChoice> choices;
    // One choice per device in the same order, so an index into `choices` is also an index into
    // `devices`.
    for (const auto& device : devices) choices.push_back({device.name, device.id});
    const auto entries = ui::device_role_entries(choices, current_id, measure_with(ImGui::GetFont()));
    ImGui::BeginDisabled(!enabled);
    if (closed_color) ImGui::PushStyleColor(ImGuiCol_Text, *closed_color);
    std::optional<std::size_t> clicked;
    const auto typed = ui::combo_with_body(row_key, closed, chooser_width, hover, [&] {
        // The list in the ordinary colours whatever the closed text's.
        if (closed_color) ImGui::PopStyleColor();
        clicked = ui::pick_list_body(entries);
        // Pushed again so that the pop after the combo has a colour to remove. The style stack
        // balances whether or not the list's body ran.
        if (closed_color) ImGui::PushStyleColor(ImGuiCol_Text, *closed_color);
    });
    if (closed_color) ImGui::PopStyleColor();
    ImGui::EndDisabled();
    // A non-negative answer from the combo itself takes the place of a click in the list.
    if (enabled && typed && *typed >= 0) clicked = static_cast<std::size_t>(*typed);
    if (!enabled || !clicked) return std::nullopt;
    // The clicked number counts list entries, which needn't match devices one for one, so it is
    // translated before `devices` is indexed. No index means no new device was chosen.
    const auto index = ui::device_role_click(choices, current_id, *clicked);
    if (!index) return std::nullopt;
    return devices[*index];
}

// `in.row` must be set, as it is read unchecked; `in.listed` and `in.show` may be null.
void device_row_cells(const DeviceCellInputs& in, std::optional<DeviceChange>& change) {
    const auto& device = in.row->device;
    const auto& here = in.row->here;
    const auto measure = measure_with(ImGui::GetFont());

    ImGui::TableSetColumnIndex(0);
    state_icon(here);

    ImGui::TableSetColumnIndex(1);
    const std::string in_show_hover = device_in_show_hover(device);
    ui::text(elide_to_width(device.label, in_show_width, measure), std::nullopt, fonts::TextStyle::Body,
             in_show_hover.c_str());

    ImGui::TableSetColumnIndex(2);
    ui::text(device.is_mic ? "🎙" : "📷");

    ImGui::TableSetColumnIndex(3);
    std::string closed;
    std::optional<ImVec4> closed_color;
    // Matched sets no colour, so the name is drawn in the ordinary text colour.
    switch (here.state) {
        case DeviceOnComputer::State::Matched: closed = elide_to_width(here.name, matched_name_width, measure); break;
        case DeviceOnComputer::State::Missing:
            closed = "⚠ Not here, choose…";
            closed_color = device_orange;
            break;
        case DeviceOnComputer::State::Waiting:
            closed = "Asking OBS…";
            closed_color = ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled);
            break;
    }
    const std::string hover = device_chooser_hover(device, here);
    // Two tests: the pointer must be given and the list must have arrived. A list that arrived
    // empty still enables the chooser, so it can be opened to show that nothing was found.
    const bool listed = in.listed && *in.listed;
    // A lasting empty vector lets the conditional below pick between two existing lists without
    // copying either.
    static const std::vector<NamedDevice> none;
    if (auto picked = hardware_role_choice(hardware_role_id(device), listed, closed, closed_color, hover.c_str(),
                                           listed ? **in.listed : none, device.device_id))
        change = DeviceChange{device, picked->id, picked->name};

    ImGui::TableSetColumnIndex(4);
    // Without a show the cell stays empty.
    const std::string used_in = in.show ? device_used_in_text(device, *in.show) : std::string();
    ui::text(elide_to_width(used_in, ImGui::GetContentRegionAvail().x, measure), std::nullopt, fonts::TextStyle::Body,
             used_in.c_str());
}

}  // namespace app
