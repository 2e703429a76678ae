/*
 * Sets column widths and draws dividers, headers and small cells for media tables in immediate
 * mode. A table's widths start in the window's state storage as the resizable part, are fitted to
 * the available room with the rest of the plan, and then declare the columns. The dividers take
 * that full fitted list back, cut the resizable part out by position and return it after a change.
 * Nothing here saves that result, so a drag lasts beyond the frame when the caller passes it to
 * the storing function. Storage keys depend on the current window and id stack, so reading and
 * storing must happen under the same ones.
 */
#include "app/ui/media_table.h"
#include "library/sort_columns.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <numeric>

namespace bulk_media_window {

namespace {

// Takes channels from 0 to 255 and divides by a float, since an integer division would turn
// everything below 255 into 0.
ImVec4 badge_rgb(int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

// The text must match exactly, case included; an unlisted ratio such as "5:4" falls through to the
// last colour.
ImVec4 badge_colour(const std::string& text) {
    if (text == "16:9" || text == "21:9" || text == "16:10" || text == "2:1" || text == "2.39:1") return badge_rgb(137, 180, 250);
    if (text == "9:16" || text == "3:4" || text == "2:3") return badge_rgb(203, 166, 247);
    if (text == "1:1") return badge_rgb(166, 227, 161);
    if (text == "4:3" || text == "3:2") return badge_rgb(250, 179, 135);
    if (text == "Text") return badge_rgb(245, 194, 231);
    if (text == "Banner") return badge_rgb(148, 226, 213);
    return badge_rgb(127, 132, 156);
}

// A table without borders pads each cell by the style's cell padding on both sides.
float column_spacing() { return ImGui::GetStyle().CellPadding.x * 2; }

// The float start value matters: with a plain 0 the sum would be kept as an int and lose its
// fraction at each step.
float total_width(const std::vector<float>& widths) { return std::accumulate(widths.begin(), widths.end(), 0.0f); }

// The toolkit's memory of a table's dragged widths: a count under the id, a width under each index.
ImGuiID width_key(const std::string& id, std::size_t index) { return ImGui::GetID(fmt::format("{}#{}", id, index).c_str()); }

// Without a stored count the -1 skips the loop, and the empty result makes fit_columns fall back
// to the defaults.
std::vector<float> stored_widths(const std::string& id) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const int count = storage->GetInt(ImGui::GetID(id.c_str()), -1);
    std::vector<float> widths;
    for (int i = 0; i < count; ++i) widths.push_back(storage->GetFloat(width_key(id, static_cast<std::size_t>(i))));
    return widths;
}

}  // namespace

// The count bounds what is read back, so after storing a shorter list the leftover widths at
// higher indexes are ignored.
void store_column_widths(const std::string& id, const std::vector<float>& widths) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    storage->SetInt(ImGui::GetID(id.c_str()), static_cast<int>(widths.size()));
    for (std::size_t i = 0; i < widths.size(); ++i) storage->SetFloat(width_key(id, i), widths[i]);
}

// Example: leading 40, flexible minimum 100, resizable 80 and 60 with minimums 50 and 40, trailing
// 30, spacing 10, scrollbar 14 and 330 available. The fixed part is 40 + 30 + 4 × 10 + 14 = 124
// and the excess 124 + 100 + 140 − 330 = 34. The last resizable column gives 20, the one before it
// 14, and the result is 40, 100, 66, 40, 30.
std::vector<float> fit_columns(const ColumnPlan& plan, const std::vector<float>& resizable, float available,
                               float spacing, float scrollbar) {
    // Widths stored for a different number of columns can't be matched to the plan, so they are
    // dropped as a whole. From here on `middle` has the length of the defaults, and `minimums`
    // must have at least as many entries.
    std::vector<float> middle = resizable.size() == plan.defaults.size() ? resizable : plan.defaults;
    for (std::size_t i = 0; i < middle.size(); ++i) middle[i] = std::max(middle[i], plan.minimums[i]);
    // The 1 is the flexible column, which also keeps `count - 1` from wrapping when the other
    // lists are empty.
    const std::size_t count = plan.leading.size() + 1 + middle.size() + plan.trailing.size();
    const float fixed = total_width(plan.leading) + total_width(plan.trailing) + spacing * static_cast<float>(count - 1) + scrollbar;
    float excess = fixed + plan.flexible_min + total_width(middle) - available;
    // The test looks at `i` before lowering it, so the unsigned index reaches 0 without wrapping.
    // Excess left after the last column stays: the widths then add up to more than `available`.
    for (std::size_t i = middle.size(); i-- > 0 && excess > 0;) {
        const float give = std::min(excess, middle[i] - plan.minimums[i]);
        middle[i] -= give;
        excess -= give;
    }
    std::vector<float> widths = plan.leading;
    // With room to spare, the flexible column takes all of it.
    widths.push_back(std::max(plan.flexible_min, available - fixed - total_width(middle)));
    widths.insert(widths.end(), middle.begin(), middle.end());
    widths.insert(widths.end(), plan.trailing.begin(), plan.trailing.end());
    return widths;
}

