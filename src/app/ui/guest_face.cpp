#include "app/ui/guest_face.h"

#include "app/not_available.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app::ui {

namespace {

struct PresenceLook {
    const char* word;
    ImVec4 colour;
    const char* hover;
};

PresenceLook presence_look(GuestPresence presence) {
    switch (presence) {
        case GuestPresence::Waiting:
            return {"Waiting", ImVec4(250 / 255.0f, 179 / 255.0f, 135 / 255.0f, 1),
                    "In the waiting room. Admit moves them into the show room."};
        case GuestPresence::InRoom:
            return {"In room", ImVec4(166 / 255.0f, 227 / 255.0f, 161 / 255.0f, 1), "Connected to the show room now."};
        case GuestPresence::NotHere: break;
    }
    return {"Not here", ImVec4(140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1),
            "Not in the room: not joined yet, or left. An invited guest's link still works. Someone who came by the "
            "public link comes off the list a minute after leaving."};
}

}  // namespace

void guest_face(const GuestFaceInputs& guest, std::string& name_edit, GuestFaceReports& reports) {
    ImGui::PushID(guest.stream_id.c_str());
    text("Name");
    ImGui::SameLine();
    if (text_field("Name", name_edit, ImGui::GetContentRegionAvail().x)) reports.rename = name_edit;
    const auto look = presence_look(guest.presence);
    text(fmt::format("● {}", look.word), look.colour, fonts::TextStyle::Body, look.hover);
    // The green-room picture and the guest's actions belong to the guest room's panel.
    note_not_available("The guest's picture and actions in the Build panel");
    ImGui::PopID();
}

}  // namespace app::ui
