// The OBS-ready form of a shot: the only form in which a shot goes to OBS. The same shot with
// its effective volume, its monitoring and its generated pictures filled in; the shot in its row
// is never changed.
#include "app/show/show_model.h"
#include "base/unicode_text.h"

#include <cmath>

namespace app {

float ShowModel::staged_shot_level(const ShotId& id, float volume) const {
    if (is_on_air(id)) {
        bool on_audio_row = false;
        for (const auto& layer : layers)
            if (layer.audio)
                for (const auto& held : layer.shots) on_audio_row = on_audio_row || held.id == id;
        return volume * std::pow(10.0f, program_level_db_ / 20.0f) * (on_audio_row ? background_level_ : 1.0f);
    }
    if (is_in_preview(id)) return volume * std::pow(10.0f, preview_level_db_ / 20.0f);
    return volume;
}

Shot ShowModel::shot_for_obs(const Shot& shot, std::optional<std::size_t> position) const {
    Shot ready = shot;
    ready.on_audio_row = false;
    // What OBS's side says of it names it as its tile does; OBS's names stay the model's.
    if (!position)
        if (auto at = find_shot(shot.id)) position = at->second;
    ready.label = position ? shot.display_name(*position) : shot.display_name();
    for (const auto& layer : layers) {
        if (!layer.audio) continue;
        for (const auto& held : layer.shots)
            if (held.id == shot.id && held.source_type == show::SourceType::Audio &&
                held.audio_capture_mode == show::AudioCaptureMode::File)
                ready.on_audio_row = true;
    }
    ready.volume = staged_shot_level(shot.id, shot.volume);
    const bool on_air = is_on_air(shot.id);

    if (shot.muted || monitoring_off_ || !on_air) ready.audio_monitor = show::AudioMonitor::Off;

    ready.mask_image = services_->shot_mask_image(shot);
    ready.mask_line_images = services_->shot_mask_line_image(shot);
    ready.scroll_page = services_->scroll_page_for(shot);
    services_->render_lower_third(shot, ready);
    return ready;
}

std::vector<SceneSide> ShowModel::sides_for_shot_update(const Shot& shot, bool drop_held) {
    auto held = held_program_looks_.find(shot.id);
    if (held != held_program_looks_.end() && is_on_air(shot.id)) {
        if (!drop_held) return {!obs_->program_is_b()};
        held_program_looks_.erase(held);
    }
    return {scene_a, scene_b};
}

void ShowModel::push_on_air_placement(const Shot& shot, const show::Placement& held) {
    if (edit_snapshot_of_ == shot.id) {
        edit_snapshot_.reset();
        edit_snapshot_of_.reset();
    }
    if (is_on_air(shot.id)) {
        // An entry that exists still holds what Program shows.
        auto [entry, inserted] = held_program_looks_.try_emplace(shot.id, held);
        (void)inserted;
        if (entry->second == shot.placement) held_program_looks_.erase(entry);
        obs_->apply_shot_look(shot_for_obs(shot), {!obs_->program_is_b()}, std::nullopt,
                              services_->shot_uses_shared_view(shot));
        return;
    }
    held_program_looks_.erase(shot.id);
    obs_->apply_shot_look(shot_for_obs(shot), {scene_a, scene_b}, std::nullopt, true);
}

}  // namespace app
