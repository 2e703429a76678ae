// The room panel's guests table over the room's guests, with the table's choice carried out
// after drawing.
#include "app/app.h"
#include "app/show/show_model.h"

#include "app/guests/room_life.h"
#include "app/ui/widgets.h"
#include "guests/guests_table.h"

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
            auto stream = app::guest_stream_of_shot(view, shot);
            if (!stream) continue;
            guests_table::Usage usage;
            usage.layer = r + 1;
            usage.state = show.is_on_air(shot.id) ? 2 : show.is_in_preview(shot.id) ? 1 : 0;
            uses.emplace_back(*stream, usage);
        }
    return uses;
}

}  // namespace

void App::guests_list() {
    auto& room = guest_room_;
    auto rows = guests_table::guest_tab_rows(room.waiting_guests, settings_.vdo_ninja_guests, room.room_guest_ids,
                                             guest_shot_uses(guest_view()));
    for (auto& row : rows) {
        row.in_lineup = std::find(room.lineup.begin(), room.lineup.end(), row.stream_id) != room.lineup.end();
        if (auto seat = settings_.guest_seats.find(row.stream_id); seat != settings_.guest_seats.end())
            row.place = seat->second;
    }
    std::optional<GuestTableAction> action;
    if (rows.empty()) {
        app::ui::text(guests_table::no_guests_line);
    } else {
        std::optional<std::string> admit_reason, live_reason;
        const auto& admitting = room_life().admitting;
        const auto taken = room.lineup.size() + static_cast<std::size_t>(std::count_if(
                                                    admitting.begin(), admitting.end(), [&](const std::string& id) {
                                                        return std::find(room.lineup.begin(), room.lineup.end(), id) ==
                                                               room.lineup.end();
                                                    }));
        if (taken >= 4) {
            admit_reason = guests_table::admit_full_reason;
            live_reason = guests_table::live_full_reason;
        }
        if (!settings_.vdo_ninja_room || !settings_.vdo_ninja_waiting_api_id)
            admit_reason = "Set up the room in Guest setup first";
        action = guests_table::show(rows, room.selected_guest, admit_reason, live_reason);
    }
    if (action) act_on_guest_choice(*action);
}

void App::act_on_guest_choice(const GuestTableAction& action) {
    using Kind = GuestTableAction::Kind;
    auto& room = guest_room_;
    const std::string& id = action.stream_id;
    switch (action.kind) {
        case Kind::Select: room.selected_guest = id; break;
        case Kind::Rename: rename_guest(id, action.new_name); break;
        case Kind::Remove: forget_guest(id); break;
        case Kind::OpenUse: {
            auto uses = app::shots_of_guest(guest_view(), id);
            auto at = uses.empty() ? std::nullopt : show_->find_shot(uses.front().shot);
            if (at) show_->selection = app::BuildSelection::of_shot(at->first, at->second);
            else say("They aren't in a group yet: put them up from Live guests.");
            break;
        }
        case Kind::Admit: admit_guest(id); break;
        case Kind::IntoLive: place_in_live_guests(id); break;
        case Kind::Kick: kick_guest(id); break;
        case Kind::InviteLink: open_guest_invite(id); break;
    }
}
