#pragma once
// The input kind "korvane_view": draws another source, named in its settings, through a weak
// reference, at the target's own size; it reports the target as active while it is shown, and
// never keeps it alive. A name that doesn't resolve yet is looked up again on every video tick.
#include <obs.h>

#include <cstdint>

namespace view_source {

const char* view_get_name(void* type_data);
void* view_create(obs_data_t* settings, obs_source_t* source);
void view_destroy(void* data);
std::uint32_t view_get_width(void* data);
std::uint32_t view_get_height(void* data);
void view_update(void* data, obs_data_t* settings);
void view_video_tick(void* data, float seconds);
void view_video_render(void* data, gs_effect_t* effect);
void view_enum_active_sources(void* data, obs_source_enum_proc_t callback, void* param);

}  // namespace view_source
