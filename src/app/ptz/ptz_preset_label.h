#pragma once
// A camera slot's shown name: "Home" or its name for slot 0; "{n} · {name}", or "Preset {n}"
// without a name, for the presets.
#include <array>
#include <cstdint>
#include <string>

namespace app {

std::string ptz_preset_label(const std::array<std::string, 5>& names, std::uint8_t slot);

}  // namespace app
