// The room panel's rows above the guests: inviting a guest by name, and what needs the operator:
// an admitted guest who never arrived, guests moved to Korvane Guests, a page another copy holds,
// kicked guests the room still lists, and guest shots that show black with their Fix… menu.
// Also the join checks that notice an admitted guest who never arrived.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/show_file_port.h"
#include "app/guests/guest_fix_menu.h"
#include "app/guests/invite_desk.h"
#include "app/guests/issue_row.h"
#include "app/guests/room_health.h"
#include "app/guests/room_issues.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"

#include "app/guests/fix_menu_entries.h"
#include "app/ui/widgets.h"
#include "base/unicode_text.h"
#include "diagnostics/log.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace app {

std::vector<BlackGuestShot> black_guest_shots(const GuestView& view, const std::map<std::string, Clock::time_point>& kicked,
                                              const std::set<ShotId>& ignored) {
    // Starts from the stale links of the view and leaves out the shots the operator chose to
    // ignore and those of kicked guests, whose pictures are cut on purpose. The order of the links
    // is kept, and the Fix… menu relies on positions in this list.
    std::vector<BlackGuestShot> out;
    for (const auto& link : stale_guest_links(view)) {
        const Shot& shot = view.show.layers[link.row].shots[link.index];
        if (ignored.contains(shot.id)) continue;
        // The link's second part is looked up among the kicked ids. A link that cannot be parsed
        // belongs to no known kicked guest, so its shot stays in the list.
        if (auto parsed = vdo_ninja::parse_solo_link(shot.source_ref); parsed && kicked.contains(parsed->second))
            continue;
        out.push_back({shot.id, link});
    }
    return out;
}

std::string black_shots_title(std::size_t count) {
    // One shot gives "1 guest shot is showing black", two give "2 guest shots are showing black".
    return fmt::format("⚠ {} guest shot{} showing black", count, count == 1 ? " is" : "s are");
}

std::vector<std::string> invite_seat_candidates(const std::vector<GuestPlace>& places, const ShowModel& show) {
    // A seat is known by the shot's name, so shots of the same name in several cues give one
    // candidate. The search through the vector, where a set would sort, keeps the order of the
    // places: the first free one is offered first.
    std::vector<std::string> names;
    for (const auto& place : places) {
        const Shot* shot = show.shot_by_id(place.shot);
        // Places whose shot is no longer in the show are passed over, and so is any shot named
        // exactly "Spotlight".
        if (!shot || shot->name == "Spotlight") continue;
        if (std::find(names.begin(), names.end(), shot->name) == names.end()) names.push_back(shot->name);
    }
    return names;
}

}  // namespace app

namespace {

const char* held_page_title(const std::string& page) {
    return page == app::director_page ? "Director" : "Waiting Room";
}

}  // namespace

void app::GuestDesk::join_checks_upkeep() {
    auto& life = room_life();
    // Kicked guests leave the issue rows once the room no longer lists them.
    std::erase_if(life.kicked_in_room_at, [&](const auto& kicked) {
        const auto& id = kicked.first;
        // The id has to be gone from both lists: a kicked guest who is back in the waiting room is
        // still listed, so their entry stays.
        return !guest_room_.room_guest_ids.contains(id) &&
               std::none_of(guest_room_.waiting_guests.begin(), guest_room_.waiting_guests.end(),
                            [&](const auto& w) { return w.first == id; });
    });
    // Only an answering show room says whether an admitted guest arrived.
    if (life.join_checks.empty() || director_page_state(app::director_page) != app::PageState::Answering) return;
    // The test also does the telling: returning true drops the check, so each guest's outcome is
    // announced once. A check that returns false is looked at again on the next call.
    std::erase_if(life.join_checks, [&](const app::GuestRoomLife::JoinCheck& check) {
        if (guest_room_.room_guest_ids.contains(check.stream_id)) {
            context_.say(fmt::format("{} joined the show.", check.label));
            return true;
        }
        // Arrival is tested first, so a guest who shows up late but before this pass still counts
        // as joined. Only those still absent 15 s after being admitted get the message.
        if (context_.now() - check.admitted < 15s) return false;
        context_.set_status(fmt::format("{} is in your Guests list but the show room hasn't reported them connected yet. If they "
                               "don't come up, ask them to refresh their browser.",
                               check.label),
                   true);
        // There is room for one name. If two guests run out of time in the same pass, the later
        // one is what the issue row shows.
        life.admitted_not_connected = check.label;
        return true;
    });
}

std::vector<app::GuestPlace> app::GuestDesk::guest_shot_choices() const { return app::guest_places(guest_view()); }

