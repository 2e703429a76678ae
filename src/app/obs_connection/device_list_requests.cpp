// After each connection the App asks the new OBS for the devices the show's shots can use: the
// cameras, the NDI sources and the audio inputs. The answers come back as DeviceList events.
#include "app/obs_connection/obs_connection_desk.h"

#include "app/controllers.h"
#include "app/desk_context.h"
#include "app/show/show_model.h"
#include "settings/app_settings.h"

#include "obs/obs_device_lists.h"

void app::ObsConnectionDesk::ask_device_lists() {
    auto* handle = ctx_.obs_control().handle();
    if (!handle) return;
    for (auto role : {obs::InputRole::Camera, obs::InputRole::NdiSource, obs::InputRole::Microphone})
        obs::refresh_device_lists(*handle, role);
}
