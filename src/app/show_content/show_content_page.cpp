/*
 * Draws the page from the layers down to single shot rows and notes each click in
 * ShowContentResults, leaving the layers as they are. The caller hands those results to
 * apply_show_content once drawing is over, which turns them into calls on its three callbacks. The
 * results hold layer and shot positions as drawn, so they must be applied before the show changes
 * otherwise. The open add row is the one state edited during drawing: its label is typed in place,
 * and Cancel closes it at once.
 */
#include "app/show_content/show_content_page.h"

#include "app/ui/properties_tabs.h"
#include "app/show/layout_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <functional>

namespace app {

namespace {

// The placeholder marker and the tick both fill this size, which lines up the two kinds of row.
const ImVec2 content_keep_cell{22, 18};

void show_content_intro() {
    ui::text("Tick what comes back every show.");
    ImGui::SameLine();
    ui::text("?", ImGui::GetStyle().Colors[ImGuiCol_TextDisabled], fonts::TextStyle::Body,
             "The intro, the standing background loop, the title template — anything you set up once and use every "
             "time. Leave this episode's one-offs unticked; File → Clear This Show's Content then clears them and "
             "keeps the rest.\n\nA placeholder is a labelled empty slot for content that arrives fresh each show. It "
             "shows its own label on screen, so the spot is visible before you have the content.");
}

void placeholder_add_marker() {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Text put on the draw list takes no room in the layout, so this reserves the cell. It is also
    // the item that the caller's IsItemHovered tests.
    ImGui::Dummy(content_keep_cell);
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 3, at.y), ImGui::GetColorU32(ImGuiCol_Text), "▣");
}

void shot_keep_cell(const Shot& shot, std::size_t layer, std::size_t index, ShowContentResults& results) {
    // A placeholder gets a marker and no checkbox, so its row never adds to keep_changes.
    if (shot.is_placeholder) {
        placeholder_add_marker();
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("A placeholder — always kept");
        ui::record_item({"text", "▣", true, "A placeholder — always kept"});
        return;
    }
    // The shot is const: the checkbox flips this copy, and the new value leaves through the
    // results.
    bool keep = shot.recurring;
    // Both positions go into the id, so shots with equal names stay apart: layer 2, shot 0 gives
    // "##keep_2_0".
    const std::string id = fmt::format("##keep_{}_{}", layer, index);
    const float start = ImGui::GetCursorPosX();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(1, 1));
    bool clicked = ImGui::Checkbox(id.c_str(), &keep);
    ImGui::PopStyleVar();
    // The cell keeps its width, so every row's kind label starts at the same place.
    ImGui::SameLine(0, 0);
    // Fills what the checkbox left of the cell: a box 17 wide gets a filler of 5, and one wider
    // than 22 gets 0, not a negative width.
    ImGui::Dummy(ImVec2(std::max(0.0f, content_keep_cell.x - (ImGui::GetCursorPosX() - start)), content_keep_cell.y));
    const std::string label = fmt::format("keep {}", shot.name);
    ui::record_item({"checkbox", label, true, "", {}, shot.recurring});
    // A recorded press doesn't pass through the checkbox, so the flipped value is worked out here
    // from the shot.
    if (ui::recorded_press(label)) {
        clicked = true;
        keep = !shot.recurring;
    }
    if (clicked) results.keep_changes.emplace_back(layer, index, keep);
}

void shot_content_name(const Shot& shot, const std::function<std::string(const std::string&)>& shown_path) {
    // The font set has no italic face: a placeholder's label is set apart by its colour instead.
    const std::string hover = shown_path(shot.source_ref);
    const auto colour = shot.is_placeholder ? std::optional(ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]) : std::nullopt;
    // A shot without a source passes null, not an empty hover text.
    ui::text(shot.name, colour, fonts::TextStyle::Body, hover.empty() ? nullptr : hover.c_str());
}

void shot_content_middle(const Shot& shot, std::size_t layer, std::size_t index, ShowContentResults& results) {
    if (shot.is_placeholder) {
        // The button's label is the same in every row, so the id tells the rows apart: layer 2,
        // shot 3 gives 200003. This holds while a layer has fewer than 100000 shots.
        ImGui::PushID(static_cast<int>(layer * 100000 + index));
        // Only noted, because the loop in layer_content_group is still going through this layer's
        // shots.
        if (ui::button("✕##remove_placeholder", true, "Remove this placeholder")) results.remove_placeholder = {{layer, index}};
        ImGui::PopID();
        ImGui::SameLine();
    }
    ui::weak_text(shot.is_placeholder ? std::string("Placeholder") : std::string(source_type_label(shot.source_type)));
}

