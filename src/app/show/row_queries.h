#pragma once
// Read-only questions about the show's rows and stagings that panels, the event pump and the
// OBS polls share: which rows are custom-part, audio or badge rows, which staged shots make
// sound, which OBS inputs they use, and which microphones the show misses. Row ranges are
// half-open; results come in row order, and within a row in shot order.
#include "app/show/show_model.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app::rows {

using Pair = std::pair<std::size_t, std::size_t>;  // (row, shot index)
struct Range {
    std::size_t from = 0;
    std::size_t to = 0;
};
inline Range all(const ShowModel& model) { return {0, model.layers.size()}; }

// A camera with a paired microphone is heard through its second input; every other shot
// through its own.
const std::string& sound_input(const Shot& shot);
// Video, Audio, NDI and browser shots; cameras only with a paired microphone.
bool audible_kind(const Shot& shot);
// An Audio shot fed by a microphone or system sound rather than a file.
bool live_input(const Shot& shot);

std::vector<std::size_t> custom_part_layers(const ShowModel& model, Range range, std::uint32_t number);
// 0 plain; otherwise 2 badge, else 1 audio, else 3 (a role or group row).
std::vector<std::uint8_t> row_kinds(const ShowModel& model, Range range);
std::vector<std::size_t> badge_rows(const ShowModel& model, Range range);
std::vector<std::size_t> audio_rows(const ShowModel& model, Range range);

std::vector<Pair> audible_staged_shots(const ShowModel& model, const Staging& staging, bool include_silent);
// The sound inputs of every row's Preview and Program shots (a shot in both counts twice).
std::vector<std::string> staged_names(const ShowModel& model);
// The OBS inputs of staged Video shots and file-fed Audio shots.
std::vector<std::string> staged_media_inputs(const ShowModel& model);
std::vector<std::string> sound_input_names(const ShowModel& model, const std::vector<Pair>& pairs);
std::vector<std::pair<std::string, show::AudioMonitor>> shot_monitor_flags(const ShowModel& model,
                                                                           const std::vector<Pair>& pairs);
std::vector<ShotId> pair_shot_ids(const ShowModel& model, const std::vector<Pair>& pairs);
std::vector<std::pair<std::string, float>> master_level_targets(const std::vector<Shot>& shots,
                                                                const std::set<std::string>& excluded, float gain);
// The pairs whose shot is in neither the row's Preview nor its Program.
std::vector<Pair> retain_preview_pairs(const ShowModel& model, const std::vector<Pair>& pairs);
bool shot_waits_in_preview(const ShowModel& model, const ShotId& id);

// (distinct live microphone inputs, names of the shots whose microphone is missing).
std::pair<std::size_t, std::vector<std::string>> missing_microphones(const ShowModel& model,
                                                                     const std::vector<NamedDevice>& audio_inputs);
struct DeviceRef {
    std::size_t row = 0;
    std::size_t shot = 0;
    bool microphone = false;  // the camera's paired microphone, not the shot's own device
};
// Points the referenced shots at the device; answers the shots changed.
std::vector<Pair> assign_device(ShowModel& model, const std::vector<DeviceRef>& refs, const NamedDevice& device);

}  // namespace app::rows
