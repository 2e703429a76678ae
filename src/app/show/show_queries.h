#pragma once
// Read-only questions about the whole show that panels ask every frame: the boxes the Build
// monitor draws over the picture for the parts of the Build selection, the first row that can
// carry sound and the shots whose sound only reaches the monitor. None of them changes anything.
#include "app/show/group_building.h"
#include "app/show/show_model.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// One box label of the Build selection and what the monitor draws for it.
struct OverlayBox {
    std::string label;
    std::size_t row = 0;                // the layer row the label stands for
    bool has_box = false;               // false: no box is drawn (the label shows as a chip)
    std::array<float, 4> rect{};        // left, top, right, bottom as fractions of the picture, 0..1
    bool not_person = false;            // the label's own flag, carried over
    bool has_shot = false;              // the row has a shot for this selection
    bool operator==(const OverlayBox&) const = default;
};

// Where a shot sits on a `w` × `h` frame, unclipped: the union of its generated pictures, else
// its placement's box (left, top, right, bottom as fractions of the frame).
std::array<float, 4> shot_extent(const ShowModel& model, const Shot& shot, float w, float h);

// For each label in order: the row's shot for the selection (the pinned group's part, the
// selected shot of a plain row, else the focused group's part) and the box it takes on a canvas
// of `canvas_w` × `canvas_h`.
std::vector<OverlayBox> overlay_boxes(const ShowModel& model, const std::vector<BoxLabel>& labels,
                                      std::optional<ShotId> focused, float canvas_w, float canvas_h);

// Whether a row can carry sound: never the name-band, title and lower-third rows; any other row
// holding a shot that makes sound or a placeholder waiting for a camera or a web page.
bool can_carry_sound(const Layer& layer);
// The first row, in row order, that can carry sound.
std::optional<std::size_t> first_sound_layer(const ShowModel& model);

// The names of the shots at these (row, shot index) places whose sound goes to the monitor only,
// in the order given; a place that names no shot is skipped.
std::vector<std::string> monitor_only_shot_names(const ShowModel& model,
                                                 const std::vector<std::pair<std::size_t, std::size_t>>& places);

}  // namespace app