void shot_content_row(const Shot& shot, std::size_t layer, std::size_t index,
                      const std::function<std::string(const std::string&)>& shown_path, ShowContentResults& results) {
    shot_keep_cell(shot, layer, index, results);
    ImGui::SameLine();
    shot_content_middle(shot, layer, index, results);
    ImGui::SameLine();
    shot_content_name(shot, shown_path);
}

void placeholder_add_controls(std::string& label, ShowContentResults& results,
                              std::optional<std::pair<std::size_t, std::string>>& new_placeholder) {
    // Cancel is held until the end: `label` refers to the string inside new_placeholder, so a
    // reset here would leave the text field below with a dangling reference.
    bool cancel = ui::button("Cancel");
    ImGui::SameLine();
    if (ui::button("Add")) results.commit_placeholder = true;
    ImGui::SameLine();
    // The field keeps the keyboard, except while a click on Cancel or Add is under way.
    if (!ImGui::IsAnyItemActive() && !ImGui::IsMouseDown(ImGuiMouseButton_Left)) ImGui::SetKeyboardFocusHere();
    ui::text_field("Placeholder label", label, ImGui::GetContentRegionAvail().x, "What goes here? e.g. Today's guest");
    // The field also deactivates when the operator clicks elsewhere, so Enter is checked too;
    // losing focus alone adds nothing.
    if (ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) results.commit_placeholder = true;
    if (ui::recorded_press("Enter")) results.commit_placeholder = true;
    // With the row closed, apply_show_content ignores a commit noted in the same frame.
    if (cancel) new_placeholder.reset();
}

// new_placeholder must hold a value, as it is dereferenced unchecked; layer_content_group calls
// this only for the layer whose add row is open.
void placeholder_add_row(std::optional<std::pair<std::size_t, std::string>>& new_placeholder, ShowContentResults& results) {
    placeholder_add_marker();
    ImGui::SameLine();
    placeholder_add_controls(new_placeholder->second, results, new_placeholder);
}

void layer_content_header(const Layer& layer, std::size_t index, bool add_row_open, ShowContentResults& results) {
    // The number is the position among all layers, listed or not, counted from 1: an unnamed layer
    // at index 2 reads "Row 3".
    const std::string name = layer.name ? *layer.name : fmt::format("Row {}", index + 1);
    ui::text(name, std::nullopt, fonts::TextStyle::Button);
    if (add_row_open) return;  // the button is hidden while its add row is open
    ImGui::SameLine();
    placeholder_button(add_row_open, name, index, results.start_placeholder);
}

void layer_content_group(const Layer& layer, std::size_t index,
                         std::optional<std::pair<std::size_t, std::string>>& new_placeholder,
                         const std::function<std::string(const std::string&)>& shown_path, ShowContentResults& results) {
    ImGui::PushID(static_cast<int>(index));
    // Read before the group is drawn, while the cursor is still at the left edge, so position plus
    // available width gives the right edge on screen.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    ImGui::BeginGroup();
    // new_placeholder holds a single layer, so at most one group shows an add row.
    const bool add_row_open = new_placeholder && new_placeholder->first == index;
    layer_content_header(layer, index, add_row_open, results);
    for (std::size_t s = 0; s < layer.shots.size(); ++s) shot_content_row(layer.shots[s], index, s, shown_path, results);
    if (add_row_open) placeholder_add_row(new_placeholder, results);
    // Closing the group makes its rows one item, so the rectangle read next encloses them all.
    ImGui::EndGroup();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // The frame lies 4 outside the rows on the left, top and bottom; the indent and spacer in
    // show_content_layers leave room for it. On the right it reaches at least to the page's edge
    // less 4, so short groups are as wide as the others.
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - 4, min.y - 4), ImVec2(std::max(max.x, right - 4), max.y + 4),
                                        ImGui::GetColorU32(ImGuiCol_Border), 4);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PopID();
}

