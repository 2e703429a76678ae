/*
 * Runs extra stream outputs beside OBS's own. A portrait output renders one scene through its own
 * view and encoders, while a send reuses the encoders of a portrait output or of OBS's stream and
 * adds just a service and an output. Start and stop requests are packed into a UiCall and run on
 * the UI thread, where each finished start is stored in OUTS or SENDS. Frontend events then keep
 * following outputs in step with Program and its transition, and tear things down when OBS's
 * stream stops, the scene collection is cleaned up or OBS exits. Sends have to stop before the
 * output whose encoders they use.
 */
#include "portrait_out.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "obs_data.h"
#include "video_tap.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <variant>
#include <vector>

namespace portrait_out {
namespace {

namespace out_host {
// get() on any of these may give null. A start fails on the ones it can't do without, while
// teardown, status and event handling skip what is missing.
KORVANE_HOST_FN(obs_source_create_private);
KORVANE_HOST_FN(obs_source_get_id);
KORVANE_HOST_FN(obs_view_create);
KORVANE_HOST_FN(obs_view_set_source);
KORVANE_HOST_FN(obs_view_add2);
KORVANE_HOST_FN(obs_view_remove);
KORVANE_HOST_FN(obs_view_destroy);
KORVANE_HOST_FN(obs_transition_set);
KORVANE_HOST_FN(obs_transition_start);
KORVANE_HOST_FN(obs_video_encoder_create);
KORVANE_HOST_FN(obs_audio_encoder_create);
KORVANE_HOST_FN(obs_encoder_set_video);
KORVANE_HOST_FN(obs_encoder_set_audio);
KORVANE_HOST_FN(obs_encoder_release);
KORVANE_HOST_FN(obs_get_audio);
KORVANE_HOST_FN(obs_service_create_private);
KORVANE_HOST_FN(obs_service_release);
KORVANE_HOST_FN(obs_output_create);
KORVANE_HOST_FN(obs_output_set_video_encoder);
KORVANE_HOST_FN(obs_output_set_audio_encoder);
KORVANE_HOST_FN(obs_output_set_service);
KORVANE_HOST_FN(obs_output_set_reconnect_settings);
KORVANE_HOST_FN(obs_output_start);
KORVANE_HOST_FN(obs_output_stop);
KORVANE_HOST_FN(obs_output_reconnecting);
KORVANE_HOST_FN(obs_output_release);
KORVANE_HOST_FN(obs_output_get_last_error);
KORVANE_HOST_FN(obs_output_get_total_frames);
KORVANE_HOST_FN(obs_output_get_frames_dropped);
KORVANE_HOST_FN(obs_output_get_total_bytes);
KORVANE_HOST_FN(obs_output_get_video_encoder);
KORVANE_HOST_FN(obs_output_get_audio_encoder);
KORVANE_HOST_FN(obs_enum_encoder_types);
KORVANE_HOST_FN(obs_data_create);
KORVANE_HOST_FN(obs_frontend_get_current_transition);
KORVANE_HOST_FN(obs_frontend_get_transition_duration);
KORVANE_HOST_FN(obs_frontend_get_streaming_output);
KORVANE_HOST_FN(obs_frontend_add_event_callback);
KORVANE_HOST_FN(obs_frontend_remove_event_callback);
}  // namespace out_host

// One running portrait output and the handles it owns. It is a plain struct with no destructor, so
// a copy shares the same handles and teardown_out must run on just one of the copies. transition
// is set only when following Program, and scene then changes as Program does.
struct Out {
    std::string id, scene, video_encoder;
    obs_view_t* view = nullptr;
    obs_source_t* transition = nullptr;
    obs_encoder_t* video_enc = nullptr;
    obs_encoder_t* audio_enc = nullptr;
    obs_service_t* service = nullptr;
    obs_output_t* output = nullptr;
    std::uint32_t width = 0, height = 0;
    bool follow_program = false;
};

// A stream on borrowed encoders. share is "obs" or the id of an Out; the encoders themselves
// aren't kept here, because this entry doesn't own them and must not release them.
struct SiteSend {
    std::string id, share;
    obs_service_t* service = nullptr;
    obs_output_t* output = nullptr;
};

struct PortraitSpec {
    std::string id, scene, server, key, video_encoder, audio_encoder;
    std::int64_t bitrate = 6000;
    std::uint32_t width = 1080, height = 1920;
    bool follow_program = false;
};

struct SendSpec {
    std::string id, share, server, key;
};

struct StopId {
    std::string id;
};
using UiRequest = std::variant<PortraitSpec, SendSpec, StopId>;
using Outcome = std::optional<std::string>;  // a failure text, or none

// Carries a request to the UI thread and its outcome back. A result left empty means success.
struct UiCall {
    UiRequest request;
    Outcome result;
};

// Each lock guards the list or flag declared after it. The code takes them one after another and
// never one inside another, so there is no lock order to keep; a change that nests them would
// create one.
std::mutex OUTS_LOCK;
std::vector<Out> OUTS;
std::mutex SENDS_LOCK;
std::vector<SiteSend> SENDS;
std::mutex EVENTS_LOCK;
bool EVENTS_REGISTERED = false;

// A failure of a start: carries the text to log and answer.
struct StartFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& text) { throw StartFailure(text); }

// Gives the bound function or throws a StartFailure naming it. It belongs in code that runs under
// the try blocks of the start functions, which turn the throw into a logged and answered failure.
template <class F>
F* need(::platform::HostFn<F>& cell) {
    F* bound = cell.get();
    if (!bound) fail(std::string(cell.name()) + " unavailable");
    return bound;
}

// Refuses text that C code would cut short: "ab\0c" fails with "byte 2". The returned pointer
// belongs to the string passed in and is good only while that string lives unchanged.
const char* c_text(const std::string& text, const char* what) {
    auto at = text.find('\0');
    if (at != std::string::npos) fail(std::string(what) + " holds a NUL byte at byte " + std::to_string(at));
    return text.c_str();
}

std::string text_of(const char* raw) { return raw ? obsdata::lossy_utf8(raw) : std::string(); }

obs_data_t* new_out_data() {
    auto create = out_host::obs_data_create.get();
    if (!create) fail("obs_data_create unavailable");
    obs_data_t* made = create();
    if (!made) fail("obs_data_create returned null");
    return made;
}

std::string last_error(obs_output_t* output) {
    auto last = out_host::obs_output_get_last_error.get();
    return last ? text_of(last(output)) : std::string();
}

// Called after every successful start, so it has to be harmless when repeated: the flag keeps the
// callback from being added twice. If the function is unavailable the flag stays false and the
// next start tries again.
void register_out_events() {
    std::lock_guard hold(EVENTS_LOCK);
    if (EVENTS_REGISTERED) return;
    if (auto add = out_host::obs_frontend_add_event_callback.get()) {
        add(on_frontend_event, nullptr);
        EVENTS_REGISTERED = true;
    } else {
        core::log_line("obs_frontend_add_event_callback unavailable: stop the portrait output before quitting OBS");
    }
}

void unregister_out_events() {
    std::lock_guard hold(EVENTS_LOCK);
    if (!EVENTS_REGISTERED) return;
    if (auto remove = out_host::obs_frontend_remove_event_callback.get()) remove(on_frontend_event, nullptr);
    EVENTS_REGISTERED = false;
}

// Drops the event callback once both lists are empty. Each list is looked at under its own lock,
// and both are free again before EVENTS_LOCK is taken.
void unregister_when_idle() {
    bool idle;
    {
        std::lock_guard hold(OUTS_LOCK);
        idle = OUTS.empty();
    }
    {
        std::lock_guard hold(SENDS_LOCK);
        idle = idle && SENDS.empty();
    }
    if (idle) unregister_out_events();
}

// Accepts null, as left by a start that failed before its output was made. The release happens
// whether or not the output was active.
void stop_and_release_output(obs_output_t* output) {
    if (!output) return;
    if (auto active = host::obs_output_active.get(); active && active(output))
        if (auto stop = out_host::obs_output_stop.get()) stop(output);
    if (auto release = out_host::obs_output_release.get()) release(output);
}

// Releases whatever was made, in reverse order of use: the output first, since it uses the
// encoders and service, then the encoders, since they take their video from the view, then the
// view, and last the transition the view was showing. Null members are skipped, so a half-built
// Out is fine here.
void teardown_out(Out& out) {
    stop_and_release_output(out.output);
    if (auto release = out_host::obs_encoder_release.get()) {
        if (out.video_enc) release(out.video_enc);
        if (out.audio_enc) release(out.audio_enc);
    }
    if (out.service)
        if (auto release = out_host::obs_service_release.get()) release(out.service);
    if (out.view) {
        if (auto set = out_host::obs_view_set_source.get()) set(out.view, 0, nullptr);
        if (auto remove = out_host::obs_view_remove.get()) remove(out.view);
        if (auto destroy = out_host::obs_view_destroy.get()) destroy(out.view);
    }
    if (out.transition)
        if (auto release = host::obs_source_release.get()) release(out.transition);
    // Clears the id and scene along with the handles, so a second call does nothing and callers
    // that log those names must copy them first.
    out = Out{};
}

void teardown_send(SiteSend& send) {
    stop_and_release_output(send.output);
    if (send.service)
        if (auto release = out_host::obs_service_release.get()) release(send.service);
    send = SiteSend{};
}

// The service and output of one stream to `server`, filled in as they are made so the
// caller's teardown releases them on any failure.
void connect(obs_encoder_t* video, obs_encoder_t* audio, const std::string& name, const std::string& server,
             const std::string& key, obs_service_t*& service, obs_output_t*& output) {
    auto create_service = need(out_host::obs_service_create_private);
    obs_data_t* settings = new_out_data();
    obsdata::set_string(settings, "server", server);
    obsdata::set_string(settings, "key", key);
    // c_text vets the name here, which is why the plain name.c_str() given to the output below
    // needs no check of its own.
    service = create_service("rtmp_custom", c_text(name, "the output name"), settings);
    obsdata::release(settings);
    if (!service) fail("the rtmp_custom service couldn't be created");
    auto create_output = need(out_host::obs_output_create);
    auto set_video = need(out_host::obs_output_set_video_encoder);
    auto set_audio = need(out_host::obs_output_set_audio_encoder);
    auto set_service = need(out_host::obs_output_set_service);
    auto start = need(out_host::obs_output_start);
    output = create_output("rtmp_output", name.c_str(), nullptr, nullptr);
    if (!output) fail("the rtmp_output couldn't be created");
    set_video(output, video);
    set_audio(output, audio, 0);
    set_service(output, service);
    // Optional: up to 25 retries with a first delay of 2 seconds. Without this function the output
    // keeps the library's default settings.
    if (auto reconnect = out_host::obs_output_set_reconnect_settings.get()) reconnect(output, 25, 2);
    // Starting comes last, once encoders and service are attached. The error text is read at once,
    // because the caller's teardown releases the output.
    if (!start(output)) fail("obs_output_start failed: " + last_error(output));
}

// Makes a private transition of the same kind as OBS's current one, or a fade when that kind can't
// be read. The caller owns the result. Just the kind is matched; no settings are copied, as the
// null argument shows.
obs_source_t* new_transition() {
    std::string kind;
    auto current = out_host::obs_frontend_get_current_transition.get();
    auto id_of = out_host::obs_source_get_id.get();
    if (current && id_of) {
        if (obs_source_t* transition = current()) {
            // The kind is copied into a string before the reference from current() is given back,
            // so it doesn't depend on that transition staying alive.
            kind = text_of(id_of(transition));
            if (auto release = host::obs_source_release.get()) release(transition);
        }
    }
    if (kind.empty()) kind = "fade_transition";
    auto create = need(out_host::obs_source_create_private);
    obs_source_t* made = create(c_text(kind, "the transition kind"), "Korvane portrait transition", nullptr);
    if (!made) fail("the '" + kind + "' transition couldn't be created");
    return made;
}

// The portrait scene that belongs to the current Program scene, or none. The optional out
// parameter receives the Program name in either case, so that a failure message can quote it.
std::optional<std::string> program_portrait_scene(std::string* program = nullptr) {
    std::string name = metering::frontend_scene_name(host::obs_frontend_get_current_scene.get()).value_or("");
    if (program) *program = name;
    return portrait_scene_of(name);
}

// Builds the chain scene, optional transition, view, encoders, service and output, and throws at
// the first step that fails. Each handle goes into `out` as soon as it exists, so the caller can
// release a partial build with teardown_out. The scene reference is the exception: it is local,
// and each exit before its release below has to give it back by hand.
void build_portrait(const PortraitSpec& spec, Out& out) {
    auto by_name = need(host::obs_get_source_by_name);
    auto view_create = out_host::obs_view_create.get();
    auto view_set_source = out_host::obs_view_set_source.get();
    auto view_add2 = out_host::obs_view_add2.get();
    if (!view_create || !view_set_source || !view_add2) fail("obs_view_* unavailable");
    if (spec.follow_program) {
        std::string program;
        auto portrait = program_portrait_scene(&program);
        if (!portrait) fail("OBS's Program ('" + program + "') isn't one of Korvane's scenes");
        // Replaces any scene named in the request: when following, Program decides from the start.
        out.scene = *portrait;
    }
    auto release_source = need(host::obs_source_release);
    obs_source_t* scene = by_name(c_text(out.scene, "the scene name"));
    if (!scene) fail("no scene named '" + out.scene + "'");
    out.view = view_create();
    if (!out.view) {
        release_source(scene);
        fail("obs_view_create returned null");
    }
    if (spec.follow_program) {
        auto transition_set = out_host::obs_transition_set.get();
        if (!transition_set) {
            release_source(scene);
            fail("obs_transition_set unavailable");
        }
        try {
            out.transition = new_transition();
        } catch (...) {
            release_source(scene);
            throw;
        }
        // With a transition in between, the view keeps one fixed source and later scene changes
        // happen inside it. Without following, the scene is put straight into the view.
        transition_set(out.transition, scene);
        view_set_source(out.view, 0, out.transition);
    } else {
        view_set_source(out.view, 0, scene);
    }
    // The view or transition now holds its own reference, so the one from the lookup can go.
    release_source(scene);
    auto ovi = video_tap::scaled_ovi(spec.width, spec.height, spec.width, spec.height);
    if (!ovi) fail(ovi.error());
    video_t* video = view_add2(out.view, &*ovi);
    if (!video) fail("obs_view_add2 returned null");

    // All five are looked up before the first encoder is made, so a missing one fails early with
    // its name in the message.
    auto video_create = need(out_host::obs_video_encoder_create);
    auto audio_create = need(out_host::obs_audio_encoder_create);
    auto set_video = need(out_host::obs_encoder_set_video);
    auto set_audio = need(out_host::obs_encoder_set_audio);
    auto get_audio = need(out_host::obs_get_audio);
    obs_data_t* video_settings = new_out_data();
    obsdata::set_string(video_settings, "rate_control", "CBR");
    obsdata::set_int(video_settings, "bitrate", spec.bitrate);
    obsdata::set_int(video_settings, "keyint_sec", 2);
    // "veryfast" is an x264 preset name, so it is set for that encoder alone and others keep their
    // own default preset.
    if (spec.video_encoder == "obs_x264") obsdata::set_string(video_settings, "preset", "veryfast");
    out.video_enc = video_create(c_text(spec.video_encoder, "the video encoder id"), "Korvane portrait video",
                                 video_settings, nullptr);
    obsdata::release(video_settings);
    if (!out.video_enc) fail("video encoder '" + spec.video_encoder + "' unavailable");
    set_video(out.video_enc, video);
    obs_data_t* audio_settings = new_out_data();
    obsdata::set_int(audio_settings, "bitrate", 160);
    out.audio_enc = audio_create(c_text(spec.audio_encoder, "the audio encoder id"), "Korvane portrait audio",
                                 audio_settings, 0, nullptr);
    obsdata::release(audio_settings);
    if (!out.audio_enc) fail("audio encoder '" + spec.audio_encoder + "' unavailable");
    set_audio(out.audio_enc, get_audio());
    connect(out.video_enc, out.audio_enc, "Korvane portrait", spec.server, spec.key, out.service, out.output);
}

// Checks the id, builds without holding OUTS_LOCK, then stores the result. The check and the later
// push_back are separate locked sections, so they rely on starts running one at a time on the UI
// thread; two at once could both pass the check.
Outcome start_portrait(const PortraitSpec& spec) {
    {
        std::lock_guard hold(OUTS_LOCK);
        for (const auto& out : OUTS)
            if (out.id == spec.id) return "the output '" + spec.id + "' is already running";
    }
    Out out{.id = spec.id, .scene = spec.scene, .video_encoder = spec.video_encoder, .width = spec.width,
            .height = spec.height, .follow_program = spec.follow_program};
    try {
        build_portrait(spec, out);
    } catch (const std::exception& failure) {
        core::log_line("output '" + spec.id + "' failed to start: " + failure.what());
        // Releases what the failed build left in `out`. Nothing was added to OUTS, so the same id
        // can be tried again.
        teardown_out(out);
        return failure.what();
    }
    core::log_line("output '" + out.id + "' started: scene '" + out.scene + "'" +
                   (out.follow_program ? ", following Program" : "") + ", " + std::to_string(out.width) + "x" +
                   std::to_string(out.height) + ", " + out.video_encoder + " at " + std::to_string(spec.bitrate) +
                   " kbps, to " + spec.server);
    {
        std::lock_guard hold(OUTS_LOCK);
        // Hands the handles over to the list. The local copy simply goes out of scope and must not
        // be torn down.
        OUTS.push_back(out);
    }
    register_out_events();
    return std::nullopt;
}

// Gives the video and audio encoders to share, without adding references, so they are valid only
// while their owner keeps them. "obs" is tested first and means OBS's own stream; other values are
// looked up among the portrait outputs. Throws when the owner isn't running.
std::pair<obs_encoder_t*, obs_encoder_t*> shared_encoders(const std::string& share) {
    if (share == "obs") {
        auto streaming = need(out_host::obs_frontend_get_streaming_output);
        auto video_of = need(out_host::obs_output_get_video_encoder);
        auto audio_of = need(out_host::obs_output_get_audio_encoder);
        auto active = need(host::obs_output_active);
        obs_output_t* output = streaming();
        if (!output) fail("OBS has no stream output yet: start OBS's own stream first");
        std::optional<std::string> problem;
        std::pair<obs_encoder_t*, obs_encoder_t*> encoders{nullptr, nullptr};
        if (!active(output)) {
            // Kept in a variable and thrown further down, so that the reference from streaming()
            // is released on the failing paths too.
            problem = "OBS's own stream isn't live: start it first";
        } else {
            encoders = {video_of(output), audio_of(output, 0)};
            if (!encoders.first || !encoders.second) problem = "OBS's stream has no encoders to share";
        }
        if (auto release = out_host::obs_output_release.get()) release(output);
        if (problem) fail(*problem);
        return encoders;
    }
    std::lock_guard hold(OUTS_LOCK);
    for (const auto& out : OUTS)
        if (out.id == share) return {out.video_enc, out.audio_enc};
    fail("the output '" + share + "' isn't running");
}

// Like start_portrait, but the id must be unused in both lists, and no view or encoders are made.
// On failure teardown_send releases the service and output only; the shared encoders stay with
// their owner.
Outcome start_send(const SendSpec& spec) {
    auto taken = [&](auto& lock, const auto& list) {
        std::lock_guard hold(lock);
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.id == spec.id; });
    };
    if (taken(OUTS_LOCK, OUTS) || taken(SENDS_LOCK, SENDS)) return "the output '" + spec.id + "' is already running";
    SiteSend send{.id = spec.id, .share = spec.share};
    try {
        auto [video, audio] = shared_encoders(spec.share);
        connect(video, audio, "Korvane " + spec.id, spec.server, spec.key, send.service, send.output);
    } catch (const std::exception& failure) {
        core::log_line("send '" + spec.id + "' failed to start: " + failure.what());
        teardown_send(send);
        return failure.what();
    }
    core::log_line("send '" + spec.id + "' started on the encoders of '" + spec.share + "', to " + spec.server);
    {
        std::lock_guard hold(SENDS_LOCK);
        SENDS.push_back(send);
    }
    register_out_events();
    return std::nullopt;
}

