#pragma once
// The Program and Preview bus levels beside the bus meters: what OBS's own NDI outputs carry,
// the plugin's peak of each show scene and the staged shots' summed levels, the loudest of them.
#include "app/desk_hooks/audio_out_facts.h"
#include "app/show/bus_levels.h"

#include <array>
#include <optional>
#include <vector>

namespace app {

struct MonitorBusLevels {
    std::vector<StagedSound> staged;  // Preview's audible staged shots (bus 1), then Program's (bus 0)
    std::optional<float> program;     // dB
    std::optional<float> preview;
};

struct BusLevelSources {
    std::optional<float> receiver;    // the bus's NDI audio receiver
    std::optional<float> scene_peak;  // the plugin's peak of the bus's show scene
    std::optional<float> shots;       // the bus's staged shots summed
};
// The loudest of the readings there are once the plugin has sent levels; before that, the
// receiver's alone.
std::optional<float> bus_level_of(const BusLevelSources& sources, bool plugin_sent_levels);

}  // namespace app
