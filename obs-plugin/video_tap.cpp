/*
 * Runs up to four video feeds that hand small NV12 frames to readers through a shared-memory ring
 * or NDI. apply compares the wanted configuration with FEEDS and starts, keeps or stops each feed;
 * start_feed builds the transport and worker, then attaches to OBS through a raw callback on the
 * main mix or through a view with its own output. Either way frames arrive in copy_frame, which
 * writes the ring directly or leaves the frame for the worker to send. Frontend events point the
 * views at the current scenes. FEEDS_LOCK guards the feeds; each feed's Shared has separate locks
 * for its frame data.
 */
#include "video_tap.h"

#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"
#include "metering.h"
#include "ndi_ffi.h"
#include "obs_data.h"
#include "shm_ring.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace video_tap {

// register_output_kind passes this size to libobs, so it must reach past raw_video, the last
// callback set there.
static_assert(offsetof(obs_output_info, raw_video) + sizeof(void*) == OUTPUT_INFO_SIZE,
              "obs_output_info changed: the feed output's record size no longer ends after raw_video");

// Set once the output kind has been handed to libobs. attach_view refuses to run without it; the
// raw path needs no output and ignores it.
std::atomic<bool> OUTPUT_TYPE_REGISTERED{false};
// Set on OBS's exit event. From then on apply refuses, so a start request that arrives late can't
// create feeds during shutdown.
std::atomic<bool> SHUTTING_DOWN{false};

namespace {

// The host functions only the feeds use.
namespace feed_host {
// Each use tests get() for null. What happens then depends on the step: attaching fails with a
// text, while teardown skips the call and goes on.
KORVANE_HOST_FN(obs_get_video_info);
KORVANE_HOST_FN(obs_get_output_source);
KORVANE_HOST_FN(obs_add_raw_video_callback);
KORVANE_HOST_FN(obs_remove_raw_video_callback);
// OBS 30 and later; OBS 29 has only the form without a frame-rate divisor.
inline ::platform::HostFn<void(const video_scale_info*, std::uint32_t, void (*)(void*, video_data*), void*)>
    obs_add_raw_video_callback2{"obs_add_raw_video_callback2"};
KORVANE_HOST_FN(obs_view_create);
KORVANE_HOST_FN(obs_view_destroy);
KORVANE_HOST_FN(obs_view_set_source);
KORVANE_HOST_FN(obs_view_get_source);
KORVANE_HOST_FN(obs_view_add2);
KORVANE_HOST_FN(obs_view_remove);
KORVANE_HOST_FN(video_output_get_width);
KORVANE_HOST_FN(video_output_get_height);
KORVANE_HOST_FN(video_output_get_format);
KORVANE_HOST_FN(obs_output_create);
KORVANE_HOST_FN(obs_output_set_media);
KORVANE_HOST_FN(obs_output_start);
KORVANE_HOST_FN(obs_output_stop);
KORVANE_HOST_FN(obs_output_release);
KORVANE_HOST_FN(obs_output_get_last_error);
KORVANE_HOST_FN(obs_output_can_begin_data_capture);
KORVANE_HOST_FN(obs_output_begin_data_capture);
KORVANE_HOST_FN(obs_output_end_data_capture);
KORVANE_HOST_FN(obs_frontend_add_event_callback);
KORVANE_HOST_FN(obs_frontend_remove_event_callback);
}  // namespace feed_host

// The plugin has no text formatting library: "{}" in `pattern` takes the next argument.
std::string feed_piece(const std::string& text) { return text; }
// A null C string becomes empty text, since building a std::string from null is undefined.
std::string feed_piece(const char* text) { return text ? text : ""; }
template <class N>
    requires std::is_arithmetic_v<N>
std::string feed_piece(N number) {
    return std::to_string(number);
}

// Fills the placeholders from left to right. With one argument 7, "a {} b {}" gives "a 7 b {}":
// placeholders beyond the arguments stay as text. Inserted text isn't scanned again, so a source
// name containing braces is printed as it is.
template <class... Args>
std::string feed_text(std::string_view pattern, const Args&... args) {
    std::string pieces[] = {feed_piece(args)...};
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "{}") == 0 && next < sizeof...(Args)) {
            out += pieces[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string one_decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

struct WhichInfo {
    const char* feed;     // ring file and status keys
    const char* display;  // logs, NDI sender, status
    const char* debug;
    const char* label;    // in a failed start's text
};
// Indexed by the numeric value of Which, as FEEDS is, so the rows must keep the enum's order.
// write_status also pairs the two arrays by position.
constexpr std::array<WhichInfo, 4> WHICH = {{
    {"preview", "Korvane Preview", "Preview", "preview"},
    {"program", "Korvane Program", "Program", "program"},
    {"portrait_a", "Korvane Portrait A", "PortraitA", "portrait A"},
    {"portrait_b", "Korvane Portrait B", "PortraitB", "portrait B"},
}};
const WhichInfo& info_of(Which which) { return WHICH[static_cast<std::size_t>(which)]; }

// The base size of a portrait feed's view. The default value means the main mix's own base size is
// used. reconcile compares canvases, so a changed base size restarts the feed.
struct Canvas {
    bool portrait = false;
    std::uint32_t base_width = 0, base_height = 0;
    bool operator==(const Canvas&) const = default;
};

// Holds at most one waiting frame, the newest, plus used buffers kept so that not every frame
// needs an allocation. Guarded by slot_lock.
struct Slot {
    std::vector<std::vector<std::uint8_t>> spare;
    std::optional<std::vector<std::uint8_t>> pending;
    std::uint64_t pending_timestamp = 0;
};

// The state the frame callbacks and the worker work on. The Feed, the worker and a view feed's
// FeedOutput each hold a shared_ptr; the raw callback has only a plain pointer, so it must be
// removed before the last owner lets go. Sizes, rate, name and ndi are set before the worker
// starts and not changed after, which is why they are read without a lock.
struct Shared {
    std::string name;
    std::mutex ring_lock;
    // Filled only for the shared-memory transport; an NDI feed leaves it empty.
    std::optional<shm_ring::RingWriter> ring;
    std::string ring_path;  // fixed for the feed's life
    std::string token;      // of the ring's name, as kept there
    std::mutex slot_lock;
    Slot slot;
    std::condition_variable ready;
    // These totals only grow during a feed's life. The worker logs differences from its last
    // reading, and write_status reports the totals.
    std::atomic<std::uint64_t> frames_in{0}, frames_sent{0}, frames_dropped{0};
    // send_max_ns is different from the totals: the worker sets it back to 0 with each log line.
    std::atomic<std::uint64_t> copy_ns_total{0}, send_ns_total{0}, send_max_ns{0};
    std::mutex source_lock;
    std::string source;
    std::uint32_t width = 0, height = 0, fps_num = 1, fps_den = 1;
    bool ndi = false;
    // Once false, copy_frame ignores further frames and the worker leaves its loop.
    std::atomic<bool> running{true};

    void set_source(std::string text) {
        std::lock_guard hold(source_lock);
        source = std::move(text);
    }
    std::string source_text() {
        std::lock_guard hold(source_lock);
        return source;
    }
};

// Holds the OBS handles of one feed. It has no cleanup of its own: teardown must run before a
// started Feed is destroyed, because destroying a joinable thread ends the process and the handles
// would stay with OBS.
struct Feed {
    std::shared_ptr<Shared> shared;
    obs_view_t* view = nullptr;
    obs_output_t* output = nullptr;
    std::thread worker;
    Canvas canvas;
    bool raw = false;
    bool raw_callback_added = false;
    Which which = Which::Preview;
};

// Held while feeds are started and torn down, which includes joining the worker. The worker and
// the frame callbacks must therefore never take it, or teardown would wait forever.
std::mutex FEEDS_LOCK;
std::array<std::optional<Feed>, 4> FEEDS;
// What the running feeds were last asked for, to make them again after a change of OBS's video.
std::optional<FeedConfig> APPLIED;
// OBS's create callback has no parameter for the feed's state, so attach_view leaves the state
// here just before creating the output and output_create picks it up.
std::mutex PENDING_OUTPUT_LOCK;
std::shared_ptr<Shared> PENDING_OUTPUT_SHARED;
// Changed with exchange, so the frontend callback is added once however often apply runs, and
// removed once.
std::atomic<bool> EVENT_CALLBACK_REGISTERED{false};

// The output instance OBS keeps for a view-path feed.
struct FeedOutput {
    // The output's own share, which keeps the state alive until output_destroy even if the Feed
    // has already let go of it.
    std::shared_ptr<Shared> shared;
    obs_output_t* output;
};

std::uint64_t elapsed_ns(std::chrono::steady_clock::time_point since) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - since).count());
}

