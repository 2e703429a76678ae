#pragma once
// The guests table: one row per guest with their name, where they are, where their picture is
// used, a quick button to move them on and a menu to rename, kick, re-invite or remove them.
#include "guests/guest_row.h"

#include <optional>
#include <string>
#include <vector>

namespace guests_table {

inline constexpr const char* no_guests_line = "No guests yet. Invite one above, or show the Public join QR.";
inline constexpr const char* admit_full_reason =
    "Live guests' places are all taken: free one (Out of the lineup) to admit another";
inline constexpr const char* live_full_reason =
    "Live guests' places are all taken: take a guest out first (their tile's right-click)";

// Draws the table in the current window's remaining area; the action of this frame, if any.
std::optional<GuestTableAction> show(const std::vector<GuestRow>& rows, const std::optional<std::string>& selected,
                                     const std::optional<std::string>& admit_unavailable,
                                     const std::optional<std::string>& live_unavailable);

}  // namespace guests_table