void show_content_layers(std::span<const Layer> layers, std::optional<std::pair<std::size_t, std::string>>& new_placeholder,
                         const std::function<std::string(const std::string&)>& shown_path, ShowContentResults& results) {
    // As tall as the groups, 430 at most.
    const float line = ImGui::GetFrameHeightWithSpacing();
    // Each listed layer adds a line for its heading, one per shot and one for an open add row,
    // plus the gap below it. With lines of 27 and a spacing of 4, one layer of 3 shots makes 8 + 4
    // × 27 + 4 + 8 = 128, or 155 with its add row open. A new line in layer_content_group must be
    // counted here too.
    float height = 8;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (listed_in_show_content(layers[i]))
            height += line * static_cast<float>(layers[i].shots.size() + 1 +
                                                (new_placeholder && new_placeholder->first == i ? 1 : 0)) +
                      ImGui::GetStyle().ItemSpacing.y + 8;
    if (ImGui::BeginChild("show_content_layers", ImVec2(0, std::min(430.0f, height)), false)) {
        ImGui::Indent(4);
        ImGui::Dummy(ImVec2(0, 4));
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (listed_in_show_content(layers[i])) layer_content_group(layers[i], i, new_placeholder, shown_path, results);
        ImGui::Unindent(4);
    }
    // ImGui needs EndChild even when BeginChild returned false.
    ImGui::EndChild();
}

}  // namespace

// A role keeps an empty layer listed, so its heading can still offer the add button. The height
// sum and the drawing loop both ask this, which keeps them in step.
bool listed_in_show_content(const Layer& layer) { return !layer.shots.empty() || layer.role.has_value(); }

std::string show_content_count_line(std::span<const Layer> layers) {
    std::size_t marked = 0, all = 0, placeholders = 0;
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots) {
            // Placeholders count in the total but not as marked, whatever their recurring flag
            // says. Five shots, two of them ticked and one a placeholder, read "2 of 5 marked for
            // every show · 1 placeholder waiting".
            ++all;
            if (shot.is_placeholder)
                ++placeholders;
            else if (shot.recurring)
                ++marked;
        }
    return fmt::format("{} of {} marked for every show · {} placeholder{} waiting", marked, all, placeholders,
                       placeholders == 1 ? "" : "s");
}

void show_content_page(std::span<const Layer> layers, std::optional<std::pair<std::size_t, std::string>>& new_placeholder,
                       const std::function<std::string(const std::string&)>& shown_path, ShowContentResults& results) {
    show_content_intro();
    ui::separator(6);
    // Roles don't count here: without a single shot the page ends at the text below, with no
    // groups and no count line.
    const bool any_shot = std::any_of(layers.begin(), layers.end(), [](const Layer& l) { return !l.shots.empty(); });
    if (!any_shot) {
        ui::text("This show has no shots yet.");
        return;
    }
    show_content_layers(layers, new_placeholder, shown_path, results);
    ui::separator(6);
    ui::text(show_content_count_line(layers));
}

void apply_show_content(std::span<const Layer> layers, std::optional<std::pair<std::size_t, std::string>>& new_placeholder,
                        const ShowContentResults& results,
                        const std::function<void(std::size_t, std::size_t, bool)>& keep,
                        const std::function<void(std::size_t, const std::string&)>& add,
                        const std::function<void(std::size_t, std::size_t)>& remove) {
    // Ticks go before the removal, since taking out shot 1 would turn shot 2 into shot 1 and a
    // later tick would land on the wrong one.
    for (const auto& [layer, shot, kept] : results.keep_changes)
        if (layer < layers.size() && shot < layers[layer].shots.size()) keep(layer, shot, kept);
    // Opening a row replaces the one open in another layer, along with the label typed there.
    if (results.start_placeholder) new_placeholder = {{*results.start_placeholder, std::string()}};
    if (results.commit_placeholder && new_placeholder) {
        // The exchange closes the add row and moves its contents out before `add` runs, so one
        // commit adds one placeholder.
        const auto [layer, label] = *std::exchange(new_placeholder, std::nullopt);
        add(layer, label);  // nothing for a blank label or a layer that is gone
    }
    if (const auto& at = results.remove_placeholder)
        if (at->first < layers.size() && at->second < layers[at->first].shots.size()) remove(at->first, at->second);
}

}  // namespace app
