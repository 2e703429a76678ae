/*
 * Hides the private OBS's windows while it starts, then its dialogs for as long as it runs, on one
 * detached thread per launch. hide_watchdog runs the two stages in turn over one desktop
 * connection: run_watchdog polls at a short tick, keep_dialogs_hidden sleeps until something wakes
 * it. The rest of the program steers that thread through atomic flags, with HidingAgain to wake it
 * when hiding resumes, and collects the hidden dialogs' titles from a list under a mutex. Show OBS
 * sets its flag before it raises any window, so that the two don't work against each other.
 */
#include "private_obs/watchdog.h"

#include "private_obs/hiding_again.h"
#include "private_obs/obs_log.h"
#include "private_obs/process.h"
#include "private_obs/websocket_config.h"
#include "process/process_end.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <optional>
#include <thread>

namespace private_obs {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since the start, so a probe answered 1.25 s in reads "1250 ms"; an event that
// didn't happen reads "never".
std::string time_text(std::optional<Clock::time_point> when, Clock::time_point started) {
    if (!when) return "never";
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*when - started).count();
    return std::to_string(ms < 0 ? 0 : ms) + " ms";
}

}  // namespace

bool port_answers(std::uint16_t port, std::chrono::milliseconds limit) {
    // Non-blocking, so that connect returns at once and the poll below sets the time limit.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) == 1) {
            // A refused connection makes the socket writable too, so POLLOUT alone proves nothing;
            // SO_ERROR is 0 only when the connection was made.
            int error = 0;
            socklen_t length = sizeof error;
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return connected;
}

std::string run_watchdog(pid_t pid, std::uint16_t port, Desktop& desktop, const WatchdogTiming& timing) {
    const auto started = Clock::now();
    auto last_probe = started;
    std::optional<Clock::time_point> app_seen, ws_answered, last_hidden;
    std::uint32_t hidden_count = 0;
    // Stands when the loop runs out by its own condition; each earlier way out sets its own
    // reason.
    std::string reason = "after 2 minutes";
    const process::ProcessEnd obs_end(pid);
    while (Clock::now() - started < timing.total) {
        // Looked at before hiding, so a click ends the run without another hide on that pass.
        if (show_obs_clicked.load(std::memory_order_relaxed)) {
            reason = "Show OBS clicked";
            break;
        }
        bool alive = !obs_end.ended();
        // Without a window system to look at, the process itself stands for its windows.
        auto look = desktop.sees_windows() ? desktop.hide_windows(pid) : Desktop::HideOutcome{alive, true, {}};
        for (const auto& title : look.dialogs) note_hidden_dialog(title);
        // An ended process stops the run at once if its windows are still found. With none found,
        // the run goes on until not_found_limit: by default, an OBS that ends at 1 s without a
        // window is reported at about 10 s.
        if (look.found) {
            auto now = Clock::now();
            if (!app_seen) app_seen = now;
            // Counts the passes that found something still showing, not the windows.
            if (!look.was_hidden) ++hidden_count, last_hidden = now;
            if (!alive) {
                reason = "OBS ended";
                break;
            }
        } else if (!alive && Clock::now() - started >= timing.not_found_limit) {
            reason = "OBS ended";
            break;
        }
        // The time runs from the first answer and the port isn't probed again: with the defaults,
        // an answer at 3,000 ms ends the run at about 8,000 ms.
        if (ws_answered) {
            if (Clock::now() - *ws_answered >= timing.answered_for) {
                reason = "its WebSocket had answered for 5 s";
                break;
            }
        } else if (Clock::now() - last_probe >= timing.probe_every) {
            // Taken before the probe, so the interval runs from start to start, however long the
            // probe itself takes.
            last_probe = Clock::now();
            if (port_answers(port, timing.probe_limit)) ws_answered = Clock::now();
        }
        std::this_thread::sleep_for(timing.tick);
        if (Clock::now() - started >= timing.total) {
            reason = "after 2 minutes";
            break;
        }
    }
    return "kept out of sight until " + reason + ": an app at " + time_text(app_seen, started) +
           ", WebSocket answered at " + time_text(ws_answered, started) + ", hidden " + std::to_string(hidden_count) +
           " times (last at " + time_text(last_hidden, started) + ")";
}

