/*
 * Answers questions about a show's rows and shots: which make sound, which are staged, which OBS
 * inputs they use and which devices they need. Most answers are input names or pairs of row and
 * shot index, and such pairs hold only until rows or shots are added, removed or moved. A few
 * small tests, such as sound_input and live_input, decide what counts as sound, and the longer
 * queries build on them. Only the last function changes the model.
 */
#include "app/show/row_queries.h"

#include "app/show/audio_channels.h"
#include "show_records/sound_kinds.h"
#include "vdo_ninja/links.h"

#include <algorithm>

namespace app::rows {

namespace {

using show::SourceType;

// A slot holds a shot's id, looked up in its own row only. An empty slot, a row past the end or an
// id no longer in that row gives null.
const Shot* staged_shot_of_entry(const ShowModel& model, std::size_t row, const StagingSlot& entry) {
    if (!entry || row >= model.layers.size()) return nullptr;
    for (const auto& shot : model.layers[row].shots)
        if (shot.id == *entry) return &shot;
    return nullptr;
}

const Shot* shot_at(const ShowModel& model, const Pair& pair) {
    if (pair.first >= model.layers.size() || pair.second >= model.layers[pair.first].shots.size()) return nullptr;
    return &model.layers[pair.first].shots[pair.second];
}

// The range excludes its end, which is cut to the number of rows; a start past the last row gives
// an empty list.
std::vector<std::size_t> rows_where(const ShowModel& model, Range range, auto keep) {
    std::vector<std::size_t> out;
    for (std::size_t i = range.from; i < std::min(range.to, model.layers.size()); ++i)
        if (keep(model.layers[i])) out.push_back(i);
    return out;
}

// Each row's Preview entry, then its Program entry.
void for_each_staged(const ShowModel& model, auto visit) {
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (const Staging* staging : {&model.preview(), &model.program()})
            if (row < staging->rows.size())
                if (const Shot* shot = staged_shot_of_entry(model, row, staging->rows[row])) visit(*shot);
}

}  // namespace

// Names the OBS input that carries the shot's sound, which isn't always its main one. The
// reference points into the shot, so it must not outlive it.
const std::string& sound_input(const Shot& shot) {
    // A camera with its own microphone is heard through its second input.
    if (shot.source_type == SourceType::Camera && shot.mic_device) return shot.background_input_name;
    // A web page run by Korvane's page host plays into a sink of its own, captured as its second input.
    const bool page_sink = shot.source_type == SourceType::BrowserSource && (shot.background_item_a || shot.background_item_b);
    return page_sink ? shot.background_input_name : shot.input_name;
}

bool audible_kind(const Shot& shot) { return show::carries_sound(shot.source_type, shot.mic_device.has_value()); }

// A sound shot that captures rather than plays a file. A camera's microphone isn't covered, so
// callers that want it test for it separately.
bool live_input(const Shot& shot) {
    return shot.source_type == SourceType::Audio && shot.audio_capture_mode != show::AudioCaptureMode::File;
}

// Maps an input's name to the second half of its solo link. Shots sharing an input leave one
// entry, the last one's.
std::map<std::string, std::string> guest_streams_by_input(const ShowModel& model) {
    std::map<std::string, std::string> streams;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            if (shot.source_type != SourceType::BrowserSource || shot.input_name.empty()) continue;
            if (auto link = vdo_ninja::parse_solo_link(shot.source_ref)) streams[shot.input_name] = link->second;
        }
    return streams;
}

// `seen` works both ways: inputs already in it are passed over, and those picked are added, so a
// second call with the same set finds nothing new.
std::vector<Pair> live_sound_input_shots(const ShowModel& model, std::set<std::string>& seen) {
    std::vector<Pair> picked;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (std::size_t i = 0; i < model.layers[row].shots.size(); ++i) {
            const Shot& shot = model.layers[row].shots[i];
            const std::string* input = nullptr;
            if (shot.source_type == SourceType::Audio && !shot.source_ref.empty() && live_input(shot))
                input = &shot.input_name;
            else if (shot.source_type == SourceType::Camera && shot.mic_device && !shot.mic_device->empty() &&
                     shot.background_item_a)
                input = &shot.background_input_name;
            // The insert succeeds only for a new name: of two shots on one input, the first in row
            // order is picked.
            if (input && seen.insert(*input).second) picked.emplace_back(row, i);
        }
    return picked;
}

std::optional<std::pair<std::string, std::string>> staged_guest_link(std::size_t row, const Shot& shot,
                                                                     const Staging& preview, const Staging& program,
                                                                     const std::set<std::string>& guests) {
    if (shot.source_type != SourceType::BrowserSource) return std::nullopt;
    auto staged_in = [&](const Staging& staging) {
        // Staging may hold fewer rows than the model, so the row is checked first; an empty slot
        // equals no id.
        return row < staging.rows.size() && staging.rows[row] == shot.id;
    };
    if (!staged_in(preview) && !staged_in(program)) return std::nullopt;
    auto link = vdo_ninja::parse_solo_link(shot.source_ref);
    // Being staged isn't enough: the link's second half must also be among `guests`.
    if (!link || !guests.contains(link->second)) return std::nullopt;
    return link;
}