// Stops the sends that use the encoders of `share`. Entries are moved out under the lock and torn
// down after it is released, so the output calls don't hold up readers of the list.
void stop_sends_of(const std::string& share) {
    std::vector<SiteSend> taken;
    {
        std::lock_guard hold(SENDS_LOCK);
        // Sends to keep go to the front in their old order. With shares obs, portrait, obs and
        // `share` "obs", the portrait one stays and the other two are taken.
        auto split = std::stable_partition(SENDS.begin(), SENDS.end(), [&](const SiteSend& s) { return s.share != share; });
        taken.assign(split, SENDS.end());
        SENDS.erase(split, SENDS.end());
    }
    for (auto& send : taken) {
        // Copied because teardown_send empties the entry before the log line is written.
        std::string id = send.id;
        teardown_send(send);
        core::log_line("send '" + id + "' stopped with '" + share + "'");
    }
}

void stop_one(Out& out) {
    // Must come before teardown_out: these sends run on the encoders that it releases.
    stop_sends_of(out.id);
    std::string id = out.id, scene = out.scene;
    teardown_out(out);
    core::log_line("output '" + id + "' stopped (scene '" + scene + "')");
}

// The entry with that id, taken out of its registry (the others keep their order), or none.
template <class Entry>
std::optional<Entry> take_by_id(std::mutex& lock, std::vector<Entry>& list, const std::string& id) {
    std::lock_guard hold(lock);
    auto found = std::find_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.id == id; });
    if (found == list.end()) return std::nullopt;
    // The copy becomes the owner of the handles once the listed entry is erased, so the caller
    // must tear it down. Doing that outside this function keeps it out of the lock.
    Entry taken = *found;
    list.erase(found);
    return taken;
}

