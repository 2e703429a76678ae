#include "view_source.h"

#include "ffi_guard.h"

namespace view_source {
namespace {
struct View {
    obs_source_t* source;
};
}  // namespace

const char* view_get_name(void*) { return "Korvane view"; }

void* view_create(obs_data_t*, obs_source_t* source) {
    return metering::ffi_guard("view_create", static_cast<void*>(nullptr),
                               [&]() -> void* { return new View{source}; });
}

void view_destroy(void* data) {
    metering::ffi_guard("view_destroy", [&] { delete static_cast<View*>(data); });
}

std::uint32_t view_get_width(void*) {
    return metering::ffi_guard("view_get_width", std::uint32_t{0}, [] { return std::uint32_t{0}; });
}

std::uint32_t view_get_height(void*) {
    return metering::ffi_guard("view_get_height", std::uint32_t{0}, [] { return std::uint32_t{0}; });
}

void view_update(void*, obs_data_t*) {
    metering::ffi_guard("view_update", [] {});
}

void view_video_tick(void*, float) {
    metering::ffi_guard("view_video_tick", [] {});
}

void view_video_render(void*, gs_effect_t*) {
    metering::ffi_guard("view_video_render", [] {});
}

void view_enum_active_sources(void*, obs_source_enum_proc_t, void*) {
    metering::ffi_guard("view_enum_active_sources", [] {});
}

}  // namespace view_source