void app::GuestDesk::invite_guest(const std::string& typed) {
    // Trimmed after the cut, so a space left at the cut end goes too. A name of blanks only ends
    // up empty and invites nobody.
    const std::string label(unicode_text::trim(app::cut_guest_name(typed)));
    if (label.empty()) return;
    const std::string stream_id = vdo_ninja::new_id();
    // The first place waiting for a guest that no listed guest has as their seat.
    std::set<std::string> taken;
    // Only seats of guests still in the list count as taken. A seat remembered for someone who has
    // since been removed is free again.
    for (const auto& [id, seat] : settings().guest_seats)
        if (app::listed_guest(settings(), id)) taken.insert(seat);
    // Stays empty when each place is taken, and the guest is then invited without a seat. With the
    // places "Guest 1" and "Guest 2" and the first taken, the new guest gets "Guest 2".
    std::optional<std::string> seat;
    for (const auto& name : app::invite_seat_candidates(guest_shot_choices(), show())) {
        if (taken.contains(name)) continue;
        seat = name;
        context_.say(fmt::format("{}'s link puts them in {}, in every cue that has it, when they join.", label, name));
        break;
    }
    // The guest is added before the invite is opened and before they are selected, as both refer
    // to them by this new id.
    context_.invite_guest({stream_id, label}, seat);
    room_life().invite_name_text.clear();
    // In Show the link opens at once, to be sent; without a room there is none to show.
    if (invite_opens_window()) {
        invite_desk().link.reset();
        open_guest_invite(stream_id);
    }
    // Properties shows the new guest and their private link.
    guest_room_.selected_guest = stream_id;
}

bool app::GuestDesk::invite_opens_window() const {
    // Asked both when inviting and for the button's hover text, so that what the text promises and
    // what the click does stay the same. During a tour step the window stays shut, unless the show
    // file has the tour's current screens.
    return context_.mode() == app::AppMode::Show && !(hooks_->tour_step() && !show_files_.show_file().tour_current_screens);
}

void app::GuestDesk::note_guests_moved() { room_life().guests_moved_notice = true; }

void app::GuestDesk::invite_row() {
    auto& life = room_life();
    if (app::ui::button("▦ Public join QR", true,
                        "For the screen: anyone who scans it lands in the waiting room, where you Admit them."))
        open_public_invite();
    ImGui::SameLine();
    // Leaves 80 for the button beside the field, but never makes the field narrower than 60.
    const float width = std::max(60.0f, ImGui::GetContentRegionAvail().x - 80);
    app::ui::text_field("Invite a guest by name", life.invite_name_text, width, "Invite a guest by name");
    // Leaving the field by clicking elsewhere also deactivates it, so the key is checked as well:
    // only Enter invites. It must stay directly after the field, because ImGui answers for the
    // last item drawn.
    const bool entered = ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
    // The length is counted in bytes, so a name with accented letters reaches 24 with fewer
    // characters. How it is then shortened is up to cut_guest_name.
    if (life.invite_name_text.size() > 24) life.invite_name_text = app::cut_guest_name(life.invite_name_text);
    ImGui::SameLine();
    const bool named = !unicode_text::is_blank(life.invite_name_text);
    const bool invite = app::ui::button("➕ Invite", named,
                                        invite_opens_window()
                                            ? "A private link for this one guest: it opens to copy, email, or show as a QR code."
                                            : "A private link for this one guest, which opens in Properties.");
    // The name is tested again here because the greyed button stops only clicks; Enter in an empty
    // field would otherwise get through.
    if ((invite || entered) && named) invite_guest(life.invite_name_text);
}

void app::GuestDesk::relink_black_shot(const app::ShotId& shot_id, const std::string& stream_id) {
    // Both the guest's link and the shot are looked up at the time of the click. If either is
    // missing, nothing in the show is touched.
    const auto link = app::guest_solo_link(settings(), stream_id);
    const auto* found = show().shot_by_id(shot_id);
    if (!link || !found) return;
    // Works on a copy, so the shot in the show changes in one step through update_shot. The push
    // and the syncing of shots that share its input come after that and use the new link.
    app::Shot relinked = *found;
    relinked.source_ref = *link;
    show().update_shot(relinked);
    const auto* shot = &relinked;
    show().mark_changed();
    show().push_shot(*shot);
    show().sync_shared_input_shots(*shot);
    diagnostics::log(fmt::format("Re-linked guest shot \"{}\" to {}.", shot->name, app::listed_guest(settings(), stream_id)->label));
}

// Remembered by shot id in the room's state and not in the show. The next gathering of black shots
// leaves it out, so its row goes.
void app::GuestDesk::ignore_black_shot(const app::ShotId& shot_id) { room_life().ignored_black_shots.insert(shot_id); }

void app::GuestDesk::delete_black_shot(const app::ShotId& shot_id) {
    const auto at = show().find_shot(shot_id);
    if (!at) return;
    // The name is copied before the removal, since the message afterwards can no longer read it
    // from the shot.
    const std::string name = show().layers[at->first].shots[at->second].name;
    show().remove_shot(at->first, at->second);
    show().mark_changed();
    context_.say(fmt::format("Deleted {}, which was showing black.", name));
}

