/*
 * Gathers the cameras and microphones used in the rows, each with the shots that use it.
 * show_devices walks the rows in order and hands each use to add_use, which finds or opens the
 * group, so devices stand in order of first use. Labels come last, once all uses are known.
 */
#include "app/show/show_devices.h"

#include <fmt/format.h>

#include <algorithm>

namespace hardware {

namespace {

// The key is the id together with is_mic, so a camera and a microphone with equal ids stay apart.
// The first non-empty name is kept.
void add_use(std::vector<ShowDevice>& groups, bool is_mic, const std::string& id, const std::string& name,
             ShowDeviceShot use) {
    if (id.empty()) return;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const ShowDevice& g) { return g.is_mic == is_mic && g.device_id == id; });
    if (group == groups.end()) group = groups.insert(groups.end(), ShowDevice{id, {}, {}, {}, is_mic});
    if (group->device_name.empty()) group->device_name = name;
    group->uses.push_back(std::move(use));
}

// A shot using the device directly gives the label, even if a camera's microphone use came
// earlier.
std::string group_label(const ShowDevice& group) {
    for (const auto& use : group.uses)
        if (!use.camera_mic) return use.shot_name;
    return group.uses.empty() ? std::string() : fmt::format("{} mic", group.uses.front().shot_name);
}

}  // namespace

std::vector<ShowDevice> show_devices(const std::vector<app::Layer>& rows) {
    using show::SourceType;
    std::vector<ShowDevice> groups;
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t index = 0; index < rows[row].shots.size(); ++index) {
            const auto& shot = rows[row].shots[index];
            const ShowDeviceShot use{shot.display_name(index), row, index, false};
            if (shot.source_type == SourceType::Camera) add_use(groups, false, shot.source_ref, shot.device_name, use);
            if (shot.source_type == SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::MicInput)
                add_use(groups, true, shot.source_ref, shot.device_name, use);
            // One camera shot can thus appear in two groups.
            if (shot.source_type == SourceType::Camera && shot.mic_device) {
                auto own = use;
                own.camera_mic = true;
                add_use(groups, true, *shot.mic_device, shot.mic_device_name, std::move(own));
            }
        }
    for (auto& group : groups) group.label = group_label(group);
    return groups;
}

}  // namespace hardware
