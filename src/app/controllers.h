#pragma once
// What the application object asks of the subsystems around it, each behind a small interface
// so that tests can hand it fakes. Where a subsystem is not part of this build yet, its
// stand-in says so (a log line, a failure) instead of pretending to have done the work.
#include "show_records/live/shot_id.h"
#include "base/result.h"
#include "obs/locked.h"
#include "obs/ui_event.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace private_obs {
struct RestartQuit;
}  // namespace private_obs

namespace obs {
class ObsHandle;
struct LocalObs;
}  // namespace obs

namespace app {

using std::chrono::milliseconds;

// What a connect attempt is started with: the connection form's host, port (already checked)
// and password, the OBS application setting, and the OBS input names of the open show.
struct ConnectForm {
    std::string host;
    std::string port;
    std::string password;
    std::optional<std::string> obs_path;
    std::vector<std::string> show_input_names;
    bool operator_asked = false;  // the operator's own Connect
    // The same names, kept current by the frame while the attempt runs.
    obs::Shared<std::vector<std::string>> show_inputs_now;
};

// News from the OBS side that the frame applies in its event pump.
namespace obs_news {
struct Stage { int phase = 0; };               // 0 starting … 4 connecting
struct Connected {};
struct ConnectFailed { std::string error; bool held_back = false; };
struct ConnectionLost {};
struct Status { std::string text; bool is_error = false; };
struct Outputs { bool streaming = false; bool recording = false; };
// Any other message of the OBS layer, for the part of the window that shows what it carries.
struct Event { obs::UiEvent event; };
}  // namespace obs_news
using ObsNews = std::variant<obs_news::Stage, obs_news::Connected, obs_news::ConnectFailed,
                             obs_news::ConnectionLost, obs_news::Status, obs_news::Outputs, obs_news::Event>;

// The OBS control handle as the application uses it.
class ObsControl {
public:
    virtual ~ObsControl() = default;
    virtual bool is_connected() const = 0;
    // Starts a connect attempt; its stages and outcome come back through take_news.
    virtual void connect(const ConnectForm& form) = 0;
    // Everything reported since the last call, oldest first.
    virtual std::vector<ObsNews> take_news() = 0;
    // Asks the companion plugin to show or hide OBS's main window; does not wait.
    virtual void show_obs_window(bool show) = 0;
    // Exit clean-ups: each blocks until done or its limit has passed; nothing is sent while
    // not connected.
    virtual void release_live_guest_sources(milliseconds limit) = 0;
    // The guests' browser inputs get an empty page; the hidden inputs leave OBS.
    virtual void remove_inputs_blocking(const std::vector<std::string>& guest_inputs,
                                        const std::vector<std::string>& hidden_inputs, milliseconds limit) = 0;
    virtual void stop_media_inputs_blocking(const std::vector<std::string>& names, milliseconds limit) = 0;
    // A guest shot's page pointed at its link, or parked on "about:blank" (no link); through the
    // real handle, nothing without one.
    virtual void set_guest_page(const ShotId& shot, const std::string& input, const std::optional<std::string>& link);
    // The real OBS control handle behind this one; none for stand-ins and fakes.
    virtual obs::ObsHandle* handle() { return nullptr; }
};

// The private OBS process.
class PrivateObs {
public:
    virtual ~PrivateObs() = default;
    // Quits it and waits until it has ended, firmer step by step when it does not quit.
    virtual void quit() = 0;
    // With no connection to tell what it does: asks it first over a connection of its own, and
    // quits it as above only when nothing goes out; otherwise it keeps running.
    virtual void quit_unless_live() = 0;
    // Asks it to quit without waiting, for a restart: `quit->gone` is set once it has ended (or
    // after 30 s, so that the reconnect never waits for ever; an OBS hung in its shutdown by then
    // is ended firmly).
    virtual void quit_for_restart(std::shared_ptr<private_obs::RestartQuit> quit) = 0;
    // The running private OBS's process id; none when none runs (or nothing can tell).
    virtual std::optional<pid_t> running_pid() { return std::nullopt; }
    virtual void open_obs_app() = 0;
    // "🖥 Show OBS" while OBS is still starting or waits on a dialog: brought forward now, and
    // the companion plugin asked over a connection of its own to show OBS's main window.
    virtual void show_obs_not_connected() = 0;
};

// OBS readiness facts, read by the set-up check.
enum class WebsocketReading { Ready, Unreadable, NotUsable };
struct WebsocketFacts {
    WebsocketReading reading = WebsocketReading::Unreadable;
    std::uint16_t port = 0;
    std::string password;
    std::string reason;  // for NotUsable
};
class ObsReadiness {
public:
    virtual ~ObsReadiness() = default;
    virtual bool obs_running() = 0;
    // The OBS program in use (cheap), and its version (slow: it runs the program).
    virtual std::optional<std::string> locate_obs_app(const std::optional<std::string>& obs_path_setting) = 0;
    virtual std::optional<std::string> obs_app_version(const std::string& app) = 0;
    virtual bool app_exists(const std::string& app) = 0;
    virtual WebsocketFacts read_websocket_config() = 0;
    // A start of OBS wrote its settings elsewhere: what was read (or is being read) before is
    // stale, so the files are read again now.
    virtual void settings_rewritten() = 0;
    // The port the next start of Korvane's OBS gives its WebSocket server (the first free one of
    // its range); none when none is free.
    virtual std::optional<std::uint16_t> launch_port() = 0;
    // Prepares the private OBS's profile; the WebSocket login on success, and whether the
    // server had to be switched on.
    virtual korvane::Result<std::pair<WebsocketFacts, bool>> prepare_profile() = 0;
    // The companion plugin: OBS's plugins folder (blank when unknown), whether Korvane carries
    // a bundle, the installed bundle's version, and the installation.
    virtual std::string plugins_folder() = 0;
    virtual bool carries_plugin() = 0;
    virtual std::optional<std::string> installed_plugin_version() = 0;
    // Whether the bundle's folder is there, its version readable or not.
    virtual bool installed_plugin_present() = 0;
    virtual std::string carried_plugin_version() = 0;
    virtual korvane::Result<void> install_companion_plugin() = 0;
};

// The show's file: whether it has unsaved changes and saving it.
enum class SaveOutcome { Saved, Pending, Failed };
class ShowFiles {
public:
    virtual ~ShowFiles() = default;
    virtual bool has_unsaved_changes() const = 0;
    virtual SaveOutcome save_show() = 0;
    virtual bool save_in_progress() const = 0;  // a Save As form or a save job is under way
    virtual void delete_recovery_snapshot() = 0;
    virtual void write_recovery_snapshot() = 0;
    // The exit step's: written once more whatever was written before.
    virtual void write_last_recovery_snapshot() { write_recovery_snapshot(); }
};

// Device controllers that run for as long as the program runs.
class DeviceController {
public:
    virtual ~DeviceController() = default;
    virtual const char* name() const = 0;
    virtual bool running() const = 0;
};

// The exit step's hang-up of the guests still in the rooms: every guest on every room's page at
// once, waiting at most `limit`, each answer logged.
void hang_up_guests_at_exit(const std::vector<std::string>& api_ids, const std::vector<std::string>& stream_ids,
                            milliseconds limit);

// The stand-ins for subsystems this build does not have yet.
std::unique_ptr<ObsControl> obs_control_not_available();
// A controller that never runs; `name` says which.
std::unique_ptr<DeviceController> controller_not_available(const char* name);

// The real OBS control handle: Korvane's private OBS, started and connected by the connection
// task (obs_link.cpp).
std::unique_ptr<ObsControl> obs_link();
// The same on an OBS of the caller's: what the connection task sees of this machine's OBS, for
// the connect form's OBS application setting.
using LocalObsOf = std::function<obs::LocalObs(const std::optional<std::string>& obs_path)>;
std::unique_ptr<ObsControl> obs_link(LocalObsOf local_obs);

// The real private OBS and readiness facts.
std::unique_ptr<PrivateObs> private_obs_process();
std::unique_ptr<ObsReadiness> obs_readiness_probe();

}  // namespace app
