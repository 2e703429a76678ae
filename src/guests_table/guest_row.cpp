/*
 * Turns a guest row's fields into the words and colours the guest table shows, and decides from
 * the rows whether the action column is needed and from an edited label whether there is a new
 * name.
 */
#include "guests_table/guest_row.h"

#include "unicode_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace guests_table {

std::string usage_text(const Usage& usage) {
    // `more` counts the shots beyond the one named. With layer 2, `more` 3 and state 2 the result
    // is "Layer 2 (and 3 more shots), live".
    const std::string more = usage.more == 0   ? ""
                             : usage.more == 1 ? " (and 1 more shot)"
                                               : fmt::format(" (and {} more shots)", usage.more);
    const char* state = usage.state == 2 ? ", live" : usage.state == 1 ? ", staged" : "";
    return fmt::format("{}{}{}", usage.layer ? fmt::format("Layer {}", *usage.layer) : usage.place, more, state);
}

// The same usage as "L2 +3"; the state is left out.
std::string usage_short_text(const Usage& usage) {
    const std::string place = usage.layer ? fmt::format("L{}", *usage.layer) : usage.place;
    return usage.more ? fmt::format("{} +{}", place, usage.more) : place;
}

const StatusLook& status_look(GuestRowStatus status) {
    // Static, so the returned reference stays valid after the call.
    static const StatusLook waiting{"Waiting", 250, 179, 135,
                                    "In the waiting room. Admit moves them into the show room."};
    static const StatusLook in_room{"In room", 166, 227, 161, "Connected to the show room now."};
    static const StatusLook not_here{
        "Not here", 140, 140, 140,
        "Not in the room: not joined yet, or left. An invited guest's link still works. Someone who came by the "
        "public link comes off the list a minute after leaving."};
    switch (status) {
        case GuestRowStatus::Waiting: return waiting;
        case GuestRowStatus::InRoom: return in_room;
        case GuestRowStatus::NotHere: break;
    }
    return not_here;
}

bool has_action_column(const std::vector<GuestRow>& rows) {
    // A waiting guest counts even when in the lineup; an empty list gives false.
    return std::any_of(rows.begin(), rows.end(), [](const GuestRow& row) {
        return row.status == GuestRowStatus::Waiting || (row.status == GuestRowStatus::InRoom && !row.in_lineup);
    });
}

std::optional<std::string> rename_choice(std::string_view label, std::string_view edited) {
    const auto name = unicode_text::trim(edited);
    // The trimmed text is compared, so " Ann " for "Ann" is no change.
    if (name.empty() || name == label) return std::nullopt;
    return std::string(name);
}

}  // namespace guests_table
