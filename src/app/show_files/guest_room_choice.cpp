// A show's guest room on this computer: taken over when it is this computer's or nobody else's,
// forgotten when the operator said so before, and otherwise parked until the operator answers
// the "Guest room from another computer" prompt.
#include "app/show_files/show_file_desk.h"

#include "app/keyring_jobs.h"
#include "app/show_files/parked_room_prompt.h"
#include "app/show_files/room_password.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "settings/settings_file.h"

#include <fmt/format.h>
#include <imgui.h>

void app::ShowFileDesk::adopt_show_room(const app::ShowRoom& room) {
    // The room's password comes from the keyring off the frame; until then the room has none.
    context_.adopt_guest_room(room.room, room.room_base, room.room_machine);
    auto& store = hooks_.credential_store();
    hooks_.keyring().run([&store, name = room.room] { return app::stored_room_password(store, name); },
                  [this, name = room.room](const std::optional<std::string>& password) {
                      // Another room chosen while the keyring answered keeps its own.
                      context_.take_guest_room_password(name, password);
                  });
}

void app::ShowFileDesk::forget_other_computers_room() {
    context_.leave_guest_room();
    say("This show's guest room is another computer's: this computer makes its own when the room starts. Invite "
        "the guests again from here.");
}

void app::ShowFileDesk::answer_parked_room(bool use_it_here) {
    auto parked = std::exchange(file_.parked_room, std::nullopt);
    if (!parked) return;
    diagnostics::log(fmt::format("chose: {} the guest room \"{}\"", use_it_here ? "use" : "don't use", parked->room));
    context_.remember_room_choice(parked->room, use_it_here);
    if (use_it_here) adopt_show_room(*parked);
    else forget_other_computers_room();
    save_settings();
}

namespace app {

void draw_parked_room_prompt(ShowFileDesk& desk) {
    const auto& parked = desk.show_file().parked_room;
    if (!parked) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x / 2, viewport->Pos.y + viewport->Size.y / 2),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::Begin("Guest room from another computer###parked_room", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    ui::note_window("Guest room from another computer");
    ui::text("This show's guests join a room made on another computer.");
    ImGui::Spacing();
    std::optional<bool> answer;
    if (ui::button("Use it here", true,
                   "Invites already sent keep working. Don't run this show on both computers at once: both would be "
                   "in one room, each listing the other's guests."))
        answer = true;
    ImGui::SameLine();
    if (ui::button("New room here", true,
                   "A room of this computer's own. Invites sent from the other computer don't reach it: invite the "
                   "guests again from here."))
        answer = false;
    ImGui::End();
    if (answer) desk.answer_parked_room(*answer);
}

}  // namespace app
