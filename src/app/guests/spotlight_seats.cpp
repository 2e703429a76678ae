// The Spotlight row of the Guests section: in a table show, the players the rundown's cues seat;
// a click gives the Spotlight cue's seat to that player and puts the cue in Preview, and a click
// on the player already featured there brings the cue that seats them (the table) back.
#include "app/app.h"
#include "app/cues/cue_desk.h"
#include "app/guests/spotlight.h"
#include "app/show/show_model.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

void App::feature_seated_player(const std::string& stream_id) {
    const auto spotlight = app::find_spotlight_cue(*show_);
    if (!spotlight) return;
    const auto& [cue, seat] = *spotlight;
    const app::Shot* seat_shot = show_->shot_by_id(seat);
    if (!seat_shot) return;
    const auto* guest = app::listed_guest(settings_, stream_id);
    const std::string name = guest && !guest->label.empty() ? guest->label : "The guest";
    auto& desk = *cues_;
    const bool up = desk.preview_cue() == cue || desk.program_cue() == cue;
    if (app::guest_stream_of_shot(guest_view(), *seat_shot) == stream_id && up) {
        // Back to the table: the first cue that seats them.
        for (const auto& other : desk.active_rundown())
            if (other.id != cue && app::cue_seats_guest(guest_view(), other, stream_id)) {
                desk.open_cue(other.id);
                say("Back to the table, in Preview: TAKE puts it on air.");
                return;
            }
        return;
    }
    if (app::guest_stream_of_shot(guest_view(), *seat_shot) != stream_id) assign_guest_to_shot(seat, stream_id);
    desk.open_cue(cue);
    say(fmt::format("⭐ {} is in Preview: TAKE puts them on air.", name));
}

void App::spotlight_row() {
    if (!app::find_spotlight_cue(*show_)) return;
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
    if (clicked) feature_seated_player(*clicked);
}
