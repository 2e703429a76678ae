// Copies, duplicates, removal and moves of shots, and the shots that share one OBS input.
#include "app/show/show_model.h"
#include "show_records/live/shot_names.h"

#include <algorithm>

namespace app {

// The copy is returned without being put in a row or sent to OBS; the caller does both. Its new id
// keeps staging and layout groups, which refer to shots by id, pointing at the original.
Shot ShowModel::copy_shot(const Shot& shot) const {
    Shot copy = shot;
    copy.id = new_shot_id();
    copy.name = unique_shot_name(shot.name);
    copy.detach_from_obs();
    return copy;
}

// Gives the first match in row and slot order. A shot linked to the person through band_of alone
// doesn't count; it must also be marked as backing.
std::optional<std::pair<std::size_t, std::size_t>> ShowModel::backing_shot_of(const ShotId& person) const {
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t i = 0; i < layers[row].shots.size(); ++i)
            if (layers[row].shots[i].backing && layers[row].shots[i].band_of == person) return std::pair{row, i};
    return std::nullopt;
}

// Only cameras and browser sources that are solo links can share, and only with a non-empty
// source. The first other shot with the same type and source lends its input; when there is none,
// the shot is left untouched and false is returned.
bool ShowModel::share_input_with_same_source(Shot& shot) {
    const bool camera = shot.source_type == show::SourceType::Camera;
    const bool guest = shot.source_type == show::SourceType::BrowserSource && services_->is_solo_link(shot.source_ref);
    if ((!camera && !guest) || shot.source_ref.empty()) return false;
    const Shot* other = nullptr;
    for (const auto& layer : layers) {
        for (const auto& candidate : layer.shots)
            if (candidate.id != shot.id && candidate.source_type == shot.source_type &&
                candidate.source_ref == shot.source_ref) {
                other = &candidate;
                break;
            }
        if (other) break;
    }
    if (!other) return false;
    const auto input = other->input_name;
    const auto background = other->background_input_name;
    // The lending shot may have been the input's sole user and still unmarked. shots_sharing_input
    // needs the flag on both shots, so without this pass removing the new shot would take the
    // input away from the older ones.
    for (auto& layer : edit_layers())
        for (auto& candidate : layer.shots)
            if (candidate.input_name == input) candidate.shares_input = true;
    Shot::copy_shared_settings(*other, shot);
    shot.input_name = input;
    shot.background_input_name = background;
    shot.shares_input = true;
    return true;
}

std::optional<std::size_t> ShowModel::duplicate_shot(std::size_t row, std::size_t index) {
    if (row >= layers.size() || index >= layers[row].shots.size()) return std::nullopt;
    auto copy = copy_shot(layers[row].shots[index]);
    // Must come before create_shot, so that what goes to OBS is built from a copy that already
    // bears the shared input's name and flag.
    share_input_with_same_source(copy);
    obs_->create_shot(shot_for_obs(copy), std::nullopt);
    edit_layers()[row].shots.push_back(std::move(copy));
    return layers[row].shots.size() - 1;
}

// Callers should go by whether this list is empty, not by the flag: the last shot left on an input
// can still have shares_input set, and its removal must take the input too.
std::vector<std::pair<std::size_t, std::size_t>> ShowModel::shots_sharing_input(const Shot& shot) const {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    if (!shot.shares_input) return found;
    for (std::size_t row = 0; row < layers.size(); ++row)
        for (std::size_t i = 0; i < layers[row].shots.size(); ++i) {
            const auto& other = layers[row].shots[i];
            if (other.id != shot.id && other.shares_input && other.input_name == shot.input_name)
                found.emplace_back(row, i);
        }
    return found;
}

// The given shot is the source of the settings. It is left out of the list by id, so it is never
// written over itself.
void ShowModel::sync_shared_input_shots(const Shot& shot) {
    if (!shot.shares_input) return;
    for (auto [row, i] : shots_sharing_input(shot)) Shot::copy_shared_settings(shot, edit_layers()[row].shots[i]);
}

// Works whether or not the shot is still in its row, since the search for sharers skips its own
// id.
void ShowModel::remove_shot_from_obs(const Shot& shot) {
    const bool shared = !shots_sharing_input(shot).empty();
    // With a shared view each scene has an input of its own, named from the shot id and side. Both
    // go in any case; the input behind them goes only when no other shot uses it.
    if (services_->shot_uses_shared_view(shot)) {
        obs_->remove_shot(shot_side_input_name(shot.id, scene_a), shot.item_a, std::nullopt, std::nullopt);
        obs_->remove_shot(shot_side_input_name(shot.id, scene_b), std::nullopt, shot.item_b, std::nullopt);
        if (shared) {
            if (auto second = shot.second_input())
                obs_->remove_scene_item(second->item_a, second->item_b, std::nullopt);
        } else {
            obs_->remove_input(shot.input_name, shot.second_input());
        }
        return;
    }
    if (shared)
        obs_->remove_scene_item(shot.item_a, shot.item_b, shot.second_input());
    else
        obs_->remove_shot(shot.input_name, shot.item_a, shot.item_b, shot.second_input());
}

