#pragma once
// The rows of the "Connect to OBS" card: OBS Studio, Companion Plugin and WebSocket server.
// Each row is worked out from plain facts, so that every case can be checked without a window;
// the card draws them with `app::setup_row`.
#include "private_obs/discovery.h"
#include "private_obs/install.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

// The state of one row; the order is the value passed around.
enum class SetupRowKind { Ok, Busy, Warning, Failed, Neutral };
std::string_view setup_row_kind_name(SetupRowKind kind);

// A button under a row, indented to line up with its text.
struct SetupButton {
    std::string label;
    std::string hover;  // empty: none
    bool operator==(const SetupButton&) const = default;
};

struct SetupRow {
    std::string name;
    SetupRowKind kind = SetupRowKind::Neutral;
    std::string detail;
    std::vector<SetupButton> buttons;
    bool operator==(const SetupRow&) const = default;
};

// Whether Korvane's OBS is still to be installed (or is being installed). `private_obs_state`
// none: not read yet.
struct PrivateObsFacts {
    bool install_running = false;
    bool searched = false;  // the first search for OBS has finished
    bool found = false;
    bool has_pinned_build = false;  // the state read is neither NoBuild
    bool state_read = false;        // nor NotRead
};
bool needs_private_obs(const PrivateObsFacts& facts);

struct ObsRowFacts {
    bool needs_private_obs = false;
    // The last progress of a running install; none: no install runs.
    std::optional<private_obs::ObsInstallMsg> install_progress;
    bool searched = false;
    std::optional<std::string> found_display_path;  // "~" for the home folder when privacy is on
    std::optional<std::string> version;
    private_obs::ObsVersionVerdict verdict;
    std::optional<std::string> obs_path_setting;
};
SetupRow obs_studio_row(const ObsRowFacts& facts);

struct PluginRowFacts {
    std::string plugins_folder;
    bool carried = false;  // this build carries the plugin
    bool present = false;
    bool outdated = false;
    std::optional<std::string> version;
    std::optional<std::string> install_error;  // already masked for display
    bool declined = false;
    bool obs_running = false;
};
// Whether the plugin in OBS's plugins folder is missing or older than the one carried.
bool plugin_needs_installing(const PluginRowFacts& facts);
SetupRow companion_plugin_row(const PluginRowFacts& facts);

// What is known of OBS's WebSocket server.
namespace websocket_state {
struct On {
    std::uint16_t port = 0;                    // as OBS's settings have it
    std::optional<std::uint16_t> launch_port;  // the port Korvane's next start of OBS gives it
};
struct TurningOn {};
struct Off {};
struct ReadError { std::string text; };
struct Checking {};
struct NotLocal {};  // OBS runs on another computer: nothing here can be read or changed
}  // namespace websocket_state
using WebSocketState = std::variant<websocket_state::On, websocket_state::TurningOn, websocket_state::Off,
                                    websocket_state::ReadError, websocket_state::Checking, websocket_state::NotLocal>;
// `turn_on_error` already masked for display.
SetupRow websocket_row(const WebSocketState& state, const std::optional<std::string>& turn_on_error);

// The card's buttons and texts.
namespace setup_texts {
inline constexpr const char* download_obs = "⬇ Download OBS (free)";
inline constexpr const char* locate_obs = "Locate OBS…";
inline constexpr const char* retry = "Retry";
inline constexpr const char* continue_without = "Continue without updating";
inline constexpr const char* continue_without_hover =
    "Audio metering and mixing depend on the plugin matching this version. You can fix it later in Settings.";
inline constexpr const char* show_obs = "🖥 Show OBS";
inline constexpr const char* show_obs_hover =
    "Brings Korvane's OBS to the front, to quit it there (File › Exit). Quitting it ends anything it is streaming or "
    "recording.";
inline constexpr const char* download_page = "https://obsproject.com/download";
inline constexpr const char* plugin_installed = "Companion Plugin installed.";
inline constexpr const char* no_plugins_folder = "Enter a plugins folder path.";
}  // namespace setup_texts

// The release a version text names: "29.0.2" of "29.0.2.1-1+b1" (the leading digits and dots,
// at most three pieces); the text itself when it begins with no digit.
std::string release_version(std::string_view text);

// "https://github.com/obsproject/obs-studio/releases/tag/{}".
std::string obs_release_page(std::string_view version);

}  // namespace app
