/*
 * Edits guests, walk-ins, seats, room details and the live stage inside an AppSettings that the
 * caller owns. The stream id ties the parts together: a guest entry holds the label,
 * vdo_ninja_walk_ins holds bare ids, and guest_seats is keyed by the same id. An id added by
 * note_walk_ins survives a later walk_ins_gone only if a guest entry with that id was listed in
 * between, because pruning drops unlisted ids.
 */
#include "settings/guest_room_changes.h"

#include <algorithm>
#include <utility>

namespace settings {

namespace {

bool listed_in_settings(const AppSettings& settings, const std::string& stream_id) {
    return std::any_of(settings.vdo_ninja_guests.begin(), settings.vdo_ninja_guests.end(),
                       [&](const guests::Guest& g) { return g.stream_id == stream_id; });
}

bool is_walk_in(const AppSettings& settings, const std::string& stream_id) {
    return std::find(settings.vdo_ninja_walk_ins.begin(), settings.vdo_ninja_walk_ins.end(), stream_id) !=
           settings.vdo_ninja_walk_ins.end();
}

}  // namespace

void drop_guest_entries(std::vector<guests::Guest>& guests, const std::string& stream_id) {
    std::erase_if(guests, [&](const guests::Guest& g) { return g.stream_id == stream_id; });
}

// With walk-ins a, b, c, guests a, b and b in `left`, only a stays: c is not listed and b has
// gone.
void prune_walk_ins(std::vector<std::string>& walk_ins, const std::vector<guests::Guest>& guests,
                    const std::set<std::string>& left) {
    std::erase_if(walk_ins, [&](const std::string& id) {
        const bool listed = std::any_of(guests.begin(), guests.end(), [&](const guests::Guest& g) { return g.stream_id == id; });
        return !listed || left.contains(id);
    });
}

void open_guest_room(AppSettings& settings, const GuestRoomOpening& opening) {
    if (!settings.vdo_ninja_service) settings.vdo_ninja_service = GuestService::Korvane;
    settings.vdo_ninja_room = opening.room;
    settings.vdo_ninja_room_machine = settings.device_id;
    // Without this the previous room's password would carry over into the new one.
    settings.vdo_ninja_room_password.reset();
    settings.vdo_ninja_api_id = opening.api_id;
    settings.vdo_ninja_waiting_api_id = opening.waiting_api_id;
    settings.vdo_ninja_guests.clear();
    settings.guest_seats.clear();
}

void set_room_key(AppSettings& settings, bool waiting, const std::string& key) {
    // Must stay a reference: the lines below change the chosen setting in place.
    auto& setting = waiting ? settings.vdo_ninja_waiting_api_id : settings.vdo_ninja_api_id;
    if (key.empty()) setting.reset();
    else setting = key;
}

bool note_walk_ins(AppSettings& settings, const std::vector<std::string>& in_room, const std::set<std::string>& kept_out) {
    bool walked_in = false;
    for (const auto& id : in_room) {
        // Ids pushed in this loop are seen by is_walk_in, so an id that occurs twice in `in_room`
        // is added once.
        if (listed_in_settings(settings, id) || kept_out.contains(id) || is_walk_in(settings, id)) continue;
        settings.vdo_ninja_walk_ins.push_back(id);
        walked_in = true;
    }
    return walked_in;
}

bool walk_ins_gone(AppSettings& settings, const std::set<std::string>& left) {
    const auto walk_ins = settings.vdo_ninja_walk_ins;
    prune_walk_ins(settings.vdo_ninja_walk_ins, settings.vdo_ninja_guests, left);
    // Guest entries are only removed below, so comparing the count is enough to notice a change.
    // Seats of those who left stay, unlike in forget_guest.
    const auto guests = settings.vdo_ninja_guests.size();
    for (const auto& id : left) drop_guest_entries(settings.vdo_ninja_guests, id);
    return walk_ins != settings.vdo_ninja_walk_ins || guests != settings.vdo_ninja_guests.size();
}

bool forget_guest(AppSettings& settings, const std::string& stream_id) {
    const auto before = settings.vdo_ninja_guests.size();
    drop_guest_entries(settings.vdo_ninja_guests, stream_id);
    std::erase(settings.vdo_ninja_walk_ins, stream_id);
    const bool seated = settings.guest_seats.erase(stream_id) > 0;
    return settings.vdo_ninja_guests.size() != before || seated;
}

void invite_guest(AppSettings& settings, guests::Guest guest, const std::optional<std::string>& seat) {
    // The seat has to be stored before the guest is moved into the list, since the move may empty
    // its stream_id.
    if (seat) settings.guest_seats[guest.stream_id] = *seat;
    settings.vdo_ninja_guests.push_back(std::move(guest));
}

bool list_admitted_guest(AppSettings& settings, guests::Guest guest) {
    if (listed_in_settings(settings, guest.stream_id)) return false;
    // note_walk_ins may already have recorded this id while the guest was unlisted; the check
    // keeps it from appearing twice.
    if (!is_walk_in(settings, guest.stream_id)) settings.vdo_ninja_walk_ins.push_back(guest.stream_id);
    settings.vdo_ninja_guests.push_back(std::move(guest));
    return true;
}

void rename_guest(AppSettings& settings, const std::string& stream_id, const std::string& name) {
    for (auto& g : settings.vdo_ninja_guests)
        if (g.stream_id == stream_id) g.label = name;
}

// The lineup is stored with the room's name, so after open_guest_room sets a different room it can
// still be told which room it belongs to.
void keep_live_lineup(AppSettings& settings, std::vector<std::string> lineup) {
    settings.live_lineup = std::move(lineup);
    settings.live_lineup_room = settings.vdo_ninja_room;
}

LiveStageSet live_stage_set(const AppSettings& settings) {
    return {settings.live_stage, settings.live_stage_looks, settings.live_stage_look, settings.live_host_pip};
}

// Replaces all four values at once, so changes made to them since live_stage_set took its copy are
// overwritten.
void put_live_stage_set(AppSettings& settings, LiveStageSet set) {
    settings.live_stage = std::move(set.stage);
    settings.live_stage_looks = std::move(set.looks);
    settings.live_stage_look = std::move(set.shown_look);
    settings.live_host_pip = set.host_pip;
}

// Copies from the current stage into the look, so an edited set has to go through
// put_live_stage_set first. Nothing changes when no look has the shown name.
void stage_into_shown_look(AppSettings& settings) {
    for (auto& look : settings.live_stage_looks)
        if (look.name == settings.live_stage_look) {
            look.stage = settings.live_stage;
            look.host_pip = settings.live_host_pip;
        }
}

}  // namespace settings
