/*
 * Answers questions about remote guests in the show: which row and groups are the Live Guests
 * ones, which shot shows which guest, which places are free, and which guest pages should be open.
 * A shot is tied to a guest by parsing its browser link into room and stream ID, then comparing
 * these with the settings. Apart from prune_lineup_queue and drop_live_guests_picks, which erase
 * from the list they are handed, the functions here that work on the show or the room only read
 * them and return fresh lists. Those lists hold IDs or positions, so they describe the show as it
 * was at the call.
 */
#include "app/desk_hooks/live_guests.h"

#include "app/show/row_queries.h"
#include "diagnostics/log.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

// Either record is enough. guest_page_records asks this so that a guest who is being hung up
// doesn't keep a page wanted merely because the shot is still staged.
bool GuestRoomState::being_hung_up(const std::string& stream_id) const {
    if (hung_up.contains(stream_id)) return true;
    return std::any_of(kicked_hanging_up.begin(), kicked_hanging_up.end(),
                       [&](const auto& kicked) { return kicked.first == stream_id; });
}

namespace {

const LayoutGroup* group_of(const ShowModel& show, const ShotId& id) { return show.group_by_id(id); }

// The whole link text has to match: a link to the same stream with different parameters counts as
// another one.
bool part_shows_link(const ShowModel& show, const GroupPart& part, const std::string& link) {
    if (!part.shot) return false;
    const Shot* shot = show.shot_by_id(*part.shot);
    return shot && shot->source_type == show::SourceType::BrowserSource && shot->source_ref == link;
}

// The number of the first cue of the active rundown that picks the shot, or a group holding it.
std::optional<std::size_t> first_cue_using(const ShowModel& show, const ShotId& shot) {
    // Must come first: with no rundowns, size() - 1 below would wrap round to a huge index.
    if (show.rundowns.empty()) return std::nullopt;
    // An active index past the end falls back to the last rundown: index 5 with three rundowns
    // reads number 2.
    const auto& cues = show.rundowns[std::min(show.active_rundown(), show.rundowns.size() - 1)].cues;
    for (std::size_t i = 0; i < cues.size(); ++i)
        for (const auto& pick : cues[i].picks) {
            // Cues are numbered from 1 for display, so index 0 is returned as 1.
            if (pick.kind == CuePick::Kind::Shot && pick.id == shot) return i + 1;
            if (pick.kind != CuePick::Kind::Group) continue;
            const LayoutGroup* group = show.group_by_id(pick.id);
            // A group's banner counts as well as its shots. A pick whose group is gone matches
            // nothing and the search goes on.
            if (group && std::any_of(group->parts.begin(), group->parts.end(),
                                     [&](const GroupPart& p) { return p.shot == shot || p.banner == shot; }))
                return i + 1;
        }
    return std::nullopt;
}

bool staged_anywhere(const ShowModel& show, std::size_t row, const ShotId& id) {
    // A staging may hold fewer rows than the show has layers, hence the bounds test. The shot
    // counts only when staged on its own row.
    auto in = [&](const Staging& s) { return row < s.rows.size() && s.rows[row] == id; };
    return in(show.preview()) || in(show.program());
}

}  // namespace

// The name alone doesn't decide: a row of that name with a role, a group or audio is an ordinary
// row. The badge is not looked at here; is_live_guests_group tests it in addition.
bool is_live_guests_layer(const Layer& row) {
    return row.name_text() == live_guests_row_name && !row.role && !row.group && !row.audio;
}

std::optional<std::size_t> first_live_guests_layer(const ShowModel& show) {
    for (std::size_t i = 0; i < show.layers.size(); ++i)
        if (is_live_guests_layer(show.layers[i])) return i;
    return std::nullopt;
}

bool is_live_guests_group(const ShowModel& show, const LayoutGroup& group) {
    // The group's layer is an index that may point past the rows; such a group is simply not a
    // Live Guests one.
    if (group.layer >= show.layers.size()) return false;
    const Layer& row = show.layers[group.layer];
    return is_live_guests_layer(row) && !row.badge;
}

// Any solo link will do, whatever its room and whether or not the guest is listed.
// guest_stream_of_shot is the stricter test.
bool is_guest_shot(const Shot& shot) {
    return shot.source_type == show::SourceType::BrowserSource && vdo_ninja::parse_solo_link(shot.source_ref);
}

