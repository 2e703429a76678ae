/*
 * Draws the PiP tab for one frame, either as the tall picture with its parts row or as the box
 * editor around the open picture. pip_tab picks the view and hands over to pip_editor_panel, which
 * can also run alone over a given rectangle. What lasts between frames lives in the two desks.
 * What the caller has to act on, such as opening a picture or leaving for the library, comes back
 * in PipTabResult.
 */
#include "app/ui/pip_tab.h"

#include "app/not_available.h"
#include "app/ui/portrait_editor.h"
#include "app/ui/tall_parts_panel.h"
#include "app/ui/value_widgets.h"
#include "app/ui/widgets.h"

#include <imgui.h>

#include <algorithm>
#include <utility>

namespace app::ui {
namespace {

constexpr const char* nothing_open = "Click a shot, then 📐 Content editor in Properties.";

// The selected tile: the first on the Build selection's row that shows something.
const PictureTile* selected_tile(const std::vector<PictureTile>& tiles, const ShowModel& show) {
    // The result points into `tiles`, so it holds only while that vector is unchanged. Null means
    // that the selection is not a shot or that its row shows nothing.
    if (!show.selection().is_shot()) return nullptr;
    for (const auto& tile : tiles)
        if (tile.row == show.selection().row && tile.target.tag != PortraitTarget::Tag::None) return &tile;
    return nullptr;
}

void portrait_place_row(PortraitDesk& portrait, ShowModel& show, const PictureTile* tile, PipTabResult& result) {
    text("▯ Portrait");
    ImGui::SameLine();
    // A pick carries the group it was made in. One left over from another group does not count
    // here, so the lock sign shows only for a pick in the selected group.
    const auto group = show.selected_group();
    const bool picked_counts = portrait.picked && group && portrait.picked->group == *group;
    const char* parts_label = picked_counts ? "▯ Parts 🔒" : "▯ Parts";
    if (button(std::string(parts_label) + "##portrait_parts", true,
               "The parts of this group in the tall picture: tick the ones to show, and click a name to move only that "
               "one."))
        ImGui::OpenPopup("portrait_parts_popup");
    if (ImGui::BeginPopup("portrait_parts_popup")) {
        const auto edit = portrait_add_parts_checkbox(selected_group_parts(show),
                                                      picked_counts ? std::optional(portrait.picked->part) : std::nullopt,
                                                      show.new_parts_in_portrait());
        if (!edit.is_nothing()) result.settings_changed |= edit_selected_parts(show, portrait.picked, edit);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    portrait_place_buttons(tile, result.portrait_edit);
}

}  // namespace

PipTabResult pip_editor_panel(PipDesk& desk, ShowModel& show, const std::optional<ScreenRect>& overlay,
                              Clock::time_point now, bool nothing_behind) {
    PipTabResult result;
    if (!desk.picture) {
        if (!overlay) text(nothing_open);
        return result;
    }
    pip_upkeep(*desk.picture, show);
    BoxEditorCall call;
    call.overlay = overlay;
    call.nothing_behind = nothing_behind;
    call.multi = desk.multi;
    for (const auto& [id, size] : show.known_source_sizes()) call.source_sizes[id] = size;
    bool apply_all = false, cancel = false;
    if (overlay) {
        // The editor over Preview holds the pointer apart from the one in this tab: both see the
        // same press in one frame. One PiP picture is open at a time, on the main thread.
        static PointerHold overlay_pointer;
        // This swap lends the overlay's hold to the editor, and the second one gives the tab's
        // back. An exit between the two would leave the tab with the wrong hold.
        std::swap(desk.picture->pointer, overlay_pointer);
        result.drawn_boxes = box_editor(*desk.picture, call).visible;
        std::swap(desk.picture->pointer, overlay_pointer);
    } else {
        // Height kept free under the scrolling editor for the button bar. With 500 available, a
        // frame height of 20 and a spacing of 4, the bar takes 32 and the editor gets 468. In a
        // very low window the editor still gets 120 and the bar moves down.
        const float bar = ImGui::GetFrameHeight() + 8 + ImGui::GetStyle().ItemSpacing.y;
        const float room = std::max(ImGui::GetContentRegionAvail().y - bar, 120.0f);
        call.available_height = room;
        ImGui::BeginChild("##pip_editor_scroll", ImVec2(0, room), false);
        box_editor(*desk.picture, call);
        ImGui::EndChild();
        ImGui::Dummy(ImVec2(0, 4));
        apply_all = button("✅ Apply All", true, "Write every box back into its shot");
        ImGui::SameLine();
        cancel = button("✖ Cancel", true, "Close the picture without changing anything");
    }
    apply_multi_requests(desk, show, call.requests);
    result.banner = call.banner;
    if (overlay) {
        const ImGuiIO& io = ImGui::GetIO();
        const ImVec2 p = io.MousePos;
        // The right and bottom edges are outside: x = 100 with w = 200 takes in 299 but not 300.
        // Only a new press has to be inside; the held state is passed on wherever the pointer is.
        const bool inside = p.x >= overlay->x && p.x < overlay->x + overlay->w && p.y >= overlay->y &&
                            p.y < overlay->y + overlay->h;
        pip_overlay_rules(desk, show, {io.MouseDown[0], io.MouseClicked[0] && inside}, now);
    }
    if (apply_all) {
        commit_pip_picture(desk, show, false);
        result.leave_for_library = true;
    } else if (cancel) {
        desk.picture.reset();
        result.leave_for_library = true;
    }
    return result;
}

void pip_tab(PipDesk& desk, PortraitDesk& portrait, ShowModel& show, const PipTabInputs& inputs,
             Clock::time_point now, PipTabResult& result) {
    // The tall view needs the tall monitor open and a canvas wider than it is high. A 1080×1080 or
    // 1080×1920 canvas therefore gets the PiP editor alone, without the view row.
    if (!inputs.tall_monitor_open || !(inputs.canvas_w > inputs.canvas_h)) {
        result = pip_editor_panel(desk, show, std::nullopt, now);
        return;
    }
    // The view setting alone is not enough: until a picture is open, the portrait view is drawn
    // and its button shows as chosen.
    const bool editor_shown = desk.view == PipTabView::PlaceCropMask && desk.picture.has_value();
    if (choice("▯ Portrait place##pip_view", !editor_shown, "Where each part sits in the tall picture"))
        desk.view = PipTabView::PortraitPlace;
    ImGui::SameLine();
    const bool can_open = editor_shown || show.selection().is_shot();
    ImGui::BeginDisabled(!can_open);
    const bool place_clicked =
        choice("▭ Place · Crop · Mask##pip_view", editor_shown,
               can_open ? "The selected shot's own place in the wide picture, its crop and its mask. The crop and the "
                          "mask are the source's: they show in both shapes."
                        : "Click a part first.");
    ImGui::EndDisabled();
    if (place_clicked && can_open) {
        desk.view = PipTabView::PlaceCropMask;
        result.open_picture = show.selection().is_shot();
    }
    // Tests the desk again instead of editor_shown, because a click on the row above may have just
    // changed the view.
    if (desk.view == PipTabView::PlaceCropMask && desk.picture) {
        result = pip_editor_panel(desk, show, std::nullopt, now);
        return;
    }
    const PictureTile* tile = selected_tile(inputs.tiles, show);
    portrait_place_row(portrait, show, tile, result);
    const float avail_h = ImGui::GetContentRegionAvail().y;
    // Fits a 9:16 canvas into the height less 26 for the hint below, then into the width. A height
    // of 586 gives 315×560; if only 270 is available across, the canvas becomes 270×480.
    float w = std::max(avail_h - 26, 120.0f) * 9.0f / 16.0f;
    w = std::min(w, ImGui::GetContentRegionAvail().x);
    PortraitCanvas canvas;
    canvas.min = ImGui::GetCursorScreenPos();
    canvas.size = ImVec2(w, w * 16.0f / 9.0f);
    // Reserves the canvas area and takes the mouse there, so that a drag does not move the window.
    // ImGui does not accept a zero size here, hence the minimum of 1. The canvas origin is read
    // beforehand because this item advances the cursor.
    ImGui::InvisibleButton("##portrait_canvas", ImVec2(std::max(canvas.size.x, 1.0f), std::max(canvas.size.y, 1.0f)));
    canvas.tiles = inputs.tiles;
    canvas.phone_areas = inputs.phone_areas;
    canvas.prefix = "pip_tab";
    if (show.selection().is_shot()) canvas.selected_row = show.selection().row;
    const auto group = show.selected_group();
    if (portrait.picked && group && portrait.picked->group == *group)
        canvas.picked = {PortraitTarget::Tag::Part, portrait.picked->part, {}};
    canvas.live_picture = inputs.live_portrait;
    canvas.background = inputs.background;
    portrait_editor(canvas, portrait.hold, result.portrait_edit);
    ImGui::PushTextWrapPos(0);
    text("Drag to move · its corner sizes it · drag a picture that fills its box to choose what shows");
    ImGui::PopTextWrapPos();
}

}  // namespace app::ui
