// Edits of shots while the show may be on air. Every edit passes route_on_air_edit first: a shot
// on Program must not change on screen because of an edit, so its edit either goes into a copy
// in Preview (the copy path) or, for a camera or guest whose box alone changed, into the Preview
// scene's box while Program keeps the old one (the held-box path). Anything else is pushed to
// OBS at once.
#include "app/show/mask_pictures.h"
#include "app/show/obs_shot_form.h"
#include "obs/shots/input_kinds.h"
#include "show_records/live/shot_names.h"
#include "app/show/show_model.h"
#include "base/saturating.h"
#include "show_records/box_math.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The edit with its level, mute, mono and monitoring taken from the snapshot.
Shot without_sound_changes(Shot edited, const Shot& snapshot) {
    edited.audio_monitor = snapshot.audio_monitor;
    edited.volume = snapshot.volume;
    edited.muted = snapshot.muted;
    edited.mono = snapshot.mono;
    return edited;
}

}  // namespace

bool ShowModel::route_on_air_edit(const Shot& edited) {
    const auto live_at = find_shot(edited.id);
    if (live_at && layers[live_at->first].audio) return false;

    if (auto copy_entry = on_air_copies_.find(edited.id); copy_entry != on_air_copies_.end()) {
        if (auto copy_at = find_shot(copy_entry->second)) {
            Shot& copy = edit_layers()[copy_at->first].shots[copy_at->second];
            Shot updated = edited;
            updated.id = copy.id;
            updated.name = copy.name;
            updated.take_obs_side(copy);
            updated.band_of = copy.band_of;
            copy = updated;
            apply_shot_change(updated, true);
            return true;
        }
        on_air_copies_.erase(copy_entry);
    }

    if (edited.stage_of) return false;
    if (!is_on_air(edited.id)) return false;

    // The shot as its editing began, with what OBS made of it since: Properties may open on a
    // shot OBS is still making, and a snapshot without its scene items put back in the row would
    // leave its item in Preview beside the copy.
    std::optional<Shot> began;
    if (edit_snapshot_ && edit_snapshot_->id == edited.id && edit_snapshot_of_ == edited.id) {
        began = *edit_snapshot_;
        began->take_obs_side(live_at ? layers[live_at->first].shots[live_at->second] : edited);
    }
    const bool snapshot_counts = began.has_value();
    if (snapshot_counts && without_sound_changes(edited, *began) == *began) return false;

    const bool held_box_kind =
        !edited.source_ref.empty() &&
        (edited.source_type == show::SourceType::Camera ||
         (edited.source_type == show::SourceType::BrowserSource && services_->is_solo_link(edited.source_ref)));

    if (held_box_kind) {
        if (!snapshot_counts) return false;
        const Shot& snapshot = *began;
        if (edited.placement == snapshot.placement && edited.crop == snapshot.crop) return false;
        Shot trial = edited;
        trial.placement = snapshot.placement;
        trial.crop = snapshot.crop;
        trial.seat = snapshot.seat;
        if (!(trial == snapshot)) return false;  // more than the box changed
        const auto held = snapshot.placement;
        push_on_air_placement(edited, held);
        edit_snapshot_of_ = edited.id;
        edit_snapshot_ = edited;
        sync_following_name_bands(edited);
        status(edited.name + " is on air: the new box is in Preview, to TAKE.");
        return true;
    }

    // The copy path.
    if (!live_at) return false;
    const auto [row, index] = *live_at;
    const bool in_preview = is_in_preview(edited.id);
    const ShotId live_id = edited.id;

    // A copy OBS would refuse is never made: nothing would finish it, and its cue would wait on it.
    if (words_not_sent(edited)) {
        const Shot refused = edited;  // `edited` may be the row's own shot
        if (snapshot_counts) edit_layers()[row].shots[index] = *began;
        status(*words_not_sent(refused), true);  // named as the row names it now
        return true;
    }

    Shot copy = copy_shot(edited);
    copy.name = edited.name;
    copy.input_name = shot::input_name(copy.id, copy.name);
    copy.background_input_name = shot::background_input_name(copy.id, copy.name);
    copy.shares_input = false;
    share_input_with_same_source(copy);

    // The row keeps what is on air.
    if (snapshot_counts) edit_layers()[row].shots[index] = *began;
    edit_layers()[row].shots[index].band_of.reset();

    obs_->create_shot(shot_for_obs(copy), std::nullopt);
    edit_layers()[row].shots.push_back(copy);
    const auto copy_index = layers[row].shots.size() - 1;

    point_at(live_id, copy.id);
    if (selection_.is_shot() && selection_.row == row && selection_.shot == index) selection_.shot = copy_index;
    if (edit_snapshot_of_ == live_id) {
        edit_snapshot_of_ = copy.id;
        edit_snapshot_ = layers[row].shots[copy_index];
    }
    if (text_tab_target_ && *text_tab_target_ == std::pair{row, index}) text_tab_target_->second = copy_index;

    on_air_copies_[live_id] = copy.id;
    if (in_preview) stage_once_created(copy.id);
    released_shots_.insert(live_id);
    superseded_shots_.insert(live_id);
    mark_changed();

    status(copy.display_name(index) + (in_preview ? " is on air: the change is in Preview, to TAKE."
                                                  : " is on air: the change comes with its cue."));
    return true;
}

