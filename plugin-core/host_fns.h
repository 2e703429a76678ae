#pragma once
// The host functions the plugin calls, one binding cell each, typed from OBS's own
// declarations. The declarations serve only for the types: nothing here references a libobs
// symbol at link time; every call goes through a cell (`host::NAME.get()`), which is null
// when the running OBS lacks the function.
#include "platform.h"

#include <obs-frontend-api.h>
#include <obs-module.h>
#include <obs.h>

// Defines the cell `host::NAME` for the host function NAME.
#define KORVANE_HOST_FN(NAME) inline ::platform::HostFn<decltype(::NAME)> NAME{#NAME}

namespace host {

// logging and memory
// (blog carries a format attribute that a template argument cannot keep)
inline ::platform::HostFn<void(int, const char*, ...)> blog{"blog"};
KORVANE_HOST_FN(bfree);

// call data and procedure handlers (obs-websocket's plugin API)
KORVANE_HOST_FN(calldata_get_data);
KORVANE_HOST_FN(calldata_set_data);
KORVANE_HOST_FN(obs_get_proc_handler);
KORVANE_HOST_FN(proc_handler_call);

// signals
KORVANE_HOST_FN(obs_get_signal_handler);
KORVANE_HOST_FN(signal_handler_connect);
KORVANE_HOST_FN(signal_handler_disconnect);

// data objects
KORVANE_HOST_FN(obs_data_array_create);
KORVANE_HOST_FN(obs_data_array_push_back);
KORVANE_HOST_FN(obs_data_array_release);
KORVANE_HOST_FN(obs_data_create);
KORVANE_HOST_FN(obs_data_create_from_json);
KORVANE_HOST_FN(obs_data_array_count);
KORVANE_HOST_FN(obs_data_array_item);
KORVANE_HOST_FN(obs_data_get_array);
KORVANE_HOST_FN(obs_data_get_bool);
KORVANE_HOST_FN(obs_data_get_int);
KORVANE_HOST_FN(obs_data_get_string);
KORVANE_HOST_FN(obs_data_has_user_value);
KORVANE_HOST_FN(obs_data_release);
KORVANE_HOST_FN(obs_data_set_array);
KORVANE_HOST_FN(obs_data_set_bool);
KORVANE_HOST_FN(obs_data_set_double);
KORVANE_HOST_FN(obs_data_set_int);
KORVANE_HOST_FN(obs_data_set_string);

// sources, scenes, outputs, tasks
KORVANE_HOST_FN(obs_enum_outputs);
KORVANE_HOST_FN(obs_enum_sources);
KORVANE_HOST_FN(obs_get_audio_info);
KORVANE_HOST_FN(obs_get_source_by_name);
KORVANE_HOST_FN(obs_source_removed);
KORVANE_HOST_FN(obs_source_set_name);
KORVANE_HOST_FN(obs_output_active);
KORVANE_HOST_FN(obs_output_get_flags);
KORVANE_HOST_FN(obs_output_get_id);
KORVANE_HOST_FN(obs_output_get_name);
KORVANE_HOST_FN(obs_in_task_thread);
KORVANE_HOST_FN(obs_queue_task);
KORVANE_HOST_FN(obs_enum_scenes);
KORVANE_HOST_FN(obs_group_from_source);
KORVANE_HOST_FN(obs_scene_create);
KORVANE_HOST_FN(obs_scene_enum_items);
KORVANE_HOST_FN(obs_scene_from_source);
KORVANE_HOST_FN(obs_scene_release);
KORVANE_HOST_FN(obs_sceneitem_addref);
KORVANE_HOST_FN(obs_sceneitem_get_source);
KORVANE_HOST_FN(obs_scene_find_sceneitem_by_id);
KORVANE_HOST_FN(obs_sceneitem_release);
KORVANE_HOST_FN(obs_sceneitem_remove);
KORVANE_HOST_FN(obs_sceneitem_set_visible);
KORVANE_HOST_FN(obs_source_add_audio_capture_callback);
KORVANE_HOST_FN(obs_source_dec_showing);
KORVANE_HOST_FN(obs_source_enum_active_sources);
KORVANE_HOST_FN(obs_source_get_name);
KORVANE_HOST_FN(obs_source_get_ref);
KORVANE_HOST_FN(obs_source_get_type);
KORVANE_HOST_FN(obs_source_get_volume);
KORVANE_HOST_FN(obs_source_inc_showing);
KORVANE_HOST_FN(obs_source_release);
KORVANE_HOST_FN(obs_source_remove_audio_capture_callback);
KORVANE_HOST_FN(obs_source_skip_video_filter);

// object kinds
KORVANE_HOST_FN(obs_register_source_s);
KORVANE_HOST_FN(obs_register_output_s);

// the frontend
KORVANE_HOST_FN(obs_frontend_add_tools_menu_item);
KORVANE_HOST_FN(obs_frontend_duplicate_profile);
KORVANE_HOST_FN(obs_frontend_get_current_preview_scene);
KORVANE_HOST_FN(obs_frontend_get_current_profile);
KORVANE_HOST_FN(obs_frontend_get_current_scene);
KORVANE_HOST_FN(obs_frontend_preview_program_mode_active);
KORVANE_HOST_FN(obs_frontend_set_current_profile);
KORVANE_HOST_FN(obs_frontend_set_current_preview_scene);
KORVANE_HOST_FN(obs_frontend_set_current_scene);

}  // namespace host
