/*
 * Answers a request for a role's devices on the event channel, with a DeviceList or an Error.
 * refresh_device_lists checks the client and spawns refresh_task, which lets probe_for turn the
 * role into a kind and a property, asks the companion plugin through list_devices and turns to
 * probe_devices when that fails. Probe inputs live in OBS under fixed names, so probe_devices
 * holds one process-wide lock from its look at the input list until the probe is removed. Lists
 * from either way end in sort_capture_devices.
 */
#include "obs/device_lists.h"

#include "base/async_mutex.h"
#include "base/result.h"
#include "obs/obs_runtime.h"
#include "obs/plugin_requests.h"
#include "obs/scene_job.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/discovery.h"


#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace obs {

namespace {

namespace asio = boost::asio;
using Json = nlohmann::json;
using obs::InputRole;

struct Probe {
    std::string name;
    std::string kind;
    std::string property;
    std::optional<Json> settings;
};

// The audio probes name a device that doesn't exist, so no real device opens while the list is read.
constexpr const char* list_only_device = "korvane-list-only";

// The property comes from the kind rather than the role, and settings stays empty for cameras and
// NDI sources. A microphone gives the name __probe_audio_input_device and settings with the listed
// property set to korvane-list-only.
std::optional<Probe> probe_for(InputRole role, const InputKinds& kinds) {
    const char* name = nullptr;
    bool audio = false;
    switch (role) {
        case InputRole::Camera: name = "__probe_camera_device"; break;
        case InputRole::NdiSource: name = "__probe_ndi_source"; break;
        case InputRole::Microphone: name = "__probe_audio_input_device", audio = true; break;
        case InputRole::SystemAudio: name = "__probe_audio_output_device", audio = true; break;
        default: return std::nullopt;
    }
    auto kind = kinds.find(role);
    if (kind == kinds.end() || kind->second.empty()) return std::nullopt;
    Probe probe{name, kind->second, private_obs::device_key_of_kind(kind->second), std::nullopt};
    if (audio) probe.settings = Json{{probe.property, list_only_device}};
    return probe;
}

// The probe's items in "Korvane Required", then the probe itself.
asio::awaitable<void> remove_probe(obsws::Client& client, const std::string& name) {
    Json ask = {{"sceneName", "Korvane Required"}};
    auto items = co_await client.call("GetSceneItemList", std::move(ask));
    // A failed listing skips only the scene items; RemoveInput is still tried. The listing is
    // needed because RemoveSceneItem takes an item id, not a source name.
    if (items)
        for (const auto& item : items->value("sceneItems", Json::array()))
            if (item.value("sourceName", "") == name) {
                Json remove = {{"sceneName", "Korvane Required"}, {"sceneItemId", item.value("sceneItemId", 0)}};
                (void)co_await client.call("RemoveSceneItem", std::move(remove));
            }
    Json input = {{"inputName", name}};
    (void)co_await client.call("RemoveInput", std::move(input));
}

constexpr std::chrono::milliseconds probe_release_pause{50};

// Probes share fixed names, so two lists asked at once (on connecting, and by a shot being
// committed) take turns: otherwise one would remove the probe the other is still reading.
korvane::AsyncMutex& probe_lock() {
    // Never destroyed: at exit it would wake waiters whose runtime is already gone.
    static auto* lock = new korvane::AsyncMutex(korvane::lasting_lock_executor());
    return *lock;
}

// The probe's property list; the error text of the request that failed.
asio::awaitable<korvane::Result<std::vector<DeviceEntry>>> probe_devices(obsws::Client& client, const Probe& probe) {
    // Held until the coroutine returns, so creating, reading and removing the probe count as one
    // turn, the retries' pauses included.
    auto guard = co_await probe_lock().lock();
    if (!guard) co_return korvane::fail("cancelled");
    auto inputs = co_await client.call("GetInputList");
    if (!inputs) co_return korvane::fail(inputs.error().text());
    bool exists = false;
    for (const auto& input : inputs->value("inputs", Json::array())) exists = exists || input.value("inputName", "") == probe.name;
    if (!exists) {
        Json create = {{"sceneName", "Korvane Required"}, {"inputName", probe.name}, {"inputKind", probe.kind},
                       {"sceneItemEnabled", false}};
        if (probe.settings) create["inputSettings"] = *probe.settings;
        // A probe just removed can still hold its name while OBS lets go of it: wait for that.
        auto made = co_await client.call("CreateInput", create);
        // Only the name clash is retried, at most 40 times 50 ms apart, so about 2 s of pauses;
        // another error ends the loop at once. The request is passed without a move because a
        // retry sends it again.
        for (int tries = 0; !made && made.error().is_status(obsws::status::resource_already_exists) && tries < 40;
             ++tries) {
            co_await sleep_for(probe_release_pause);
            made = co_await client.call("CreateInput", create);
        }
        if (!made) co_return korvane::fail(made.error().text());
    }
    Json ask = {{"inputName", probe.name}, {"propertyName", probe.property}};
    auto listed = co_await client.call("GetInputPropertiesListPropertyItems", std::move(ask));
    // Removed before the reply is checked, so that a failed read doesn't skip the removal.
    co_await remove_probe(client, probe.name);
    if (!listed) co_return korvane::fail(listed.error().text());
    std::vector<DeviceEntry> entries;
    for (const auto& item : listed->value("propertyItems", Json::array()))
        if (item.is_object()) entries.push_back({item.value("itemName", ""), item.value("itemValue", Json())});
    co_return entries;
}

asio::awaitable<void> refresh_task(ClientRef client, UiEventSender events, InputRole role, InputKinds kinds) {
    ui_event::DeviceList list;
    list.role = static_cast<std::uint8_t>(role);
    if (auto probe = probe_for(role, kinds)) {
        // Any failure here leads to the probe, not just a missing plugin.
        auto from_plugin = co_await list_devices(*client, probe->kind, probe->property, probe->settings);
        if (from_plugin) {
            list.devices = std::move(*from_plugin);
        } else {
            auto probed = co_await probe_devices(*client, *probe);
            if (!probed) {
                events.send(ui_event::Error{"list devices: " + probed.error()});
                co_return;
            }
            list.devices = std::move(*probed);
        }
    }
    list.devices = sort_capture_devices(std::move(list.devices));
    events.send(std::move(list));
}

// The video name must stand at the start, the audio mark may stand anywhere: "NDI Webcam Video 2"
// and "Line (NDI Webcam Audio)" match, "My NDI Webcam Video" doesn't.
bool ndi_webcam_entry(std::string_view name) {
    return name.starts_with("NDI Webcam Video") || name.find("(NDI Webcam Audio)") != std::string_view::npos;
}

}  // namespace

std::vector<DeviceEntry> sort_capture_devices(std::vector<DeviceEntry> entries) {
    // Stable, because a plain partition could shuffle OBS's order: NDI Webcam Video 1, Cam B, Cam
    // A becomes Cam B, Cam A, NDI Webcam Video 1.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const DeviceEntry& entry) { return !ndi_webcam_entry(entry.name); });
    return entries;
}

void refresh_device_lists(ObsHandle& handle, InputRole role) {
    auto client = handle.client();
    if (!client) {
        handle.events().send(ui_event::Error{not_connected_text});
        return;
    }
    // The sender and the kinds are captured now, so the task works with the kinds as they were at
    // the request and doesn't reach back to the handle.
    handle.runtime().spawn("refresh_device_lists", [client, events = handle.events(), role, kinds = handle.input_kinds()] {
        return refresh_task(client, events, role, kinds);
    });
}

}  // namespace obs
