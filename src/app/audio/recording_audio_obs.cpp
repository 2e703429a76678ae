/*
 * Each command first appends its line to `calls` and then stops if `connected` is false, so a
 * disconnected run still shows what was asked while the inputs stay as they were. Commands that
 * take a list of names change the inputs without answering, apart from the mute poll, which sends
 * one event per input it finds. Commands that take a row end in report_list, which sends the
 * input's filter list after the edit. Writing through `inputs[...]` creates an input with default
 * values when the name is new.
 */
#include "app/audio/recording_audio_obs.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace app {

namespace {

// The pointer leads into the vector, so it holds just until a filter is added or removed. Null
// means no filter has that name.
AudioFilter* filter_named(std::vector<AudioFilter>& filters, const std::string& name) {
    auto at = std::find_if(filters.begin(), filters.end(), [&](const AudioFilter& f) { return f.name == name; });
    return at == filters.end() ? nullptr : &*at;
}

// OBS keeps the keys it is given over the ones it holds ("overlay").
void overlay_filter_settings(AudioFilter& filter, const nlohmann::json& settings) {
    // Null or an array changes nothing; iterating an array would otherwise write its indexes "0",
    // "1" as setting keys.
    if (!settings.is_object()) return;
    // The merge is one level deep: {"a":1,"b":2} given {"b":3} becomes {"a":1,"b":3}, while a
    // nested object under a key is replaced whole.
    for (const auto& [key, value] : settings.items()) filter.settings[key] = value;
}

}  // namespace

void RecordingAudioObs::set_volume(std::string input, float gain) {
    // The line has four decimals, so 0.5 is written as 0.5000; the stored volume keeps the full
    // float.
    calls.push_back(fmt::format("set volume {} {:.4f}", input, gain));
    if (connected) inputs[input].volume = gain;
}

void RecordingAudioObs::set_muted(std::string input, bool muted) {
    calls.push_back(fmt::format("set muted {} {}", input, muted));
    if (connected) inputs[input].muted = muted;
}

void RecordingAudioObs::set_audio_monitor(std::string input, show::AudioMonitor monitor) {
    calls.push_back(fmt::format("set audio monitor {} {}", input, show::obs_monitoring_type(monitor)));
    if (connected) inputs[input].monitor = monitor;
}

void RecordingAudioObs::set_mix_sources(std::vector<std::string> names) {
    // The line is the whole effect: no input changes, connected or not.
    calls.push_back(fmt::format("set mix sources [{}]", fmt::join(names, ", ")));
}

void RecordingAudioObs::poll_input_mutes(std::vector<std::string> names) {
    calls.push_back(fmt::format("poll input mutes [{}]", fmt::join(names, ", ")));
    if (!connected) return;
    // The lookup uses find, so polling an unknown name neither creates an input nor sends an
    // event. Names are moved out here, which is why the log line is built first.
    for (auto& name : names)
        if (auto held = inputs.find(name); held != inputs.end())
            events_.send(obs::ui_event::InputMuted{std::move(name), held->second.muted});
}

void RecordingAudioObs::add_filter(std::vector<std::string> names, std::vector<AudioFilter> filters) {
    std::vector<std::string> filter_names;
    for (const auto& f : filters) filter_names.push_back(f.name);
    calls.push_back(fmt::format("add filter [{}] to [{}]", fmt::join(filter_names, ", "), fmt::join(names, ", ")));
    if (!connected) return;
    // A filter whose name the input already has is skipped and the held one keeps its settings.
    // The lookup runs anew for each filter, so a name given twice is added once.
    for (const auto& name : names)
        for (const auto& f : filters)
            if (!filter_named(inputs[name].filters, f.name)) inputs[name].filters.push_back(f);
}

void RecordingAudioObs::remove_filter(std::vector<std::string> names, std::string filter) {
    calls.push_back(fmt::format("remove filter {} from [{}]", filter, fmt::join(names, ", ")));
    if (!connected) return;
    for (const auto& name : names)
        std::erase_if(inputs[name].filters, [&](const AudioFilter& f) { return f.name == filter; });
}

void RecordingAudioObs::set_filter_enabled(std::vector<std::string> names, std::string filter, bool enabled) {
    calls.push_back(fmt::format("set filter enabled {} {} on [{}]", filter, enabled, fmt::join(names, ", ")));
    if (!connected) return;
    // An input without this filter is passed over with no event, though its call is still logged.
    for (const auto& name : names)
        if (auto* f = filter_named(inputs[name].filters, filter)) f->enabled = enabled;
}

void RecordingAudioObs::set_filter_settings(std::vector<std::string> names, std::string filter,
                                            nlohmann::json settings) {
    calls.push_back(fmt::format("set filter settings {} {} on [{}]", filter, settings.dump(), fmt::join(names, ", ")));
    if (!connected) return;
    for (const auto& name : names)
        if (auto* f = filter_named(inputs[name].filters, filter)) overlay_filter_settings(*f, settings);
}

// `row` goes back exactly as the caller gave it, and the filters keep their order in the input. An
// input with no filters sends an empty list.
void RecordingAudioObs::report_list(std::size_t row, const std::string& input) {
    obs::ui_event::InputFilters list{row, {}};
    for (const auto& f : inputs[input].filters) list.filters.push_back({f.name, f.kind, f.settings, f.enabled});
    events_.send(std::move(list));
}

void RecordingAudioObs::refresh_audio_filters(std::size_t row, std::string input) {
    calls.push_back(fmt::format("refresh audio filters {} (row {})", input, row));
    if (connected) report_list(row, input);
}

void RecordingAudioObs::add_layer_filter(std::size_t row, std::string input, AudioFilter filter) {
    calls.push_back(fmt::format("add layer filter {} to {}", filter.name, input));
    if (!connected) return;
    // The name is read for the log and the lookup before the filter is moved away. When the name
    // is already there, the unchanged list is still sent.
    if (!filter_named(inputs[input].filters, filter.name)) inputs[input].filters.push_back(std::move(filter));
    report_list(row, input);
}

void RecordingAudioObs::remove_layer_filter(std::size_t row, std::string input, std::string name) {
    calls.push_back(fmt::format("remove layer filter {} from {}", name, input));
    if (!connected) return;
    std::erase_if(inputs[input].filters, [&](const AudioFilter& f) { return f.name == name; });
    // Sent after the erase so that the list shows the result, and sent even when no filter
    // matched.
    report_list(row, input);
}

void RecordingAudioObs::set_layer_filter_enabled(std::size_t row, std::string input, std::string name, bool enabled) {
    calls.push_back(fmt::format("set layer filter enabled {} {} on {}", name, enabled, input));
    if (!connected) return;
    if (auto* f = filter_named(inputs[input].filters, name)) f->enabled = enabled;
    report_list(row, input);
}

void RecordingAudioObs::set_layer_filter_settings(std::size_t row, std::string input, std::string name,
                                                  nlohmann::json settings) {
    calls.push_back(fmt::format("set layer filter settings {} {} on {}", name, settings.dump(), input));
    if (!connected) return;
    if (auto* f = filter_named(inputs[input].filters, name)) overlay_filter_settings(*f, settings);
    report_list(row, input);
}

}  // namespace app
