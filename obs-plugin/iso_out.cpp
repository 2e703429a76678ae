/*
 * Records chosen OBS sources to files of their own, each through a private view, a video encoder,
 * an audio encoder and an ffmpeg_muxer output. The request handlers parse their data on the
 * calling thread and hand a request to OBS's UI thread, which does the work and leaves a failure
 * text or none. Armed entries wait in ARMED; when OBS's recording starts they're built and
 * started, and the running ones live in ISOS. The frontend callback drives the same start and stop
 * functions as the requests, and is registered once something is armed or started.
 */
#include "iso_out.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "iso_paths.h"
#include "metering.h"
#include "obs_data.h"
#include "video_tap.h"

#include <util/config-file.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace iso_out {
namespace {

namespace iso_host {
// Each function is fetched with get() and tested for null before its call. A missing one that a
// start needs fails that start with a text; in clean-up and counting the step is just skipped.
KORVANE_HOST_FN(obs_get_source_by_name);
KORVANE_HOST_FN(obs_source_get_width);
KORVANE_HOST_FN(obs_source_get_height);
KORVANE_HOST_FN(obs_source_release);
KORVANE_HOST_FN(obs_view_create);
KORVANE_HOST_FN(obs_view_set_source);
KORVANE_HOST_FN(obs_view_add2);
KORVANE_HOST_FN(obs_view_remove);
KORVANE_HOST_FN(obs_view_destroy);
KORVANE_HOST_FN(obs_video_encoder_create);
KORVANE_HOST_FN(obs_audio_encoder_create);
KORVANE_HOST_FN(obs_encoder_set_video);
KORVANE_HOST_FN(obs_encoder_set_audio);
KORVANE_HOST_FN(obs_encoder_get_id);
KORVANE_HOST_FN(obs_encoder_release);
KORVANE_HOST_FN(obs_get_audio);
KORVANE_HOST_FN(obs_output_create);
KORVANE_HOST_FN(obs_output_set_video_encoder);
KORVANE_HOST_FN(obs_output_set_audio_encoder);
KORVANE_HOST_FN(obs_output_start);
KORVANE_HOST_FN(obs_output_stop);
KORVANE_HOST_FN(obs_output_active);
KORVANE_HOST_FN(obs_output_release);
KORVANE_HOST_FN(obs_output_get_settings);
KORVANE_HOST_FN(obs_output_get_video_encoder);
KORVANE_HOST_FN(obs_output_get_last_error);
KORVANE_HOST_FN(obs_output_get_total_frames);
KORVANE_HOST_FN(obs_output_get_frames_dropped);
KORVANE_HOST_FN(obs_data_create);
KORVANE_HOST_FN(obs_frontend_get_recording_output);
KORVANE_HOST_FN(obs_frontend_recording_active);
KORVANE_HOST_FN(obs_frontend_add_event_callback);
KORVANE_HOST_FN(obs_frontend_remove_event_callback);
KORVANE_HOST_FN(obs_frontend_get_profile_config);
KORVANE_HOST_FN(config_get_string);
}  // namespace iso_host

// What one request asks for. An armed entry's path stays empty until start_armed derives it; track
// counts from 1, and no video_encoder means the one OBS's recording uses.
struct Start {
    std::optional<std::int64_t> quality;
    std::string id, source, path, audio_encoder;
    std::optional<std::string> video_encoder;
    std::optional<std::uint32_t> max_height;
    std::int64_t track = 2;
    bool smaller = false;
};

// The name, joined with OBS's recording path, gives the file path anew at each recording start, so
// one entry can serve many recordings.
struct Armed {
    Start start;
    std::string name;
};

// Holds raw OBS references, and a copy copies just the pointers: exactly one holder may pass them
// to release_iso.
struct Iso {
    std::string id, path;
    obs_view_t* view = nullptr;
    obs_encoder_t* video_enc = nullptr;
    obs_encoder_t* audio_enc = nullptr;
    obs_output_t* output = nullptr;
};

// One lock per piece of shared state. No two are held at once here, so there's no lock order to
// keep; stay with that when adding code.
std::mutex ARMED_LOCK;
std::vector<Armed> ARMED;
std::mutex ISOS_LOCK;
std::vector<Iso> ISOS;
std::mutex EVENTS_LOCK;
// Keeps the callback from being added twice, which would run every start and stop twice per event.
bool EVENTS_REGISTERED = false;

using Outcome = std::optional<std::string>;  // a failure text, or none

struct Arm {
    Armed armed;
};
struct StartNow {
    Start start;
};
struct Stop {};
struct Disarm {};
using UiRequest = std::variant<Arm, StartNow, Stop, Disarm>;

// Lives on run_iso_request's stack and travels to the UI thread as a bare pointer, so it's valid
// just until that function returns.
struct UiCall {
    UiRequest request;
    Outcome result;
};

// A std::string can hold a NUL, but OBS's C strings end there. The position counts from 0: "ab",
// NUL, "c" is reported at byte 2.
std::optional<std::string> nul_problem(const std::string& what, const std::string& text) {
    auto at = text.find('\0');
    if (at == std::string::npos) return std::nullopt;
    return what + " holds a NUL byte at byte " + std::to_string(at);
}

// Throws instead of returning null, so callers can fill the result unchecked; start_iso turns the
// exception into its failure text. The caller releases the object.
obs_data_t* new_data() {
    auto create = iso_host::obs_data_create.get();
    if (!create) throw std::runtime_error("obs_data_create unavailable");
    obs_data_t* made = create();
    if (!made) throw std::runtime_error("obs_data_create returned null");
    return made;
}

// Called after every arming and every successful start. If the host function is missing the flag
// stays false, and the next call tries again.
void register_events() {
    std::lock_guard hold(EVENTS_LOCK);
    if (EVENTS_REGISTERED) return;
    if (auto add = iso_host::obs_frontend_add_event_callback.get()) {
        add(on_frontend_event, nullptr);
        EVENTS_REGISTERED = true;
    }
}

void unregister_events() {
    std::lock_guard hold(EVENTS_LOCK);
    if (!EVENTS_REGISTERED) return;
    if (auto remove = iso_host::obs_frontend_remove_event_callback.get()) remove(on_frontend_event, nullptr);
    EVENTS_REGISTERED = false;
}

// OBS's recording file path now (from its recording output's settings), or empty.
std::string recording_path() {
    auto output_of = iso_host::obs_frontend_get_recording_output.get();
    if (!output_of) return {};
    obs_output_t* output = output_of();
    if (!output) return {};
    std::string path;
    if (auto settings_of = iso_host::obs_output_get_settings.get()) {
        obs_data_t* settings = settings_of(output);
        // A recording output without a "path" setting gives an empty text, which callers treat as
        // no recording file.
        path = obsdata::get_string(settings, "path").value_or("");
        obsdata::release(settings);
    }
    // The frontend hands out a counted reference, so it must be given back here.
    if (auto release = iso_host::obs_output_release.get()) release(output);
    return path;
}

// The folders a separate recording may write into: OBS's recording folders of the profile
// and the folder of OBS's current recording.
std::vector<std::filesystem::path> allowed_roots() {
    std::vector<std::filesystem::path> roots;
    auto profile = iso_host::obs_frontend_get_profile_config.get();
    auto get_text = iso_host::config_get_string.get();
    if (profile && get_text) {
        if (config_t* config = profile()) {
            for (auto [section, key] : {std::pair{"SimpleOutput", "FilePath"}, std::pair{"AdvOut", "RecFilePath"},
                                        std::pair{"AdvOut", "FFFilePath"}}) {
                const char* folder = get_text(config, section, key);
                // Unset folders are skipped, so an empty path never becomes a root.
                if (folder && *folder) roots.emplace_back(folder);
            }
        }
    }
    std::string current = recording_path();
    // OBS's current file may lie outside the profile's folders as they're set now; with
    // /rec/a.mkv, /rec is added.
    if (!current.empty()) roots.push_back(std::filesystem::path(current).parent_path());
    return roots;
}

// The request's encoder wins, then the id of the encoder on OBS's recording output, then obs_x264.
std::string video_encoder_for(const Start& start) {
    if (start.video_encoder) return *start.video_encoder;
    std::string id;
    auto output_of = iso_host::obs_frontend_get_recording_output.get();
    if (obs_output_t* output = output_of ? output_of() : nullptr) {
        auto encoder_of = iso_host::obs_output_get_video_encoder.get();
        auto id_of = iso_host::obs_encoder_get_id.get();
        // The encoder is borrowed from the output and isn't released here. Its id is copied before
        // the output reference goes.
        if (obs_encoder_t* encoder = encoder_of ? encoder_of(output) : nullptr; encoder && id_of)
            if (const char* raw = id_of(encoder)) id = raw;
        if (auto release = iso_host::obs_output_release.get()) release(output);
    }
    return id.empty() ? std::string("obs_x264") : id;
}

// Takes things down from user to used: the output before its encoders, the encoders before the
// view whose video they read. Null members are skipped, so it also clears a half-built Iso, and
// the reset at the end keeps a pointer from being released twice.
void release_iso(Iso& iso) {
    if (iso.output)
        if (auto release = iso_host::obs_output_release.get()) release(iso.output);
    if (auto release = iso_host::obs_encoder_release.get()) {
        if (iso.video_enc) release(iso.video_enc);
        if (iso.audio_enc) release(iso.audio_enc);
    }
    if (iso.view) {
        // Emptying channel 0 drops the view's hold on the source; the view then leaves OBS's
        // rendering before it's destroyed.
        if (auto set = iso_host::obs_view_set_source.get()) set(iso.view, 0, nullptr);
        if (auto remove = iso_host::obs_view_remove.get()) remove(iso.view);
        if (auto destroy = iso_host::obs_view_destroy.get()) destroy(iso.view);
    }
    iso = Iso{};
}

// The lock covers the lookup alone. start_iso adds its entry later under a second hold, so two
// starts of the same id mustn't run side by side.
bool running(const std::string& id) {
    std::lock_guard hold(ISOS_LOCK);
    for (const auto& iso : ISOS)
        if (iso.id == id) return true;
    return false;
}

// Builds the ISO's objects and starts its output; on failure the text (nothing is left behind).
Outcome build_and_start(const Start& start, Iso& iso) {
    const std::string video_id = video_encoder_for(start);
    // Checked here and not in parse_start, so an armed entry with a bad track fails when its
    // recording starts, not when it's armed.
    if (start.track < 1 || start.track > 6) return "track " + std::to_string(start.track) + " isn't one of OBS's six";
    auto by_name = iso_host::obs_get_source_by_name.get();
    if (!by_name) return std::string("obs_get_source_by_name unavailable");
    auto view_create = iso_host::obs_view_create.get();
    auto view_set_source = iso_host::obs_view_set_source.get();
    auto view_add2 = iso_host::obs_view_add2.get();
    if (!view_create || !view_set_source || !view_add2) return std::string("obs_view_* unavailable");
    auto width_of = iso_host::obs_source_get_width.get();
    auto height_of = iso_host::obs_source_get_height.get();
    auto release_source = iso_host::obs_source_release.get();
    if (!width_of || !height_of || !release_source) return std::string("obs_source_get_width/height unavailable");
    // All four reach OBS through c_str(); the id does so as part of the encoder and output name. A
    // cut-off name could silently pick another source.
    for (auto [what, text] : {std::pair{"the source name", &start.source}, std::pair{"the encoder id", &video_id},
                              std::pair{"the audio encoder id", &start.audio_encoder}, std::pair{"the id", &start.id}})
        if (auto problem = nul_problem(what, *text)) return problem;

    obs_source_t* source = by_name(start.source.c_str());
    if (!source) return "no source named '" + start.source + "'";
    // Clears the lowest bit, as subsampled video formats need even sizes: 1919 becomes 1918.
    std::uint32_t width = width_of(source) & ~1u, height = height_of(source) & ~1u;
    // A source that has delivered no picture yet reports 0, and anything under 16 counts the same.
    // The test uses the raw size, the text the even one: 15x9 is reported as 14x8.
    if (width_of(source) < 16 || height_of(source) < 16) {
        release_source(source);
        return "'" + start.source + "' has no picture yet (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    }
    // From here each object goes into iso as soon as it exists. An early return or a throw from
    // new_data releases none of them; start_iso's failure path does.
    iso.view = view_create();
    if (!iso.view) {
        release_source(source);
        return std::string("obs_view_create returned null");
    }
    view_set_source(iso.view, 0, source);
    // The view holds its own reference to the source by now, so the one from the name lookup can
    // go.
    release_source(source);
    auto [out_width, out_height] = output_size(width, height, start.max_height);
    auto ovi = video_tap::scaled_ovi(width, height, out_width, out_height);
    if (!ovi) return ovi.error();
    video_t* video = view_add2(iso.view, &*ovi);
    if (!video) return std::string("obs_view_add2 returned null");

    auto video_create = iso_host::obs_video_encoder_create.get();
    if (!video_create) return std::string("obs_video_encoder_create unavailable");
    auto audio_create = iso_host::obs_audio_encoder_create.get();
    if (!audio_create) return std::string("obs_audio_encoder_create unavailable");
    auto set_video = iso_host::obs_encoder_set_video.get();
    if (!set_video) return std::string("obs_encoder_set_video unavailable");
    auto set_audio = iso_host::obs_encoder_set_audio.get();
    if (!set_audio) return std::string("obs_encoder_set_audio unavailable");
    auto get_audio = iso_host::obs_get_audio.get();
    if (!get_audio) return std::string("obs_get_audio unavailable");

    const std::string name = "Korvane separate " + start.id;
    obs_data_t* video_settings = new_data();
    quality_settings(video_id, start.quality, start.smaller, video_settings);
    iso.video_enc = video_create(video_id.c_str(), name.c_str(), video_settings, nullptr);
    // The encoder keeps its own reference to the settings. Releasing ours before the null test
    // covers both outcomes.
    obsdata::release(video_settings);
    if (!iso.video_enc) return "video encoder '" + video_id + "' unavailable";
    // Ties the encoder to the view's video, so the file shows this source and not OBS's programme
    // picture.
    set_video(iso.video_enc, video);

    obs_data_t* audio_settings = new_data();
    obsdata::set_int(audio_settings, "bitrate", 192);
    // OBS counts its mixes from 0, so track 2 becomes index 1.
    iso.audio_enc = audio_create(start.audio_encoder.c_str(), name.c_str(), audio_settings,
                                 static_cast<std::size_t>(start.track - 1), nullptr);
    obsdata::release(audio_settings);
    if (!iso.audio_enc) return "audio encoder '" + start.audio_encoder + "' unavailable";
    // This is OBS's main audio: the file carries the mix of the chosen track, not the sound of the
    // source alone.
    set_audio(iso.audio_enc, get_audio());

    auto output_create = iso_host::obs_output_create.get();
    if (!output_create) return std::string("obs_output_create unavailable");
    auto set_video_encoder = iso_host::obs_output_set_video_encoder.get();
    if (!set_video_encoder) return std::string("obs_output_set_video_encoder unavailable");
    auto set_audio_encoder = iso_host::obs_output_set_audio_encoder.get();
    if (!set_audio_encoder) return std::string("obs_output_set_audio_encoder unavailable");
    auto output_start = iso_host::obs_output_start.get();
    if (!output_start) return std::string("obs_output_start unavailable");
    obs_data_t* output_settings = new_data();
    // The path comes from iso, as start_iso picked it with unused_path; start.path is just the
    // wish.
    obsdata::set_string(output_settings, "path", iso.path);
    iso.output = output_create("ffmpeg_muxer", name.c_str(), output_settings, nullptr);
    obsdata::release(output_settings);
    if (!iso.output) return std::string("the ffmpeg_muxer output couldn't be created");
    set_video_encoder(iso.output, iso.video_enc);
    // Index 0 because the file has a single audio track, whichever OBS track feeds it.
    set_audio_encoder(iso.output, iso.audio_enc, 0);
    if (!output_start(iso.output)) {
        const char* last = nullptr;
        if (auto last_error = iso_host::obs_output_get_last_error.get()) last = last_error(iso.output);
        // The error text belongs to the output, so it's copied into the result before start_iso
        // releases that output.
        return std::string("obs_output_start failed: ") + (last ? last : "");
    }
    core::log_line("separate recording '" + start.id + "' started: '" + start.source + "' at " +
                   std::to_string(out_width) + "x" + std::to_string(out_height) + ", track " +
                   std::to_string(start.track) + ", " + video_id + " to " + iso.path);
    return std::nullopt;
}

// The one way into ISOS. It refuses an id that's already running, and logs a failure as well as
// returning it, since starts from a frontend event have no reply to put it in.
Outcome start_iso(const Start& start) {
    if (running(start.id)) return "the separate recording '" + start.id + "' is already running";
    Iso iso{.id = start.id, .path = iso_paths::unused_path(start.path)};
    Outcome failure;
    try {
        failure = build_and_start(start, iso);
    } catch (const std::exception& thrown) {
        failure = thrown.what();
    }
    if (failure) {
        core::log_line("separate recording '" + start.id + "' failed to start: " + *failure);
        if (iso.output)
            if (auto stop = iso_host::obs_output_stop.get()) stop(iso.output);
        release_iso(iso);
        return failure;
    }
    {
        std::lock_guard hold(ISOS_LOCK);
        // Hands the references over to ISOS. The local iso still holds the same pointers and must
        // not be released after this.
        ISOS.push_back(iso);
    }
    // Needed for directly started recordings too: through the callback they also end when OBS's
    // recording stops or OBS exits.
    register_events();
    return std::nullopt;
}

// Starts every armed entry that isn't running yet. It runs when OBS's recording starts and when
// something is armed during one, where the check on running ids leaves the earlier ones alone.
void start_armed() {
    std::string recording = recording_path();
    if (recording.empty()) {
        core::log_line("separate recordings: OBS's recording has no file path, none started");
        return;
    }
    std::vector<Start> starts;
    {
        // Copies under the lock and starts after it, so ARMED isn't locked while encoders and
        // outputs are being built.
        std::lock_guard hold(ARMED_LOCK);
        for (const auto& armed : ARMED) {
            Start start = armed.start;
            start.path = iso_paths::beside(recording, armed.name);
            starts.push_back(std::move(start));
        }
    }
    for (const auto& start : starts)
        if (!running(start.id)) start_iso(start);
}

void iso_task_on_ui_thread(void* param) {
    metering::ffi_guard("iso_out::run_on_ui_thread", [&] {
        auto* call = static_cast<UiCall*>(param);
        if (!call) return;
        if (auto* arm = std::get_if<Arm>(&call->request)) {
            {
                std::lock_guard hold(ARMED_LOCK);
                // An id is armed at most once: arming it again replaces the entry. A recording
                // already running under that id goes on with its old settings.
                std::erase_if(ARMED, [&](const Armed& armed) { return armed.start.id == arm->armed.start.id; });
                ARMED.push_back(arm->armed);
            }
            register_events();
            // OBS is already recording, so the start event won't come for this entry. A failure
            // here goes to the log; the reply speaks of the arming alone.
            if (auto active = iso_host::obs_frontend_recording_active.get(); active && active()) start_armed();
        } else if (auto* now = std::get_if<StartNow>(&call->request)) {
            // OBS's profile and recording output are read here, on OBS's UI thread.
            call->result = iso_paths::path_problem(now->start.path, allowed_roots());
            if (!call->result) call->result = start_iso(now->start);
        } else if (std::holds_alternative<Stop>(call->request)) {
            // Ends what's running but leaves ARMED as it is, so OBS's next recording starts those
            // entries again.
            stop_all();
        } else {
            // The reverse of a stop: running recordings go on, and just the future starts are
            // dropped.
            std::lock_guard hold(ARMED_LOCK);
            ARMED.clear();
        }
    });
}

Outcome run_iso_request(UiRequest request) {
    UiCall call{std::move(request), std::nullopt};
    // If the task couldn't be run, call.result is still empty and would read as success, so the
    // failure text is returned instead.
    if (!metering::run_on_ui_thread(iso_task_on_ui_thread, &call)) return metering::ui_thread_failure();
    return call.result;
}

void reply_outcome(obs_data_t* reply, const Outcome& outcome) {
    if (outcome) return obsdata::reply_error(reply, *outcome);
    obsdata::set_bool(reply, "ok", true);
}

// Fills everything but the path, which the start handler or start_armed adds. Empty encoder names
// count as absent.
Start parse_start(obs_data_t* request) {
    Start start;
    start.id = obsdata::get_string(request, "id").value_or("");
    start.source = obsdata::get_string(request, "source").value_or("");
    start.track = obsdata::get_optional_int(request, "track").value_or(2);
    std::string video = obsdata::get_string(request, "video_encoder").value_or("");
    if (!video.empty()) start.video_encoder = video;
    start.audio_encoder = obsdata::get_string(request, "audio_encoder").value_or("");
    if (start.audio_encoder.empty()) start.audio_encoder = "ffmpeg_aac";
    // A value that doesn't fit is dropped, not cast: 4294967297 would wrap to 1. Values from 0 to
    // 15 are kept here, and output_size ignores them.
    if (auto max = obsdata::get_optional_int(request, "max_height"); max && *max >= 0 && *max <= 0xFFFFFFFFll)
        start.max_height = static_cast<std::uint32_t>(*max);
    start.quality = obsdata::get_optional_int(request, "quality");
    start.smaller = obsdata::get_optional_bool(request, "smaller").value_or(false);
    return start;
}

void handle_arm_iso_impl(obs_data_t* request, obs_data_t* reply) {
    Armed armed{parse_start(request), obsdata::get_string(request, "name").value_or("")};
    if (armed.start.id.empty() || armed.start.source.empty() || armed.name.empty())
        return obsdata::reply_error(reply, "id, source and name are required");
    // Checked at arming, while there's still a reply to carry the problem; the name isn't used
    // until a recording starts.
    if (auto problem = iso_paths::name_problem(armed.name)) return obsdata::reply_error(reply, *problem);
    reply_outcome(reply, run_iso_request(Arm{std::move(armed)}));
}

void handle_start_iso_impl(obs_data_t* request, obs_data_t* reply) {
    Start start = parse_start(request);
    start.path = obsdata::get_string(request, "path").value_or("");
    if (start.id.empty() || start.source.empty() || start.path.empty())
        return obsdata::reply_error(reply, "id, source and path are required");
    reply_outcome(reply, run_iso_request(StartNow{std::move(start)}));
}

}  // namespace

// The quality number is passed on unclamped and its direction depends on the encoder: higher is
// better for VideoToolbox, lower for NVENC and x264. That's why "smaller" goes down from 70 to 60
// in one and up from 16 to 20 in the others.
void quality_settings(const std::string& video_encoder, std::optional<std::int64_t> quality, bool smaller,
                      obs_data_t* settings) {
    if (video_encoder.find("videotoolbox") != std::string::npos) {
        obsdata::set_string(settings, "rate_control", "CRF");
        obsdata::set_string(settings, "profile", "high");
        obsdata::set_int(settings, "quality", quality.value_or(smaller ? 60 : 70));
    } else if (video_encoder.find("nvenc") != std::string::npos) {
        obsdata::set_string(settings, "rate_control", "CQP");
        obsdata::set_int(settings, "cqp", quality.value_or(smaller ? 20 : 16));
    } else if (video_encoder == "obs_x264") {
        obsdata::set_string(settings, "rate_control", "CRF");
        obsdata::set_int(settings, "crf", quality.value_or(smaller ? 20 : 16));
        obsdata::set_string(settings, "preset", "veryfast");
    } else {
        // An encoder with an unknown quality scale gets a fixed bitrate in kbit/s, and the
        // request's quality number isn't used.
        obsdata::set_string(settings, "rate_control", "CBR");
        obsdata::set_int(settings, "bitrate", smaller ? 10000 : 20000);
    }
    obsdata::set_int(settings, "keyint_sec", 2);
}

// Shrinks to max_height and keeps the shape, but never enlarges. 1920x1080 with a limit of 720
// gives 1920 * 720 / 1080 = 1280, so 1280x720. With 721 the width comes to 1281, and both sides
// are rounded down to 1280x720.
std::pair<std::uint32_t, std::uint32_t> output_size(std::uint32_t width, std::uint32_t height,
                                                    std::optional<std::uint32_t> max_height) {
    width &= ~1u;
    height &= ~1u;
    // A limit of at least 16 that's below height also means height can't be 0 in the division.
    if (max_height && *max_height >= 16 && *max_height < height) {
        std::uint32_t out_height = *max_height & ~1u;
        // The product is taken in 64 bits, as two large 32-bit sizes could overflow.
        std::uint64_t scaled = static_cast<std::uint64_t>(width) * *max_height / height;
        return {static_cast<std::uint32_t>(scaled) & ~1u, out_height};
    }
    return {width, height};
}

void stop_all() {
    std::vector<Iso> taken;
    {
        std::lock_guard hold(ISOS_LOCK);
        // Takes the whole list out under the lock, so the wait below doesn't hold it and a second
        // call finds nothing to stop. From here running() says no for these ids.
        taken.swap(ISOS);
    }
    if (taken.empty()) return;
    // All are told to stop before any is waited for, so their encoders finish side by side.
    if (auto stop = iso_host::obs_output_stop.get())
        for (const auto& iso : taken) stop(iso.output);
    // A stop in order lets the encoder hand over the frames it still holds (a second or more of
    // x264's) before the file ends; releasing a running output stops it at once and loses them.
    // Bounded, as this holds OBS's UI thread: an encoder that can't deliver in time (a starved
    // machine) is then stopped at once.
    if (auto active = iso_host::obs_output_active.get()) {
        // One deadline for all of them: if the first takes 2.5 s, the others share the remaining
        // 0.5 s.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (const auto& iso : taken) {
            while (active(iso.output) && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (active(iso.output))
                core::log_line("separate recording '" + iso.id +
                               "' stopped at once: its encoder hadn't finished within 3 s, and its last pictures are lost");
        }
    }
    // Read before any release, as the figures come from the outputs. Entry i here belongs to
    // taken[i].
    std::vector<std::pair<int, int>> counts;
    auto frames_of = iso_host::obs_output_get_total_frames.get();
    auto dropped_of = iso_host::obs_output_get_frames_dropped.get();
    for (const auto& iso : taken)
        counts.emplace_back(frames_of ? frames_of(iso.output) : 0, dropped_of ? dropped_of(iso.output) : 0);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        // Copied first, because release_iso resets the entry and the log line still needs both.
        std::string id = taken[i].id, path = taken[i].path;
        release_iso(taken[i]);
        core::log_line("separate recording '" + id + "' stopped: " + std::to_string(counts[i].first) + " frames, " +
                       std::to_string(counts[i].second) + " dropped, " + path);
    }
}