// Tries both lists. An unknown id changes nothing and isn't an error, so the stop request is still
// answered with ok.
void stop_id(const std::string& id) {
    if (auto out = take_by_id(OUTS_LOCK, OUTS, id)) stop_one(*out);
    if (auto send = take_by_id(SENDS_LOCK, SENDS, id)) {
        teardown_send(*send);
        core::log_line("send '" + id + "' stopped");
    }
    unregister_when_idle();
}

// Moves each following output to the portrait scene of the new Program scene. When Program is not
// one of the known scenes there is no target, and the outputs go on showing what they had.
void follow_program() {
    auto target = program_portrait_scene();
    if (!target) return;
    std::lock_guard hold(OUTS_LOCK);
    for (auto& out : OUTS) {
        // Skipping an output already on the target avoids starting a transition from a scene to
        // itself when the event repeats.
        if (!out.follow_program || !out.transition || out.scene == *target) continue;
        auto by_name = host::obs_get_source_by_name.get();
        auto start = out_host::obs_transition_start.get();
        auto set = out_host::obs_transition_set.get();
        auto release = host::obs_source_release.get();
        if (!by_name || !start || !set || !release) continue;
        obs_source_t* scene = by_name(target->c_str());
        if (!scene) {
            core::log_line("output '" + out.id + "': no scene named '" + *target + "' to follow Program to");
            continue;
        }
        int duration = 300;
        // Clamped before the cast to unsigned: -1 would otherwise become 4294967295 ms. The 300 ms
        // above applies only when OBS can't be asked.
        if (auto duration_of = out_host::obs_frontend_get_transition_duration.get()) duration = std::max(duration_of(), 0);
        std::string how;
        if (start(out.transition, OBS_TRANSITION_MODE_AUTO, static_cast<std::uint32_t>(duration), scene)) {
            how = std::to_string(duration) + " ms";
        } else {
            set(out.transition, scene);
            how = "cut: a transition was running";
        }
        release(scene);
        core::log_line("output '" + out.id + "' follows Program to '" + *target + "' (" + how + ")");
        // Remembered for the next comparison, for the status reply and for match_transition, which
        // puts this scene into the new transition.
        out.scene = *target;
    }
}

