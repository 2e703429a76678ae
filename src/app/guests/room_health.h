#pragma once
// The room's two pages as answering or not, derived anew each frame from the time of each
// page's last good guest list: a page answers while that list is at most 10 seconds old.
#include "app/guests/guest_list_watch.h"
#include "app/status_line.h"

#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

enum class PageState : std::uint8_t { NotSetUp, Waiting, Answering, NotAnswering };

// How long a started room may take before its pages count as not answering, everywhere it shows.
inline constexpr std::chrono::seconds room_settling_time{30};

// `set_up`: the room exists, the page has a key and the room was started since Korvane started.
PageState page_state(const GuestListWatch& watch, bool set_up, Clock::time_point now);

struct PageLook {
    const char* symbol;
    ImVec4 colour;
    const char* hover;
};
PageLook page_look(PageState state, bool has_window);

// One guest-list poll as current or not: Off while not expected; Fresh while its last list is
// at most 10 s old; Waiting for a first list up to 10 s after it was armed; else Stale.
enum class PollState : std::uint8_t { Off, Waiting, Fresh, Stale };
PollState poll_state(const GuestListWatch& watch, bool expected, Clock::time_point now);

// A headline and its detail.
struct RoomWarning {
    std::string text;
    std::string explanation;
};

// Both polls at once: their states and the problem to show, the show room's first.
struct GuestRoomStatus {
    std::optional<RoomWarning> problem;
    PollState room = PollState::Off;
    PollState waiting = PollState::Off;
};
GuestRoomStatus guest_room_status(const GuestListWatches& watches, Clock::time_point now, bool room_expected,
                                  bool waiting_expected);

}  // namespace app
