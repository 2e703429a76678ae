// The room panel's guests table over the room's guests, with the table's choice carried out
// after drawing.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"

#include "app/guests/guest_card.h"
#include "app/guests/invite_desk.h"
#include "app/guests/room_life.h"
#include "app/ui/widgets.h"
#include "app/guests/guests_table.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

namespace {

using guests_table::GuestTableAction;

// Where each room guest's picture is used: one entry per shot that shows them, with its row and
// whether it is live or staged.
std::vector<std::pair<std::string, guests_table::Usage>> guest_shot_uses(const app::GuestView& view) {
    std::vector<std::pair<std::string, guests_table::Usage>> uses;
    const auto& show = view.show;
    for (std::size_t r = 0; r < show.layers.size(); ++r)
        for (const auto& shot : show.layers[r].shots) {
            // A shot that shows none of the guests adds nothing; a guest shown by three shots gets
            // three entries.
            auto stream = app::guest_stream_of_shot(view, shot);
            if (!stream) continue;
            guests_table::Usage usage;
            // Layers are counted from 1 here, so index 0 becomes layer 1.
            usage.layer = r + 1;
            // On air wins over Preview: a shot that is in both counts as 2.
            usage.state = show.is_on_air(shot.id) ? 2 : show.is_in_preview(shot.id) ? 1 : 0;
            uses.emplace_back(*stream, usage);
        }
    return uses;
}

}  // namespace

// Builds the rows afresh from the room's lists, adds the lineup and seat facts to them, then works
// out why Admit or → Live can't be used before drawing. A reason left empty means the button
// works.
void app::GuestDesk::guests_list() {
    auto& room = guest_room_;
    auto rows = guests_table::guest_tab_rows(room.waiting_guests, settings().vdo_ninja_guests, room.room_guest_ids,
                                             guest_shot_uses(guest_view()));
    for (auto& row : rows) {
        row.in_lineup = std::find(room.lineup.begin(), room.lineup.end(), row.stream_id) != room.lineup.end();
        if (auto seat = settings().guest_seats.find(row.stream_id); seat != settings().guest_seats.end())
            row.place = seat->second;
    }
    std::optional<GuestTableAction> action;
    if (rows.empty()) {
        app::ui::text(guests_table::no_guests_line);
    } else {
        std::optional<std::string> admit_reason, live_reason;
        const auto& admitting = room_life().admitting;
        // Guests still being admitted hold a place already, but one who has reached the lineup
        // mustn't count twice. With three in the lineup and two admitting, one of them in the
        // lineup already, 3 + 1 = 4 places are taken.
        const auto taken = room.lineup.size() + static_cast<std::size_t>(std::count_if(
                                                    admitting.begin(), admitting.end(), [&](const std::string& id) {
                                                        return std::find(room.lineup.begin(), room.lineup.end(), id) ==
                                                               room.lineup.end();
                                                    }));
        if (taken >= 4) {
            admit_reason = guests_table::admit_full_reason;
            live_reason = guests_table::live_full_reason;
        }
        // Checked after the places, so a room that isn't set up replaces the "all taken" reason.
        // It concerns Admit only; → Live keeps its own reason.
        if (!settings().vdo_ninja_room || !settings().vdo_ninja_waiting_api_id)
            admit_reason = "Set up the room in Guest setup first";
        action = guests_table::show(rows, room.selected_guest, admit_reason, live_reason);
    }
    if (action) act_on_guest_choice(*action);
}

// Also called by carry_out_guest_card for its open-use request, so both ways in pick the same
// shot.
void app::GuestDesk::act_on_guest_choice(const GuestTableAction& action) {
    using Kind = GuestTableAction::Kind;
    auto& room = guest_room_;
    const std::string& id = action.stream_id;
    switch (action.kind) {
        case Kind::Select: room.selected_guest = id; break;
        case Kind::Rename: rename_guest(id, action.new_name); break;
        case Kind::Remove: forget_guest(id); break;
        case Kind::OpenUse: {
            auto uses = app::shots_of_guest(guest_view(), id);
            // Goes to the first of the guest's shots. No shots, or one that is no longer in the
            // show, ends in the message instead.
            auto at = uses.empty() ? std::nullopt : show().find_shot(uses.front().shot);
            if (at) show().select_shot(at->first, at->second);
            else context_.say("They aren't in a group yet: put them up from Live guests.");
            break;
        }
        case Kind::Admit: admit_guest(id); break;
        case Kind::IntoLive: place_in_live_guests(id); break;
        case Kind::Kick: kick_guest(id); break;
        case Kind::InviteLink: open_guest_invite(id); break;
    }
}