// Swaps the transition of each following output for one of OBS's current kind while the output
// keeps running. The encoders and view stay as they are; only the source in the view's channel 0
// changes.
void match_transition() {
    std::lock_guard hold(OUTS_LOCK);
    for (auto& out : OUTS) {
        if (!out.follow_program || !out.transition) continue;
        auto id_of = out_host::obs_source_get_id.get();
        std::string current = id_of ? text_of(id_of(out.transition)) : std::string();
        obs_source_t* made = nullptr;
        try {
            // Made before anything is touched, so if this throws the output carries on with its
            // present transition.
            made = new_transition();
        } catch (const std::exception&) {
            continue;
        }
        auto by_name = host::obs_get_source_by_name.get();
        auto set = out_host::obs_transition_set.get();
        auto view_set_source = out_host::obs_view_set_source.get();
        auto release = host::obs_source_release.get();
        std::string kind = id_of ? text_of(id_of(made)) : std::string();
        // A new transition of the same kind brings nothing, so it is released and the running one
        // stays. The same exit serves when a needed function is missing or the scene name can't be
        // passed as a C string.
        if (!by_name || !set || !view_set_source || !release || kind == current ||
            out.scene.find('\0') != std::string::npos) {
            if (release) release(made);
            continue;
        }
        obs_source_t* scene = by_name(out.scene.c_str());
        set(made, scene);
        if (scene) release(scene);
        // The view is switched to the new transition before the old one is released, so its
        // channel is never left without a source in between.
        view_set_source(out.view, 0, made);
        release(out.transition);
        out.transition = made;
        core::log_line("output '" + out.id + "' transition is now '" + kind + "', as OBS's");
    }
}

