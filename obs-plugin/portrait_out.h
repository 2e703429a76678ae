#pragma once
// Extra RTMP outputs inside OBS: a portrait output renders one scene (as a rule a 9:16 scene)
// through a private view with encoders of its own and may follow Program; a site send streams
// the encoders of OBS's own stream or of a portrait output to one more server. Stream keys go
// into the output's service settings only: never logged, kept or echoed.
#include <obs-frontend-api.h>
#include <obs.h>

#include <optional>
#include <string>

namespace portrait_out {

// "Korvane A" -> "Korvane A · Portrait", the same for B; none for any other scene.
std::optional<std::string> portrait_scene_of(const std::string& program);

// Stops every portrait output and every send on OBS's own encoders.
void stop_output();
void on_frontend_event(obs_frontend_event event, void* priv);

void handle_start_portrait_out(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_start_site_out(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_stop_portrait_out(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_portrait_out_status(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace portrait_out
