#pragma once
// The video feeds. This part holds the output kind "korvane_video_feed" (a raw-video output
// with no encoder) and its registration; until the feeds land an output of this kind refuses
// to start.
#include <obs.h>

#include <atomic>
#include <cstddef>

namespace video_tap {

// Bytes of obs_output_info filled (ends after raw_video).
inline constexpr std::size_t OUTPUT_INFO_SIZE = 64;

// Set once the output kind is registered; feeds create outputs of the kind only then.
extern std::atomic<bool> OUTPUT_TYPE_REGISTERED;

// Registers the output kind; logs when obs_register_output_s is missing.
void register_output_kind();
// Stops every running feed (unload).
void stop_all();

const char* output_get_name(void* type_data);
void* output_create(obs_data_t* settings, obs_output_t* output);
void output_destroy(void* data);
bool output_start(void* data);
void output_stop(void* data, std::uint64_t ts);
void output_raw_video(void* data, video_data* frame);

}  // namespace video_tap