// Entry point of the UI-thread task. It picks the action by the type held in the variant; the last
// branch can assume StopId, as the two other alternatives have been ruled out.
void portrait_task_on_ui_thread(void* param) {
    metering::ffi_guard("portrait_out::run_on_ui_thread", [&] {
        auto* call = static_cast<UiCall*>(param);
        if (!call) return;
        if (auto* spec = std::get_if<PortraitSpec>(&call->request)) {
            call->result = start_portrait(*spec);
        } else if (auto* send = std::get_if<SendSpec>(&call->request)) {
            call->result = start_send(*send);
        } else {
            stop_id(std::get<StopId>(call->request).id);
        }
    });
}

// The UiCall lives on this stack frame and its result is read right after run_on_ui_thread returns
// true, so the task must have finished by then.
Outcome run_portrait_request(UiRequest request) {
    UiCall call{std::move(request), std::nullopt};
    if (!metering::run_on_ui_thread(portrait_task_on_ui_thread, &call)) return metering::ui_thread_failure();
    return call.result;
}

void answer(obs_data_t* reply, const Outcome& outcome) {
    if (outcome) return obsdata::reply_error(reply, *outcome);
    obsdata::set_bool(reply, "ok", true);
}

std::string text_or(obs_data_t* request, const char* key, const char* fallback) {
    std::string text = obsdata::get_string(request, key).value_or("");
    return text.empty() ? fallback : text;
}

