/*
 * Turns a measured loudness into a trim by subtracting it from the target, or into refusal texts
 * when the sound was too short or the trim too large.
 */
#include "app/audio/set_level.h"

#include <fmt/format.h>

#include <cmath>

namespace app {

LevelVerdict set_level_verdict(std::optional<double> loudness_lufs, double duration_s) {
    // The order matters: the value is read just after it is known to exist. NaN needs its own test
    // because `NaN < 2.0` is false.
    if (!loudness_lufs || !std::isfinite(*loudness_lufs) || !std::isfinite(duration_s) || duration_s < 2.0)
        return {std::nullopt, "Heard too little to level",
                "Set level needs at least 2 seconds of sound: speak or play normally the whole time it listens, then "
                "click it again."};
    // Heard at −30, the gain is −16 − (−30) = +14 dB and passes; at −45 it is +29 and is refused
    // as too quiet. Exactly ±24 passes.
    const double gain = set_level_target_lufs - *loudness_lufs;
    if (std::abs(gain) > set_level_max_gain_db) {
        const bool quiet = gain > 0;
        return {std::nullopt, fmt::format("{} to level: {:+.0f} dB", quiet ? "Too quiet" : "Too loud", gain),
                fmt::format("Heard {:.1f} LUFS; bringing it to {} LUFS would take {:+.1f} dB, more than the ±{} dB "
                            "Korvane allows. Turn its device {} and Set level again. Nothing was changed.",
                            *loudness_lufs, set_level_target_lufs, gain, set_level_max_gain_db, quiet ? "up" : "down")};
    }
    return {gain, {}, {}};
}

std::string levelled_text(const std::string& shot_name, double gain_db, double loudness_lufs, double duration_s) {
    return fmt::format("Levelled \"{}\" {:+.1f} dB: heard {:.1f} LUFS over {:.1f} s.", shot_name, gain_db, loudness_lufs,
                       duration_s);
}

}  // namespace app
