#pragma once
// Separate (ISO) recordings: one OBS source recorded by itself through a private view, its own
// video encoder, one audio track of OBS's mix and OBS's "ffmpeg_muxer" output. Armed ISOs start
// and stop with OBS's own recording and lie beside its file; "start_iso" starts one at once.
// A name is one plain file name part and a given path must lie in OBS's recording folder; an
// existing file is never overwritten (see iso_paths.h).
#include <obs-frontend-api.h>
#include <obs.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace iso_out {

// The encoder settings of a family: "rate_control" and its figure, "keyint_sec" 2.
void quality_settings(const std::string& video_encoder, std::optional<std::int64_t> quality, bool smaller,
                      obs_data_t* settings);
// The recorded size of a source: even sides, scaled down to an even max_height when that is
// at least 16 and below the source's even height.
std::pair<std::uint32_t, std::uint32_t> output_size(std::uint32_t width, std::uint32_t height,
                                                    std::optional<std::uint32_t> max_height);

void stop_all();
void on_frontend_event(obs_frontend_event event, void* priv);

void handle_arm_iso(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_disarm_isos(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_start_iso(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_stop_iso(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace iso_out