// Treats missing, zero and negative values alike: a width of 0 or -5 gives 1080.
std::int64_t positive_or(obs_data_t* request, const char* key, std::int64_t fallback) {
    auto value = obsdata::get_optional_int(request, key);
    return value && *value > 0 ? *value : fallback;
}

void handle_start_portrait_out_impl(obs_data_t* request, obs_data_t* reply) {
    PortraitSpec spec;
    spec.id = text_or(request, "id", "portrait");
    spec.scene = obsdata::get_string(request, "scene").value_or("");
    spec.follow_program = obsdata::get_optional_bool(request, "follow_program").value_or(false);
    spec.server = obsdata::get_string(request, "server").value_or("");
    spec.key = obsdata::get_string(request, "key").value_or("");
    spec.video_encoder = text_or(request, "video_encoder", "obs_x264");
    spec.audio_encoder = text_or(request, "audio_encoder", "ffmpeg_aac");
    spec.bitrate = positive_or(request, "bitrate", 6000);
    spec.width = static_cast<std::uint32_t>(positive_or(request, "width", 1080));
    spec.height = static_cast<std::uint32_t>(positive_or(request, "height", 1920));
    // The scene may be left out when following, because build_portrait takes it from Program.
    // Checked here so that an incomplete request never reaches the UI thread.
    if (spec.server.empty() || spec.key.empty() || (spec.scene.empty() && !spec.follow_program))
        return obsdata::reply_error(reply, "server and key are required, and scene unless following Program");
    answer(reply, run_portrait_request(std::move(spec)));
}

