#pragma once
// The show's sound on the App: channel numbering, volume, mute and solo, the MIDI fader slots,
// and the global and per-layer audio filter stacks. It works on the show model and queues OBS
// work through an AudioObsPort; OBS's answers come back through take_event. The frame calls
// frame() once per frame, after the event pump.
//
//     app::AudioDesk audio(model, desk, port, [] { return std::chrono::steady_clock::now(); });
//     audio.frame({.layer_mode = true});
//     audio.set_shot_volume(0, 0, 0.5f);
//
// Made by the App with its DeskContext, the desk also runs the window's sound: the microphone
// checks, Set level and the level reports, the cameras' paired microphones, the MIDI surface,
// the Audio Out tab and the windows it opens. What those ask of the rest of the window goes
// through AudioHooks.
//
//     app::AudioDesk audio(context, model, staging, cues, port, std::move(audio_hooks));
//     audio.audio_upkeep();  // every frame, after the event pump
#include "app/audio/audio_filters.h"
#include "app/audio/audio_obs_port.h"
#include "app/show/bus_levels.h"
#include "app/show/audio_channels.h"
#include "app/audio/fader_slots.h"
#include "app/desk_hooks/level_reports.h"
#include "app/audio/mic_check.h"
#include "app/audio/monitor_output.h"
#include "app/audio/shot_audio_status.h"
#include "app/show/sound_list.h"
#include "app/desk_hooks/staging_port.h"
#include "app/desk_hooks/audio_port.h"
#include "obs/ui_event.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace obs {
struct InputProbeResult;
}

namespace app {

class CuePort;
class DeskContext;
class FileLoudness;
struct LiveAudioHold;
struct MidiLink;
struct SetLevelRuns;

namespace ui {
struct AudioOutFacts;
}

inline constexpr auto global_filter_sync_interval = std::chrono::seconds(2);
inline constexpr auto input_mute_poll_interval = std::chrono::seconds(2);
inline constexpr std::size_t small_mixer_limit = 3;

// What the rest of the App tells each frame.
struct AudioFrameFacts {
    bool layer_mode = true;  // Build, or a tour on its own screens: the faders follow the stack
    bool midi_on = false;    // the MIDI setting
    SoundListGuests guests;  // what the show's sound list asks of the guest room
};

// What the window's sound asks of the rest of the App.
class AudioHooks {
public:
    virtual ~AudioHooks() = default;
    // Layer mode: Build, or a guided tour on its own screens; the mixer then follows the stack.
    virtual bool layer_mode() const = 0;
    // What the show's sound list asks of the guest room.
    virtual SoundListGuests sound_list_guests() const = 0;
    virtual bool rundown_sheet_running() const = 0;
    // The next frame comes at most this long from now.
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // An event taken as if OBS had sent it (a fed probe result).
    virtual void apply_obs_event(obs::UiEvent& event) = 0;
    // The show's file sounds as measured so far; none before the first measure.
    virtual const FileLoudness* file_loudness() const = 0;
    // The "🔊 Live Audio Sources" window: open (Build's rows panel opens it), and closed.
    virtual bool live_audio_sources_open() const = 0;
    virtual void close_live_audio_sources() = 0;
    // The Audio Out tab's bus titles and meters, the local speaker, and the monitor output row
    // (OBS's devices, the one chosen, its status).
    virtual void audio_out_surroundings(ui::AudioOutFacts& facts, MonitorRowFacts& monitor) = 0;
    // A fader of the tab moved: its level is set after the side areas.
    virtual void ask_shot_volume(std::size_t row, std::size_t shot, float gain) = 0;
    // The monitor output list was opened: OBS's plugin is asked for its devices again.
    virtual void monitor_list_opened() = 0;
    // The monitoring devices OBS's plugin listed, and noting a choice sent to it now.
    virtual const std::vector<obs::ui_event::MonitoringDevice>& monitoring_devices() const = 0;
    virtual void note_monitor_output_applied() = 0;
};

class AudioDesk : public AudioPort {
public:
    using Now = std::function<StagingClock::time_point()>;
    // The MIDI controller's lights; empty while no output is attached.
    using Lights = std::function<void(const LightStates&)>;

