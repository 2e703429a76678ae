// The PTZ panel's focus row (Auto or Manual, the distance, the autofocus sweep, the focus map) and its presets view
// (Home and the presets as picture tiles, each with its menu).
#include "app/ptz/ptz_panel_parts.h"
#include "app/ptz/ptz_preset_label.h"
#include "app/ui/widgets.h"
#include "ui/colors.h"

#include <fmt/format.h>

#include <algorithm>

namespace app::ptz_parts {

namespace {

// The distance controls of manual focus; answers the new distance.
int distance_controls(int distance, int low, int high, bool can_act, float right) {
    // Holding Shift makes one press count ten: from 120, + gives 121, or 130 with Shift.
    const int step = ImGui::GetIO().KeyShift ? 10 : 1;
    ImGui::SameLine(0, 4);
    // The lower stop is the larger of 0 and the near end: with a range from 0, a Shift press at 5
    // works out −5 and lands on 0.
    if (app::ui::button("−", can_act, "Nearer (Shift: 10)", ImVec2(22, 0))) distance = std::max({distance - step, 0, low});
    ImGui::SameLine(0, 4);
    const auto hover = fmt::format("Focus distance, {} near to {} far: drag slowly, or click and type", low, high);
    app::ui::record_item({"drag", "Focus distance", can_act, hover, std::to_string(distance)});
    ImGui::BeginDisabled(!can_act);
    ImGui::SetNextItemWidth(56);
    ImGui::DragInt("##focus_distance", &distance, 0.5f, low, high);
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hover.c_str());
    // BeginDisabled does not hold back a recorded entry, so can_act is tested again here; without
    // it a locked camera would take the typed distance.
    if (auto typed = app::ui::recorded_entry("Focus distance"); typed && can_act) distance = int(*typed);
    ImGui::SameLine(0, 4);
    if (app::ui::button("+", can_act, "Farther (Shift: 10)", ImVec2(22, 0))) distance = std::min({distance + step, 65535, high});
    const bool narrow = right - ImGui::GetCursorScreenPos().x < 420;
    // Room after the slider for the sweep and map buttons.
    const float slider = right - ImGui::GetItemRectMax().x - 4 - (narrow ? 104.0f : 180.0f);
    // The slider gets what the row has left: with 400 after the + button in a wide row it is 400 −
    // 4 − 180 = 216 wide. Under 40 it is dropped and the drag field and buttons do the work alone.
    if (slider >= 40) {
        ImGui::SameLine(0, 4);
        ImGui::BeginDisabled(!can_act);
        ImGui::SetNextItemWidth(slider);
        ImGui::SliderInt("##focus_slider", &distance, low, high, "");
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("Focus distance: %d near (left), %d far (right)", low, high);
    }
    // DragInt lets a Ctrl+click entry go past its limits, and a recorded entry has no bounds
    // either, so both are brought into range here. std::clamp needs low <= high, which focus_row
    // ensures by sorting the ends.
    return std::clamp(distance, low, high);
}

}  // namespace