void keep_dialogs_hidden(pid_t pid, Desktop& desktop, const std::function<bool()>& go_on,
                         const std::function<bool()>& hiding, std::optional<std::chrono::milliseconds> every,
                         std::span<const int> wakes, const std::function<void(const std::string&)>& hidden) {
    // The windows are gone through when one was mapped and once more a little later (a window
    // manager may map its frame before the window inside it), when hiding begins again, and now
    // and then in case the desktop missed one (a frame kept mapped while its window comes and
    // goes); the rest of the time the watch sleeps and nothing is asked of the X server.
    constexpr auto look_again_after = std::chrono::milliseconds(500);
    constexpr auto look_anyway_every = std::chrono::seconds(30);
    bool look = true;  // the dialogs already up when the watch begins
    bool was_hiding = false;
    auto looked_at = Clock::now();
    std::optional<Clock::time_point> look_again_at;
    // The desktop stops seeing windows when its X server goes: OBS may outlive the session's.
    while (desktop.sees_windows() && go_on()) {
        // Asked once per pass and remembered, so that the same answer decides the look, the change
        // from not hiding to hiding, and the length of the sleep.
        const bool now_hiding = hiding();
        const auto now = Clock::now();
        const bool again = look_again_at && now >= *look_again_at;
        // Each new map pushes the second look back: maps at 0 and 300 ms give looks at 0, 300 and
        // 800 ms. Once that second look is due it is cleared, or the wait below would have no time
        // left on every pass.
        if (look) look_again_at = now + look_again_after;
        else if (again) look_again_at.reset();
        if (now_hiding && (look || again || !was_hiding || now - looked_at >= look_anyway_every)) {
            looked_at = now;
            for (const auto& title : desktop.hide_dialogs(pid)) hidden(title);
        }
        was_hiding = now_hiding;
        auto limit = every;
        if (now_hiding) {
            auto wake_at = looked_at + look_anyway_every;
            if (look_again_at) wake_at = std::min(wake_at, *look_again_at);
            // Rounded up, since 0.4 ms cut to 0 would wake the loop before the deadline and spin
            // it; a deadline already past gives 0.
            const auto left = std::max(std::chrono::milliseconds(0),
                                       std::chrono::ceil<std::chrono::milliseconds>(wake_at - Clock::now()));
            // The shorter of the two bounds holds: 250 ms from `every` and 500 ms left give 250.
            // While not hiding, `every` alone applies, and without it only a mapped window or a
            // wake ends the sleep.
            limit = limit ? std::min(*limit, left) : left;
        }
        look = desktop.wait_for_mapped_window(limit, wakes);
    }
}

namespace {
std::atomic<int> running_watchdogs{0};
std::atomic<int> starting_watchdogs{0};
std::atomic<bool> dialogs_wanted{false};
// Where OBS's end or hiding begun again can't be waited for, they are looked at four times a second.
constexpr std::chrono::milliseconds dialogs_every_without_wakes{250};
}  // namespace

void hide_watchdog(pid_t pid, std::uint16_t port) {
    auto desktop = open_desktop();
    log(run_watchdog(pid, port, *desktop));
    // The start-up stage ends here, while running_watchdogs still counts this thread.
    starting_watchdogs.fetch_sub(1);
    if (!desktop->sees_windows()) return;
    // The watch sleeps until a window is mapped, OBS ends or hiding begins again.
    const process::ProcessEnd obs_end(pid);
    const HidingAgain again;
    const int wakes[] = {obs_end.ready_fd(), again.ready_fd()};
    keep_dialogs_hidden(
        pid, *desktop, [&obs_end] { return !obs_end.ended(); },
        [&again] {
            // Taken before the flags are read: if hiding begins again in between, the wake is
            // ready once more and brings another pass.
            again.take();
            return !show_obs_clicked.load(std::memory_order_relaxed) && !dialogs_wanted.load(std::memory_order_relaxed);
        },
        obs_end.ready_fd() < 0 || again.ready_fd() < 0 ? std::optional(dialogs_every_without_wakes) : std::nullopt,
        wakes, note_hidden_dialog);
}

