#pragma once
// The names of the show's fixed row groups, as the show file and OBS's layout know them.
#include <string>

namespace app::row_groups {

inline const std::string show_background = "Show Background";
inline const std::string show_title = "Show Title";
inline const std::string show_lower_third = "Show Lower Third";
inline const std::string show_custom = "Show Custom";
inline const std::string overlays = "Overlays";

}  // namespace app::row_groups
