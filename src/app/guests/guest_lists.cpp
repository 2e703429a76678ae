// The guest lists in the frame: while the guest room runs, one poller per room asks the guest
// service who is there every 3 seconds; each frame takes what they reported and turns the
// latest list into the room's state (who is present, walk-ins, seats, the saved guest list).
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_health.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"

#include "diagnostics/log.h"
#include "obs/shots/input_settings.h"
#include "settings/settings_file.h"

#include <fmt/format.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace app {

// Called every frame, so the health record is cleared only when polling goes from off to on;
// clearing it on each call would wipe every answer. The lock covers just the fields shared with
// the poller thread.
void GuestListWatch::set_active(bool active, Clock::time_point now) {
    bool was;
    {
        std::lock_guard lock(shared->lock);
        was = shared->active;
        shared->active = active;
    }
    if (active && !was) {
        started_at = now;
        health.last_answer.reset();
        health.last_error.reset();
        health.reported = false;
    }
}

// The id is written on every call, so a changed key reaches the running thread, while `started`
// makes sure that only one thread is spawned per watch.
void GuestListWatch::watch(const std::string& api_id, Clock::time_point now, vdo_ninja::PollerOptions options) {
    {
        std::lock_guard lock(shared->lock);
        shared->api_id = api_id;
    }
    if (started) return;
    vdo_ninja::spawn_guest_list_poller(shared, Sender<vdo_ninja::GuestListMsg>(channel), std::move(options));
    started = true;
    // Set again here because the key may be ready later than the moment the watch was turned on.
    started_at = now;
}

}  // namespace app

// A page counts as heard from while its guest list answered within the last 10 seconds.
app::GuestRoomHeard app::GuestDesk::guest_room_heard() const {
    // Needs a started poller and an answer; turning a watch on clears its last answer, so one from
    // an earlier run can't count.
    auto fresh = [&](const GuestListWatch& watch) {
        const auto& last = watch.health.last_answer;
        return watch.started && last && context_.now() - *last <= std::chrono::seconds(10);
    };
    GuestRoomHeard heard;
    // Everything below depends on this flag. It also guards the read of started_at, as room_life_
    // may not exist yet.
    heard.pages_in_obs = room_life_ && room_life_->started_at.has_value();
    heard.room_fresh = heard.pages_in_obs && guest_lists_ && fresh(guest_lists_->room);
    heard.waiting_fresh = heard.pages_in_obs && guest_lists_ && fresh(guest_lists_->waiting);
    heard.past_settling = heard.pages_in_obs && context_.now() - *room_life_->started_at >= room_settling_time;
    return heard;
}

// The frame's entry point: upkeep of the room first, then the pollers are turned on or off, given
// their keys, and their reports taken in.
void app::GuestDesk::guest_list_upkeep() {
    if (!guest_lists_) guest_lists_ = std::make_shared<app::GuestListWatches>();
    auto& lists = *guest_lists_;
    guest_room_upkeep();
    groups_to_recheck_upkeep();
    director_browsers_upkeep();
    director_windows_upkeep();
    const bool runs = guest_room_running();
    // Both watches are set before the early return, so that a room that stops also tells its
    // pollers to rest.
    lists.room.set_active(runs, context_.now());
    lists.waiting.set_active(runs, context_.now());
    if (!runs) return;
    // The director keys may still be on their way from the keyring: a key made now would replace them.
    if (!hooks_->credentials_read()) return;

    // An absent or empty key is replaced by a new one, which has to be in the settings before the
    // next statement reads it.
    if (!settings().vdo_ninja_api_id || settings().vdo_ninja_api_id->empty()) {
        context_.set_room_key(false, vdo_ninja::new_id());
    }
    lists.room.watch(*settings().vdo_ninja_api_id, context_.now(), lists.options);
    drain_room_guest_list();
    // The waiting room's key and poller are set up only once a room is set; until its poller
    // starts, the drain below finds an empty channel.
    if (settings().vdo_ninja_room) {
        if (!settings().vdo_ninja_waiting_api_id || settings().vdo_ninja_waiting_api_id->empty()) {
            context_.set_room_key(true, vdo_ninja::new_id());
        }
        lists.waiting.watch(*settings().vdo_ninja_waiting_api_id, context_.now(), lists.options);
    }
    drain_waiting_guest_list();
}