// Empty text for a null source, a missing function or a source without a name.
std::string feed_source_name(obs_source_t* source) {
    auto get_name = host::obs_source_get_name.get();
    if (!source || !get_name) return {};
    const char* raw = get_name(source);
    return raw ? obsdata::lossy_utf8(raw) : std::string();
}

std::expected<obs_video_info, std::string> main_ovi() {
    auto get = feed_host::obs_get_video_info.get();
    if (!get) return std::unexpected(std::string("obs_get_video_info unavailable"));
    obs_video_info ovi{};
    // The call returns false while OBS has no video, in which case the struct holds nothing
    // usable.
    if (!get(&ovi)) return std::unexpected(std::string("obs_get_video_info returned false (video not initialised)"));
    return ovi;
}

// A new reference to the source a view-path feed shows, or null.
obs_source_t* wanted_source(Which which) {
    switch (which) {
    case Which::Preview:
        // OBS gives null here when studio mode is off, so the preview view is then empty.
        if (auto get = host::obs_frontend_get_current_preview_scene.get()) return get();
        return nullptr;
    case Which::Program:
        // Channel 0 carries the program output, so this follows transitions as well as scenes.
        if (auto get = feed_host::obs_get_output_source.get()) return get(0);
        return nullptr;
    case Which::PortraitA:
    case Which::PortraitB:
        // Portrait scenes are found by exact name. Until the scene exists this gives null and the
        // view stays empty; scene_made or a later refresh fills it.
        if (auto get = host::obs_get_source_by_name.get())
            return get(which == Which::PortraitA ? "Korvane A · Portrait" : "Korvane B · Portrait");
        return nullptr;
    }
    return nullptr;
}

void release_source(obs_source_t* source) {
    if (!source) return;
    if (auto release = host::obs_source_release.get()) release(source);
}