void on_frontend_event(obs_frontend_event event, void*) {
    metering::ffi_guard("iso_out::on_frontend_event", [&] {
        if (event == OBS_FRONTEND_EVENT_RECORDING_STARTED) {
            start_armed();
        } else if (event == OBS_FRONTEND_EVENT_RECORDING_STOPPING) {
            // ARMED is kept, so the same entries start again with the next recording.
            stop_all();
        } else if (event == OBS_FRONTEND_EVENT_EXIT || event == OBS_FRONTEND_EVENT_SCENE_COLLECTION_CLEANUP) {
            // The views hold references to sources, which must be let go before OBS unloads them.
            // Armed entries name sources of the collection that's going, so they're dropped as
            // well.
            stop_all();
            {
                std::lock_guard hold(ARMED_LOCK);
                ARMED.clear();
            }
            // The next arming or start registers the callback again.
            unregister_events();
        }
    });
}

void handle_arm_iso(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_arm_iso", [&] { handle_arm_iso_impl(request, reply); });
}

void handle_start_iso(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_start_iso", [&] { handle_start_iso_impl(request, reply); });
}

// Replies ok even when nothing was running; an error comes just from failing to reach the UI
// thread.
void handle_stop_iso(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stop_iso", [&] { reply_outcome(reply, run_iso_request(Stop{})); });
}

void handle_disarm_isos(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_disarm_isos", [&] { reply_outcome(reply, run_iso_request(Disarm{})); });
}

}  // namespace iso_out
