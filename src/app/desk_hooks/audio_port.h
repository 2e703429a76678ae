#pragma once
// What other desks ask of the audio desk: a shot's volume, mute, Level section and Set level,
// the MIDI channel levels, the level reports and solo, the filter panels' state, the Audio Out
// tab and the Live Audio Sources window drawn, the Preflight's read-only cards, and a scripted
// show's audio steps.
#include "app/desk_hooks/level_action.h"
#include "app/desk_hooks/level_reports.h"
#include "app/show/show_model.h"
#include "base/result.h"
#include "obs/ui_event.h"
#include "settings/meter_decay.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

namespace ui {
struct AudioOutFacts;
}

class AudioPort {
public:
    virtual ~AudioPort() = default;

    // A shot's sound.
    virtual void set_shot_volume(std::size_t row, std::size_t index, float volume) = 0;
    virtual void toggle_shot_mute(std::size_t row, std::size_t index) = 0;
    // A level the strips set, so a MIDI fader meets it before it moves it.
    virtual void note_channel_level(const ShotId& shot, float volume) = 0;
    virtual void start_set_level(const ShotId& id) = 0;
    // The MIDI fader slots numbered anew and their levels taken from the show.
    virtual void follow_channel_levels(bool layer_mode, bool midi_on) = 0;
    // The soloed shot per side (0 Program, 1 Preview).
    virtual const std::array<std::optional<ShotId>, 2>& solo_monitor() const = 0;

    // Levels: as OBS and the plugin report them, and each input's last peak at the frame's start.
    virtual const LevelReports& level_reports() const = 0;
    virtual const std::map<std::string, float, std::less<>>& input_levels() const = 0;
    // A shot's Level section in its Properties, with what its check says of its sound: the new
    // volume when the fader moved; a click on either button goes to `action`.
    virtual std::optional<float> shot_level_section(const Shot& shot, const LevelSourceReading& reading,
                                                    ::settings::MeterDecay style,
                                                    std::optional<LevelAction>& action) = 0;

    // The filter panels.
    virtual bool global_filters_open() const = 0;
    virtual const std::optional<std::size_t>& layer_filters_row() const = 0;
    virtual void close_filter_panels() = 0;

    // The Audio Out tab in the space left to it, and the "🔊 Live Audio Sources" window while it
    // is open.
    virtual void audio_out_tab() = 0;
    virtual void live_audio_sources() = 0;
    // The Preflight's "🔊 Audio" tab: both bus cards, and every layer of the stack as a read-only
    // card.
    virtual void preflight_bus_cards(const ui::AudioOutFacts& facts) = 0;
    virtual void preflight_layer_cards(::settings::MeterDecay decay) = 0;

    // A scripted show (the developer tool's scenarios): OBS's answers, the frame after every
    // step, the audio steps (false: not one) and the lines they report.
    virtual bool take_event(const obs::UiEvent& event) = 0;
    virtual void scenario_frame(bool layer_mode) = 0;
    virtual korvane::Result<bool> run_scenario_step(const std::string& name, const nlohmann::json& value) = 0;
    virtual std::vector<std::string> scenario_step_lines() const = 0;
};

}  // namespace app
