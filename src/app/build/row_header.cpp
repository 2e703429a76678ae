// A row card's header: its chip, name, group and kind, its buttons, and the row menu that
// renames the layer, sets its group and colour, brings it to the front and deletes it.
#include "app/build/rows_list.h"

#include "app/build/auto_advance_row.h"
#include "app/build/group_row.h"
#include "show_records/live/row_groups.h"
#include "app/ui/painted.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>

namespace app::ui {

namespace {

ImU32 header_u32(show::Rgb c, std::uint8_t alpha = 255) { return IM_COL32(c[0], c[1], c[2], alpha); }

// The "Color:" line: the palette's swatches and "None".
void layer_colour_picker(const Layer& layer, std::size_t row, RowsPanelRequests& requests) {
    text("Color:");
    auto* draw = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < row_palette.size(); ++i) {
        const auto& entry = row_palette[i];
        ImGui::SameLine(0, 3);
        // Taken before the button moves the cursor, because the swatch is painted from this corner
        // afterwards.
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const std::string label(entry.name);
        // The swatches share one button label, so the index is what keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(i));
        bool clicked = ImGui::InvisibleButton("##swatch", ImVec2(16, 16));
        ImGui::PopID();
        record_drawn_item({"swatch", label, true, label});
        // A press recorded under the colour's name counts the same as a mouse click.
        if (recorded_press(label)) clicked = true;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", label.c_str());
        draw->AddRectFilled(at, ImVec2(at.x + 16, at.y + 16), header_u32(entry.rgb), 3);
        // The ring marks the current colour and sits 1.5 px outside the 16 px swatch: for a swatch
        // from x = 100 to 116 it runs from 98.5 to 117.5. That stays within the 3 px gap, as the
        // next swatch starts at 119.
        if (layer.color == entry.rgb)
            draw->AddRect(ImVec2(at.x - 1.5f, at.y - 1.5f), ImVec2(at.x + 17.5f, at.y + 17.5f), IM_COL32_WHITE, 3, 0, 1.5f);
        if (clicked) requests.set_layer_color = {{row, entry.rgb}};
    }
    ImGui::SameLine(0, 3);
    // A request holding an empty colour means "remove the colour", while no request at all means
    // "leave it as it is".
    if (selectable("None##colour_none", std::nullopt, !layer.color.has_value())) requests.set_layer_color = {{row, std::nullopt}};
}

// Draws the popup's contents. The layer is only read here; each edit goes out as a request with
// the row's index, so the model does not change while the menu is being drawn.
void row_menu(const RowCard& card, RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    const auto& layer = model.layers[card.row];
    // An invisible item that keeps the popup at least 160 px wide.
    ImGui::Dummy(ImVec2(160, 0));
    text("Name:");
    ImGui::SameLine();
    // The field edits a copy, and the new name leaves as a request when the field reports a
    // change.
    std::string name(layer.name_text());
    if (text_field("Name:", name, 180)) requests.rename_layer = {{card.row, name}};
    if (auto group = group_row(layer.group)) requests.set_layer_group = {{card.row, std::move(*group)}};
    if (layer.auto_advance && !layer.badge) {
        text("Auto-advance:");
        auto_advance_row(card.row, layer, layer.group.has_value(), requests);
    }
    if (!card.plain) {
        layer_colour_picker(layer, card.row, requests);
        separator(6);
        if (button("⬆ Bring to Front", true, "Render above every other layer, e.g. for a lower third over a guest grid")) {
            requests.raise_layer = card.row;
            ImGui::CloseCurrentPopup();
        }
    }
    // With a single layer left the button is not drawn at all, so the menu cannot delete the last
    // one.
    if (model.layers.size() > 1 && button("✕ Delete Layer")) {
        requests.delete_layer = card.row;
        ImGui::CloseCurrentPopup();
    }
}

// The row's buttons: the menu, auto-advance, clear and empty (a badge row: its chip and the
// switch for every badge).
void row_buttons(const RowCard& card, const std::string& chip, ImVec4 chip_colour, RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    const auto& layer = model.layers[card.row];
    // True for a row that has a group but no shots of its own; it picks the wording of the hover
    // texts. Inside this function the name hides the group_row function that the menu calls.
    const bool group_row = layer.group.has_value() && layer.shots.empty();
    bool first = true;
    // Call this before each item: it puts the item on the same line as the one before, and does
    // nothing for the first. Which item comes first depends on the row's kind and fold state.
    auto next = [&] {
        if (!first) ImGui::SameLine(0, 4);
        first = false;
    };
    if (layer.badge) {
        next();
        text(chip, chip_colour, card.compact ? fonts::TextStyle::Body : fonts::TextStyle::Heading,
             fmt::format("{}: a logo or badge on top of everything, in both shapes. ON puts it on air and takes it off, "
                         "with no TAKE. Place, size, crop and mask it like any shot. Rename it in ⚙.",
                         layer.name_text())
                 .c_str());
        next();
        const auto badge_rows = model.badge_rows();
        // One badge on air is enough to show ON. The bounds test is needed because the program's
        // row list may be shorter than the layer list, and a row beyond its end counts as off.
        const bool on = std::any_of(badge_rows.begin(), badge_rows.end(), [&](std::size_t r) {
            return r < model.program().rows.size() && model.program().rows[r].has_value();
        });
        const char* hover = on ? "A badge is on air. Click to take every badge off, now. Each badge has its own switch "
                                 "beside its tile."
                               : "All off. Click to put every badge on air, now, over everything. Each badge has its "
                                 "own switch beside its tile.";
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (button(on ? "ON##all_badges" : "OFF##all_badges", true, hover)) requests.restart_badges = true;
        if (on) ImGui::PopStyleColor();
        note_rows_anchor(*card.build, "badge_button");
    } else if (!layer.folded || layer.auto_advance) {
        next();
        const char* hover = group_row ? "Auto-advance: the next group on this row comes up after the time set below."
                                      : "Auto-advance: when the active shot ends (a Video/Audio shot's natural end, or "
                                        "an Image shot's timer), automatically move on to the next slot in this layer.";
        // The click below only files a request, so the flag reads the same at the push and at the
        // pop and the style stack stays balanced.
        if (layer.auto_advance) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (button("🔁##auto_advance", true, hover)) requests.set_auto_advance = {{card.row, !layer.auto_advance}};
        if (layer.auto_advance) ImGui::PopStyleColor();
    }
    // Folded rows end here. A folded badge row has already drawn its chip and switch by this
    // point.
    if (layer.folded) return;
    next();
    // The popup must be opened and begun at the same ImGui id level, so keep these two calls
    // outside any differing PushID.
    if (button("⚙##row_menu", true, "This row: its name, group and colour")) ImGui::OpenPopup("row_menu");
    if (ImGui::BeginPopup("row_menu")) {
        row_menu(card, requests);
        ImGui::EndPopup();
    }
    if (!layer.badge) {
        next();
        const char* hover =
            group_row ? "Clear — takes this row off air and out of Preview, its shot or its group, in one transition. "
                        "Nothing is deleted — that's 🗑."
                      : "Clear Layer — takes this layer off air and empties its Preview, back to the grey standby "
                        "state. Cutting Program needs a real transition, so the other layers' live content passes "
                        "through one. Nothing is deleted — that's 🗑.";
        if (button("⏹##clear_row", true, hover)) requests.take_row_off_air = card.row;
    }
    next();
    if (button("🗑##wipe_row", true, group_row ? "Empty this row: its shots and groups are deleted" : "Wipe Row"))
        requests.empty_layer = card.row;
}

}  // namespace

