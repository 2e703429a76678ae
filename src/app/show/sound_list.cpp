// The show's sound list in four passes (cues, live guests, audio rows, stagings). An entry is
// keyed by its source: a place keys by its name, a guest by its stream, anything else by the
// OBS input that carries its sound, so two shots of one microphone are one entry.
#include "app/show/sound_list.h"

#include "app/show/row_queries.h"
#include "app/show/audio_fades.h"
#include "app/show/stacking.h"
#include "guests/stage.h"

#include <algorithm>

namespace app {

namespace {

struct SoundKey {
    std::string key;
    int kind_class = 2;  // 0 guest, 1 camera, 2 other
    bool place = false;
    ChannelKind kind = ChannelKind::Source;
};

// What the list remembers of an entry while it builds.
struct EntryMemory {
    std::string key;
    std::vector<std::string> seen_names;
    int kind_class = 2;
    bool place = false;
};

std::optional<SoundKey> sound_key(const Shot& shot, const SoundListGuests& guests) {
    if (shot.box_wants == show::SourceType::Camera)
        return SoundKey{"camera place:" + shot.name, 1, true, ChannelKind::CameraPlace};
    if (shot.box_wants == show::SourceType::BrowserSource) {
        if (shot.name == "Spotlight") return std::nullopt;
        return SoundKey{"guest place:" + shot.name, 0, true, ChannelKind::GuestPlace};
    }
    if (!rows::audible_kind(shot)) return std::nullopt;
    if (guests.guest_of)
        if (auto guest = guests.guest_of(shot)) return SoundKey{"guest:" + *guest, 0, false, ChannelKind::Source};
    return SoundKey{rows::sound_input(shot), shot.source_type == show::SourceType::Camera ? 1 : 2, false,
                    ChannelKind::Source};
}

ChannelState staged_state(const ShowModel& model, std::size_t row, const Shot& shot) {
    if (row < model.program().rows.size() && model.program().rows[row] == shot.id) return ChannelState::Program;
    if (row < model.preview().rows.size() && model.preview().rows[row] == shot.id) return ChannelState::Preview;
    return ChannelState::Idle;
}

class SoundListBuilder {
public:
    SoundListBuilder(const ShowModel& model, const SoundListGuests& guests) : model_(model), guests_(guests) {}

    bool has_key(const std::string& key) const {
        return std::any_of(memory_.begin(), memory_.end(), [&](const EntryMemory& m) { return m.key == key; });
    }

    // A shot a cue uses.
    void take_cue_shot(const ShotId& id, std::uint32_t cue) {
        const auto place = model_.find_shot(id);
        if (!place) return;
        const Shot& shot = model_.layers[place->first].shots[place->second];
        const auto key = sound_key(shot, guests_);
        if (!key) return;
        const auto state = staged_state(model_, place->first, shot);
        const auto found = find_entry(*key, shot.name);
        if (!found) {
            add(*key, *place, shot, key->place ? shot.name : model_.linked_shot_names(shot), {cue}, key->kind, state);
            return;
        }
        auto& entry = entries_[*found];
        auto& memory = memory_[*found];
        if (!key->place && entry.kind != ChannelKind::Source) {
            // The real source that fills a place of the same name takes the place's entry.
            entry = AudioChannel{*place, model_.linked_shot_names(shot), entry.cues, ChannelKind::Source, state};
            memory.key = key->key;
            memory.place = false;
        }
        if (std::find(memory.seen_names.begin(), memory.seen_names.end(), shot.name) == memory.seen_names.end())
            memory.seen_names.push_back(shot.name);
        if (std::find(entry.cues.begin(), entry.cues.end(), cue) == entry.cues.end()) entry.cues.push_back(cue);
        if (state != ChannelState::Idle && entry.state == ChannelState::Idle) {
            entry.shot = *place;
            entry.state = state;
            entry.name = model_.linked_shot_names(shot);
        }
    }

    // A shot of an audio row or a staging: a new entry when its source is new.
    void take_shot(std::size_t row, std::size_t index, std::optional<ChannelState> state = std::nullopt) {
        const Shot& shot = model_.layers[row].shots[index];
        const auto key = sound_key(shot, guests_);
        if (!key || has_key(key->key)) return;
        add(*key, {row, index}, shot, model_.linked_shot_names(shot), {}, ChannelKind::Source,
            state.value_or(staged_state(model_, row, shot)));
    }

