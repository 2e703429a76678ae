#pragma once
// ObsHandle: the one object through which the application talks to OBS. It owns the
// asynchronous runtime on which all OBS work runs (one thread by default: a reply then reaches
// the task waiting for it without waking a second thread; blocking work goes to its own pool),
// the lock-guarded slot holding the connected client, the shared cells the user interface reads
// every frame, the sending end of the UiEvent channel, and the scene-job and
// live-update queues with their workers.
//
// Locks guard one value each and are held only to copy it; nothing blocks the main thread on
// OBS but the two exit helpers, which bound their wait.
//
// The runtime itself (obs/obs_runtime.h) and the client (obsws/client.h) are only declared here:
// this header is included all over the window, and including it brings no Asio along.
#include "obs/locked.h"
#include "obs/scene_job_count.h"
#include "obs/scene_queue_values.h"
#include "obs/ui_event.h"
#include "private_obs/input_kind_candidates.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace show {
enum class AudioMonitor : std::uint8_t;
}

// Held by pointer only: their Asio channel headers stay with the files that use them.
namespace korvane {
class AsyncMutex;
template <class T>
class AsyncQueue;
}  // namespace korvane

namespace obsws {
class Client;
}

namespace obs {

class Runtime;
class ShotLedger;
struct SceneJob;
struct ScenePlan;
struct MediaRestart;
struct ShotInputSettings;
struct HostedPages;

using ClientRef = std::shared_ptr<obsws::Client>;

struct CanvasSize {
    float width = 1920.0f;
    float height = 1080.0f;
};

using InputKinds = InputKindMap;
// The "Sources divider" item of "Korvane A" (index 0) and "Korvane B" (index 1).
using DividerItems = std::array<std::optional<ItemId>, 2>;

// One entry of ObsHandle::seek_media.
struct MediaSeek {
    std::string input;
    float seconds = 0;     // negative or not a number: the start
    bool restart = false;  // restart the media first (then wait 250 ms)
};

struct ObsHandleOptions {
    std::chrono::nanoseconds scene_job_limit = obs::scene_job_limit;
    std::chrono::nanoseconds long_scene_job_limit = obs::long_scene_job_limit;
    // How long the next scene job waits for OBS to answer what a job that ran out of time gave up
    // on (OBS still carries it out). An OBS silent for longer is stuck: the next would get no answer either.
    std::chrono::milliseconds given_up_answer_wait{30000};
    std::chrono::milliseconds remove_inputs_wait{2500};
    std::chrono::milliseconds reset_audio_wait{1500};
    unsigned threads = 1;  // 0: one per processor core
};

class ObsHandle {
public:
    // The handle and the receiving end of its UiEvent channel (the application keeps it for
    // the event pump; once it is gone, sends are dropped).
    static std::pair<std::unique_ptr<ObsHandle>, std::shared_ptr<UiEventChannel>> create(ObsHandleOptions options = {});
    ~ObsHandle();
    ObsHandle(const ObsHandle&) = delete;
    ObsHandle& operator=(const ObsHandle&) = delete;

    // ---- what the user interface reads --------------------------------------------------
    // The connected client, or none. Copy it once per command and use it without the lock.
    ClientRef client() const { return client_->get(); }
    bool is_connected() const { return client() != nullptr; }
    CanvasSize canvas_size() const { return canvas_->get(); }
    bool program_is_b() const { return program_is_b_->get(); }
    InputKinds input_kinds() const { return input_kinds_->get(); }
    std::optional<ItemId> divider_item(bool scene_is_b) const { return divider_items_->get()[scene_is_b ? 1 : 0]; }

    // ---- shared cells, for the tasks that write them -------------------------------------
    const Shared<ClientRef>& client_slot() const { return client_; }
    const Shared<bool>& program_is_b_cell() const { return program_is_b_; }
    const Shared<CanvasSize>& canvas_cell() const { return canvas_; }
    const Shared<InputKinds>& input_kinds_cell() const { return input_kinds_; }
    const Shared<DividerItems>& divider_items_cell() const { return divider_items_; }
    const std::shared_ptr<std::atomic<bool>>& video_switching() const { return video_switching_; }
    const std::shared_ptr<std::atomic<bool>>& launching_obs() const { return launching_obs_; }
    const std::shared_ptr<std::atomic<bool>>& outputs_poll_paused() const { return outputs_poll_paused_; }
    const std::shared_ptr<std::atomic<std::uint64_t>>& seek_generation() const { return seek_generation_; }
    const std::shared_ptr<korvane::AsyncMutex>& seek_lock() const { return seek_lock_; }
    // Held by a change of OBS's video, and by requests that read OBS's video (its statistics)
    // from obs-websocket's threads: the change frees that video and makes it anew.
    const std::shared_ptr<korvane::AsyncMutex>& video_lock() const { return video_lock_; }
    const std::shared_ptr<std::atomic<std::uint64_t>>& live_move_generation() const { return live_move_generation_; }
    const std::shared_ptr<korvane::AsyncMutex>& live_move_lock() const { return live_move_lock_; }
    // Raised by every stream hand-over; the guard of an older hand-over leaves the key alone.
    const std::shared_ptr<std::atomic<std::uint64_t>>& stream_handover_generation() const {
        return stream_handover_generation_;
    }

