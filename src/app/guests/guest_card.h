#pragma once
// The action rows of the selected guest's card in the Guests tab: what can be done with the
// guest in their state (waiting, in the room, not here). The rows only fill the requests; the
// tab carries them out right after drawing them.
#include "guests/guest_row.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct GuestCardFacts {
    guests_table::GuestRowStatus status = guests_table::GuestRowStatus::NotHere;
    std::optional<std::size_t> lineup_place;  // from 0, while in the lineup
    std::size_t places_taken = 0;             // the lineup and the admissions not in it yet
    bool room_named = false;                  // vdo_ninja_room is set
    bool waiting_room_set_up = false;         // vdo_ninja_waiting_api_id too
    bool in_preview = false;
    bool on_air = false;
    std::optional<std::string> usage;         // where their picture is used, when anywhere
};

enum class CardAction : std::uint8_t {
    Admit, Kick, OutOfLineup, BackIntoLineup, CopyInvite, QrCode, OffScreen, Remove, OpenUse
};

// One action row's button as the card offers it.
struct CardButton {
    CardAction action;
    std::string label;
    bool enabled = true;
    std::string hover;  // the tooltip, or the reason while disabled
    bool operator==(const CardButton&) const = default;
};
std::vector<CardButton> guest_card_buttons(const GuestCardFacts& facts);

// What the script names of korvane-dev call each action.
std::optional<CardAction> card_action_named(const std::string& name);

enum class LineupRequest : std::uint8_t { None, OutOfLineup, BackIntoLineup };
struct GuestCardRequests {
    LineupRequest lineup = LineupRequest::None;
    bool off_screen = false;
    bool remove = false;
    bool kick = false;
    bool open_use = false;
    bool admit = false;
    bool copy_invite = false;
    bool qr_code = false;
};

// Draws the rows (the kick's "Hang up and keep out" in its menu) and fills the requests.
void guest_card_actions(const GuestCardFacts& facts, GuestCardRequests& requests);

}  // namespace app
