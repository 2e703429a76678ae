/*
 * Turns one named JSON step into calls on the audio desk, the show model or the staging port, and
 * renders the audio state as report lines. run_audio_step tests a step's JSON and positions before
 * it changes anything, so a step refused there leaves the show as it was. The AudioDesk methods
 * pass the desk's own model and staging port to the same free functions, so both ways in behave
 * alike.
 */
#include "app/audio/audio_scenario.h"

#include "app/show/audio_fades.h"
#include "app/show/stacking.h"
#include "app/show/row_queries.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

using Json = nlohmann::json;

// [row, shot] at the start of an array step, checked against the show.
korvane::Result<std::pair<std::size_t, std::size_t>> audio_step_position(const ShowModel& model, const Json& value,
                                                                         std::size_t size, const char* form) {
    // The size is tested first, so the indexing after it stays in range. Negative and fractional
    // numbers are refused. A step built in C++ needs unsigned values too: nlohmann stores a plain
    // int as signed, which this test turns away.
    if (!value.is_array() || value.size() != size || !value[0].is_number_unsigned() ||
        (size > 1 && !value[1].is_number_unsigned() && !value[1].is_boolean()))
        return korvane::fail(fmt::format("this step takes {}", form));
    const auto row = value[0].get<std::size_t>();
    if (row >= model.layers.size()) return korvane::fail(fmt::format("no row {}", row));
    // A row alone, or a row with a boolean, yields shot 0 as a filler without looking at the row's
    // shots, so [row, up] works on an empty row. The callers using those forms read just the row.
    if (size < 2 || value[1].is_boolean()) return std::pair{row, std::size_t{0}};
    const auto index = value[1].get<std::size_t>();
    if (index >= model.layers[row].shots.size()) return korvane::fail(fmt::format("no shot at [{}, {}]", row, index));
    return std::pair{row, index};
}

}  // namespace

korvane::Result<bool> run_audio_step(AudioDesk& audio, ShowModel& model, StagingPort& desk, const std::string& name,
                                     const Json& value) {
    if (name == "volume") {
        auto at = audio_step_position(model, value, 3, "[row, shot, gain]");
        if (!at) return std::unexpected(at.error());
        if (!value[2].is_number()) return korvane::fail("a gain is a number, not " + value[2].dump());
        audio.set_shot_volume(at->first, at->second, value[2].get<float>());
    } else if (name == "mute") {
        auto at = audio_step_position(model, value, 2, "[row, shot]");
        if (!at) return std::unexpected(at.error());
        audio.toggle_shot_mute(at->first, at->second);
    } else if (name == "solo") {
        auto at = audio_step_position(model, value, 3, "[row, shot, side]");
        if (!at) return std::unexpected(at.error());
        // The bound is tested on the wider type before the value is narrowed: 256 cut straight to
        // eight bits would read as 0, Program.
        if (!value[2].is_number_unsigned() || value[2].get<unsigned>() > 1)
            return korvane::fail("a side is 0 (Program) or 1 (Preview), not " + value[2].dump());
        audio.set_shot_audio_monitor(at->first, at->second, value[2].get<std::uint8_t>());
    } else if (name == "background_gain") {
        if (!value.is_number()) return korvane::fail("\"background_gain\" is a linear gain, not " + value.dump());
        // The model takes the new level before the desk applies the bus levels; the other order
        // would apply them while the model still held the old one.
        model.set_background_level(value.get<float>());
        audio.apply_bus_levels();
    } else if (name == "monitor_preview") {
        if (!value.is_boolean()) return korvane::fail("\"monitor_preview\" is true or false, not " + value.dump());
        model.set_monitoring_off(value.get<bool>());
        desk.sync_audio_monitoring();
    } else if (name == "move_channel") {
        // audio_step_position also accepts a shot number in second place, so the boolean is
        // insisted on here, before get<bool>() would throw on a number.
        if (!value.is_array() || value.size() != 2 || !value[1].is_boolean())
            return korvane::fail("this step takes [row, up]");
        auto at = audio_step_position(model, value, 2, "[row, up]");
        if (!at) return std::unexpected(at.error());
        audio.move_audio_channel(at->first, value[1].get<bool>());
    } else if (name == "global_filter") {
        auto change = filter_change_from_json(value);
        if (!change) return std::unexpected(change.error());
        audio.apply_global_filter_changes({*change});
    } else if (name == "layer_filter") {
        if (!value.is_array() || value.size() != 2) return korvane::fail("this step takes [row, CHANGE]");
        // The row is wrapped in an array of its own so that the position check sees a one-element
        // form and doesn't take CHANGE for a shot index.
        auto at = audio_step_position(model, Json::array({value[0]}), 1, "[row, CHANGE]");
        if (!at) return std::unexpected(at.error());
        auto change = filter_change_from_json(value[1]);
        if (!change) return std::unexpected(change.error());
        const auto row = at->first;
        // The input is looked up before the panel opens, so a row without one fails with the open
        // panel unchanged.
        auto target = layer_audio_input(model, row);
        if (!target) return korvane::fail(fmt::format("row {} has no audio-capable shot active right now", row));
        // With no panel open the row is an empty optional, which differs from any number, so this
        // opens the panel in that case as well as when another row's is open.
        if (audio.layer_filters_row() != row) audio.open_layer_filters(row);
        audio.apply_layer_filter_change(row, target->second, {*change});
    } else {
        return false;
    }
    return true;
}

// The channel line comes first; the panel and error lines follow where there is something to tell.
// Each filter is added with a leading space, so the panel line has none after its colon: "layer
// panel 2: none" for an empty list, "layer panel 2: Loading…" before the list has arrived.
std::vector<std::string> audio_step_lines(const AudioDesk& audio) {
    std::vector<std::string> lines{audio.channel_line()};
    if (audio.layer_filters_row()) {
        std::string list;
        if (!audio.layer_filter_list())
            list = " Loading…";
        else
            for (const auto& f : *audio.layer_filter_list()) list += " " + filter_text(f);
        lines.push_back(fmt::format("layer panel {}:{}", *audio.layer_filters_row(), list.empty() ? " none" : list));
    }
    if (audio.global_filter_error()) lines.push_back("global filter error: " + *audio.global_filter_error());
    if (audio.layer_filter_error()) lines.push_back("layer filter error: " + *audio.layer_filter_error());
    return lines;
}

void AudioDesk::scenario_frame(bool layer_mode) { frame({.layer_mode = layer_mode, .midi_on = false}); }

korvane::Result<bool> AudioDesk::run_scenario_step(const std::string& name, const nlohmann::json& value) {
    return run_audio_step(*this, *model_, *desk_, name, value);
}

std::vector<std::string> AudioDesk::scenario_step_lines() const { return audio_step_lines(*this); }

// An input shared by several shots is kept at its first place, and audible shots without an input
// name are passed over. The linear search keeps the order that a set would lose.
std::vector<std::string> show_audio_inputs(const ShowModel& model) {
    std::vector<std::string> inputs;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            if (!rows::audible_kind(shot)) continue;
            const auto& input = rows::sound_input(shot);
            if (!input.empty() && std::find(inputs.begin(), inputs.end(), input) == inputs.end()) inputs.push_back(input);
        }
    return inputs;
}

}  // namespace app
