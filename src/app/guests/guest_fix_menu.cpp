/*
 * Draws one button per guest plus delete and ignore, and returns the clicks of this frame alone,
 * closing the pop-up on any of them.
 */
#include "app/guests/guest_fix_menu.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

GuestFixAsk guest_fix_menu(const std::vector<RoomGuest>& guests) {
    GuestFixAsk ask;
    for (const auto& guest : guests) {
        // The stream id keeps buttons apart when two guests share a name.
        ImGui::PushID(guest.link.c_str());
        if (button(fmt::format("Show {}", guest.name))) ask.relink = guest.link;
        ImGui::PopID();
    }
    if (guests.empty()) weak_text("No guest in the room to re-link to");
    separator(6);
    ask.remove = button("🗑 Delete this shot");
    ask.ignore = button("Ignore", true, "Stop warning about it this session");
    if (ask.any()) ImGui::CloseCurrentPopup();
    return ask;
}

}  // namespace app::ui
