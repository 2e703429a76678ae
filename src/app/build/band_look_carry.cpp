/*
 * Passes one band's look edit on to the other bands selected with it. Each look field is compared
 * before and after the edit, and a changed one is written into a copy of the peer. A peer that
 * gained something is then stored, unless it is on air, and routed.
 */
#include "app/build/band_look_carry.h"

#include "app/build/arrange_selection.h"

namespace app {

namespace {

// With a font size edited from 40 to 48, a peer at 36 becomes 48 and a peer already at 48 reports
// no change. If the edit left the size alone, the peer keeps its 36.
template <class T>
bool take_if_changed(T& peer, const T& before, const T& after) {
    if (before == after || peer == after) return false;
    peer = after;
    return true;
}

}  // namespace

bool take_band_look(Shot& peer, const ShotEditPair& edit) {
    const auto& b = edit.before;
    const auto& a = edit.after;
    auto& style = peer.title_style;
    bool changed = false;
    // `|=` runs the call whatever `changed` already holds; a short-circuiting `||` would skip the
    // remaining fields after the first change. A new look field needs its own line here to be
    // carried.
    changed |= take_if_changed(style.preset, b.title_style.preset, a.title_style.preset);
    changed |= take_if_changed(style.wrap, b.title_style.wrap, a.title_style.wrap);
    changed |= take_if_changed(style.face, b.title_style.face, a.title_style.face);
    changed |= take_if_changed(style.font_size, b.title_style.font_size, a.title_style.font_size);
    changed |= take_if_changed(style.center, b.title_style.center, a.title_style.center);
    changed |= take_if_changed(style.color, b.title_style.color, a.title_style.color);
    changed |= take_if_changed(style.bold, b.title_style.bold, a.title_style.bold);
    changed |= take_if_changed(style.italic, b.title_style.italic, a.title_style.italic);
    changed |= take_if_changed(peer.banner.bg, b.banner.bg, a.banner.bg);
    changed |= take_if_changed(peer.banner.color, b.banner.color, a.banner.color);
    changed |= take_if_changed(peer.banner.opacity, b.banner.opacity, a.banner.opacity);
    changed |= take_if_changed(peer.banner.corners, b.banner.corners, a.banner.corners);
    changed |= take_if_changed(peer.opacity, b.opacity, a.opacity);
    return changed;
}

std::size_t carry_band_look(ShowModel& model, const std::vector<ShotId>& multi_selection, const ShotEditPair& edit) {
    std::size_t changed = 0;
    for (const auto& [row, index] : selected_band_peers(model, multi_selection, edit.after.id)) {
        if (row >= model.layers.size() || index >= model.layers[row].shots.size()) continue;
        Shot peer = model.layers[row].shots[index];
        // A peer that already has the new look is neither stored nor routed again.
        if (!take_band_look(peer, edit)) continue;
        // What is on air stays as it is: the routing puts the new look in Preview, to TAKE.
        if (!model.is_on_air(peer.id)) model.update_shot(row, index, peer);
        // Runs for bands on air as well, and gets the changed copy, because for those the row
        // still holds the old look.
        model.apply_shot_change(peer, false);
        ++changed;
    }
    if (changed > 0) model.mark_changed();
    return changed;
}

}  // namespace app
