// The wide editor's preset row: a button for Home and for each saved preset (a click sends the
// camera there, a right-click opens the slot's menu: save this view here, its name, clear it),
// then "+ Save as new" into the first free preset, and Reset.
#include "app/ptz/ptz_panel_parts.h"

#include "app/ptz/ptz_preset_label.h"
#include "app/ui/text_fit.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"
#include "ui/fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cmath>

namespace app::ptz_parts {

namespace {

const PtzTarget row_targets[] = {PtzTarget::home, PtzTarget::preset_1, PtzTarget::preset_2, PtzTarget::preset_3,
                                 PtzTarget::preset_4};

// Whether the camera shows this slot now: its aim within half a degree, or (without pan and
// tilt) the same zoom.
bool slot_is_shown(const PtzPanelView& view, const PtzSlotFields& fields, std::uint8_t slot, bool has_pan_tilt) {
    if (has_pan_tilt) {
        const auto aim = slot == 0 ? fields.home.value_or(show::Pair{0, 0}) : fields.presets[slot - 1].value_or(show::Pair{0, 0});
        if (slot > 0 && !fields.presets[slot - 1]) return false;
        return std::abs(view.pan - aim[0]) <= 0.5f && std::abs(view.tilt - aim[1]) <= 0.5f;
    }
    if (!view.zoom_shown) return false;
    if (view.zoom > view.zoom_min) return fields.zoom[slot] == view.zoom;
    return !fields.zoom[slot].has_value();
}

void slot_menu(PtzSlotFields& fields, std::uint8_t slot, const std::string& label, PtzPanelReport& report,
               SlotRequests& requests) {
    const auto hover = fmt::format("{} becomes what the camera shows now", label);
    if (ui::button("Save this view here", true, hover.c_str())) {
        requests.save_to = slot;
        ImGui::CloseCurrentPopup();
    }
    name_field(fields.names[slot], slot, report);
    if (slot > 0 && ui::button("Clear")) {
        requests.clear = slot;
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace

void preset_row(const PtzPanelView& view, PtzSlotFields& fields, bool can_act, bool has_pan_tilt, float x, float y,
                float right, PtzPanelReport& report, SlotRequests& requests) {
    const bool narrow = right + 2 - x < 420;
    const auto measure = measure_with(fonts::font(fonts::TextStyle::Body));
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, ImGui::GetStyle().ItemSpacing.y));
    ImGui::PushClipRect(ImVec2(x, y), ImVec2(std::max(x, right), y + 22), true);
    ImGui::BeginDisabled(!can_act);
    ImGui::AlignTextToFramePadding();  // the slots' labels in line with the buttons after them
    for (std::uint8_t slot = 0; slot <= 4; ++slot) {
        if (slot > 0 && !fields.presets[slot - 1]) continue;
        const std::string label = ptz_preset_label(fields.names, slot);
        const std::string shown = elide_to_width(label, narrow ? 60 : 90, measure);
        const auto hover = fmt::format("{}: the camera goes there. Right-click: save this view here, name it, clear it.", label);
        if (slot > 0) ImGui::SameLine(0, 10);  // apart enough to read as separate slots
        ImGui::PushID(slot);
        const std::string menu = "ptz_slot_menu";
        if (ui::choice(fmt::format("{}##ptz_slot", shown), slot_is_shown(view, fields, slot, has_pan_tilt), hover.c_str())) {
            report.use_slot_for_cue = slot;
            report.edit_target = slot;
        }
        set_target(report, row_targets[slot], ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        if (can_act && ui::right_clicked(shown)) ImGui::OpenPopup(menu.c_str());
        if (ImGui::BeginPopup(menu.c_str())) {
            slot_menu(fields, slot, label, report, requests);
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    std::optional<std::uint8_t> free_slot;
    for (std::uint8_t n = 1; n <= 4 && !free_slot; ++n)
        if (!fields.presets[n - 1]) free_slot = n;
    ImGui::SameLine();
    if (ui::button(narrow ? "+ Save" : "+ Save as new", can_act && free_slot.has_value(),
                   free_slot ? "What the camera shows now, kept as a new preset"
                             : "Four presets already: right-click one to save over it"))
        requests.save_to = free_slot;
    set_target(report, PtzTarget::new_preset, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ImGui::SameLine();
    if (ui::button("Reset", can_act, reset_hover(has_pan_tilt))) reset_view(report, has_pan_tilt);
    set_target(report, PtzTarget::reset, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ImGui::EndDisabled();
    ImGui::PopClipRect();
    ImGui::PopStyleVar();
}

}  // namespace app::ptz_parts
