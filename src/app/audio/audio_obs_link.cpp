// The audio desk's port on the OBS control handle, and its stand-in without one.
#include "app/audio/audio_obs_port.h"

#include "app/not_available.h"
#include "obs/global_filters.h"
#include "obs/layer_filters.h"
#include "obs/obs_handle.h"
#include "obs/plugin_commands.h"

namespace app {

namespace {

// obs::GlobalFilter takes the kind first and the name second, the reverse of AudioFilter. Both are
// strings, so a swapped pair would still compile.
std::vector<obs::GlobalFilter> global_filters_of(const std::vector<AudioFilter>& filters) {
    std::vector<obs::GlobalFilter> out;
    for (const auto& f : filters) out.push_back({f.kind, f.name, f.settings, f.enabled});
    return out;
}

// Turns each port call into one call on the handle, either a member or a free function in obs. It
// holds no filter or mixer state of its own. Arguments arrive by value and are moved on, so a
// caller can pass temporaries or give up its own copies.
class HandleAudioObs : public AudioObsPort {
public:
    // Only the address is kept, so the handle must outlive this object.
    explicit HandleAudioObs(obs::ObsHandle& handle) : handle_(&handle) {}
    bool is_connected() const override { return handle_->is_connected(); }
    void set_volume(std::string input, float gain) override { handle_->set_volume(std::move(input), gain); }
    void set_muted(std::string input, bool muted) override { handle_->set_muted(std::move(input), muted); }
    void set_audio_monitor(std::string input, show::AudioMonitor monitor) override {
        handle_->set_audio_monitor(std::move(input), monitor);
    }
    void set_mix_sources(std::vector<std::string> inputs) override {
        // The mix name is fixed here; callers choose the inputs but not the mix.
        obs::set_mix_sources(*handle_, "preview", std::move(inputs));
    }
    void poll_input_mutes(std::vector<std::string> inputs) override { handle_->poll_input_mutes(std::move(inputs)); }
    // The port takes a list of filters, though AudioDesk::apply_global_filter_changes passes one
    // per call, in the order of the edits.
    void add_filter(std::vector<std::string> inputs, std::vector<AudioFilter> filters) override {
        obs::add_filter(*handle_, std::move(inputs), global_filters_of(filters));
    }
    void remove_filter(std::vector<std::string> inputs, std::string name) override {
        obs::remove_filter(*handle_, std::move(inputs), std::move(name));
    }
    void set_filter_enabled(std::vector<std::string> inputs, std::string name, bool enabled) override {
        obs::set_filter_enabled(*handle_, std::move(inputs), std::move(name), enabled);
    }
    void set_filter_settings(std::vector<std::string> inputs, std::string name, nlohmann::json settings) override {
        obs::set_filter_settings(*handle_, std::move(inputs), std::move(name), std::move(settings));
    }
    // The row is the request number the answers carry.
    void refresh_audio_filters(std::size_t row, std::string input) override {
        // AudioDesk::take_event compares this number with the row whose panel is open. Any other
        // value here would make the desk discard the list it asked for.
        obs::refresh_audio_filters(*handle_, row, std::move(input));
    }
    void add_layer_filter(std::size_t row, std::string input, AudioFilter filter) override {
        // FilterInfo takes the name before the kind, unlike the GlobalFilter built in
        // global_filters_of. Keep the two orders apart when copying code between them.
        obs::add_layer_filter(*handle_, row, std::move(input),
                              obs::ui_event::FilterInfo{filter.name, filter.kind, filter.settings, filter.enabled});
    }
    void remove_layer_filter(std::size_t row, std::string input, std::string name) override {
        obs::remove_layer_filter(*handle_, row, std::move(input), std::move(name));
    }
    void set_layer_filter_enabled(std::size_t row, std::string input, std::string name, bool enabled) override {
        // The four layer edits pass the row along as the refresh does, so that what comes back can
        // be matched to the open panel.
        obs::set_layer_filter_enabled(*handle_, row, std::move(input), std::move(name), enabled);
    }
    void set_layer_filter_settings(std::size_t row, std::string input, std::string name,
                                   nlohmann::json settings) override {
        obs::set_layer_filter_settings(*handle_, row, std::move(input), std::move(name), std::move(settings));
    }

private:
    // Not owned: the destructor leaves the handle alone.
    obs::ObsHandle* handle_;
};

// Takes the place of the real port so that the desk can call its port without testing for null.
// Requests change nothing and produce no events, so a layer's filter list asked for here never
// arrives. A new method on AudioObsPort needs an override here as well as in HandleAudioObs, or
// neither class can be instantiated.
class AudioObsNotAvailable : public AudioObsPort {
public:
    // This is a plain query and leaves no note, so it can be asked as often as needed.
    bool is_connected() const override { return false; }
    void set_volume(std::string, float) override { missing(); }
    void set_muted(std::string, bool) override { missing(); }
    void set_audio_monitor(std::string, show::AudioMonitor) override { missing(); }
    void set_mix_sources(std::vector<std::string>) override { missing(); }
    void poll_input_mutes(std::vector<std::string>) override { missing(); }
    void add_filter(std::vector<std::string>, std::vector<AudioFilter>) override { missing(); }
    void remove_filter(std::vector<std::string>, std::string) override { missing(); }
    void set_filter_enabled(std::vector<std::string>, std::string, bool) override { missing(); }
    void set_filter_settings(std::vector<std::string>, std::string, nlohmann::json) override { missing(); }
    void refresh_audio_filters(std::size_t, std::string) override { missing(); }
    void add_layer_filter(std::size_t, std::string, AudioFilter) override { missing(); }
    void remove_layer_filter(std::size_t, std::string, std::string) override { missing(); }
    void set_layer_filter_enabled(std::size_t, std::string, std::string, bool) override { missing(); }
    void set_layer_filter_settings(std::size_t, std::string, std::string, nlohmann::json) override { missing(); }

private:
    // Every request passes the same text, so the note tells that audio control is absent but not
    // which call was made.
    static void missing() { note_not_available("OBS audio control"); }
};

}  // namespace

// The caller owns the returned port but not the handle behind it, and must destroy the port before
// the handle.
std::unique_ptr<AudioObsPort> audio_obs_on_handle(obs::ObsHandle& handle) {
    return std::make_unique<HandleAudioObs>(handle);
}

std::unique_ptr<AudioObsPort> audio_obs_not_available() { return std::make_unique<AudioObsNotAvailable>(); }

}  // namespace app
