/*
 * Turns cues and rundowns into position-based records and back. Going out, each identifier is
 * looked up in the layers, groups or cues passed in and becomes a place; coming in, each place is
 * bounds-checked and becomes the identifier now found there. Positions therefore hold only while
 * the layers and groups are stored and reopened in the order given here. Song runs refer to cues
 * of the same rundown, so they need the whole cue list in both directions.
 */
#include "app/show/rundown_spec.h"

#include <algorithm>

namespace app {
namespace {

std::optional<std::uint64_t> group_position(std::span<const LayoutGroup> groups, const ShotId& id) {
    auto found = std::find_if(groups.begin(), groups.end(), [&](const LayoutGroup& g) { return g.id == id; });
    if (found == groups.end()) return std::nullopt;
    return static_cast<std::uint64_t>(found - groups.begin());
}

// Zero-based place of the first cue with this identifier. It matches the place in the stored list
// because rundown_to_spec writes each cue, in order, and skips none.
std::optional<std::uint64_t> cue_position(std::span<const Cue> cues, const ShotId& id) {
    auto found = std::find_if(cues.begin(), cues.end(), [&](const Cue& c) { return c.id == id; });
    if (found == cues.end()) return std::nullopt;
    return static_cast<std::uint64_t>(found - cues.begin());
}

}  // namespace

// The cue's own identifier and its dropped_picks count are not written, so a cue saved and
// reopened starts counting again from zero.
show::CueSpec cue_to_spec(const Cue& cue, std::span<const Layer> layers, std::span<const LayoutGroup> groups,
                          std::span<const Cue> rundown_cues) {
    show::CueSpec spec;
    spec.name = cue.name;
    spec.notes = cue.notes;
    spec.live_guests = cue.live_guests;
    spec.planned_secs = cue.planned_secs;
    spec.background = cue.background;
    for (const CuePick& pick : cue.picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            if (auto ref = find_shot(layers, pick.id)) spec.items.push_back(show::CueItemSpec::of_shot(*ref));
        } else if (auto index = group_position(groups, pick.id)) {
            spec.items.push_back(show::CueItemSpec::of_group(*index));
        }
    }
    for (const CameraPreset& move : cue.ptz)
        if (auto ref = find_shot(layers, move.shot)) spec.ptz.push_back({*ref, move.preset});
    for (const SongRun& run : cue.runs) {
        auto ref = find_shot(layers, run.shot);
        auto to = cue_position(rundown_cues, run.to_cue);
        // A run needs both ends: if either the song or the target cue is not found, the run is
        // left out whole.
        if (ref && to) spec.runs.push_back({*ref, *to, run.fade_secs});
    }
    return spec;
}

Cue cue_from_spec(const show::CueSpec& spec, std::span<const Layer> layers, std::span<const LayoutGroup> groups) {
    Cue cue;
    cue.name = spec.name;
    cue.notes = spec.notes;
    cue.live_guests = spec.live_guests;
    cue.planned_secs = spec.planned_secs;
    cue.background = spec.background;
    for (const show::CueItemSpec& item : spec.items) {
        if (const auto* shot = std::get_if<show::CueItemSpec::Shot>(&item.value)) {
            if (const Shot* found = shot_at(layers, shot->shot)) {
                cue.picks.push_back({CuePick::Kind::Shot, found->id});
                continue;
            }
        } else if (const auto* group = std::get_if<show::CueItemSpec::Group>(&item.value)) {
            if (group->index < groups.size()) {
                cue.picks.push_back({CuePick::Kind::Group, groups[group->index].id});
                continue;
            }
        }
        // Reached only by a pick that resolved to nothing, since both successful branches
        // continue. With three groups, a stored group index of 3 fails the bounds test and is
        // counted here, while index 2 is kept.
        ++cue.dropped_picks;
    }
    for (const show::CuePtzSpec& move : spec.ptz)
        if (const Shot* found = shot_at(layers, move.shot)) cue.ptz.push_back({found->id, move.preset});
    return cue;
}

Rundown rundown_from_spec(const show::CueListSpec& spec, std::span<const Layer> layers,
                          std::span<const LayoutGroup> groups) {
    Rundown rundown;
    rundown.name = spec.name;
    rundown.cues.reserve(spec.cues.size());
    for (const show::CueSpec& cue : spec.cues) rundown.cues.push_back(cue_from_spec(cue, layers, groups));
    // Song runs last: `to` may name a cue after the one that holds the run.
    for (std::size_t i = 0; i < spec.cues.size(); ++i) {
        for (const show::MusicRunSpec& run : spec.cues[i].runs) {
            const Shot* song = shot_at(layers, run.shot);
            // A target equal to the cue count is already out of range. In a rundown of three cues,
            // a run in cue 0 with `to` 2 gets the third cue's new identifier, which exists only
            // because the loop above has built all the cues.
            if (!song || run.to >= rundown.cues.size()) continue;
            rundown.cues[i].runs.push_back({song->id, rundown.cues[run.to].id, run.fade_secs});
        }
    }
    return rundown;
}

show::CueListSpec rundown_to_spec(const Rundown& rundown, std::span<const Layer> layers,
                                  std::span<const LayoutGroup> groups) {
    show::CueListSpec spec;
    spec.name = rundown.name;
    spec.cues.reserve(rundown.cues.size());
    for (const Cue& cue : rundown.cues) spec.cues.push_back(cue_to_spec(cue, layers, groups, rundown.cues));
    return spec;
}

}  // namespace app
