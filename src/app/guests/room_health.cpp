// The pages' states and the room's warning, as the Guests tab shows them.
#include "app/guests/room_health.h"

#include "vdo_ninja/guest_api.h"

#include <fmt/format.h>

#include <chrono>

using namespace std::chrono_literals;

namespace app {

// Once a list has come, only its age counts: one 10 s old is Fresh, one 12 s old is Stale,
// whenever the poll was started. Before the first list the same 10 s run from started_at, and a
// poll without a start time stays Waiting.
PollState poll_state(const GuestListWatch& watch, bool expected, Clock::time_point now) {
    if (!expected) return PollState::Off;
    if (const auto& last = watch.health.last_answer) return now - *last <= 10s ? PollState::Fresh : PollState::Stale;
    return !watch.started_at || now - *watch.started_at <= 10s ? PollState::Waiting : PollState::Stale;
}

// The poll is asked for as expected, since set_up was settled just above. Off therefore cannot
// come back, and the default case means Stale.
PageState page_state(const GuestListWatch& watch, bool set_up, Clock::time_point now) {
    if (!set_up) return PageState::NotSetUp;
    switch (poll_state(watch, true, now)) {
        case PollState::Fresh: return PageState::Answering;
        case PollState::Waiting: return PageState::Waiting;
        default: return PageState::NotAnswering;
    }
}

PageLook page_look(PageState state, bool has_window) {
    auto rgb = [](int r, int g, int b) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    switch (state) {
        case PageState::NotSetUp: return {"○", rgb(110, 112, 134), "Not set up yet."};
        case PageState::Waiting:
            return {"◍", rgb(249, 226, 175), "Waiting for the guest service to answer — give it a few seconds."};
        case PageState::Answering:
            return {"●", rgb(166, 227, 161),
                    has_window ? "Answering, from its own window." : "Running hidden in OBS, and answering."};
        // Leaves the switch for the return below it, so every path gives a look. The symbol there
        // is the same as for an answering page; colour and hover tell them apart.
        case PageState::NotAnswering: break;
    }
    return {"●", rgb(243, 139, 168), "Not answering. Start guest room, on the Guests tab, runs it again."};
}

GuestRoomStatus guest_room_status(const GuestListWatches& watches, Clock::time_point now, bool room_expected,
                                  bool waiting_expected) {
    GuestRoomStatus status{std::nullopt, poll_state(watches.room, room_expected, now),
                           poll_state(watches.waiting, waiting_expected, now)};
    // Call it only once an error is known, as both branches below do; it does not check
    // failing_since itself.
    const auto failing = [&](const GuestListWatch& watch) {
        return std::chrono::duration<float>(now - watch.health.failing_since);
    };
    // Both conditions are needed. An error while the last list is 4 s old gives no warning yet,
    // and neither does a stale poll without an error. When both rooms fail, only the show room's
    // problem is kept.
    if (const auto& error = watches.room.health.last_error; status.room == PollState::Stale && error) {
        status.problem = RoomWarning{vdo_ninja::room_unreachable_text(*error, failing(watches.room)),
                                     vdo_ninja::guest_list_status_text(*error)};
    } else if (const auto& waiting = watches.waiting.health.last_error; status.waiting == PollState::Stale && waiting) {
        status.problem = RoomWarning{
            fmt::format("⚠ The waiting room isn't updating ({:.0f}s) — guests may be waiting without appearing here.",
                        failing(watches.waiting).count()),
            vdo_ninja::guest_list_status_text(*waiting)};
    }
    return status;
}

}  // namespace app