void handle_start_site_out_impl(obs_data_t* request, obs_data_t* reply) {
    SendSpec spec{obsdata::get_string(request, "id").value_or(""), obsdata::get_string(request, "share").value_or(""),
                  obsdata::get_string(request, "server").value_or(""), obsdata::get_string(request, "key").value_or("")};
    if (spec.id.empty() || spec.share.empty() || spec.server.empty() || spec.key.empty())
        return obsdata::reply_error(reply, "id, share, server and key are required");
    answer(reply, run_portrait_request(std::move(spec)));
}

// Adds the live figures of one output. A missing function shows as -1 for frames and dropped, but
// as 0 for bytes and false for the two flags. Callers hold the lock of the list that owns the
// output, so it can't be taken out and released midway.
void write_figures(obs_data_t* reply, obs_output_t* output) {
    auto active = host::obs_output_active.get();
    auto reconnecting = out_host::obs_output_reconnecting.get();
    auto frames = out_host::obs_output_get_total_frames.get();
    auto dropped = out_host::obs_output_get_frames_dropped.get();
    auto bytes = out_host::obs_output_get_total_bytes.get();
    obsdata::set_bool(reply, "active", active && active(output));
    obsdata::set_bool(reply, "reconnecting", reconnecting && reconnecting(output));
    obsdata::set_int(reply, "frames", frames ? frames(output) : -1);
    obsdata::set_int(reply, "dropped", dropped ? dropped(output) : -1);
    obsdata::set_int(reply, "bytes", bytes ? static_cast<std::int64_t>(bytes(output)) : 0);
    obsdata::set_string(reply, "last_error", last_error(output));
}

