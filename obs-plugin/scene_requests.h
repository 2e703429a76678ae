#pragma once
// Vendor requests on scenes, profiles and outputs: "create_scene", "get_current_scenes",
// "stage_and_cut", "ensure_profile", "list_video_outputs" and "set_source_showing".
#include <obs.h>

#include <optional>
#include <string>

namespace scene_requests {

void handle_create_scene(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_get_current_scenes(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_stage_and_cut(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_ensure_profile(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_list_video_outputs(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_set_source_showing(obs_data_t* request, obs_data_t* reply, void* priv);

// The active profile's name (bfree'd after reading), or none.
std::optional<std::string> current_profile_name();

}  // namespace scene_requests