    AudioDesk(ShowModel& model, StagingPort& desk, AudioObsPort& obs, Now now);
    AudioDesk(DeskContext& context, ShowModel& model, StagingPort& desk, CuePort& cues, AudioObsPort& obs,
              std::unique_ptr<AudioHooks> hooks);
    ~AudioDesk();

    // ---- channels --------------------------------------------------------------------------
    const LastAudioShots& last_audio_shot() const { return last_audio_shot_; }
    const std::vector<std::size_t>& small_mixer_rows() const { return small_mixer_rows_; }
    bool audio_channels_open() const { return audio_channels_open_; }
    bool wide_mixer() const { return wide_mixer_; }
    // The "🔊 Audio channels" window, and a channel ticked for the small mixer or unticked.
    void open_audio_channels() { audio_channels_open_ = true; }
    void close_audio_channels() { audio_channels_open_ = false; }
    void tick_small_mixer_row(std::size_t row, bool on);
    // Rows no longer in the stack are no longer ticked.
    void untick_rows_not_in(const std::vector<std::size_t>& stack);
    // The mixer fits every layer's strip, or narrows back to the small mixer's first 4 ticked.
    void widen_mixer(bool wide);
    void move_audio_channel(std::size_t row, bool up);
    std::optional<ChannelSlot> channel_shot(std::size_t row) const;
    // "Audio 1 = ROW/SHOT, …" for every channel of the stack.
    std::string channel_line() const;
    // The OBS inputs of the audio rows' shots that play a sound file.
    std::vector<std::string> sound_file_inputs() const;

    // ---- volume, mute and solo ------------------------------------------------------------
    using SavedMonitors = std::optional<std::vector<std::pair<ShotId, show::AudioMonitor>>>;
    // The soloed shot per side (0 Program, 1 Preview), and the monitor types its solo replaced.
    const std::array<std::optional<ShotId>, 2>& solo_monitor() const override { return solo_monitor_; }
    const std::array<SavedMonitors, 2>& saved_monitors() const { return saved_monitors_; }
    // The linear gain OBS should have for a shot now (bus trims and background gain).
    float effective_gain(const Shot& shot) const;
    // The monitor type OBS should have for a shot outside a solo change.
    show::AudioMonitor monitor_type(const Shot& shot) const;
    void set_shot_volume(std::size_t row, std::size_t index, float volume) override;
    void toggle_shot_mute(std::size_t row, std::size_t index) override;
    void set_shot_audio_monitor(std::size_t row, std::size_t index, std::uint8_t side);
    // The bus trims and the background gain changed: every staged sound gets its new gain.
    void apply_bus_levels();
    // A bus's level (0 Program, 1 Preview) in the show; the caller applies it.
    void set_bus_level_db(std::size_t bus, float db);
    // A bus's level set and applied at once to what is staged (a MIDI knob).
    void turn_bus_level(std::size_t bus, float db);
    // The monitor speaker plays Preview Out, or Program only.
    void choose_preview_monitoring(bool preview);
    // An audio row's song plays, or fades out while it plays.
    void play_or_fade_song(std::size_t row, std::size_t index);

    // ---- MIDI fader slots ------------------------------------------------------------------
    const FaderSlots& fader_slots() const { return fader_slots_; }
    const std::array<FaderPickup, fader_count>& fader_pickup() const { return fader_pickup_; }
    // The controller's lights follow the slots from now on.
    void attach_lights(Lights lights) { lights_ = std::move(lights); }
    void refresh_audio_channels(const AudioFrameFacts& facts);
    void note_channel_level(const ShotId& shot, float volume) override;
    void follow_channel_levels(bool layer_mode, bool midi_on) override;
    void resolve_audio_channels();
    // A fader moved from `previous` to `value`: the slot's volume once picked up.
    void fader_moved(std::size_t fader, std::uint8_t previous, std::uint8_t value);
    // A MIDI fader, solo, mute or select control of slot `slot`; the fader's last position is
    // kept here.
    void midi_fader(std::size_t slot, std::uint8_t value);
    void midi_solo(std::size_t slot);
    void midi_mute(std::size_t slot);
    void midi_select(std::size_t slot);
    // A controller (re)connected: its faders are wherever they were left, so every slot is met
    // again.
    void meet_faders_again();

