// The room's two director pages once started: what their seat checks found (another copy of a
// page keeps or gives up its seat), and their app-mode browser windows given up when the
// browser has gone or the page's guest list went stale, the page then running hidden in OBS again.
#include "app/guests/room_pages.h"

#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/guest_list_watch.h"
#include "app/guests/room_life.h"

#include "diagnostics/log.h"
#include "obs/ui_event.h"
#include "vdo_ninja/guest_api.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Any name other than the waiting page's reads "Director", an unknown one included. The texts
// shown to the operator and the log lines both use these labels.
const char* page_label(const std::string& page) {
    return page == app::waiting_director_page ? "Waiting Room" : "Director";
}

// The page's guest list has given no good answer for more than 10 seconds while it is watched.
bool list_gone_stale(const app::GuestListWatch& watch, app::Clock::time_point now) {
    // Until the first answer the time counts from the start of the watch, so a list that never
    // answered goes stale too. With neither time set it is not stale, and at exactly 10 s it is
    // still good.
    const auto since = watch.health.last_answer ? watch.health.last_answer : watch.started_at;
    return since && now - *since > 10s;
}

}  // namespace

namespace app {

SeatCheck seat_check_of(obs::SeatOutcome outcome, std::optional<std::uint64_t> cleared_after_ms) {
    switch (outcome) {
        case obs::SeatOutcome::NobodyHeld: return {SeatCheck::Kind::Free, {}};
        case obs::SeatOutcome::Cleared:
            // A missing time counts as 0 ms, so a freed seat is still reported as freed.
            return {SeatCheck::Kind::Freed, std::chrono::milliseconds(cleared_after_ms.value_or(0))};
        case obs::SeatOutcome::TimedOut: return {SeatCheck::Kind::StillHeld, {}};
        case obs::SeatOutcome::Unreachable:
        // Neither outcome tells who holds the seat, so both leave the switch and end as
        // Unanswered.
        case obs::SeatOutcome::PassRefused: break;
    }
    return {SeatCheck::Kind::Unanswered, {}};
}

std::vector<obs::DirectorPage> room_director_pages(const settings::AppSettings& settings) {
    std::vector<obs::DirectorPage> pages;
    const auto& room = settings.vdo_ninja_room;
    if (!room) return pages;
    auto add = [&](const char* page, const std::string& name, const std::optional<std::string>& key) {
        // Each page is judged on its own key: with only the waiting key missing, the show room's
        // page is still returned.
        if (!key || key->empty()) return;
        // The name and key become part of the link, so both are checked before it is built.
        if (!vdo_ninja::is_safe_id(name) || !vdo_ninja::is_safe_id(*key)) return;
        pages.push_back({page, vdo_ninja::director_link(name, settings.vdo_ninja_room_password, *key)});
    };
    add(director_page, *room, settings.vdo_ninja_api_id);
    // The waiting room is a room of its own, named after the show's: "show0412" gives
    // "show0412_waiting". It shares the password but has its own key.
    add(waiting_director_page, *room + "_waiting", settings.vdo_ninja_waiting_api_id);
    return pages;
}

obs::GuestSeatService room_seat_service() {
    obs::GuestSeatService service;
    // True only on a definite NoDirector. Every other answer gives false, so a doubtful seat is
    // not taken for a free one.
    service.nobody_holds_seat = [](const std::string& api_id) {
        return vdo_ninja::guest_list_state(api_id) == vdo_ninja::RoomAnswer::NoDirector;
    };
    service.hang_up_all = [](const std::string& api_id, std::chrono::milliseconds limit) {
        const auto outcome = vdo_ninja::hang_up_all(api_id, limit);
        using Kind = vdo_ninja::HangUpOutcome::Kind;
        switch (outcome.kind) {
            case Kind::Emptied: return std::pair{obs::SeatOutcome::Cleared, outcome.elapsed};
            case Kind::NoDirector: return std::pair{obs::SeatOutcome::NobodyHeld, outcome.elapsed};
            case Kind::TimedOut: return std::pair{obs::SeatOutcome::TimedOut, outcome.elapsed};
            case Kind::Unreachable: break;
        }
        // Reached by Unreachable, which keeps the elapsed time like the other outcomes.
        return std::pair{obs::SeatOutcome::Unreachable, outcome.elapsed};
    };
    return service;
}

}  // namespace app

void app::GuestDesk::take_room_seat_check(const obs::ui_event::RoomSeatCheck& check) {
    auto& life = room_life();
    life.pending_seat_checks.erase(check.page);
    // Read from the raw outcome, because the SeatCheck made below folds a refused pass and an
    // unreached server into one kind. A timed-out seat still counts as "ok" here.
    life.guest_pass = check.outcome == obs::SeatOutcome::PassRefused  ? "denied"
                      : check.outcome == obs::SeatOutcome::Unreachable ? "server not reached"
                                                                       : "ok";
    handle_room_seat_result(check.page, app::seat_check_of(check.outcome, check.cleared_after_ms));
}

