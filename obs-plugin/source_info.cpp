/*
 * Registers the plugin's two source kinds with libobs by filling a zeroed obs_source_info with
 * callbacks from view_source and mark and passing it on with a byte size. Both functions share one
 * pattern: look up the registration function, log and return if it is missing, otherwise fill,
 * register and log.
 */
#include "source_info.h"

#include "core.h"
#include "host_fns.h"
#include "mark.h"
#include "view_source.h"

#include <cstddef>

namespace source_info {

// The size must cover the last callback set below; a callback placed after it would lie outside
// the record libobs is told about.
static_assert(offsetof(obs_source_info, enum_active_sources) + sizeof(void*) == VIEW_INFO_SIZE,
              "obs_source_info changed: the view source's record size no longer ends after enum_active_sources");
static_assert(offsetof(obs_source_info, video_render) + sizeof(void*) == MARK_INFO_SIZE,
              "obs_source_info changed: the mark filter's record size no longer ends after video_render");

void register_view_source() {
    auto register_source = host::obs_register_source_s.get();
    if (!register_source) {
        core::log_line("obs_register_source_s unavailable: no Korvane view source");
        return;
    }
    // Zeroed, so each callback not set here reaches libobs as null, meaning not provided.
    obs_source_info info{};
    info.id = "korvane_view";
    info.type = OBS_SOURCE_TYPE_INPUT;
    // Custom draw leaves drawing to view_video_render; do-not-duplicate makes OBS share the source
    // by reference when a scene is duplicated.
    info.output_flags = OBS_SOURCE_VIDEO | OBS_SOURCE_CUSTOM_DRAW | OBS_SOURCE_DO_NOT_DUPLICATE;
    info.get_name = view_source::view_get_name;
    info.create = view_source::view_create;
    info.destroy = view_source::view_destroy;
    info.get_width = view_source::view_get_width;
    info.get_height = view_source::view_get_height;
    info.update = view_source::view_update;
    info.video_tick = view_source::view_video_tick;
    info.video_render = view_source::view_video_render;
    info.enum_active_sources = view_source::view_enum_active_sources;
    register_source(&info, VIEW_INFO_SIZE);
    core::log_line("registered the Korvane view source (korvane_view)");
}

void register_mark_filter() {
    auto register_source = host::obs_register_source_s.get();
    if (!register_source) {
        core::log_line("obs_register_source_s unavailable: no Korvane mark");
        return;
    }
    obs_source_info info{};
    info.id = "korvane_mark";
    info.type = OBS_SOURCE_TYPE_FILTER;
    // The disabled capability keeps the filter out of OBS's list of filters to add.
    info.output_flags = OBS_SOURCE_VIDEO | OBS_SOURCE_CAP_DISABLED | OBS_SOURCE_SRGB;
    info.get_name = mark::mark_get_name;
    info.create = mark::mark_create;
    info.destroy = mark::mark_destroy;
    info.update = mark::mark_update;
    info.video_render = mark::mark_video_render;
    register_source(&info, MARK_INFO_SIZE);
    core::log_line("registered the Korvane mark filter (korvane_mark)");
}

}  // namespace source_info
