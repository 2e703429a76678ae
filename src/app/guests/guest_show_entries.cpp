// Where the current room's guests show in the show, for the Guests tab's table and the guest's
// properties: each shot on a guest's solo-view link, the row that owns it and how it is staged.
#include "app/guests/guest_show_entries.h"

#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/shot_cue_badge.h"
#include "app/show/show_model.h"

#include "vdo_ninja/links.h"

#include <fmt/format.h>

#include <algorithm>

std::vector<app::GuestShowEntry> app::GuestDesk::guest_show_entries() const {
    std::vector<app::GuestShowEntry> entries;
    const auto& room = settings().vdo_ninja_room;
    if (!room) return entries;
    const auto& show = show_;
    const auto& lineup = guest_room_.lineup;
    for (std::size_t r = 0; r < show.layers.size(); ++r)
        for (const auto& shot : show.layers[r].shots) {
            const auto link = vdo_ninja::parse_solo_link(shot.source_ref);
            if (!link || link->first != *room) continue;
            app::GuestShowEntry entry{link->second, shot.name, std::nullopt, r, 0};
            const auto owner = app::row_display_index(show, r, shot.id);
            if (owner < show.layers.size() && app::is_live_guests_layer(show.layers[owner])) {
                const auto place = std::find(lineup.begin(), lineup.end(), entry.stream_id);
                entry.row_tag = place == lineup.end() ? std::string("Live guest")
                                                      : fmt::format("Live {}", place - lineup.begin() + 1);
            } else {
                entry.row_tag = show.layer_tag(owner);
            }
            if (r < show.program().rows.size() && show.program().rows[r] == shot.id) entry.staged = 2;
            else if (r < show.preview().rows.size() && show.preview().rows[r] == shot.id) entry.staged = 1;
            entries.push_back(std::move(entry));
        }
    return entries;
}
