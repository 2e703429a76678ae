// Staging single shots in Preview, emptying Preview rows, the scene push and the monitoring
// that follows what is on air.
#include "app/show/row_queries.h"
#include "app/show/edited_copies.h"
#include "app/show/group_staging.h"
#include "app/show/stacking.h"
#include "app/staging/staging_desk.h"

#include <algorithm>

namespace app {


ShotId shot_id_from_event(const std::array<std::uint8_t, 16>& bytes) {
    ShotId id;
    id.bytes = bytes;
    return id;
}

StagingDesk::StagingDesk(ShowModel& model, StagingObsPort& obs, StagingHooks& hooks, Now now)
    : model_(&model), obs_(&obs), hooks_(&hooks), now_(std::move(now)) {}

SceneFacts StagingDesk::facts(SceneSide side) const { return {obs_->divider_item(side), ptz_placeholders_}; }

SceneLists StagingDesk::lists_for(const Staging& staging, SceneSide side) const {
    // The Program flag: the side compared with the program side read again.
    const bool program = side == obs_->program_is_b();
    return scene_lists(*model_, groups_, staging, side, program, facts(side));
}

const Shot* StagingDesk::shot_in_row(std::size_t row, const StagingSlot& slot, bool pass_songs) const {
    if (!slot || row >= model_->layers.size()) return nullptr;
    const auto& layer = model_->layers[row];
    for (const auto& shot : layer.shots) {
        if (pass_songs && layer.audio && is_audio_file_shot(shot)) continue;
        if (shot.id == *slot) return &shot;
    }
    return nullptr;
}

void StagingDesk::push_staging_to_obs() {
    const bool p = obs_->program_is_b();
    auto program_list = scene_items_for_staging(*model_, groups_, model_->program(), p, p == obs_->program_is_b(), facts(p));
    auto preview_list =
        scene_items_for_staging(*model_, groups_, model_->preview(), !p, !p == obs_->program_is_b(), facts(!p));
    obs_->restack_scene(p, std::move(program_list), !p, std::move(preview_list));
}

bool StagingDesk::unstage_preview_row(std::size_t row) {
    if (!obs_->is_connected()) return false;
    if (row >= model_->preview().rows.size()) return false;
    const bool p = obs_->program_is_b();
    const auto held = model_->preview().rows[row];
    model_->put_in_preview(row, std::nullopt);
    if (held) {
        if (const Shot* shot = shot_in_row(row, held, true)) {
            const SceneSide preview_side = !p;
            if (auto main = preview_side ? shot->item_b : shot->item_a) obs_->hide_scene_item(preview_side, *main);
            if (auto bg = preview_side ? shot->background_item_b : shot->background_item_a)
                obs_->hide_scene_item(preview_side, *bg);
        }
    }
    take_state_.preview_mix_requested = true;
    return held.has_value();
}

void StagingDesk::stage_shot(std::size_t row, std::size_t index) {
    auto& model = *model_;
    if (!obs_->is_connected()) {
        status("Not connected to OBS.");
        return;
    }
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return;
    if (model.layers[row].audio && is_audio_file_shot(model.layers[row].shots[index])) return;
    if (!model.staging_in_progress() && model.layers[row].is_plain()) release_custom_part_row(row);
    if (row >= model.layers.size() || index >= model.layers[row].shots.size()) return;

    // Shots sharing this shot's OBS input leave Preview; those on air go dark at the next TAKE.
    bool unstaged_any = false;
    const ShotId id = model.layers[row].shots[index].id;
    for (const auto& [r2, i2] : model.shots_sharing_input(model.layers[row].shots[index])) {
        if (r2 >= model.layers.size() || i2 >= model.layers[r2].shots.size()) continue;
        const ShotId other = model.layers[r2].shots[i2].id;
        const bool in_preview = r2 < model.preview().rows.size() && model.preview().rows[r2] == other;
        const bool on_program = r2 < model.program().rows.size() && model.program().rows[r2] == other;
        std::vector<std::pair<std::size_t, ShotId>> targets{{r2, other}};
        for (auto& group : model.layout_groups) {
            const auto picks = layout_group_picks(model, group);
            const bool picked = std::any_of(picks.begin(), picks.end(),
                                            [&](const GroupPick& p) { return p.row == r2 && p.shot == other; });
            if (!picked) continue;
            const auto [g_preview, g_program] = layout_group_staging(model, groups_, group);
            if (!((in_preview && g_preview) || (on_program && g_program))) continue;
            model.park_row(group.id, r2);
            if (auto band = name_band_row(model, r2)) {
                auto pick = std::find_if(picks.begin(), picks.end(),
                                         [&](const GroupPick& p) { return p.row == *band && p.shot; });
                if (pick != picks.end()) {
                    targets.emplace_back(*band, *pick->shot);
                    model.park_row(group.id, *band);
                }
            }
        }
        for (const auto& [t, shot] : targets) {
            if (in_preview && t < model.preview().rows.size() && model.preview().rows[t] == shot)
                unstaged_any = unstage_preview_row(t) || unstaged_any;
            if (on_program && t < model.program().rows.size() && model.program().rows[t] == shot)
                take_state_.input_handovers[t] = r2;
        }
    }
    if (unstaged_any) push_staging_to_obs();

    model.set_group_part_shot(row, id);
    take_state_.rows_not_carried.erase(row);
    if (obs_->is_connected()) obs_->rescan_audio_taps();

    const bool p = obs_->program_is_b();
    const SceneSide preview_side = !p;
    if (row >= model.layers.size()) return;
    auto found = model.find_shot(id);
    if (!found || found->first != row) return;
    const Shot& shot = model.layers[row].shots[found->second];
    const auto main = preview_side ? shot.item_b : shot.item_a;
    if (!main) {
        status("That shot is still being created in OBS — try again in a moment.");
        return;
    }
    const bool on_air_here = row < model.program().rows.size() && model.program().rows[row] == id;

    if (shot.source_type == show::SourceType::ScrollText && !on_air_here) {
        const auto target = id.to_string();
        obs_->emit_browser_event(target, "pause", std::nullopt);
        obs_->emit_browser_event(target, "top", std::nullopt);
        take_state_.held_scrolling_words.insert(id);
    }

    std::optional<MediaRestart> restart;
    const bool media = shot.source_type == show::SourceType::Video || is_audio_file_shot(shot);
    if (media && !(take_state_.keep_running_media && on_air_here)) restart = MediaRestart{shot.input_name, shot.time_in};
    take_state_.paused_at_trim_end.erase(shot.input_name);

    StagePreviewRequest request;
    request.main_item = *main;
    request.background_item = preview_side ? shot.background_item_b : shot.background_item_a;
    if (row < model.preview().rows.size())
        if (const Shot* old = shot_in_row(row, model.preview().rows[row])) {
            request.old_main_item = preview_side ? old->item_b : old->item_a;
            request.old_background_item = preview_side ? old->background_item_b : old->background_item_a;
        }
    model.put_in_preview(row, id);

    for (auto it = take_state_.retired_inputs.begin(); it != take_state_.retired_inputs.end();) {
        if (it->first != row) {
            ++it;
            continue;
        }
        if (!it->second.empty()) obs_->remove_input(it->second);
        it = take_state_.retired_inputs.erase(it);
    }
    if (shot.source_type == show::SourceType::LowerThird) show_lower_third(row, shot);

    request.preview_list = scene_items_for_staging(model, groups_, model.preview(), preview_side, false, facts(preview_side));
    request.restart = std::move(restart);
    obs_->stage_preview(std::move(request));

    apply_master_level();
    take_state_.preview_mix_requested = true;
    sync_audio_monitoring();
    app::edit_layer_copy(model, row, [&](app::Layer& layer_copy) { layer_copy.last_staged = id; });
    hooks_->check_shot_microphone(shot);
}

void StagingDesk::show_lower_third(std::size_t row, const Shot& shot) {
    take_state_.lower_thirds_shown[row] = {shot.id, now()};
    std::optional<std::string> background;
    if (shot.background_item_a || shot.background_item_b) background = shot.background_input_name;
    obs_->set_lower_third_opacity(shot.input_name, background, shot.opacity);
}

void StagingDesk::restart_lower_third_time(std::size_t row, const ShotId& shot) {
    auto& timers = take_state_.lower_thirds_shown;
    if (auto timer = timers.find(row); timer != timers.end() && timer->second.first == shot) timer->second.second = now();
}

void StagingDesk::sync_audio_monitoring() {
    const auto& model = *model_;
    // Program's sounds, then Preview's not already listed.
    auto audible = rows::audible_staged_shots(model, model.program(), true);
    for (const auto& pair : rows::audible_staged_shots(model, model.preview(), true))
        if (std::find(audible.begin(), audible.end(), pair) == audible.end()) audible.push_back(pair);
    for (const auto& [row, i] : audible) {
        const Shot& shot = model.layers[row].shots[i];
        // A camera's microphone is left alone until OBS has made its item.
        if (shot.source_type == show::SourceType::Camera && !shot.background_item_a) continue;
        const bool on_air = model.program().holds(shot.id);
        auto monitor = shot.audio_monitor;
        if (model.monitoring_off() || shot.muted || !on_air) monitor = show::AudioMonitor::Off;
        obs_->set_audio_monitor(rows::sound_input(shot), monitor);
    }
    // OBS's monitoring is off exactly while the local speaker plays Preview.
    hooks_->set_monitor_speaker_muted(!model.monitoring_off());
}

}  // namespace app