void app::GuestDesk::guest_card() {
    auto& room = guest_room_;
    if (!room.selected_guest) return;
    // A copy, since the requests carried out at the end may change or clear the selection it came
    // from.
    const std::string id = *room.selected_guest;
    const auto rows = guests_table::guest_tab_rows(room.waiting_guests, settings().vdo_ninja_guests, room.room_guest_ids,
                                                   guest_shot_uses(guest_view()));
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const guests_table::GuestRow& r) { return r.stream_id == id; });
    // A selection can outlast its guest's row; then no card is drawn, and the selection stays as
    // it is.
    if (row == rows.end()) return;
    app::GuestCardFacts facts;
    facts.status = row->status;
    // Counted from 0 and left unset for a guest outside the lineup.
    if (auto at = std::find(room.lineup.begin(), room.lineup.end(), id); at != room.lineup.end())
        facts.lineup_place = static_cast<std::size_t>(at - room.lineup.begin());
    // The same count as in guests_list: the lineup, plus those being admitted who aren't in it
    // yet. The two have to agree, or the card and the table would disagree on whether a place is
    // free.
    facts.places_taken = room.lineup.size();
    for (const auto& admitting : room_life().admitting)
        if (std::find(room.lineup.begin(), room.lineup.end(), admitting) == room.lineup.end()) ++facts.places_taken;
    facts.room_named = settings().vdo_ninja_room.has_value();
    facts.waiting_room_set_up = settings().vdo_ninja_waiting_api_id.has_value();
    const auto state = guest_shot_state(id);
    facts.in_preview = state.in_preview;
    facts.on_air = state.on_program;
    if (row->usage) facts.usage = guests_table::usage_text(*row->usage);

    app::ui::separator(6);
    app::ui::text(row->label.empty() ? id : row->label, std::nullopt, fonts::TextStyle::Heading);
    app::GuestCardRequests requests;
    app::guest_card_actions(facts, requests);
    // The card only records what was pressed; the work is done after its widgets are drawn.
    carry_out_guest_card(id, requests);
}

// Checks the guest once, then carries out the requests in a fixed order, more than one if several
// are set. The steps that need the guest's entry come before kick and remove.
void app::GuestDesk::carry_out_guest_card(const std::string& stream_id, const app::GuestCardRequests& requests) {
    // A new kind of request has to be added to this test too, or it would be dropped here when it
    // comes alone.
    const bool asked = requests.admit || requests.kick || requests.remove || requests.off_screen || requests.open_use ||
                       requests.copy_invite || requests.qr_code || requests.lineup != app::LineupRequest::None;
    // Only ids the room's lists validated reach the room's services.
    if (!asked || !vdo_ninja::is_safe_id(stream_id)) return;
    auto& room = guest_room_;
    // The guest has to be in the waiting room or on the saved list still; otherwise the requests
    // are refused with a message.
    const bool waiting = std::any_of(room.waiting_guests.begin(), room.waiting_guests.end(),
                                     [&](const auto& entry) { return entry.first == stream_id; });
    if (!waiting && !app::listed_guest(settings(), stream_id)) {
        context_.say("That guest has left the list: nothing was done.");
        return;
    }
    if (requests.admit) admit_guest(stream_id);
    if (requests.off_screen) take_guest_out_of_live_guests(stream_id);
    if (requests.lineup == app::LineupRequest::OutOfLineup) out_of_lineup(stream_id);
    else if (requests.lineup == app::LineupRequest::BackIntoLineup) place_in_live_guests(stream_id);
    if (requests.open_use) act_on_guest_choice({GuestTableAction::Kind::OpenUse, stream_id, {}});
    if (requests.copy_invite || requests.qr_code) {
        // A waiting guest may have no entry on the list, and then there is no personal link to
        // copy or show.
        const auto* guest = app::listed_guest(settings(), stream_id);
        if (guest && settings().vdo_ninja_room) {
            const auto canvas = show().obs().canvas_size();
            // The last argument tells whether the canvas is upright: true for 1080 by 1920, false
            // for 1920 by 1080 and for a square.
            const auto link = vdo_ninja::guest_invite_link(*settings().vdo_ninja_room, *guest,
                                                           settings().vdo_ninja_room_password, canvas.height > canvas.width);
            if (requests.copy_invite) {
                invite_desk().outlets.copy_text(link);
                context_.say(fmt::format("Copied {}'s invite link.", guest->label.empty() ? std::string("the guest") : guest->label));
            }
            if (requests.qr_code) open_guest_invite(stream_id);
        }
    }
    // Kick goes before remove: when both are asked for, only the kick is carried out.
    if (requests.kick) kick_guest(stream_id);
    else if (requests.remove) forget_guest(stream_id);
}
