#pragma once
// "reset_video": OBS's video changed to the base and output sizes and frame rate asked for, on
// OBS's UI thread, with every view of the plugin's let go of first and made again after. OBS's
// own request resets the video from obs-websocket's thread while OBS's window, on the UI thread,
// still reads the video the reset frees; and a reset frees each view's mix under the view.
#include <obs.h>

namespace video_reset {

void handle_reset_video(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace video_reset
