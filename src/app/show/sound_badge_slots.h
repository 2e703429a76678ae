#pragma once
// Where a new sound or badge goes: the row itself, or, when that audio or badge row holds a shot
// already, the first empty row of its kind, or a new one up to the limits; and the new shot
// that row gets, shaped for it.
#include "app/show/show_model.h"

#include <cstddef>
#include <string>
#include <variant>

namespace app {

inline constexpr std::size_t max_audio_rows = 12;
inline constexpr std::size_t max_badge_rows = 8;

// The row that takes the new shot (a row of its kind may be added for it), or the refusal
// ("A show holds up to {} sounds. Delete one first." and the same of badges).
std::variant<std::size_t, std::string> row_for_new_slot(ShowModel& model, std::size_t row);

// A new shot with no name and no source as the row wants it: the row's default placement, in
// front of the titles on a "Show Custom" row, Audio on an audio row, and on a badge row an image
// in the top right corner (15 %, 20 pixels in).
Shot new_slot_shot(const Layer& row);

}  // namespace app
