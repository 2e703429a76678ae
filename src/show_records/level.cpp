/*
 * Turns a loudness measurement into the gain a shot needs, or a refusal carrying that gain.
 */
#include "show_records/level.h"

#include <cmath>

namespace show {

std::expected<Level, TooFarToLevel> level_fix_for(std::string_view measured_for, float heard_lufs) {
    float gain = standard_lufs - heard_lufs;
    // Negated so that a NaN loudness is refused too; exactly 24 dB passes.
    if (!(std::fabs(gain) <= largest_level_gain_db)) return std::unexpected(TooFarToLevel{gain});
    return Level{gain, heard_lufs, std::string(measured_for)};
}

}  // namespace show