// Takes one NV12 frame of the feed's size on the thread that delivers it. Frames that come after
// the stop, lack a plane or have rows shorter than the width are ignored and not counted, since
// the row copies would read out of bounds.
void copy_frame(Shared& shared, const video_data* frame) {
    if (!frame || !shared.running.load() || !frame->data[0] || frame->linesize[1] < shared.width ||
        frame->linesize[0] < shared.width || !frame->data[1])
        return;
    auto started = std::chrono::steady_clock::now();
    if (shared.ndi) {
        std::vector<std::uint8_t> buffer;
        {
            // The lock covers only the buffer swap. The copy itself runs without it, so the worker
            // isn't held up for the length of a frame copy.
            std::lock_guard hold(shared.slot_lock);
            if (!shared.slot.spare.empty()) {
                buffer = std::move(shared.slot.spare.back());
                shared.slot.spare.pop_back();
            }
        }
        const std::size_t w = shared.width, h = shared.height;
        // NV12 takes one and a half bytes a pixel: 640x360 needs 640 * (360 + 180) = 345600 bytes.
        // A reused buffer already has this size.
        buffer.resize(w * (h + h / 2));
        // Copied row by row because OBS's rows may be padded beyond the width, while the buffer is
        // packed.
        for (std::size_t row = 0; row < h; ++row)
            std::memcpy(buffer.data() + row * w, frame->data[0] + row * frame->linesize[0], w);
        // The chroma plane has half the rows, each as wide as a luma row because U and V alternate
        // within it.
        for (std::size_t row = 0; row < h / 2; ++row)
            std::memcpy(buffer.data() + w * h + row * w, frame->data[1] + row * frame->linesize[1], w);
        std::uint64_t timestamp = shm_ring::timestamp_now();
        {
            std::lock_guard hold(shared.slot_lock);
            // The worker hasn't taken the previous frame yet. The newer one replaces it, so a slow
            // sender loses frames instead of building up delay, and the old buffer goes back to
            // the spares.
            if (shared.slot.pending) {
                shared.frames_dropped.fetch_add(1);
                shared.slot.spare.push_back(std::move(*shared.slot.pending));
            }
            shared.slot.pending = std::move(buffer);
            shared.slot.pending_timestamp = timestamp;
        }
        shared.ready.notify_one();
        shared.frames_in.fetch_add(1);
        shared.copy_ns_total.fetch_add(elapsed_ns(started));
        return;
    }
    // The ring is written straight from OBS's frame on this thread, with no buffer or worker
    // between, so each frame written counts as both in and sent.
    std::lock_guard hold(shared.ring_lock);
    if (!shared.ring) return;
    shared.ring->write_frame(frame->data[0], frame->linesize[0], frame->data[1], frame->linesize[1],
                             shm_ring::timestamp_now());
    shared.frames_in.fetch_add(1);
    shared.frames_sent.fetch_add(1);
    shared.copy_ns_total.fetch_add(elapsed_ns(started));
}

// The raw path's callback. OBS finds a registration by function and pointer together, so teardown
// must pass the same pair that attach_raw did.
void on_raw_video_frame(void* param, video_data* frame) {
    metering::ffi_guard("video_tap::on_raw_video_frame", [&] {
        if (param) copy_frame(*static_cast<Shared*>(param), frame);
    });
}

// Wraps the packed buffer in an NDI frame and times the call. The buffer is lent: send_video must
// be done with it on return, because the worker then puts it back among the spares.
void send_over_ndi(Shared& shared, const ndi_ffi::Sender& sender, std::vector<std::uint8_t>& buffer,
                   std::uint64_t timestamp) {
    auto started = std::chrono::steady_clock::now();
    const ndi_ffi::Table* table = ndi_ffi::runtime();
    if (table && table->send_video) {
        ndi_ffi::VideoFrameV2 frame{};
        frame.xres = static_cast<int>(shared.width);
        frame.yres = static_cast<int>(shared.height);
        frame.FourCC = ndi_ffi::FOURCC_NV12;
        frame.frame_rate_N = static_cast<int>(shared.fps_num);
        frame.frame_rate_D = static_cast<int>(shared.fps_den);
        frame.picture_aspect_ratio = static_cast<float>(shared.width) / static_cast<float>(shared.height);
        frame.frame_format_type = ndi_ffi::FRAME_FORMAT_PROGRESSIVE;
        frame.timecode = static_cast<std::int64_t>(timestamp);
        frame.p_data = buffer.data();
        // Equals the width because copy_frame removed the row padding.
        frame.line_stride_in_bytes = static_cast<int>(shared.width);
        table->send_video(sender.handle(), &frame);
    }
    std::uint64_t took = elapsed_ns(started);
    shared.frames_sent.fetch_add(1);
    shared.send_ns_total.fetch_add(took);
    std::uint64_t seen = shared.send_max_ns.load();
    // Raises the maximum without a lock: a failed exchange reloads seen, and the loop ends once
    // the stored value is at least as large.
    while (took > seen && !shared.send_max_ns.compare_exchange_weak(seen, took)) {
    }
}

// Sends waiting NDI frames and logs figures every ten seconds. A shared-memory feed runs the same
// loop without a sender, for the log alone.
void worker_loop(std::shared_ptr<Shared> shared, std::optional<ndi_ffi::Sender> sender) {
    using clock = std::chrono::steady_clock;
    auto baseline = clock::now();
    std::uint64_t prev_in = 0, prev_sent = 0, prev_dropped = 0, prev_copy = 0, prev_send = 0;
    for (;;) {
        std::optional<std::vector<std::uint8_t>> taken;
        std::uint64_t timestamp = 0;
        {
            std::unique_lock hold(shared->slot_lock);
            // The timeout lets the loop check running and the log time even when no frames come.
            // Waking without a frame is harmless: taken is then empty and the send is skipped.
            if (!shared->slot.pending && shared->running.load()) shared->ready.wait_for(hold, std::chrono::milliseconds(100));
            taken = std::exchange(shared->slot.pending, std::nullopt);
            timestamp = shared->slot.pending_timestamp;
        }
        // Checked after the wait, so a frame still pending at the stop is discarded and not sent.
        if (!shared->running.load()) break;
        if (sender && taken) {
            send_over_ndi(*shared, *sender, *taken, timestamp);
            std::lock_guard hold(shared->slot_lock);
            // Keeps at most two buffers from here; a further one is freed when taken goes out of
            // scope.
            if (shared->slot.spare.size() < 2) shared->slot.spare.push_back(std::move(*taken));
        }
        auto since = clock::now() - baseline;
        // Logs what changed since the last line: 600 frames in 10 s read as 60.0 fps. The averages
        // divide by at least 1, so an interval without frames gives 0 and no division by zero.
        if (since >= std::chrono::seconds(10)) {
            std::uint64_t in = shared->frames_in.load(), sent = shared->frames_sent.load(),
                          dropped = shared->frames_dropped.load(), copy = shared->copy_ns_total.load(),
                          send = shared->send_ns_total.load();
            double seconds = std::chrono::duration<double>(since).count();
            std::uint64_t d_in = in - prev_in, d_sent = sent - prev_sent;
            core::log_line(feed_text(
                "video feed '{}' {}x{} ({}): in={} ({} fps) sent={} dropped={} copy_avg={}us send_avg={}us "
                "send_max={}us",
                shared->name, shared->width, shared->height, shared->source_text(), d_in, one_decimal(d_in / seconds), d_sent,
                dropped - prev_dropped, (copy - prev_copy) / std::max<std::uint64_t>(d_in, 1) / 1000,
                (send - prev_send) / std::max<std::uint64_t>(d_sent, 1) / 1000, shared->send_max_ns.exchange(0) / 1000));
            baseline = clock::now();
            prev_in = in, prev_sent = sent, prev_dropped = dropped, prev_copy = copy, prev_send = send;
        }
    }
    // The sender goes here, on the thread that used it.
    sender.reset();
}