    // ---- filter stacks ---------------------------------------------------------------------
    const std::vector<AudioFilter>& global_filters() const { return global_filters_; }
    // The inputs the global stack was added to.
    const std::set<std::string>& global_filter_targets() const { return global_filter_targets_; }
    const std::optional<std::string>& global_filter_error() const { return global_filter_error_; }
    const std::optional<std::string>& selected_global_filter() const { return selected_global_filter_; }
    bool global_filters_open() const override { return global_filters_open_; }
    const std::optional<std::size_t>& layer_filters_row() const override { return layer_filters_row_; }
    const std::optional<std::vector<AudioFilter>>& layer_filter_list() const { return layer_filter_list_; }
    const std::optional<std::string>& selected_layer_filter() const { return selected_layer_filter_; }
    const std::optional<std::string>& layer_filter_error() const { return layer_filter_error_; }
    // Per OBS input, whether its last filter list held any filter; the strips' 🎚 shows it.
    const std::map<std::string, bool, std::less<>>& input_has_filters() const { return input_has_filters_; }
    // A bus card's 🎚: the global panel shows (docked in a wide layer mixer, already there).
    void show_global_filters(bool layer_mode);
    void close_global_filters() { global_filters_open_ = false; }
    void close_layer_filters() { layer_filters_row_.reset(); }
    void close_filter_panels() override;
    // The filter chosen in each panel's stack.
    void select_global_filter(std::optional<std::string> name) { selected_global_filter_ = std::move(name); }
    void select_layer_filter(std::optional<std::string> name) { selected_layer_filter_ = std::move(name); }
    void sync_global_filters();
    // A new OBS session (a restarted OBS made its inputs again): every staged sound gets the
    // global stack anew; inputs that kept theirs are left as they are.
    void forget_global_filter_targets() { global_filter_targets_.clear(); }
    void apply_global_filter_changes(const std::vector<FilterChange>& changes);
    void apply_layer_filter_change(std::size_t row, const std::string& input, const std::vector<FilterChange>& changes);
    // The "🎚" of a layer: its panel opens and OBS is asked for its input's filters.
    void open_layer_filters(std::size_t row);

    // ---- levels ------------------------------------------------------------------------------
    // The last peak of each input and its per-channel offsets, as the level reports held them at
    // the frame's start.
    const InputLevels& input_levels() const override { return input_levels_; }
    const ChannelOffsets& input_channel_offsets() const { return input_channel_offsets_; }

    // ---- OBS's mute state -------------------------------------------------------------------
    // OBS is asked for the mute state of every staged sound every 2 s; the answer is stored on
    // the shot, which the strips' mute buttons show.
    void poll_input_mutes();

    // ---- the frame and OBS's answers ------------------------------------------------------
    void frame(const AudioFrameFacts& facts);
    // Filter lists and failures, and mute reports; false for every other event.
    bool take_event(const obs::UiEvent& event) override;
    // A scripted show's frame and steps (audio_scenario.cpp).
    void scenario_frame(bool layer_mode) override;
    korvane::Result<bool> run_scenario_step(const std::string& name, const nlohmann::json& value) override;
    std::vector<std::string> scenario_step_lines() const override;

    const StagingPort& staging() const { return *desk_; }
    const ShowModel& model() const { return *model_; }

