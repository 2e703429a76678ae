#pragma once
// Where a plain row's Preview shot sits on the picture, and the label its box carries.
#include "app/show/show_model.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace app {

struct RowBox {
    std::string label;
    std::size_t row = 0;
    std::array<float, 4> rect{};  // left, top, right, bottom as fractions of the frame
};

// The shot's name trimmed, "Layer {row + 1}" when that leaves nothing; past 24 characters, the
// first 23 and "…".
std::string row_box_label(const std::string& shot_name, std::size_t row);

// The box of the shot that Preview stages on `row`, clamped into `bounds` (left, top, right,
// bottom, fractions of the frame); none when the row stages nothing or the shot left the row.
std::optional<RowBox> row_on_air_box(const ShowModel& model, float frame_w, float frame_h,
                                     const std::array<float, 4>& bounds, std::size_t row);

}  // namespace app
