#pragma once
// The kinds of source for which Korvane needs an OBS input kind, in role order. ObsHandle maps
// each role to the kind this OBS offers.
#include <cstdint>

namespace obs {

enum class InputRole : std::uint8_t {
    Camera,
    DisplayCapture,
    WindowCapture,
    NdiSource,
    Text,
    AudioInput,
    AudioOutput,
    Color,
};

}  // namespace obs
