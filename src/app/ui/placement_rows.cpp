/*
 * Draws the rows that pick a placement's kind and change its size, and writes each change straight
 * into the placement. The kind is handled by its index in the variant, which also selects its
 * name. Size steps differ by kind: a corner moves on a grid of 5%, while a custom box is resized
 * around its centre. placement_editor_rows combines the kind and size rows under one ID.
 */
#include "app/ui/placement_rows.h"

#include "app/ui/picture_texts.h"
#include "app/ui/value_widgets.h"
#include "show_records/box_math.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace app::ui {
namespace txt = app::texts::picture;

namespace {

// The order must match the alternatives of Placement's variant, because the index is used for
// both. placement_kind_name returns a view into these strings, so they must not change while the
// program runs.
const std::vector<std::string> kind_names{"Fullscreen", "Corner PiP", "Bottom Banner", "Custom"};

void corner_size_row(show::Placement::Corner& corner) {
    label(txt::size);
    same_line();
    // Steps start from the nearest multiple of 5%, while the label shows the stored size. A size
    // of 0.27 reads 27%, snaps to 0.25, and goes to 0.20 or 0.30. The limits of 0.101 and 0.899
    // leave room for float rounding at the ends of the 0.1 to 0.9 range.
    const float r = snapped_corner_size(corner.size_pct);
    if (button(std::string(txt::minus) + "##size_minus", r > 0.101f, txt::smaller))
        corner.size_pct = std::clamp(r - 0.05f, 0.1f, 0.9f);
    same_line();
    label(fmt::format("{:.0f}%", corner.size_pct * 100));
    same_line();
    if (button(std::string(txt::plus) + "##size_plus", r < 0.899f, txt::bigger))
        corner.size_pct = std::clamp(r + 0.05f, 0.1f, 0.9f);
    same_line();
    ImGui::Dummy(ImVec2(8, 0));
    same_line();
    label("X");
    same_line();
    drag_float("##inset_x", corner.inset[0], 1.0f, 0.0f, 960.0f, "%.0f px", txt::inset_x_hover, 80);
    same_line();
    label("Y");
    same_line();
    drag_float("##inset_y", corner.inset[1], 1.0f, 0.0f, 540.0f, "%.0f px", txt::inset_y_hover, 80);
}

void custom_size_row(show::Placement::Custom& custom) {
    const show::NormRect rect{custom.x_pct, custom.y_pct, custom.w_pct, custom.h_pct};
    std::optional<show::NormRect> resized;
    label(txt::size);
    same_line();
    if (button(std::string(txt::minus) + "##size_minus", rect.w > 0.099f, txt::custom_smaller))
        resized = show::resize_around_centre(rect, -0.05f);
    same_line();
    label(fmt::format("{:.0f}%", rect.w * 100), txt::custom_width_hover);
    same_line();
    // Growing needs both sides below the full frame, whereas shrinking looks at the width alone.
    if (button(std::string(txt::plus) + "##size_plus", rect.w < 0.999f && rect.h < 0.999f, txt::custom_bigger))
        resized = show::resize_around_centre(rect, 0.05f);
    if (resized) custom = {resized->x, resized->y, resized->w, resized->h};
}

}  // namespace

std::string_view placement_kind_name(const show::Placement& placement) {
    return kind_names[placement.value.index()];
}

float snapped_corner_size(float size_pct) {
    // NaN would pass through the rounding, so it becomes the smallest corner size. From there only
    // the plus button is enabled.
    if (std::isnan(size_pct)) return 0.1f;
    return std::round(size_pct / 0.05f) * 0.05f;
}

