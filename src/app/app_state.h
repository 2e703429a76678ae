#pragma once
// The application object's data, by concern. Behaviour lives in the files named after each
// concern (construction, exit, frame, auto_connect, close_dialog, top_panel, connection_card).
#include "app/status_line.h"
#include "obs/locked.h"
#include "private_obs/discovery.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class AppMode { Show, Build };
// Build: the side panel's tab that holds the rows in Show.
enum class SideTab { Library, Feeds, Guests, Audio, Build, Trim, Picture, Looks, Text, Slides, Style };

// OBS control as the window sees it: the connection form and the attempt's progress.
struct ObsView {
    std::string obs_host_text;
    std::string obs_port_text;
    std::string obs_password_text;
    std::string obs_path_text;
    std::string ffmpeg_path_text;
    private_obs::ObsVersionVerdict obs_compat;
    std::optional<std::string> obs_version;
    bool companion_installed = false;
    bool companion_outdated = false;

    bool connecting = false;
    int phase = 0;  // ObsConnectionPhase: 0 starting … 4 connecting
    // The show's OBS input names while an attempt runs: its clean-up of an earlier session's
    // shots reads them when it runs, so shots changed meanwhile are judged as they are then.
    obs::Shared<std::vector<std::string>> show_inputs_now = obs::make_shared_cell<std::vector<std::string>>();
    std::optional<std::string> connect_error;
    bool connected_once = false;
    // Korvane had the keyboard focus when the attempt began: it takes it back from the OBS it
    // may have started once connected.
    bool was_active_at_connect = false;

    // Automatic reconnection after a lost connection: on until OBS is connected again; the
    // next attempt is due at `reconnect_at`.
    bool auto_reconnect = false;
    std::uint32_t reconnect_attempt = 0;
    std::optional<Clock::time_point> reconnect_at;
    bool reconnecting() const { return auto_reconnect; }

    // The Korvane mark asked of OBS: asked again when `at` passes (no answer, or a failure);
    // `report` lets a failure reach the status line, once until a success or a new connection.
    struct MarkRetry {
        bool report = true;
        Clock::time_point at;
    };
    std::optional<MarkRetry> mark_retry;
    bool mark_error_shown = false;

    bool streaming = false;
    bool recording = false;
    // An OBS Korvane started again shows the Program it saved itself, which can be another cue
    // than the one on air: Start Stream and Start Record wait while it connects and until the
    // resync has put the show back (or ran out of time, or the connection ended).
    bool putting_show_back = false;
    bool outputs_wait() const { return connecting || putting_show_back; }
    // A restarted Korvane's stagings become what OBS shows once the resync has read that back: a
    // TAKE sent before would run after the read, and the read and its scene push would undo it
    // (the cue taken off left on Program). TAKE waits until then.
    bool taking_back_on_air = false;
    // Tools › "Rehearse with on-air rules": Program counts as on air without a stream or a
    // recording. Not kept between runs.
    bool rehearse_on_air_rules = false;
    bool on_air_rules() const { return streaming || recording || rehearse_on_air_rules; }
    bool portrait_live = false;
    std::uint64_t show_obs_presses = 0;

    // OBS's answers while connected: when its output poller last came back, since when OBS has
    // not answered (set once that has lasted long enough to tell), and a read-back of Program and
    // Preview owed since a scene change ran out of time (with the attempts it has had).
    std::optional<Clock::time_point> last_answer_at;
    std::optional<Clock::time_point> not_answering_since;
    bool read_back_owed = false;
    int read_back_attempts = 0;
    bool answering() const { return !not_answering_since; }
};

// What the OBS readiness check remembers between frames.
enum class WebsocketState { NotProbed, Ready, Unreadable, Busy, NotLocal, Reason };
struct Readiness {
    std::optional<Clock::time_point> probe_time;
    std::optional<Clock::time_point> location_time;
    bool probed = false;
    bool obs_running = false;
    bool portable_mode = false;  // Linux: the private OBS never runs portable
    std::optional<std::optional<std::string>> probed_obs_path;  // the setting at the last probe
    std::optional<std::string> located_app;
    std::optional<std::string> installed_plugin_version;
    WebsocketState websocket = WebsocketState::NotProbed;
    std::string websocket_reason;
    std::optional<std::string> pending_profile_error;
    bool plugin_dismissed = false;  // "Continue without updating", for the rest of the run
    std::optional<std::string> plugin_install_error;  // the last failed install; no retry while set
    std::optional<std::string> obs_install_error;
    bool installed_by_setup = false;
    bool finish_after_quit = false;
    std::optional<std::uint16_t> remembered_port;
    // While OBS isn't running: the port the connection's start of OBS will give it, which is
    // not always the one its settings name.
    std::optional<std::uint16_t> launch_port;
};

// The values the check works out each frame for the set-up card.
struct SetupInputs {
    bool install_here = false;
    bool install_hint = false;
    bool connect_held = false;
    bool waits_for_obs_to_quit = false;
};

struct CloseState {
    bool dialog_open = false;
    bool confirmed = false;
    bool after_save = false;
    bool quit_rewired = false;
};

// What the frame keeps between frames.
struct FrameState {
    std::map<std::string, std::pair<float, float>> anchors;  // tour anchors of this frame (top-left)
    bool focused = true;
    std::string last_title;
    bool startup_switch_done = false;
    std::optional<std::chrono::milliseconds> repaint_after;  // earliest request of the last frame
};

}  // namespace app
