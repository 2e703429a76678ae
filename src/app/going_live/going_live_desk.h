#pragma once
// Going live in the window: the destinations and their keys (read and written by the keyring off
// the frame), Start Stream and what it leaves for the streams to come up, destination tests, the
// site icons, OBS's statistics and the stream health they feed, the separate-file plan, the
// status bar and the Stream Monitor and Stream Health Report windows. What it asks of the rest of
// the window (OBS's connection and facts, the tour, onboarding's facts, the textures) it asks of
// GoingLiveHooks.
//
//     app::GoingLiveDesk live(context, show, staging, deck, show_files, main_windows, std::move(hooks));
//     live.start_stream();
//     live.going_live_upkeep();  // every frame
#include "app/desk_hooks/going_live.h"
#include "app/desk_hooks/going_live_port.h"
#include "app/desk_hooks/stream_watch.h"
#include "app/ui/tour_anchors.h"
#include "stream_health/machine_window.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace destinations {
class KeyStore;
}
namespace obs {
struct UiEvent;
namespace ui_event {
struct VideoOutput;
}
}  // namespace obs
namespace platform {
struct BusyAppSample;
}
namespace settings {
struct AppSettings;
}

namespace app {

class DeckPort;
class DeskContext;
class ShowModel;
class KeyringJobs;
class MainWindowsPort;
class ShowFilePort;
class StagingPort;
class TextureHost;
struct DestinationRequests;
struct IsoPlanState;
struct ObsFacts;
struct ObsView;
struct Onboarding;
struct StatusBarModel;
struct StreamHealthState;
struct Transport;

class GoingLiveHooks {
public:
    virtual ~GoingLiveHooks() = default;
    // OBS's connection as the window keeps it: its stream and recording flags are cleared when
    // Korvane's OBS ended while on air.
    virtual const ObsView& obs_view() const = 0;
    virtual void outputs_ended() = 0;
    // What OBS reported of its video; the output poller's list of outputs is kept there.
    virtual const ObsFacts& obs_facts() const = 0;
    virtual void take_polled_outputs(std::vector<obs::ui_event::VideoOutput> outputs) = 0;
    // The run's own key store; none: the user's keyring (and the older key file).
    virtual destinations::KeyStore* key_store() = 0;
    // Korvane's own OBS has no running process (false in a run without one).
    virtual bool private_obs_ended() const = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // The guided tour: an area of a scrolled region drawn this frame, and what its steps count.
    virtual void note_anchor_clipped(const std::string& name, AnchorRect rect) = 0;
    virtual void count_site_selected() = 0;
    virtual void count_test_ended() = 0;
    // Onboarding's facts: OBS's output settings and recording folder once read (none before it
    // is made), and a sample of the busy applications the Preflight window lists.
    virtual const Onboarding* onboarding_if_made() const = 0;
    virtual void take_busy_app_sample(platform::BusyAppSample sample) = 0;
    // The App's keyring work off the frame (made at the first use), or none yet.
    virtual KeyringJobs& keyring() = 0;
    virtual KeyringJobs* keyring_if_made() = 0;
    // The window's texture host for the site icons (made at the first use), or none yet.
    virtual TextureHost& texture_host() = 0;
    virtual TextureHost* texture_host_if_made() = 0;
    // The status bar's MIDI reading and its "Live Audio Sources" window.
    virtual std::optional<std::string> midi_port() const = 0;
    virtual void open_live_audio_sources() = 0;
    // The transport keys' view of the show this moment.
    virtual Transport transport() = 0;
};

class GoingLiveDesk : public GoingLivePort {
public:
    GoingLiveDesk(DeskContext& context, ShowModel& show, StagingPort& staging, DeckPort& deck, ShowFilePort& show_files,
                  MainWindowsPort& main_windows, std::unique_ptr<GoingLiveHooks> hooks);
    ~GoingLiveDesk();

    const GoingLive& going_live() const override { return live_; }
    // OBS's statistics while connected: the separate-file guard and the stage figures.
    const StreamWatch& stream_watch() const { return stream_watch_; }
    // OBS's stream output is live (as the stream status or the output poll last said).
    bool streaming_now() const;
    bool in_tutorial_run() const;

