// korvane-companion: the module OBS loads. It exports OBS's eight module functions and nothing
// else; OBS's own functions are bound by name at run time, so the plugin links no OBS library.
#include "app_window.h"
#include "audio_tap.h"
#include "calldata.h"
#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "iso_out.h"
#include "main_window.h"
#include "metering.h"
#include "portrait_out.h"
#include "removed_inputs.h"
#include "save_hold.h"
#include "source_info.h"
#include "stream_probe.h"
#include "vendor.h"
#include "video_tap.h"

#include <string>

namespace {

// Set by OBS through obs_module_set_pointer before it loads the module, and handed back by
// obs_current_module.
obs_module_t* MODULE_POINTER = nullptr;

constexpr core::Identity IDENTITY{"korvane", "[korvane]"};

void show_korvane_menu_clicked(void*) {
    metering::ffi_guard("show_korvane_menu_clicked", [] { app_window::raise_korvane(); });
}

void add_show_korvane_menu_item() {
    auto add_item = host::obs_frontend_add_tools_menu_item.get();
    if (!add_item) {
        core::log_line("obs_frontend_add_tools_menu_item unavailable — no Tools > Show Korvane item");
        return;
    }
    std::string label = "Show Korvane";
    add_item(label.c_str(), show_korvane_menu_clicked, nullptr);
    core::log_line("added Tools > Show Korvane");
}

// Sets up what needs no obs-websocket. OBS may not have loaded its other modules yet, so the
// vendor registration waits for post_load.
bool load() {
    // Comes first: post_load takes the vendor name from this identity.
    core::set_identity(IDENTITY);
    metering::set_audio_sink(audio_tap::forward_if_tapped);
    video_tap::register_output_kind();
    source_info::register_view_source();
    source_info::register_mark_filter();
    removed_inputs::watch();
    core::log_line("loaded — watching for audio on Preview-only sources");
    metering::spawn_periodic_rescan();
    return true;
}

// OBS calls this once all modules are loaded, so obs-websocket, if installed, can be found
// whatever the load order.
void post_load() {
    // Added ahead of the vendor check, so the menu item doesn't depend on obs-websocket.
    add_show_korvane_menu_item();
    void* vendor_handle = vendor_api::register_vendor(core::identity().vendor_name);
    if (!vendor_handle) {
        core::log_line("obs-websocket not installed/loaded — audio levels will only reach OBS's own log, not Korvane");
        // Without a vendor the window handling, the emit loop, the requests and the stream probe
        // aren't started; what load began goes on.
        return;
    }
    // Stored before spawn_emit_loop, so that a thread started there can already read the handle.
    metering::VENDOR.store(vendor_handle);
    main_window::init();
    core::log_line("registered as obs-websocket vendor \"korvane\" — forwarding audio levels");
    metering::spawn_emit_loop();
    vendor::register_requests(vendor_handle);
    stream_probe::start();
    core::log_line("stream probe started (10 Hz)");
}

// Runs in full even when post_load gave up for want of a vendor, so stream_probe::shutdown can be
// called without a start before it.
void unload() {
    removed_inputs::unwatch();
    metering::shutdown();
    save_hold::shutdown();
    stream_probe::shutdown();
    audio_tap::stop_all();
    video_tap::stop_all();
    portrait_out::stop_output();
    iso_out::stop_all();
    app_window::reap_finished();
    core::log_line("unloaded — background threads stopped cleanly");
}

}  // namespace

extern "C" {

MODULE_EXPORT void obs_module_set_pointer(obs_module_t* module) { MODULE_POINTER = module; }
MODULE_EXPORT obs_module_t* obs_current_module(void) { return MODULE_POINTER; }
// The libobs API the module targets, 30.0.0; OBS 29 loads it as well.
MODULE_EXPORT uint32_t obs_module_ver(void) { return 0x1E000000; }
MODULE_EXPORT const char* obs_module_name(void) { return "Korvane Companion"; }
MODULE_EXPORT const char* obs_module_description(void) {
    return "Reports real audio levels for Preview-only sources, and provides monitor-speaker audio taps over NDI.";
}

// The guard is given false as its fallback, which tells OBS that the module did not load.
MODULE_EXPORT bool obs_module_load(void) { return metering::ffi_guard("obs_module_load", false, load); }
MODULE_EXPORT void obs_module_post_load(void) { metering::ffi_guard("obs_module_post_load", post_load); }
MODULE_EXPORT void obs_module_unload(void) { metering::ffi_guard("obs_module_unload", unload); }

}
