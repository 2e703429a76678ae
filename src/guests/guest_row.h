#pragma once
// The guests table's rows and what a click on one asks for. The table changes nothing itself:
// at most one action a frame goes back to the panel that drew it.
#include "settings/guest.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace guests_table {

enum class GuestRowStatus { Waiting, InRoom, NotHere };

// Where a guest's picture is used in the show: its place (a layer number or a named place),
// how many more shots use it, and its state (0 only in the show, 1 staged, 2 live).
struct Usage {
    std::optional<std::size_t> layer;
    std::string place;  // without a layer
    std::size_t more = 0;
    int state = 0;
    bool operator==(const Usage&) const = default;
};
// "Layer 2 (and 1 more shot), live"
std::string usage_text(const Usage& usage);
// "L2 +1"
std::string usage_short_text(const Usage& usage);

struct GuestRow {
    std::string stream_id;
    std::string label;
    std::optional<Usage> usage;
    std::optional<std::string> place;  // where their invite link puts them when they join
    bool in_lineup = false;
    GuestRowStatus status = GuestRowStatus::NotHere;
    bool present() const { return status != GuestRowStatus::NotHere; }
};

struct GuestTableAction {
    enum class Kind { Select, Admit, OpenUse, IntoLive, Kick, Rename, InviteLink, Remove };
    Kind kind = Kind::Select;
    std::string stream_id;
    std::string new_name;  // with Rename
    bool operator==(const GuestTableAction&) const = default;
};

struct StatusLook {
    const char* text;
    unsigned char r, g, b;
    const char* tooltip;
};
const StatusLook& status_look(GuestRowStatus status);

// The table's rows in display order: the waiting guests (stream id, display name) first, then
// every listed guest who is not waiting, in the room or not here, with the most advanced of
// their shot uses (live before staged before only in the show, the last of equals winning),
// counting their other uses as its further shots. `place` and `in_lineup` are the Guests tab's.
std::vector<GuestRow> guest_tab_rows(const std::vector<std::pair<std::string, std::string>>& waiting,
                                     const std::vector<guests::Guest>& guests, const std::set<std::string>& in_room,
                                     const std::vector<std::pair<std::string, Usage>>& uses);

// The action column is there when some row is waiting, or in the room and not in the lineup.
bool has_action_column(const std::vector<GuestRow>& rows);
// The name a confirmed rename field gives: trimmed, not empty and not the current label.
std::optional<std::string> rename_choice(std::string_view label, std::string_view edited);

}  // namespace guests_table