// The pointer goes into the settings' own list, so it must not be kept across a change to that
// list. Null when the guest isn't listed.
const guests::Guest* listed_guest(const settings::AppSettings& settings, const std::string& stream_id) {
    const auto& list = settings.vdo_ninja_guests;
    auto it = std::find_if(list.begin(), list.end(), [&](const guests::Guest& g) { return g.stream_id == stream_id; });
    return it == list.end() ? nullptr : &*it;
}

std::optional<std::string> guest_solo_link(const settings::AppSettings& settings, const std::string& stream_id) {
    if (!settings.vdo_ninja_room || settings.vdo_ninja_room->empty()) return std::nullopt;
    const guests::Guest* guest = listed_guest(settings, stream_id);
    if (!guest) return std::nullopt;
    return vdo_ninja::solo_link(*settings.vdo_ninja_room, *guest, settings.vdo_ninja_room_password);
}

// Gives a stream ID only when the link names the room now set and a guest on the list. A shot with
// box_wants set is a place still to be filled, so it has no guest even if a link remains in it.
std::optional<std::string> guest_stream_of_shot(const GuestView& view, const Shot& shot) {
    if (shot.source_type != show::SourceType::BrowserSource || shot.box_wants || !view.settings.vdo_ninja_room)
        return std::nullopt;
    auto parsed = vdo_ninja::parse_solo_link(shot.source_ref);
    if (!parsed || parsed->first != *view.settings.vdo_ninja_room) return std::nullopt;
    if (!listed_guest(view.settings, parsed->second)) return std::nullopt;
    return parsed->second;
}

// A listed guest who is away for now keeps their place.
bool guest_shot_is_vacant(const GuestView& view, const Shot& shot) {
    if (shot.source_type != show::SourceType::BrowserSource || shot.box_wants || shot.stage_of) return false;
    // A solo link that leads to no current guest makes the place free: one to another room, to an
    // unlisted guest, or any at all while no room is set.
    return vdo_ninja::parse_solo_link(shot.source_ref) && !guest_stream_of_shot(view, shot);
}

// Searches only the first Live Guests row. A group with several matching parts is still given
// once.
std::vector<ShotId> live_guests_places(const ShowModel& show, const std::string& link) {
    std::vector<ShotId> out;
    auto row = first_live_guests_layer(show);
    if (!row) return out;
    for (const auto& group : show.layout_groups) {
        if (group.layer != *row) continue;
        if (std::any_of(group.parts.begin(), group.parts.end(),
                        [&](const GroupPart& part) { return part_shows_link(show, part, link); }))
            out.push_back(group.id);
    }
    return out;
}

// One count per name in the same order, zeros included, so the caller can match the two lists by
// position. Live Guests groups are left out.
std::vector<std::size_t> count_groups_named(const ShowModel& show, const std::vector<std::string>& names) {
    std::vector<std::size_t> counts;
    for (const auto& name : names)
        counts.push_back(static_cast<std::size_t>(std::count_if(
            show.layout_groups.begin(), show.layout_groups.end(),
            [&](const LayoutGroup& g) { return g.name == name && !is_live_guests_group(show, g); })));
    return counts;
}

std::vector<ShotId> groups_named(const ShowModel& show, std::string_view name) {
    std::vector<ShotId> out;
    for (const auto& group : show.layout_groups)
        if (group.name == name && !is_live_guests_group(show, group)) out.push_back(group.id);
    return out;
}

