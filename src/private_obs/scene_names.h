#pragma once
// The OBS scenes Korvane owns, by their exact names: the private OBS starts with them, and the
// OBS command layer fills them.
#include <string>
#include <string_view>

namespace obs {

inline constexpr std::string_view scene_a = "Korvane A";
inline constexpr std::string_view scene_b = "Korvane B";
inline constexpr std::string_view required_scene = "Korvane Required";

// "Korvane B" for the B side, else "Korvane A".
inline std::string show_scene(bool is_b) { return std::string(is_b ? scene_b : scene_a); }

}  // namespace obs