    // ---- the window's sound (a desk the App made) --------------------------------------------
    // The frame's sound: the meters take the last levels, the desk's frame runs, then the MIDI
    // surface's events (audio_upkeep.cpp).
    void audio_upkeep();
    // The MIDI control surface: its thread, port list and last values; made at the first use.
    const MidiLink& midi();
    const MidiLink* midi_if_made() const { return midi_.get(); }
    void midi_upkeep();
    // The thread started, restarted (the device changed) or stopped to match the settings.
    void follow_midi_settings(bool enabled, const std::optional<std::string>& device);
    // The MIDI tab's port list, listed anew.
    void refresh_midi_ports();
    // The ports and last control values as if the controller had reported them (korvane-dev).
    void feed_midi_ports(std::vector<std::string> ports);
    void feed_midi_value(std::uint8_t control, std::uint8_t value);
    // The Audio Out tab in the space left to it (in the side dock), and the windows it opens,
    // floating while the tab does not dock them.
    void audio_out_tab() override;
    // The Preflight's bus cards and read-only layer cards.
    void preflight_bus_cards(const ui::AudioOutFacts& facts) override;
    void preflight_layer_cards(::settings::MeterDecay decay) override;
    void draw_audio_windows();
    // The monitor output setting follows the choice (none: whatever OBS is set to).
    void apply_monitor_output(std::optional<std::size_t> device);

    // The microphone remembered for each camera (camera_mics.cpp).
    void load_camera_mics();
    void store_camera_mic(const std::string& camera, const std::optional<std::string>& microphone);
    void remember_created_camera_mic(const ShotId& id);

    // The microphone check (mic_check_link.cpp): asks the plugin to listen to the shot's
    // sound, and takes its answers from the event intake.
    void check_shot_microphone(const ShotId& id);
    bool take_mic_check_event(obs::UiEvent& event);  // true: a mic check's, and taken
    const MicChecks& mic_checks() const { return mic_checks_; }
    // The data fed as the plugin's result of a check on the named shot (korvane-dev and the
    // tests); an error text when the shot can't be checked.
    std::optional<std::string> feed_probe(const std::string& shot_name, nlohmann::json data);
    // "🎚 Set level" on the named shot; the data last fed to its check (feed_probe) comes back as
    // the plugin's result of the listen, so a run can be replayed without a microphone.
    std::optional<std::string> feed_set_level(const std::string& shot_name);

    // What a shot's Level section says of its sound (shot_audio_link.cpp): none for a shot
    // that is not there.
    std::optional<ShotAudioStatus> shot_audio_status(std::size_t layer, std::size_t shot) const;
    std::optional<ShotAudioStatus> shot_audio_status_of(const Shot& shot) const;
    std::optional<float> shot_level_section(const Shot& shot, const LevelSourceReading& reading,
                                            ::settings::MeterDecay style, std::optional<LevelAction>& action) override;

    // Set level (level_link.cpp): an 8 s listen to the shot's live sound, then its trim to the
    // show's standard; the "Level the show's sound" window walks every live sound through it.
    void start_set_level(const ShotId& id) override;
    void open_level_window();
    // The runs, made at the first use.
    const SetLevelRuns& set_levels();
    // The operator skipped the input in the "Level the show's sound" window.
    void skip_level_input(const std::string& input);
    bool take_set_level_started(const std::string& input, std::optional<std::uint64_t> probe_id,
                                const std::optional<std::string>& error);
    bool take_set_level_result(const obs::InputProbeResult& result);
    // A shot's level trim to OBS; while its input is still to be renamed (its name changed, OBS
    // has not answered), it is owed and sent once the rename is through.
    void send_shot_level(const Shot& shot);
    void send_owed_levels(const std::optional<ShotId>& updated);
    // Notes a shot's sound input renamed; a level write to its old name that OBS refused meanwhile
    // is sent again under the new one (true: the refusal was taken).
    bool take_level_event(const obs::UiEvent& event);
    void draw_level_window();