std::vector<ShotId> live_guests_groups_to_take_down(const ShowModel& show, const GroupStagingState& state) {
    std::vector<ShotId> edited;
    for (const auto& [id, edit] : state.edited_layout_groups) edited.push_back(id);
    // Candidates are gathered in the order pinned, edited, Preview, Program, and the same group
    // may come up several times. The loop below keeps its first appearance and drops IDs whose
    // group no longer exists.
    std::vector<ShotId> candidates;
    if (show.pinned_group()) candidates.push_back(*show.pinned_group());
    candidates.insert(candidates.end(), edited.begin(), edited.end());
    for (const auto* map : {&state.preview_row_groups, &state.program_row_groups})
        for (const auto& [number, id] : *map) candidates.push_back(id);
    std::vector<ShotId> out;
    for (const auto& id : candidates) {
        const LayoutGroup* group = group_of(show, id);
        if (group && is_live_guests_group(show, *group) && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    }
    return out;
}

void drop_live_guests_picks(const ShowModel& show, std::vector<CuePick>& picks) {
    std::erase_if(picks, [&](const CuePick& pick) {
        // A pick whose group can't be found stays in the list, since only an existing group can be
        // recognised as a Live Guests one.
        const LayoutGroup* group = pick.kind == CuePick::Kind::Group ? group_of(show, pick.id) : nullptr;
        return group && is_live_guests_group(show, *group);
    });
}

std::vector<std::size_t> rows_in_play_filter(const ShowModel& show, std::size_t begin, std::size_t end,
                                             std::optional<std::size_t> pinned_row, bool plain_only) {
    std::vector<std::size_t> out;
    // `end` is exclusive and cut to the number of rows, so a range reaching past the show is
    // harmless.
    for (std::size_t i = begin; i < std::min(end, show.layers.size()); ++i) {
        const Layer& row = show.layers[i];
        // An empty pinned_row equals no index, so without a pinned row every row with a badge is
        // skipped.
        if (row.badge && pinned_row != i) continue;
        if (plain_only && (row.role || row.group)) continue;
        if (is_live_guests_layer(row)) continue;
        out.push_back(i);
    }
    return out;
}

std::vector<GuestPlace> guest_places(const GuestView& view) {
    std::vector<GuestPlace> out;
    for (const auto& row : view.show.layers)
        for (const auto& shot : row.shots) {
            // Two kinds of place: a box still waiting for a browser source, and a shot whose guest
            // link has gone vacant.
            const bool place = shot.box_wants == show::SourceType::BrowserSource || guest_shot_is_vacant(view, shot);
            if (!place) continue;
            auto cue = first_cue_using(view.show, shot.id);
            out.push_back({shot.id, cue ? fmt::format("{} · cue {}", shot.name, *cue) : shot.name, cue.has_value(),
                           cue.value_or(0)});
        }
    // False sorts before true, so places used by a cue come first, by cue number, and unused ones
    // last. Places found in the order cue 3, unused, cue 1 come out as cue 1, cue 3, unused. The
    // sort is stable, so ties keep the show's row order.
    std::stable_sort(out.begin(), out.end(), [](const GuestPlace& a, const GuestPlace& b) {
        return std::pair(!a.used_by_cue, a.cue) < std::pair(!b.used_by_cue, b.cue);
    });
    return out;
}

// A shot without a current guest yields none, which never equals an ID, not even an empty one.
std::vector<GuestShotUse> shots_of_guest(const GuestView& view, const std::string& stream_id) {
    std::vector<GuestShotUse> out;
    for (const auto& row : view.show.layers)
        for (const auto& shot : row.shots)
            if (guest_stream_of_shot(view, shot) == stream_id) out.push_back({shot.name, shot.box_label, shot.id});
    return out;
}

std::vector<std::string> staged_guest_names(const GuestView& view) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < view.show.layers.size(); ++r)
        for (const auto& shot : view.show.layers[r].shots) {
            auto parsed =
                rows::staged_guest_link(r, shot, view.show.preview(), view.show.program(), view.room.room_guest_ids);
            if (!parsed) continue;
            const guests::Guest* guest = listed_guest(view.settings, parsed->second);
            // Someone staged but missing from the settings still gets an entry, under a general
            // name. A guest staged in two shots is named twice.
            out.push_back(guest ? guest->label : "A guest");
        }
    return out;
}

std::vector<StaleGuestLink> stale_guest_links(const GuestView& view) {
    std::vector<StaleGuestLink> out;
    // With no room set, links are compared with an empty room name.
    const std::string room = view.settings.vdo_ninja_room.value_or("");
    for (std::size_t r = 0; r < view.show.layers.size(); ++r) {
        const auto& shots = view.show.layers[r].shots;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            auto verdict = vdo_ninja::solo_link_matches(shots[i].source_ref, room, view.room.room_guest_ids);
            // Row and shot are stored as positions, so the result has to be used before rows or
            // shots are moved or removed.
            if (verdict != vdo_ninja::SoloLinkMatch::Clear) out.push_back({shots[i].name, r, i, verdict});
        }
    }
    return out;
}

