/*
 * Splits sound devices into the camera's own mic and the others, with those whose names contain
 * the camera's name first. The result points into the caller's device list, which must outlive it.
 */
#include "app/show/mic_order.h"

#include "base/unicode_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace app {

namespace {

std::string lowercase_name(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

OrderedMics order_mic_devices(std::string_view camera_device_name, std::string_view camera_source_ref,
                              const std::vector<NamedDevice>& devices) {
    OrderedMics ordered;
    ordered.own = find_device_by_name(devices, camera_device_name);
    if (!ordered.own) ordered.own = find_device_by_name(devices, camera_source_ref);
    const std::string camera = lowercase_name(unicode_text::trim(camera_device_name));
    std::vector<const NamedDevice*> rest;
    for (const auto& device : devices) {
        // Compared by address, so another device with the same name stays in the list.
        if (&device == ordered.own) continue;
        // An empty name is found in any text, so without the first test every device would count
        // as a match.
        const bool named_like = !camera.empty() && lowercase_name(device.name).find(camera) != std::string::npos;
        (named_like ? ordered.others : rest).push_back(&device);
    }
    ordered.others.insert(ordered.others.end(), rest.begin(), rest.end());
    return ordered;
}

}  // namespace app