    // The inputs' levels and balances as OBS and the companion plugin report them; the event
    // intake writes them, the frame's watch tells when the plugin's stopped (level_watch.cpp).
    const LevelReports& level_reports() const override { return levels_; }
    // The plugin's "audio_levels" event data (true: its reports were lost and came back), and
    // OBS's own input meters as (input, dB) pairs.
    bool take_plugin_levels(const nlohmann::json& event_data, Clock::time_point now);
    void take_input_levels(const std::vector<std::pair<std::string, float>>& levels, Clock::time_point now);
    // A new OBS: the last one's levels don't hold.
    void forget_level_reports() { levels_ = {}; }
    void levels_watch();

    // The "🔊 Live Audio Sources" window while it is open, and what its Solo left muted
    // (live_audio_link.cpp); every frame.
    void live_audio_sources() override;

private:
    SetLevelRuns& level_runs();
    MidiLink& midi_link();

    LastAudioShots last_audio_shot_;
    std::optional<std::uint64_t> channels_numbered_at_;  // the show's revision the stack was numbered at
    std::vector<std::size_t> small_mixer_rows_;  // ticked for the small mixer, in tick order
    bool audio_channels_open_ = false;
    bool wide_mixer_ = false;

    std::array<std::optional<ShotId>, 2> solo_monitor_;
    std::array<SavedMonitors, 2> saved_monitors_;
    std::optional<std::pair<bool, ShotId>> preview_solo_;  // taken by the next frame

    FaderSlots fader_slots_;
    std::array<FaderPickup, fader_count> fader_pickup_;
    Lights lights_;
    std::array<std::optional<std::uint8_t>, fader_count> fader_positions_;

    std::vector<AudioFilter> global_filters_;
    std::set<std::string> global_filter_targets_;
    StagingClock::time_point global_filters_synced_at_;
    std::optional<std::string> global_filter_error_;
    std::optional<std::string> selected_global_filter_;
    bool global_filters_open_ = false;
    std::optional<std::size_t> layer_filters_row_;
    std::optional<std::vector<AudioFilter>> layer_filter_list_;
    std::optional<std::string> selected_layer_filter_;
    std::optional<std::string> layer_filter_error_;
    std::map<std::string, bool, std::less<>> input_has_filters_;
    std::optional<std::string> layer_filters_input_;  // the input whose list was asked for

    InputLevels input_levels_;
    ChannelOffsets input_channel_offsets_;
    StagingClock::time_point input_mutes_polled_at_;

    void log_dropped(std::string_view what, std::size_t row, std::size_t index) const;
    void send_preview_mix();
    std::vector<std::string> staged_audio_inputs() const;
    void take_input_mute(const obs::ui_event::InputMuted& report);

    // When Korvane last set each input's mute: a report asked for before that is out of date.
    std::map<std::string, StagingClock::time_point, std::less<>> mutes_sent_at_;

    ShowModel* model_;
    StagingPort* desk_;
    AudioObsPort* obs_;
    Now now_;

    // The window's side; none on a desk made without the App.
    DeskContext* context_ = nullptr;
    CuePort* cues_ = nullptr;
    std::unique_ptr<AudioHooks> hooks_;
    std::shared_ptr<MidiLink> midi_;  // the MIDI controller, running while the setting is on
    std::shared_ptr<LiveAudioHold> live_audio_hold_;  // made at the first use
    // The Audio Out tab was drawn in its full layout this frame: its filters are docked in it.
    bool audio_out_docked_ = false;
    LevelReports levels_;
    MicChecks mic_checks_;
    std::shared_ptr<SetLevelRuns> set_levels_;  // made at the first Set level or window
    std::map<ShotId, std::chrono::steady_clock::time_point> levels_owed_;  // shot → since
    std::map<std::string, std::pair<ShotId, std::chrono::steady_clock::time_point>> renamed_inputs_;  // old name
    std::uint64_t fed_probe_ids_ = 0;
    std::map<ShotId, nlohmann::json> fed_probes_;
};

}  // namespace app