std::optional<std::string> ShowModel::words_not_sent(const Shot& shot) const {
    auto ready = to_obs_shot(shot_for_obs(shot));
    auto refusal = obs::words_refusal(ready);
    if (!refusal) return std::nullopt;
    // Named as its tile names it now, not by the words refused.
    if (auto at = find_shot(shot.id)) ready.label = layers[at->first].shots[at->second].display_name(at->second);
    return obs::words_not_sent_text(ready, *refusal);
}

void ShowModel::commit_shot_edit(const Shot& edited) {
    if (!route_on_air_edit(edited)) push_shot(edited);
}

void ShowModel::push_shot(const Shot& shot) {
    if (guard_camera_change_on_air(shot.id)) return;
    sync_shared_input_shots(shot);
    auto sides = sides_for_shot_update(shot, false);
    obs_->update_shot_sources(shot_for_obs(shot), std::move(sides));
    if (edit_snapshot_of_ == shot.id) {
        edit_snapshot_.reset();
        edit_snapshot_of_.reset();
    }
    sync_following_name_bands(shot);
}

show::NormRect ShowModel::shot_visible_rect(const Shot& shot) const {
    const auto canvas = obs_->canvas_size();
    const float w = std::isfinite(canvas.width) ? std::max(canvas.width, 1.0f) : 1.0f;
    const float h = std::isfinite(canvas.height) ? std::max(canvas.height, 1.0f) : 1.0f;
    // A title shows its rendered words at their own size, at most as wide as its box.
    if (shot.source_type == show::SourceType::Title) {
        if (auto still = input_stills_.size_of(shot.input_name)) {
            const auto box = show::centred_box(shot.placement, w, h);
            const float scale = box.w > 0 ? std::min(box.w / w, 1.0f) : 1.0f;
            const float pw = static_cast<float>(still->first) * scale;
            const float ph = static_cast<float>(still->second) * scale;
            const float left = box.anchor.left ? box.x : box.anchor.right ? box.x - pw : box.x - pw / 2;
            const float top = box.anchor.top ? box.y : box.anchor.bottom ? box.y - ph : box.y - ph / 2;
            return {left / w, top / h, pw / w, ph / h};
        }
    }
    const auto r = show::normalised_rect(shot.placement, w, h);
    const bool masked_picture = shot.mask != show::MaskShape::None && shot.source_type != show::SourceType::Audio &&
                                shot.source_type != show::SourceType::ScreenCapture && takes_mask(shot);
    if (!(r.w > 0 && r.h > 0) || !masked_picture) return r;
    const float s = std::clamp(shot.mask_fit.size, 0.02f, 1.0f);
    float a = (w * r.w) / (h * r.h);
    if (!std::isnormal(a) || a <= 0) a = 1.0f;
    float mw = s;
    float mh = s;
    if (shot.mask == show::MaskShape::Circle || shot.mask == show::MaskShape::Heart) {
        if (a >= 1.0f)
            mw = s / a;
        else
            mh = s * a;
    }
    return {r.x + r.w * (shot.mask_fit.x + 0.5f - mw / 2), r.y + r.h * (shot.mask_fit.y + 0.5f - mh / 2), mw * r.w,
            mh * r.h};
}

