/*
 * Carries a finished trim over to a shot: with a cut copy the shot plays that file from its start,
 * without one it plays the clip between the outcome's points. The length and label helpers keep
 * odd input from giving negative or undefined results.
 */
#include "app/library/trim_work.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace app {

float trim_cut_length(float in, bool out_set, float out, float length) {
    return std::max(0.0f, (out_set ? out : length) - in);
}

bool trim_needs_cut(float in, bool out_set) { return out_set || in > 0.0f; }

void apply_trim_outcome(Shot& shot, const TrimOutcome& outcome, bool draft) {
    if (draft && shot.name.empty()) shot.name = outcome.display_name;
    if (outcome.cut) {
        // Only the first cut fills this in, so trimming an already trimmed copy still leaves the
        // uncut file remembered.
        if (!shot.original_source_ref || shot.original_source_ref->empty()) shot.original_source_ref = outcome.clip.string();
        shot.source_ref = outcome.cut->string();
        shot.time_in = 0;
        shot.time_out.reset();
        return;
    }
    shot.source_ref = outcome.clip.string();
    shot.time_in = outcome.in;
    shot.time_out = outcome.out_set ? std::optional<float>(outcome.out) : std::nullopt;
}

std::string format_time(double seconds) {
    // The negated test also catches NaN, and the cap below keeps the cast in range. 3725.9 becomes
    // 3725 and reads 1:02:05.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
    const auto whole = static_cast<std::uint64_t>(std::min(seconds, 1e12));
    if (whole < 3600) return fmt::format("{}:{:02}", whole / 60, whole % 60);
    return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

}  // namespace app