// Answers without going through the UI thread, relying on the list locks. Sends are searched first
// and portrait outputs only if none matched. An unknown id is still a normal reply, with known and
// active false, and the encoder list is added in every case.
void handle_portrait_out_status_impl(obs_data_t* request, obs_data_t* reply) {
    std::string id = text_or(request, "id", "portrait");
    obsdata::set_bool(reply, "known", true);
    bool found_send = false;
    {
        std::lock_guard hold(SENDS_LOCK);
        for (const auto& send : SENDS)
            if (send.id == id) {
                write_figures(reply, send.output);
                obsdata::set_string(reply, "share", send.share);
                found_send = true;
                break;
            }
    }
    if (!found_send) {
        std::lock_guard hold(OUTS_LOCK);
        auto found = std::find_if(OUTS.begin(), OUTS.end(), [&](const Out& o) { return o.id == id; });
        if (found != OUTS.end()) {
            write_figures(reply, found->output);
            obsdata::set_string(reply, "scene", found->scene);
            obsdata::set_bool(reply, "follow_program", found->follow_program);
            obsdata::set_string(reply, "video_encoder", found->video_encoder);
            obsdata::set_int(reply, "width", found->width);
            obsdata::set_int(reply, "height", found->height);
        } else {
            obsdata::set_bool(reply, "active", false);
            obsdata::set_bool(reply, "known", false);
        }
    }
    std::string encoders;
    if (auto enum_types = out_host::obs_enum_encoder_types.get()) {
        const char* kind = nullptr;
        // Runs until the function reports no more types, giving a comma-separated list such as
        // "a,b". The index test keeps a comma from leading.
        for (std::size_t index = 0; enum_types(index, &kind); ++index) {
            if (index > 0) encoders += ",";
            encoders += text_of(kind);
        }
    }
    obsdata::set_string(reply, "encoders", encoders);
}

}  // namespace

// The match is exact: "Korvane A" gives "Korvane A · Portrait", while that portrait scene itself,
// or an empty name, gives none.
std::optional<std::string> portrait_scene_of(const std::string& program) {
    if (program == "Korvane A" || program == "Korvane B") return program + " \u00b7 Portrait";
    return std::nullopt;
}

// Empties the list under the lock and tears down the copies outside it. stop_one also ends the
// sends on each output's encoders, which leaves those on OBS's own stream for the last call.
void stop_output() {
    std::vector<Out> taken;
    {
        std::lock_guard hold(OUTS_LOCK);
        taken.swap(OUTS);
    }
    for (auto& out : taken) stop_one(out);
    stop_sends_of("obs");
}

void on_frontend_event(obs_frontend_event event, void*) {
    metering::ffi_guard("portrait_out::on_frontend_event", [&] {
        switch (event) {
            case OBS_FRONTEND_EVENT_STREAMING_STOPPING:
            case OBS_FRONTEND_EVENT_STREAMING_STOPPED:
                // These sends use the encoders of OBS's stream, so they can't outlast it. Both
                // events lead here, and the second finds nothing left to stop. Portrait outputs
                // have their own encoders and keep running.
                stop_sends_of("obs");
                unregister_when_idle();
                break;
            case OBS_FRONTEND_EVENT_SCENE_CHANGED:
                follow_program();
                break;
            case OBS_FRONTEND_EVENT_TRANSITION_CHANGED:
                match_transition();
                break;
            case OBS_FRONTEND_EVENT_TRANSITION_STOPPED: {
                std::lock_guard hold(OUTS_LOCK);
                if (std::any_of(OUTS.begin(), OUTS.end(), [](const Out& o) { return o.follow_program; }))
                    core::log_line("portrait output: OBS's transition finished");
                break;
            }
            case OBS_FRONTEND_EVENT_EXIT:
            case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CLEANUP:
                // The outputs hold references to scenes and transitions, so they are torn down
                // while the frontend is still cleaning up. The callback goes last; a later start
                // registers it again.
                stop_output();
                unregister_out_events();
                break;
            default:
                break;
        }
    });
}

void handle_start_portrait_out(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_start_portrait_out", [&] { handle_start_portrait_out_impl(request, reply); });
}

void handle_start_site_out(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_start_site_out", [&] { handle_start_site_out_impl(request, reply); });
}

void handle_stop_portrait_out(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stop_portrait_out",
                        [&] { answer(reply, run_portrait_request(StopId{text_or(request, "id", "portrait")})); });
}

void handle_portrait_out_status(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_portrait_out_status", [&] { handle_portrait_out_status_impl(request, reply); });
}

}  // namespace portrait_out