// Works through all reports since the last frame but applies only the newest list, so older ones
// queued behind a slow frame cost nothing. Without a list the room's state stays as it was, even
// after an error.
void app::GuestDesk::drain_room_guest_list() {
    auto& watch = guest_lists_->room;
    std::optional<std::vector<vdo_ninja::ApiGuestEntry>> latest;
    for (auto& message : watch.channel->drain()) {
        if (auto* list = std::get_if<vdo_ninja::guest_list_msg::List>(&message)) {
            watch.health.last_answer = context_.now();
            // Recovery is logged only if the trouble itself had been reported, so a brief hiccup
            // leaves no lone "reachable again" line.
            if (watch.health.last_error) {
                watch.health.last_error.reset();
                if (watch.health.reported)
                    diagnostics::log(fmt::format("{}'s guest list is reachable again.",
                                                 vdo_ninja::site_host(vdo_ninja::own_service_in_use())));
                watch.health.reported = false;
            }
            latest = std::move(list->entries);
        } else if (auto* error = std::get_if<vdo_ninja::guest_list_msg::Error>(&message)) {
            // note_error may return no text, and then the error is only recorded.
            if (auto text = watch.health.note_error(error->error, context_.now())) diagnostics::log(*text);
        } else if (auto* stats = std::get_if<vdo_ninja::guest_list_msg::Stats>(&message)) {
            note_guest_orientations(stats->sizes);
        }
    }
    if (latest) take_room_guest_list(*latest);
}

