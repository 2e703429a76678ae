/*
 * Draws one guest's panel from read-only inputs and writes what the operator typed or pressed into
 * the reports for the caller to carry out; copying the invite link is done here at once. The
 * picture sits above the actions but must leave room for them, so its height relies on the action
 * area's height from the frame before. guest_face measures that area again after drawing it and
 * reports a change, which the caller has to hand back in the next inputs.
 */
#include "app/ui/guest_face.h"

#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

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
        // Leaves the switch for the return below, which also answers for a value outside the enum.
        case GuestPresence::NotHere: break;
    }
    return {"Not here", ImVec4(140 / 255.0f, 140 / 255.0f, 140 / 255.0f, 1),
            "Not in the room: not joined yet, or left. An invited guest's link still works. Someone who came by the "
            "public link comes off the list a minute after leaving."};
}

// The picture box: as wide as the panel, 9/16 of that high, but no higher than the room the
// action area leaves; the still fitted inside at its own aspect.
void picture_box(const GuestFaceInputs& guest) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float room = ImGui::GetContentRegionAvail().y - guest.action_area_height - ImGui::GetStyle().ItemSpacing.y;
    // A 320-wide panel asks for 180. With 400 left, a 230-high action area and spacing of 4, room
    // is 166 and the box shrinks to that. When nothing is left, the 9/16 height is used uncut and
    // the contents run past the region.
    const float height = std::max(1.0f, room > 0 ? std::min(width * 9.0f / 16.0f, room) : width * 9.0f / 16.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 end(at.x + width, at.y + height);
    auto* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, end, IM_COL32(0, 0, 0, 255), 4.0f);
    const auto& picture = *guest.picture;
    if (picture.texture && picture.width > 0 && picture.height > 0) {
        // The smaller ratio fits the still both ways: 1920×1080 in a 320×166 box gives about
        // 0.154, so 295×166 with some 12 black on either side. A small still is enlarged by the
        // same rule.
        const float scale = std::min(width / picture.width, height / picture.height);
        const float w = picture.width * scale, h = picture.height * scale;
        const ImVec2 corner(at.x + (width - w) / 2, at.y + (height - h) / 2);
        draw->AddImage(picture.texture, corner, ImVec2(corner.x + w, corner.y + h));
    } else {
        const std::string waiting = fmt::format("Connecting to {}…", guest.label);
        const float size = 13.0f;
        const ImVec2 text = ImGui::CalcTextSize(waiting.c_str());
        // CalcTextSize measures at the current font size while the text is drawn at 13, so the
        // measure is scaled before centring: at font size 26, a width of 200 becomes 100.
        const float shrink = size / ImGui::GetFontSize();
        draw->AddText(ImGui::GetFont(), size,
                      ImVec2(at.x + (width - text.x * shrink) / 2, at.y + (height - text.y * shrink) / 2),
                      IM_COL32(160, 160, 160, 255), waiting.c_str());
    }
    // Draw-list calls don't move the layout cursor; this reserves the box's space so that the
    // actions start below it.
    ImGui::Dummy(ImVec2(width, height));
}

void action_area(const GuestFaceInputs& guest, GuestFaceReports& reports) {
    const bool waiting = guest.presence == GuestPresence::Waiting;
    if (waiting) {
        // The refusal is both the reason Admit is off and its hover text, so it is dereferenced
        // only when it is set.
        const bool can = !guest.admit_refusal;
        if (button("Admit##guest_face", can, can ? "Moves them from the waiting room into the show room"
                                                 : guest.admit_refusal->c_str()))
            reports.admit = true;
    }
    // On air comes before Preview: both buttons report take_out, so a guest in both places gets
    // just one.
    if (guest.on_program) {
        if (button("⏏ Off at the next TAKE", true, "Their Live guests picture leaves the air at the next TAKE"))
            reports.take_out = true;
    } else if (guest.in_preview) {
        if (button("⏏ Out of Preview", true, "Takes their Live guests picture out of Preview")) reports.take_out = true;
    }
    if (guest.in_lineup) {
        if (button("Out of the lineup", true, "Frees their Live guests place; they stay in the room"))
            reports.out_of_lineup = true;
    } else if (!waiting) {
        if (button("Back into Live guests", true, "Into Live guests' next free place")) reports.back_into_live = true;
    }
    if (!waiting) {
        if (guest.has_group) {
            // Continues the line of a lineup button: a guest who isn't waiting has just been given
            // one of the two above.
            ImGui::SameLine();
            if (button("Open their group", true, "Their Live guests picture, in Build")) reports.open_group = true;
        }
        if (button("⭐ Feature", guest.presence == GuestPresence::InRoom,
                   "Their Live guests picture in Preview, and in the Live guest looks; TAKE puts it on air"))
            reports.feature = true;
    }
    if (guest.invite_link && !waiting) {
        ImGui::SameLine();
        if (button("🔗 Copy invite link", true, "Their private link, to send them: it joins them under this name"))
            ImGui::SetClipboardText(guest.invite_link->c_str());
    }
    if (guest.presence != GuestPresence::NotHere) {
        // Opens only the confirmation; kick is reported by the button inside it. The popup's id
        // includes the guest's stream id pushed by guest_face, so it belongs to this guest alone.
        if (button("⛔ Kick…", true, "Hang them up and keep them out")) ImGui::OpenPopup("guest_face_kick");
        if (ImGui::BeginPopup("guest_face_kick")) {
            if (button(fmt::format("⛔ Kick {}: hang up and keep out", guest.label), true,
                       "Hangs them up, takes them off the screen and the list, and hangs them up again if they open "
                       "their link again. Until Korvane closes or New Show.")) {
                reports.kick = true;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    } else if (button("🗑 Remove from the list", true,
                      "Takes them off the Guests list. Invite them again to bring them back.")) {
        reports.remove = true;
    }
}

}  // namespace

void guest_face(const GuestFaceInputs& guest, std::string& name_edit, GuestFaceReports& reports) {
    ImGui::PushID(guest.stream_id.c_str());
    text("Name");
    ImGui::SameLine();
    if (text_field("Name", name_edit, ImGui::GetContentRegionAvail().x)) reports.rename = name_edit;
    const auto look = presence_look(guest.presence);
    text(fmt::format("● {}", look.word), look.colour, fonts::TextStyle::Body, look.hover);
    if (guest.picture && guest.presence != GuestPresence::NotHere) picture_box(guest);
    const float top = ImGui::GetCursorPosY();
    action_area(guest, reports);
    const float height = ImGui::GetCursorPosY() - top;
    // Half a point of tolerance keeps tiny differences from being reported again and again: 120 to
    // 120.3 is ignored, 120 to 146 is reported.
    if (std::fabs(height - guest.action_area_height) > 0.5f) reports.action_area_height = height;
    ImGui::PopID();
}

}  // namespace app::ui