// Undoes whatever parts of a start were reached, so start_feed can also call it after a failed
// attach. The order matters: stop taking frames, detach from OBS, then end the worker and let go
// of the state.
void teardown(Feed& feed) {
    Shared& shared = *feed.shared;
    shared.running.store(false);
    if (feed.raw_callback_added) {
        // OBS holds a plain pointer to shared, so this must happen before the state is released
        // below.
        if (auto remove = feed_host::obs_remove_raw_video_callback.get()) remove(on_raw_video_frame, &shared);
        feed.raw_callback_added = false;
    }
    // The output goes before the view, because it takes its frames from the view's video.
    if (feed.output) {
        if (auto stop = feed_host::obs_output_stop.get()) stop(feed.output);
        if (auto release = feed_host::obs_output_release.get()) release(feed.output);
        feed.output = nullptr;
    }
    if (feed.view) {
        if (auto remove = feed_host::obs_view_remove.get()) remove(feed.view);
        if (auto destroy = feed_host::obs_view_destroy.get()) destroy(feed.view);
        feed.view = nullptr;
    }
    shared.ready.notify_all();
    // Joined before the log line, so the counters it prints include the worker's last send.
    if (feed.worker.joinable()) feed.worker.join();
    core::log_line(feed_text("video feed '{}' stopped ({}, {} path): in={} sent={} dropped={}", shared.name,
                               info_of(feed.which).debug, feed.raw ? "raw" : "view", shared.frames_in.load(),
                               shared.frames_sent.load(), shared.frames_dropped.load()));
    feed.shared.reset();
}

// Hooks the feed onto the main mix. There is no view, so refresh_view skips such a feed and its
// source text stays "main mix".
std::expected<void, std::string> attach_raw(Feed& feed) {
    auto add2 = feed_host::obs_add_raw_video_callback2.get();
    auto add = feed_host::obs_add_raw_video_callback.get();
    if (!add2 && !add) return std::unexpected(std::string("obs_add_raw_video_callback2 unavailable"));
    Shared& shared = *feed.shared;
    shared.set_source("main mix");
    auto ovi = main_ovi();
    if (!ovi) return std::unexpected(ovi.error());
    core::log_line(feed_text("video feed '{}' (raw): main mix {}x{} format={} -> swscale to {}x{} NV12", shared.name,
                               ovi->output_width, ovi->output_height, static_cast<int>(ovi->output_format),
                               shared.width, shared.height));
    // Asks OBS to scale and convert, so copy_frame receives NV12 at exactly the feed's size.
    video_scale_info conversion{};
    conversion.format = VIDEO_FORMAT_NV12;
    conversion.width = shared.width;
    conversion.height = shared.height;
    conversion.range = VIDEO_RANGE_DEFAULT;
    conversion.colorspace = VIDEO_CS_DEFAULT;
    if (add2) {
        // A divisor of 1 delivers every frame.
        add2(&conversion, 1, on_raw_video_frame, &shared);
    } else {
        add(&conversion, on_raw_video_frame, &shared);
    }
    // Tells teardown that there is a callback to remove.
    feed.raw_callback_added = true;
    return {};
}

// Starts from the main mix's settings so that the frame rate and the graphics settings carry over,
// then replaces only sizes, format, conversion and scaling.
obs_video_info view_ovi(const obs_video_info& main, std::uint32_t base_width, std::uint32_t base_height,
                        std::uint32_t width, std::uint32_t height) {
    obs_video_info ovi = main;
    ovi.base_width = base_width;
    ovi.base_height = base_height;
    ovi.output_width = width;
    ovi.output_height = height;
    ovi.output_format = VIDEO_FORMAT_NV12;
    ovi.gpu_conversion = true;
    // The feed's NV12 is 8-bit, so an HDR main mix is changed to Rec. 709 for the feed. Other
    // colour spaces are kept.
    if (ovi.colorspace == VIDEO_CS_2100_PQ || ovi.colorspace == VIDEO_CS_2100_HLG) ovi.colorspace = VIDEO_CS_709;
    ovi.scale_type = OBS_SCALE_BICUBIC;
    return ovi;
}

