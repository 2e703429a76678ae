// A show's guest room on this computer: taken over when it is this computer's or nobody else's,
// forgotten when the operator said so before, and otherwise parked until the operator answers
// the "Guest room from another computer" prompt.
#include "app/app.h"

#include "app/show_files/parked_room_prompt.h"
#include "app/show_files/room_password.h"
#include "app/ui/widgets.h"
#include "diagnostics/log.h"
#include "settings/settings_file.h"

#include <fmt/format.h>
#include <imgui.h>

void App::adopt_show_room(const app::ShowRoom& room) {
    if (!settings_.vdo_ninja_room || *settings_.vdo_ninja_room != room.room)
        settings_.vdo_ninja_room_machine = room.room_machine;
    settings_.vdo_ninja_room = room.room;
    settings_.vdo_ninja_room_base = room.room_base;
    settings_.vdo_ninja_room_password = app::stored_room_password(settings_file_->credential_store(), room.room);
}

void App::forget_other_computers_room() {
    settings_.vdo_ninja_room.reset();
    settings_.vdo_ninja_room_machine.reset();
    settings_.vdo_ninja_room_password.reset();
    say("This show's guest room is another computer's: this computer makes its own when the room starts. Invite "
        "the guests again from here.");
}

void App::answer_parked_room(bool use_it_here) {
    auto parked = std::exchange(show_file_.parked_room, std::nullopt);
    if (!parked) return;
    diagnostics::log(fmt::format("chose: {} the guest room \"{}\"", use_it_here ? "use" : "don't use", parked->room));
    settings_.room_choices[parked->room] = use_it_here;
    if (use_it_here) adopt_show_room(*parked);
    else forget_other_computers_room();
    save_settings();
}

namespace app {

void draw_parked_room_prompt(App& app) {
    const auto& parked = app.show_file().parked_room;
    if (!parked) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x / 2, viewport->Pos.y + viewport->Size.y / 2),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::Begin("Guest room from another computer###parked_room", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    ui::note_window("Guest room from another computer");
    ui::text(fmt::format("This show's guest room \"{}\" was made on another computer.", parked->room));
    ui::text("Use it here, or make a new room on this computer and invite the guests again?");
    ImGui::Spacing();
    std::optional<bool> answer;
    if (ui::button("Use it here")) answer = true;
    ImGui::SameLine();
    if (ui::button("New room here")) answer = false;
    ImGui::End();
    if (answer) app.answer_parked_room(*answer);
}

}  // namespace app
