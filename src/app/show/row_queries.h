#pragma once
// Read-only questions about the show's rows and stagings that panels, the event pump and the
// OBS polls share: which rows are custom-part, audio or badge rows, which staged shots make
// sound, which OBS inputs they use, and which microphones the show misses. Row ranges are
// half-open; results come in row order, and within a row in shot order.
#include "app/show/show_model.h"

#include <cstddef>
#include <functional>
#include <map>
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

// A camera with a paired microphone, and a web page with a sink of its own (Korvane's page host),
// are heard through their second input; every other shot through its own.
const std::string& sound_input(const Shot& shot);
// Video, Audio, NDI and browser shots; cameras only with a paired microphone.
bool audible_kind(const Shot& shot);
// An Audio shot fed by a microphone or system sound rather than a file.
bool live_input(const Shot& shot);

// The shot picks of the frame, the room check, the PTZ cover at TAKE and the Build picture:
// each walks the show's shots row by row (or is asked of one shot on its row) by one rule.
//
// Web-page shots with an input and a solo guest link: OBS input name → the guest's stream id
// (a later shot on the same input wins).
std::map<std::string, std::string> guest_streams_by_input(const ShowModel& model);
// Microphone and system-sound shots, and cameras whose paired microphone OBS has placed in
// "Korvane A": each sound input once, the first shot met standing for it. `seen` collects
// every input name picked, across calls.
std::vector<Pair> live_sound_input_shots(const ShowModel& model, std::set<std::string>& seen);
// A web-page shot staged on its own row (Preview, else Program) whose solo link names a guest
// of `guests`: that link (room, stream id).
std::optional<std::pair<std::string, std::string>> staged_guest_link(std::size_t row, const Shot& shot,
                                                                     const Staging& preview, const Staging& program,
                                                                     const std::set<std::string>& guests);
// Camera shots with an input outside `skip` that pass `ptz_camera` (asked last).
std::vector<Pair> cover_candidate_cameras(const ShowModel& model, const std::set<std::string>& skip,
                                          const std::function<bool(const Shot&)>& ptz_camera);
// Whether a full-screen title or scrolling text is chosen for the Build picture: it is `open`,
// else it is in `chosen` when a set is given, else `staging` holds it on its row.
bool full_screen_text_chosen(std::size_t row, const Shot& shot, const std::optional<ShotId>& open,
                             const std::set<ShotId>* chosen, const Staging& staging);
// The Build picture's item for such a shot: `build(row, shot)` of a chosen one, else none.
template <class Build>
auto full_screen_text_picture(std::size_t row, const Shot& shot, const std::optional<ShotId>& open,
                              const std::set<ShotId>* chosen, const Staging& staging, Build&& build)
    -> decltype(build(row, shot)) {
    if (!full_screen_text_chosen(row, shot, open, chosen, staging)) return {};
    return build(row, shot);
}

std::vector<std::size_t> custom_part_layers(const ShowModel& model, Range range, std::uint32_t number);
// 0 plain; otherwise 2 badge, else 1 audio, else 3 (a role or group row).
std::uint8_t row_kind(const Layer& layer);
std::vector<std::uint8_t> row_kinds(const ShowModel& model, Range range);
std::vector<std::size_t> badge_rows(const ShowModel& model, Range range);
std::vector<std::size_t> audio_rows(const ShowModel& model, Range range);

std::vector<Pair> audible_staged_shots(const ShowModel& model, const Staging& staging, bool include_silent);
// The sound inputs of every row's Preview and Program shots (a shot in both counts twice).
std::vector<std::string> staged_names(const ShowModel& model);
// The OBS inputs of staged Video shots and file-fed Audio shots.
std::vector<std::string> staged_media_inputs(const ShowModel& model);
std::vector<std::string> sound_input_names(const ShowModel& model, const std::vector<Pair>& pairs);
std::vector<std::pair<std::string, float>> master_level_targets(const std::vector<Shot>& shots,
                                                                const std::set<std::string>& excluded, float gain);
// The shot's row has it in Preview and not on Program; a shot no row holds does not wait.
bool shot_waits_in_preview(const ShowModel& model, const ShotId& id);

// The person's name bands among picked rows: each entry whose shot (in its own row) is a band of
// that person; a band held for its backing picture is not the person's name.
std::vector<std::pair<std::size_t, ShotId>> resolve_row_shots(
    const ShowModel& model, const std::vector<std::pair<std::size_t, StagingSlot>>& entries, const ShotId& person);

struct SceneItemShot {
    std::string name;
    std::size_t row = 0;
    ShotId id;
    bool on_reference_side = false;
};
// The shot that owns a scene item of one side. On audio rows a file-fed Audio shot is passed
// over: its item is the file player that shares the row, not the sound the row stands for.
std::optional<SceneItemShot> shot_by_scene_item(const ShowModel& model, SceneSide side, ObsItemId item,
                                                SceneSide reference);

// (distinct live microphone inputs, names of the shots whose microphone is missing).
std::pair<std::size_t, std::vector<std::string>> missing_microphones(const ShowModel& model,
                                                                     const std::vector<NamedDevice>& audio_inputs);
struct DeviceRef {
    std::size_t row = 0;
    std::size_t shot = 0;
    bool microphone = false;  // the camera's paired microphone, not the shot's own device
};
// Points one shot (its own device, or its camera's microphone) at the device.
void assign_device(Shot& shot, bool microphone, const NamedDevice& device);
// Points the referenced shots at the device; answers the shots changed.
std::vector<Pair> assign_device(ShowModel& model, const std::vector<DeviceRef>& refs, const NamedDevice& device);

}  // namespace app::rows

namespace app {

// (id, whether its time is set) of every entry of an id-keyed table whose id is outside `seen`,
// in the table's order: what per-shot state to drop once its shot is gone.
template <class Table, class Seen>
std::vector<std::pair<typename Table::key_type, bool>> table_ids_outside(const Table& table, const Seen& seen) {
    std::vector<std::pair<typename Table::key_type, bool>> out;
    for (const auto& [id, time] : table)
        if (!seen.contains(id)) out.emplace_back(id, time.has_value());
    return out;
}

}  // namespace app