// Builds view, mix and output in turn and stores each handle in the feed as soon as it exists. A
// failure can simply return, because start_feed then calls teardown on what was stored.
std::expected<void, std::string> attach_view(Feed& feed) {
    if (!OUTPUT_TYPE_REGISTERED.load()) return std::unexpected(std::string("output type not registered"));
    auto view_create = feed_host::obs_view_create.get();
    auto view_set_source = feed_host::obs_view_set_source.get();
    auto view_add2 = feed_host::obs_view_add2.get();
    if (!view_create || !view_set_source || !view_add2) return std::unexpected(std::string("obs_view_* unavailable"));
    auto output_create_fn = feed_host::obs_output_create.get();
    auto output_set_media = feed_host::obs_output_set_media.get();
    auto output_start_fn = feed_host::obs_output_start.get();
    if (!output_create_fn || !output_set_media || !output_start_fn)
        return std::unexpected(std::string("obs_output_* unavailable"));
    auto main = main_ovi();
    if (!main) return std::unexpected(main.error());
    Shared& shared = *feed.shared;
    // A landscape feed keeps the main mix's base size so that scenes are laid out as in OBS, and
    // only the output is smaller, such as 1920x1080 drawn to 640x360. A portrait feed has a base
    // size of its own.
    obs_video_info ovi = feed.canvas.portrait
                             ? view_ovi(*main, feed.canvas.base_width, feed.canvas.base_height, shared.width, shared.height)
                             : view_ovi(*main, main->base_width, main->base_height, shared.width, shared.height);

    feed.view = view_create();
    if (!feed.view) return std::unexpected(std::string("obs_view_create returned null"));
    obs_source_t* source = wanted_source(feed.which);
    view_set_source(feed.view, 0, source);
    shared.set_source(feed_source_name(source));
    // The view holds its own reference to the source, so the one from wanted_source is released
    // here.
    release_source(source);

    video_t* video = view_add2(feed.view, &ovi);
    if (!video) return std::unexpected(std::string("obs_view_add2 returned null"));
    auto get_width = feed_host::video_output_get_width.get();
    auto get_height = feed_host::video_output_get_height.get();
    auto get_format = feed_host::video_output_get_format.get();
    if (get_width && get_height && get_format)
        core::log_line(feed_text("video feed '{}' (view): own mix video_t {}x{} format={}", shared.name,
                                   get_width(video), get_height(video), static_cast<int>(get_format(video))));

    std::string output_name = shared.name + " feed";
    {
        // Must be in place before the create call below, since OBS runs output_create inside it.
        std::lock_guard hold(PENDING_OUTPUT_LOCK);
        PENDING_OUTPUT_SHARED = feed.shared;
    }
    obs_output_t* output = output_create_fn("korvane_video_feed", output_name.c_str(), nullptr, nullptr);
    std::shared_ptr<Shared> left;
    {
        std::lock_guard hold(PENDING_OUTPUT_LOCK);
        // Takes the state back if the callback didn't, so it can't reach some later output by
        // mistake.
        left = std::exchange(PENDING_OUTPUT_SHARED, nullptr);
    }
    if (!output) return std::unexpected(std::string("obs_output_create returned null"));
    // Stored before the check of left, so teardown releases the output in that case too.
    feed.output = output;
    if (left) return std::unexpected(std::string("output create callback never ran"));
    // Set before the start, which begins capture from this video. No audio is attached.
    output_set_media(output, video, nullptr);
    if (!output_start_fn(output)) {
        const char* last = nullptr;
        if (auto get_error = feed_host::obs_output_get_last_error.get()) last = get_error(output);
        return std::unexpected("obs_output_start failed: " + (last ? obsdata::lossy_utf8(last) : std::string()));
    }
    return {};
}

// Makes the transport first, then the shared state and worker, and attaches to OBS last, so the
// worker is already running when the first frame arrives. Failures before the thread exists need
// no teardown; after that teardown is required.
std::expected<Feed, std::string> start_feed(Which which, bool raw, bool ndi, std::uint32_t width,
                                            std::uint32_t height, Canvas canvas, const std::string& token) {
    const WhichInfo& info = info_of(which);
    auto ovi = main_ovi();
    if (!ovi) return std::unexpected(ovi.error());
    std::optional<ndi_ffi::Sender> sender;
    std::optional<shm_ring::RingWriter> ring;
    // A rate part of 0 is raised to 1, so neither transport is given a zero denominator.
    std::uint32_t fps_num = std::max<std::uint32_t>(ovi->fps_num, 1), fps_den = std::max<std::uint32_t>(ovi->fps_den, 1);
    if (ndi) {
        auto made = ndi_ffi::Sender::video(info.display);
        if (!made) return std::unexpected(made.error());
        sender.emplace(std::move(*made));
    } else {
        auto made = shm_ring::RingWriter::create(info.feed, width, height, fps_num, fps_den, token);
        if (!made) return std::unexpected(made.error());
        ring.emplace(std::move(*made));
    }
    auto shared = std::make_shared<Shared>();
    shared->name = info.display;
    if (ring) shared->ring_path = ring->path();
    shared->token = shm_ring::ring_token_part(token);
    shared->ring = std::move(ring);
    shared->width = width;
    shared->height = height;
    shared->fps_num = fps_num;
    shared->fps_den = fps_den;
    shared->ndi = ndi;

    Feed feed;
    feed.shared = shared;
    feed.canvas = canvas;
    feed.raw = raw;
    feed.which = which;
    try {
        // The sender moves into the thread, which alone uses and destroys it. The lambda's own
        // copy of shared keeps the state alive while it runs.
        feed.worker = std::thread([shared, sender = std::move(sender), raw]() mutable {
            ::pthread_setname_np(::pthread_self(), raw ? "korvane-video-raw" : "korvane-video-view");
            metering::ffi_guard("video_tap::worker_loop", [&] { worker_loop(std::move(shared), std::move(sender)); });
        });
    } catch (const std::system_error& failure) {
        return std::unexpected(std::string("spawning send worker failed: ") + failure.what());
    }
    auto attached = raw ? attach_raw(feed) : attach_view(feed);
    if (!attached) {
        teardown(feed);
        return std::unexpected(attached.error());
    }
    std::string where = ndi ? std::string() : " at " + shared->ring_path;
    core::log_line(feed_text("video feed '{}' started ({} path, {} transport{}, source '{}')", shared->name,
                               raw ? "raw" : "view", ndi ? "ndi" : "shm", where, shared->source_text()));
    return feed;
}