void focus_row(const PtzPanelView& view, const ptz::PtzCameraState& state, bool can_act, float x, float y,
               float right, PtzPanelReport& report) {
    // The focus range is read without a test, so the caller must draw this row just for a camera
    // that reports one. The ends are sorted because a range given as 250 to 0 would break the
    // clamps below; it becomes 0 to 250.
    const int low = std::min(state.focus->min, state.focus->max), high = std::max(state.focus->min, state.focus->max);
    const bool narrow = right - x < 420;
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    if (!narrow) {
        app::ui::text("Focus");
        ImGui::SameLine(0, 4);
    }
    // An empty lens_focus means Auto, and it is also what the view holds before any lens setting
    // is known for the camera.
    const bool manual = view.lens_focus.has_value();
    const char* toggle = manual ? "Manual" : "Auto";
    const char* toggle_hover =
        manual ? "Focus is manual, at the distance beside it. Click: Auto, the camera focuses by itself."
               : "The camera focuses by itself. Click: Manual, a fixed distance, for when autofocus picks the wrong thing.";
    // The minimum of 58 keeps the controls after the button from shifting when its word changes; a
    // larger font can still widen it.
    const float toggle_width = std::max(58.0f, ImGui::CalcTextSize(toggle).x + ImGui::GetStyle().FramePadding.x * 2);
    if (app::ui::button(toggle, can_act, toggle_hover, ImVec2(toggle_width, 0))) {
        // Manual starts at the focus the camera reports now, clamped, so the switch itself does
        // not jump to some other distance.
        if (manual) report.lens = LensAuto{};
        else report.lens = std::uint16_t(std::clamp(int(state.focus->current), low, high));
    }
    // The report holds one lens request per frame. On the frame that Auto is clicked the distance
    // controls are left out, so they cannot overwrite that request.
    if (manual && !report.lens) {
        const int start = *view.lens_focus;
        const int distance = distance_controls(start, low, high, can_act, right);
        // A distance is reported when it differs from the one this frame began with, so controls
        // at rest send nothing.
        if (distance != start) report.lens = std::uint16_t(distance);
    }
    ImGui::SameLine(0, 4);
    // A sweep and a map run both step the focus, so while a sweep runs the row ends at Stop and
    // offers neither. Stop ignores can_act: a run can be ended even if the camera has been locked
    // since it began.
    if (view.focus_sweep_on) {
        if (app::ui::button(fmt::format("◎ Stop ({})##find_focus", view.focus_sweep_frames), true,
                            "Stop finding the focus; it goes back as it was."))
            report.stop_find_focus = true;
        return;
    }
    // The report carries the shown slot; when no slot is shown the optional stays empty and no
    // sweep starts.
    if (app::ui::button(narrow ? "◎ Find##find_focus" : "◎ Find focus", can_act && !view.focus_map_run_on,
                        "A few seconds: the focus steps through its range and Korvane keeps the sharpest inside the "
                        "focus box. Save keeps it with this view."))
        report.find_focus = view.shown_slot;
    ImGui::SameLine(0, 4);
    if (view.focus_map_run_on) {
        if (app::ui::button(fmt::format("Stop ({}/{})", view.focus_map_done, view.focus_map_total), true,
                            "Stop mapping; the focus goes back as it was."))
            report.restore_focus = true;
        return;
    }
    const char* label = view.focus_map_exists ? (narrow ? "Map ✓" : "Map focus ✓") : (narrow ? "Map" : "Map focus");
    const char* hover =
        view.focus_map_exists
            ? "Mapped: a click on the picture, or a live move on Program, takes the focus from the map. Map again after "
              "the view changes."
            : "About 10 s: the focus steps near to far and Korvane keeps the sharpest for each area of the picture; then "
              "a click on the picture focuses there.";
    // No slot goes with this request: the host takes it from its open editor, and starts nothing
    // when that editor belongs to another shot.
    if (app::ui::button(label, can_act, hover)) report.map_focus = true;
}

void name_field(std::string& name, std::uint8_t slot, PtzPanelReport& report) {
    app::ui::text("Name:");
    ImGui::SameLine();
    // The field edits the lent name itself, so there is no separate store step; ptz_panel_for
    // notices the change by comparing the slots before and after the panel.
    app::ui::text_field("Name:", name, 120, slot == 0 ? "Home" : "Pulpit, Choir…");
    set_target(report, PtzTarget::name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    // A field is also deactivated by Tab or a click elsewhere, so the key test singles out Enter
    // and leaves the menu open otherwise. The test speaks of the last item drawn, so nothing may
    // be drawn between the field and this line.
    if (ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false)) {
        report.presets_named = 1;
        ImGui::CloseCurrentPopup();
    }
}

