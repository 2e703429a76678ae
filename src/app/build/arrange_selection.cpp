/*
 * Carries out one arrangement button on the shots selected together. The places are collected with
 * the selected shot first, which makes it the reference for the box maths. The sharing kinds are
 * handed on to share_among_selection, while the others turn the shots' rectangles into new
 * placements. Those come back in the order of the places, so one index ties a place, its old
 * placement and its new one together.
 */
#include "app/build/arrange_selection.h"
#include "app/build/share_selection.h"

#include <algorithm>

namespace app {

std::vector<std::pair<std::size_t, std::size_t>> selection_members(const ShowModel& model,
                                                                   const std::vector<ShotId>& multi_selection) {
    const auto& selected = model.selection();
    // A row or shot index past the end gives an empty list, which arrange_selection takes as too
    // few to arrange.
    if (!selected.is_shot() || selected.row >= model.layers.size() ||
        selected.shot >= model.layers[selected.row].shots.size())
        return {};
    std::vector<std::pair<std::size_t, std::size_t>> members{{selected.row, selected.shot}};
    // The multi-selection may hold the selected shot too, or one shot twice: with A selected and
    // B, A, B in the list, the places are A, B.
    for (const auto& id : multi_selection)
        if (auto at = model.find_shot(id); at && std::find(members.begin(), members.end(), *at) == members.end())
            members.push_back(*at);
    return members;
}

std::vector<std::pair<std::size_t, std::size_t>> selected_band_peers(const ShowModel& model,
                                                                     const std::vector<ShotId>& multi_selection,
                                                                     const ShotId& edited) {
    std::vector<std::pair<std::size_t, std::size_t>> peers;
    for (const auto& id : multi_selection) {
        if (id == edited) continue;
        const auto at = model.find_shot(id);
        if (at && model.layers[at->first].shots[at->second].band_of &&
            std::find(peers.begin(), peers.end(), *at) == peers.end())
            peers.push_back(*at);
    }
    return peers;
}

std::size_t arrange_selection(ShowModel& model, std::vector<ShotId>& multi_selection, ArrangeAction action) {
    if (action.kind == end_multi_selection) {
        multi_selection.clear();
        return 0;
    }
    if (action.kind > end_multi_selection) return 0;
    const auto members = selection_members(model, multi_selection);
    if (members.size() < 2) return 0;
    // Kinds 10 to 13 leave here, so the cast to BoxArrangement below only sees 0 to 9.
    if (action.kind > static_cast<std::uint32_t>(BoxArrangement::DistributeHorizontally))
        return share_among_selection(model, multi_selection, members, action.kind);

    const auto canvas = model.obs().canvas_size();
    // Each side falls back by itself while the canvas has no size, so the rectangles are not
    // worked out against zero.
    const float width = canvas.width > 0 ? static_cast<float>(canvas.width) : 1920.0f;
    const float height = canvas.height > 0 ? static_cast<float>(canvas.height) : 1080.0f;
    const auto arranged =
        arrange_boxes(model.selection_rects(members, width, height), static_cast<BoxArrangement>(action.kind), action.value);
    std::vector<show::Placement> current;
    for (const auto& [row, index] : members) current.push_back(model.layers[row].shots[index].placement);
    const auto wanted = arranged_placements(current, arranged);

    std::size_t changed = 0;
    for (std::size_t i = 0; i < members.size() && i < wanted.size(); ++i) {
        // An empty entry is a box already in its place: it is neither stored nor pushed, and does
        // not count as changed.
        if (!wanted[i]) continue;
        Shot shot = model.layers[members[i].first].shots[members[i].second];
        shot.placement = *wanted[i];
        model.update_shot(members[i].first, members[i].second, shot);
        model.apply_shot_change(shot, true);
        ++changed;
    }
    if (changed) model.mark_changed();
    return changed;
}

}  // namespace app