    void add_live_guests() {
        // The entry stands for the first row on Program, else in Preview, that shows a guest's
        // full or PiP stage picture; with none it rests.
        std::optional<std::pair<std::size_t, std::size_t>> shown;
        ChannelState state = ChannelState::Idle;
        for (const auto& [staging, side] : {std::pair{&model_.program(), ChannelState::Program},
                                            std::pair{&model_.preview(), ChannelState::Preview}}) {
            if (shown) break;
            for (std::size_t row = 0; row < staging->rows.size() && row < model_.layers.size() && !shown; ++row) {
                if (!staging->rows[row]) continue;
                const auto& shots = model_.layers[row].shots;
                for (std::size_t i = 0; i < shots.size(); ++i) {
                    if (shots[i].id != *staging->rows[row] || !shots[i].stage_of) continue;
                    const auto key = guests::parse_stage_key(*shots[i].stage_of);
                    if (key && !guests::is_host_key(*key) && (guests::is_full_picture(*key) || guests::is_pip_picture(*key))) {
                        shown = std::pair{row, i};
                        state = side;
                    }
                    break;
                }
            }
        }
        entries_.push_back({shown, std::string(live_guests_channel_name), {}, ChannelKind::Source, state});
        memory_.push_back({"live guests", {}, 2, false});
    }

    std::vector<AudioChannel> take() { return std::move(entries_); }

private:
    std::optional<std::size_t> find_entry(const SoundKey& key, const std::string& name) const {
        for (std::size_t i = 0; i < memory_.size(); ++i)
            if (memory_[i].key == key.key) return i;
        if (key.kind_class > 1) return std::nullopt;
        for (std::size_t i = 0; i < memory_.size(); ++i) {
            const auto& m = memory_[i];
            if (m.kind_class == key.kind_class && m.place != key.place &&
                std::find(m.seen_names.begin(), m.seen_names.end(), name) != m.seen_names.end())
                return i;
        }
        return std::nullopt;
    }

    void add(const SoundKey& key, std::pair<std::size_t, std::size_t> place, const Shot& shot, std::string name,
             std::vector<std::uint32_t> cues, ChannelKind kind, ChannelState state) {
        entries_.push_back({place, std::move(name), std::move(cues), kind, state});
        memory_.push_back({key.key, {shot.name}, key.kind_class, key.place});
    }

    const ShowModel& model_;
    const SoundListGuests& guests_;
    std::vector<AudioChannel> entries_;
    std::vector<EntryMemory> memory_;
};

}  // namespace

std::vector<AudioChannel> audio_channels(const ShowModel& model, const SoundListGuests& guests) {
    SoundListBuilder list(model, guests);
    const Rundown* rundown = model.active_rundown() < model.rundowns.size() ? &model.rundowns[model.active_rundown()] : nullptr;

    bool live_guests = guests.room_has_guests;
    if (rundown) {
        for (std::size_t c = 0; c < rundown->cues.size(); ++c) {
            const auto& cue = rundown->cues[c];
            const auto number = static_cast<std::uint32_t>(c + 1);
            if (cue.live_guests) {
                live_guests = true;
                continue;
            }
            for (const auto& pick : cue.picks) {
                if (pick.kind == CuePick::Kind::Shot) {
                    list.take_cue_shot(pick.id, number);
                } else if (const auto* group = model.group_by_id(pick.id)) {
                    for (const auto& part : group->parts)
                        if (part.shot) list.take_cue_shot(*part.shot, number);
                }
            }
        }
    }
    if (live_guests) list.add_live_guests();

    for (std::size_t row = 0; row < model.layers.size(); ++row)
        if (model.layers[row].audio)
            for (std::size_t i = 0; i < model.layers[row].shots.size(); ++i) list.take_shot(row, i);

    for (const auto* staging : {&model.program(), &model.preview()}) {
        const auto state = staging == &model.program() ? ChannelState::Program : ChannelState::Preview;
        // A guest's stage picture is heard through the "👥 Live guests" entry, not one of its own.
        for (const auto& [row, i] : rows::audible_staged_shots(model, *staging, true))
            if (!model.layers[row].shots[i].stage_of) list.take_shot(row, i, state);
    }
    return list.take();
}

void add_ticked_channels(std::vector<AudioChannel>& list, const ShowModel& model, const std::vector<ShotId>& ticked) {
    for (const auto& id : ticked) {
        const auto at = model.find_shot(id);
        if (!at) continue;
        const Shot& shot = model.layers[at->first].shots[at->second];
        if (!rows::audible_kind(shot)) continue;
        const std::string& input = rows::sound_input(shot);
        const bool listed = std::any_of(list.begin(), list.end(), [&](const AudioChannel& entry) {
            if (!entry.shot) return false;
            const auto& [row, index] = *entry.shot;
            return row < model.layers.size() && index < model.layers[row].shots.size() &&
                   rows::sound_input(model.layers[row].shots[index]) == input;
        });
        if (!listed)
            list.push_back({*at, model.linked_shot_names(shot), {}, ChannelKind::Source, staged_state(model, at->first, shot)});
    }
}

}  // namespace app
