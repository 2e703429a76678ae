#pragma once
// The connection task: one press of "Connect to OBS" (or one automatic connect) turned into an
// OBS that Korvane can drive. For this machine it starts the private OBS when it isn't running
// (after the crash check, the sentinel clean-up, the profile preparation, the saved-scenes tidy
// and the companion plugin's installation), connects and identifies with patient retries, runs
// the session set-up under its time limits and the post-connect steps, and ends with the client
// in the slot and UiEvent::Connected, or earlier with exactly one UiEvent::Disconnected.
#include "base/result.h"
#include "obs/connection_cells.h"
#include "obs/scene_assignment.h"
#include "obs/ui_event.h"
#include "obsws/error.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

struct WebsocketAccess {
    std::uint16_t port = 0;
    std::string password;
    bool operator==(const WebsocketAccess&) const = default;
};

// A crash of OBS's last run.
struct CrashFinding {
    std::string notice;
    bool stop_restarting = false;
    // Its log was examined before: the operator has had this notice already.
    bool already_told = false;
};

// Who answers on the private OBS's WebSocket port before Korvane identifies there.
enum class PortCheck {
    Ours,          // the running private OBS listens on it
    NotListening,  // nobody yet: OBS is still starting
    Taken,         // another program listens on it
    ListenFailed,  // OBS's log says its server couldn't listen
    Unknown,       // can't be told here: connect as ever
};

// The private OBS as the task sees it. Each call blocks on files or processes and runs on the
// blocking pool; a call that throws counts as one that ended without a result.
struct LocalObs {
    // Holds the private OBS's launch lock from the running check through the launch, so that no
    // other connection (of this or another Korvane) launches a second OBS on the same folder;
    // none when the lock can't be had.
    std::function<std::shared_ptr<void>()> lock;
    std::function<bool()> is_running;
    // none: no configuration, or the server is off
    std::function<korvane::Result<std::optional<WebsocketAccess>>()> read_websocket_config;
    std::function<std::optional<CrashFinding>()> check_crash;
    std::function<void()> clear_sentinels;
    std::function<korvane::Result<WebsocketAccess>()> prepare_profile;
    std::function<korvane::Result<std::size_t>(const std::vector<std::string>&)> tidy_saved_scenes;
    // Installs the carried companion plugin when OBS's copy is missing or differs: true when it
    // installed, false when nothing was to do.
    std::function<korvane::Result<bool>()> install_plugin;
    std::function<korvane::Result<void>(std::uint16_t port)> launch;
    std::function<PortCheck(std::uint16_t port)> check_port;
    // Quits the private OBS and waits until it has ended: false when it still runs.
    std::function<bool()> quit;
    // Told once the client is identified: an OBS that crashes after a while connected crashed
    // mid-show, not while starting.
    std::function<void()> note_connected;
    std::function<void(const std::string&)> log;
};

struct ConnectTiming {
    std::chrono::milliseconds pause{750};
    // How often a pause looks whether OBS's server has begun to listen.
    std::chrono::milliseconds listen_poll{10};
    std::chrono::milliseconds phase1_mark{8'000};
    std::chrono::milliseconds start_limit{30'000};
    std::chrono::milliseconds answer_limit{180'000};
    std::chrono::milliseconds first_setup_wait{6'000};
    std::chrono::milliseconds further_setup_wait{174'000};
    std::chrono::milliseconds connect_timeout{30'000};
    std::chrono::milliseconds handshake_timeout{5'000};
};

struct ConnectionTaskInputs {
    UiEventSender events;
    std::string host;
    std::uint16_t port = 0;
    std::string password;
    std::vector<std::string> show_input_names;
    // The open show's input names as the user interface keeps them while the connection runs
    // (it may open, change or delete shots meanwhile); none: `show_input_names` as given.
    Shared<std::vector<std::string>> show_inputs_now;
    ConnectionCells cells;
    LocalObs local;
    // Where file and process work runs (the runtime's blocking pool).
    boost::asio::any_io_executor blocking;
    ConnectTiming timing{};
    SceneTiming scene_timing{};
    // The operator's own Connect: it launches OBS even while the crash loop holds automatic
    // relaunches back.
    bool operator_asked = false;
};

// Exactly "localhost", "127.0.0.1" or "::1": only then is OBS this machine's private OBS.
bool is_local_host(std::string_view host);
// The WebSocket address of a host and port, an IPv6 literal in brackets.
std::string websocket_address(std::string_view host, std::uint16_t port);

boost::asio::awaitable<void> connection_task(ConnectionTaskInputs inputs);

// Starts the connection task on `executor` unless one is running in this process (one at a
// time: two would launch two private OBS on one configuration); false when one was already
// running and nothing was started.
bool start_connection_task(const boost::asio::any_io_executor& executor, ConnectionTaskInputs inputs);
bool connection_task_running();

// How long the user interface waits before its next automatic connect after a failed one:
// 3, 5 and 8 s for the first three attempts (counted from 1), 15 s from the fourth on.
std::chrono::seconds reconnect_delay(int attempt);

// What the user interface hands to a connect: the connection form's host, port and password
// (the password from the credential store) and the OBS input names of the open show.
struct ConnectRequest {
    std::string host;
    std::uint16_t port = 0;
    std::string password;
    std::vector<std::string> show_input_names;
    bool operator_asked = false;
    Shared<std::vector<std::string>> show_inputs_now;  // none: `show_input_names`
};

// The handle's connect: starts the connection task on its runtime with its cells, its UiEvent
// channel and its blocking pool; false when a connection task is running already.
bool connect(ObsHandle& handle, ConnectRequest request, LocalObs local);

}  // namespace obs
