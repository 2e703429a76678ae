// "A guest is in": drawn by the frame while an admitted guest waits to be offered their place.
#include "app/guests/guest_is_in.h"
#include "app/text_pairs.h"

#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/room_life.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

// Returns nothing while the operator hasn't chosen, an answer with a shot for a place, and an
// answer without one for staying in Live guests. Any answer also clears `open`.
std::optional<GuestIsInAnswer> draw_guest_is_in_dialog(const std::string& name, const std::vector<GuestPlace>& places,
                                                       bool& open) {
    std::optional<GuestIsInAnswer> answer;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_Appearing);
    if (ImGui::Begin("A guest is in", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
        ui::text(fmt::format("{}: into their place?", name));
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto hover = fmt::format("In {}: back to the rundown with the cue in Preview, to TAKE", places[i].label);
            // The index after ## keeps button ids distinct when two places have the same label.
            if (ui::button(fmt::format("→ {}##place{}", places[i].label, i), true, hover.c_str(), ImVec2(300, 24)))
                answer = GuestIsInAnswer{places[i].shot};
        }
        if (ui::button("Not now", true, "They stay in Live guests; their tile's right-click has the places too"))
            answer = GuestIsInAnswer{};
    }
    ImGui::End();
    // Closing the window counts as "Not now"; otherwise the caller would keep the guest waiting
    // and draw the window again next frame.
    if (!open && !answer) answer = GuestIsInAnswer{};
    if (answer) open = false;
    return answer;
}

}  // namespace app

void app::GuestDesk::draw_guest_is_in() {
    auto& life = room_life();
    if (!life.guest_to_place) return;
    // A copy, because the stored id is reset before the guest is assigned below.
    const std::string stream_id = *life.guest_to_place;
    std::string name = stream_id;
    // The name comes from the saved guest list first, then from the waiting list, and falls back
    // to the stream id.
    if (const auto* guest = app::listed_guest(settings(), stream_id)) name = guest->label;
    else if (auto waiting = app::value_for_key(guest_room_.waiting_guests, stream_id)) name = std::move(*waiting);
    // Fresh each frame: what keeps the window up is guest_to_place, which is reset once there is
    // an answer.
    bool open = true;
    const auto answer = app::draw_guest_is_in_dialog(name, app::guest_places(guest_view()), open);
    if (!answer) return;
    life.guest_to_place.reset();
    if (answer->place) assign_guest_to_shot(*answer->place, stream_id);
}