// Presence is replaced first because the steps after it, from the lineup to the walk-ins, read
// room_guest_ids.
void app::GuestDesk::take_room_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest) {
    auto& room = guest_room_;
    room.room_guest_ids.clear();
    for (const auto& entry : latest) room.room_guest_ids.insert(entry.stream_id);

    // Admitted guests waiting for a Live guests place, and a saved lineup's guests coming back.
    const bool obs_up = context_.obs_control().is_connected();
    if (!room.lineup_queue.empty() && obs_up) {
        std::vector<std::string> ready;
        for (const auto& id : room.lineup_queue)
            if (room.room_guest_ids.contains(id) && std::find(room.lineup.begin(), room.lineup.end(), id) == room.lineup.end())
                ready.push_back(id);
        // Live guests holds 4. With 3 in the lineup and 2 ready, one place is free: the first in
        // the queue gets it and the other is tried again with a later list.
        const std::size_t free = room.lineup.size() >= 4 ? 0 : 4 - room.lineup.size();
        if (ready.size() > free) ready.resize(free);
        for (const auto& id : ready) place_in_live_guests(id);
        app::prune_lineup_queue(room);
    }
    auto& restore = room_life().lineup_to_restore;
    if (!restore.empty() && obs_up) {
        std::vector<std::string> back;
        for (const auto& id : restore)
            if (room.room_guest_ids.contains(id)) back.push_back(id);
        const std::size_t free = room.lineup.size() >= 4 ? 0 : 4 - room.lineup.size();
        if (back.size() > free) back.resize(free);
        for (const auto& id : back) place_in_live_guests(id);
        // Checks the lineup itself, so a guest who found no free place or isn't back yet stays on
        // the list to restore.
        std::erase_if(restore, [&](const std::string& id) {
            return std::find(room.lineup.begin(), room.lineup.end(), id) != room.lineup.end();
        });
    }

    // Seats: each present, listed guest goes into the boxes named as their seat.
    for (const auto& [stream_id, box_name] : app::seat_entries(guest_view())) {
        // The ids are collected before anything is assigned, so the walk over the rows is finished
        // when the show changes.
        std::vector<app::ShotId> boxes;
        for (const auto& row : show().layers)
            for (const auto& shot : row.shots)
                if (shot.name == box_name &&
                    (shot.box_wants == show::SourceType::BrowserSource || app::guest_shot_is_vacant(guest_view(), shot)))
                    boxes.push_back(shot.id);
        if (boxes.empty()) continue;
        // Seating guests may move the selection. It is remembered by shot id, not by row and
        // index, and looked up again afterwards; if the shot can't be found the selection is
        // cleared.
        auto selected = show().selection().is_shot() ? show().shot_id_at(show().selection().row, show().selection().shot)
                                                   : std::nullopt;
        for (const auto& box : boxes) assign_guest_to_shot(box, stream_id);
        auto again = selected ? show().find_shot(*selected) : std::nullopt;
        if (again)
            show().select_shot(again->first, again->second);
        else
            show().clear_selection();
    }

    // Walk-ins: listed now, never invited, not kept out.
    auto listed = [&](const std::string& id) { return app::listed_guest(settings(), id) != nullptr; };
    context_.take_room_guest_list(latest, room.names, room.kept_out);

    // Walk-ins missing from the room for a minute have left.
    std::erase_if(room.walk_in_missing_since, [&](const auto& e) { return room.room_guest_ids.contains(e.first); });
    std::vector<std::string> left;
    for (const auto& id : settings().vdo_ninja_walk_ins) {
        if (room.room_guest_ids.contains(id) || !listed(id)) continue;
        // try_emplace keeps the time of the first miss on later lists. Missing first at second 0
        // and still at second 60, the guest counts as gone; the first miss alone doesn't remove
        // anyone.
        auto [it, fresh] = room.walk_in_missing_since.try_emplace(id, context_.now());
        if (!fresh && context_.now() - it->second >= 60s) left.push_back(id);
    }
    for (const auto& id : left) {
        // Name and on-air state are read before the guest is taken out, as the message needs how
        // things stood until now.
        const std::string name = listed(id) ? app::listed_guest(settings(), id)->label : id;
        const bool on_air = guest_shot_state(id).on_program;
        take_guest_out_of_live_guests(id);
        std::erase(room.lineup, id);
        room.walk_in_missing_since.erase(id);
        context_.say(on_air ? fmt::format("{} left the room: off the guest list. Their picture leaves the show at the next TAKE.", name)
                   : fmt::format("{} left the room: off the guest list.", name));
    }
    // One call after the loop hands over all the guests who left, so the walk-in list isn't
    // changed while it is being walked.
    context_.walk_ins_gone({left.begin(), left.end()});
    recheck_live_guests_groups();
}

// Handles its reports like the room's, except that errors and recovery are only recorded in the
// health record and not logged here.
void app::GuestDesk::drain_waiting_guest_list() {
    auto& watch = guest_lists_->waiting;
    std::optional<std::vector<vdo_ninja::ApiGuestEntry>> latest;
    for (auto& message : watch.channel->drain()) {
        if (auto* list = std::get_if<vdo_ninja::guest_list_msg::List>(&message)) {
            watch.health.last_answer = context_.now();
            watch.health.last_error.reset();
            watch.health.reported = false;
            latest = std::move(list->entries);
        } else if (auto* error = std::get_if<vdo_ninja::guest_list_msg::Error>(&message)) {
            watch.health.note_error(error->error, context_.now());
        } else if (auto* stats = std::get_if<vdo_ninja::guest_list_msg::Stats>(&message)) {
            note_guest_orientations(stats->sizes);
        }
    }
    if (latest) take_waiting_guest_list(*latest);
}

// Rebuilt whole from each list, so whoever stopped waiting drops out without separate tracking. An
// empty list leaves nobody waiting.
void app::GuestDesk::take_waiting_guest_list(const std::vector<vdo_ninja::ApiGuestEntry>& latest) {
    guest_room_.waiting_guests.clear();
    for (const auto& entry : latest)
        guest_room_.waiting_guests.emplace_back(
            entry.stream_id, vdo_ninja::guest_display_name(entry.stream_id, entry.label, guest_room_.names));
}
