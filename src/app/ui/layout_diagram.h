#pragma once
// Small painted pictures of layouts and boxes: the miniature diagram of a layout's boxes, the
// outline and handles of the box being edited, and the size of the result preview.
#include "show_records/live/guest_layouts.h"

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class DiagramBoxKind : std::uint8_t { Host = 0, Guest = 1, Screen = 2 };

// One box of a diagram: the guest number (0 for the host and the screen) and its rectangle as
// fractions of the diagram.
struct DiagramBox {
    std::uint64_t number = 0;
    DiagramBoxKind kind = DiagramBoxKind::Host;
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool operator==(const DiagramBox&) const = default;
};

// The layout's boxes in a frame of w × h, guests numbered in box order, largest first so that
// painting in order draws small boxes over large ones.
std::vector<DiagramBox> layout_diagram(const GuestLayout& layout, show::PipOrientation orientation, float w, float h);

// The fill of a box: the host's blue, four guest colours by (number − 1) modulo 4 (0 counts as
// 1), the screen's brown.
ImU32 diagram_box_colour(DiagramBoxKind kind, std::uint64_t number);
// "Host", the guest number or "Screen".
std::string diagram_box_label(const DiagramBox& box);

// The diagram in `min`..`max`: background, boxes, and their labels where they fit.
void paint_box_diagram(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::vector<DiagramBox>& boxes, bool labels);

// A box of the new-group tile: its label and its rectangle as fractions (x, y, width, height).
struct TileBox {
    std::string label;
    float x = 0, y = 0, w = 0, h = 0;
};
// The fill of the tile's box `index`: the host's blue, then the four guest colours, cycling.
ImU32 tile_box_colour(std::size_t index);
// The tile offering a new group of empty boxes: the boxes in a `diagram_w` × `diagram_h`
// picture, the title under it cut with "…" to the picture's width, `hover` when given. True when
// clicked.
bool new_group_tile(float diagram_w, float diagram_h, const std::vector<TileBox>& boxes, const std::string& title,
                    const std::string& hover = {});

// Around the edited box (mode 1: outline and corner dots) or the hovered one (mode 2: outline).
void paint_box_frame(ImDrawList* draw, ImVec2 box_min, ImVec2 box_max, ImVec2 hover_min, ImVec2 hover_max, int mode);

// The result preview's size in a panel `available` wide: at most 320 wide and 220 tall, in the
// canvas's shape.
ImVec2 result_preview_size(float available, float canvas_width, float canvas_height);

}  // namespace app
