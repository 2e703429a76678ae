#pragma once
// What the Audio Out panel and the Preflight's bus cards are drawn from: the mode, the buses'
// titles and levels as the monitors measure them, the monitor player and the show's sound list.
#include "app/show/bus_levels.h"
#include "app/show/sound_list.h"
#include "settings/meter_decay.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::ui {

struct AudioOutFacts {
    bool layer_mode = true;
    bool compact = false;
    std::string program_title = "PROGRAM";
    std::string preview_title = "PREVIEW";
    ::settings::MeterDecay decay = ::settings::MeterDecay::Fast;
    // The local monitor player: receiving, and its last error.
    bool monitor_playing = false;
    std::optional<std::string> monitor_error;
    // Each bus's level, its estimate from the staged shots and its balance (0 Program, 1
    // Preview), as the monitors measure them; none: the cards estimate from the mixer's levels.
    struct BusMeter {
        BusLevel level = bus_level::NoAudio{};
        std::optional<float> estimate;
        std::optional<std::pair<float, float>> offsets;
    };
    std::optional<std::array<BusMeter, 2>> buses;
    // The show's sound list, which the strips follow outside layer mode.
    std::vector<AudioChannel> sound_list;
    // A fader moved: the level is asked for here instead of set while the strips draw (row,
    // shot, linear gain). None: the strip sets it at once.
    std::function<void(std::size_t, std::size_t, float)> volume_asked;
};

}  // namespace app::ui
