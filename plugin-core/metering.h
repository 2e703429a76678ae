#pragma once
// Audio metering: one audio capture callback on every OBS input and on the Program and Preview
// scenes turns each captured block into per-channel peak levels (dB, after the source's
// volume); the emit loop sends the newest reading of every source that produced audio to the
// application as the vendor event "audio_levels" about every 100 ms. Also owns the plugin's
// background threads (`THREADS`, `SHUTTING_DOWN`), the run-on-UI-thread helper and the three
// rescan requests.
#include "obs_data.h"

#include <obs.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace metering {

// ---- pure arithmetic ------------------------------------------------------------------------

// Channels metered for a speaker layout value (1..6, 8); 1 for any other value.
std::size_t metered_channels(int speaker_layout);
// Channels of OBS's output audio for a layout value: 1..8 give 1, 2, 3, 4, 5, 6, 0, 8; else 0.
std::size_t layout_channels(int speaker_layout);
// The level in dB of one channel's block: -100 when muted, silent or the samples are null;
// else max(20·log10(peak · volume), -100) in 32-bit floats. NaN samples are ignored.
float channel_level_db(const float* samples, std::uint32_t frames, float volume, bool muted);
// The largest of the channel levels, -100 for none.
float overall_peak_db(const std::vector<float>& channel_levels);

// ---- the plugin's background threads --------------------------------------------------------

extern std::atomic<bool> SHUTTING_DOWN;
extern std::atomic<bool> RESCAN_PAUSED;
// The obs-websocket vendor handle, set in post-load before any reader starts.
extern std::atomic<void*> VENDOR;

// Starts a named thread and keeps its handle in THREADS for `shutdown` to join. Throws
// "failed to spawn thread: ..." when the thread cannot start.
void spawn_thread(const char* name, std::function<void()> body);
// Sets SHUTTING_DOWN and joins every registered thread in the order they were started.
void shutdown();

// ---- OBS's UI thread ------------------------------------------------------------------------

// Runs `task(context)` on OBS's UI thread and waits. False (nothing run) when obs_queue_task
// is absent, when OBS is exiting, or when the UI thread has not taken the task within the
// patience; `ui_thread_failure()` then says which, for this thread's last call. A task the UI
// thread has begun is always waited for. Called on the UI thread, it runs the task there and then.
bool run_on_ui_thread(void (*task)(void*), void* context);
std::string ui_thread_failure();
// Set once OBS's frontend begins its exit (its scripting shutdown, then its exit) and by
// `shutdown`: from then on a task still waiting for the UI thread is given up, and one the UI
// thread reaches is not run. OBS then removes its scenes and sources, running posted tasks in
// between (ours would read a frontend in pieces), and later waits for obs-websocket's request
// threads, so a request waiting for the UI thread would hold OBS's exit for ever.
extern std::atomic<bool> UI_THREAD_CLOSING;
// How long a call waits for the UI thread to take its task (60 s unless set).
void set_ui_thread_patience(std::chrono::milliseconds patience);

// The name of the scene a frontend getter answers (releasing its reference), or none.
std::optional<std::string> frontend_scene_name(obs_source_t* (*getter)());

// ---- metering ---------------------------------------------------------------------------------

// The audio sink: every captured block also goes to the audio taps through it.
using AudioSink = void (*)(const char* name, std::size_t name_length, std::uint32_t sample_rate,
                           int speaker_layout, std::uint32_t frames, const float* const* planes, float gain,
                           std::size_t channels);
void set_audio_sink(AudioSink sink);

void audio_capture_callback(void* param, obs_source_t* source, const audio_data* data, bool muted);
bool attach_callback_enum_proc(void* param, obs_source_t* source);
// One scene pass: refresh the role cache, move the role taps, rebuild Program membership.
void attach_scene_audio_taps();
void cache_scene_roles_on_ui_thread(void* param);
void refresh_source_bus(const std::optional<std::string>& program, const std::optional<std::string>& preview);
bool source_is_on_program(const std::string& name);

// Takes every reading collected since the last call (the map is left empty).
std::vector<obsdata::SourceLevel> take_levels();

void spawn_emit_loop();
void spawn_periodic_rescan();

// Keeps a device-list probe source alive until OBS exits (the reference becomes ours).
void keep_probe(std::string name, obs_source_t* source);
void release_kept_probes();
// The kept probe of that name, or null (the reference stays ours).
obs_source_t* kept_probe(const std::string& name);

std::size_t output_channels();
std::uint32_t output_sample_rate();

// Vendor requests "rescan_now", "pause_rescan", "resume_rescan".
void handle_rescan_now(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_pause_rescan(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_resume_rescan(obs_data_t* request, obs_data_t* reply, void* priv);

#ifdef KORVANE_PLUGIN_TESTING
// Test build only: forget all metering state and clear the flags.
void reset_for_tests();
#endif

}  // namespace metering