// `ptz_camera` is asked last, so it sees only camera shots that have an input and aren't in
// `skip`.
std::vector<Pair> cover_candidate_cameras(const ShowModel& model, const std::set<std::string>& skip,
                                          const std::function<bool(const Shot&)>& ptz_camera) {
    std::vector<Pair> picked;
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (std::size_t i = 0; i < model.layers[row].shots.size(); ++i) {
            const Shot& shot = model.layers[row].shots[i];
            if (shot.source_type != SourceType::Camera || shot.input_name.empty() || skip.contains(shot.input_name))
                continue;
            if (ptz_camera(shot)) picked.emplace_back(row, i);
        }
    return picked;
}

// Three sources are asked in turn. The open shot always counts; otherwise a given selection
// decides alone, even when it is empty; only without one does the staging decide.
bool full_screen_text_chosen(std::size_t row, const Shot& shot, const std::optional<ShotId>& open,
                             const std::set<ShotId>* chosen, const Staging& staging) {
    const bool words = shot.source_type == SourceType::Title || shot.source_type == SourceType::ScrollText;
    if (!words || !std::holds_alternative<show::Placement::Fullscreen>(shot.placement.value)) return false;
    if (open == shot.id) return true;
    if (chosen) return chosen->contains(shot.id);
    return row < staging.rows.size() && staging.rows[row] == shot.id;
}

std::vector<std::size_t> custom_part_layers(const ShowModel& model, Range range, std::uint32_t number) {
    // Both must match, as rows of other groups can carry the same number.
    return rows_where(model, range, [&](const Layer& l) { return l.group == "Show Custom" && l.row == number; });
}

// 0 is plain, 1 audio, 2 badge and 3 the rest. The order of the tests matters: a badge row that is
// also audio gives 2, and a plain row gives 0 whatever its flags.
std::uint8_t row_kind(const Layer& l) { return l.is_plain() ? 0 : l.badge ? 2 : l.audio ? 1 : 3; }

// The first entry belongs to row `range.from`: with five rows, a range from 3 to 6 gives two
// entries, for rows 3 and 4.
std::vector<std::uint8_t> row_kinds(const ShowModel& model, Range range) {
    std::vector<std::uint8_t> kinds;
    for (std::size_t i = range.from; i < std::min(range.to, model.layers.size()); ++i) kinds.push_back(row_kind(model.layers[i]));
    return kinds;
}

std::vector<std::size_t> badge_rows(const ShowModel& model, Range range) {
    return rows_where(model, range, [](const Layer& l) { return l.badge; });
}

// Goes by the flag alone, so a row with both flags is listed here and in badge_rows, though
// row_kind gives it one number.
std::vector<std::size_t> audio_rows(const ShowModel& model, Range range) {
    return rows_where(model, range, [](const Layer& l) { return l.audio; });
}

std::vector<Pair> audible_staged_shots(const ShowModel& model, const Staging& staging, bool include_silent) {
    std::vector<Pair> out;
    // The shorter of the two bounds the loop, since both are indexed by row.
    const std::size_t rows = std::min(model.layers.size(), staging.rows.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const auto& entry = staging.rows[row];
        if (!entry) continue;
        const auto i = model.shot_index_in_row(row, *entry);
        if (!i) continue;
        const Shot& shot = model.layers[row].shots[*i];
        // Silent means muted or at volume 0; such shots are listed only with `include_silent`.
        if (audible_kind(shot) && (include_silent || (!shot.muted && shot.volume > 0))) out.emplace_back(row, *i);
    }
    return out;
}

// A shot staged in both Preview and Program is visited twice, so its name appears twice.
std::vector<std::string> staged_names(const ShowModel& model) {
    std::vector<std::string> names;
    for_each_staged(model, [&](const Shot& shot) {
        if (audible_kind(shot)) names.push_back(sound_input(shot));
    });
    return names;
}

std::vector<std::string> staged_media_inputs(const ShowModel& model) {
    std::vector<std::string> names;
    for_each_staged(model, [&](const Shot& shot) {
        // Only shots that play media: videos, and sound shots that play a file. Live captures are
        // left out.
        if (shot.source_type == SourceType::Video || (shot.source_type == SourceType::Audio && !live_input(shot)))
            names.push_back(shot.input_name);
    });
    return names;
}

// Pairs that no longer lead to a shot are dropped, so the result can be shorter than `pairs` and
// its positions needn't match.
std::vector<std::string> sound_input_names(const ShowModel& model, const std::vector<Pair>& pairs) {
    std::vector<std::string> out;
    for (const auto& pair : pairs)
        if (const Shot* shot = shot_at(model, pair)) out.push_back(sound_input(*shot));
    return out;
}

