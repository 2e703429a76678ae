/*
 * Answers who is seated where by walking the active rundown's cues and turning each cue's picks
 * into shots. The look-ups share that walk, skip Live guests cues and keep no state, so each call
 * reads the show as it is now. Seating ignores shots named "Spotlight", so the featured guest's
 * large picture never counts as their seat.
 */
#include "app/desk_hooks/spotlight.h"

#include <algorithm>

namespace app {

namespace {

// Null when the active index is past the end, which covers a show with no rundowns. The pointer
// leads into the show itself, so it mustn't be kept across an edit.
const std::vector<Cue>* active_cues(const ShowModel& show) {
    if (show.active_rundown() >= show.rundowns.size()) return nullptr;
    return &show.rundowns[show.active_rundown()].cues;
}

// The name alone isn't enough: an image shot called "Spotlight" doesn't count unless its box wants
// a browser source.
bool is_spotlight_shot(const Shot& shot) {
    return shot.name == spotlight_shot_name && (shot.source_type == show::SourceType::BrowserSource ||
                                                shot.box_wants == show::SourceType::BrowserSource);
}

}  // namespace

// Ids that no longer lead to a shot or group are left out. A shot picked both directly and through
// a group comes twice. The pointers belong to the show.
std::vector<const Shot*> cue_shots(const ShowModel& show, const Cue& cue) {
    std::vector<const Shot*> out;
    for (const auto& pick : cue.picks) {
        if (pick.kind == CuePick::Kind::Shot) {
            if (const Shot* shot = show.shot_by_id(pick.id)) out.push_back(shot);
            continue;
        }
        if (const LayoutGroup* group = show.group_by_id(pick.id))
            for (const auto& part : group->parts)
                if (part.shot)
                    if (const Shot* shot = show.shot_by_id(*part.shot)) out.push_back(shot);
    }
    return out;
}

std::optional<std::pair<ShotId, ShotId>> find_spotlight_cue(const ShowModel& show) {
    const auto* cues = active_cues(show);
    if (!cues) return std::nullopt;
    for (const auto& cue : *cues) {
        if (cue.live_guests) continue;
        for (const Shot* shot : cue_shots(show, cue))
            if (is_spotlight_shot(*shot)) return std::pair{cue.id, shot->id};
    }
    return std::nullopt;
}

std::vector<SeatedGuest> seated_room_guests(const GuestView& view) {
    std::vector<SeatedGuest> out;
    const auto* cues = active_cues(view.show);
    if (!cues) return out;
    for (const auto& cue : *cues) {
        if (cue.live_guests) continue;
        for (const Shot* shot : cue_shots(view.show, cue)) {
            if (shot->name == spotlight_shot_name) continue;
            auto stream = guest_stream_of_shot(view, *shot);
            // The first shot met keeps the guest: seated in cues 1 and 3, they are listed once,
            // with the input from cue 1.
            if (!stream || std::any_of(out.begin(), out.end(), [&](const SeatedGuest& g) { return g.stream_id == *stream; }))
                continue;
            const guests::Guest* guest = listed_guest(view.settings, *stream);
            out.push_back({*stream, guest ? guest->label : std::string(), shot->input_name});
        }
    }
    return out;
}

bool cue_seats_guest(const GuestView& view, const Cue& cue, const std::string& stream_id) {
    if (cue.live_guests) return false;
    // A shot without a guest stream gives an empty optional, which equals no string, so it never
    // matches.
    for (const Shot* shot : cue_shots(view.show, cue))
        if (shot->name != spotlight_shot_name && guest_stream_of_shot(view, *shot) == stream_id) return true;
    return false;
}

// Gathers the seating cues in rundown order, then lets `preferred` choose. With candidates B and
// D, a preferred list of none, D, B gives D; a list naming neither gives B.
std::optional<ShotId> seat_cue(const GuestView& view, const std::string& stream_id, const ShotId& spotlight,
                               const std::vector<std::optional<ShotId>>& preferred) {
    const auto* cues = active_cues(view.show);
    if (!cues) return std::nullopt;
    std::vector<ShotId> candidates;
    for (const auto& cue : *cues)
        if (cue.id != spotlight && cue_seats_guest(view, cue, stream_id)) candidates.push_back(cue.id);
    for (const auto& wanted : preferred)
        if (wanted && std::find(candidates.begin(), candidates.end(), *wanted) != candidates.end()) return wanted;
    if (candidates.empty()) return std::nullopt;
    return candidates.front();
}

}  // namespace app
