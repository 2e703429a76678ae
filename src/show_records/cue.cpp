/*
 * Turns a background setting into a linear gain: Lower by 20 dB gives 0.1, and a negative db
 * counts as 0.
 */
#include "show_records/cue.h"

#include <algorithm>
#include <cmath>

namespace show {

float Background::gain() const {
    if (std::holds_alternative<Off>(value)) return 0.0f;
    if (const auto* lower = std::get_if<Lower>(&value))
        return std::pow(10.0f, -std::max(lower->db, 0.0f) / 20.0f);
    return 1.0f;
}

}  // namespace show
