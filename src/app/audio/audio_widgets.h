#pragma once
// The drawn pieces of the audio panels: the vertical meter and its bars, a vertical fader, the
// bus chips, the bus cards and one mixer strip. Each notes itself with the frame's recorder
// (app/widgets.h), so tests can read and drive a frame without a screen.
#include "app/show/bus_levels.h"
#include "app/audio/sound_cards.h"
#include "settings/meter_decay.h"

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

inline constexpr float fader_top_db = 3.521825f;  // 20·log10 1.5

// A bar's fill colour by level: red above −3 dB, yellow above −12 dB, else green.
ImU32 meter_colour(float level_db);
// One bar: background, the smoothed level from the bottom and the peak line.
void meter_bar(ImDrawList* draw, ImVec2 min, ImVec2 max, const std::string& id, bool present,
               ::settings::MeterDecay decay, float level_db);
// The bars (two with channel offsets) and the dB scale; takes 4 + bar width + 26 points.
void vertical_meter(const std::string& id, bool present, std::optional<std::pair<float, float>> offsets,
                    ::settings::MeterDecay decay, float bar_width, float height, float level_db);
// A vertical slider over lo..hi dB; a value typed through the recorder is held to lo..hi.
bool vertical_fader(const std::string& id, float& db, float lo, float hi, float width, float height,
                    const char* hover = nullptr);
// A check box that can be disabled.
bool audio_checkbox(const std::string& label, bool& value, bool enabled, const char* hover);
// A bus chip: its fill fades in over 0.18 s while selected; answers whether it was clicked.
bool bus_chip(const std::string& id, const std::string& label, ImVec4 colour, bool selected, const char* hover);

// What one bus card shows and changes.
struct BusCardInputs {
    std::string title;
    ImVec4 colour;
    BusLevel level;
    std::optional<std::pair<float, float>> offsets;
    std::optional<float> estimate;  // sum_shot_levels of the bus, for an Estimate
    bool preview = false;
    ::settings::MeterDecay decay = ::settings::MeterDecay::Fast;
    float meter_height = sound_card_meter;
    float column = 80.0f;  // the width of the title, level, filters and Reset (bus_card_column)
};
// A bus card's column: 80 points, or what its title and "🎚 Global Filters" need in the fonts
// of this screen; both cards take the wider.
float bus_card_column(const std::vector<std::string>& titles);
// The card's content; `open_filters` (Program only) is set by "🎚 Global Filters". Answers
// whether the trim changed.
bool bus_card(const BusCardInputs& in, float& trim_db, bool* open_filters);

// A strip's actions in click order.
enum class StripAction : std::uint8_t { Volume = 0, Mute = 1, Solo = 2, Filters = 3, Play = 4 };
struct StripEvent {
    StripAction action;
    float volume = 0.0f;
};
struct SongState {
    bool on_program = false;
    bool fading = false;
};
struct StripInputs {
    std::string header;
    std::string name;
    float fader_height = sound_card_meter;
    std::optional<SongState> song;
    float volume = 1.0f;
    std::optional<float> level_db;
    std::optional<float> level_trim_db;  // Set level's trim, on top of the fader
    bool muted = false;
    bool has_filters = false;
    bool soloed = false;
    bool can_solo = true;
    ::settings::MeterDecay decay = ::settings::MeterDecay::Fast;
};
// A volume as the fader's dB (0 shows −60).
float fader_db(float volume);
void channel_strip(const std::string& id, const StripInputs& in, std::vector<StripEvent>& events);
// The filler of the compact mixer's free slots, at most `max_width` wide.
void empty_strip_slots(int free, int shown, float height, float max_width = FLT_MAX);

}  // namespace app::ui