// Draws the contents first and the card behind them afterwards, since the card's size is known
// only once the contents are laid out. The two draw channels make this possible: contents go to
// channel 1, the background to channel 0, and the merge puts channel 0 underneath.
void row_header(const RowCard& card, RowsPanelRequests& requests) {
    const auto& model = card.build->model();
    const auto& layer = model.layers[card.row];
    const bool cue_building = card.in->cue_building;
    const auto look = header_look(card.colour);
    auto* draw = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(draw, 2);
    splitter.SetCurrentChannel(draw, 1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float margin_y = card.compact ? 3.0f : 6.0f;
    ImGui::SetCursorScreenPos(ImVec2(top.x + 6, top.y + margin_y));
    ImGui::BeginGroup();
    // The least height of the contents. A compact header of height 40 gives 34, and the 3 px
    // margins above and below bring the card back to 40.
    const float column_h = card.compact ? card.header_height - 6 : card.tile.y;
    // Holds the group at 145 px or wider, even when the row shows little else.
    ImGui::Dummy(ImVec2(145, 0));
    const auto chip = row_chip_text(model, card.row, cue_building);
    const ImVec4 chip_colour = layer_accent(layer.role, layer.group);
    // Tighter line spacing for compact cards. Its pop comes after the three style variables pushed
    // later, under the same condition, because the style stack unwinds in reverse order.
    if (card.compact) ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    // A badge row skips this block because row_buttons draws its chip beside the switch.
    if (!layer.badge) {
        const auto tag = model.layer_tag(card.row);
        const auto tag_hover = fmt::format("Layer {} under \"Show all layers\"", card.row + 1);
        // The hover text is given only when the layer has a tag. It counts from one, so row 0
        // reads "Layer 1".
        text(chip, chip_colour, card.compact ? fonts::TextStyle::Body : fonts::TextStyle::Heading,
             tag ? tag_hover.c_str() : nullptr);
        if (!cue_building)
            if (auto name = shown_layer_name(layer, card.row)) {
                ImGui::SameLine();
                text(*name, std::nullopt, card.compact ? fonts::TextStyle::Body : fonts::TextStyle::Button);
            }
        if (!card.build->state().rows_filter && !cue_building && layer.group) {
            ImGui::SameLine();
            weak_text(group_label(*layer.group), fonts::TextStyle::Small);
        }
        if (!cue_building && layer.audio) {
            ImGui::SameLine();
            text("🎵", std::nullopt, fonts::TextStyle::Body,
                 "Audio layer: plays on its own, whichever group is up: music, sound. It takes any shot. Rename it in ⚙.");
        }
    }
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0x2D / 255.0f, 0x2D / 255.0f, 0x2D / 255.0f, 1));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0x4B / 255.0f, 0x4B / 255.0f, 0x4B / 255.0f, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, card.compact ? ImVec2(4, 2) : ImVec2(6, 6));
    row_buttons(card, chip, chip_colour, requests);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    if (card.compact) ImGui::PopStyleVar();
    ImGui::EndGroup();
    // After EndGroup the last item is the whole group, so this measures everything drawn above.
    // The 12 px added next are the 6 px inset on the left and the same on the right: a 145 px
    // group gives a 157 px card.
    const float width = std::max(145.0f, ImGui::GetItemRectSize().x);
    const ImVec2 bottom(top.x + width + 12,
                        std::max(ImGui::GetItemRectMax().y, top.y + margin_y + column_h) + margin_y);
    splitter.SetCurrentChannel(draw, 0);
    draw->AddRectFilled(top, bottom, header_u32(look.fill), 4);
    draw->AddRect(top, bottom, header_u32(look.stroke), 4);
    splitter.Merge(draw);
    // Going back to the corner and placing an item of the card's full size makes ImGui's layout
    // advance past the painted box, margins included, and not just past the group.
    ImGui::SetCursorScreenPos(top);
    ImGui::Dummy(ImVec2(bottom.x - top.x, bottom.y - top.y));
}

}  // namespace app::ui
