#pragma once
// A show model with its staging desk and audio desk on the recording OBS stand-ins, and a clock
// the test steps.
#include "app/audio/audio_desk.h"
#include "app/audio/recording_audio_obs.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/recording_staging_obs.h"
#include "app/staging/staging_desk.h"
#include "support/recording_shot_obs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace audio_test {

class AudioFixture : public ::testing::Test {
protected:
    std::shared_ptr<obs::UiEventChannel> channel = std::make_shared<obs::UiEventChannel>();
    testing_support::RecordingShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model{shot_obs, services};
    app::RecordingStagingObs staging_obs{obs::UiEventSender(channel)};
    app::StagingHooks hooks;
    app::StagingClock::time_point clock{std::chrono::hours(1)};
    app::StagingDesk desk{model, staging_obs, hooks, [this] { return clock; }};
    app::RecordingAudioObs obs{obs::UiEventSender(channel)};
    app::AudioDesk audio{model, desk, obs, [this] { return clock; }};

    // Rows by name; "audio:" before a name makes an audio row, "group:G:" a row of group G.
    void rows(const std::vector<std::string>& names) {
        std::vector<app::Layer> layers;
        for (auto name : names) {
            app::Layer layer;
            if (name.starts_with("audio:")) {
                layer.audio = true;
                name = name.substr(6);
            } else if (name.starts_with("group:")) {
                auto end = name.find(':', 6);
                layer.group = name.substr(6, end - 6);
                name = name.substr(end + 1);
            }
            layer.name = name;
            layers.push_back(layer);
        }
        model.set_layers(std::move(layers));
    }
    const app::Shot& add(std::size_t row, const std::string& name, show::SourceType kind) {
        model.add_shot(row, app::Shot::make(name, kind, ""));
        return model.layers.at(row).shots.back();
    }
    const app::Shot& shot(std::size_t row, std::size_t index) { return model.layers.at(row).shots.at(index); }
    void on_program(std::size_t row, std::size_t index) { model.put_on_program(row, shot(row, index).id); }
    void in_preview(std::size_t row, std::size_t index) { model.put_in_preview(row, shot(row, index).id); }
    void frame(bool layer_mode = true, bool midi = false) { audio.frame({layer_mode, midi}); }
    // OBS's answers, as the frame's event pump hands them over.
    void pump() {
        for (auto& event : channel->drain()) audio.take_event(event);
    }
    std::vector<std::string> take_calls() { return std::exchange(obs.calls, {}); }
    // The calls that begin with `kind` ("add filter", "poll input mutes"); the others are dropped.
    std::vector<std::string> take_calls(std::string_view kind) {
        auto calls = take_calls();
        std::erase_if(calls, [&](const std::string& call) { return !call.starts_with(kind); });
        return calls;
    }
};

}  // namespace audio_test
