#pragma once
// The MIDI control surface's messages and controls: which Control Change numbers are faders,
// knobs and buttons of which slot (the nanoKONTROL2's factory map), and which ports the
// controller takes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace midi {

enum class Control : std::uint8_t { Fader, Knob, MonitorButton, MuteButton, SelectButton, PreviousCue, NextCue, Take, SwapPreview };

struct SlotControl {
    Control control = Control::Fader;
    std::uint8_t slot = 0;  // 0-7 for the eight strips; 0 for the transport buttons
    bool operator==(const SlotControl&) const = default;
};

struct ControlChange {
    std::uint8_t controller = 0;
    std::uint8_t value = 0;
    bool operator==(const ControlChange&) const = default;
};

// What a controller number does; none for numbers without an action.
std::optional<SlotControl> control_for_cc(std::uint8_t controller);
// A Control Change on any channel, from a raw message; none for every other message.
std::optional<ControlChange> control_change(std::span<const std::uint8_t> message);
// The lower-cased device setting, or "nanokontrol2" without one; empty matches every port.
std::string device_pattern(const std::optional<std::string>& device_name);
bool port_matches(std::string_view port_name, std::string_view pattern);
// The controller's line while it has no connection.
std::string status_line(std::string_view reason, std::span<const std::string> ports);

}  // namespace midi