// Each level is the shot's own volume times the master gain: 0.5 at a gain of 0.8 gives 0.4.
// Exclusion goes by the sound input, so a camera with a microphone is matched by its second
// input's name.
std::vector<std::pair<std::string, float>> master_level_targets(const std::vector<Shot>& shots,
                                                                const std::set<std::string>& excluded, float gain) {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& shot : shots)
        if (!excluded.contains(sound_input(shot))) out.emplace_back(sound_input(shot), shot.volume * gain);
    return out;
}

// True only for a shot in Preview and not in Program, both looked up in the shot's own row. The
// first shot with the id decides, and an unknown id gives false.
bool shot_waits_in_preview(const ShowModel& model, const ShotId& id) {
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (const auto& shot : model.layers[row].shots) {
            if (shot.id != id) continue;
            const bool in_preview = row < model.preview().rows.size() && model.preview().rows[row] == id;
            const bool on_program = row < model.program().rows.size() && model.program().rows[row] == id;
            return in_preview && !on_program;
        }
    return false;
}

std::vector<std::pair<std::size_t, ShotId>> resolve_row_shots(
    const ShowModel& model, const std::vector<std::pair<std::size_t, StagingSlot>>& entries, const ShotId& person) {
    std::vector<std::pair<std::size_t, ShotId>> out;
    // Keeps entries whose shot has `person` as its band_of and isn't a backing; empty slots and
    // ids no longer in the row fall out in the lookup.
    for (const auto& [row, entry] : entries)
        if (const Shot* shot = staged_shot_of_entry(model, row, entry); shot && shot->band_of == person && !shot->backing)
            out.emplace_back(row, shot->id);
    return out;
}

std::optional<SceneItemShot> shot_by_scene_item(const ShowModel& model, SceneSide side, ObsItemId item,
                                                SceneSide reference) {
    for (std::size_t row = 0; row < model.layers.size(); ++row)
        for (const auto& shot : model.layers[row].shots) {
            // A sound file on an audio row is passed over, so an item of its own gives none.
            if (model.layers[row].audio && shot.source_type == SourceType::Audio && !live_input(shot)) continue;
            // OBS numbers items within each scene, so one number can mean different shots on the
            // two sides; only the asked side's item is compared.
            if ((side ? shot.item_b : shot.item_a) == item) return SceneItemShot{shot.name, row, shot.id, side == reference};
        }
    return std::nullopt;
}

// Returns how many distinct microphone inputs the show uses and the names of shots whose device
// isn't in `audio_inputs`. Three shots on one input count as 1 and add at most one name.
std::pair<std::size_t, std::vector<std::string>> missing_microphones(const ShowModel& model,
                                                                     const std::vector<NamedDevice>& audio_inputs) {
    std::set<std::string> counted;
    std::vector<std::string> missing;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots) {
            const bool camera_mic = shot.source_type == SourceType::Camera && shot.mic_device;
            if (!live_input(shot) && !camera_mic) continue;
            // One input counts once: the first shot that uses it stands for all.
            if (!counted.insert(sound_input(shot)).second) continue;
            // A camera's microphone has a field of its own, while a sound shot keeps its device in
            // source_ref.
            const std::string& device = camera_mic ? *shot.mic_device : shot.source_ref;
            const bool found = std::any_of(audio_inputs.begin(), audio_inputs.end(),
                                           [&](const NamedDevice& d) { return d.id == device; });
            if (!found) missing.push_back(shot.name);
        }
    return {counted.size(), std::move(missing)};
}

// Id and name are set together, so the name shown stays that of the device used; the camera's
// picture source is untouched when its microphone is assigned.
void assign_device(Shot& shot, bool microphone, const NamedDevice& device) {
    if (microphone) {
        shot.mic_device = device.id;
        shot.mic_device_name = device.name;
    } else {
        shot.source_ref = device.id;
        shot.device_name = device.name;
    }
}

// References past the end are skipped and left out of the result, so the caller learns which shots
// were really updated. A shot named twice, say for camera and microphone, is listed twice.
std::vector<Pair> assign_device(ShowModel& model, const std::vector<DeviceRef>& refs, const NamedDevice& device) {
    std::vector<Pair> changed;
    for (const auto& ref : refs) {
        if (ref.row >= model.layers.size() || ref.shot >= model.layers[ref.row].shots.size()) continue;
        // A copy is changed and handed back, so that the change goes through update_shot instead
        // of being written behind the model's back. Taking it afresh for each reference keeps what
        // an earlier one set on the same shot.
        Shot shot = model.layers[ref.row].shots[ref.shot];
        assign_device(shot, ref.microphone, device);
        model.update_shot(ref.row, ref.shot, std::move(shot));
        changed.emplace_back(ref.row, ref.shot);
    }
    return changed;
}

}  // namespace app::rows
