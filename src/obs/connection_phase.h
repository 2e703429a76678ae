#pragma once
// The connection stage shown next to the connection spinner. The connection task sends 0 to 3;
// 4 is the user interface's own starting value. In the odd stages OBS waits for the operator,
// so the top bar also offers "🖥 Show OBS".
#include <cstdint>
#include <string_view>

namespace obs {

enum class ObsConnectionPhase : std::uint8_t {
    Starting = 0,
    WaitingForObs = 1,
    SettingUp = 2,
    ObsWindowOpen = 3,
    Connecting = 4,
};

constexpr std::string_view phase_text(ObsConnectionPhase phase) {
    switch (phase) {
        case ObsConnectionPhase::Starting: return "Starting OBS…";
        case ObsConnectionPhase::WaitingForObs: return "Waiting for OBS to finish starting — answer any OBS dialogs";
        case ObsConnectionPhase::SettingUp: return "Setting up Korvane's scenes in OBS…";
        case ObsConnectionPhase::ObsWindowOpen:
            return "OBS is waiting on a window of its own — answer it, and Korvane carries on";
        case ObsConnectionPhase::Connecting: return "Connecting…";
    }
    return "Connecting…";
}

// The UiEvent payload of a phase is its one-byte value.
constexpr std::uint8_t phase_value(ObsConnectionPhase phase) { return static_cast<std::uint8_t>(phase); }

constexpr bool phase_offers_show_obs(ObsConnectionPhase phase) { return (static_cast<unsigned>(phase) & 1u) != 0; }

}  // namespace obs
