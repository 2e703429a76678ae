// The Spotlight row of the Guests section and the toggle behind it and the Spotlight seats: in a
// table show, the players the rundown's cues seat; a click gives the Spotlight cue's seat to that
// player, the next puts the cue in Preview, and one while it is up brings their table back.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/desk_hooks/cue_port.h"
#include "app/guests/room_life.h"
#include "app/desk_hooks/spotlight.h"
#include "app/show/show_model.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

std::optional<app::ShotId> app::GuestDesk::seat_cue(const std::string& stream_id, const app::ShotId& spotlight_cue) {
    const auto& desk = cues_;
    return app::seat_cue(guest_view(), stream_id, spotlight_cue,
                         {desk.preview_cue(), desk.program_cue(), room_life().spotlight_table_cue});
}

void app::GuestDesk::toggle_spotlight(const std::string& stream_id) {
    const auto spotlight = app::find_spotlight_cue(show());
    if (!spotlight) return;
    const auto& [cue, seat] = *spotlight;
    const auto* guest = app::listed_guest(settings(), stream_id);
    const std::string name = guest ? guest->label : std::string();
    const app::Shot* seat_shot = show().shot_by_id(seat);
    const auto seated = seat_shot ? app::guest_stream_of_shot(guest_view(), *seat_shot) : std::nullopt;
    auto& desk = cues_;
    auto& table_cue = room_life().spotlight_table_cue;
    if (seated != stream_id) {
        // The seat changes hands; the cue opens at the next click.
        table_cue = seat_cue(stream_id, cue);
        assign_guest_to_shot(seat, stream_id);
        return;
    }
    if (desk.preview_cue() == cue || desk.program_cue() == cue) {
        const auto table = seat_cue(stream_id, cue);
        if (!table) return context_.say(fmt::format("No cue seats {}: the table goes up by its cue.", name));
        desk.open_cue(*table);
        // A cue OBS couldn't show was told about by the cue itself.
        if (desk.preview_cue() != table) return;
        const auto position = desk.cue_position(table);
        context_.say(fmt::format("{} back at the table: cue {} is in Preview, TAKE puts it on air.", name,
                        position ? *position + 1 : 0));
        return;
    }
    table_cue = seat_cue(stream_id, cue);
    desk.open_cue(cue);
    if (desk.preview_cue() == cue) context_.say(fmt::format("⭐ {} is in Preview: TAKE puts them on air.", name));
}

void app::GuestDesk::spotlight_row() {
    if (!app::find_spotlight_cue(show())) return;
    const auto seated = app::seated_room_guests(guest_view());
    ImGui::AlignTextToFramePadding();
    app::ui::text("⭐ Spotlight:", std::nullopt, fonts::TextStyle::Body,
                  "The Spotlight cue shows one seated player large: a click puts them there, in Preview");
    if (seated.empty()) {
        ImGui::SameLine();
        app::ui::weak_text("No one seated yet");
        return;
    }
    std::optional<std::string> clicked;
    for (const auto& player : seated) {
        ImGui::SameLine();
        const std::string label = player.label.empty() ? player.stream_id : player.label;
        const bool here = guest_room_.room_guest_ids.contains(player.stream_id);
        if (app::ui::button(fmt::format("⭐ {}##spotlight_{}", label, player.stream_id), here,
                            here ? "In the Spotlight, in Preview; again: back to the table"
                                 : "Not in the room: nothing to feature"))
            clicked = player.stream_id;
    }
    if (clicked) toggle_spotlight(*clicked);
}
