// The pages' states and the room's warning, as the Guests tab shows them.
#include "app/guests/room_health.h"

#include "vdo_ninja/guest_api.h"

#include <chrono>

using namespace std::chrono_literals;

namespace app {

PageState page_state(const GuestListWatch& watch, bool set_up, Clock::time_point now) {
    if (!set_up) return PageState::NotSetUp;
    const auto& last = watch.health.last_answer;
    if (last && now - *last <= 10s) return PageState::Answering;
    if (!last && (!watch.started_at || now - *watch.started_at < 10s)) return PageState::Waiting;
    return PageState::NotAnswering;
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
        case PageState::NotAnswering: break;
    }
    return {"●", rgb(243, 139, 168), "Not answering. Start guest room, on the Guests tab, runs it again."};
}

std::optional<RoomWarning> room_warning(const GuestListWatch& watch, Clock::time_point now) {
    const auto& error = watch.health.last_error;
    if (!error) return std::nullopt;
    const auto failing = std::chrono::duration_cast<std::chrono::seconds>(now - watch.health.failing_since);
    return RoomWarning{vdo_ninja::room_unreachable_text(*error, std::chrono::duration<float>(failing.count())),
                       vdo_ninja::guest_list_status_text(*error)};
}

}  // namespace app
