#include "mark.h"

#include "ffi_guard.h"
#include "host_fns.h"

namespace mark {
namespace {
struct Mark {
    obs_source_t* filter;
};
}  // namespace

const char* mark_get_name(void*) { return "Korvane mark"; }

void* mark_create(obs_data_t*, obs_source_t* filter) {
    return metering::ffi_guard("mark_create", static_cast<void*>(nullptr),
                               [&]() -> void* { return new Mark{filter}; });
}

void mark_destroy(void* data) {
    metering::ffi_guard("mark_destroy", [&] { delete static_cast<Mark*>(data); });
}

void mark_update(void*, obs_data_t*) {
    metering::ffi_guard("mark_update", [] {});
}

void mark_video_render(void* data, gs_effect_t*) {
    metering::ffi_guard("mark_video_render", [&] {
        auto* mark = static_cast<Mark*>(data);
        auto skip = host::obs_source_skip_video_filter.get();
        if (mark && skip) skip(mark->filter);
    });
}

}  // namespace mark
