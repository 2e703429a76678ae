#pragma once
// The show's sound on the App: channel numbering, volume, mute and solo, the MIDI fader slots,
// and the global and per-layer audio filter stacks. It works on the show model and queues OBS
// work through an AudioObsPort; OBS's answers come back through take_event. The frame calls
// frame() once per frame, after the event pump.
//
//     app::AudioDesk audio(model, desk, port, [] { return std::chrono::steady_clock::now(); });
//     audio.frame({.layer_mode = true});
//     audio.set_shot_volume(0, 0, 0.5f);
#include "app/audio/audio_filters.h"
#include "app/audio/audio_obs_port.h"
#include "app/audio/bus_levels.h"
#include "app/audio/channels.h"
#include "app/audio/fader_slots.h"
#include "app/audio/sound_list.h"
#include "app/staging/staging_desk.h"
#include "obs/ui_event.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {

inline constexpr auto global_filter_sync_interval = std::chrono::seconds(2);
inline constexpr auto input_mute_poll_interval = std::chrono::seconds(2);
inline constexpr std::size_t small_mixer_limit = 3;

// What the rest of the App tells each frame.
struct AudioFrameFacts {
    bool layer_mode = true;  // Build, or a tour on its own screens: the faders follow the stack
    bool midi_on = false;    // the MIDI setting
    SoundListGuests guests;  // what the show's sound list asks of the guest room
};

class AudioDesk {
public:
    using Now = std::function<StagingClock::time_point()>;
    // The MIDI controller's lights; empty while no output is attached.
    using Lights = std::function<void(const LightStates&)>;

    AudioDesk(ShowModel& model, StagingDesk& desk, AudioObsPort& obs, Now now);

    // ---- channels --------------------------------------------------------------------------
    LastAudioShots last_audio_shot;
    std::vector<std::size_t> small_mixer_rows;  // ticked for the small mixer, in tick order
    bool audio_channels_open = false;
    bool wide_mixer = false;
    void move_audio_channel(std::size_t row, bool up);
    std::optional<ChannelSlot> channel_shot(std::size_t row) const;
    // "Audio 1 = ROW/SHOT, …" for every channel of the stack.
    std::string channel_line() const;

    // ---- volume, mute and solo ------------------------------------------------------------
    std::array<std::optional<ShotId>, 2> solo_monitor;  // per side: 0 Program, 1 Preview
    std::array<std::optional<std::vector<std::pair<ShotId, show::AudioMonitor>>>, 2> saved_monitors;
    std::optional<std::pair<bool, ShotId>> preview_solo;  // taken by the next frame
    // The linear gain OBS should have for a shot now (bus trims and background gain).
    float effective_gain(const Shot& shot) const;
    // The monitor type OBS should have for a shot outside a solo change.
    show::AudioMonitor monitor_type(const Shot& shot) const;
    void set_shot_volume(std::size_t row, std::size_t index, float volume);
    void toggle_shot_mute(std::size_t row, std::size_t index);
    void set_shot_audio_monitor(std::size_t row, std::size_t index, std::uint8_t side);
    // The bus trims and the background gain changed: every staged sound gets its new gain.
    void apply_bus_levels();

    // ---- MIDI fader slots ------------------------------------------------------------------
    FaderSlots fader_slots;
    std::array<FaderPickup, fader_count> fader_pickup;
    Lights lights;
    void refresh_audio_channels(const AudioFrameFacts& facts);
    void note_channel_level(const ShotId& shot, float volume);
    void resolve_audio_channels();
    // A fader moved from `previous` to `value`: the slot's volume once picked up.
    void fader_moved(std::size_t fader, std::uint8_t previous, std::uint8_t value);
    // A MIDI fader, solo or mute control of slot `slot`; the fader's last position is kept here.
    std::array<std::optional<std::uint8_t>, fader_count> fader_positions;
    void midi_fader(std::size_t slot, std::uint8_t value);
    void midi_solo(std::size_t slot);
    void midi_mute(std::size_t slot);

    // ---- filter stacks ---------------------------------------------------------------------
    std::vector<AudioFilter> global_filters;
    std::set<std::string> global_filter_targets;
    StagingClock::time_point global_filters_synced_at;
    std::optional<std::string> global_filter_error;
    std::optional<std::string> selected_global_filter;
    bool global_filters_open = false;
    std::optional<std::size_t> layer_filters_row;
    std::optional<std::vector<AudioFilter>> layer_filter_list;
    std::optional<std::string> selected_layer_filter;
    std::optional<std::string> layer_filter_error;
    // Per OBS input, whether its last filter list held any filter; the strips' 🎚 shows it.
    std::map<std::string, bool, std::less<>> input_has_filters;
    std::optional<std::string> layer_filters_input;  // the input whose list was asked for
    void sync_global_filters();
    // A new OBS session (a restarted OBS made its inputs again): every staged sound gets the
    // global stack anew; inputs that kept theirs are left as they are.
    void forget_global_filter_targets() { global_filter_targets.clear(); }
    void apply_global_filter_changes(const std::vector<FilterChange>& changes);
    void apply_layer_filter_change(std::size_t row, const std::string& input, const std::vector<FilterChange>& changes);
    // The "🎚" of a layer: its panel opens and OBS is asked for its input's filters.
    void open_layer_filters(std::size_t row);

    // ---- levels ------------------------------------------------------------------------------
    // The last peak of each input and its per-channel offsets, as the event pump keeps them.
    InputLevels input_levels;
    ChannelOffsets input_channel_offsets;

    // ---- OBS's mute state -------------------------------------------------------------------
    // OBS is asked for the mute state of every staged sound every 2 s; the answer is stored on
    // the shot, which the strips' mute buttons show.
    StagingClock::time_point input_mutes_polled_at;
    void poll_input_mutes();

    // ---- the frame and OBS's answers ------------------------------------------------------
    void frame(const AudioFrameFacts& facts);
    // Filter lists and failures, and mute reports; false for every other event.
    bool take_event(const obs::UiEvent& event);

    StagingDesk& desk() { return *desk_; }
    ShowModel& model() { return *model_; }
    const ShowModel& model() const { return *model_; }

private:
    void log_dropped(std::string_view what, std::size_t row, std::size_t index) const;
    void send_preview_mix();
    std::vector<std::string> staged_audio_inputs() const;
    void take_input_mute(const obs::ui_event::InputMuted& report);

    // When Korvane last set each input's mute: a report asked for before that is out of date.
    std::map<std::string, StagingClock::time_point, std::less<>> mutes_sent_at_;

    ShowModel* model_;
    StagingDesk* desk_;
    AudioObsPort* obs_;
    Now now_;
};

}  // namespace app
