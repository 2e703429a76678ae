/*
 * Changes OBS's base size, output size and frame rate on request. The handler checks six numbers,
 * packs them into a Task and runs reset_on_ui_thread, which stops the video feeds, writes the
 * profile, resets the video and starts the feeds again. The outcome travels back in the same Task,
 * and the reply reports the settings OBS gives after the change.
 */
#include "video_reset.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"
#include "video_tap.h"

#include <obs-frontend-api.h>
#include <util/config-file.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace video_reset {
namespace {

namespace reset_host {
KORVANE_HOST_FN(obs_frontend_get_profile_config);
KORVANE_HOST_FN(obs_frontend_reset_video);
KORVANE_HOST_FN(config_set_uint);
KORVANE_HOST_FN(config_save_safe);
KORVANE_HOST_FN(obs_get_video_info);
}  // namespace reset_host

struct Wanted {
    std::uint32_t base_width = 0, base_height = 0, output_width = 0, output_height = 0, fps_num = 0, fps_den = 0;
};

// Carries the request to the UI thread and the outcome back. The preset error is what the caller
// sees if the callback ends without setting a result. feeds_error is separate because the video
// change can succeed while the feeds fail.
struct Task {
    Wanted wanted;
    std::expected<obs_video_info, std::string> result = std::unexpected(std::string("the change never ran"));
    std::string feeds_error;
};

// OBS's window takes its video from the profile, as OBS's own request leaves it.
bool write_profile(config_t* config, const Wanted& wanted) {
    // Both functions are looked up before the first value is set, so a missing one leaves the
    // profile untouched.
    auto set = reset_host::config_set_uint.get();
    auto save = reset_host::config_save_safe.get();
    if (!set || !save) return false;
    set(config, "Video", "BaseCX", wanted.base_width);
    set(config, "Video", "BaseCY", wanted.base_height);
    set(config, "Video", "OutputCX", wanted.output_width);
    set(config, "Video", "OutputCY", wanted.output_height);
    set(config, "Video", "FPSType", 2);  // a fraction
    set(config, "Video", "FPSNum", wanted.fps_num);
    set(config, "Video", "FPSDen", wanted.fps_den);
    // Saved by way of a temporary file with this extension, with no backup asked for.
    save(config, "tmp", nullptr);
    return true;
}

void reset_on_ui_thread(void* param) {
    metering::ffi_guard("video_reset::reset_on_ui_thread", [&] {
        auto& task = *static_cast<Task*>(param);
        auto profile = reset_host::obs_frontend_get_profile_config.get();
        auto reset = reset_host::obs_frontend_reset_video.get();
        auto read = reset_host::obs_get_video_info.get();
        // All lookups come before the feeds are released, so these early returns leave running
        // feeds alone.
        if (!profile || !reset || !read) {
            task.result = std::unexpected(std::string("OBS's video functions aren't reachable"));
            return;
        }
        config_t* config = profile();
        if (!config) {
            task.result = std::unexpected(std::string("OBS has no profile"));
            return;
        }
        // Must come before the reset, which frees the mixes the feeds draw from. It returns the
        // configuration that was running, or none.
        const auto ran = video_tap::release_for_video_reset();
        if (!write_profile(config, task.wanted)) {
            task.result = std::unexpected(std::string("OBS's profile functions aren't reachable"));
        } else {
            // The reset takes its numbers from the profile just written, and its success is judged
            // by reading the video settings back.
            reset();
            obs_video_info ovi{};
            if (read(&ovi)) task.result = ovi;
            else task.result = std::unexpected(std::string("OBS has no video after the change"));
        }
        // Runs after a failed profile write or reset too, so the feeds released above are started
        // again in either case.
        if (auto rebuilt = video_tap::rebuild_after_video_reset(ran); !rebuilt) task.feeds_error = rebuilt.error();
        core::log_line("video reset on the UI thread to " + std::to_string(task.wanted.base_width) + "x" +
                       std::to_string(task.wanted.base_height) + "; feeds " +
                       (!ran ? std::string("none ran") : task.feeds_error.empty() ? "made again" : "failed: " + task.feeds_error));
    });
}

// Gives none for a missing value and for one outside 1 to 16384: 0 and 16385 are refused, 16384
// passes. The range check comes before the cast, which could otherwise wrap a large number into a
// valid one.
std::optional<std::uint32_t> positive(obs_data_t* request, const char* key) {
    auto value = obsdata::get_optional_int(request, key);
    if (!value || *value <= 0 || *value > 16384) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

void handle_reset_video_impl(obs_data_t* request, obs_data_t* reply) {
    Task task;
    auto base_width = positive(request, "base_width"), base_height = positive(request, "base_height");
    auto output_width = positive(request, "output_width"), output_height = positive(request, "output_height");
    auto fps_num = positive(request, "fps_numerator"), fps_den = positive(request, "fps_denominator");
    if (!base_width || !base_height || !output_width || !output_height || !fps_num || !fps_den)
        return obsdata::reply_error(reply, "reset_video needs six whole numbers from 1 to 16384: base_width, "
                                           "base_height, output_width, output_height, fps_numerator, fps_denominator");
    task.wanted = {*base_width, *base_height, *output_width, *output_height, *fps_num, *fps_den};
    // The task lives on this stack and is read right after, so the callback must have finished
    // with it when the call returns true.
    if (!metering::run_on_ui_thread(reset_on_ui_thread, &task))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    if (!task.result) return obsdata::reply_error(reply, task.result.error());
    obsdata::set_bool(reply, "ok", true);
    // These are the figures OBS reported, which need not equal those asked for.
    obsdata::set_int(reply, "base_width", task.result->base_width);
    obsdata::set_int(reply, "base_height", task.result->base_height);
    obsdata::set_int(reply, "output_width", task.result->output_width);
    obsdata::set_int(reply, "output_height", task.result->output_height);
    obsdata::set_int(reply, "fps_numerator", task.result->fps_num);
    obsdata::set_int(reply, "fps_denominator", task.result->fps_den);
    // Added beside ok, since the video itself did change.
    if (!task.feeds_error.empty()) obsdata::set_string(reply, "feeds_error", task.feeds_error);
}

}  // namespace

void handle_reset_video(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_reset_video", [&] { handle_reset_video_impl(request, reply); });
}

}  // namespace video_reset