std::vector<std::string> stale_link_lines(const std::vector<StaleGuestLink>& links) {
    std::vector<std::string> out;
    for (const auto& link : links)
        out.push_back(link.verdict == vdo_ninja::SoloLinkMatch::Unlisted
                          ? fmt::format("{}: that guest reconnected under a new ID", link.shot_name)
                          : fmt::format("{}: points at an earlier show's room", link.shot_name));
    return out;
}

std::vector<std::string> recent_names(const std::map<std::string, Clock::time_point>& seen,
                                      const std::map<std::string, std::string>& names, Clock::time_point now) {
    std::vector<std::string> out;
    for (const auto& [stream_id, at] : seen) {
        // Seen exactly 10 s ago is already too old. Those without a known name are left out, and
        // the order follows the stream IDs, not the times.
        if (now - at >= std::chrono::seconds(10)) continue;
        if (auto it = names.find(stream_id); it != names.end()) out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> numbered_guest_names(const std::vector<std::uint32_t>& numbers) {
    std::vector<std::string> out;
    for (auto n : numbers) out.push_back(fmt::format("Guest {}", n));
    return out;
}

// Only the parts' shots are given, not their banners. Groups and shots that no longer exist are
// skipped, and a shot used by two of the groups appears twice.
std::vector<ShotId> shots_of_groups(const ShowModel& show, const std::vector<ShotId>& groups) {
    std::vector<ShotId> out;
    for (const auto& id : groups)
        if (const LayoutGroup* group = group_of(show, id))
            for (const auto& part : group->parts)
                if (part.shot && show.shot_by_id(*part.shot)) out.push_back(*part.shot);
    return out;
}

std::vector<GuestPageShot> guest_page_shots(const ShowModel& show) {
    std::vector<GuestPageShot> shots;
    for (std::size_t r = 0; r < show.layers.size(); ++r)
        for (const auto& shot : show.layers[r].shots) {
            if (shot.source_type != show::SourceType::BrowserSource) continue;
            auto parsed = vdo_ninja::parse_solo_link(shot.source_ref);
            if (!parsed) continue;
            // The final false is a starting value; guest_page_records decides what is wanted. The
            // row number is kept because staging is looked up by row.
            shots.push_back({r, {shot.input_name, shot.source_ref, shot.id, parsed->second, false}});
        }
    return shots;
}

std::vector<GuestPageRecord> guest_page_records(const GuestView& view) {
    return guest_page_records(view, guest_page_shots(view.show));
}

// Works in two passes. The first marks a record wanted when its shot is on Preview or Program in
// its row and the guest isn't being hung up. The second spreads that mark to all records with the
// same input: if two shots use one input and only one is staged, both end up wanted. It needs the
// full set of wanted inputs first, since the staged shot may come later in the list.
std::vector<GuestPageRecord> guest_page_records(const GuestView& view, const std::vector<GuestPageShot>& shots) {
    std::vector<GuestPageRecord> records;
    records.reserve(shots.size());
    for (const auto& [row, shot] : shots) {
        auto& record = records.emplace_back(shot);
        record.wanted = staged_anywhere(view.show, row, shot.shot) && !view.room.being_hung_up(shot.stream_id);
    }
    // Shots sharing one OBS input share its page.
    std::set<std::string> wanted_inputs;
    // Records without an input name stay out of the sharing; otherwise unrelated shots would count
    // as one page.
    for (const auto& record : records)
        if (record.wanted && !record.input.empty()) wanted_inputs.insert(record.input);
    for (auto& record : records)
        if (!record.input.empty() && wanted_inputs.contains(record.input)) record.wanted = true;
    return records;
}

std::vector<std::pair<std::string, std::string>> seat_entries(const GuestView& view) {
    std::vector<std::pair<std::string, std::string>> out;
    // A seat is given only while its guest is both in the room and listed. Others are passed over
    // but stay in the settings, so they show up again once the guest is back.
    for (const auto& [stream_id, box] : view.settings.guest_seats)
        if (view.room.room_guest_ids.contains(stream_id) && listed_guest(view.settings, stream_id))
            out.emplace_back(stream_id, box);
    return out;
}

// Removes from the queue those who are already in the lineup, so nobody is in both; the lineup
// itself is not changed.
void prune_lineup_queue(GuestRoomState& room) {
    std::erase_if(room.lineup_queue, [&](const std::string& id) {
        return std::find(room.lineup.begin(), room.lineup.end(), id) != room.lineup.end();
    });
}

void log_text(std::string text) { diagnostics::log(text); }

}  // namespace app
