#pragma once
// The extra monitor windows: PREVIEW and LIVE (one NDI feed each), "Preview + Live" (both side
// by side), "NDI Multiview" and "Teleprompter". Each is a native window of its own where one can
// be made, else a window drawn inside the main one; the main window's frame draws every open one
// once. What they show stays in the App while they are closed. Main thread only.
#include <imgui.h>

#include <chrono>
#include "ui/texture_host.h"
#include "ndi/ndi_finder.h"
#include "ndi/ndi_output.h"
#include "ndi/prompter.h"
#include "ndi/ndi_receiver.h"
#include "obs/obs_windows.h"
#include "window/window_shell.h"
#include "settings/window_geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace app {

// The last picture uploaded from a receiver into a texture of its own.
struct PictureSlot {
    std::optional<void*> texture;
    std::uint32_t width = 0, height = 0;
    void empty(TextureHost& textures);
    // Creates the texture (named `name`) or replaces its pixels.
    void show(TextureHost& textures, const char* name, const ndi::Picture& picture);
};

// One window's native window, made when it first shows.
struct MonitorWindowSlot {
    std::unique_ptr<window_shell::ExtraWindow> native;
    bool inside_main = false;  // no native window could be made: drawn inside the main window
};

// The five windows in the frame's order.
enum class MonitorWindowKind { Preview, Live, SideBySide, NdiMultiview, Teleprompter };

struct MonitorWindowSpec {
    const char* key;    // its identity and the name of its remembered geometry
    const char* title;
    float width, height;  // default content size
};
const MonitorWindowSpec& monitor_window_spec(MonitorWindowKind kind);

// One tile of the NDI Multiview: its own receiver, its chosen source and its picture.
struct MultiviewTile {
    PictureSlot picture;
    std::optional<ndi::NdiSource> source;
    std::unique_ptr<ndi::NdiReceiver> receiver = std::make_unique<ndi::NdiReceiver>();
};

struct MonitorWindows {
    using Clock = std::chrono::steady_clock;
    bool preview_window_open = false, live_window_open = false, side_by_side_open = false;
    bool ndi_multiview_open = false, teleprompter_open = false;
    bool preview_window_on_top = true, live_window_on_top = true, side_by_side_on_top = true;
    std::optional<ndi::NdiSource> preview_window_source, live_window_source;
    PictureSlot preview_picture, live_picture, side_preview_picture, side_live_picture;
    std::array<MonitorWindowSlot, 5> windows;
    bool inside_main_logged = false;

    // The Monitors menu's choice: OBS's projectors (at every start) or the NDI windows.
    bool use_obs_native_monitors = true;
    // The monitors' NDI sources are to be picked once discovery is idle: set when the show is
    // set up with NDI monitors and when the monitors switch back from OBS's projectors.
    bool monitor_source_pick_due = false;
    std::map<obs::VideoMixKind, Clock::time_point> projector_opened_at;
    // OBS's projector windows asked for in this run: they end with their OBS, and one that
    // Korvane starts again opens them again.
    std::set<obs::VideoMixKind> projectors_asked;
    // Those asked before an OBS Korvane started again: they open once it is in sight, unless the
    // operator opened one of them meanwhile.
    std::set<obs::VideoMixKind> projectors_to_reopen;
    bool projectors_due = false;

    // The NDI Multiview's tiles, kept while it is closed.
    std::vector<MultiviewTile> multiview_tiles;
    // The Teleprompter's script, and its broadcast while one runs.
    std::shared_ptr<ndi::PrompterState> prompter_state = std::make_shared<ndi::PrompterState>();
    std::unique_ptr<ndi::NdiOutput> prompter_output;
    std::optional<std::string> prompter_stopped;  // why the last broadcast couldn't start

    bool& open_flag(MonitorWindowKind kind);
};

// Whether a projector of this kind may be asked for at `now`: not within 2 whole seconds of the
// last ask of the same kind. Records `now` when it may.
bool projector_may_open(std::map<obs::VideoMixKind, MonitorWindows::Clock::time_point>& opened_at,
                        obs::VideoMixKind kind, MonitorWindows::Clock::time_point now);

