#pragma once
// The capture devices OBS offers for a role (cameras, NDI sources, microphones, sound outputs),
// and the windows and displays it can capture: the companion plugin lists a device property's
// choices without a visible source; without it, a hidden probe input of the kind is made in
// "Korvane Required", its property list read and the probe removed again. The lists come back as
// UiEvent::DeviceList (the role's number and the entries, NDI Webcam entries last), WindowList
// and DisplayList.
//
//     obs::refresh_device_lists(handle, obs::InputRole::Microphone);
#include "base/result.h"
#include "obs/obs_handle.h"
#include "obs/ui_event.h"
#include "private_obs/input_kind_candidates.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// Not connected: Error "Not connected to OBS". A probe that fails: Error "list devices: {}".
// A role without a list, or whose kind this OBS lacks, gets an empty list without a request.
void refresh_device_lists(ObsHandle& handle, obs::InputRole role);
// The plugin's list only; nothing when the plugin gives none or the role has no kind here.
void list_plugin_devices(ObsHandle& handle, obs::InputRole role);
// WindowList; a probe that fails: Error "list capture windows: {}".
void probe_window_capture(ObsHandle& handle);
// DisplayList, empty when OBS can't tell.
void list_displays(ObsHandle& handle);

// A list and where it came from.
struct CaptureListing {
    std::vector<DeviceEntry> entries;
    bool from_plugin = false;
};

// The capture kind OBS offers for windows or displays: its kind, the list property, the settings
// that pick windows or displays on a kind that captures both.
struct CaptureKind {
    std::string kind;
    std::string property;
    std::optional<nlohmann::json> settings;
};
std::optional<CaptureKind> window_capture_kind(const std::vector<std::string>& offered);
std::optional<CaptureKind> display_capture_kind(const std::vector<std::string>& offered);

// The bodies, for the commands above and for the developer tool; `ask_plugin` false goes straight
// to the probe. Errors are the failed request's text.
boost::asio::awaitable<korvane::Result<CaptureListing>> list_capture_devices(obsws::Client& client, obs::InputRole role,
                                                                             const InputKinds& kinds, bool ask_plugin);
boost::asio::awaitable<std::optional<CaptureListing>> list_plugin_devices(obsws::Client& client, obs::InputRole role,
                                                                          const InputKinds& kinds);
boost::asio::awaitable<korvane::Result<CaptureListing>> list_capture_windows(obsws::Client& client, bool ask_plugin);
boost::asio::awaitable<korvane::Result<CaptureListing>> list_displays(obsws::Client& client, bool ask_plugin);

// Entries that are not NDI Webcam entries first; otherwise in the order given.
std::vector<DeviceEntry> sort_capture_devices(std::vector<DeviceEntry> entries);

}  // namespace obs
