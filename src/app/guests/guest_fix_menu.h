#pragma once
// The "Fix…" menu of a guest shot that shows black: show another guest of the room in it, delete
// it, or stop warning about it. It only records the choice; the Guests tab carries it out.
#include <optional>
#include <string>
#include <vector>

namespace app::ui {

struct RoomGuest {
    std::string link;  // the guest's stream id
    std::string name;
};

struct GuestFixAsk {
    std::optional<std::string> relink;  // the link of the guest to show instead
    bool remove = false;
    bool ignore = false;
    bool any() const { return relink || remove || ignore; }
};

// Drawn inside an open menu or pop-up, which any choice closes.
GuestFixAsk guest_fix_menu(const std::vector<RoomGuest>& guests);

}  // namespace app::ui