void app::GuestDesk::handle_room_seat_result(const std::string& page, const app::SeatCheck& check) {
    auto& life = room_life();
    const char* label = page_label(page);
    // The seat was Korvane's own when it closed the page's window or took its hidden copy out of
    // OBS ("Open") just before: that copy leaves the room a few seconds after it ends.
    const auto just_ended = [&](const std::map<std::string, app::Clock::time_point>& when) {
        const auto at = when.find(page);
        return at != when.end() && context_.now() - at->second < 10s;
    };
    // Decides only how a freed seat is told: a log line for Korvane's own copy, a message to the
    // operator for a stranger's.
    const bool own_copy = just_ended(life.page_browsers_closed_at) || just_ended(life.page_removed_at);
    using Kind = app::SeatCheck::Kind;
    // Returns before the room's start time is renewed, and the page stays marked as held until a
    // later check gives another result.
    if (check.kind == Kind::StillHeld) {
        life.pages_held_elsewhere.insert(page);
        context_.say(fmt::format("Another copy of the {} page is open somewhere and did not close: close that tab or window, "
                        "then Stop and Start the guest room.",
                        label));
        return;
    }
    life.pages_held_elsewhere.erase(page);
    // Renews the start time only while the room runs. Without the test, an answer arriving after a
    // stop would set started_at and so mark the room as running again.
    if (life.started_at) note_room_running();
    const double seconds = std::chrono::duration<double>(check.after).count();
    switch (check.kind) {
        case Kind::Free: diagnostics::log(fmt::format("[room] {}: nobody held its seat.", label)); break;
        case Kind::Freed:
            if (own_copy)
                diagnostics::log(fmt::format("[room] {}: Korvane's other copy left its seat after {:.1f} s.", label, seconds));
            else
                context_.say(fmt::format("Another copy of the {} page was open somewhere (a browser tab or window, perhaps on "
                                "another computer): Korvane closed it, {} s.",
                                label, static_cast<long long>(std::ceil(seconds))));
            // Rounded up to whole seconds for the operator: 2300 ms reads "3 s", where the log
            // line above would say "2.3 s".
            break;
        case Kind::Unanswered:
            diagnostics::log(fmt::format("[room] {}: the guest service could not be asked about its seat.", label));
            break;
        // Already returned above; listed so that the switch names every kind.
        case Kind::StillHeld: break;
    }
}

void app::GuestDesk::director_browsers_upkeep() {
    auto& life = room_life();
    if (life.browsers.empty()) return;
    vdo_ninja::PageStaleness stale;
    // The lists are judged only while the room runs, so a stopped room's old answers do not count
    // as stale.
    if (guest_lists_ && guest_room_running()) {
        stale.director = list_gone_stale(guest_lists_->room, context_.now());
        stale.waiting = list_gone_stale(guest_lists_->waiting, context_.now());
    }
    std::vector<std::string> closed;
    // The call decides for each browser whether it stays and collects in `closed` the pages whose
    // window was given up; the rest of this method works from that list.
    std::erase_if(life.browsers, [&](vdo_ninja::AppBrowser& browser) {
        return !vdo_ninja::keep_director_browser(browser, stale, closed, context_.now(),
                                                 [](const std::filesystem::path& profile, pid_t pid) {
                                                     app::close_browser_off_frame(profile, pid);
                                                 });
    });
    if (closed.empty()) return;
    for (const auto& page : closed) {
        // This time lets handle_room_seat_result recognise the window as Korvane's own copy if the
        // seat check answers within 10 s.
        life.page_browsers_closed_at[page] = context_.now();
        context_.say(fmt::format("The {} window closed, so it runs hidden again.", page_label(page)));
    }
    // The closed pages run hidden in OBS again.
    auto pages = app::room_director_pages(settings());
    // Keeps only the pages just closed, so the other director page is not opened a second time.
    std::erase_if(pages, [&](const obs::DirectorPage& page) {
        return std::find(closed.begin(), closed.end(), page.input) == closed.end();
    });
    auto* handle = context_.obs_control().handle();
    // Leaves before any check is marked pending, since without an OBS handle no page is opened and
    // no answer would clear the mark.
    if (pages.empty() || !handle) return;
    // Must come before the call below, which moves `pages` away. take_room_seat_check erases each
    // entry when its result arrives.
    for (const auto& page : pages) life.pending_seat_checks[page.input] = context_.now();
    obs::open_director_pages(*handle, app::room_seat_service(), std::move(pages));
}
