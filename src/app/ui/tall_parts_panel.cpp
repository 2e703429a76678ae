/*
 * Draws the parts panel and the background colour row with ImGui, changing no show data itself
 * apart from the colour it is handed. The panel works on local copies of the rows' flags and
 * returns one TallPartEdit, which stays monostate when nothing is touched. Part names are also
 * noted with the recorder, and a recorded press on one takes the same path as a mouse click.
 */
#include "app/ui/tall_parts_panel.h"

#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

TallPartEdit portrait_add_parts_checkbox(const std::vector<TallPartRow>& rows,
                                         const std::optional<show::LayoutPart>& picked, bool new_parts_in_portrait) {
    TallPartEdit edit;
    ImGui::PushID("tall_parts");
    ImGui::PushItemWidth(260);
    text(rows.empty() ? "Click a group with something in it first."
                      : "In the tall picture · click a name to move only that one");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // The widget labels repeat from row to row, so the row's index keeps their ImGui ids
        // apart.
        ImGui::PushID(static_cast<int>(i));
        bool in = row.in_portrait;
        if (checkbox("##in_portrait", in, "In the portrait picture, or left out of it"))
            edit.value = TallPartEdit::SetInPortrait{row.part, in};
        ImGui::SameLine();
        const bool is_picked = picked && *picked == row.part;
        const std::string cut = cut_part_name(row.name);
        const std::string shown = is_picked ? fmt::format("🔒 {}", cut) : cut;
        // A name can be clicked only when its part is in the tall picture and holds something; the
        // tick box stays live, so an empty outline can still be taken out.
        const bool enabled = row.in_portrait && row.holds_something;
        const std::string hover =
            enabled ? fmt::format("{}\nClick: only this part moves in the tall picture, the others are locked. Click "
                                  "again to unlock.",
                                  row.name)
            : row.holds_something ? "Left out of the tall picture: tick it to bring it back."
                                  : "Nothing in this part yet. Unticked, its empty outline leaves the tall picture.";
        ImGui::BeginDisabled(!enabled);
        // The width is the text's own; with 0 the Selectable would take the rest of the line and
        // leave no room for the button beside it.
        bool clicked = ImGui::Selectable(fmt::format("{}##part_name", shown).c_str(), is_picked, 0,
                                         ImVec2(ImGui::CalcTextSize(shown.c_str()).x, 0));
        ImGui::EndDisabled();
        record_drawn_item({"text", shown, enabled, hover, {}, is_picked});
        // Without this flag a disabled name would show no tooltip, and the tooltip is what tells
        // why it is disabled.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
        if (enabled && recorded_press(shown)) clicked = true;
        // Clicking the picked name sends an empty Pick, which unpicks it.
        if (clicked && enabled) edit.value = TallPartEdit::Pick{is_picked ? std::nullopt : std::optional(row.part)};
        ImGui::SameLine();
        if (button("⟲##standard_place", row.own_place,
                   row.own_place ? "Back to its standard place in the tall picture" : "It is in its standard place."))
            edit.value = TallPartEdit::StandardPlace{row.part};
        ImGui::PopID();
    }
    if (!rows.empty()) {
        if (button("All", true, "Every part in the portrait picture")) edit.value = TallPartEdit::SetAllInPortrait{true};
        ImGui::SameLine();
        if (button("None", true, "Every part out of it: tick the ones you want"))
            edit.value = TallPartEdit::SetAllInPortrait{false};
        ImGui::SameLine();
        if (button("🔓 Unlock", picked.has_value(), picked ? "Every part moves again" : "No part is picked: every part moves."))
            edit.value = TallPartEdit::Pick{std::nullopt};
    }
    separator(6);
    bool setting = new_parts_in_portrait;
    if (checkbox("New parts start in portrait", setting,
                 "Ticked: a part you add is in the tall picture from the start, and you untick what crowds it. Unticked: "
                 "the tall picture stays as it is until you tick the part here."))
        edit.value = TallPartEdit::SetNewPartsInPortrait{setting};
    ImGui::PopItemWidth();
    ImGui::PopID();
    return edit;
}

void portrait_background_row(std::optional<show::Rgb>& background, bool tall_monitor_open, float canvas_w,
                             float canvas_h) {
    // Written as a negated comparison, so a square canvas or a NaN size draws nothing either.
    if (!tall_monitor_open || !(canvas_w > canvas_h)) return;
    ImGui::Dummy(ImVec2(0, 4));
    const char* hover = "The colour behind the 9:16 picture, where no part covers it. For the whole show. Black: none.";
    // No stored colour shows as black, and black chosen here goes back to no stored colour, so
    // this row never stores 0, 0, 0.
    show::Rgb colour = background.value_or(show::Rgb{0, 0, 0});
    if (color_button("##portrait_background", colour, hover))
        background = colour == show::Rgb{0, 0, 0} ? std::nullopt : std::optional(colour);
    ImGui::SameLine();
    label("▯ 9:16 fill", hover);
}

}  // namespace app::ui
