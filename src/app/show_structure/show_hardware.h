#pragma once
// The cameras and microphones a loaded show's shots use, each looked up among this computer's
// devices: the rows of the Show Structure window's Hardware tab.
#include "app/show/show_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class HardwareKind : std::uint8_t { Camera, Microphone };

struct HardwareRow {
    HardwareKind kind = HardwareKind::Camera;
    std::string recorded_id;    // the device reference the shots hold
    std::string recorded_name;  // as the show recorded it; may be empty
    std::vector<std::string> used_in;  // the shots that use it
};

// What this computer has for a row: its list not known yet, no such device, or the device.
struct HardwareLookup {
    bool list_known = false;
    std::optional<NamedDevice> device;
    bool missing() const { return list_known && !device; }
};

// One row per camera or microphone the shots use (hardware::show_devices), in the show's order.
std::vector<HardwareRow> hardware_rows(const ShowModel& show);
HardwareLookup look_up_device(const HardwareRow& row, const std::optional<std::vector<NamedDevice>>& devices);
// The rows whose device this computer lacks first, each group in the show's order.
std::vector<std::pair<HardwareRow, HardwareLookup>> ordered_hardware(std::vector<HardwareRow> rows,
                                                                     const std::optional<std::vector<NamedDevice>>& cameras,
                                                                     const std::optional<std::vector<NamedDevice>>& mics);

// A device picked for a row in the table: every shot holding the row's reference takes it.
struct DeviceChoice {
    HardwareKind kind = HardwareKind::Camera;
    std::string recorded_id;
    NamedDevice device;
};

}  // namespace app
