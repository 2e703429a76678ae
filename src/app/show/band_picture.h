#pragma once
// The plain band picture of a box waiting to be filled: "+ " and the box's label on a dark plate.
#include "app/show/show_model.h"

#include <optional>
#include <string>

namespace app {

// The band's picture file for a box of `width` × `height` (fractions of the canvas), at least 16
// pixels each way; an empty text when it can't be made.
std::string band_picture(const ShowModel& model, const std::optional<std::string>& label, float width, float height);

}  // namespace app
