/*
 * Works out which buttons a guest's card offers, draws them with ImGui and turns presses into
 * request flags. The rules sit in guest_card_buttons, which draws nothing and returns an ordered
 * list; guest_card_actions asks for that list each time it draws and lays it out in the same
 * order. A press sets its flag at once, except a kick, which first opens a popup and is requested
 * only from there. card_action_named stands apart from the drawing and turns a script's text into
 * the same actions.
 */
#include "app/guests/guest_card.h"

#include "app/guests/run_of_show.h"
#include "app/ui/widgets.h"

#include <fmt/format.h>
#include <imgui.h>

namespace app {

namespace {

using guests_table::GuestRowStatus;

constexpr const char* kick_menu = "⛔ Kick…";
constexpr const char* keep_out = "Hang up and keep out";

}  // namespace

// The order of the list is part of the result: guest_card_actions gives the first button of a
// guest in the room a row of its own, so the lineup button has to be pushed before the others.
std::vector<CardButton> guest_card_buttons(const GuestCardFacts& facts) {
    std::vector<CardButton> out;
    // Admissions still on their way count as taken, so with three seated and one admitted a
    // further guest is refused.
    const bool full = facts.places_taken >= 4;
    if (facts.status == GuestRowStatus::Waiting) {
        // An empty refusal means the button is enabled. Missing setup is checked first, so with no
        // room named and four places taken the tooltip still speaks of the setup.
        std::optional<std::string> refusal;
        if (!facts.room_named || !facts.waiting_room_set_up) refusal = admit_setup_first;
        else if (full) refusal = admit_places_taken;
        out.push_back({CardAction::Admit, "✅ Admit", !refusal,
                       refusal.value_or("Into the show room, and into Live guests' next free place")});
        out.push_back({CardAction::Kick, kick_menu, true,
                       "Hangs them up from the waiting room, and again if they open their link again. Until Korvane "
                       "closes or New Show."});
        // A waiting guest gets these two buttons and nothing below, whatever the preview, on-air
        // or usage facts say.
        return out;
    }
    if (facts.status == GuestRowStatus::InRoom) {
        // This tests whether a place is set, not its value, so place 0 counts as in the lineup.
        // One of the two buttons is pushed either way, which keeps the lineup row filled.
        if (facts.lineup_place)
            out.push_back({CardAction::OutOfLineup, "Out of the lineup", true,
                           "Off the screen, and their place frees; they stay in the room"});
        else
            out.push_back({CardAction::BackIntoLineup, "Back into Live guests", !full,
                           full ? "Live guests' places are all taken: free it first" : "Into the lineup's next free place"});
    }
    if (facts.status == GuestRowStatus::NotHere && facts.room_named) {
        out.push_back({CardAction::CopyInvite, "📋 Copy invite link", true, "Their private link, to send them"});
        out.push_back({CardAction::QrCode, "▦ QR code", true, "Scan it with a phone instead of sending the link"});
    }
    // On air wins when the guest is also in Preview. Both buttons carry the same action, and only
    // the wording differs.
    if (facts.on_air)
        out.push_back({CardAction::OffScreen, "⏏ Off at the next TAKE", true,
                       "Out of Preview now; the next TAKE takes them off air. They stay on the list."});
    else if (facts.in_preview)
        out.push_back({CardAction::OffScreen, "⏏ Out of Preview", true, "Takes them out of Preview. Nothing on air changes."});
    out.push_back({CardAction::Remove, "🗑 Remove from the list", true,
                   "Takes them off the Guests list and off the screen: out of Preview now, off air at the next TAKE. "
                   "Their Live guests groups leave the show with them; invite them again to bring them back."});
    out.push_back({CardAction::Kick, kick_menu, true,
                   "For a guest who must go: Remove only takes them off the screen and the list."});
    if (facts.usage) out.push_back({CardAction::OpenUse, *facts.usage, true, "Open it: their row, with their group"});
    return out;
}

// The match is exact and case-sensitive, and an unknown name gives nullopt. A new CardAction can't
// be reached by name until it has an entry here.
std::optional<CardAction> card_action_named(const std::string& name) {
    static const std::pair<const char*, CardAction> names[] = {
        {"admit", CardAction::Admit},          {"kick", CardAction::Kick},
        {"out_of_lineup", CardAction::OutOfLineup}, {"back_into_lineup", CardAction::BackIntoLineup},
        {"copy_invite", CardAction::CopyInvite}, {"qr_code", CardAction::QrCode},
        {"off_screen", CardAction::OffScreen}, {"remove", CardAction::Remove},
        {"open_use", CardAction::OpenUse},
    };
    for (const auto& [text, action] : names)
        if (name == text) return action;
    return std::nullopt;
}

// Flags are set here and never cleared, so a request already true on entry stays true.
void guest_card_actions(const GuestCardFacts& facts, GuestCardRequests& requests) {
    const bool waiting = facts.status == GuestRowStatus::Waiting;
    ImGui::Dummy(ImVec2(0, 4));
    if (facts.status == GuestRowStatus::InRoom && facts.lineup_place) {
        ImGui::AlignTextToFramePadding();
        ui::text(fmt::format("In Live guests, place {}", *facts.lineup_place + 1),
                 ImVec4(95 / 255.0f, 191 / 255.0f, 95 / 255.0f, 1));
        ImGui::SameLine();
    }
    bool first_row = facts.status == GuestRowStatus::InRoom;
    bool same_line = false;
    for (const auto& b : guest_card_buttons(facts)) {
        // The usage text is drawn as a link on its own line, outside the button flow, and skips
        // the row bookkeeping below.
        if (b.action == CardAction::OpenUse) {
            ImGui::Dummy(ImVec2(0, 3));
            ImGui::AlignTextToFramePadding();
            ui::text("In use");
            ImGui::SameLine(0, 8);
            if (ui::selectable(b.label, ImVec4(137 / 255.0f, 180 / 255.0f, 250 / 255.0f, 1), false, b.hover.c_str()))
                requests.open_use = true;
            continue;
        }
        if (same_line) ImGui::SameLine();
        same_line = true;
        // ImGui hides what follows ## but counts it in the widget's id, which keeps these buttons
        // apart from others with the same label in the same window.
        const bool pressed = ui::button(b.label + "##guest_card", b.enabled, b.hover.c_str());
        if (first_row) {
            // The lineup row stands alone.
            ImGui::Dummy(ImVec2(0, 2));
            first_row = false;
            same_line = false;
        }
        // The row bookkeeping comes before this check, so the layout is the same in the frame of a
        // press.
        if (!pressed) continue;
        switch (b.action) {
            case CardAction::Admit: requests.admit = true; break;
            case CardAction::OutOfLineup: requests.lineup = LineupRequest::OutOfLineup; break;
            case CardAction::BackIntoLineup: requests.lineup = LineupRequest::BackIntoLineup; break;
            case CardAction::CopyInvite: requests.copy_invite = true; break;
            case CardAction::QrCode: requests.qr_code = true; break;
            case CardAction::OffScreen: requests.off_screen = true; break;
            case CardAction::Remove: requests.remove = true; break;
            // The popup is opened and begun under the same id stack, as ImGui needs to match the
            // two. A PushID around this loop alone would keep it from showing.
            case CardAction::Kick: ImGui::OpenPopup("guest_card_kick"); break;
            case CardAction::OpenUse: break;
        }
    }
    // Stands in for the OpenUse row when the guest is used nowhere; a waiting guest gets neither.
    if (!waiting && facts.usage == std::nullopt) {
        ImGui::Dummy(ImVec2(0, 3));
        ui::text("In use");
        ImGui::SameLine(0, 8);
        ui::weak_text("Not yet");
    }
    if (ImGui::BeginPopup("guest_card_kick")) {
        const char* hover = waiting ? "Hangs them up from the waiting room, and again if they open their link again. "
                                      "Until Korvane closes or New Show."
                                    : "Hangs them up from the room, takes them off the screen and the list, and hangs "
                                      "them up again if they open their link again. Until Korvane closes or New Show.";
        if (ui::button(keep_out, true, hover)) {
            requests.kick = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

}  // namespace app