    // Start Stream, and its keys read by the keyring first.
    void start_stream();
    void start_stream_with_keys(const KeyReads& read);
    void stop_stream();
    // Start Record, refused while an OBS started again still shows its own Program.
    void start_recording();
    void stop_site_outputs();
    std::optional<SitePlan> plan_site(const show::Destination& d, bool portrait, const KeyReads& read,
                                      std::string& failure);

    // Destinations and their keys: older one-shape records merged once per run, the key cache the
    // views read, whether a destination is set up.
    void merge_destination_keys();
    void fill_stream_key_cache();
    bool destination_is_set_up(const korvane::Uuid& id) const;
    // The keyring's answers, applied by the event pump (a tool that draws one panel alone applies
    // them itself); the status line says so while it waits.
    void keyring_answers();
    // The key cache is filled again: the keys changed (also while a fill was under way).
    void forget_key_cache();
    void select_destination(const SiteEntry& entry, bool editable);
    // The app-mode browser that opens site pages; none when there is none.
    std::optional<std::filesystem::path> open_destination_page();
    // The show's selection: `id` selected last, or left out; the whole of it as a show file or
    // the settings carry it.
    void set_in_show(const korvane::Uuid& id, bool selected);
    void take_show_destinations(std::vector<korvane::Uuid> destinations);
    SiteEntries site_entries() const;
    void drop_destination(const korvane::Uuid& id);
    // Forgets the destination's keys, then its record; a record whose keys the keyring keeps
    // stays on `destinations_to_remove` until a later keyring pass. False: no such destination.
    bool remove_destination_for_good(const korvane::Uuid& id);
    // What the keyring did with the keys of removed destinations that still had keys to delete.
    void key_removals_answered(const std::vector<std::pair<korvane::Uuid, korvane::Result<void>>>& removals);
    // What the keyring did with a key saved for one shape of destination `id` (`key` as typed,
    // trimmed; `short_key` the warning for a key that short): a key it refused is kept for this
    // session only.
    void key_save_answered(const korvane::Uuid& id, show::StreamShape shape, const std::string& key,
                           const std::optional<std::string>& short_key, const korvane::Result<void>& saved);

    // OBS's own stream service, read once per connection for the destinations' summary.
    void read_obs_stream_service_once();
    // Preflight's streaming destinations section, its list and the panel of the one clicked;
    // the panel's requests applied after it is drawn.
    void preflight_destinations();
    void destinations_list(bool editable);
    void destinations_details(bool editable);
    void destinations_panel(const korvane::Uuid& id, bool editable);
    void apply_destination_requests(show::Destination& d, DestinationRequests& asked);
    void open_site_page(const show::Destination& d, const std::string& address);
    // The tour's note of an area the destinations views drew.
    void note_anchor_clipped(const std::string& name, AnchorRect rect);

    // Destination tests.
    void start_destination_test(const show::Destination& d, bool confirmed);
    void start_destination_test_with_keys(const korvane::Uuid& id, const KeyReads& read);
    void update_test_outputs();
    void destination_test_steps();
    void end_destination_test(const std::string& why);

    // Site icons: the fetch that opening a site's page starts when the destination has no icon
    // file and none is under way; the frame's intake of finished fetches, which also loads every
    // destination's icon file not looked at yet; forgetting an icon (its file and picture) when
    // the page address changes; the loaded picture, if any.
    void start_site_icon_fetch(const korvane::Uuid& id, const std::string& page_url);
    void collect_site_icons();
    void forget_site_icon(const korvane::Uuid& id);
    void* site_icon(const korvane::Uuid& id) const;
    // Every site icon's texture let go, while the context it was made in is current.
    void release_site_icons();

    // Going live in the frame and the event pump.
    bool take_going_live_event(obs::UiEvent& event);  // true: handled, no further report
    void going_live_upkeep();
    void output_status_polls();
    void on_stream_state(bool active);
    void refuse_stream_start();
    void take_stream_key_back();
    void start_site_output(SiteOutput& output, const char* share);