void app::GuestDesk::room_issue_rows() {
    auto& life = room_life();
    if (life.admitted_not_connected)
        app::issue_row(fmt::format("⚠ {} admitted, not connected yet", *life.admitted_not_connected),
                       "They were admitted and are in your list, so you can add them to a shot. The show room just "
                       "hasn't reported them live yet. If they stay disconnected, ask them to refresh their browser: "
                       "that returns them to the waiting room to try again.",
                       [&] {
                           // The part after ## gives this button an id of its own, so it is not
                           // mixed up with the other Dismiss. The title was formatted into its own
                           // string beforehand, so clearing the name here does not pull it away
                           // from the row.
                           if (app::ui::button("Dismiss##admitted")) life.admitted_not_connected.reset();
                       });
    if (life.guests_moved_notice)
        app::issue_row("⚠ Guests now always join on Korvane Guests: send new invite links",
                       "This copy had guests on VDO.Ninja. Korvane now uses its own guest service only, so links sent "
                       "before point at VDO.Ninja and won't reach this room. 🎬 New Show, in Guest setup, makes new ones "
                       "to send.",
                       [&] {
                           if (app::ui::button("Dismiss##moved")) life.guests_moved_notice = false;
                       });
    for (const auto& page : life.pages_held_elsewhere)
        app::issue_row(fmt::format("⚠ {}: another copy is open and won't close", held_page_title(page)),
                       "Something else holds this page of the room: a browser tab or window left open, perhaps on "
                       "another computer, from a link made before this version. Korvane asked it to close and it did "
                       "not, so Korvane's own copy is not running. Close that tab or window, then Stop and Start the "
                       "guest room.");
    // Kicked guests in name order.
    std::vector<std::string> kicked;
    for (const auto& [id, at] : life.kicked_in_room_at) {
        // A device gets 10 s to hang up before its guest is reported. After that the row uses the
        // name kept from the kick, or "Guest" and the id if none was kept.
        if (context_.now() - at < 10s) continue;
        const auto named = life.kicked_names.find(id);
        kicked.push_back(named != life.kicked_names.end() ? named->second : fmt::format("Guest {}", id));
    }
    // The map runs in order of id, hence the sort. It compares bytes, so capitals come before
    // small letters.
    std::sort(kicked.begin(), kicked.end());
    for (const auto& name : kicked)
        app::issue_row(fmt::format("⛔ {}: kicked, still connected", name),
                       "The room still lists them: their device has not hung up. Korvane asks it again every 5 "
                       "seconds. Their picture and sound are cut here, on air too. ⏹ Stop guest room ends every "
                       "connection.");
    black_shot_rows();
}

void app::GuestDesk::black_shot_rows() {
    auto& life = room_life();
    // Gathered afresh on each call, so a shot that was relinked, deleted or ignored drops out
    // without any clean-up.
    const auto black = app::black_guest_shots(guest_view(), life.kicked_at, life.ignored_black_shots);
    if (black.empty()) return;
    std::vector<app::StaleGuestLink> links;
    for (const auto& b : black) links.push_back(b.link);
    std::string explanation;
    for (const auto& line : app::stale_link_lines(links)) explanation += (explanation.empty() ? "" : "\n") + line;
    // The menu only notes what was asked. Acting inside it would change the show while `black` is
    // still being drawn, and its links hold rows and indexes that a deletion would shift.
    std::optional<std::pair<app::ShotId, std::string>> relink;
    std::optional<app::ShotId> remove, ignore;
    app::issue_row(app::black_shots_title(black.size()), explanation, [&] {
        if (app::ui::button("Fix…##black_shots")) ImGui::OpenPopup("black_shots_fix");
        // This return leaves only the row's drawing function, and the steps after issue_row still
        // run. EndPopup belongs only to a popup that BeginPopup reported open.
        if (!ImGui::BeginPopup("black_shots_fix")) return;
        std::vector<app::ui::RoomGuest> in_room;
        // Only guests the show room lists now are offered; linking a shot to someone absent would
        // leave it black.
        for (const auto& guest : settings().vdo_ninja_guests)
            if (guest_room_.room_guest_ids.contains(guest.stream_id)) in_room.push_back({guest.stream_id, guest.label});
        std::vector<app::ui::FixProblem> problems;
        for (const auto& b : black) problems.push_back({b.shot.to_string(), b.link.shot_name});
        app::ui::fix_menu_entries(problems, [&](std::size_t i) {
            // The problems were built from `black` in the same order, so one index fits both.
            const auto& b = black[i];
            const auto ask = app::ui::guest_fix_menu(in_room);
            if (ask.relink) relink.emplace(b.shot, *ask.relink);
            if (ask.remove) remove = b.shot;
            if (ask.ignore) ignore = b.shot;
        });
        // Any choice closes the menu, so it does not stay open over a list that is about to
        // change.
        if (relink || remove || ignore) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    });
    // Carried out once the row is drawn. Each step finds its shot by id and not by position, so
    // one does not upset the next.
    if (relink) relink_black_shot(relink->first, relink->second);
    if (remove) delete_black_shot(*remove);
    if (ignore) ignore_black_shot(*ignore);
}
