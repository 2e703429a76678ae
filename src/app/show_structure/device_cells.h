#pragma once
// The five cells of a Hardware tab row (the state icon, "In this show", the kind, the chooser of
// this computer's device and "Used in"), and the chooser's "hardware_role" drop-down itself. The
// cells keep nothing: a choice comes back as a DeviceChange for the window to carry out.
#include "app/show_structure/show_hardware.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

namespace app {

struct DeviceCellInputs {
    const HardwareRow* row = nullptr;
    const std::optional<std::vector<NamedDevice>>* listed = nullptr;  // this computer's devices of the row's kind
    const ShowModel* show = nullptr;                                  // for "Used in"; none on a saved show
};

// Draws the row's five cells into table columns 0 to 4; a choice of another device replaces
// `change`.
void device_row_cells(const DeviceCellInputs& in, std::optional<DeviceChange>& change);

// The "hardware_role" drop-down of a row: 258 points wide, disabled unless `enabled`, its list
// this computer's devices (or "None found on this computer"). Answers the device clicked when
// its id is not `current_id`.
std::optional<NamedDevice> hardware_role_choice(const std::string& row_key, bool enabled, const std::string& closed,
                                                const std::optional<ImVec4>& closed_color, const char* hover,
                                                const std::vector<NamedDevice>& devices,
                                                const std::optional<std::string>& current_id);

// The drop-down's id for a row: the kind and the stored id keep rows apart.
std::string hardware_role_id(const hardware::ShowDevice& device);

}  // namespace app
