/*
 * Ties what OBS reports about inputs to the show's shots by input name, and turns shots into the
 * settings OBS is to hold. Several shots may share an input, so look-ups by name take the first in
 * row order, while the on-air test goes by the shots Program holds. Nothing here sends to OBS:
 * results are returned for the caller to act on.
 */
#include "app/desk_hooks/media_reports.h"

#include "app/show/obs_shot_form.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace app {

namespace {

// The pointer leads into the show's own layers, so it must not be kept across a change to them.
const Shot* first_shot_with_input(const ShowModel& show, const std::string& input) {
    for (const auto& layer : show.layers)
        for (const auto& shot : layer.shots)
            if (shot.input_name == input) return &shot;
    return nullptr;
}

bool input_on_air(const ShowModel& show, const std::string& input) {
    // Stops at the shorter of the two lists, since Program may hold fewer rows than the show has
    // layers.
    for (std::size_t row = 0; row < show.layers.size() && row < show.program().rows.size(); ++row) {
        const auto& slot = show.program().rows[row];
        if (!slot) continue;
        // Matches the staged shot itself, so an input counts as on air even when the first shot
        // with its name is a different, unstaged one.
        for (const auto& shot : show.layers[row].shots)
            if (shot.id == *slot && shot.input_name == input) return true;
    }
    return false;
}

}  // namespace

bool plays_a_file(const Shot& shot) {
    return shot.source_type == show::SourceType::Video ||
           (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::File);
}

obs::ShotInputSettings shot_input_settings_of(const Shot& ready) {
    obs::ShotInputSettings out;
    out.input = ready.input_name;
    // For a shot that plays no file, the file field stays unset.
    if (plays_a_file(ready)) out.file = ready.source_ref;
    out.looping = ready.looping;
    out.hold_last_frame = ready.hold_last_frame;
    out.gain = ready.volume;
    out.muted = ready.muted;
    out.monitor = ready.audio_monitor;
    return out;
}

DriftHandling handle_drift(const ShowModel& show, const std::vector<obs::ui_event::DriftEntry>& entries) {
    DriftHandling out;
    for (const auto& entry : entries) {
        const bool on_air = input_on_air(show, entry.input);
        const Shot* shot = first_shot_with_input(show, entry.input);
        const std::string& label = shot ? shot->name : entry.input;
        out.log_lines.push_back(fmt::format("Drift: {} {} is {} in OBS, {} in Korvane{}", label, entry.setting,
                                            entry.in_obs, entry.in_show, on_air ? " (on air — not corrected)" : ""));
        // Tested before the shot look-up, so an on-air drift is kept for the operator and never
        // reaches the resync list.
        if (on_air) {
            out.on_air[entry.input].push_back({entry.input, entry.in_show, entry.in_obs, entry.setting});
            continue;
        }
        // An input of no shot is only logged: nothing says what it should hold.
        if (!shot) continue;
        // Groups keys by input in order of first report: A volume, B muted, A looping gives A
        // {volume, looping}, then B {muted}.
        auto it = std::ranges::find_if(out.resync, [&](const auto& r) { return r.first == entry.input; });
        if (it == out.resync.end()) it = out.resync.insert(out.resync.end(), {entry.input, {}});
        it->second.push_back(entry.setting);
    }
    return out;
}

std::optional<obs::ShotInputSettings> shot_by_input_name(ShowModel& show, const std::string& input) {
    const Shot* shot = first_shot_with_input(show, input);
    if (!shot) return std::nullopt;
    return shot_input_settings_of(show.shot_for_obs(*shot));
}

std::map<obs::ShotId, std::uint64_t> paused_preview_clips(const ShowModel& show,
                                                          const std::map<std::string, MediaPlayStatus>& status) {
    constexpr std::uint8_t paused = 2;
    std::map<obs::ShotId, std::uint64_t> clips;
    for (const auto& slot : show.preview().rows) {
        const Shot* shot = slot ? show.shot_by_id(*slot) : nullptr;
        if (!shot || !plays_a_file(*shot) || show.is_on_air(shot->id)) continue;
        auto it = status.find(shot->input_name);
        // A paused clip without a reported position is left out, as there is no place to put it
        // back to.
        if (it != status.end() && it->second.state == paused && it->second.cursor_ms)
            clips.emplace(obs_shot_id(shot->id), *it->second.cursor_ms);
    }
    return clips;
}

bool past_trim_end(const ShowModel& show, const std::string& input, std::uint64_t cursor_ms) {
    const Shot* shot = first_shot_with_input(show, input);
    // Milliseconds become seconds before comparing, and the end itself counts: with a trim end of
    // 12.5, 12500 is past it and 12499 is not. No shot or no trim end gives false.
    return shot && shot->time_out && static_cast<double>(cursor_ms) / 1000.0 >= *shot->time_out;
}

std::vector<obs::ShotInputSettings> media_shot_settings(ShowModel& show) {
    std::vector<obs::ShotInputSettings> out;
    std::set<std::string> seen;
    for (const auto& layer : show.layers)
        for (const auto& shot : layer.shots)
            if (plays_a_file(shot) && !shot.input_name.empty() && seen.insert(shot.input_name).second)
                out.push_back(shot_input_settings_of(show.shot_for_obs(shot)));
    return out;
}

}  // namespace app