void start_hide_watchdog(pid_t pid, std::uint16_t port) {
    // Counted before the thread exists, so a caller never sees none while one is starting.
    running_watchdogs.fetch_add(1);
    starting_watchdogs.fetch_add(1);
    // A window asked for in an earlier OBS run doesn't keep this one's dialogs showing.
    dialogs_wanted.store(false, std::memory_order_relaxed);
    std::thread([pid, port] {
        ::pthread_setname_np(::pthread_self(), "obs-watchdog");
        hide_watchdog(pid, port);
        // Only after hide_watchdog has returned, and with it given up its desktop, so a count of
        // none means no display connection is left here.
        running_watchdogs.fetch_sub(1);
    }).detach();
}

int watchdogs_running() { return running_watchdogs.load(); }

int startup_watchdogs_running() { return starting_watchdogs.load(); }

void let_obs_dialogs_show() { dialogs_wanted.store(true, std::memory_order_relaxed); }

// The flags are cleared before the watchdogs are told, so a woken one finds hiding wanted.
void obs_out_of_sight_again() {
    show_obs_clicked.store(false, std::memory_order_relaxed);
    dialogs_wanted.store(false, std::memory_order_relaxed);
    HidingAgain::tell_all();
}

namespace {
std::mutex dialogs_lock;
std::vector<std::string> hidden_dialogs;  // under dialogs_lock
}  // namespace

// Called from the watchdog's thread while take_hidden_dialogs may run on another, hence the lock
// around the list. A dialog without a title is logged in other words but still kept, as an empty
// string.
void note_hidden_dialog(const std::string& title) {
    log(title.empty() ? std::string("a window of its own kept out of sight") : "its window \"" + title + "\" kept out of sight");
    std::lock_guard hold(dialogs_lock);
    // Bounded: a frame that never reads them keeps the newest.
    if (hidden_dialogs.size() >= 16) hidden_dialogs.erase(hidden_dialogs.begin());
    hidden_dialogs.push_back(title);
}

std::vector<std::string> take_hidden_dialogs() {
    std::lock_guard hold(dialogs_lock);
    return std::exchange(hidden_dialogs, {});
}

// The flag is set even when no process is found, and before the windows are shown; set later, a
// watchdog could hide them again in between.
void show_obs() {
    show_obs_clicked.store(true, std::memory_order_relaxed);
    auto pid = running_pid();
    if (!pid) return;
    log("shown (Show OBS), process " + std::to_string(*pid));
    open_desktop()->show_windows(*pid);
}

void open_obs_app() { show_obs(); }

nlohmann::json main_window_request_data() { return {{"show", true}}; }

// Only a boolean true is success; 1 or "true" is not. {"ok": false, "error": "busy"} fails with
// "busy", and a reply that isn't an object, or has no error text, with "no reason".
korvane::Result<void> main_window_reply_outcome(const nlohmann::json& reply) {
    if (reply.is_object()) {
        auto ok = reply.find("ok");
        if (ok != reply.end() && ok->is_boolean() && ok->get<bool>()) return {};
        auto error = reply.find("error");
        if (error != reply.end() && error->is_string()) return korvane::fail(error->get<std::string>());
    }
    return korvane::fail("no reason");
}

korvane::Result<void> show_main_window_via_plugin(const MainWindowRequest& request) {
    auto settings = strict_connection_settings();
    if (!settings) return korvane::fail(settings.error());
    // Calling an empty std::function would throw, so it is turned into a failure first.
    if (!request) return korvane::fail("no obs-websocket client to ask with");
    auto reply = request(settings->port, settings->password);
    if (!reply) return korvane::fail(reply.error());
    return main_window_reply_outcome(*reply);
}

// The windows are raised on the caller's thread, while the exchange, which may wait seconds, gets
// its own. The request is moved into that thread because it can outlive the caller.
void show_obs_not_connected(MainWindowRequest request) {
    show_obs();
    std::thread([request = std::move(request)] {
        auto outcome = show_main_window_via_plugin(request);
        if (outcome) log("main window shown by the plugin (Show OBS, not connected)");
        else log("main window not shown by the plugin (" + outcome.error() + "); the app brought forward only");
    }).detach();
}

}  // namespace private_obs
