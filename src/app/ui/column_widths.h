#pragma once
// The main window's columns from left to right: the side column (the side panel and its tabs),
// the centre (the monitors) and the strip column (the rows panel with the channel strips), with
// 8-point gaps and a 16-point margin, from the window's width, the operator's stored widths and
// the number of channels.
#include <cstddef>

namespace app {

struct ColumnInputs {
    float width = 0;           // the content's width, in points
    float side_fraction = 0;   // the side column's share of it; 0 or less: not set
    float centre_minimum = 0;  // the operator's
    bool show_mode = false;    // the mode is Show (the Live guests widen the centre only there)
    bool build_view = false;   // the mode is Build, or a guided tour shows its own screens
    bool live_guests_up = false;
    float live_guests_width = 0;  // as the Live guests panel last measured itself
    float strip_stored = 0;       // the strip column's width the operator dragged to
    bool audio_expanded = false;  // the strip column in the Build view too
    bool filters_open = false;    // the master's or a layer's audio filters are open
    std::size_t channels = 0;
};

struct ColumnLayout {
    float usable = 0, side = 0, centre = 0, strip = 0, extent = 0;
    bool extra_shown = false;   // room for the strip's 348-point section beside the channel strips
    bool side_docked = false;   // the side column sits beside the others (Build view only)
    bool centre_shown = false;  // the centre has its 320 points
};

inline constexpr float strip_extra_width = 348;

// Widths that come out not finite or below 0 (a window of no width) count as 0.
ColumnLayout column_widths(const ColumnInputs& in);

// The side fraction once the side column's inner edge (its left edge: the column sits at the
// window's right) is dragged `drag` points, positive to the right, narrowing it. The width is
// held within what the layout gives a set fraction, so a drag back moves the edge at once.
float dragged_side_fraction(const ColumnInputs& in, float drag);

}  // namespace app
