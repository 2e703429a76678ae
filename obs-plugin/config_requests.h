#pragma once
// The requests that read and change the running OBS's own configuration: projector windows on
// top, the NDI plugin's main and preview outputs, the graphics renderer, and the one-time start
// of OBS's browser engine. Each does its work on OBS's UI thread and saves a change at once.
#include <obs.h>

namespace config_requests {

void handle_projector_on_top(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_ndi_outputs(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_renderer(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_warm_browser_engine(obs_data_t* request, obs_data_t* reply, void* priv);

// The UI-thread halves; a null parameter does nothing.
void projector_on_top_on_ui_thread(void* param);
void ndi_outputs_on_ui_thread(void* param);
void renderer_on_ui_thread(void* param);
void warm_browser_engine_on_ui_thread(void* param);

}  // namespace config_requests
