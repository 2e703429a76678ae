#pragma once
// The filter kind "korvane_mark": a small picture drawn over its target, bottom-right on a
// landscape or square frame and top-right on a portrait one, its height a share of the frame's
// shorter side.
#include <obs.h>

#include <cstdint>

namespace mark {

// Where the picture goes and how much it is scaled, for a frame fw x fh and a picture iw x ih.
struct Placement {
    float x = 0, y = 0, scale = 0;
};
// None (scale 0) when any size is 0, as for a picture that has not loaded yet.
Placement place(std::int64_t fw, std::int64_t fh, std::uint32_t iw, std::uint32_t ih, std::int64_t height_permille);

// The settings' numbers with their ranges applied: out-of-range or missing values give the
// defaults (80 permille; frame 0 x 0, the target's own size).
struct Numbers {
    std::int64_t height_permille = 80;
    std::int64_t frame_width = 0;
    std::int64_t frame_height = 0;
};
Numbers numbers_from(obs_data_t* settings);

const char* mark_get_name(void* type_data);
void* mark_create(obs_data_t* settings, obs_source_t* filter);
void mark_destroy(void* data);
void mark_update(void* data, obs_data_t* settings);
void mark_video_render(void* data, gs_effect_t* effect);

}  // namespace mark
