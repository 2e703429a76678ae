/*
 * Works out, per camera, which cues show it and whether one of them also shows the place being
 * filled. camera_shots_by_device groups the show's camera shots by source, device_cue_usage
 * compares their cues with those of the place, and camera_conflicts keeps the cameras with a
 * clash. Nothing here changes the model.
 */
#include "app/show/camera_cue_uses.h"

#include "app/show/shot_cue_badge.h"
#include "app/show/show_model.h"

#include <algorithm>

namespace app {

std::map<std::string, DeviceCueUse> device_cue_usage(const ShowModel& model, const std::vector<DeviceShots>& devices,
                                                     const std::vector<std::uint64_t>& place_cues) {
    std::map<std::string, DeviceCueUse> uses;
    for (const auto& [device, shots] : devices) {
        DeviceCueUse use;
        for (const auto& shot : shots) {
            const auto cues = rundown_cues_showing(model, shot.id);
            use.cues.insert(use.cues.end(), cues.begin(), cues.end());
            // With place cues 4 and 9, a shot shown in cue 2 is no conflict, while one shown in 2
            // and 9 is. The first such shot gives its name and later ones leave it alone.
            const bool shares_a_cue = std::any_of(cues.begin(), cues.end(), [&](std::uint64_t cue) {
                return std::find(place_cues.begin(), place_cues.end(), cue) != place_cues.end();
            });
            if (!use.conflict && shares_a_cue) use.conflict = shot.name;
        }
        // std::unique drops only neighbouring equals, so the sort must come first. Shots in cues
        // 7, 3 and 3, 9 leave 3, 7, 9.
        std::sort(use.cues.begin(), use.cues.end());
        use.cues.erase(std::unique(use.cues.begin(), use.cues.end()), use.cues.end());
        uses.emplace(device, std::move(use));
    }
    return uses;
}

std::map<std::string, DeviceCueUse> camera_shots_by_device(const ShowModel& model, const ShotId& leaving_out) {
    std::vector<DeviceShots> devices;  // in the order their first shot comes
    for (const auto& layer : model.layers) {
        for (std::size_t i = 0; i < layer.shots.size(); ++i) {
            const Shot& shot = layer.shots[i];
            if (shot.source_type != show::SourceType::Camera || shot.box_wants || shot.stage_of) continue;
            if (shot.id == leaving_out || shot.source_ref.empty()) continue;
            // A linear search over a vector keeps the shots of a camera together without losing
            // the order in which cameras first appear, which a map would.
            auto device = std::ranges::find_if(devices, [&](const DeviceShots& d) { return d.first == shot.source_ref; });
            if (device == devices.end()) device = devices.emplace(devices.end(), shot.source_ref, std::vector<DeviceShot>{});
            device->second.push_back({shot.id, shot.display_name(i)});
        }
    }
    return device_cue_usage(model, devices, rundown_cues_showing(model, leaving_out));
}

std::map<std::string, std::string> camera_conflicts(const ShowModel& model, const ShotId& leaving_out) {
    std::map<std::string, std::string> conflicts;
    for (auto& [device, use] : camera_shots_by_device(model, leaving_out))
        if (use.conflict) conflicts.emplace(device, *use.conflict);
    return conflicts;
}

}  // namespace app