void ShowModel::apply_shot_change(const Shot& edited, bool sync) {
    if (route_on_air_edit(edited)) return;
    if (guard_camera_change_on_air(edited.id)) return;
    Shot shot = edited;

    // A name band stays under the person whose name it shows.
    if (auto candidate = name_band_placement(shot); candidate && show::placement_moved(*candidate, shot.placement)) {
        const auto font = band_text_size(shot.title_style.font_size, *candidate);
        shot.placement = *candidate;
        shot.title_style.font_size = font;
        if (Shot* in_row = edit_shot_by_id(shot.id)) {
            in_row->placement = *candidate;
            in_row->title_style.font_size = font;
        }
    }

    sync_shared_input_shots(shot);
    auto sides = sides_for_shot_update(shot, sync);
    if (takes_mask(shot) && shot.mask != show::MaskShape::None && !known_source_sizes_.contains(shot.id) && shot.item_a)
        obs_->set_item_transforms(shot.id, *shot.item_a);
    obs_->update_shot_sources(shot_for_obs(shot), std::move(sides));
    if (sync) {
        if (is_on_air(shot.id)) pending_shot_updates_[shot.id] = std::chrono::steady_clock::now();
        sync_following_name_bands(shot);
    }
}

bool ShowModel::guard_camera_change_on_air(const ShotId& id) {
    const auto at = find_shot(id);
    if (!at) return false;
    const auto [row, index] = *at;
    Shot shot = layers[row].shots[index];
    if (!shot.shares_input || shot.source_type != show::SourceType::Camera) return false;
    const auto others = shots_sharing_input(shot);
    if (std::all_of(others.begin(), others.end(),
                    [&](auto pos) { return layers[pos.first].shots[pos.second].source_ref == shot.source_ref; }))
        return false;

    if (row < program_.rows.size() && program_.rows[row] == id) {
        edit_layers()[row].shots[index].source_ref = layers[others.front().first].shots[others.front().second].source_ref;
        status("This camera is on air: take another shot first, then give it another camera.");
        return true;
    }

    // Off air: the shot leaves the shared input and gets its own.
    obs_->remove_scene_item(shot.item_a, shot.item_b, shot.second_input());
    const bool in_preview = row < preview_.rows.size() && preview_.rows[row] == id;
    shot.detach_from_obs();
    shot.shares_input = false;
    share_input_with_same_source(shot);
    obs_->create_shot(shot_for_obs(shot), std::nullopt);
    edit_layers()[row].shots[index] = shot;
    if (in_preview) restage_once_created(shot.id);
    return true;
}

std::vector<show::NormRect> ShowModel::selection_rects(const std::vector<std::pair<std::size_t, std::size_t>>& parts,
                                                       float width, float height) const {
    std::vector<show::NormRect> rects;
    rects.reserve(parts.size());
    // A pair left from a row or shot that went since draws nothing.
    for (const auto& [row, index] : parts)
        if (row < layers.size() && index < layers[row].shots.size())
            rects.push_back(show::normalised_rect(layers[row].shots[index].placement, width, height));
    return rects;
}

}  // namespace app
