/*
 * Decides which staged sounds can be soloed or cued, carries out Solo, Cue and Restore All, and
 * keeps track of what a Solo muted. Changes go to the show model first and then to OBS. The hold
 * is the shared memory: its solo_muted set names the shots a Solo silenced, and on_program those
 * of them already known to be on air. The upkeep call has to run regularly to drop outdated ids
 * and to find muted shots that have just gone on air.
 */
#include "app/audio/live_audio_sources.h"

#include "app/show/row_queries.h"

#include <algorithm>

namespace app {

namespace {

// Entries are positions, not ids, so they are checked against the model as it is now. One that no
// longer fits gives null, and the callers pass over it.
const Shot* live_source_shot(const ShowModel& model, const LiveAudioSource& entry) {
    if (entry.row >= model.layers.size()) return nullptr;
    const auto& shots = model.layers[entry.row].shots;
    return entry.shot < shots.size() ? &shots[entry.shot] : nullptr;
}

bool side_holds_solo_mute(const ShowModel& model, const std::vector<rows::Pair>& staged, const LiveAudioHold& hold) {
    return std::any_of(staged.begin(), staged.end(), [&](const rows::Pair& p) {
        const Shot& shot = model.layers[p.first].shots[p.second];
        return shot.muted && hold.solo_muted.contains(shot.id);
    });
}

// Two listed shots on one OBS input are one source to OBS: they are muted and cued together.
bool same_source(const Shot& a, const Shot& b) { return rows::sound_input(a) == rows::sound_input(b); }

// Takes the shot by value, since update_shot changes the model it was read from. Other fields
// altered in the copy are stored too, which Restore All uses to reset the monitoring along with
// the mute.
void set_solo_mute(ShowModel& model, AudioObsPort& obs, Shot shot, bool muted, LiveAudioHold& hold) {
    shot.muted = muted;
    model.update_shot(shot);
    model.sync_shared_input_shots(shot);
    obs.set_muted(rows::sound_input(shot), muted);
    if (muted) {
        hold.solo_muted.insert(shot.id);
        // Muted while on air: there is nothing new to say about it at the next TAKE.
        if (model.program().holds(shot.id)) hold.on_program.insert(shot.id);
    } else {
        hold.solo_muted.erase(shot.id);
        hold.on_program.erase(shot.id);
    }
}

}  // namespace

std::vector<LiveAudioSource> live_audio_sources(const ShowModel& model, const LiveAudioHold& hold) {
    std::vector<LiveAudioSource> out;
    for (const std::uint8_t side : {live_audio_preview, live_audio_program}) {
        const auto& staging = side == live_audio_program ? model.program() : model.preview();
        const auto staged = rows::audible_staged_shots(model, staging, true);
        // A side with fewer than two sounds offers nothing to choose between and is left out. A
        // mute held by a Solo overrides that count, so the row stays in the list until it is
        // restored.
        if (rows::audible_staged_shots(model, staging, false).size() < 2 && !side_holds_solo_mute(model, staged, hold))
            continue;
        for (const auto& [row, shot] : staged) out.push_back({row, shot, side});
    }
    return out;
}

void apply_live_audio_requests(ShowModel& model, AudioObsPort& obs, const std::vector<LiveAudioSource>& list,
                               const LiveAudioRequests& requests, LiveAudioHold& hold) {
    if (requests.solo)
        if (const Shot* soloed = live_source_shot(model, *requests.solo)) {
            // A copy, because the loop updates the model while still comparing against this shot.
            // With A, B and C on a side, a Solo on B mutes A and C and unmutes B; entries on the
            // other side are not visited.
            const Shot kept = *soloed;
            for (const auto& entry : list)
                if (entry.side == requests.solo->side)
                    if (const Shot* shot = live_source_shot(model, entry))
                        set_solo_mute(model, obs, *shot, !same_source(*shot, kept), hold);
        }
    if (requests.cue && !list.empty())
        if (const Shot* cued = live_source_shot(model, *requests.cue)) {
            const Shot heard = *cued;
            const bool program = requests.cue->side == live_audio_program;
            for (const auto& entry : list) {
                if (entry.side != requests.cue->side) continue;
                const Shot* found = live_source_shot(model, entry);
                if (!found) continue;
                Shot shot = *found;
                // The model keeps the choice for both sides, so a Cue in Preview is remembered.
                // OBS gets monitoring only for an unmuted Program shot while monitoring is not
                // off, and is sent Off otherwise.
                shot.audio_monitor = same_source(shot, heard) ? show::AudioMonitor::MonitorAndOutput : show::AudioMonitor::Off;
                model.update_shot(shot);
                model.sync_shared_input_shots(shot);
                const bool audible_here = program && !shot.muted && !model.monitoring_off();
                obs.set_audio_monitor(rows::sound_input(shot), audible_here ? shot.audio_monitor : show::AudioMonitor::Off);
            }
        }
    if (requests.restore_all) {
        for (const auto& entry : list) {
            const Shot* found = live_source_shot(model, entry);
            if (!found) continue;
            Shot shot = *found;
            shot.audio_monitor = show::AudioMonitor::MonitorAndOutput;
            set_solo_mute(model, obs, shot, false, hold);
            // The list has Preview before Program, so for a shot staged on both, Program's value
            // reaches OBS last and is the one that stays.
            const bool monitored = entry.side == live_audio_program && !model.monitoring_off();
            obs.set_audio_monitor(rows::sound_input(shot),
                                  monitored ? show::AudioMonitor::MonitorAndOutput : show::AudioMonitor::Off);
        }
        // "Unmute everything": a soloed-away shot that left its scene since is not left muted.
        for (const auto& id : std::vector<ShotId>(hold.solo_muted.begin(), hold.solo_muted.end()))
            if (const Shot* shot = model.shot_by_id(id); shot && shot->muted) set_solo_mute(model, obs, *shot, false, hold);
        // Also forgets ids whose shots no longer exist. The loop above runs over a copy of the
        // set, because set_solo_mute erases from it on the way.
        hold = {};
    }
}

// Answers the names of solo-muted shots that reached Program since the last call. Each is told
// once per stay: a shot that leaves Program and returns still muted is told again.
std::vector<std::string> live_audio_hold_upkeep(const ShowModel& model, LiveAudioHold& hold) {
    // A shot unmuted by any other control, or deleted, is no longer held by the Solo.
    std::erase_if(hold.solo_muted, [&](const ShotId& id) {
        const Shot* shot = model.shot_by_id(id);
        return !shot || !shot->muted;
    });
    // The common case, every frame: no Solo holds anything muted.
    if (hold.solo_muted.empty()) {
        hold.on_program.clear();
        return {};
    }
    // In row order, so that what is said reads as the rows do.
    std::vector<std::string> went_on_air;
    // Rebuilt on each call. Inserting before the check against the old set matters: a shot already
    // told must still be recorded, or it would be announced again on the next call.
    std::set<ShotId> on_program;
    for (const auto& layer : model.layers)
        for (const auto& shot : layer.shots)
            if (hold.solo_muted.contains(shot.id) && model.program().holds(shot.id) && on_program.insert(shot.id).second &&
                !hold.on_program.contains(shot.id))
                went_on_air.push_back(shot.name);
    hold.on_program = std::move(on_program);
    return went_on_air;
}

// True when this source is unmuted and all other sources on its side are muted. It is worked out
// from the mutes themselves, so muting the others by hand lights it too.
bool live_audio_soloed(const ShowModel& model, const std::vector<LiveAudioSource>& list, const LiveAudioSource& entry) {
    const Shot* shot = live_source_shot(model, entry);
    if (!shot || shot->muted) return false;
    bool others = false;
    for (const auto& other : list) {
        if (other.side != entry.side || other == entry) continue;
        const Shot* o = live_source_shot(model, other);
        // Shots on the same OBS input are muted together, so they are not rivals; a side with no
        // other source is never soloed.
        if (!o || same_source(*o, *shot)) continue;
        if (!o->muted) return false;
        others = true;
    }
    return others;
}

// The same test as for Solo, made on the monitoring stored in the model and not on what OBS was
// sent, so a Cue in Preview shows as well.
bool live_audio_cued(const ShowModel& model, const std::vector<LiveAudioSource>& list, const LiveAudioSource& entry) {
    const Shot* shot = live_source_shot(model, entry);
    if (!shot || shot->audio_monitor != show::AudioMonitor::MonitorAndOutput) return false;
    bool others = false;
    for (const auto& other : list) {
        if (other.side != entry.side || other == entry) continue;
        const Shot* o = live_source_shot(model, other);
        if (!o || same_source(*o, *shot)) continue;
        if (o->audio_monitor != show::AudioMonitor::Off) return false;
        others = true;
    }
    return others;
}

}  // namespace app
