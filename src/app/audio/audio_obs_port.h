#pragma once
// What the audio desk asks of OBS. Every call queues work and returns at once; failures and
// filter lists come back as events. Nothing is sent while OBS is not connected: the mixer's
// requests then report "Not connected to OBS", filter requests are dropped silently.
#include "app/audio/audio_filters.h"
#include "show_records/source_kinds.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace obs {
class ObsHandle;
}

namespace app {

class AudioObsPort {
public:
    virtual ~AudioObsPort() = default;
    virtual bool is_connected() const = 0;
    virtual void set_volume(std::string input, float gain) = 0;
    virtual void set_muted(std::string input, bool muted) = 0;
    virtual void set_audio_monitor(std::string input, show::AudioMonitor monitor) = 0;
    // The companion plugin's Preview monitor mix carries exactly these inputs.
    virtual void set_mix_sources(std::vector<std::string> inputs) = 0;
    // OBS's mute state of each input, asked all at once: one InputMuted event per input that
    // answered; an input that does not answer is passed over.
    virtual void poll_input_mutes(std::vector<std::string> inputs) = 0;
    // The global stack on many inputs.
    virtual void add_filter(std::vector<std::string> inputs, std::vector<AudioFilter> filters) = 0;
    virtual void remove_filter(std::vector<std::string> inputs, std::string name) = 0;
    virtual void set_filter_enabled(std::vector<std::string> inputs, std::string name, bool enabled) = 0;
    virtual void set_filter_settings(std::vector<std::string> inputs, std::string name, nlohmann::json settings) = 0;
    // A layer's own stack: each edit reads the input's list back and reports it for the row.
    virtual void refresh_audio_filters(std::size_t row, std::string input) = 0;
    virtual void add_layer_filter(std::size_t row, std::string input, AudioFilter filter) = 0;
    virtual void remove_layer_filter(std::size_t row, std::string input, std::string name) = 0;
    virtual void set_layer_filter_enabled(std::size_t row, std::string input, std::string name, bool enabled) = 0;
    virtual void set_layer_filter_settings(std::size_t row, std::string input, std::string name,
                                           nlohmann::json settings) = 0;
};

// The port on the OBS control handle. The Preview mix bus belongs to the companion plugin's
// feeds, which this build does not have yet: that call is logged once and dropped.
std::unique_ptr<AudioObsPort> audio_obs_on_handle(obs::ObsHandle& handle);
// For a build without an OBS handle: never connected, every call logged once.
std::unique_ptr<AudioObsPort> audio_obs_not_available();

}  // namespace app
