// What the selected shot's Look tab in Build asks of the picture editors: the PiP tab shown on a
// view, the box editor's strip under the tab's rows, and the row's part put into the 9:16 picture.
#include "app/pictures/picture_desk.h"

#include "app/desk_context.h"
#include "app/ui/tall_parts.h"
#include "app/show/show_model.h"
#include "app/ui/mask_controls.h"
#include "app/ui/pip_tab.h"

#include <imgui.h>

void app::PictureDesk::open_pip_view(PipTabView view) {
    editors_.tab = PictureEditors::Tab::PiP;
    editors_.pip.view = view;
}

std::optional<float> app::PictureDesk::box_strip_height(const ShotId& shot) const {
    const auto& picture = editors_.pip.picture;
    if (picture && picture->selected < picture->items.size() && picture->items[picture->selected].shot_id == shot)
        return editors_.box_strip_height;
    return std::nullopt;
}

void app::PictureDesk::draw_box_strip(const ShotId& shot, const ScreenRect& rect) {
    ui::pip_editor_panel(editors_.pip, show_, rect, context_.now(), true);
    // In Mask mode the shape's exact values follow under the strip; a change is written back once
    // the pointer is let go, as a drag in the strip is.
    auto& picture = editors_.pip.picture;
    if (picture && picture->mode == BoxEditMode::Mask)
        if (auto* item = picture->selected_item(); item && item->shot_id == shot) {
            const auto before = pip_items_key({*item});
            ImGui::Dummy(ImVec2(0, 4));
            ui::mask_controls(item->mask_shape, item->mask_fit);
            if (pip_items_key({*item}) != before) {
                picture->pressed_in_editor = true;
                picture->key_at_press.clear();
            }
        }
}

void app::PictureDesk::set_selected_part_in_portrait(bool in_portrait) {
    auto& show = show_;
    const auto& sel = show.selection();
    if (const auto played = show.layer_layout_part(sel.row)) {
        TallPartEdit edit;
        edit.value = TallPartEdit::SetInPortrait{played->part, in_portrait};
        edit_selected_parts(show, editors_.portrait.picked, edit);
    }
}
