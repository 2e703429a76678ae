#pragma once
// "stream_keyframes": OBS's simple-output video encoders send a keyframe every 2 seconds,
// unless an encoder is missing, running, or already has an interval of its own.
#include <obs.h>

namespace keyframes {

void handle_stream_keyframes(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace keyframes
