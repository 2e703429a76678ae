// What the operator does to one guest: admit them from the waiting room, put them into one of
// the four Live guests places or take them out, kick, hang up, forget and rename them; and the
// frame's intake of the admit and hang-up jobs' results and the saved lineup.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/edited_copies.h"
#include "app/text_pairs.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"
#include "app/desk_hooks/staging_port.h"

#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "guests/stage.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <tuple>

namespace {

// Carries out the operator's actions on a guest by stream id and keeps lineup, room state, show
// and staging in step. guest_room_ holds who is where; room_life() holds what is still under way.
// Admitting and hanging up are jobs: the action starts one, and guest_room_upkeep drains the
// results and completes the work. Removal is nested: kick_guest calls forget_guest, which calls
// out_of_lineup, which takes the guest's groups down before the lists are changed. The upkeep ends
// by saving the lineup if it differs.
constexpr std::size_t live_places = 4;
// Counted in UTF-8 characters, not in bytes.
constexpr std::size_t name_limit = 24;

bool listed_in(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The shot's name is `base`, or `base` made unique with a number ("Ann 2").
bool named_after(const std::string& shot_name, const std::string& base) {
    // With the base "Ann", "Ann" and "Ann 12" match, while "Anna", "Ann B" and "Ann " don't. The
    // test for an empty rest is needed because all_of is true for an empty range.
    if (shot_name == base) return true;
    if (!shot_name.starts_with(base + " ")) return false;
    const auto rest = std::string_view(shot_name).substr(base.size() + 1);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

namespace app {

// Steps from lead byte to lead byte, so the cut never falls inside a well-formed character.
std::string cut_guest_name(const std::string& name) {
    std::size_t chars = 0, at = 0;
    while (at < name.size() && chars < name_limit) {
        const auto c = static_cast<unsigned char>(name[at]);
        // The lead byte gives the length: "é" starts with 0xC3 and takes 2 bytes, so it counts as
        // one of the 24.
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A character broken off at the end can carry the position past the string, hence the bound.
    return name.substr(0, std::min(at, name.size()));
}

// A guest both in the lineup and being admitted counts once: a lineup of a and b with b and c
// being admitted takes 3 places.
std::size_t live_places_taken(const std::vector<std::string>& lineup, const std::set<std::string>& admitting) {
    return lineup.size() + static_cast<std::size_t>(std::count_if(admitting.begin(), admitting.end(), [&](const std::string& id) {
               return !listed_in(lineup, id);
           }));
}

}  // namespace app

// Only starts the job. The guest gets a place when guest_room_upkeep drains a successful result;
// without the waiting room's API id or the room nothing happens.
void app::GuestDesk::admit_guest(const std::string& stream_id) {
    auto& life = room_life();
    if (!settings().vdo_ninja_waiting_api_id || !settings().vdo_ninja_room) return;
    // Guests still being admitted hold a place as well. With three places taken, a second quick
    // Admit is refused instead of promising the fourth place twice.
    if (app::live_places_taken(guest_room_.lineup, life.admitting) >= live_places) {
        context_.say("Live guests' places are all taken: free it first (Out of the lineup), then Admit.");
        return;
    }
    // Holds the place until the result arrives or the guest is forgotten.
    life.admitting.insert(stream_id);
    const std::string name = app::value_for_key(guest_room_.waiting_guests, stream_id).value_or(stream_id);
    context_.say(fmt::format("Admitting {} to the show…", name));
    vdo_ninja::spawn_admit_guest(*settings().vdo_ninja_waiting_api_id, stream_id, *settings().vdo_ninja_room, name,
                                 Sender<vdo_ninja::AdmitResult>(life.admit_results));
}

void app::GuestDesk::place_in_live_guests(const std::string& stream_id) {
    auto& lineup = guest_room_.lineup;
    // A second call for the same guest changes nothing, so the lineup holds no duplicates through
    // here.
    if (listed_in(lineup, stream_id)) return;
    if (lineup.size() >= live_places) {
        context_.say("Live guests' places are all taken: take someone out of the lineup first.");
        return;
    }
    // Added before the message below, where the new size is the guest's place counted from 1.
    lineup.push_back(stream_id);
    const auto* guest = app::listed_guest(settings(), stream_id);
    // A walk-in not (yet) in the known guests is named as the waiting room named them.
    std::string name = guest ? guest->label : stream_id;
    if (!guest)
        if (auto waiting = app::value_for_key(guest_room_.waiting_guests, stream_id)) name = std::move(*waiting);
    context_.say(fmt::format("{} is in Live guests, place {}.", name, lineup.size()));
    // Without a connection the guest still keeps the place in the lineup; only the staging is
    // skipped.
    if (context_.obs_control().is_connected()) put_guest_on_stage(stream_id);
}

// The groups are found by the guest's solo link, so without a link nothing is taken down.
void app::GuestDesk::take_guest_out_of_live_guests(const std::string& stream_id) {
    auto link = app::guest_solo_link(settings(), stream_id);
    if (!link) return;
    take_live_guests_groups_down(app::live_guests_places(show_, *link));
}

// Takes the given groups off the first Live guests layer. Preview rows are cleared now, while rows
// on air are only marked to go dark, so the audience sees no change before the TAKE.
void app::GuestDesk::take_live_guests_groups_down(const std::vector<app::ShotId>& live_groups) {
    auto& show = show_;
    const auto row = app::first_live_guests_layer(show);
    if (!row) return;
    const std::uint32_t number = show.layers[*row].row;
    if (number == 0) return;
    const auto& groups = staging_.groups();
    bool preview_changed = false;
    bool mapped = false;
    for (const auto& group : live_groups) {
        const auto rows = show.custom_part_layers(number);
        // The row may have been given to another group since, so it is cleared only while it is
        // still mapped to this one.
        if (auto it = groups.preview_row_groups.find(number); it != groups.preview_row_groups.end() && it->second == group) {
            mapped = true;
            staging_.forget_preview_row_group(group);
            // The call stands left of the `||` so that it runs for every row. The other way round,
            // the first change would skip the rows after it.
            if (context_.obs_control().is_connected())
                for (auto r : rows) preview_changed = staging_.unstage_preview_row(r) || preview_changed;
        }
        // What is on air stays until the next TAKE, which leaves those rows dark.
        if (auto it = groups.program_row_groups.find(number); it != groups.program_row_groups.end() && it->second == group) {
            mapped = true;
            for (auto r : rows)
                if (r < show.program().rows.size() && show.program().rows[r]) staging_.leave_dark_at_take(r);
        }
        staging_.unstage_for_group_row(*row, group);
    }
    // Sent once after all groups, and only if a preview row really changed.
    if (preview_changed) staging_.push_staging_to_obs();
    // A mapping that was dropped while disconnected also makes the cue out of date, although
    // nothing was pushed.
    if (preview_changed || mapped) staging_.mark_preview_cue(std::nullopt);
}

void app::GuestDesk::out_of_lineup(const std::string& stream_id) {
    take_guest_out_of_live_guests(stream_id);
    std::erase(guest_room_.lineup, stream_id);
    std::erase(guest_room_.lineup_queue, stream_id);
    // The upkeep adds these ids to the saved lineup, so one left here would bring the guest back
    // into it.
    std::erase(room_life().lineup_to_restore, stream_id);
}

// The answers come back through hang_up_replies and are read in guest_room_upkeep. With no API id,
// or an id that is_safe_id rejects, no request is sent.
void app::GuestDesk::hang_up_guest(const std::string& stream_id) {
    std::vector<std::string> api_ids = room_api_ids();
    if (api_ids.empty() || !vdo_ninja::is_safe_id(stream_id)) return;
    vdo_ninja::spawn_hang_up_guest(std::move(api_ids), stream_id,
                                   Sender<vdo_ninja::HangUpReply>(room_life().hang_up_replies));
}

// The order matters: the name, the name bands and whether the guest is in the room are read first,
// because the later steps remove the records they come from.
void app::GuestDesk::kick_guest(const std::string& stream_id) {
    auto& life = room_life();
    std::string name;
    if (const auto* guest = app::listed_guest(settings(), stream_id)) name = guest->label;
    else name = app::value_for_key(guest_room_.waiting_guests, stream_id).value_or(std::string());
    if (unicode_text::is_blank(name)) name = "The guest";

    // The guest's name bands, before the show changes.
    auto bands = guest_name_band_shots(stream_id);

    hang_up_guest(stream_id);
    life.kicked_at[stream_id] = context_.now();
    life.kicked_names[stream_id] = name;
    // Forgets the last answer, so the reply to this kick is logged even if its text is the same as
    // before.
    life.last_hang_up_answer.erase(stream_id);
    // Must be worked out before the guest is erased from the waiting list below.
    const bool in_room = guest_room_.room_guest_ids.contains(stream_id) ||
                         std::any_of(guest_room_.waiting_guests.begin(), guest_room_.waiting_guests.end(),
                                     [&](const auto& w) { return w.first == stream_id; });
    // Only a guest seen in the room is noted for the follow-up that ask_kicked_again does from the
    // upkeep.
    if (in_room) {
        life.kicked_in_room_at[stream_id] = context_.now();
        guest_room_.kicked_hanging_up.emplace_back(stream_id, 1);
    }
    // Stays until a later admit succeeds, which takes the id out again.
    guest_room_.kept_out.insert(stream_id);
    std::erase_if(guest_room_.waiting_guests, [&](const auto& w) { return w.first == stream_id; });
    forget_guest(stream_id);
    sync_guest_sources();
    // Uses the list gathered at the top, since the show has changed by now.
    if (!bands.empty()) cut_shot_pictures(bands);
    context_.say(fmt::format("{} was kicked: their picture and sound are cut, and their device is asked to hang up. Kept out "
                    "of this room.",
                    name));
}

void app::GuestDesk::forget_guest(const std::string& stream_id) {
    out_of_lineup(stream_id);
    std::erase(guest_room_.lineup_queue, stream_id);
    // Gives back the place an unfinished admit was holding.
    room_life().admitting.erase(stream_id);
    guest_room_.walk_in_missing_since.erase(stream_id);
    if (guest_room_.selected_guest == stream_id) guest_room_.selected_guest.reset();
    context_.forget_guest(stream_id);
}

// Works in three steps: the room's own names, the labels on shots showing the guest, then the
// names of shots made for the guest. A blank name is stored but leaves the show's labels and shot
// names as they are.
void app::GuestDesk::rename_guest(const std::string& stream_id, const std::string& new_name) {
    const std::string name = app::cut_guest_name(new_name);
    const auto* guest = app::listed_guest(settings(), stream_id);
    // Copied as text, because the settings entry it comes from is about to be renamed.
    const std::string old_label = guest ? guest->label : std::string();
    // A name given in the room can differ from the saved label, and shots may be named after
    // either, so both are compared below.
    const auto old_name = guest_room_.names.contains(stream_id) ? guest_room_.names[stream_id] : old_label;
    guest_room_.names[stream_id] = name;
    for (auto& [id, label] : guest_room_.waiting_guests)
        if (id == stream_id) label = name;
    // The name bands of every shot showing the guest follow, while the old label still counts
    // as a guest's name there.
    if (!unicode_text::is_blank(name)) {
        // Gathered first and updated afterwards, so the layers are not changed while they are
        // being walked.
        std::vector<std::tuple<app::ShotId, std::string, std::optional<std::string>>> showing;
        const auto view = guest_view();
        for (const auto& layer : show().layers)
            for (const auto& shot : layer.shots)
                if (app::guest_stream_of_shot(view, shot) == stream_id)
                    showing.emplace_back(shot.id, shot.name, shot.box_label);
        for (const auto& [place, place_name, place_label] : showing)
            update_guest_box_labels(place, place_name, place_label, name);
    }
    context_.rename_guest(stream_id, name);
    if (unicode_text::is_blank(name)) return;
    // Shots named after the guest (their pictures and bands) follow the new name; a band whose
    // words the operator typed keeps them. The bands' pictures follow at the stage pass.
    for (std::size_t r = 0; r < show().layers.size(); ++r)
        for (std::size_t i = 0; i < show().layers[r].shots.size(); ++i) {
            const auto& shot = show().layers[r].shots[i];
            if (!shot.stage_of) continue;
            auto key = guests::parse_stage_key(*shot.stage_of);
            // Leaves the host's shots and other guests' shots alone.
            if (!key || guests::is_host_key(*key) || key->payload != stream_id) continue;
            const bool band = guests::is_band(*key) || guests::is_lower_third(*key);
            // Bands carry the suffix and pictures don't. Renaming Ann to Bea turns "Ann 2" into
            // "Bea" and "Ann name" into "Bea name", numbered if that name is taken; "Ann Smith"
            // stays.
            const std::string suffix = band ? " name" : "";
            if (shot.name == "Name" || named_after(shot.name, old_name + suffix) ||
                named_after(shot.name, old_label + suffix))
                app::edit_shot_copy(show(), r, i, [renamed = show().unique_shot_name(name + suffix)](app::Shot& edited) {
                    edited.name = renamed;
                });
        }
    show().mark_changed();
    guest_name_banners();
}

// Stages a group that shows the guest, switching to Build first if needed. A guest without a solo
// link is passed over silently.
void app::GuestDesk::show_guest_group(const std::string& stream_id) {
    auto link = app::guest_solo_link(settings(), stream_id);
    if (!link) return;
    // A Live guests group as built first, then any Live guests group, then any group showing them.
    const auto places = app::live_guests_places(show(), *link);
    std::optional<app::ShotId> group;
    for (const auto& id : places)
        if (!staging_.groups().edited_layout_groups.contains(id)) {
            group = id;
            break;
        }
    if (!group && !places.empty()) group = places.front();
    for (const auto& candidate : show().layout_groups) {
        // Skips this search when the Live guests places already gave a group, and ends it at the
        // first match.
        if (group) break;
        for (const auto& part : candidate.parts) {
            const auto* shot = part.shot ? show().shot_by_id(*part.shot) : nullptr;
            if (shot && shot->source_type == show::SourceType::BrowserSource && shot->source_ref == *link) {
                group = candidate.id;
                break;
            }
        }
    }
    if (!group) {
        context_.say("They aren't in a group yet: put them up from Live guests.");
        return;
    }
    guest_room_.current_live_guest = stream_id;
    if (context_.mode() != app::AppMode::Build) hooks_->set_build_mode(true);
    staging_.stage_layout_group(*group);
}

// Finishes what the actions started, then runs the timed checks, the new-show question and the
// saving of the lineup. Draining comes first, so the later steps work with this frame's results.
void app::GuestDesk::guest_room_upkeep() {
    auto& life = room_life();
    // Admit results: on success the guest is kept out no more, joins the walk-ins when no one
    // invited them, and takes a place.
    for (auto& result : life.admit_results->drain()) {
        // Done for failures too, so that a failed admit frees the place it held.
        life.admitting.erase(result.stream_id);
        if (result.failure) {
            context_.set_status(fmt::format("Couldn't admit {}: {}", result.name, *result.failure), true);
            continue;
        }
        guest_room_.kept_out.erase(result.stream_id);
        life.kicked_at.erase(result.stream_id);
        // Listed before being placed, so that place_in_live_guests can find the guest's label.
        context_.list_admitted_guest({result.stream_id, result.name});
        context_.say(fmt::format("Moving {} to the show…", result.name));
        place_in_live_guests(result.stream_id);
        // In Show, an admitted guest is offered the places waiting for a guest ("A guest is in").
        if (context_.mode() == app::AppMode::Show && !app::guest_places(guest_view()).empty())
            life.guest_to_place = result.stream_id;
        life.join_checks.push_back({result.stream_id, result.name, context_.now()});
    }
    for (auto& reply : life.hang_up_replies->drain()) {
        // The erase does two jobs: it ticks the guest off the room stop's waiting list and tells
        // whether this reply belonged to that stop.
        const bool stopping = life.stop_in_progress && life.stop_in_progress->waiting.erase(reply.stream_id) > 0;
        const std::string answers = fmt::format("{}", fmt::join(reply.texts, "; "));
        auto& last = life.last_hang_up_answer[reply.stream_id];
        // A guest can be asked several times; an unchanged answer is logged once.
        if (last != answers) {
            std::string name = "The guest";
            // A kicked guest may no longer be listed, so the name kept at the kick comes first.
            if (auto kicked = life.kicked_names.find(reply.stream_id); kicked != life.kicked_names.end())
                name = kicked->second;
            else if (const auto* guest = app::listed_guest(settings(), reply.stream_id)) name = guest->label;
            diagnostics::log(fmt::format("[{}] {}: the room's pages answered the hang-up: {}", stopping ? "stop" : "kick",
                                         name, answers));
        }
        last = answers;
    }
    room_stop_upkeep();
    live_tiles_upkeep();
    ask_kicked_again();
    join_checks_upkeep();
    // The exchange empties the pending group before it is staged again, so this happens once and
    // not on every frame.
    if (life.pending_featured_group && app::group_items_made(show(), *life.pending_featured_group))
        staging_.restage_layout_group(*std::exchange(life.pending_featured_group, std::nullopt));
    draw_stop_room_confirm();

    if (life.new_show_confirm_open) {
        // Counts the browser shots whose source contains the room's name, for the text of the
        // question.
        std::size_t shots = 0;
        if (const auto& room = settings().vdo_ninja_room)
            for (const auto& row : show().layers)
                for (const auto& shot : row.shots)
                    if (shot.source_type == show::SourceType::BrowserSource &&
                        shot.source_ref.find(*room) != std::string::npos)
                        ++shots;
        bool start = false;
        app::draw_new_show_confirm(life.new_show_confirm_open,
                                   app::new_show_confirm_lines(settings().vdo_ninja_guests.size(), shots), start);
        if (start) new_show_room();
    }

    // The saved lineup: read once, and kept equal to the places and the guests still to restore.
    if (!life.restore_loaded) {
        life.restore_loaded = true;
        life.lineup_to_restore = settings().initial_live_lineup();
    }
    // A lineup saved for another room is not restored into this one.
    const bool room_differs = settings().live_lineup_room != settings().vdo_ninja_room;
    if (room_differs) life.lineup_to_restore.clear();
    // Places come first, then guests still to restore, each once: a lineup of a with a and b to
    // restore saves a, b. Without the second part, a lineup that is still empty after a start
    // would overwrite the saved one.
    std::vector<std::string> saved = guest_room_.lineup;
    for (const auto& id : life.lineup_to_restore)
        if (!listed_in(saved, id)) saved.push_back(id);
    // The comparison keeps an unchanged lineup from being saved again on each pass.
    if (room_differs || saved != settings().live_lineup) {
        context_.keep_live_lineup(std::move(saved));
    }
}
