#pragma once
// The room pages' seat checks as the App reports them: before a page is made in OBS, the guest
// service is asked to free the page's seat from any other copy of the page.
#include "obs/guest_sources.h"
#include "obs/ui_event.h"
#include "settings/app_settings.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace app {

struct SeatCheck {
    enum class Kind : std::uint8_t {
        Free,        // nobody held the seat
        Freed,       // another copy held it and let go after `after`
        StillHeld,   // another copy still holds it
        Unanswered,  // the guest service gave no answer about the seat
    };
    Kind kind = Kind::Unanswered;
    std::chrono::milliseconds after{0};
    bool operator==(const SeatCheck&) const = default;
};

// What the page-opening work's outcome says about the seat. A refused guest pass says nothing
// about it.
SeatCheck seat_check_of(obs::SeatOutcome outcome, std::optional<std::uint64_t> cleared_after_ms);

// The room's two pages with their director links, the show room's first; a page without a
// room, a key or a safe link is left out.
std::vector<obs::DirectorPage> room_director_pages(const settings::AppSettings& settings);
// The guest service's answers to the pages' seat questions, asked on OBS's blocking pool.
obs::GuestSeatService room_seat_service();

}  // namespace app
