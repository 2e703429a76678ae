#pragma once
// The room's two pages as answering or not, derived anew each frame from the time of each
// page's last good guest list: a page answers while that list is at most 10 seconds old.
#include "app/guests/guest_list_watch.h"
#include "app/status_line.h"

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>

namespace app {

enum class PageState : std::uint8_t { NotSetUp, Waiting, Answering, NotAnswering };

// `set_up`: the room exists, the page has a key and the room was started since Korvane started.
PageState page_state(const GuestListWatch& watch, bool set_up, Clock::time_point now);

struct PageLook {
    const char* symbol;
    ImVec4 colour;
    const char* hover;
};
PageLook page_look(PageState state, bool has_window);

// The amber warning of a page whose guest list fails, with its explanation; none while it answers.
struct RoomWarning {
    std::string text;
    std::string explanation;
};
std::optional<RoomWarning> room_warning(const GuestListWatch& watch, Clock::time_point now);

}  // namespace app
