#include "app/ui/table_cells.h"

#include "app/ui/text_fit.h"
#include "app/ui/widgets.h"
#include "app/ui/media_table.h"

#include <imgui_internal.h>

#include <cmath>

namespace app::ui {

void show_list_header(const std::string& label, library::ShowListColumn column, library::ShowListColumn& current,
                      bool& descending) {
    if (!bulk_media_window::sort_header_label(label, current == column, descending, false)) return;
    library::SortState<library::ShowListColumn> sort{current, descending};
    sort.click(column);
    current = sort.column;
    descending = sort.descending;
}

TickAllLook tick_all_look(bool every, bool some) { return {every, some && !every}; }

void tick_all_cell(bool every, bool some, std::optional<bool>& request) {
    const TickAllLook look = tick_all_look(every, some);
    const char* hover = "Tick every file listed";
    bool value = look.ticked;
    if (look.mixed) ImGui::PushItemFlag(ImGuiItemFlags_MixedValue, true);
    bool changed = ImGui::Checkbox("##tick_all", &value);
    record_drawn_item({"checkbox", "tick_all", true, hover, look.mixed ? "mixed" : "", look.ticked});
    if (look.mixed) ImGui::PopItemFlag();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    if (recorded_press("tick_all")) value = !look.ticked, changed = true;
    if (changed) request = value;
}

void header_label(const std::string& label) {
    ImGui::TableHeader(label.c_str());
    record_drawn_item({"header", label, true, ""});
}

void header_label(const std::string& label, const char* hover) {
    ImGui::TableHeader(label.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    record_drawn_item({"header", label, true, hover});
}

void text_cell(const std::string& text, std::optional<ImVec4> colour) {
    if (colour) ImGui::TextColored(*colour, "%s", text.c_str());
    else ImGui::TextUnformatted(text.c_str());
}

void elided_cell(const std::string& text, fonts::TextStyle style, std::optional<ImVec4> colour, bool hover_whole) {
    ImFont* font = fonts::font(style);
    if (font) ImGui::PushFont(font);
    const std::string shown = elide_to_width(text, ImGui::GetContentRegionAvail().x, measure_with(font));
    if (colour) ImGui::TextColored(*colour, "%s", shown.c_str());
    else ImGui::TextUnformatted(shown.c_str());
    if (font) ImGui::PopFont();
    if (hover_whole && shown != text && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text.c_str());
}

void check_cell(bool set, ImVec4 colour) {
    if (set) ImGui::TextColored(colour, "✓");
}

Rgba8 site_mark_colour(Rgba8 colour, bool active) {
    if (active) return colour;
    for (auto& channel : colour) channel = static_cast<std::uint8_t>(std::lround(channel * 0.45));
    return colour;
}

Rgba8 opaque(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            255};
}

void site_cell(const SiteCell& cell) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    if (cell.icon) {
        ImGui::Image(cell.icon, ImVec2(14, 14));
    } else {
        // The dot's place is as tall as the name, so the two sit on one line.
        const float line = ImGui::GetTextLineHeight();
        ImGui::Dummy(ImVec2(10, line));
        const Rgba8 c = site_mark_colour(cell.colour, cell.active);
        ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 5, at.y + line / 2), 4,
                                                    IM_COL32(c[0], c[1], c[2], c[3]));
    }
    ImGui::SameLine();
    const std::string name = elide_to_width(cell.name, ImGui::GetContentRegionAvail().x, measure_with(nullptr));
    ImGui::TextColored(cell.active ? ImGui::GetStyleColorVec4(ImGuiCol_Text) : cell.muted, "%s", name.c_str());
}

namespace {

ImVec4 usage_badge_colour(std::uint8_t state) {
    const auto rgb = [](int r, int g, int b) { return ImVec4(r / 255.f, g / 255.f, b / 255.f, 1.f); };
    return state == 2 ? rgb(243, 139, 168) : state == 1 ? rgb(166, 227, 161) : rgb(166, 173, 200);
}

}  // namespace

bool usage_badge_body(const UsageBadge& badge) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(at.x + 4, at.y + ImGui::GetTextLineHeight() / 2), 3.5f,
                                                ImGui::GetColorU32(usage_badge_colour(badge.state)));
    ImGui::Dummy(ImVec2(8, 8));
    ImGui::SameLine(0, 4);
    if (!badge.opens) {
        text(badge.short_text, std::nullopt, fonts::TextStyle::Body, badge.long_text.c_str());
        return false;
    }
    const std::string hover = badge.long_text + " · click to open it";
    return selectable(badge.short_text + "##use", ImVec4(137 / 255.f, 180 / 255.f, 250 / 255.f, 1.f), false,
                      hover.c_str());
}

}  // namespace app::ui
