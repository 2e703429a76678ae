/*
 * Matches the devices a show's shots use against the lists OBS gave for this computer, and words
 * the results for the Hardware tab. hardware_rows picks the camera or microphone list by the
 * device's kind and asks device_on_computer for its state; the text functions then work from that
 * state and from the device's uses. Nothing is kept between calls.
 */
#include "app/show_structure/show_hardware.h"

#include "app/show/cue_shot_ids.h"

#include <fmt/format.h>

#include <algorithm>

namespace app {

namespace {

std::string last_used_text(const hardware::ShowDevice& device) {
    return device.device_name.empty() ? std::string("not recorded") : device.device_name;
}

std::string comma_joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

DeviceOnComputer device_on_computer(const hardware::ShowDevice& device,
                                    const std::optional<std::vector<NamedDevice>>& listed) {
    // A list that hasn't arrived differs from an empty one: no list gives the default state,
    // Waiting, while an empty list falls through the loop to Missing.
    if (!listed) return {};
    for (const auto& here : *listed)
        if (here.id == device.device_id) return {DeviceOnComputer::State::Matched, here.name};
    return {DeviceOnComputer::State::Missing, {}};
}

std::vector<HardwareRow> hardware_rows(std::vector<hardware::ShowDevice> devices,
                                       const std::optional<std::vector<NamedDevice>>& cameras,
                                       const std::optional<std::vector<NamedDevice>>& mics) {
    std::vector<HardwareRow> rows;
    for (auto& device : devices) {
        // The lookup reads `device`, so it must come before the move into the row.
        auto here = device_on_computer(device, device.is_mic ? mics : cameras);
        rows.push_back({std::move(device), std::move(here)});
    }
    // Stable, so the order within both groups survives: A matched, B missing, C waiting, D missing
    // becomes B, D, A, C.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const HardwareRow& row) { return row.here.state == DeviceOnComputer::State::Missing; });
    return rows;
}

std::string device_in_show_hover(const hardware::ShowDevice& device) {
    std::vector<std::string> shots;
    for (const auto& use : device.uses) shots.push_back(use.shot_name);
    // Counts uses, not distinct names, so two uses with the same shot name count as 2 and the name
    // appears twice.
    return fmt::format("{}\nUsed by {} shot{}: {}\nDevice it last used: {}", device.label, device.uses.size(),
                       device.uses.size() == 1 ? "" : "s", comma_joined(shots), last_used_text(device));
}

std::string device_chooser_hover(const hardware::ShowDevice& device, const DeviceOnComputer& here) {
    switch (here.state) {
        case DeviceOnComputer::State::Matched:
            return fmt::format("{}. Choose another to use it for every shot of {}.", here.name, device.label);
        case DeviceOnComputer::State::Missing:
            return fmt::format("This computer doesn't have the device {} used ({}). Choose one of its own: every "
                               "shot of it changes.",
                               device.label, last_used_text(device));
        // Leaves the switch for the shared return below, which also ends the function for the
        // compiler's sake.
        case DeviceOnComputer::State::Waiting: break;
    }
    return "Waiting for OBS to list this computer's devices.";
}

// Compares a use's row and index with the entries cue_shot_ids gives for a cue. That call is
// repeated for every valid use and cue, and device_row_cells asks for this text whenever it draws
// a row with a show, so keep the inner work light.
std::string device_used_in_text(const hardware::ShowDevice& device, const ShowModel& show) {
    std::vector<std::string> cues;
    for (const auto& use : device.uses) {
        // Uses hold positions, not pointers. One that no longer fits the show's layers or shots is
        // skipped before it can index past the end.
        if (use.row >= show.layers.size() || use.index >= show.layers[use.row].shots.size()) continue;
        for (const auto& rundown : show.rundowns)
            for (const auto& cue : rundown.cues) {
                const auto entries = cue_shot_ids(show, cue);
                const bool shows = std::any_of(entries.begin(), entries.end(), [&](const CueShotEntry& entry) {
                    return entry.row == use.row && entry.place == use.index;
                });
                // Cues are told apart by name, so two cues both called "Intro" give one entry.
                if (shows && std::find(cues.begin(), cues.end(), cue.name) == cues.end()) cues.push_back(cue.name);
            }
    }
    // Reached with no cue names, the text falls back to the shot names, here without removing
    // repeats.
    if (!cues.empty()) return comma_joined(cues);
    std::vector<std::string> shots;
    for (const auto& use : device.uses) shots.push_back(use.shot_name);
    return comma_joined(shots);
}

}  // namespace app
