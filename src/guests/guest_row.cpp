/*
 * Builds the guests table's rows and the words and colours that go with them, working from the
 * arguments alone. guest_tab_rows merges the waiting list, the listed guests, the ids in the room
 * and the shot uses into rows. The two usage texts then word a row's usage, status_look gives its
 * badge, and has_action_column and rename_choice settle what the table offers and accepts.
 */
#include "guests/guest_row.h"

#include "base/unicode_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace guests_table {

// The layer wins over the place name when both are set. A usage with place "Bench", more 2 and
// state 2 reads "Bench (and 2 more shots), live".
std::string usage_text(const Usage& usage) {
    const std::string more = usage.more == 0   ? ""
                             : usage.more == 1 ? " (and 1 more shot)"
                                               : fmt::format(" (and {} more shots)", usage.more);
    const char* state = usage.state == 2 ? ", live" : usage.state == 1 ? ", staged" : "";
    return fmt::format("{}{}{}", usage.layer ? fmt::format("Layer {}", *usage.layer) : usage.place, more, state);
}

// Tests whether a layer is present, not its value, so layer 0 still reads "L0". The state is left
// out.
std::string usage_short_text(const Usage& usage) {
    const std::string place = usage.layer ? fmt::format("L{}", *usage.layer) : usage.place;
    return usage.more ? fmt::format("{} +{}", place, usage.more) : place;
}

// The returned reference is to a static object, so it stays valid after the call.
const StatusLook& status_look(GuestRowStatus status) {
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
        // Leaves the switch for the final return, so a value outside the enum also looks like "Not
        // here".
        case GuestRowStatus::NotHere: break;
    }
    return not_here;
}

std::vector<GuestRow> guest_tab_rows(const std::vector<std::pair<std::string, std::string>>& waiting,
                                     const std::vector<guests::Guest>& guests, const std::set<std::string>& in_room,
                                     const std::vector<std::pair<std::string, Usage>>& uses) {
    std::vector<GuestRow> rows;
    std::set<std::string> waiting_ids;
    for (const auto& [id, name] : waiting) {
        GuestRow row;
        row.stream_id = id;
        row.label = name;
        row.status = GuestRowStatus::Waiting;
        rows.push_back(std::move(row));
        // Remembered so that a guest who is both listed and waiting gets a single row, the waiting
        // one.
        waiting_ids.insert(id);
    }
    for (const auto& guest : guests) {
        if (waiting_ids.count(guest.stream_id)) continue;
        GuestRow row;
        row.stream_id = guest.stream_id;
        row.label = guest.label;
        row.status = in_room.count(guest.stream_id) ? GuestRowStatus::InRoom : GuestRowStatus::NotHere;
        std::size_t count = 0;
        for (const auto& [id, usage] : uses) {
            if (id != guest.stream_id) continue;
            ++count;
            // With >= a later equal use replaces an earlier one: states 1, 2, 2, 0 leave the third
            // use.
            if (!row.usage || usage.state >= row.usage->state) row.usage = usage;
        }
        // Overwrites whatever count the use came with. A set usage means count is at least 1, so
        // the subtraction can't wrap; four uses give 3.
        if (row.usage) row.usage->more = count - 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Fill in in_lineup before calling: guest_tab_rows leaves it false, and until then an InRoom row
// asks for the column.
bool has_action_column(const std::vector<GuestRow>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const GuestRow& row) {
        return row.status == GuestRowStatus::Waiting || (row.status == GuestRowStatus::InRoom && !row.in_lineup);
    });
}

// Trimming comes before the comparison, so "Ana " typed over "Ana" is no rename.
std::optional<std::string> rename_choice(std::string_view label, std::string_view edited) {
    const auto name = unicode_text::trim(edited);
    if (name.empty() || name == label) return std::nullopt;
    return std::string(name);
}

}  // namespace guests_table