// Brings one feed to the wanted state. A running feed that matches in every respect is left alone,
// so repeating a request doesn't interrupt its reader. Any difference means a full stop and a new
// start; if that start fails, the entry stays empty.
std::expected<void, std::string> reconcile(std::optional<Feed>& entry, Which which, bool want, bool raw, bool ndi,
                                           std::uint32_t width, std::uint32_t height, Canvas canvas,
                                           const std::string& token) {
    if (entry) {
        const Shared& shared = *entry->shared;
        // Another token is another reader's set of files: the feed moves to them.
        const bool same_ring = ndi || shared.token == shm_ring::ring_token_part(token);
        if (want && entry->raw == raw && shared.ndi == ndi && shared.width == width && shared.height == height &&
            entry->canvas == canvas && same_ring)
            return {};
        // The old feed goes first, as its successor uses the same display name and output name.
        teardown(*entry);
        entry.reset();
    }
    if (!want) return {};
    auto started = start_feed(which, raw, ndi, width, height, canvas, token);
    if (!started) return std::unexpected(started.error());
    entry.emplace(std::move(*started));
    return {};
}

// Points a view at the source it should show now, and does nothing for a raw feed. With clear it
// empties the view, which drops the view's reference to the scene.
void refresh_view(Feed& feed, bool clear) {
    auto get_source = feed_host::obs_view_get_source.get();
    auto set_source = feed_host::obs_view_set_source.get();
    if (!feed.view || !get_source || !set_source) return;
    obs_source_t* wanted = clear ? nullptr : wanted_source(feed.which);
    obs_source_t* current = get_source(feed.view, 0);
    release_source(current);  // only its address is compared
    // An unchanged source is neither set again nor logged, so frequent events cost little.
    if (wanted != current) {
        set_source(feed.view, 0, wanted);
        std::string name = feed_source_name(wanted);
        core::log_line(feed_text("video feed '{}' now shows '{}'", feed.shared->name, name));
        feed.shared->set_source(name);
    }
    release_source(wanted);
}

// Safe to call when nothing is registered: the exchange lets only the first caller after a
// registration through.
void unregister_event_callback() {
    if (!EVENT_CALLBACK_REGISTERED.exchange(false)) return;
    if (auto remove = feed_host::obs_frontend_remove_event_callback.get()) remove(on_frontend_event, nullptr);
}

// Makes the running feeds match the configuration. One feed's failure doesn't stop the others; the
// texts are gathered and returned as one, such as "preview: reason; program: reason".
std::expected<void, std::string> apply(const FeedConfig& config) {
    if (SHUTTING_DOWN.load()) return std::unexpected(std::string("OBS is exiting"));
    std::vector<std::string> failures;
    bool any_running = false;
    // Rings an OBS that was killed left behind go before new ones are made beside them.
    if (!config.ndi)
        if (auto folder = shm_ring::ensure_private_folder())
            if (auto removed = shm_ring::remove_abandoned_rings(*folder))
                core::log_line(feed_text("removed {} frame ring file(s) of OBS runs that have ended", removed));
    {
        std::lock_guard hold(FEEDS_LOCK);
        const Canvas portrait{true, config.portrait_base_width, config.portrait_base_height};
        struct Want {
            Which which;
            bool want, raw, ndi;
            std::uint32_t width, height;
            Canvas canvas;
        };
        // Only the program feed can take the raw path, and portrait feeds use shared memory
        // whatever transport was asked for. The canvas is compared as well, so landscape feeds all
        // pass the default one.
        const Want wants[] = {
            {Which::Preview, config.preview, false, config.ndi, config.width, config.height, Canvas{}},
            {Which::Program, config.program, config.program_raw, config.ndi, config.width, config.height, Canvas{}},
            {Which::PortraitA, config.portrait, false, false, config.portrait_width, config.portrait_height, portrait},
            {Which::PortraitB, config.portrait, false, false, config.portrait_width, config.portrait_height, portrait},
        };
        for (const auto& w : wants) {
            auto& entry = FEEDS[static_cast<std::size_t>(w.which)];
            auto done = reconcile(entry, w.which, w.want, w.raw, w.ndi, w.width, w.height, w.canvas, config.ring_token);
            if (!done) failures.push_back(feed_text("{}: {}", info_of(w.which).label, done.error()));
        }
        // A portrait feed that reconcile left running may still show nothing or an older scene, so
        // its source is looked up again by name.
        for (auto which : {Which::PortraitA, Which::PortraitB})
            if (auto& entry = FEEDS[static_cast<std::size_t>(which)]) refresh_view(*entry, false);
        for (const auto& entry : FEEDS) any_running = any_running || entry.has_value();
        // The whole configuration is kept if at least one feed runs, so a rebuild after a video
        // reset also tries again the feeds that failed here.
        APPLIED = any_running ? std::optional(config) : std::nullopt;
    }
    // Done after FEEDS_LOCK is released, because on_frontend_event takes that lock itself.
    if (any_running) {
        if (!EVENT_CALLBACK_REGISTERED.exchange(true)) {
            if (auto add = feed_host::obs_frontend_add_event_callback.get()) {
                add(on_frontend_event, nullptr);
            } else {
                core::log_line("obs_frontend_add_event_callback unavailable — video feeds won't follow scene changes");
            }
        }
    } else {
        unregister_event_callback();
    }
    if (failures.empty()) return {};
    std::string text;
    for (const auto& failure : failures) text += (text.empty() ? "" : "; ") + failure;
    return std::unexpected(text);
}

