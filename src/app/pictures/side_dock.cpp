#include "app/pictures/side_dock.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

// However the divider is dragged, neither pane gets narrower than this.
constexpr float pane_floor = 120;

}  // namespace

float dragged_properties_share(float properties_width, float drag, float total) {
    if (!(total > 0)) return min_properties_share;
    return std::clamp((properties_width + drag) / total, min_properties_share, max_properties_share);
}

DockState layout_side_dock(float width, float share, bool editors, bool properties_first, bool expanded, bool floating) {
    DockState out;
    out.width = width;
    out.floating = floating;
    out.expanded = expanded;
    const float content = std::max(0.0f, width - 16);
    const bool two = editors && content >= 2 * min_pane_width + 8;
    out.compact = editors && !two;
    if (out.compact) {
        out.properties = properties_first;
        out.library = !properties_first;
    } else {
        out.properties = editors;
        out.library = true;
    }
    // The audio outputs take their room only when every other pane keeps its minimum.
    const float others = (out.properties && out.library ? 2 * min_pane_width + 8 : min_pane_width);
    out.audio = expanded && content >= others + 8 + audio_pane_width;
    const float room = content - (out.audio ? audio_pane_width + 8 : 0);
    if (out.audio) out.audio_width = audio_pane_width;
    if (out.properties && out.library) {
        const float s = std::clamp(share, min_properties_share, max_properties_share);
        out.properties_width = std::clamp(s * content, pane_floor, room - 8 - pane_floor);
        out.library_width = room - 8 - out.properties_width;
    } else if (out.properties) {
        out.properties_width = room;
    } else {
        out.library_width = room;
    }
    return out;
}

std::optional<std::string> dock_debug_line(const DockState& s, bool switched_on, DockKeep& keep,
                                           std::chrono::steady_clock::time_point now) {
    if (!switched_on) return std::nullopt;
    if (keep.debug_at && now - *keep.debug_at < std::chrono::seconds(1)) return std::nullopt;
    keep.debug_at = now;
    return fmt::format("dock: total={:.0f} left={:.0f} right={:.0f} audio={:.0f} properties={} library={} floating={} "
                       "compact={} expanded={}",
                       s.width, s.properties_width, s.library_width, s.audio_width, s.properties, s.library, s.floating,
                       s.compact, s.expanded);
}

namespace {

// A divider's line through its middle, in the toolkit's stroke for its state; the resize cursor
// while it is hovered or held.
void divider_line(float mid, float top, float bottom, bool active, bool hovered) {
    if (active || hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    const ImU32 stroke = ImGui::GetColorU32(active ? ImGuiCol_SeparatorActive
                                                   : hovered ? ImGuiCol_SeparatorHovered : ImGuiCol_Separator);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(mid, top), ImVec2(mid, bottom), stroke, 1);
}

// A pane's frame (fill 17,17,27, outline 60,60,60, radius 6) and its body 8 points inside,
// clipped to the pane.
void dock_pane(const char* id, ImVec2 min, ImVec2 max, float inset_min, float inset_max,
               const std::function<void()>& body) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, IM_COL32(17, 17, 27, 255), 6);
    draw->AddRect(min, max, IM_COL32(60, 60, 60, 255), 6, 0, 1);
    ImGui::SetCursorScreenPos(ImVec2(min.x + inset_min, min.y + inset_min));
    const ImVec2 size(std::max(1.0f, max.x - min.x - inset_min - inset_max),
                      std::max(1.0f, max.y - min.y - inset_min - inset_max));
    ImGui::BeginChild(id, size, false, ImGuiWindowFlags_NoBackground);
    if (body) body();
    ImGui::EndChild();
}

}  // namespace

void side_dock_body(DockKeep& keep, const DockState& state, const DockBodies& bodies) {
    keep.floats = state.floating;
    if (!state.library) keep.library_rect.reset();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float height = std::max(1.0f, ImGui::GetContentRegionAvail().y);
    const float total = std::max(0.0f, state.width - 16);
    float x = start.x;
    // Each pane at the cursor, the dock's height, its tour anchor noted; the cursor moves past it.
    const auto pane = [&](const char* name, float width, float inset, const std::function<void()>& body) {
        const ImVec2 min(x, start.y), max(x + width, start.y + height);
        ui::record_item({"pane", name});
        if (bodies.anchor) bodies.anchor(name, min, max);
        dock_pane(fmt::format("##dock_{}", name).c_str(), min, max, inset, 8, body);
        x = max.x + 8;
        return std::array<float, 4>{min.x, min.y, max.x, max.y};
    };
    if (state.properties) pane("properties", state.properties_width, 8, bodies.properties);
    if (state.library) keep.library_rect = pane("library", state.library_width, 8, bodies.library);
    if (state.audio) pane("audio_out", state.audio_width, 3, bodies.audio);
    if (state.properties && state.library) {
        // The divider fills the gap after the properties pane; a drag moves the share.
        ImGui::SetCursorScreenPos(ImVec2(start.x + state.properties_width, start.y));
        ImGui::InvisibleButton("##dock_divider", ImVec2(8, height));
        const bool active = ImGui::IsItemActive();
        const bool hovered = ImGui::IsItemHovered();
        ui::DrawnItem item{"divider", "dock divider"};
        item.value = fmt::format("{:.2f}", keep.properties_share);
        ui::record_drawn_item(item);
        if (active) {
            const float drag = ImGui::GetIO().MouseDelta.x;
            if (drag != 0) keep.properties_share = dragged_properties_share(state.properties_width, drag, total);
        }
        divider_line(start.x + state.properties_width + 4, start.y, start.y + height, active, hovered);
    }
    // The cursor ends under the dock, so the surrounding area knows its extent.
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + height));
    ImGui::Dummy(ImVec2(total, 0));
}

float side_column_divider(ImVec2 min, ImVec2 max) {
    if (!(max.x > min.x) || !(max.y > min.y)) return 0;
    const ImVec2 back = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(min);
    ImGui::InvisibleButton("##side_column_divider", ImVec2(max.x - min.x, max.y - min.y));
    const bool active = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    ui::record_drawn_item({"divider", "side column edge"});
    // Only while it is held or pointed at: the gap looks as it always did.
    if (active || hovered) divider_line((min.x + max.x) / 2, min.y, max.y, active, hovered);
    ImGui::SetCursorScreenPos(back);
    return active ? ImGui::GetIO().MouseDelta.x : 0.0f;
}

}  // namespace app
