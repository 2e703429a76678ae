#pragma once
// Set level's verdict on what the probe heard: the gain that brings a source to −16 LUFS, or why
// nothing is changed.
#include <optional>
#include <string>

namespace app {

inline constexpr double set_level_target_lufs = -16.0;
inline constexpr double set_level_max_gain_db = 24.0;

struct LevelVerdict {
    std::optional<double> gain_db;  // none: refused, with the texts below
    std::string title;
    std::string detail;
};

// A loudness or duration that is not a finite number counts as nothing heard: no such value
// reaches OBS.
LevelVerdict set_level_verdict(std::optional<double> loudness_lufs, double duration_s);

// "Levelled \"{}\" {:+.1} dB: heard {:.1} LUFS over {:.1} s."
std::string levelled_text(const std::string& shot_name, double gain_db, double loudness_lufs, double duration_s);

}  // namespace app
