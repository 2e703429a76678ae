#include "app/show_structure/show_hardware.h"

#include "app/show_structure/show_devices.h"

#include <algorithm>

namespace app {

std::vector<HardwareRow> hardware_rows(const ShowModel& show) {
    std::vector<HardwareRow> rows;
    for (const auto& group : hardware::show_devices(show.layers)) {
        HardwareRow row{group.is_mic ? HardwareKind::Microphone : HardwareKind::Camera, group.device_id,
                        group.device_name, {}};
        for (const auto& use : group.uses)
            if (std::find(row.used_in.begin(), row.used_in.end(), use.shot_name) == row.used_in.end())
                row.used_in.push_back(use.shot_name);
        rows.push_back(std::move(row));
    }
    return rows;
}

HardwareLookup look_up_device(const HardwareRow& row, const std::optional<std::vector<NamedDevice>>& devices) {
    HardwareLookup lookup;
    if (!devices) return lookup;
    lookup.list_known = true;
    for (const auto& device : *devices)
        if (!row.recorded_id.empty() && device.id == row.recorded_id) lookup.device = device;
    if (!lookup.device && !row.recorded_name.empty())
        if (const auto* found = find_device_by_name(*devices, row.recorded_name)) lookup.device = *found;
    return lookup;
}

std::vector<std::pair<HardwareRow, HardwareLookup>> ordered_hardware(std::vector<HardwareRow> rows,
                                                                     const std::optional<std::vector<NamedDevice>>& cameras,
                                                                     const std::optional<std::vector<NamedDevice>>& mics) {
    std::vector<std::pair<HardwareRow, HardwareLookup>> out;
    for (auto& row : rows) {
        auto lookup = look_up_device(row, row.kind == HardwareKind::Camera ? cameras : mics);
        out.emplace_back(std::move(row), std::move(lookup));
    }
    std::stable_partition(out.begin(), out.end(), [](const auto& entry) { return entry.second.missing(); });
    return out;
}

}  // namespace app