// The squeezed widths aren't written back to storage, so dragged widths return when the panel
// grows again.
std::vector<float> column_widths(const std::string& id, const ColumnPlan& plan) {
    auto widths = fit_columns(plan, stored_widths(id), ImGui::GetContentRegionAvail().x, column_spacing(),
                              ImGui::GetStyle().ScrollbarSize);
    std::string shown;
    for (const float width : widths) shown += fmt::format("{}{:.0f}", shown.empty() ? "" : " ", width);
    app::ui::record_item({"columns", id, true, "", shown, false});
    return widths;
}

// Belongs between BeginTable and the table's first row, as ImGui requires; extra entries in the
// longer list are ignored.
void exact_columns(const std::vector<std::string>& names, const std::vector<float>& widths) {
    for (std::size_t i = 0; i < names.size() && i < widths.size(); ++i)
        ImGui::TableSetupColumn(names[i].c_str(), ImGuiTableColumnFlags_WidthFixed | ImGuiTableColumnFlags_NoResize,
                                widths[i]);
}

// `widths` must be the full list in plan order, as fit_columns returns it, because the resizable
// part is cut out by index.
std::optional<std::vector<float>> column_dividers(const ColumnPlan& plan, const std::vector<float>& widths,
                                                 const ImVec2& top_left, float height) {
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    const std::size_t first = plan.leading.size() + 1;
    const float spacing = column_spacing();
    std::vector<float> resizable(widths.begin() + static_cast<std::ptrdiff_t>(first),
                                 widths.begin() + static_cast<std::ptrdiff_t>(first + plan.defaults.size()));
    // How far a column may grow in this frame before the flexible one would fall below its
    // minimum.
    const float flexible_room = widths[plan.leading.size()] - plan.flexible_min;
    // Drawn inside the table (over its header and rows), not clipped to the cell it ends in.
    ImGui::PushClipRect(top_left, ImVec2(top_left.x + total_width(widths) + spacing * static_cast<float>(widths.size()), top_left.y + height),
                        false);
    bool changed = false;
    float right = top_left.x;
    // Moves to the start of the first resizable column, past the leading ones and the flexible
    // one.
    for (std::size_t i = 0; i < first; ++i) right += widths[i] + spacing;
    ImGui::PushID("divider");
    for (std::size_t i = 0; i < resizable.size(); ++i) {
        right += resizable[i] + spacing;
        // The grip sits in the gap after the column.
        const float x = right - spacing / 2;
        // The grip is 6 wide and starts 3 to the left, so it is centred on the line.
        ImGui::SetCursorScreenPos(ImVec2(x - 3, top_left.y));
        ImGui::PushID(static_cast<int>(i));
        // ImGui asserts on a button of zero size, hence at least 1 for a table without height. The
        // pushed index keeps the equal "##grip" labels apart.
        ImGui::InvisibleButton("##grip", ImVec2(6, std::max(1.0f, height)));
        app::ui::record_item({"divider", fmt::format("divider {}", first + i), true, "",
                              fmt::format("{:.0f},{:.0f}", x, top_left.y + height / 2), false});
        const bool hovered = ImGui::IsItemHovered(), active = ImGui::IsItemActive();
        if (hovered || active) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
            ImGui::GetWindowDrawList()->AddLine(ImVec2(x, top_left.y), ImVec2(x, top_left.y + height),
                                                ImGui::GetColorU32(active ? ImGuiCol_SeparatorActive : ImGuiCol_SeparatorHovered));
        }
        // Tested before the drag, so mouse movement during the double-click doesn't alter the
        // restored defaults.
        if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            resizable = plan.defaults;
            changed = true;
        } else if (active && ImGui::GetIO().MouseDelta.x != 0) {
            // The flexible column gives what a wider column takes, down to its own minimum.
            const float wanted = resizable[i] + ImGui::GetIO().MouseDelta.x;
            // A width of 80 with minimum 50 and 25 of flexible room, dragged by 40, stops at 105;
            // dragged by −50 it stops at 50. The inner max keeps the upper bound from falling
            // below the lower one, which std::clamp requires.
            resizable[i] = std::clamp(wanted, plan.minimums[i], std::max(plan.minimums[i], resizable[i] + flexible_room));
            changed = true;
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    ImGui::PopClipRect();
    // The grips moved the layout cursor, so it goes back to where the caller left it.
    ImGui::SetCursorScreenPos(cursor);
    if (!changed) return std::nullopt;
    return resizable;
}

