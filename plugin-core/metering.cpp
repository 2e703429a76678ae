/*
 * Reduces audio blocks from OBS inputs and the Program and Preview scenes to peak levels in dB and
 * sends them out as vendor events. The rescan thread keeps the capture callback registered, the
 * callback stores one reading per source name, and the emit thread empties that store and builds
 * the payload. Program membership takes a side path: the UI thread caches the two scene names, a
 * scene pass turns them into a map of member sources, and the callback looks names up there.
 * Shutdown raises the stop flags before it joins the threads, since the loops end on those flags.
 */
#include "metering.h"

#include "calldata.h"
#include "core.h"
#include "ffi_guard.h"
#include "host_fns.h"

#include <pthread.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

namespace metering {
namespace {
using namespace std::chrono_literals;

// The callback builds a reading whole and replaces the previous one, so the overall peak and the
// channel peaks come from the same block.
struct Reading {
    float peak_db = -100.0f;
    bool on_program = false;
    std::vector<float> channel_peaks;
};

std::mutex LEVELS_LOCK;
// Holds at most one reading per source name: the capture callback overwrites it, and take_levels
// swaps the whole map out.
std::unordered_map<std::string, Reading> LEVELS;

std::mutex SOURCE_BUS_LOCK;
// Keys are the members of the Program and Preview scenes, and the value is true for those on
// Program. A name that is absent counts as not on Program.
std::unordered_map<std::string, bool> SOURCE_BUS;

using SceneRoles = std::pair<std::optional<std::string>, std::optional<std::string>>;
std::mutex CACHED_SCENE_ROLES_LOCK;
// Program is first, Preview second. An empty outer optional means the UI thread has not answered
// yet, while an empty inner one means that role has no scene.
std::optional<SceneRoles> CACHED_SCENE_ROLES;

// The scene that currently carries one role's tap.
struct RoleCell {
    std::mutex lock;
    // The cell keeps a name and not a source pointer, so it holds no reference on the scene; the
    // scene is looked up again on each pass.
    std::optional<std::string> name;
};
RoleCell ATTACHED_PROGRAM_SCENE;
RoleCell ATTACHED_PREVIEW_SCENE;

std::mutex AUDIO_SINK_LOCK;
AudioSink AUDIO_SINK = nullptr;

std::mutex KEPT_PROBES_LOCK;
// Each pointer carries a reference that was handed over by keep_probe and is given back by
// release_kept_probes.
std::vector<std::pair<std::string, obs_source_t*>> KEPT_PROBES;

std::mutex THREADS_LOCK;
std::vector<std::thread> THREADS;

void rescan_inputs() {
    if (SHUTTING_DOWN.load()) return;
    // obs_enum_sources walks inputs and not scenes, which is why the scenes get their taps
    // separately through attach_role_tap.
    if (auto enum_sources = host::obs_enum_sources.get()) enum_sources(attach_callback_enum_proc, nullptr);
}

// Moves one role's tap to the wanted scene. With the cell at "A" and "B" wanted, it looks up A,
// removes the callback there, then adds it to B and stores "B". The cell's lock is held across the
// libobs calls, so the capture callback must not take it.
void attach_role_tap(const char* role, const std::optional<std::string>& wanted, RoleCell& cell) {
    auto get_source = host::obs_get_source_by_name.get();
    auto add = host::obs_source_add_audio_capture_callback.get();
    auto release = host::obs_source_release.get();
    auto remove = host::obs_source_remove_audio_capture_callback.get();
    if (!get_source || !add || !release) return;
    std::lock_guard hold(cell.lock);
    // Two empty names do not count as the same, so past this block `wanted` is known to hold a
    // value.
    bool same = cell.name && wanted && *cell.name == *wanted;
    if (!same) {
        if (cell.name && remove) {
            if (obs_source_t* old_scene = get_source(cell.name->c_str())) {
                remove(old_scene, audio_capture_callback, nullptr);
                release(old_scene);
            }
        }
        cell.name.reset();
        if (!wanted) return;
    }
    obs_source_t* scene = get_source(wanted->c_str());
    if (!scene) {
        // Gone (or not there yet): the next pass tries again.
        cell.name.reset();
        return;
    }
    // Removing first keeps a single registration when the scene is already tapped. An unchanged
    // name still goes through this, which puts the tap on a scene that was recreated under the
    // same name.
    if (remove) remove(scene, audio_capture_callback, nullptr);
    add(scene, audio_capture_callback, nullptr);
    release(scene);
    // Logged on a change only; otherwise the periodic pass would repeat the line for an unchanged
    // scene.
    if (!same) core::log_line(std::string("attached real audio tap to ") + role + " scene '" + *wanted + "'");
    cell.name = wanted;
}

void collect_bus_member(obs_source_t* parent, obs_source_t* child, void* param) {
    ffi_guard("metering::collect_bus_member", [&] {
        auto get_name = host::obs_source_get_name.get();
        if (!get_name) return;
        const char* raw = get_name(child);
        if (!raw) return;
        // The pointer is a flag and is never dereferenced: refresh_source_bus passes non-null for
        // Program and null for Preview.
        bool on_program = param != nullptr;
        std::lock_guard hold(SOURCE_BUS_LOCK);
        // The name goes through the same conversion as in audio_capture_callback, so that both
        // sides produce equal keys. A source in both scenes stays true, because true from Program
        // combined with false from Preview gives true.
        auto [entry, added] = SOURCE_BUS.try_emplace(obsdata::lossy_utf8(raw), false);
        entry->second = entry->second || on_program;
    });
}

}  // namespace

std::atomic<bool> SHUTTING_DOWN{false};
std::atomic<bool> RESCAN_PAUSED{false};
std::atomic<void*> VENDOR{nullptr};

// ---- pure arithmetic ------------------------------------------------------------------------

std::size_t metered_channels(int speaker_layout) {
    switch (speaker_layout) {
    case 1: case 2: case 3: case 4: case 5: case 6: return static_cast<std::size_t>(speaker_layout);
    case 8: return 8;
    // An unlisted layout still meters the first plane. Layout 7 gives 1 here but 0 in
    // layout_channels, where the count must be exact.
    default: return 1;
    }
}

std::size_t layout_channels(int speaker_layout) {
    switch (speaker_layout) {
    case 1: case 2: case 3: case 4: case 5: case 6: return static_cast<std::size_t>(speaker_layout);
    case 8: return 8;
    default: return 0;
    }
}

// Works on the block's absolute peak, not an average. A peak of 0.5 at volume 0.5 gives 0.25,
// about -12 dB; a product of 0.000001 would be -120 dB and is raised to -100.
float channel_level_db(const float* samples, std::uint32_t frames, float volume, bool muted) {
    if (muted) return -100.0f;
    float peak = 0.0f;
    if (samples) {
        for (std::uint32_t i = 0; i < frames; ++i) {
            float magnitude = std::fabs(samples[i]);
            if (magnitude > peak) peak = magnitude;  // NaN compares false and is skipped
        }
    }
    float v = peak * volume;
    // Written as a negated comparison so that a NaN product ends up here too, along with zero and
    // negative values that have no usable logarithm.
    if (!(v > 0.0f)) return -100.0f;
    return std::max(20.0f * std::log10(v), -100.0f);
}

float overall_peak_db(const std::vector<float>& channel_levels) {
    float peak = -100.0f;
    for (float level : channel_levels) peak = std::max(peak, level);
    return peak;
}

// ---- threads --------------------------------------------------------------------------------

void spawn_thread(const char* name, std::function<void()> body) {
    std::thread worker;
    try {
        // The thread captures the `name` pointer and not a copy of the text, so it must stay valid
        // while the thread runs; the callers here pass string literals.
        worker = std::thread([name, body = std::move(body)] { ffi_guard(name, body); });
    } catch (const std::exception& failure) {
        throw std::runtime_error(std::string("failed to spawn thread ") + name + ": " + failure.what());
    }
    // Linux accepts at most 15 characters here and the result is not checked. "korvane-levels" has
    // 14.
    pthread_setname_np(worker.native_handle(), name);
    std::lock_guard hold(THREADS_LOCK);
    THREADS.push_back(std::move(worker));
}

// Must not be called from a thread started by spawn_thread, as that thread would try to join
// itself. A repeated call finds an empty list and joins nothing more.
void shutdown() {
    SHUTTING_DOWN.store(true);
    UI_THREAD_CLOSING.store(true);
    std::vector<std::thread> running;
    {
        std::lock_guard hold(THREADS_LOCK);
        // The swap lets the joins below run without THREADS_LOCK held, so a thread that needs the
        // lock to finish is not blocked.
        running.swap(THREADS);
    }
    for (auto& thread : running)
        if (thread.joinable()) thread.join();
}

// ---- the UI thread ----------------------------------------------------------------------------

namespace {

// One task handed to the UI thread. The task is queued without OBS's own wait, which blocks in
// Qt until the UI thread runs it, so that a caller can give it up while it is still queued.
struct UiCall {
    // A call goes from queued to running to done, or from queued to given_up. Both sides change
    // the stage under `lock`, so either the caller withdraws the task or the UI thread starts it,
    // never both.
    enum class Stage { queued, running, done, given_up };
    void (*task)(void*) = nullptr;
    // Borrowed from the caller, who stays in run_on_ui_thread while the task runs. After a give-up
    // it may be gone and must not be touched.
    void* context = nullptr;
    std::mutex lock;
    std::condition_variable changed;
    Stage stage = Stage::queued;
};

std::atomic<std::int64_t> UI_THREAD_PATIENCE_MS{60'000};
// Kept per thread, so that callers do not overwrite each other's reason. Success does not clear
// it, so it is meaningful only right after a false result.
thread_local std::string UI_THREAD_FAILURE;

// On the UI thread: runs the call's task unless its caller gave it up.
void run_ui_call(void* param) {
    // Takes over the heap-allocated shared_ptr made by run_on_ui_thread and frees it on each
    // return path. This reference keeps the UiCall alive even if the caller has already left.
    std::unique_ptr<std::shared_ptr<UiCall>> held(static_cast<std::shared_ptr<UiCall>*>(param));
    UiCall& call = **held;
    {
        std::lock_guard hold(call.lock);
        if (call.stage == UiCall::Stage::given_up) return;
        // Reached once OBS began to exit: given up here, and its caller told so.
        if (UI_THREAD_CLOSING.load()) call.stage = UiCall::Stage::given_up;
        else call.stage = UiCall::Stage::running;
    }
    // Reading the stage without the lock works here: the caller changes it only while it is
    // queued, and it no longer is.
    if (call.stage == UiCall::Stage::given_up) {
        call.changed.notify_all();
        return;
    }
    // Runs without call.lock held, so the caller can keep waking up and see that the task is
    // running.
    ffi_guard("run_on_ui_thread", [&] { call.task(call.context); });
    {
        std::lock_guard hold(call.lock);
        call.stage = UiCall::Stage::done;
    }
    call.changed.notify_all();
}

bool fail(const char* why) {
    UI_THREAD_FAILURE = why;
    return false;
}

}  // namespace

std::atomic<bool> UI_THREAD_CLOSING{false};

void set_ui_thread_patience(std::chrono::milliseconds patience) { UI_THREAD_PATIENCE_MS.store(patience.count()); }

std::string ui_thread_failure() { return UI_THREAD_FAILURE; }

bool run_on_ui_thread(void (*task)(void*), void* context) {
    auto queue = host::obs_queue_task.get();
    if (!queue) return fail("obs_queue_task unavailable");
    // This check comes before the closing check, so work already on the UI thread still runs
    // during exit.
    if (auto in_thread = host::obs_in_task_thread.get(); in_thread && in_thread(OBS_TASK_UI)) {
        task(context);  // already on the UI thread: a queued task would wait behind this very call
        return true;
    }
    if (UI_THREAD_CLOSING.load()) return fail("OBS is exiting");
    auto call = std::make_shared<UiCall>();
    call->task = task;
    call->context = context;
    queue(OBS_TASK_UI, run_ui_call, new std::shared_ptr<UiCall>(call), false);
    // The limit covers only the time spent queued; once the task is running, the loop ignores it.
    const auto give_up_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(UI_THREAD_PATIENCE_MS.load());
    std::unique_lock hold(call->lock);
    while (call->stage != UiCall::Stage::done) {
        if (call->stage == UiCall::Stage::given_up) return fail("OBS is exiting");
        if (call->stage == UiCall::Stage::queued) {
            if (UI_THREAD_CLOSING.load()) {
                // Set under the lock, so run_ui_call later sees it and returns without using
                // `context`.
                call->stage = UiCall::Stage::given_up;
                return fail("OBS is exiting");
            }
            if (std::chrono::steady_clock::now() >= give_up_at) {
                call->stage = UiCall::Stage::given_up;
                return fail("OBS's UI thread did not take the task in time");
            }
        }
        // Raising UI_THREAD_CLOSING notifies nobody, so the wait wakes by itself every 20 ms to
        // look at the flag and the time limit.
        call->changed.wait_for(hold, 20ms);
    }
    return true;
}

std::optional<std::string> frontend_scene_name(obs_source_t* (*getter)()) {
    auto get_name = host::obs_source_get_name.get();
    auto release = host::obs_source_release.get();
    if (!getter || !get_name || !release) return std::nullopt;
    obs_source_t* scene = getter();
    if (!scene) return std::nullopt;
    const char* raw = get_name(scene);
    std::optional<std::string> name;
    // The text is copied before the release below, since the pointer belongs to the scene.
    if (raw) name = obsdata::lossy_utf8(raw);
    release(scene);
    return name;
}

// ---- metering ---------------------------------------------------------------------------------

void set_audio_sink(AudioSink sink) {
    std::lock_guard hold(AUDIO_SINK_LOCK);
    AUDIO_SINK = sink;
}

void audio_capture_callback(void* param, obs_source_t* source, const audio_data* data, bool muted) {
    ffi_guard("audio_capture_callback", [&] {
        // A block without samples leaves the source's earlier reading in place.
        if (!data || data->frames == 0 || !data->data[0]) return;
        obs_audio_info info{};
        bool have_info = false;
        if (auto get_info = host::obs_get_audio_info.get()) have_info = get_info(&info);
        int layout = have_info ? static_cast<int>(info.speakers) : 0;
        // Without audio info one channel is metered and the sink is skipped, because the layout
        // and sample rate are unknown.
        std::size_t channels = have_info ? metered_channels(layout) : 1;
        float volume = 1.0f;
        if (auto get_volume = host::obs_source_get_volume.get()) volume = get_volume(source);

        std::vector<float> levels;
        levels.reserve(channels);
        for (std::size_t c = 0; c < channels && c < MAX_AV_PLANES; ++c)
            levels.push_back(channel_level_db(reinterpret_cast<const float*>(data->data[c]), data->frames, volume, muted));
        float peak = overall_peak_db(levels);

        auto get_name = host::obs_source_get_name.get();
        const char* raw_name = get_name ? get_name(source) : nullptr;
        if (!raw_name) return;
        std::string name = obsdata::lossy_utf8(raw_name);
        bool on_program = source_is_on_program(name);

        std::size_t sink_channels = layout_channels(layout);
        if (have_info && sink_channels > 0) {
            AudioSink sink;
            {
                std::lock_guard hold(AUDIO_SINK_LOCK);
                // The pointer is copied so that the sink runs outside the lock. A call already
                // under way can therefore outlast set_audio_sink(nullptr).
                sink = AUDIO_SINK;
            }
            if (sink) {
                const float* planes[MAX_AV_PLANES] = {};
                for (std::size_t c = 0; c < sink_channels && c < MAX_AV_PLANES; ++c)
                    planes[c] = reinterpret_cast<const float*>(data->data[c]);
                // The sink gets the raw samples with the volume as a separate gain, 0 when muted,
                // whereas the metered levels already include both.
                sink(name.data(), name.size(), info.samples_per_sec, layout, data->frames, planes,
                     muted ? 0.0f : volume, sink_channels);
            }
        }

        std::lock_guard hold(LEVELS_LOCK);
        // A newer block replaces an unsent one, so the emit loop sends the latest block's peak and
        // not the highest since the last event.
        LEVELS.insert_or_assign(std::move(name), Reading{peak, on_program, std::move(levels)});
    });
}

bool attach_callback_enum_proc(void* param, obs_source_t* source) {
    return ffi_guard("attach_callback_enum_proc", false, [&] {
        // The removal makes repeated passes harmless. libobs does not check for duplicates, so
        // adding alone would make the callback run once more per block after each pass.
        if (auto remove = host::obs_source_remove_audio_capture_callback.get())
            remove(source, audio_capture_callback, nullptr);
        if (auto add = host::obs_source_add_audio_capture_callback.get()) add(source, audio_capture_callback, nullptr);
        // True tells obs_enum_sources to go on to the next input.
        return true;
    });
}

void attach_scene_audio_taps() {
    if (auto queue = host::obs_queue_task.get(); queue && !UI_THREAD_CLOSING.load())
        queue(OBS_TASK_UI, cache_scene_roles_on_ui_thread, nullptr, false);
    std::optional<SceneRoles> roles;
    {
        std::lock_guard hold(CACHED_SCENE_ROLES_LOCK);
        roles = CACHED_SCENE_ROLES;
    }
    // Until the UI thread has answered once, taps and membership are left as they are.
    if (!roles) return;
    attach_role_tap("program", roles->first, ATTACHED_PROGRAM_SCENE);
    attach_role_tap("preview", roles->second, ATTACHED_PREVIEW_SCENE);
    refresh_source_bus(roles->first, roles->second);
}

void cache_scene_roles_on_ui_thread(void* param) {
    ffi_guard("cache_scene_roles_on_ui_thread", [] {
        if (UI_THREAD_CLOSING.load()) return;  // OBS is tearing its scenes down
        // Both names are fetched before the lock is taken, so it is not held across frontend
        // calls. Outside Studio Mode the preview getter gives null, and the empty role makes the
        // next pass remove the Preview tap.
        SceneRoles roles{frontend_scene_name(host::obs_frontend_get_current_scene.get()),
                         frontend_scene_name(host::obs_frontend_get_current_preview_scene.get())};
        std::lock_guard hold(CACHED_SCENE_ROLES_LOCK);
        CACHED_SCENE_ROLES = std::move(roles);
    });
}

void refresh_source_bus(const std::optional<std::string>& program, const std::optional<std::string>& preview) {
    auto get_source = host::obs_get_source_by_name.get();
    auto release = host::obs_source_release.get();
    auto enum_active = host::obs_source_enum_active_sources.get();
    if (!get_source || !release || !enum_active) return;
    {
        std::lock_guard hold(SOURCE_BUS_LOCK);
        SOURCE_BUS.clear();
    }
    auto collect = [&](const std::optional<std::string>& scene_name, bool on_program) {
        if (!scene_name) return;
        obs_source_t* scene = get_source(scene_name->c_str());
        if (!scene) return;
        enum_active(scene, collect_bus_member, on_program ? reinterpret_cast<void*>(1) : nullptr);
        release(scene);
    };
    collect(program, true);
    collect(preview, false);
}

bool source_is_on_program(const std::string& name) {
    std::lock_guard hold(SOURCE_BUS_LOCK);
    auto found = SOURCE_BUS.find(name);
    return found != SOURCE_BUS.end() && found->second;
}

std::vector<obsdata::SourceLevel> take_levels() {
    std::unordered_map<std::string, Reading> taken;
    {
        std::lock_guard hold(LEVELS_LOCK);
        // The swap keeps the lock short, so capture callbacks do not wait while the list is built.
        taken.swap(LEVELS);
    }
    std::vector<obsdata::SourceLevel> levels;
    levels.reserve(taken.size());
    for (auto& [name, reading] : taken)
        levels.push_back({name, reading.peak_db, reading.on_program, std::move(reading.channel_peaks)});
    return levels;
}

void spawn_emit_loop() {
    spawn_thread("korvane-levels", [] {
        auto last_emission = std::chrono::steady_clock::now();
        while (true) {
            std::this_thread::sleep_for(100ms);
            if (SHUTTING_DOWN.load()) return;
            void* vendor = VENDOR.load();
            // Readings are not taken while there is no vendor; they stay in the map and keep being
            // overwritten by newer ones.
            if (!vendor) continue;
            auto levels = take_levels();
            auto now = std::chrono::steady_clock::now();
            // An empty list goes out at most once a second, as a heartbeat.
            if (levels.empty() && now - last_emission < 1s) continue;
            if (SHUTTING_DOWN.load()) return;
            obs_data_t* payload = obsdata::build_levels_payload(levels);
            vendor_api::vendor_emit_event(vendor, "audio_levels", payload);
            obsdata::release(payload);
            last_emission = now;
        }
    });
}

void spawn_periodic_rescan() {
    spawn_thread("korvane-rescan", [] {
        while (!SHUTTING_DOWN.load()) {
            if (!RESCAN_PAUSED.load()) {
                rescan_inputs();
                if (!SHUTTING_DOWN.load()) attach_scene_audio_taps();
            }
            // Fifty naps of 100 ms make about 5 s between passes, yet shutdown waits for only
            // about one nap. The nap also runs while rescans are paused.
            for (int i = 0; i < 50; ++i) {
                if (SHUTTING_DOWN.load()) return;
                std::this_thread::sleep_for(100ms);
            }
        }
    });
}

void keep_probe(std::string name, obs_source_t* source) {
    std::lock_guard hold(KEPT_PROBES_LOCK);
    // Names are not checked for duplicates: kept_probe finds the first entry, and
    // release_kept_probes releases them all.
    KEPT_PROBES.emplace_back(std::move(name), source);
}

obs_source_t* kept_probe(const std::string& name) {
    std::lock_guard hold(KEPT_PROBES_LOCK);
    for (auto& [kept_name, source] : KEPT_PROBES)
        if (kept_name == name) return source;
    return nullptr;
}

void release_kept_probes() {
    auto release = host::obs_source_release.get();
    if (!release) return;
    std::vector<std::pair<std::string, obs_source_t*>> kept;
    {
        std::lock_guard hold(KEPT_PROBES_LOCK);
        // Emptying the list first means kept_probe cannot hand out a pointer that is being
        // released.
        kept.swap(KEPT_PROBES);
    }
    for (auto& [name, source] : kept) release(source);
}

std::size_t output_channels() {
    obs_audio_info info{};
    auto get_info = host::obs_get_audio_info.get();
    // Zero stands for "unknown" here, as it does for a layout that layout_channels does not list.
    if (!get_info || !get_info(&info)) return 0;
    return layout_channels(static_cast<int>(info.speakers));
}

std::uint32_t output_sample_rate() {
    obs_audio_info info{};
    auto get_info = host::obs_get_audio_info.get();
    if (!get_info || !get_info(&info)) return 0;
    return info.samples_per_sec;
}

void handle_rescan_now(obs_data_t* request, obs_data_t* reply, void* priv) {
    ffi_guard("handle_rescan_now", [&] {
        if (SHUTTING_DOWN.load() || RESCAN_PAUSED.load()) {
            obsdata::reply_error(reply, "rescan paused or shutting down");
            return;
        }
        rescan_inputs();
        // The role refresh inside is only queued, so "ok" can be sent before a scene change has
        // been picked up.
        attach_scene_audio_taps();
        obsdata::set_bool(reply, "ok", true);
    });
}

void handle_pause_rescan(obs_data_t* request, obs_data_t* reply, void* priv) {
    ffi_guard("handle_pause_rescan", [&] {
        // A pass that is already running finishes; the flag is looked at before the next one.
        RESCAN_PAUSED.store(true);
        obsdata::set_bool(reply, "ok", true);
    });
}

void handle_resume_rescan(obs_data_t* request, obs_data_t* reply, void* priv) {
    ffi_guard("handle_resume_rescan", [&] {
        RESCAN_PAUSED.store(false);
        obsdata::set_bool(reply, "ok", true);
    });
}

#ifdef KORVANE_PLUGIN_TESTING
void reset_for_tests() {
    // Joining first ensures that no background loop writes state after it is cleared. The flags
    // are reset afterwards because shutdown itself sets two of them.
    shutdown();
    SHUTTING_DOWN.store(false);
    UI_THREAD_CLOSING.store(false);
    UI_THREAD_PATIENCE_MS.store(60'000);
    RESCAN_PAUSED.store(false);
    VENDOR.store(nullptr);
    { std::lock_guard hold(LEVELS_LOCK); LEVELS.clear(); }
    { std::lock_guard hold(SOURCE_BUS_LOCK); SOURCE_BUS.clear(); }
    { std::lock_guard hold(CACHED_SCENE_ROLES_LOCK); CACHED_SCENE_ROLES.reset(); }
    { std::lock_guard hold(ATTACHED_PROGRAM_SCENE.lock); ATTACHED_PROGRAM_SCENE.name.reset(); }
    { std::lock_guard hold(ATTACHED_PREVIEW_SCENE.lock); ATTACHED_PREVIEW_SCENE.name.reset(); }
    { std::lock_guard hold(KEPT_PROBES_LOCK); KEPT_PROBES.clear(); }
    set_audio_sink(nullptr);
}
#endif

}  // namespace metering
