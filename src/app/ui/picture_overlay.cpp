/*
 * Keeps the box editor and Build's selection pointing at the same shot, in both directions.
 * sync_overlay_to_selection carries the selection into the editor, and overlay_reverse_pick
 * reports a box picked in the editor for the caller to select. PictureOverlayMemory carries over
 * between frames which shot was taken up and its geometry key, which is how a change made
 * elsewhere is told from a frame with nothing new.
 */
#include "app/ui/picture_overlay.h"

#include <variant>

namespace app {
namespace {

// Null when the selection is not one shot or its indices run past the layers or shots. The pointer
// goes into show.layers, so it holds only until those change.
const Shot* selected_shot(const ShowModel& show) {
    const auto& sel = show.selection();
    if (!sel.is_shot() || sel.row >= show.layers.size() || sel.shot >= show.layers[sel.row].shots.size()) return nullptr;
    return &show.layers[sel.row].shots[sel.shot];
}

}  // namespace

bool shot_without_overlay_box(const Shot& shot) {
    using K = show::SourceType;
    if (shot.source_type == K::Audio || shot.source_type == K::ScrollText || shot.source_type == K::LowerThird) return true;
    return shot.source_type == K::Title && !std::holds_alternative<show::Placement::Custom>(shot.placement.value);
}

void sync_overlay_to_selection(ShowModel& show, PipDesk& desk, PictureOverlayMemory& memory,
                               const OverlayRebuild& rebuild) {
    const Shot* shot = selected_shot(show);
    if (!shot) return;
    // The position, id and key are copies, so they stay usable after `rebuild` whatever it does to
    // the show.
    const auto at = std::pair{show.selection().row, show.selection().shot};
    const auto id = shot->id;
    if (shot_without_overlay_box(*shot)) {
        desk.picture.reset();
        memory.edited_shot = id;
        return;
    }
    const auto key = shot->geometry_key();
    if (desk.picture) {
        auto& picture = *desk.picture;
        if (const auto* item = picture.selected_item(); item && item->shot_id == id) {
            // Changed elsewhere (Properties, an undo): built again, unless the pointer holds a box.
            const bool held = picture.pressed_in_editor || picture.pointer.held;
            // While a box is held the old signature stays, so the difference is still there and
            // the rebuild happens on the first frame after release.
            if (!held && memory.signature && *memory.signature != key) {
                // Stored before the rebuild, so one that fails isn't tried again each frame for
                // the same key.
                memory.signature = key;
                const auto mode = picture.mode;
                // `picture` may refer to a replaced object after this call, so desk.picture is
                // read afresh.
                if (rebuild(at) && desk.picture) {
                    desk.picture->mode = mode;
                    check_mode(*desk.picture);
                }
            }
            return;
        }
        for (std::size_t i = 0; i < picture.items.size(); ++i)
            if (picture.items[i].shot_id == id) {
                // The shot already has a box, so selecting it is enough; nothing is rebuilt and
                // the memory stays as it was.
                select_box(picture, i);
                return;
            }
    } else if (memory.edited_shot == id) {
        // This shot was taken up before and its boxes are gone, closed or never built. They stay
        // away until another shot is taken up or edited_shot is reset.
        return;
    }
    memory.edited_shot = id;
    memory.signature = key;
    memory.rebuilt_for_new_shot = true;
    // Nothing to show for it: the old boxes go, so the next frame doesn't try again.
    if (!rebuild(at)) desk.picture.reset();
}

// A point exactly on the margin still counts as a hit: a box from 100 to 150 with margin 8 catches
// 92 to 158. With no boxes every point misses.
bool click_misses_boxes(const std::vector<ScreenRect>& boxes, float x, float y, float margin) {
    for (const auto& b : boxes)
        if (x >= b.x - margin && x <= b.x + b.w + margin && y >= b.y - margin && y <= b.y + b.h + margin) return false;
    return true;
}

void deselect_overlay(ShowModel& show, PipDesk& desk, PictureOverlayMemory& memory) {
    desk.picture.reset();
    desk.multi.clear();
    show.clear_selection();
    // Without this reset, selecting the same shot again would leave the editor empty, as sync
    // would take it for already handled.
    memory.edited_shot.reset();
}

std::optional<std::string> selected_geometry_key(const ShowModel& show) {
    const Shot* shot = selected_shot(show);
    if (!shot) return std::nullopt;
    return shot->geometry_key();
}

std::optional<std::pair<std::size_t, std::size_t>> overlay_reverse_pick(const ShowModel& show, const PipDesk& desk) {
    if (show.shot_draft() || !desk.picture) return std::nullopt;
    const auto* item = desk.picture->selected_item();
    if (!item || !item->shot_id) return std::nullopt;
    // Agreement is judged by shot id, not by row and index, which is why the pair is looked up
    // only afterwards.
    if (const Shot* shot = selected_shot(show); shot && shot->id == *item->shot_id) return std::nullopt;
    return show.find_shot(*item->shot_id);
}

}  // namespace app
