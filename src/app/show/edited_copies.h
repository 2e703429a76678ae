#pragma once
// Changing a part of the show by editing a copy and handing it back to the model, which moves its
// revision only when the copy differs. The copy is the model's only once `change` returns: what
// `change` asks of the model still sees the part as it was.
#include "app/show/show_model.h"

#include <cstddef>
#include <utility>

namespace app {

// A shot at a position (none there: nothing happens).
template <class Change>
void edit_shot_copy(ShowModel& model, std::size_t row, std::size_t index, Change&& change) {
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return;
    Shot copy = model.layers[row].shots[index];
    std::forward<Change>(change)(copy);
    model.update_shot(row, index, std::move(copy));
}

// A panel's edited copy of a shot, taken back only while the shot is still as it was copied
// (something the panel asked for meanwhile, a new source or words typed in the Text tab, wins
// over the panel's edit). Either way the copy becomes the shot as the show now holds it, so the
// panel's commit sees what the show will save and send to OBS.
inline void hand_back_shot(ShowModel& model, std::size_t row, std::size_t index, const Shot& copied, Shot& edited) {
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return;
    if (model.layers[row].shots[index] == copied) model.update_shot(row, index, edited);
    else edited = model.layers[row].shots[index];
}

// A shot by its id.
template <class Change>
void edit_shot_copy(ShowModel& model, const ShotId& id, Change&& change) {
    if (const auto at = model.find_shot(id)) edit_shot_copy(model, at->first, at->second, std::forward<Change>(change));
}

// The shot drafted in the Build panel (no draft: nothing happens).
template <class Change>
void edit_draft_copy(ShowModel& model, Change&& change) {
    if (!model.shot_draft()) return;
    ShotDraft copy = *model.shot_draft();
    std::forward<Change>(change)(copy);
    model.update_draft(std::move(copy));
}

// A row, with its shots.
template <class Change>
void edit_layer_copy(ShowModel& model, std::size_t row, Change&& change) {
    if (row >= model.layers.size()) return;
    Layer copy = model.layers[row];
    std::forward<Change>(change)(copy);
    model.update_layer(row, std::move(copy));
}

// A layout group by its id.
template <class Change>
void edit_group_copy(ShowModel& model, const ShotId& id, Change&& change) {
    const LayoutGroup* group = model.group_by_id(id);
    if (!group) return;
    LayoutGroup copy = *group;
    std::forward<Change>(change)(copy);
    model.update_group(std::move(copy));
}

// A rundown, with its cues.
template <class Change>
void edit_rundown_copy(ShowModel& model, std::size_t index, Change&& change) {
    if (index >= model.rundowns.size()) return;
    Rundown copy = model.rundowns[index];
    std::forward<Change>(change)(copy);
    model.update_rundown(index, std::move(copy));
}

// A cue by its id, in whichever rundown holds it.
template <class Change>
void edit_cue_copy(ShowModel& model, const ShotId& id, Change&& change) {
    for (std::size_t r = 0; r < model.rundowns.size(); ++r)
        for (std::size_t c = 0; c < model.rundowns[r].cues.size(); ++c)
            if (model.rundowns[r].cues[c].id == id)
                return edit_rundown_copy(model, r, [&](Rundown& rundown) { std::forward<Change>(change)(rundown.cues[c]); });
}

}  // namespace app
