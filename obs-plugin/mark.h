#pragma once
// The filter kind "korvane_mark": a picture drawn over its target. Until the drawing lands the
// filter passes its target through unchanged.
#include <obs.h>

namespace mark {

const char* mark_get_name(void* type_data);
void* mark_create(obs_data_t* settings, obs_source_t* filter);
void mark_destroy(void* data);
void mark_update(void* data, obs_data_t* settings);
void mark_video_render(void* data, gs_effect_t* effect);

}  // namespace mark
