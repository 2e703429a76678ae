// Set level: a run asked of the companion plugin, its answer taken from the event
// intake and stored on the shot, and the "Level the show's sound" window the frame draws. A trim
// meets the shot's input under the name OBS gives it: it waits while a rename is on its way, and
// one refused under the old name is sent again under the new.
#include "app/audio/audio_desk.h"
#include "app/desk_context.h"

#include "app/audio/set_level_runs.h"
#include "app/audio/level_window.h"
#include "app/audio/set_level.h"
#include "app/ui/window_frame.h"
#include "app/show/row_queries.h"
#include "show_records/live/shot_names.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"
#include "diagnostics/log.h"
#include "obs/obs_handle.h"
#include "obs/plugin_commands.h"
#include "obs/shots/settings_push.h"
#include "obs/shots/shot_updates.h"

#include <fmt/format.h>
#include <imgui.h>

using namespace std::chrono_literals;

app::SetLevelRuns& app::AudioDesk::level_runs() {
    if (!set_levels_) set_levels_ = std::make_shared<app::SetLevelRuns>();
    return *set_levels_;
}

const app::SetLevelRuns& app::AudioDesk::set_levels() { return level_runs(); }

void app::AudioDesk::skip_level_input(const std::string& input) { level_runs().skipped.insert(input); }

void app::AudioDesk::start_set_level(const app::ShotId& id) {
    const app::Shot* shot = model_->shot_by_id(id);
    if (!shot) return;
    std::string device;
    if (app::rows::live_input(*shot)) device = shot->source_ref;
    else if (shot->source_type == show::SourceType::Camera) device = shot->mic_device.value_or("");
    if (device.empty()) return;
    const std::string& input = app::rows::sound_input(*shot);
    level_runs().start(id, input, device, context_->now());
    if (auto* handle = context_->obs_control().handle()) obs::probe_microphone(*handle, input, true);
}

bool app::AudioDesk::take_set_level_started(const std::string& input, std::optional<std::uint64_t> probe_id,
                                 const std::optional<std::string>& error) {
    return set_levels_ && set_levels_->accepted(input, probe_id, error).has_value();
}

bool app::AudioDesk::take_set_level_result(const obs::InputProbeResult& result) {
    if (!set_levels_) return false;
    auto answer = set_levels_->finished(result);
    if (!answer) return false;
    const bool from_window = set_levels_->from_window.erase(answer->shot) > 0;
    if (!answer->level) return true;  // the run keeps its outcome for the Level row and the window
    const auto at = model_->find_shot(answer->shot);
    if (!at) return true;
    app::Shot shot = model_->layers[at->first].shots[at->second];
    shot.level = *answer->level;
    model_->update_shot(at->first, at->second, shot);
    send_shot_level(shot);
    if (from_window) {
        set_shot_volume(at->first, at->second, 1.0f);
        note_channel_level(shot.id, 1.0f);  // a MIDI fader picks the new level up again
    }
    context_->say(app::levelled_text(shot.name, answer->level->trim_db, answer->level->heard_lufs, answer->heard_seconds));
    return true;
}

namespace {

// The shot's name changed and OBS has not renamed its input yet: a trim sent now would name an
// input that is about to go.
bool rename_pending(const app::Shot& shot) {
    if (shot.shares_input) return false;
    const bool own = &app::rows::sound_input(shot) == &shot.input_name;
    return own ? shot.input_name != shot::input_name(shot.id, shot.name)
               : shot.background_input_name != shot::background_input_name(shot.id, shot.name);
}

constexpr auto owed_level_limit = std::chrono::seconds(5);

// OBS has made the shot's inputs: until then (a show just opened) a trim would name an input OBS
// doesn't have, and the shot's creation gives it the trim it has then.
bool made_in_obs(const app::Shot& shot) {
    return shot.item_a || shot.item_b || shot.background_item_a || shot.background_item_b;
}

}  // namespace