    // A sender on the UiEvent channel for a task to keep.
    UiEventSender events() const { return events_; }
    // The runtime the tasks run on, with the pool for blocking work (obs/obs_runtime.h).
    Runtime& runtime() const { return *runtime_; }
    const ObsHandleOptions& options() const { return options_; }
    // The web pages run for shots where this OBS has no browser source (obs/hosted_pages.h).
    const std::shared_ptr<HostedPages>& hosted_pages() const { return hosted_pages_; }

    // ---- the scene-job queue -------------------------------------------------------------
    // Appends a job; false (and the job dropped) once the queue is closed. Never blocks.
    bool queue_scene_job(SceneJob job);
    // The same append, for a task of the connection to keep (it holds the queue, not the handle).
    std::function<bool(SceneJob)> scene_job_queue() const;
    const std::shared_ptr<SceneJobCount>& scene_job_count() const { return scene_job_count_; }
    // What OBS was last brought to for each shot, and each shot's turn for its updates.
    const std::shared_ptr<ShotLedger>& shot_ledger() const { return shot_ledger_; }
    // The rounds of source stills asked and not yet ended (obs/stills.h).
    int stills_rounds_running() const { return stills_rounds_->load(); }
    const std::shared_ptr<std::atomic<int>>& stills_rounds() const { return stills_rounds_; }
    // The program side now, for a job that follows the drop rule.
    ProgramSideStamp stamp_program_side() const { return {program_is_b_, program_is_b()}; }

    // The generic scene jobs.
    void show_scene_item(bool scene_is_b, ItemId item);
    void hide_scene_item(bool scene_is_b, ItemId item);
    void remove_scene_item(std::optional<ItemId> item_a, std::optional<ItemId> item_b,
                           std::optional<std::pair<std::optional<ItemId>, std::optional<ItemId>>> extra);
    void remove_input(std::string name);

    // ---- TAKE and Preview staging (scene jobs, in queue order with every other) -----------
    // Queues the TAKE: scene check, `next_preview` on the Program scene when given, `presync`
    // on the Preview scene, the studio-mode transition, the program side flipped, the old
    // Program scene made Preview and (without `next_preview`) `after` applied to it. Reports
    // TakeDone{rows} when every step went through, Error texts "take…: {}" otherwise, and
    // logs "[perf] take took {}ms" when it took 250 ms or more. Not connected: Error.
    void take(ScenePlan presync, ScenePlan after, std::optional<std::vector<std::size_t>> rows,
              std::optional<ScenePlan> next_preview);
    // Queues a change of the transition duration, ordered with the scene jobs and never dropped
    // by a TAKE. Reports only a failure ("set transition duration: {}"); not connected: nothing.
    void queue_transition_duration(std::int64_t milliseconds);
    // Queues the staging of a shot into the Preview scene: scene check, the row's previous
    // items hidden, the shot's items shown, the Preview scene restacked to `order`, then the
    // optional media restart. Reports Error "stage…" texts and logs "[perf] stage took {}ms".
    void stage_preview(ItemId item, std::optional<ItemId> extra_item, std::optional<ItemId> previous_item,
                       std::optional<ItemId> previous_extra_item, std::vector<ItemId> order,
                       std::optional<MediaRestart> restart);
    // Queues a plan for the Preview scene (emptied rows). Reports only "preview resync: {}".
    void resync_preview(ScenePlan plan);
    // Queues restacks of two show scenes (the first pair first); failures are silent and not
    // connected is silent. Restacks asked one after another with no other job between them run
    // once, in the latest order: each reads both scenes whole.
    void restack_scene(bool first_is_b, std::vector<ItemId> first_order, bool second_is_b,
                       std::vector<ItemId> second_order);
    // Queues a song row's start: its volume set, the media restarted ("play sound: {}").
    void play_sound(std::string input, float level);
    // Queues a song row's stop ("stop sound: {}").
    void stop_sound(std::string input);