bool sort_header_label(const std::string& label, bool current, bool descending, bool numeric) {
    const std::string text = library::sort_header_text(label, current, descending);
    const char* hover = "Sort by this column; click again to reverse";
    if (numeric) {
        // A label wider than its cell leaves no room and stays at the left edge.
        const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text.c_str()).x;
        if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
    }
    if (!current) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The explicit size limits the clickable area to the text instead of the cell's whole width.
    const bool clicked = ImGui::Selectable((text + "##sort" + label).c_str(), false, 0, ImGui::CalcTextSize(text.c_str()));
    if (!current) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    app::ui::record_item({"header", text, true, hover, "", current});
    return clicked || app::ui::recorded_press("sort:" + label);
}

// `current` and `descending` are both read and updated, and stay untouched without a click. The
// numbers are cast to MediaColumn, so they must be its values.
void sortable_header(const std::string& label, std::uint8_t column, bool numeric, std::uint8_t& current,
                     bool& descending) {
    if (!sort_header_label(label, current == column, descending, numeric)) return;
    library::SortState<library::MediaColumn> sort{static_cast<library::MediaColumn>(current), descending};
    sort.click(static_cast<library::MediaColumn>(column));
    current = static_cast<std::uint8_t>(sort.column);
    descending = sort.descending;
}

void dash_cell() {
    const char* dash = "—";
    const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(dash).x;
    // In a cell 60 wide, a dash of 12 starts 24 in; in a cell narrower than the dash it starts at
    // the left edge.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, room / 2));
    ImGui::TextDisabled("%s", dash);
}

void aspect_badge(const std::string& text) {
    const ImVec4 colour = badge_colour(text);
    const ImVec2 size = ImGui::CalcTextSize(text.c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec4 fill = colour;
    fill.w = 41 / 255.0f;
    // The fill goes first so that the text lies on top. It is 10 wider and 2 taller than the text,
    // which the offset of 5 and 1 below centres in it.
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x + 10, at.y + size.y + 2),
                                              ImGui::ColorConvertFloat4ToU32(fill), 4);
    ImGui::SetCursorScreenPos(ImVec2(at.x + 5, at.y + 1));
    ImGui::TextColored(colour, "%s", text.c_str());
}

const char* kind_emoji(media::MediaKind kind) {
    switch (kind) {
        case media::MediaKind::Video: return "🎬";
        case media::MediaKind::Audio: return "🎵";
        case media::MediaKind::Picture: return "🖼";
        case media::MediaKind::Text: return "📄";
    }
    // Reached for a value outside the four kinds. Without a default case, a compiler that warns
    // about unhandled enumerators points here when a kind is added.
    return "";
}

}  // namespace bulk_media_window