void app::AudioDesk::send_shot_level(const app::Shot& shot) {
    if (!shot.level) return;
    auto* handle = context_->obs_control().handle();
    if (!handle) return;
    if (rename_pending(shot) || !made_in_obs(shot)) {
        levels_owed_.try_emplace(shot.id, std::chrono::steady_clock::now());
        return;
    }
    levels_owed_.erase(shot.id);
    obs::set_shot_level(*handle, app::rows::sound_input(shot), shot.level->trim_db);
}

void app::AudioDesk::send_owed_levels(const std::optional<app::ShotId>& updated) {
    if (levels_owed_.empty()) return;
    const auto at = std::chrono::steady_clock::now();
    for (auto it = levels_owed_.begin(); it != levels_owed_.end();) {
        const app::Shot* shot = model_->shot_by_id(it->first);
        if (!shot || !shot->level) {
            it = levels_owed_.erase(it);
        } else if ((it->first == updated && !rename_pending(*shot)) ||
                   (at - it->second >= owed_level_limit && made_in_obs(*shot))) {
            // The update has renamed the input (or, after 5 s, to the name it has all the same:
            // a refused rename keeps the old one).
            const app::Shot copy = *shot;
            it = levels_owed_.erase(it);
            if (auto* handle = context_->obs_control().handle())
                obs::set_shot_level(*handle, app::rows::sound_input(copy), copy.level->trim_db);
        } else {
            ++it;
        }
    }
}

bool app::AudioDesk::take_level_event(const obs::UiEvent& event) {
    const auto at = std::chrono::steady_clock::now();
    if (auto* renamed = std::get_if<obs::ui_event::ShotRenamed>(&event)) {
        const auto id = app::shot_id_from_event(renamed->shot);
        if (const app::Shot* shot = model_->shot_by_id(id)) {
            const std::string& before = app::rows::sound_input(*shot);
            const bool own = &before == &shot->input_name;
            const std::string after = own ? renamed->input : renamed->second_input.value_or(before);
            if (after != before) renamed_inputs_[before] = {id, at};
        }
        return false;  // the desk takes the new names
    }
    const auto* error = std::get_if<obs::ui_event::Error>(&event);
    if (!error || renamed_inputs_.empty()) return false;
    std::erase_if(renamed_inputs_, [&](const auto& entry) { return at - entry.second.second > std::chrono::seconds(10); });
    for (const auto& [old_name, renamed] : renamed_inputs_) {
        if (!error->text.starts_with(obs::level_failure_prefix(old_name))) continue;
        diagnostics::log(fmt::format("{} (the input was renamed meanwhile: sent again under its new name)", error->text));
        if (const app::Shot* shot = model_->shot_by_id(renamed.first)) send_shot_level(*shot);
        return true;
    }
    return false;
}

void app::AudioDesk::draw_level_window() {
    if (!set_levels_ || !set_levels_->window_open) return;
    auto& runs = *set_levels_;
    app::LevelWindowInputs inputs;
    inputs.rows = app::level_rows(*model_, runs, context_->now());
    inputs.skipped = &runs.skipped;
    inputs.meter = context_->settings().meter_decay_rate;
    for (const auto& row : inputs.rows)
        if (auto level = levels_.input_levels.find(row.input); level != levels_.input_levels.end())
            inputs.readings[row.input] = level->second;
    const bool listening = std::ranges::any_of(inputs.rows, [](const app::LevelRow& r) { return r.listening; });
    if (!inputs.rows.empty() || listening) hooks_->request_repaint_after(100ms);
    bool open = true;
    app::LevelWindowOutputs outputs;
    if (app::begin_centred_window("Level the show's sound", open, app::ui::level_window_width(), true))
        app::ui::level_window_body(inputs, outputs);
    ImGui::End();
    if (outputs.set_level) {
        runs.from_window.insert(*outputs.set_level);
        start_set_level(*outputs.set_level);
    }
    if (outputs.skip) skip_level_input(*outputs.skip);
    if (!open) runs.window_open = false;
}

void app::AudioDesk::open_level_window() { level_runs().window_open = true; }