namespace {

void tile_menu(const PtzPanelView& view, PtzSlotFields& fields, std::uint8_t slot, PtzPanelReport& report) {
    if (app::ui::button("Edit…")) {
        report.edit_target = slot;
        ImGui::CloseCurrentPopup();
    }
    name_field(fields.names[slot], slot, report);
    if (app::ui::button("Take its picture again")) {
        // The host sends the camera to the slot and asks for a new still afterwards; the cue's own
        // choice is left alone.
        report.move_to_slot = slot;
        ImGui::CloseCurrentPopup();
    }
    if (slot > 0) {
        if (app::ui::button("Clear this preset")) {
            // The presets array has no place for Home, so slot 1 is presets[0], while names, focus
            // and zoom keep Home at index 0. The slot > 0 test above keeps this index from
            // wrapping.
            fields.presets[slot - 1].reset();
            report.forget_picture = slot;
            ImGui::CloseCurrentPopup();
        }
    } else if (app::ui::button("Reset Home to straight ahead", fields.home.has_value())) {
        fields.home.reset();
        report.keep_focus_map = 0;
        // When this cue uses Home, choosing it again makes the host send the camera to the new
        // Home at once. The optional is compared with a typed 0, so having no cue open does not
        // count as Home.
        if (view.cue_slot == std::uint8_t(0) && !report.use_slot_for_cue) report.use_slot_for_cue = 0;
        ImGui::CloseCurrentPopup();
    }
}

// Indexed by slot number, so the order must stay Home, then presets 1 to 4.
const PtzTarget slot_targets[] = {PtzTarget::home, PtzTarget::preset_1, PtzTarget::preset_2, PtzTarget::preset_3,
                                  PtzTarget::preset_4};

void saved_tile(const PtzPanelView& view, PtzSlotFields& fields, std::uint8_t slot, ImVec2 min, ImVec2 max,
                bool can_act, PtzPanelReport& report) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const auto label = ptz_preset_label(fields.names, slot);
    const bool this_cue = view.cue_slot == slot;
    draw->AddRectFilled(min, max, colour(0x313244), 4);
    if (const auto& picture = view.slot_pictures[slot]; picture && picture->texture) {
        // The share of the picture's width and height that the slot's zoom leaves visible: 200
        // gives 0.5, 125 gives 0.8. The floor of 100 keeps the share from passing 1 and reading
        // outside the texture.
        const float z = fields.zoom[slot] ? 100.0f / float(std::max<std::uint16_t>(*fields.zoom[slot], 100)) : 1.0f;
        const auto at = fields.zoom_at[slot].value_or(show::Pair{0.5f, 0.5f});
        // The position divides the part left over by the zoom. At share 0.5, a centre position of
        // 0.5 shows 0.25 to 0.75, and a position of 1 shows 0.5 to 1, so positions from 0 to 1
        // stay inside the picture.
        const ImVec2 uv0((1 - z) * at[0], (1 - z) * at[1]);
        draw->AddImageRounded(picture->texture, min, max, uv0, ImVec2(uv0.x + z, uv0.y + z), IM_COL32_WHITE, 4);
    } else {
        // Centred, then raised by 6 to allow for the name band along the bottom edge.
        const ImVec2 size = small_text_size(11, "no picture yet");
        small_text(draw, ImVec2((min.x + max.x - size.x) / 2, (min.y + max.y) / 2 - 6 - size.y / 2), 11, 0x7f849c,
                   "no picture yet");
    }
    // The band with the slot's name, MF for a manual focus and its zoom.
    draw->AddRectFilled(ImVec2(min.x, max.y - 16), max, IM_COL32(0, 0, 0, 0xa0), 4, ImDrawFlags_RoundCornersBottom);
    // The right edge for the next mark: MF takes the corner when present and moves it 20 to the
    // left for the zoom.
    float marks = max.x - 5;
    if (fields.focus[slot]) {
        const ImVec2 size = small_text_size(9, "MF");
        small_text(draw, ImVec2(marks - size.x, max.y - 8 - size.y / 2), 9, 0xf9e2af, "MF");
        marks -= 20;
    }
    if (view.zoom_shown && fields.zoom[slot]) {
        // The zoom is shown relative to the least zoom: 150 over a least zoom of 100 reads 1.5×.
        // The floor of 1 avoids a division by zero.
        const auto zoom = fmt::format("{:.1f}×", float(*fields.zoom[slot]) / float(std::max<std::uint16_t>(view.zoom_min, 1)));
        const ImVec2 size = small_text_size(9, zoom);
        small_text(draw, ImVec2(marks - size.x, max.y - 8 - size.y / 2), 9, 0x89dceb, zoom);
    }
    // Room for the name once the marks have theirs: a tile 160 wide with both marks leaves 160 −
    // 12 − 22 − 28 = 98. A longer name is cut by the clip rectangle, and the floor of 0 there
    // keeps a tiny tile from turning that rectangle inside out.
    const float label_width = (max.x - min.x) - 12 - (fields.focus[slot] ? 22 : 0) - (fields.zoom[slot] ? 28 : 0);
    draw->PushClipRect(ImVec2(min.x + 5, max.y - 16), ImVec2(min.x + 5 + std::max(label_width, 0.0f), max.y), true);
    small_text(draw, ImVec2(min.x + 5, max.y - 8 - small_text_size(11, label).y / 2), 11, this_cue ? 0x6ec86e : 0xcdd6f4,
               label);
    draw->PopClipRect();