// Sharing is looked up in the model's layers, not in rows, so what happens to an input depends on
// which shots the model still holds at this point.
void ShowModel::remove_shots_from_obs(const std::vector<Layer>& rows) {
    obs_->begin_removal_run();
    for (const auto& layer : rows)
        for (const auto& shot : layer.shots) remove_shot_from_obs(shot);
    obs_->end_removal_run();
}

// Names can repeat: two shots on one camera input list it twice.
std::vector<std::string> ShowModel::inputs_in_obs() const {
    std::vector<std::string> names;
    for (const auto& layer : layers)
        for (const auto& shot : layer.shots) {
            for (const auto* name : {&shot.input_name, &shot.background_input_name})
                if (!name->empty()) names.push_back(*name);
            if (services_->shot_uses_shared_view(shot))
                for (auto side : {scene_a, scene_b}) names.push_back(shot_side_input_name(shot.id, side));
        }
    return names;
}

// Returns what release_shot reports for the layout groups; a position outside the rows gives an
// empty list and changes nothing.
std::vector<std::string> ShowModel::remove_shot(std::size_t row, std::size_t index) {
    if (row >= layers.size() || index >= layers[row].shots.size()) return {};
    auto& shots = edit_layers()[row].shots;
    // Moved out before the erase, because the service call, the OBS removal and the id comparisons
    // below still need the shot after its slot is gone.
    Shot shot = std::move(shots[index]);
    shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(index));
    services_->shot_removed(row, index, shot);
    remove_shot_from_obs(shot);
    if (row < preview_.rows.size() && preview_.rows[row] == shot.id) preview_.rows[row].reset();
    if (row < program_.rows.size() && program_.rows[row] == shot.id) {
        program_.rows[row].reset();
        services_->sync_audio_monitoring();
    }
    selection_ = {};
    auto changed = layout_shot::release_shot(edit_groups(), shot.id);
    if (!changed.empty()) mark_changed();
    return changed;
}

// The position is an insertion point counted before the shot is taken out; one past the end means
// the end.
void ShowModel::move_shot_to_layer(std::size_t from_row, std::size_t index, std::size_t to_row, std::size_t position) {
    if (from_row >= layers.size() || to_row >= layers.size() || index >= layers[from_row].shots.size()) return;
    auto& source = edit_layers()[from_row].shots;
    Shot shot = std::move(source[index]);
    source.erase(source.begin() + static_cast<std::ptrdiff_t>(index));

    if (from_row == to_row) {
        // Taking the shot out shifts later slots down by one. In A B C D, moving index 1 to
        // position 3 leaves A C D, position becomes 2, and the result is A C B D.
        if (index < position) --position;
        position = std::min(position, source.size());
        source.insert(source.begin() + static_cast<std::ptrdiff_t>(position), std::move(shot));
        services_->push_staging_to_obs();
        return;
    }

    // Leaving a row with a role or a group also releases the shot from the layout groups; moves
    // out of other rows and within a row keep it there.
    if (layers[from_row].role || layers[from_row].group)
        if (!layout_shot::release_shot(edit_groups(), shot.id).empty()) mark_changed();
    auto& target = edit_layers()[to_row].shots;
    position = std::min(position, target.size());
    const auto id = shot.id;
    const auto name = shot.name;
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(position), std::move(shot));

    const bool program_is_b = obs_->program_is_b();
    // Each staging holds one shot per row, so a staged shot takes its place along and pushes out
    // the one staged in the target row. With X and Y staged on rows 0 and 1, moving X to row 1
    // leaves row 0 empty, hides Y in that scene and reports layer 2.
    auto carry = [&](Staging& staging, SceneSide side, const char* word) {
        if (from_row >= staging.rows.size() || to_row >= staging.rows.size()) return;
        if (staging.rows[from_row] != id) return;
        staging.rows[from_row].reset();
        const auto displaced = staging.rows[to_row];
        staging.rows[to_row] = id;
        if (!displaced || *displaced == id) return;
        if (const Shot* other = shot_by_id(*displaced)) {
            if (auto item = side ? other->item_b : other->item_a) obs_->hide_scene_item(side, *item);
            status("Moved \"" + name + "\" to layer " + std::to_string(to_row + 1) + " \u2014 it stays on " + word +
                   ", so \"" + other->name + "\" was taken off " + word + ".");
        }
    };
    carry(program_, program_is_b, "Program");
    carry(preview_, !program_is_b, "Preview");
    // Pushed once, after both stagings have their final rows.
    services_->push_staging_to_obs();
}

}  // namespace app
