#pragma once
// The order a camera's microphone list is offered in: the camera's own microphone first, then the
// devices named like the camera, then the rest, each group in OBS's order.
#include "app/show/show_model.h"

#include <string_view>
#include <vector>

namespace app {

struct OrderedMics {
    const NamedDevice* own = nullptr;  // the camera's own microphone, when one matches
    std::vector<const NamedDevice*> others;
};

OrderedMics order_mic_devices(std::string_view camera_device_name, std::string_view camera_source_ref,
                              const std::vector<NamedDevice>& devices);

}  // namespace app