    // ---- one-shot commands: outputs ------------------------------------------------------
    // Each starts a task of its own and returns at once; no order holds between two of them.
    // Not connected: Error "Not connected to OBS". Failures: Error "{label}: {}".
    // Keyframes, StartStream ("start stream"); OBS's service without a server starts nothing
    // and is reported (StreamService with start_refused).
    void start_streaming();
    void stop_streaming();      // StopStream ("stop stream")
    void start_recording();     // keyframes, StartRecord ("start record")
    void stop_recording();      // StopRecord; RecordingStopped{path} when OBS names the file
    void save_replay();         // SaveReplayBuffer ("save replay")
    void start_replay_buffer(); // ReplayBufferStarted{max_time_sec}; keyframes, StartReplayBuffer
    void stop_replay_buffer();  // StopReplayBuffer ("stop replay buffer")

    // ---- one-shot commands: stream service and profile (silent when not connected) --------
    // Hands server and key to OBS as a custom RTMP service, reads the service back
    // (StreamService), then starts the stream. The key is taken back out of OBS when that
    // stream ends (or at once when it does not start). The key is never logged nor put in a text.
    void set_stream_destination(std::string server, std::string key);
    // Blanks the key in OBS's stream service, keeping the rest; reads the service back.
    void restore_stream_service();
    void read_stream_service();
    void set_stream_bitrate(std::uint32_t kbps);  // then OutputSettings
    void set_simple_output_parameter(std::string name, std::string value);  // then RecordingSetup
    void refresh_output_settings();  // OutputSettings
    // Points OBS's recordings at `folder` (through the profile where OBS lacks
    // SetRecordDirectory) and reports the folder OBS then uses (RecordDirectory).
    void set_record_directory(std::string folder);

    // ---- the companion plugin's outputs (silent when not connected) ---------------------
    // Start requests are scene jobs (15 s), after every scene change queued before them; each
    // ends with PluginOutputStarted{id, error}. A portrait output without `scene` follows Program.
    void start_portrait_output(std::string id, std::string server, std::string key, std::optional<std::string> scene,
                               std::uint32_t width, std::uint32_t height, std::uint32_t bitrate);
    void start_portrait_stream(std::string server, std::string key, std::uint32_t bitrate);  // "portrait", 1080×1920
    // `share`: "obs" rides on OBS's stream encoders, "portrait" on the portrait output's.
    void start_site_output(std::string id, std::string share, std::string server, std::string key);
    void read_portrait_out_status(std::string id);  // OutputStatus; nothing when the request fails
    void stop_portrait_output(std::string id);      // fire and forget
    // The destination test's two scenes with the test card naming `caption` (a scene job, so
    // test outputs started after it find them); a Log when OBS lacks the text or colour kinds.
    void build_test_scenes(std::string caption);  // test_scenes.cpp
    // The destination test's clock text in both test scenes; failures ignored.
    void set_test_clock_text(std::string text);
    // Stops the test's outputs, then empties and removes those of the scenes OBS has (Log).
    void end_test_output(std::vector<std::string> outputs, std::vector<std::string> scenes, bool remove_inputs);

    // ---- one-shot commands: video settings and the monitoring device (silent when not connected)
    // Reads OBS's video settings into the canvas size and reports them (VideoSettings).
    void refresh_video_settings();
    // Changes OBS's video settings. OBS's running outputs are read first: while any but an NDI
    // output runs nothing is changed or stopped, and VideoSwitchFailed names them in
    // `in_the_way`. Otherwise the plugin's video feeds, `outputs_to_pause` and the running NDI
    // outputs are stopped (then 300 ms to let go of the video), the change is read back
    // (VideoSettings, the canvas follows OBS), and the outputs are started again. A refused
    // change reports Error and VideoSwitchFailed "Set video settings failed: {}"; one OBS
    // accepted but did not apply reports VideoSwitchFailed "OBS kept {}×{}…".
    // video_switching() is true meanwhile.
    void set_video_settings(std::vector<std::string> outputs_to_pause, std::uint32_t base_width,
                            std::uint32_t base_height, std::uint32_t output_width, std::uint32_t output_height,
                            std::uint32_t fps_numerator, std::uint32_t fps_denominator);
    // With a device, keeps it in OBS's profile ("Audio") and has the plugin switch to it; without,
    // only asks the plugin. Reports PluginAnswered and MonitoringDevices when the plugin answers "ok".
    // Whether it was sent: a read is not while the last one is unanswered.
    bool set_monitoring_device(std::optional<ui_event::MonitoringDevice> device);

    // ---- one-shot commands: transitions, media and audio ---------------------------------
    void set_transition(std::string name);              // "set transition: {}"
    void set_transition_duration(std::uint64_t milliseconds);  // "set transition duration: {}"
    void pause_media(std::string input);                 // "pause media"
    void restart_media(std::string input);               // "restart media"
    // One task per entry; only the newest call's tasks seek ("seek media"); not connected is
    // reported once per entry.
    void seek_media(std::vector<MediaSeek> seeks);
    void poll_media_status(std::vector<std::string> inputs);  // MediaStatus per answer; silent
    void set_volume(std::string input, float gain);      // "set volume"
    void set_muted(std::string input, bool muted);       // "set muted"
    // Sets the monitoring type when it differs; a change is logged as a Log event.
    void set_audio_monitor(std::string input, show::AudioMonitor monitor);
    void poll_input_mutes(std::vector<std::string> inputs);  // InputMuted per answer; silent