// A task without a config means stop everything.
struct UiTask {
    std::optional<FeedConfig> config;
    std::expected<void, std::string> result;
};

void run_on_ui_thread(void* param) {
    metering::ffi_guard("video_tap::run_on_ui_thread", [&] {
        auto& task = *static_cast<UiTask*>(param);
        if (!task.config) {
            stop_all();
            unregister_event_callback();
            task.result = {};
        } else {
            task.result = apply(*task.config);
        }
    });
}

// The task lives on this stack and its result is read right after, so the callback must have
// finished when the call returns true.
std::expected<void, std::string> run_on_ui(std::optional<FeedConfig> config) {
    UiTask task{std::move(config), {}};
    if (!metering::run_on_ui_thread(run_on_ui_thread, &task)) return std::unexpected(metering::ui_thread_failure());
    return task.result;
}

}  // namespace

// Looks up each view feed's source again, so a portrait feed started before its scene existed
// picks it up. It takes FEEDS_LOCK, so the caller must not hold it.
void scene_made() {
    std::lock_guard hold(FEEDS_LOCK);
    for (auto& entry : FEEDS)
        if (entry) refresh_view(*entry, false);
}

// Clamps to 16 and MAX_SIDE, then clears the lowest bit, because NV12 shares chroma between pairs
// of pixels and needs even sides: 641 becomes 640 and 5 becomes 16. The fallback is returned
// unchanged, so it must be valid itself.
std::uint32_t feed_side(std::optional<std::int64_t> requested, std::uint32_t fallback) {
    if (!requested) return fallback;
    std::int64_t side = std::clamp<std::int64_t>(*requested, 16, shm_ring::MAX_SIDE);
    return static_cast<std::uint32_t>(side & ~std::int64_t{1});
}

// Missing keys take the defaults given here, so an empty request starts preview and program at
// 640x360 without portraits. The program takes the raw path unless program_path is exactly "view",
// and a transport other than "ndi" means shared memory.
FeedConfig config_from_request(obs_data_t* request) {
    FeedConfig config;
    config.preview = obsdata::get_optional_bool(request, "preview").value_or(true);
    config.program = obsdata::get_optional_bool(request, "program").value_or(true);
    config.width = feed_side(obsdata::get_optional_int(request, "width"), 640);
    config.height = feed_side(obsdata::get_optional_int(request, "height"), 360);
    config.program_raw = obsdata::get_string(request, "program_path").value_or("") != "view";
    config.ndi = obsdata::get_string(request, "transport").value_or("") == "ndi";
    config.portrait = obsdata::get_optional_bool(request, "portrait").value_or(false);
    config.portrait_width = feed_side(obsdata::get_optional_int(request, "portrait_width"), 540);
    config.portrait_height = feed_side(obsdata::get_optional_int(request, "portrait_height"), 960);
    config.portrait_base_width = feed_side(obsdata::get_optional_int(request, "portrait_base_width"), 1080);
    config.portrait_base_height = feed_side(obsdata::get_optional_int(request, "portrait_base_height"), 1920);
    config.ring_token = obsdata::get_string(request, "ring_token").value_or("");
    return config;
}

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
    // Set only after the kind has been handed over, so attach_view can't ask OBS for an unknown
    // output kind.
    OUTPUT_TYPE_REGISTERED.store(true);
}

// Takes FEEDS_LOCK, so the caller must not hold it. The frontend callback stays registered;
// callers that want it gone remove it themselves.
void stop_all() {
    std::lock_guard hold(FEEDS_LOCK);
    for (auto& entry : FEEDS) {
        if (!entry) continue;
        teardown(*entry);
        entry.reset();
    }
    APPLIED.reset();
}

std::optional<FeedConfig> release_for_video_reset() {
    std::optional<FeedConfig> ran;
    {
        std::lock_guard hold(FEEDS_LOCK);
        // Copied before stop_all, which clears APPLIED.
        ran = APPLIED;
    }
    stop_all();
    return ran;
}

// None means that no feed ran before the reset, so there is nothing to do and that counts as
// success.
std::expected<void, std::string> rebuild_after_video_reset(const std::optional<FeedConfig>& config) {
    if (!config) return {};
    return apply(*config);
}

// Writes flat keys with the feed's name in front, such as "preview_active". A feed that isn't
// running gets only that key, set to false. Holding FEEDS_LOCK keeps the feeds from being torn
// down while they are read.
void write_status(obs_data_t* reply) {
    std::lock_guard hold(FEEDS_LOCK);
    for (std::size_t i = 0; i < FEEDS.size(); ++i) {
        const std::string feed = WHICH[i].feed;
        auto key = [&](const char* suffix) { return feed + "_" + suffix; };
        obsdata::set_bool(reply, key("active"), FEEDS[i].has_value());
        if (!FEEDS[i]) continue;
        Shared& shared = *FEEDS[i]->shared;
        obsdata::set_string(reply, key("ndi_name"), shared.name);
        obsdata::set_string(reply, key("path"), FEEDS[i]->raw ? "raw" : "view");
        obsdata::set_string(reply, key("transport"), shared.ndi ? "ndi" : "shm");
        obsdata::set_string(reply, key("ring"), shared.ring_path);
        obsdata::set_string(reply, key("source"), shared.source_text());
        obsdata::set_int(reply, key("width"), shared.width);
        obsdata::set_int(reply, key("height"), shared.height);
        obsdata::set_int(reply, key("fps_num"), shared.fps_num);
        obsdata::set_int(reply, key("fps_den"), shared.fps_den);
        // The counters are unsigned and the reply takes signed numbers, so larger values stop at
        // INT64_MAX and don't turn negative.
        auto counter = [](const std::atomic<std::uint64_t>& value) {
            return static_cast<std::int64_t>(std::min<std::uint64_t>(value.load(), INT64_MAX));
        };
        obsdata::set_int(reply, key("frames_in"), counter(shared.frames_in));
        obsdata::set_int(reply, key("frames_sent"), counter(shared.frames_sent));
        obsdata::set_int(reply, key("frames_dropped"), counter(shared.frames_dropped));
        obsdata::set_int(reply, key("copy_ns_total"), counter(shared.copy_ns_total));
        obsdata::set_int(reply, key("send_ns_total"), counter(shared.send_ns_total));
    }
}

