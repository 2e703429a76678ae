#include "video_tap.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"

#include <cstddef>

namespace video_tap {

static_assert(offsetof(obs_output_info, raw_video) + sizeof(void*) == OUTPUT_INFO_SIZE,
              "obs_output_info changed: the feed output's record size no longer ends after raw_video");

std::atomic<bool> OUTPUT_TYPE_REGISTERED{false};

namespace {
struct FeedOutput {
    obs_output_t* output;
};
}  // namespace

void register_output_kind() {
    auto register_output = host::obs_register_output_s.get();
    if (!register_output) {
        core::log_line("obs_register_output_s unavailable — Preview video feed disabled");
        return;
    }
    obs_output_info info{};
    info.id = "korvane_video_feed";
    info.flags = OBS_OUTPUT_VIDEO;
    info.get_name = output_get_name;
    info.create = output_create;
    info.destroy = output_destroy;
    info.start = output_start;
    info.stop = output_stop;
    info.raw_video = output_raw_video;
    register_output(&info, OUTPUT_INFO_SIZE);
    OUTPUT_TYPE_REGISTERED.store(true);
}

void stop_all() {}

const char* output_get_name(void*) { return "Korvane video feed"; }

void* output_create(obs_data_t*, obs_output_t* output) {
    return metering::ffi_guard("video_tap::output_create", static_cast<void*>(nullptr),
                               [&]() -> void* { return new FeedOutput{output}; });
}

void output_destroy(void* data) {
    metering::ffi_guard("video_tap::output_destroy", [&] { delete static_cast<FeedOutput*>(data); });
}

bool output_start(void*) {
    return metering::ffi_guard("video_tap::output_start", false, [] { return false; });
}

void output_stop(void*, std::uint64_t) {
    metering::ffi_guard("video_tap::output_stop", [] {});
}

void output_raw_video(void*, video_data*) {
    metering::ffi_guard("video_tap::output_raw_video", [] {});
}

}  // namespace video_tap
