#pragma once
// Registration of the plugin's OBS source kinds: the input "korvane_view" and the filter
// "korvane_mark". Only the leading part of libobs's registration record is filled; its byte
// size tells libobs where the record ends.
#include <cstddef>

namespace source_info {

// Bytes of obs_source_info filled for each kind (ends after enum_active_sources / video_render).
inline constexpr std::size_t VIEW_INFO_SIZE = 152;
inline constexpr std::size_t MARK_INFO_SIZE = 128;

// Each registers its kind and logs the outcome; a missing registration function is logged.
void register_view_source();
void register_mark_filter();

}  // namespace source_info
