/*
 * Decodes the surface's raw messages and picks out its port. control_change takes the controller
 * number and value from a message, and control_for_cc turns such a number into a control and slot.
 * device_pattern prepares the text that port_matches looks for in port names. Nothing here keeps
 * state or touches a device.
 */
#include "midi/control_map.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>

namespace midi {

std::optional<SlotControl> control_for_cc(std::uint8_t controller) {
    const auto in = [&](std::uint8_t first, Control control) -> std::optional<SlotControl> {
        // The sum is computed as int, so it cannot wrap; 35 falls in the run from 32 and gives
        // MonitorButton with slot 3.
        if (controller >= first && controller < first + 8) return SlotControl{control, std::uint8_t(controller - first)};
        return std::nullopt;
    };
    // The runs of eight don't overlap, so their order doesn't matter.
    for (auto [first, control] : {std::pair{std::uint8_t(0), Control::Fader}, std::pair{std::uint8_t(16), Control::Knob},
                                  std::pair{std::uint8_t(32), Control::MonitorButton},
                                  std::pair{std::uint8_t(40), Control::MuteButton},
                                  std::pair{std::uint8_t(48), Control::SelectButton}})
        if (auto found = in(first, control)) return found;
    switch (controller) {
        case 64: return SlotControl{Control::PreviousCue};
        case 65: return SlotControl{Control::NextCue};
        case 67: return SlotControl{Control::Take};
        case 69: return SlotControl{Control::SwapPreview};
        default: return std::nullopt;
    }
}

std::optional<ControlChange> control_change(std::span<const std::uint8_t> message) {
    // The low four bits are the channel, so 0xB0 and 0xB5 both pass.
    if (message.size() < 3 || (message[0] & 0xF0) != 0xB0) return std::nullopt;
    return ControlChange{message[1], message[2]};
}

std::string device_pattern(const std::optional<std::string>& device_name) {
    if (!device_name) return "nanokontrol2";
    std::string pattern = *device_name;
    std::transform(pattern.begin(), pattern.end(), pattern.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return pattern;
}

bool port_matches(std::string_view port_name, std::string_view pattern) {
    std::string lower(port_name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the port name is lowered here, so the pattern must come lowered already, as
    // device_pattern gives it.
    return lower.find(pattern) != std::string::npos;
}

std::string status_line(std::string_view reason, std::span<const std::string> ports) {
    const std::string listed = ports.empty() ? std::string("(none)") : fmt::format("{}", fmt::join(ports, ", "));
    return fmt::format("MIDI: {}. Ports visible now: {}", reason, listed);
}

}  // namespace midi