// The status follows a failure too, since some of the feeds may be running even so.
void handle_start_video_feed(obs_data_t* request, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_start_video_feed", [&] {
        auto done = run_on_ui(config_from_request(request));
        if (done) {
            obsdata::set_bool(reply, "ok", true);
        } else {
            core::log_line("start_video_feed failed: " + done.error());
            obsdata::reply_error(reply, done.error());
        }
        write_status(reply);
    });
}

void handle_stop_video_feed(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_stop_video_feed", [&] {
        auto done = run_on_ui(std::nullopt);
        if (done) {
            obsdata::set_bool(reply, "ok", true);
        } else {
            obsdata::reply_error(reply, done.error());
        }
    });
}

// Answers on the calling thread without going through the UI thread; FEEDS_LOCK is enough for
// reading.
void handle_video_feed_status(obs_data_t*, obs_data_t* reply, void*) {
    metering::ffi_guard("handle_video_feed_status", [&] {
        obsdata::set_bool(reply, "ok", true);
        write_status(reply);
    });
}

void on_frontend_event(enum obs_frontend_event event, void*) {
    metering::ffi_guard("video_tap::on_frontend_event", [&] {
        switch (event) {
        case OBS_FRONTEND_EVENT_SCENE_CHANGED:
        case OBS_FRONTEND_EVENT_SCENE_LIST_CHANGED:
        case OBS_FRONTEND_EVENT_TRANSITION_CHANGED:
        case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CHANGED:
        case OBS_FRONTEND_EVENT_STUDIO_MODE_ENABLED:
        case OBS_FRONTEND_EVENT_STUDIO_MODE_DISABLED:
        case OBS_FRONTEND_EVENT_PREVIEW_SCENE_CHANGED:
        case OBS_FRONTEND_EVENT_SCENE_COLLECTION_CLEANUP: {
            // During cleanup the old collection's scenes must be let go, so the views are emptied.
            // The event for the changed collection fills them again.
            bool clear = event == OBS_FRONTEND_EVENT_SCENE_COLLECTION_CLEANUP;
            std::lock_guard hold(FEEDS_LOCK);
            for (auto& entry : FEEDS)
                if (entry) refresh_view(*entry, clear);
            break;
        }
        case OBS_FRONTEND_EVENT_EXIT:
            // Set before the feeds are stopped, so a later start is refused and can't bring them
            // back.
            SHUTTING_DOWN.store(true);
            stop_all();
            unregister_event_callback();
            break;
        default:
            break;
        }
    });
}

const char* output_get_name(void*) { return "Korvane video feed"; }

// Called by OBS inside obs_output_create. Gives null when no state is waiting, as for an output of
// this kind that attach_view didn't create.
void* output_create(obs_data_t*, obs_output_t* output) {
    return metering::ffi_guard("video_tap::output_create", static_cast<void*>(nullptr), [&]() -> void* {
        std::shared_ptr<Shared> shared;
        {
            std::lock_guard hold(PENDING_OUTPUT_LOCK);
            shared = std::exchange(PENDING_OUTPUT_SHARED, nullptr);
        }
        if (!shared) return nullptr;
        return new FeedOutput{std::move(shared), output};
    });
}

// Drops the output's share of the state; deleting null does nothing.
void output_destroy(void* data) {
    metering::ffi_guard("video_tap::output_destroy", [&] { delete static_cast<FeedOutput*>(data); });
}

// Frames begin to reach output_raw_video once capture has begun. A false result makes
// obs_output_start fail, which attach_view reports.
bool output_start(void* data) {
    return metering::ffi_guard("video_tap::output_start", false, [&] {
        auto* instance = static_cast<FeedOutput*>(data);
        auto can_begin = feed_host::obs_output_can_begin_data_capture.get();
        auto begin = feed_host::obs_output_begin_data_capture.get();
        if (!instance || !can_begin || !begin || !can_begin(instance->output, 0)) return false;
        return begin(instance->output, 0);
    });
}

// Ends capture at once; the stop time OBS passes is ignored.
void output_stop(void* data, std::uint64_t) {
    metering::ffi_guard("video_tap::output_stop", [&] {
        auto* instance = static_cast<FeedOutput*>(data);
        if (!instance) return;
        if (auto end = feed_host::obs_output_end_data_capture.get()) end(instance->output);
    });
}

// Frames of the view path join the raw path's in copy_frame. The view's mix already has the feed's
// size and NV12 format, so nothing is converted here.
void output_raw_video(void* data, video_data* frame) {
    metering::ffi_guard("video_tap::output_raw_video", [&] {
        if (auto* instance = static_cast<FeedOutput*>(data)) copy_frame(*instance->shared, frame);
    });
}

#ifdef KORVANE_PLUGIN_TESTING
void reset_for_tests() {
    stop_all();
    SHUTTING_DOWN.store(false);
    EVENT_CALLBACK_REGISTERED.store(false);
}
#endif

// Gives code outside this namespace the same settings a view feed gets, for sizes of its choice.
std::expected<obs_video_info, std::string> scaled_ovi(std::uint32_t base_width, std::uint32_t base_height,
                                                      std::uint32_t width, std::uint32_t height) {
    auto main = main_ovi();
    if (!main) return std::unexpected(main.error());
    return view_ovi(*main, base_width, base_height, width, height);
}

}  // namespace video_tap
