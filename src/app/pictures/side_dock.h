#pragma once
// The side dock: up to three panes side by side (the selected shot's properties, the library
// with the side tabs, the audio outputs) with a divider between the first two; docked at the
// window's right edge, or floating over its lower right corner when the window is narrow.
#include <imgui.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace app {

// What a dock wrapper hands the dock frame: the panes' widths and which of them show.
struct DockState {
    float width = 0;  // the whole dock
    float properties_width = 0, library_width = 0, audio_width = 0;
    bool properties = false, library = false, audio = false;
    bool floating = false, compact = false, expanded = false;
};

// What the App keeps of the dock from frame to frame.
struct DockKeep {
    float properties_share = 0.45f;  // of the dock's content width, changed by the divider
    // The side column's share of the window's usable width (0 or less: not set), changed by
    // dragging the side column's edge in Build. It starts where the Build screen's margin used
    // to sit: four tenths of the window, room for the properties and the library side by side.
    float side_fraction = 0.4f;
    bool floats = false;
    std::optional<std::array<float, 4>> library_rect;  // x0, y0, x1, y1 where the library was drawn
    std::optional<std::chrono::steady_clock::time_point> debug_at;
    std::optional<bool> compact_screen;  // decided once, from the first usable window height
    std::optional<bool> drawn_in_build;  // the mode of the last frame the dock was drawn in
};

// The dock's width beside the Show view's monitors before the column layout widens it.
inline constexpr float side_panel_width = 440;
inline constexpr float min_properties_share = 0.2f;
inline constexpr float max_properties_share = 0.75f;
// Narrower panes than this don't sit side by side: the dock turns compact, one pane at a time.
inline constexpr float min_pane_width = 280;
inline constexpr float audio_pane_width = 240;
// A window narrower than this has no room for a docked side panel: the dock floats.
inline constexpr float dock_floats_below = 1000;

// The divider's drag: the properties share for the dragged width, held within its bounds.
float dragged_properties_share(float properties_width, float drag, float total);

// The panes for a dock `width` wide (its frame included). Properties show when `editors` (a shot
// or the cue Build panel is there to edit); the library always; audio outputs when `expanded`
// and there is room. Without room for two panes the dock is compact and shows the properties
// when `properties_first`, else the library.
DockState layout_side_dock(float width, float share, bool editors, bool properties_first, bool expanded, bool floating);

// The dock's debug line, at most once a second and only while `switched_on`.
std::optional<std::string> dock_debug_line(const DockState& state, bool switched_on, DockKeep& keep,
                                           std::chrono::steady_clock::time_point now);

struct DockBodies {
    std::function<void()> properties, library, audio;
    // A pane's tour anchor: its rectangle.
    std::function<void(const std::string&, ImVec2, ImVec2)> anchor;
};

// The dock body inside the dock frame: the panes left to right and the divider.
void side_dock_body(DockKeep& keep, const DockState& state, const DockBodies& bodies);

// The side column's edge in the strip (min)–(max) beside the docked side panel: the points it was
// dragged this frame (positive to the right), 0 while it is not.
float side_column_divider(ImVec2 min, ImVec2 max);

}  // namespace app
