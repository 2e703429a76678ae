#pragma once
// A stand-in for OBS behind the audio port, for tests and the developer tool's scenarios. It
// keeps what OBS would hold per input (volume, mute, monitor type, filter list) and answers a
// layer's filter edits with the input's list, as OBS's command layer does; every call is also
// written as one line.
#include "app/audio/audio_obs_port.h"
#include "obs/ui_event.h"

#include <map>
#include <string>
#include <vector>

namespace app {

class RecordingAudioObs : public AudioObsPort {
public:
    explicit RecordingAudioObs(obs::UiEventSender events) : events_(std::move(events)) {}

    struct Input {
        float volume = 1.0f;
        bool muted = false;
        show::AudioMonitor monitor = show::AudioMonitor::Off;
        std::vector<AudioFilter> filters;
    };
    bool connected = true;
    std::map<std::string, Input> inputs;
    std::vector<std::string> calls;

    bool is_connected() const override { return connected; }
    void set_volume(std::string input, float gain) override;
    void set_muted(std::string input, bool muted) override;
    void set_audio_monitor(std::string input, show::AudioMonitor monitor) override;
    void set_mix_sources(std::vector<std::string> inputs) override;
    // Answers for the inputs it holds, as OBS does for the inputs it has.
    void poll_input_mutes(std::vector<std::string> inputs) override;
    void add_filter(std::vector<std::string> inputs, std::vector<AudioFilter> filters) override;
    void remove_filter(std::vector<std::string> inputs, std::string name) override;
    void set_filter_enabled(std::vector<std::string> inputs, std::string name, bool enabled) override;
    void set_filter_settings(std::vector<std::string> inputs, std::string name, nlohmann::json settings) override;
    void refresh_audio_filters(std::size_t row, std::string input) override;
    void add_layer_filter(std::size_t row, std::string input, AudioFilter filter) override;
    void remove_layer_filter(std::size_t row, std::string input, std::string name) override;
    void set_layer_filter_enabled(std::size_t row, std::string input, std::string name, bool enabled) override;
    void set_layer_filter_settings(std::size_t row, std::string input, std::string name,
                                   nlohmann::json settings) override;

private:
    void report_list(std::size_t row, const std::string& input);
    obs::UiEventSender events_;
};

}  // namespace app