void placement_kind_list(show::Placement& placement) {
    for (std::size_t i = 0; i < kind_names.size(); ++i) {
        // Choosing the current kind again does nothing, so its size and position are not replaced
        // by the defaults below.
        if (!ImGui::Selectable(kind_names[i].c_str(), placement.value.index() == i) ||
            placement.value.index() == i)
            continue;
        switch (i) {
            case 0: placement = show::Placement::Fullscreen{}; break;
            case 1: placement = show::Placement::Corner{show::Corner::BottomRight, 0.25f, {20.0f, 20.0f}}; break;
            case 2: placement = show::Placement::LowerThird{}; break;
            default: {
                const auto box = show::normalised_rect(placement, 1920, 1080);
                placement = show::Placement::Custom{box.x, box.y, box.w, box.h};
            }
        }
    }
}

void placement_kind_row(const std::string& prefix, show::Placement& placement, const std::function<void()>& extra) {
    label(txt::place);
    same_line();
    const std::string id = "##" + prefix + "_kind";
    // The record carries the ID without its leading ##, which is why two characters are cut off.
    record_item({"combo", id.substr(2), true, "", std::string(placement_kind_name(placement))});
    ImGui::SetNextItemWidth(140);
    if (ImGui::BeginCombo(id.c_str(), std::string(placement_kind_name(placement)).c_str())) {
        placement_kind_list(placement);
        ImGui::EndCombo();
    }
    if (extra) {
        same_line();
        extra();
    }
}

bool placement_size_row(show::Placement& placement, bool content_button) {
    bool clicked = false;
    bool drew_steps = false;
    if (auto* corner = std::get_if<show::Placement::Corner>(&placement.value)) {
        corner_size_row(*corner);
        drew_steps = true;
    } else if (auto* custom = std::get_if<show::Placement::Custom>(&placement.value)) {
        custom_size_row(*custom);
        drew_steps = true;
    }
    if (content_button) {
        // Only Corner and Custom draw steps. For the other kinds the button starts the row, and
        // same_line would pull it up beside whatever was drawn before.
        if (drew_steps) same_line();
        const bool is_custom = std::holds_alternative<show::Placement::Custom>(placement.value);
        clicked = button(txt::content_editor, true,
                         is_custom ? txt::content_editor_custom_hover : txt::content_editor_hover);
    }
    return clicked;
}

bool placement_editor_rows(const std::string& prefix, show::Placement& placement, bool content_button) {
    // The size buttons have fixed IDs, so the prefix keeps two editors in one window from sharing
    // them. The pop below must be reached on every path.
    ImGui::PushID(prefix.c_str());
    placement_kind_row(prefix, placement);
    const bool sized = std::holds_alternative<show::Placement::Corner>(placement.value) ||
                       std::holds_alternative<show::Placement::Custom>(placement.value);
    bool clicked = false;
    if (sized || content_button) clicked = placement_size_row(placement, content_button);
    ImGui::PopID();
    return clicked;
}

void labelled_control_row(const std::string& text_label, float control_width,
                          const std::function<void()>& control) {
    const float w = ImGui::GetContentRegionAvail().x;
    // NaN asks for the full 60% share, and a given width is capped at that share. With 300
    // available, NaN gives the control 180 and the label 120; a width of 100 gives 100 and 200; a
    // width of 250 is cut to 180.
    const float control_w = std::isnan(control_width) ? 0.6f * w : std::min(control_width, 0.6f * w);
    const float label_w = std::max(w - control_w, 0.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // ImGui reads a child width of 0 as all the remaining space, hence the minimum of 1.
    ImGui::BeginChild(("##label_" + text_label).c_str(), ImVec2(std::max(label_w, 1.0f), 26), false,
                      ImGuiWindowFlags_NoScrollbar);
    label(text_label);
    ImGui::EndChild();
    // Sets the position by hand so the control starts exactly where the label ends, without the
    // usual item spacing.
    ImGui::SetCursorScreenPos(ImVec2(at.x + label_w, at.y));
    ImGui::BeginChild(("##control_" + text_label).c_str(), ImVec2(std::max(control_w, 1.0f), 26), false,
                      ImGuiWindowFlags_NoScrollbar);
    if (control) control();
    ImGui::EndChild();
}

}  // namespace app::ui
