// The capture devices OBS reported: the cameras and microphones the shot editors offer, the
// names of the devices the shots use, and the microphones waiting to be paired with a camera.
#include "app/show/show_model.h"

#include "ptz/camera_id.h"
#include "ptz/stand_in.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

const NamedDevice* device_with_id(const std::vector<NamedDevice>& devices, const std::string& id) {
    auto found = std::find_if(devices.begin(), devices.end(), [&](const NamedDevice& d) { return d.id == id; });
    return found == devices.end() ? nullptr : &*found;
}

}  // namespace

void ShowModel::take_device_list(obs::InputRole role, std::vector<NamedDevice> devices) {
    if (role == obs::InputRole::Camera) {
        // The simulated PTZ camera stands in for every camera while it is configured.
        if (ptz::stand_in()) devices = {NamedDevice{"PTZ Webcam", std::string(ptz::stand_in_ref)}};
        for (auto& layer : edit_layers())
            for (auto& shot : layer.shots)
                if (shot.source_type == show::SourceType::Camera)
                    if (const auto* device = device_with_id(devices, shot.source_ref)) shot.device_name = device->name;
        camera_devices_ = std::move(devices);
        return;
    }
    if (role == obs::InputRole::NdiSource) {
        ndi_sources_ = std::move(devices);
        return;
    }
    if (role != obs::InputRole::Microphone) return;
    for (auto& layer : edit_layers())
        for (auto& shot : layer.shots) {
            if (shot.source_type == show::SourceType::Audio && shot.audio_capture_mode == show::AudioCaptureMode::MicInput)
                if (const auto* device = device_with_id(devices, shot.source_ref)) shot.device_name = device->name;
            if (shot.source_type == show::SourceType::Camera && shot.mic_device)
                if (const auto* device = device_with_id(devices, *shot.mic_device)) shot.mic_device_name = device->name;
        }
    audio_inputs_ = std::move(devices);

    // The cameras whose remembered microphone was not listed yet: the one now listed under the
    // remembered name, or else under the camera's own name.
    for (const auto& [id, camera_name] : std::exchange(pending_mic_pairings_, {})) {
        Shot* shot = edit_shot_by_id(id);
        if (!shot || shot->source_type != show::SourceType::Camera) continue;
        const NamedDevice* match = nullptr;
        if (auto remembered = camera_microphones_.find(shot->source_ref);
            remembered != camera_microphones_.end() && remembered->second) {
            match = device_with_id(*audio_inputs_, *remembered->second);
            if (!match) match = find_device_by_name(*audio_inputs_, *remembered->second);
        }
        if (!match) match = find_device_by_name(*audio_inputs_, camera_name);
        if (!match || shot->mic_device == match->id) continue;
        shot->mic_device = match->id;
        shot->mic_device_name = match->name;
        share_camera_mic(*shot);
    }
}

// Every shot of the same camera input gets the microphone, and OBS the shot's new settings.
void ShowModel::share_camera_mic(const Shot& camera) {
    const Shot shot = camera;
    for (const auto& [row, index] : shots_sharing_input(shot)) {
        edit_layers()[row].shots[index].mic_device = shot.mic_device;
        edit_layers()[row].shots[index].mic_device_name = shot.mic_device_name;
    }
    mark_changed();
    if (obs_->is_connected() && shot.item_a) obs_->update_shot_sources(shot_for_obs(shot), {scene_a, scene_b});
}

}  // namespace app
