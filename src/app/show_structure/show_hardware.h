#pragma once
// The cameras and microphones a loaded show's shots use, each looked up among this computer's
// devices: the rows of the Show Structure window's Hardware tab, and the texts of their cells.
#include "app/show/show_model.h"
#include "app/show/show_devices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A row's device on this computer: OBS has not listed devices of its kind yet, lists none with
// the stored id, or lists it (by exactly that id: a device of the same name is another device).
struct DeviceOnComputer {
    enum class State : std::uint8_t { Matched, Missing, Waiting };
    State state = State::Waiting;
    std::string name;  // the listed device's, when matched
};

// A device chosen for a row: every use of the row's device takes it.
struct DeviceChange {
    hardware::ShowDevice device;
    std::string id;
    std::string name;
};

DeviceOnComputer device_on_computer(const hardware::ShowDevice& device,
                                    const std::optional<std::vector<NamedDevice>>& listed);

struct HardwareRow {
    hardware::ShowDevice device;
    DeviceOnComputer here;
};
// The rows whose device this computer lacks first, each group in the show's order.
std::vector<HardwareRow> hardware_rows(std::vector<hardware::ShowDevice> devices,
                                       const std::optional<std::vector<NamedDevice>>& cameras,
                                       const std::optional<std::vector<NamedDevice>>& mics);

// "{}\nUsed by {} shot{}: {}\nDevice it last used: {}".
std::string device_in_show_hover(const hardware::ShowDevice& device);
// The chooser's hover over its closed control.
std::string device_chooser_hover(const hardware::ShowDevice& device, const DeviceOnComputer& here);
// The names of the cues that show a use of the device, each once, in use order then cue order;
// the uses' shot names when no cue shows one.
std::string device_used_in_text(const hardware::ShowDevice& device, const ShowModel& show);

}  // namespace app
