// The microphone remembered for each camera (the setting "camera_mics", by the camera's source
// reference; none pairs the camera with no microphone). New camera shots and the waiting
// pairings read the show's copy; every change goes to both and is saved at once.
#include "app/audio/audio_desk.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"

namespace app {

void AudioDesk::load_camera_mics() { model_->load_camera_microphones(context_->settings().camera_mics); }

void AudioDesk::store_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) {
    model_->remember_camera_microphone(camera, microphone);
    context_->set_camera_mic(camera, microphone);
}

// A camera shot OBS has made with a paired microphone teaches the first pairing of its camera;
// one already remembered (a microphone, or none) stays.
void AudioDesk::remember_created_camera_mic(const ShotId& id) {
    const Shot* shot = model_->shot_by_id(id);
    if (!shot || shot->source_type != show::SourceType::Camera || !shot->mic_device) return;
    if (context_->settings().camera_mics.contains(shot->source_ref)) return;
    store_camera_mic(shot->source_ref, shot->mic_device);
}

}  // namespace app
