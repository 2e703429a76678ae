#pragma once
#include <cstdint>

namespace app {

// A still of an OBS source as a GUI texture.
struct StillTexture {
    void* id = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace app
