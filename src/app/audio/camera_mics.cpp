// The microphone remembered for each camera (the setting "camera_mics", by the camera's source
// reference; none pairs the camera with no microphone). New camera shots and the waiting
// pairings read the show's copy; every change goes to both and is saved at once.
#include "app/app.h"
#include "app/show/show_model.h"

void App::load_camera_mics() { show_->camera_microphones = settings_.camera_mics; }

void App::store_camera_mic(const std::string& camera, const std::optional<std::string>& microphone) {
    settings_.camera_mics[camera] = microphone;
    show_->camera_microphones[camera] = microphone;
    save_settings();
}

// A camera shot OBS has made with a paired microphone teaches the first pairing of its camera;
// one already remembered (a microphone, or none) stays.
void App::remember_created_camera_mic(const app::ShotId& id) {
    const app::Shot* shot = show_->shot_by_id(id);
    if (!shot || shot->source_type != show::SourceType::Camera || !shot->mic_device) return;
    if (settings_.camera_mics.contains(shot->source_ref)) return;
    store_camera_mic(shot->source_ref, shot->mic_device);
}
