/*
 * Holds the table that ties each vendor request name to the function answering it, and registers
 * the whole table with obs-websocket. The handlers live in the feature modules; nothing here looks
 * at a request or reply. requests() exposes the same table that register_requests walks, so both
 * see the same names in the same order.
 */
#include "vendor.h"

#include "audio_tap.h"
#include "calldata.h"
#include "config_requests.h"
#include "core.h"
#include "device_lists.h"
#include "ffi_guard.h"
#include "input_probe.h"
#include "iso_out.h"
#include "keyframes.h"
#include "main_window.h"
#include "metering.h"
#include "obs_data.h"
#include "portrait_out.h"
#include "save_hold.h"
#include "scale_filter.h"
#include "scene_requests.h"
#include "stream_probe.h"
#include "video_reset.h"
#include "video_tap.h"

#include <string>

namespace vendor {
namespace {

// The names are what clients send, so renaming one breaks its callers. Table order is registration
// order. A new handler needs the signature of Request::handler and a row here; without a row it
// can't be reached by name.
constexpr Request REQUESTS[] = {
    {"start_audio_tap", audio_tap::handle_start_audio_tap},
    {"stop_audio_tap", audio_tap::handle_stop_audio_tap},
    {"create_scene", scene_requests::handle_create_scene},
    {"get_current_scenes", scene_requests::handle_get_current_scenes},
    {"stage_and_cut", scene_requests::handle_stage_and_cut},
    {"list_video_outputs", scene_requests::handle_list_video_outputs},
    {"projector_on_top", config_requests::handle_projector_on_top},
    {"ensure_profile", scene_requests::handle_ensure_profile},
    {"ndi_outputs", config_requests::handle_ndi_outputs},
    {"list_devices", device_lists::handle_list_devices},
    {"monitoring_device", device_lists::handle_monitoring_device},
    {"rescan_now", metering::handle_rescan_now},
    {"pause_rescan", metering::handle_pause_rescan},
    {"resume_rescan", metering::handle_resume_rescan},
    {"hold_saves", save_hold::handle_hold_saves},
    {"release_saves", save_hold::handle_release_saves},
    {"set_source_showing", scene_requests::handle_set_source_showing},
    {"warm_browser_engine", config_requests::handle_warm_browser_engine},
    {"renderer", config_requests::handle_renderer},
    {"tap_status", audio_tap::handle_tap_status},
    {"set_mix_sources", audio_tap::handle_set_mix_sources},
    {"stop_mix_bus", audio_tap::handle_stop_mix_bus},
    {"mix_status", audio_tap::handle_mix_status},
    {"stream_quality", stream_probe::handle_stream_quality},
    {"start_video_feed", video_tap::handle_start_video_feed},
    {"stop_video_feed", video_tap::handle_stop_video_feed},
    {"video_feed_status", video_tap::handle_video_feed_status},
    {"start_portrait_out", portrait_out::handle_start_portrait_out},
    {"start_site_out", portrait_out::handle_start_site_out},
    {"stop_portrait_out", portrait_out::handle_stop_portrait_out},
    {"portrait_out_status", portrait_out::handle_portrait_out_status},
    {"start_iso", iso_out::handle_start_iso},
    {"stop_iso", iso_out::handle_stop_iso},
    {"arm_iso", iso_out::handle_arm_iso},
    {"disarm_isos", iso_out::handle_disarm_isos},
    {"probe_input", input_probe::handle_probe_input},
    {"mono", input_probe::handle_mono},
    {"main_window", main_window::handle_main_window},
    {"stream_keyframes", keyframes::handle_stream_keyframes},
    {"reset_video", video_reset::handle_reset_video},
    {"set_scale_filters", scale_filter::handle_set_scale_filters},
};
// Pins the row count, so a row lost or added by accident stops the build; change the number
// together with the table.
static_assert(std::size(REQUESTS) == 41);

}  // namespace

// The span points at static constant data and stays valid for the life of the plugin.
std::span<const Request> requests() { return REQUESTS; }

// The handle is passed on as it is for each row. A refused request is logged and the loop carries
// on, so one failure doesn't cost the others.
void register_requests(void* vendor_handle) {
    for (const auto& request : REQUESTS) {
        // No private pointer is passed here, so handlers must find their state in their own
        // modules.
        bool registered = vendor_api::register_request(vendor_handle, request.name, request.handler);
        core::log_line(std::string(registered ? "registered vendor request \"" : "failed to register vendor request \"") +
                       request.name + "\"");
    }
}

}  // namespace vendor