// Whether OBS's own NDI output is on the network: a name ending "(OBS PGM)" or "(OBS Preview)".
bool obs_ndi_output_seen(const std::vector<ndi::NdiSource>& sources);

namespace monitor_window {

using Clock = std::chrono::steady_clock;

// Shows one window for this frame, its content drawn by `content`; whether it stays open (its
// close button was not used). `host` makes native windows; without one, or when it can't, the
// window is drawn inside the main window and `logged` notes the one log line that says so.
bool show_framed(MonitorWindowSlot& slot, window_shell::WindowHost* host, const MonitorWindowSpec& spec,
                 settings::WindowGeometry& geometry, std::optional<bool> on_top, bool& logged,
                 const std::function<void()>& content);
// A window closed by its flag: its native window goes, and it opens again where it was.
void close_framed(MonitorWindowSlot& slot, settings::WindowGeometry& geometry);

// One NDI feed as the windows show it.
struct Feed {
    ndi::NdiReceiver& receiver;
    std::optional<ndi::NdiSource>& chosen;
    const std::vector<std::string>& progress_lines;
};

// The state's text over the picture ("" while live); a lost signal also empties the slot.
std::string feed_status_text(const ndi::NdiReceiver& receiver, PictureSlot& slot, TextureHost& textures,
                             Clock::time_point now);

// A picture of w × h fitted into W × H, aspect kept, scaled up or down: its offset and size.
struct Fit {
    float x = 0, y = 0, width = 0, height = 0;
};
Fit fit_picture(float w, float h, float W, float H);

// The lines over the bottom left of the rectangle, the last one lowest.
void draw_progress_lines(ImVec2 min, ImVec2 max, const std::vector<std::string>& lines);

// The drop-down of known sources; a pick (also of the chosen one) connects the receiver to it,
// makes it the chosen source and empties the slot.
void source_picker(const std::string& id, ndi::NdiReceiver& receiver, std::optional<ndi::NdiSource>& chosen,
                   PictureSlot& slot, const ndi::NdiFinder& finder, TextureHost& textures, float width = 0);

// The picture area filling the space left: the receiver's latest picture, or the state's text.
void picture_area(const Feed& feed, PictureSlot& slot, const char* texture_name, TextureHost& textures,
                  Clock::time_point now, ImVec2 size);

// The PREVIEW and LIVE windows' content, and the "Preview + Live" window's.
void feed_window_content(const std::string& key, const Feed& feed, PictureSlot& slot, bool& on_top,
                         ndi::NdiFinder& finder, TextureHost& textures, Clock::time_point now);
void side_by_side_content(const Feed& preview, PictureSlot& preview_slot, const Feed& live, PictureSlot& live_slot,
                          bool& on_top, ndi::NdiFinder& finder, TextureHost& textures, Clock::time_point now);

// The NDI Multiview's content: a grid of tiles, two to a row. `ndi_unavailable` says why there
// is no NDI runtime. "✕" and "+ Add Tile" take effect after the grid, the removal first.
void ndi_multiview_content(std::vector<MultiviewTile>& tiles, ndi::NdiFinder& finder, TextureHost& textures,
                           Clock::time_point now, const std::optional<std::string>& ndi_unavailable);
// The closing of the Multiview: every tile's receiver lets go; the tiles and sources stay.
void disconnect_tiles(std::vector<MultiviewTile>& tiles, TextureHost& textures);

// The Teleprompter's controls over its script; broadcasting starts and stops here.
void teleprompter_content(MonitorWindows& windows, const std::optional<std::string>& ndi_unavailable);
// Ends the broadcast, if one runs, and waits for its thread.
void stop_broadcasting(MonitorWindows& windows);

inline constexpr const char* teleprompter_source = "Korvane Teleprompter";

}  // namespace monitor_window

}  // namespace app
