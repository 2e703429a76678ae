// After each connection the App asks the new OBS for the devices the show's shots can use: the
// cameras, the NDI sources and the audio inputs. The answers come back as DeviceList events.
#include "app/app.h"

#include "obs/device_lists.h"

void App::ask_device_lists() {
    auto* handle = services_.obs->handle();
    if (!handle) return;
    for (auto role : {obs::InputRole::Camera, obs::InputRole::NdiSource, obs::InputRole::Microphone})
        obs::refresh_device_lists(*handle, role);
}