    // OBS lost while on air: noted at the loss, told at once when OBS has ended, checked against
    // the next connection's outputs, cleared as each starts again. Whether the operator was told
    // at the loss.
    bool note_outputs_at_connection_loss();
    // OBS crashed: the outputs it cut say so.
    void note_obs_crash();
    // A new OBS: the replay buffer is off until it says otherwise, and the stream counters of
    // the last one don't carry over.
    void forget_replay_buffer() { live_.replay_buffer_running = false; }
    // Start Replay Buffer pressed now: the on-air banner counts from it.
    void note_replay_buffer_start();
    void forget_stream_counters();
    void outputs_cut_after_connect();
    void check_outputs_cut(bool stream_active, bool record_active);
    void outputs_started_again(bool stream, bool recording);

    // The separate-file (ISO) plan, twice a second while connected.
    void iso_plan_upkeep();
    std::vector<std::string> armed_iso_names() const;

    // OBS's statistics and outputs.
    void take_obs_stats(const nlohmann::json& stats);
    void take_stream_counters(double congestion, std::uint64_t skipped, std::uint64_t total, std::uint64_t bytes);
    void take_recording_state(bool recording);
    void take_separate_files_started(const std::vector<std::string>& names, std::optional<std::uint64_t> offset_ms);

    // Stream health: the history, the live statistics and dips, the plugin's steadiness, the
    // machine load every 2 s and the reachability answers.
    const StreamHealthState& health() const;
    const StreamHealthState* health_if_made() const { return health_.get(); }
    // The Preflight window's asks: the busiest applications with the machine's load, and the
    // history's left-out streams counted again, all forgotten, or one left out by its end.
    void want_busy_apps(bool wanted);
    korvane::Result<std::size_t> count_left_out_streams_again();
    korvane::Result<void> forget_stream_history();
    korvane::Result<void> leave_stream_out(std::int64_t ended);
    // The internet checked in the background against these targets ("A.B.C.D:PORT"); off
    // without any, and off with a message for one that isn't an address.
    void start_internet_check(const std::vector<std::string>& target_texts);
    // The settings a stream runs with, from what Korvane last learned of OBS.
    stream_health::StreamSetup stream_setup() const;
    void load_stream_health();
    void take_health_sample(const StatsSample& sample, bool recording);
    std::optional<WindowLoss> health_window_loss() const;
    void take_health_reading(const StageReading& reading);
    void take_stream_quality(const nlohmann::json& reply);
    void stream_health_at_start();
    void stream_health_at_end();
    void machine_load_upkeep();
    void reachability_upkeep();

    // The row of indicators along the bottom of the main window, and what it reads this frame.
    StatusBarModel status_bar_model();
    void status_bar();
    // The Stream Monitor and the Stream Health Report windows, drawn while their flags are set.
    void stream_monitor_window();
    void stream_health_report_window();
    // The show control column in Show mode, over OBS's outputs (show_controls.cpp), and the
    // on-air banner of the status row: its clocks and the replay buffer's arming; whether any
    // of it is shown (on_air_clocks.cpp).
    void draw_show_controls();
    bool draw_on_air_banner();

    const settings::AppSettings& settings() const;

private:
    // The run's key store, or the user's keyring (and the older key file), as the keys are read
    // and written, off the frame by the keyring's work.
    destinations::KeyStore& stream_keys();
    StreamHealthState& health_state();
    KeyringJobs& keyring() { return hooks_->keyring(); }
    void save_settings();
    void set_status(std::string text, bool is_error);
    void say(std::string text);
    Clock::time_point now() const;

    DeskContext& context_;
    ShowModel& show_;
    StagingPort& staging_;
    DeckPort& deck_;
    ShowFilePort& show_files_;
    MainWindowsPort& main_windows_;
    std::unique_ptr<GoingLiveHooks> hooks_;
    GoingLive live_;
    StreamWatch stream_watch_;
    std::shared_ptr<StreamHealthState> health_;  // made with the desk
    std::shared_ptr<IsoPlanState> iso_plan_;     // made at first use
};

}  // namespace app
