// A director page in a window of its own, for the room's director controls. "Open" takes the
// page's hidden copy out of OBS, frees its seat in the room, then starts an app-mode browser on
// it; "Hide" ends that browser and runs the page hidden in OBS again. Ending a browser and the
// seat check wait, so they run on threads of their own.
#include "app/guests/guest_desk.h"
#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/guests/room_life.h"
#include "app/guests/room_pages.h"

#include "diagnostics/log.h"
#include "app/ui/open_link.h"
#include "vdo_ninja/app_browser.h"
#include "vdo_ninja/guest_api.h"
#include "vdo_ninja/links.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

const char* window_page_label(std::string_view page) {
    return page == app::waiting_director_page ? "Waiting Room" : "Director";
}

// The page's key: the `api` value of its director link.
std::optional<std::string> link_api_key(const std::string& link) {
    // In "room=a&api=K7&x" the match is at 7 and the next & at 13, so the key is the 13 - 7 - 4 =
    // 2 characters from 11: "K7". If the key comes last, there is no & and the rest of the link is
    // taken.
    const auto at = link.find("api=");
    if (at == std::string::npos) return std::nullopt;
    const auto end = link.find('&', at);
    return link.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

}  // namespace

// Does only the first half: it removes the hidden copy and starts the seat check. The window
// itself is opened by director_windows_upkeep when the check's result arrives.
void app::GuestDesk::open_director_window(const std::string& page) {
    auto& life = room_life();
    const bool has_window = std::any_of(life.browsers.begin(), life.browsers.end(),
                                        [&](const vdo_ninja::AppBrowser& b) { return b.page == page; });
    // A second call while the window is open or on its way does nothing, so two threads never work
    // on the same page's browser folder through this path.
    if (has_window || life.opening_pages.contains(page)) return;
    auto pages = app::room_director_pages(settings());
    auto found = std::find_if(pages.begin(), pages.end(), [&](const obs::DirectorPage& p) { return p.input == page; });
    if (found == pages.end()) return;
    if (!life.started_at) note_room_running();
    if (auto* handle = context_.obs_control().handle()) handle->remove_hidden_sources({page});
    life.note_sent("removed: " + page);
    life.page_removed_at[page] = context_.now();
    // Holds the button at "Opening…" and blocks further opens until director_windows_upkeep takes
    // the entry out.
    life.opening_pages[page] = context_.now();
    // The detached thread outlives this call, so it gets copies of all it needs and touches
    // neither this object nor the room's state. Its one way back is the sender.
    std::thread([page, key = link_api_key(found->address), folder = app::director_browser_dir(page),
                 seats = Sender<std::pair<std::string, app::SeatCheck>>(life.window_seats)] {
        // Ends a browser still running on this page's folder before the seat is checked, since it
        // could be the one holding the seat.
        vdo_ninja::close_app_browser(folder);
        app::SeatCheck check;
        if (key) {
            const auto outcome = vdo_ninja::hang_up_all(*key, 8s);
            using Kind = vdo_ninja::HangUpOutcome::Kind;
            if (outcome.kind == Kind::Emptied) check = {app::SeatCheck::Kind::Freed, outcome.elapsed};
            else if (outcome.kind == Kind::NoDirector) check = {app::SeatCheck::Kind::Free, {}};
            else if (outcome.kind == Kind::TimedOut) check = {app::SeatCheck::Kind::StillHeld, {}};
        }
        // Sent in each case, also without a key or with an outcome not listed above, when check
        // keeps its default kind. Without a result the page would stay at "Opening…".
        seats.send({page, check});
    }).detach();
}

void app::GuestDesk::hide_director_window(const std::string& page) {
    auto& life = room_life();
    std::erase_if(life.browsers, [&](vdo_ninja::AppBrowser& browser) {
        if (browser.page != page) return false;
        // A page opened as a tab in the desktop's browser has no launched pair, so the page's
        // usual folder and no process are passed instead.
        app::close_browser_off_frame(browser.launched ? browser.launched->first : app::director_browser_dir(page),
                                     browser.launched ? std::optional(browser.launched->second) : std::nullopt);
        return true;
    });
    life.page_browsers_closed_at[page] = context_.now();
    send_director_pages_to_obs({page});
}

// Runs the named pages hidden in OBS, as far as the settings still yield them; other names are
// ignored.
void app::GuestDesk::send_director_pages_to_obs(const std::vector<std::string>& names) {
    auto pages = app::room_director_pages(settings());
    std::erase_if(pages, [&](const obs::DirectorPage& p) {
        return std::find(names.begin(), names.end(), p.input) == names.end();
    });
    auto* handle = context_.obs_control().handle();
    // Returns before a pending check is noted, so no page is left waiting for a seat result when
    // nothing was sent to OBS.
    if (pages.empty() || !handle) return;
    // Must come before the call below, which moves the list away.
    for (const auto& p : pages) room_life().pending_seat_checks[p.input] = context_.now();
    obs::open_director_pages(*handle, app::room_seat_service(), std::move(pages));
}

// Second half of opening a window: takes the finished seat checks and launches a browser for each
// page whose seat is not still held.
void app::GuestDesk::director_windows_upkeep() {
    auto& life = room_life();
    for (auto& [page, check] : life.window_seats->drain()) {
        // Done before the first continue, so whatever happens next the page gets a usable button
        // again.
        life.opening_pages.erase(page);
        handle_room_seat_result(page, check);
        if (check.kind == app::SeatCheck::Kind::StillHeld) continue;
        // Read again because the room or its keys may have changed while the thread was waiting.
        // The link must fit the current settings, and a page they no longer yield gets no window.
        auto pages = app::room_director_pages(settings());
        auto found = std::find_if(pages.begin(), pages.end(), [&](const obs::DirectorPage& p) { return p.input == page; });
        if (found == pages.end()) continue;
        const auto browser = vdo_ninja::resolve_app_browser(settings().director_browser
                                                                ? std::optional<std::filesystem::path>(*settings().director_browser)
                                                                : std::nullopt);
        if (!browser) {
            // No browser makes app windows here: the desktop's own browser shows the page in a tab.
            if (app::open_web_address(found->address)) {
                // No process of ours to watch: the page shows "Hide" until the operator clicks it.
                vdo_ninja::AppBrowser record;
                record.page = page;
                record.started = context_.now();
                life.browsers.push_back(std::move(record));
                context_.say("Opened in your browser. Close that tab, then click Hide, to run it hidden again.");
            } else {
                context_.set_status("Couldn't open the window: the desktop's browser couldn't be started", true);
                // The hidden copy was taken out when the open began, so after a failure it has to
                // go back, or the page would run nowhere. The failed launch below does the same.
                send_director_pages_to_obs({page});
            }
            continue;
        }
        const auto folder = app::director_browser_dir(page);
        auto launched = vdo_ninja::launch_app_browser(*browser, found->address, folder);
        if (!launched) {
            context_.set_status(fmt::format("Couldn't open the window: {}", launched.error()), true);
            send_director_pages_to_obs({page});
            continue;
        }
        diagnostics::log(fmt::format("[room] {}: its window opened in {}, as a window of its own.",
                                     window_page_label(page), vdo_ninja::browser_display_name(*browser)));
        vdo_ninja::AppBrowser record;
        // Keeps the folder and the process together, as hide_director_window needs both to end
        // this browser.
        record.launched = std::pair{folder, *launched};
        record.page = page;
        record.started = context_.now();
        life.browsers.push_back(std::move(record));
    }
}
