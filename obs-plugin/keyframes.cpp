/*
 * Gives OBS's simple-output encoders a keyframe interval on request. The handler puts a Work on
 * its stack and has the UI thread run apply_one for each name in ENCODERS; the outcomes come back
 * through Work and are turned into reply fields. A State is a normal ending, an absent or running
 * encoder included, while a Failure makes the reply's "ok" false.
 */
#include "keyframes.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace keyframes {
namespace {

namespace keyframe_host {
KORVANE_HOST_FN(obs_get_encoder_by_name);
KORVANE_HOST_FN(obs_encoder_release);
KORVANE_HOST_FN(obs_encoder_update);
KORVANE_HOST_FN(obs_encoder_get_settings);
KORVANE_HOST_FN(obs_encoder_active);
KORVANE_HOST_FN(obs_data_create);
KORVANE_HOST_FN(obs_data_release);
}  // namespace keyframe_host

constexpr std::array<const char*, 2> ENCODERS = {"simple_video_stream", "simple_video_recording"};
constexpr int INTERVAL_SECONDS = 2;

struct State {
    std::string text;
};
struct Failure {
    std::string text;
};
using Outcome = std::variant<State, Failure>;

struct Work {
    std::vector<std::pair<std::string, Outcome>> outcomes;
};

Outcome apply_one(const char* name) {
    auto by_name = keyframe_host::obs_get_encoder_by_name.get();
    auto release = keyframe_host::obs_encoder_release.get();
    auto update = keyframe_host::obs_encoder_update.get();
    auto settings_of = keyframe_host::obs_encoder_get_settings.get();
    auto active = keyframe_host::obs_encoder_active.get();
    // Checked before the lookup, so that no encoder reference is taken that couldn't be given
    // back.
    if (!by_name || !release || !update || !settings_of || !active)
        return Failure{"libobs's encoder functions aren't reachable"};
    // The lookup adds a reference, so every return below has to release the encoder, except the
    // one for null.
    obs_encoder_t* encoder = by_name(name);
    if (!encoder) return State{"absent"};
    if (active(encoder)) {
        release(encoder);
        return State{"running"};
    }
    obs_data_t* settings = settings_of(encoder);
    auto interval = obsdata::get_optional_int(settings, "keyint_sec");
    obsdata::release(settings);
    // 0 counts as no interval. Once this function has set 2, a repeated request finds that value
    // and answers "kept".
    if (interval && *interval != 0) {
        release(encoder);
        return State{"kept"};
    }
    auto create = keyframe_host::obs_data_create.get();
    if (!create) {
        release(encoder);
        return Failure{"obs_data_create unavailable"};
    }
    obs_data_t* change = create();
    // The change holds this one key, and OBS merges it into the encoder's settings, so the others
    // stay as they are.
    obsdata::set_int(change, "keyint_sec", INTERVAL_SECONDS);
    update(encoder, change);
    obsdata::release(change);
    release(encoder);
    return State{"set"};
}

void apply_keyframes_on_ui_thread(void* param) {
    metering::ffi_guard("keyframes::apply_on_ui_thread", [&] {
        auto* work = static_cast<Work*>(param);
        if (!work) return;
        for (const char* name : ENCODERS) work->outcomes.emplace_back(name, apply_one(name));
    });
}

void handle_stream_keyframes_impl(obs_data_t* reply) {
    Work work;
    if (!metering::run_on_ui_thread(apply_keyframes_on_ui_thread, &work))
        return obsdata::reply_error(reply, metering::ui_thread_failure());
    bool ok = true;
    for (const auto& [name, outcome] : work.outcomes) {
        if (const auto* state = std::get_if<State>(&outcome)) {
            obsdata::set_string(reply, name, state->text);
            if (state->text == "set")
                core::log_line("keyframes every " + std::to_string(INTERVAL_SECONDS) + " s on '" + name + "'");
        } else {
            // One encoder's failure doesn't hide the other's state: the reply can hold
            // "simple_video_stream" as "set" next to a "simple_video_recording_error".
            obsdata::set_string(reply, name + "_error", std::get<Failure>(outcome).text);
            ok = false;
        }
    }
    obsdata::set_bool(reply, "ok", ok);
}

}  // namespace

void handle_stream_keyframes(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stream_keyframes", [&] { handle_stream_keyframes_impl(reply); });
}

}  // namespace keyframes
