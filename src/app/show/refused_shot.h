#pragma once
// How a shot that OBS didn't make says so, on its tile, in Properties and in the show's structure.
#include <string>

namespace app {

// "OBS didn't make this shot: {reason}."
inline std::string refused_shot_text(const std::string& reason) { return "OBS didn't make this shot: " + reason + "."; }

// The mark after its name in the show's structure.
inline constexpr const char* refused_shot_mark = " (not made in OBS)";

}  // namespace app
