// The audio desk's paced upkeep in OBS: every 2 s OBS is asked for the mute state of the staged
// sounds, and the global filter stack is added to the staged sounds that do not have it yet.
// Each pace counts whole seconds and is skipped, clock and all, while OBS is not connected.
#include "app/audio/audio_desk.h"

#include "app/show/row_queries.h"

#include <algorithm>

namespace app {

namespace {

bool pace_due(StagingClock::time_point since, StagingClock::time_point now, std::chrono::seconds interval) {
    return std::chrono::floor<std::chrono::seconds>(now - since) >= interval;
}

}  // namespace

void AudioDesk::poll_input_mutes() {
    if (!obs_->is_connected()) return;
    const auto at = now_();
    if (!pace_due(input_mutes_polled_at_, at, input_mute_poll_interval)) return;
    input_mutes_polled_at_ = at;
    auto names = rows::staged_names(*model_);
    if (!names.empty()) obs_->poll_input_mutes(std::move(names));
}

void AudioDesk::take_input_mute(const obs::ui_event::InputMuted& report) {
    // Korvane changed the mute after this report was asked for: the button keeps the new state.
    if (auto sent = mutes_sent_at_.find(report.input); sent != mutes_sent_at_.end() && sent->second >= input_mutes_polled_at_)
        return;
    for (const auto& layer : model_->layers)
        for (const auto& shot : layer.shots)
            if (rows::sound_input(shot) == report.input) {
                if (shot.muted == report.muted) return;
                Shot reported = shot;
                reported.muted = report.muted;
                model_->update_shot(std::move(reported));
                resolve_audio_channels();
                return;
            }
}

std::vector<std::string> AudioDesk::staged_audio_inputs() const {
    std::vector<std::string> inputs;
    for (const Staging* staging : {&model_->program(), &model_->preview()})
        for (auto& name : rows::sound_input_names(*model_, rows::audible_staged_shots(*model_, *staging, true)))
            inputs.push_back(std::move(name));
    std::sort(inputs.begin(), inputs.end());
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    std::erase(inputs, std::string());
    return inputs;
}

void AudioDesk::sync_global_filters() {
    if (!obs_->is_connected() || global_filters_.empty()) return;
    const auto at = now_();
    if (!pace_due(global_filters_synced_at_, at, global_filter_sync_interval)) return;
    global_filters_synced_at_ = at;
    std::vector<std::string> fresh;
    for (auto& input : staged_audio_inputs())
        if (!global_filter_targets_.contains(input)) fresh.push_back(std::move(input));
    if (fresh.empty()) return;
    global_filter_targets_.insert(fresh.begin(), fresh.end());
    obs_->add_filter(std::move(fresh), global_filters_);
}

}  // namespace app