    // ---- scene housekeeping (scene_housekeeping.cpp) --------------------------------------
    // Fix Scenes: a show scene removed behind Korvane's back is made again, then Program and
    // Preview are put back for the program side ("Preview/Program scenes fixed." or an Error).
    // Not connected: Error "Not connected to OBS".
    void fix_scenes();
    // After each connection, all silent: OBS's empty default "Scene" out of Korvane's collection
    // (a Log line when it went); leftover placeholder inputs removed (the render check of
    // each connection removes a leftover render probe itself).
    void tidy_scene_collection();
    void remove_placeholders();
    // Hidden inputs out of "Korvane Required" and OBS, one after another; silent.
    void remove_hidden_sources(std::vector<std::string> names);
    // Pushes the listed fields ("file", "looping", "hold_last_frame", "volume", "muted",
    // "monitoring") of one shot input to OBS again; each kind of change is a task of its own.
    void resync_shot_settings(ShotInputSettings input, std::vector<std::string> fields);
    // Points a browser source at another page (browser_url.cpp); an address that isn't http, https
    // or one of Korvane's own pages is refused with Error naming the input. Silent otherwise.
    void set_browser_url(std::string input, std::string address);

    // ---- live updates --------------------------------------------------------------------
    void send_live_updates(LiveUpdateBatch batch);

    // ---- exit helpers (the only calls that block the calling thread on OBS) --------------
    // The Live guests tiles stop showing and leave OBS; silent, at most `limit`.
    void release_live_guest_sources_blocking(std::chrono::milliseconds limit);
    // Blanks each browser input's page, then removes each named input's items in "Korvane
    // Required" and the input; silent, at most 2.5 s, or the shorter `limit` the exit step gives.
    void remove_inputs_blocking(const std::vector<std::string>& names, const std::vector<std::string>& browser_inputs,
                                std::optional<std::chrono::milliseconds> limit = std::nullopt);
    // Stops the stream and the recording and waits for both to end; at most `limit`, the
    // recording's file logged.
    void stop_outputs_blocking(std::chrono::milliseconds limit);
    // Stops each media input and sets restart_on_activate again; silent, at most 1.5 s, or the
    // shorter `limit` the exit step gives.
    void reset_audio_inputs_blocking(const std::vector<std::string>& inputs,
                                     std::optional<std::chrono::milliseconds> limit = std::nullopt);

private:
    explicit ObsHandle(ObsHandleOptions options);

    ObsHandleOptions options_;
    std::unique_ptr<Runtime> runtime_;

    UiEventSender events_;
    Shared<ClientRef> client_ = make_shared_cell<ClientRef>();
    Shared<bool> program_is_b_ = make_shared_cell(false);
    Shared<CanvasSize> canvas_ = make_shared_cell(CanvasSize{});
    Shared<InputKinds> input_kinds_ = make_shared_cell(InputKinds{});
    Shared<DividerItems> divider_items_ = make_shared_cell(DividerItems{});
    std::shared_ptr<std::atomic<bool>> video_switching_ = std::make_shared<std::atomic<bool>>(false);
    // A read of OBS's monitoring devices is on its way (set_monitoring_device).
    std::shared_ptr<std::atomic<bool>> monitoring_read_running_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<std::uint64_t>> seek_generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::shared_ptr<korvane::AsyncMutex> seek_lock_;
    std::shared_ptr<korvane::AsyncMutex> video_lock_;
    std::shared_ptr<std::atomic<std::uint64_t>> live_move_generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::shared_ptr<korvane::AsyncMutex> live_move_lock_;
    std::shared_ptr<korvane::AsyncQueue<LiveUpdateBatch>> live_updates_;
    std::shared_ptr<korvane::AsyncQueue<SceneJob>> scene_jobs_;
    std::shared_ptr<SceneJobCount> scene_job_count_ = make_scene_job_count();
    std::shared_ptr<ShotLedger> shot_ledger_;
    std::shared_ptr<std::atomic<int>> stills_rounds_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> launching_obs_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> outputs_poll_paused_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<HostedPages> hosted_pages_;
    std::shared_ptr<std::atomic<std::uint64_t>> stream_handover_generation_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    // The restack queued last and not started yet, while no other job was queued after it: a
    // newer restack takes its place instead of queueing behind it.
    struct QueuedRestack;
    std::shared_ptr<QueuedRestack> queued_restack_;
    std::uint64_t restack_queued_at_ = 0;
};

}  // namespace obs