    const char* hover = slot == 0 ? "Home: where the camera starts, and every cue's until it picks another. Click: this "
                                    "cue goes here. ✎: edit."
                                  : "Click: this cue goes here. ✎: edit. Right-click: name, picture again, clear.";
    // The tiles reuse the same button and popup names, so the slot number sets their ImGui ids
    // apart.
    ImGui::PushID(slot);
    const ImVec2 edit_min(max.x - 24, min.y + 4), edit_max(max.x - 4, min.y + 24);
    // Hover is tested on the rectangle and not on an item, so the tooltip still shows when can_act
    // is false and no buttons are made.
    bool edit = false, tile = false, hovered = ImGui::IsMouseHoveringRect(min, max), edit_hovered = false;
    if (can_act) {
        // The ✎ button must come before the tile's button: where two items overlap, ImGui gives
        // the mouse to the one submitted first, and the tile would otherwise swallow the click.
        ImGui::SetCursorScreenPos(edit_min);
        edit = ImGui::InvisibleButton("ptz_edit", ImVec2(20, 20));
        edit_hovered = ImGui::IsItemHovered();
        if (edit_hovered) ImGui::SetTooltip("Edit: aim, focus, then Save");
        ImGui::SetCursorScreenPos(min);
        tile = ImGui::InvisibleButton("ptz_tile", ImVec2(max.x - min.x, max.y - min.y));
        if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("ptz_tile_menu");
    }
    edit = pressed("✎ " + label, edit, can_act, "Edit: aim, focus, then Save");
    tile = pressed(label, tile, can_act, hover);
    // The popup is opened and begun under the same PushID; moving either call outside it would
    // give two different ids and the menu would not appear.
    if (can_act && app::ui::recorded_press("menu " + label)) ImGui::OpenPopup("ptz_tile_menu");
    if (hovered && !edit_hovered) ImGui::SetTooltip("%s", hover);
    if (can_act && (hovered || edit_hovered)) {
        draw->AddRectFilled(edit_min, edit_max, edit_hovered ? colour(0x585b70) : IM_COL32(0, 0, 0, 0xaa), 4);
        const ImVec2 pen = small_text_size(13, "✎");
        small_text(draw, ImVec2(edit_min.x + 10 - pen.x / 2, edit_min.y + 10 - pen.y / 2), 13, 0xcdd6f4, "✎");
    }
    // The green frame lies 1.5 outside the tile, within the gap of 6 between tiles.
    if (this_cue) draw->AddRect(ImVec2(min.x - 1.5f, min.y - 1.5f), ImVec2(max.x + 1.5f, max.y + 1.5f), colour(0x6ec86e), 4, 0, 2.5f);
    else draw->AddRect(min, max, colour(hovered && can_act ? 0x9399b2 : 0x45475a), 4);
    // Edit wins if both are pressed in one frame, so opening the editor does not also change the
    // cue.
    if (edit) report.edit_target = slot;
    else if (tile) report.use_slot_for_cue = slot;
    if (ImGui::BeginPopup("ptz_tile_menu")) {
        tile_menu(view, fields, slot, report);
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

void new_tile(std::uint8_t slot, ImVec2 min, ImVec2 max, bool can_act, PtzPanelReport& report) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const bool hovered = ImGui::IsMouseHoveringRect(min, max);
    draw->AddRect(min, max, colour(hovered ? 0x9399b2 : 0x585b70), 4);
    const ImVec2 size = small_text_size(12, "+ New preset");
    small_text(draw, ImVec2((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2), 12, 0xa6adc8, "+ New preset");
    const char* hover = "Aim the camera and save a new preset here";
    bool clicked = false;
    // Without can_act no button is made, and clicked stays false.
    if (can_act) {
        ImGui::SetCursorScreenPos(min);
        clicked = ImGui::InvisibleButton("ptz_new_tile", ImVec2(max.x - min.x, max.y - min.y));
    }
    if (hovered) ImGui::SetTooltip("%s", hover);
    // A press stores nothing. It opens the editor on an empty slot, for which the host leaves the
    // camera where it is.
    if (pressed("+ New preset", clicked, can_act, hover)) report.edit_target = slot;
}

}  // namespace

void presets_view(const PtzPanelView& view, PtzSlotFields& fields, float x, float header_y, float label_right,
                  float top, float width, float bottom, PtzPanelReport& report) {
    // A camera on air is locked until the operator allows it to move live; off air the tiles act
    // freely.
    const bool can_act = !(view.live && !view.moving_live);
    ImGui::SetCursorScreenPos(ImVec2(x + 2, header_y + 2));
    ImGui::PushClipRect(ImVec2(x, header_y), ImVec2(std::max(x, label_right), header_y + 22), true);
    app::ui::text(view.cue_slot ? fmt::format("This cue: {}", ptz_preset_label(fields.names, *view.cue_slot))
                                : std::string("Open a cue to choose where this camera goes"),
                  std::nullopt, fonts::TextStyle::Body,
                  "Where this camera goes when this cue comes up in Preview: Home until you pick another. Changing a "
                  "preset changes it for every cue that uses it.");
    ImGui::PopClipRect();
    set_target(report, PtzTarget::this_cue, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());

    // Two rows with a gap of 6 set the tile size: a height of 186 gives tiles 90 high and 160
    // wide. The floor of 1 matters because ImGui asserts on an invisible button without size.
    float th = std::max((bottom - top - 6) / 2, 1.0f), tw = th * 16 / 9;
    // Three such tiles and two gaps need 492. In a width of 400 the width decides instead: (400 −
    // 12) / 3 is about 129, and the height follows at 16:9.
    if (3 * tw + 12 > width) {
        tw = std::max((width - 12) / 3, 1.0f);
        th = tw * 9 / 16;
    }
    // The list is made once, before drawing, so clearing a preset from a tile's menu does not
    // shift the tiles in the middle of a frame. It holds at most five, which fit the three by two
    // grid.
    const auto tiles = ptz_preset_tiles(fields.presets);
    ImVec2 all_min(x, top), all_max(x, top);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Filled row by row: index 4 lands in the second column of the second row.
        const ImVec2 min(x + float(i % 3) * (tw + 6), top + float(i / 3) * (th + 6));
        const ImVec2 max(min.x + tw, min.y + th);
        all_max = ImVec2(std::max(all_max.x, max.x), std::max(all_max.y, max.y));
        const auto& tile = tiles[i];
        if (tile.is_new) {
            set_target(report, PtzTarget::new_preset, min, max);
            new_tile(tile.slot, min, max, can_act, report);
        } else {
            set_target(report, slot_targets[tile.slot], min, max);
            saved_tile(view, fields, tile.slot, min, max, can_act, report);
        }
    }
    set_target(report, PtzTarget::presets, all_min, all_max);
}

}  // namespace app::ptz_parts
