#pragma once
// Where Build puts things on the main window: the monitors at the top left, the framed Build area
// under them that holds the docked rows panel, and the right margin for the Build side panel.
namespace app {

struct BuildRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool operator==(const BuildRect&) const = default;
};

// The least height the framed Build area keeps for the rows when Audio Out asks for more.
inline constexpr float rows_min_height = 160;

struct BuildScreen {
    BuildRect monitors;     // the 16:9 picture, and the 9:16 one beside it on a wide canvas
    float picture_height = 0;
    BuildRect build_frame;  // outlined
    BuildRect build_area;   // the frame shrunk by 6 points: the rows panel's place
    float right_margin = 0;  // left to the side panel
};

// What the main window's column layout gives Build: the side panel's width when it docks (0: the
// margin follows the region's width) and whether the monitors have their room.
struct BuildColumns {
    float side = 0;
    bool centre_shown = true;
};

// The central region (x0, y0)–(x1, y1), the canvas size, the caption band under the pictures, and
// the height kept free under the Build area (beyond the bottom strip) for what the frame draws there.
// Without room for the monitors the Build area starts at the top.
BuildScreen build_screen(float x0, float y0, float x1, float y1, float canvas_width, float canvas_height,
                         float caption = 0, float kept_below = 0, BuildColumns columns = {});

}  // namespace app

namespace app {

// Where the Build rows window goes this frame: nowhere, docked at a rectangle, or floating.
struct RowsWindowPlace {
    enum class Kind : unsigned char { None, Docked, Floating };
    Kind kind = Kind::None;
    BuildRect rect;  // when docked
};

struct RowsWindowFacts {
    bool build_mode = false;
    bool tour_step = false;  // a guided-tour step is current
    bool build_floats = false;
    bool live_guests_up = false;
    bool tour_current_screens = false;
    bool build_tab_shown = false;  // the side panel shows its Build tab
    const BuildRect* build_dock = nullptr;  // reported by the central panel in Build
    const BuildRect* side_dock = nullptr;   // reported by the side panel's Build tab
};

RowsWindowPlace rows_window_place(const RowsWindowFacts& facts);

}  // namespace app
