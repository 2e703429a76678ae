// The level reports the event intake hands over, and the frame's watch over the companion
// plugin's: a sounding shot on air whose levels stopped coming is told once, until they come back.
#include "app/audio/audio_desk.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"

#include "app/show/row_queries.h"
#include "app/show/audio_fades.h"

namespace {

bool sound_on_air(const app::ShowModel& show) {
    for (const auto* staging : {&show.program(), &show.preview()})
        for (const auto& [row, i] : app::rows::audible_staged_shots(show, *staging, true))
            // A camera's microphone sends levels only once OBS has made its item.
            if (app::audible_on_program(show.layers[row].shots[i])) return true;
    return false;
}

}  // namespace

void app::AudioDesk::levels_watch() {
    if (!context_->obs_control().is_connected()) return;
    if (app::levels_went_stale(levels_, sound_on_air(*model_), context_->now()))
        context_->say("Companion Plugin audio stream stopped responding — Preview-only levels may be stale until it recovers.");
}

bool app::AudioDesk::take_plugin_levels(const nlohmann::json& event_data, Clock::time_point now) {
    return app::take_plugin_levels(levels_, event_data, now);
}

void app::AudioDesk::take_input_levels(const std::vector<std::pair<std::string, float>>& levels, Clock::time_point now) {
    app::take_input_levels(levels_, levels, now);
}
