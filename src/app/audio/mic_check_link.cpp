// The microphone check: a shot's check is asked of the companion plugin, and its
// answers, taken from the event intake, complete it and say the verdict on the status line.
#include "app/audio/audio_desk.h"
#include "app/desk_context.h"

#include "app/audio/mic_check.h"
#include "app/show/row_queries.h"
#include "obs/obs_handle.h"
#include "obs/plugin_commands.h"

#include <fmt/format.h>

namespace {

bool checkable(const app::Shot& shot) {
    if (app::rows::live_input(shot)) return true;
    return shot.source_type == show::SourceType::Camera && shot.mic_device && !shot.mic_device->empty();
}

std::string mic_device_of(const app::Shot& shot) {
    if (shot.source_type == show::SourceType::Camera) return shot.mic_device.value_or("");
    return shot.source_ref;
}

}  // namespace

void app::AudioDesk::check_shot_microphone(const app::ShotId& id) {
    const app::Shot* shot = model_->shot_by_id(id);
    if (!shot || !checkable(*shot)) return;
    const std::string& input = app::rows::sound_input(*shot);
    mic_checks_.start(id, input, mic_device_of(*shot), context_->now());
    if (auto* handle = context_->obs_control().handle()) {
        // Asked without a value, the plugin only tells the input's mono flag: the verdict needs it.
        obs::set_mono(*handle, input, std::nullopt);
        // The long window: a second of a quiet room says little about a microphone.
        obs::probe_microphone(*handle, input, true);
    }
}

bool app::AudioDesk::take_mic_check_event(obs::UiEvent& event) {
    namespace ui_event = obs::ui_event;
    // The flag is kept; a failure is still said by the reports.
    if (auto e = std::get_if<ui_event::MonoResult>(&event)) {
        if (e->mono) mic_checks_.input_mono[e->input] = *e->mono;
        return false;
    }
    if (auto e = std::get_if<ui_event::MicCheckStarted>(&event)) {
        // A Set level listen waiting on the input takes its answer when no shot's check does.
        if (!mic_checks_.waits_for_id(e->input) && take_set_level_started(e->input, e->probe_id, e->error)) return true;
        if (auto shot = mic_checks_.accepted(e->input, e->probe_id, e->error); shot && e->error) {
            const app::Shot* found = model_->shot_by_id(*shot);
            context_->set_status(fmt::format("Mic check on \"{}\" couldn't run: {}.", found ? found->name : e->input, *e->error),
                       true);
        }
        return true;
    }
    if (auto e = std::get_if<ui_event::MicCheckResult>(&event)) {
        const auto result = obs::parse_input_probe_result(e->result);
        if (!result) return true;
        if (take_set_level_result(*result)) return true;
        const auto shot = mic_checks_.finished(*result, context_->now());
        if (!shot) return true;
        const app::Shot* found = model_->shot_by_id(*shot);
        // A check whose shot is gone says nothing.
        if (!found) return true;
        const auto known = mic_checks_.input_mono.find(result->input_name);
        const bool mono = known != mic_checks_.input_mono.end() ? known->second : found->mono;
        context_->say(app::mic_check_announcement(found->name, *result, mono));
        return true;
    }
    return false;
}

namespace {

const app::Shot* shot_named(const app::ShowModel& show, const std::string& name) {
    for (const auto& layer : show.layers)
        for (const auto& s : layer.shots)
            if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::optional<std::string> app::AudioDesk::feed_probe(const std::string& shot_name, nlohmann::json data) {
    const app::Shot* shot = shot_named(*model_, shot_name);
    if (!shot) return fmt::format("no shot \"{}\" in the show", shot_name);
    if (!checkable(*shot)) return fmt::format("\"{}\" is not a microphone or a camera with one", shot_name);
    const std::string& input = app::rows::sound_input(*shot);
    mic_checks_.start(shot->id, input, mic_device_of(*shot), context_->now());
    // The pending check as the plugin would have made it: accepted under a new id.
    const std::uint64_t id = ++fed_probe_ids_;
    mic_checks_.accepted(input, id, std::nullopt);
    data["probe_id"] = id;
    data["input_name"] = input;
    fed_probes_[shot->id] = data;
    obs::UiEvent event = obs::ui_event::MicCheckResult{std::move(data)};
    hooks_->apply_obs_event(event);
    return std::nullopt;
}

std::optional<std::string> app::AudioDesk::feed_set_level(const std::string& shot_name) {
    const app::Shot* shot = shot_named(*model_, shot_name);
    if (!shot) return fmt::format("no shot \"{}\" in the show", shot_name);
    const auto id = shot->id;
    const std::string input = app::rows::sound_input(*shot);
    start_set_level(id);
    if (!level_runs().runs.contains(id))
        return fmt::format("\"{}\" has no live device for Set level", shot_name);
    const auto fed = fed_probes_.find(id);
    if (fed == fed_probes_.end()) return std::nullopt;  // the plugin's own answer comes in 8 s
    const std::uint64_t probe = ++fed_probe_ids_;
    level_runs().accepted(input, probe, std::nullopt);
    auto data = fed->second;
    data["probe_id"] = probe;
    obs::UiEvent event = obs::ui_event::MicCheckResult{std::move(data)};
    hooks_->apply_obs_event(event);
    return std::nullopt;
}
