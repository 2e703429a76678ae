#pragma once
// Keeping the private OBS out of sight while it starts, and bringing it forward on request.
//
// Each launch starts a watchdog that hides OBS's windows again and again from the moment they
// appear until OBS's WebSocket port has been answering for 5 s, OBS ends, the operator asks to
// see OBS, or two minutes have passed; then it logs one summary line. After that, for as long as
// OBS runs and nobody asked to see it, OBS's own dialogs (a message such as "Failed to connect")
// are kept out of sight too, each one's title kept for the status line.
#include "base/result.h"
#include "private_obs/desktop.h"

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace private_obs {

struct WatchdogTiming {
    std::chrono::milliseconds total{120'000};
    std::chrono::milliseconds not_found_limit{10'000};
    std::chrono::milliseconds answered_for{5'000};
    std::chrono::milliseconds probe_every{500};
    std::chrono::milliseconds probe_limit{100};
    std::chrono::milliseconds tick{20};
};

// Runs one watchdog over `desktop` and answers its summary line
// ("kept out of sight until {}: an app at {}, WebSocket answered at {}, hidden {} times (last at {})").
std::string run_watchdog(pid_t pid, std::uint16_t port, Desktop& desktop, const WatchdogTiming& timing = {});
// While `go_on` says so, hides the process's dialogs that show while `hiding` says so: looked
// for as the watch begins, whenever a window is mapped, when hiding begins again and every half
// minute; each hidden dialog's title goes to `hidden`. Between looks the watch sleeps: `go_on`
// and `hiding` are asked when it wakes, at a window's map, when one of `wakes` reads ready, and at
// least every `every` (none: no such bound). A wake that stays ready must be taken by `hiding`
// or end the watch through `go_on` (OBS's pidfd).
void keep_dialogs_hidden(pid_t pid, Desktop& desktop, const std::function<bool()>& go_on,
                         const std::function<bool()>& hiding, std::optional<std::chrono::milliseconds> every,
                         std::span<const int> wakes, const std::function<void(const std::string&)>& hidden);
// The watchdog thread's body: run_watchdog on the user's desktop, the summary to the log, then
// keep_dialogs_hidden until OBS ends, hiding while OBS is out of sight (not after Show OBS, nor
// once a window of OBS's was asked for, until OBS is put out of sight again).
void hide_watchdog(pid_t pid, std::uint16_t port);
// Starts hide_watchdog on a thread of its own.
void start_hide_watchdog(pid_t pid, std::uint16_t port);
// How many watchdog threads still hold their connection to the display. Whoever takes the
// display away (a test's X server) waits for none: Xlib ends the process when its server goes.
int watchdogs_running();
// How many of them are still hiding every window of a starting OBS (its projectors too).
int startup_watchdogs_running();

// A dialog of OBS's kept out of sight: logged, and kept for take_hidden_dialogs.
void note_hidden_dialog(const std::string& title);
// The operator asked OBS for a window of its own (a source's properties): OBS's dialogs are no
// longer hidden while this OBS runs.
void let_obs_dialogs_show();
// Korvane put OBS's window out of sight again: its dialogs are hidden again too.
void obs_out_of_sight_again();
// The titles of OBS's dialogs kept out of sight since the last call, oldest first.
std::vector<std::string> take_hidden_dialogs();

// Whether something accepts a TCP connection on 127.0.0.1:port within the limit.
bool port_answers(std::uint16_t port, std::chrono::milliseconds limit);

// Stops the watchdogs' hiding and brings Korvane's OBS to the front ("shown (Show OBS),
// process {}" in the log); nothing when it isn't running.
void show_obs();
// What the rest of the application calls to bring OBS up.
void open_obs_app();

// The one-off obs-websocket exchange of "Show OBS" while Korvane is not connected: connect to
// 127.0.0.1:port with the password (3 s limit, no event subscriptions), send
// CallVendorRequest to vendor "korvane", request type "main_window", data {"show": true}, wait
// at most 3 s for the answer, disconnect. Answers the reply's responseData, or a failure:
// "no connection on port {}: {}", "no answer in 3 s", or the client's error text.
// The obs-websocket client provides it; this module holds no client of its own.
using MainWindowRequest =
    std::function<korvane::Result<nlohmann::json>(std::uint16_t port, const std::string& password)>;

inline constexpr const char* companion_vendor = "korvane";
inline constexpr const char* main_window_request_type = "main_window";
nlohmann::json main_window_request_data();

// Success when the reply's "ok" is true; else its "error" text, or "no reason".
korvane::Result<void> main_window_reply_outcome(const nlohmann::json& reply);

// Reads the port and password from OBS's obs-websocket settings (strictly) and runs the request.
korvane::Result<void> show_main_window_via_plugin(const MainWindowRequest& request);

// "🖥 Show OBS" while not connected: show_obs now, then the plugin request on a thread of its
// own, whose outcome goes to the log. Returns at once.
void show_obs_not_connected(MainWindowRequest request);

}  // namespace private_obs
