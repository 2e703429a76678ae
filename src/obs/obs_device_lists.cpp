#include "obs/obs_device_lists.h"

#include "obs/connection_locks.h"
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
// committed) take turns under the connection's probe lock: otherwise one would remove the probe
// the other is still reading.

// Makes the probe; an empty text once made, else the error. A probe just removed can still hold
// its name while OBS lets go of it: wait for that a moment. A busy OBS can take longer; the name
// still answers then, with the same kind and settings, so its list is read as it stands.
asio::awaitable<std::string> make_probe(obsws::Client& client, const Probe& probe) {
    Json create = {{"sceneName", "Korvane Required"}, {"inputName", probe.name}, {"inputKind", probe.kind},
                   {"sceneItemEnabled", false}};
    if (probe.settings) create["inputSettings"] = *probe.settings;
    auto made = co_await client.call("CreateInput", create);
    const auto held = [&] { return !made && made.error().is_status(obsws::status::resource_already_exists); };
    for (int tries = 0; held() && tries < 40; ++tries) {
        co_await sleep_for(probe_release_pause);
        made = co_await client.call("CreateInput", create);
    }
    if (!made && !held()) co_return made.error().text();
    co_return std::string();
}

// The probe's property items; the error text of the request that failed. The probe goes again
// once made, whether its list could be read or not.
asio::awaitable<korvane::Result<Json>> probe_items(obsws::Client& client, const Probe& probe) {
    auto guard = co_await connection_locks(client).probe.lock();
    if (!guard) co_return korvane::fail("cancelled");
    auto inputs = co_await client.call("GetInputList");
    if (!inputs) co_return korvane::fail(inputs.error().text());
    bool exists = false;
    for (const auto& input : inputs->value("inputs", Json::array())) exists = exists || input.value("inputName", "") == probe.name;
    if (!exists)
        if (auto error = co_await make_probe(client, probe); !error.empty()) co_return korvane::fail(error);
    Json ask = {{"inputName", probe.name}, {"propertyName", probe.property}};
    auto listed = co_await client.call("GetInputPropertiesListPropertyItems", ask);
    // OBS keeps a removed input listed until it has let it go, so the probe the last list
    // removed can look present and then be gone when read: make it then and read again.
    if (exists && !listed && listed.error().is_status(obsws::status::resource_not_found)) {
        if (auto error = co_await make_probe(client, probe); !error.empty()) co_return korvane::fail(error);
        listed = co_await client.call("GetInputPropertiesListPropertyItems", ask);
    }
    co_await remove_probe(client, probe.name);
    if (!listed) co_return korvane::fail(listed.error().text());
    co_return listed->value("propertyItems", Json::array());
}

bool untitled(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// A device list leaves out the "none" choice (an empty value).
std::vector<DeviceEntry> device_entries_of(const Json& items) {
    std::vector<DeviceEntry> entries;
    for (const auto& item : items) {
        if (!item.is_object() || !item.contains("itemName")) continue;
        auto value = item.value("itemValue", Json());
        if (!value.is_string() || value.get<std::string>().empty()) continue;
        entries.push_back({item.value("itemName", ""), std::move(value)});
    }
    return entries;
}

// A window list leaves out what OBS greys out and windows without a title.
std::vector<DeviceEntry> window_entries_of(const Json& items) {
    std::vector<DeviceEntry> entries;
    for (const auto& item : items) {
        if (!item.is_object() || item.value("itemEnabled", false) != true) continue;
        auto name = item.value("itemName", "");
        if (untitled(name)) continue;
        entries.push_back({std::move(name), item.value("itemValue", Json())});
    }
    return entries;
}

// Displays have no greyed-out entries; an untitled one still names a screen.
std::vector<DeviceEntry> display_entries_of(const Json& items) {
    std::vector<DeviceEntry> entries;
    for (const auto& item : items)
        if (item.is_object() && item.contains("itemValue"))
            entries.push_back({item.value("itemName", ""), item.value("itemValue", Json())});
    return entries;
}

asio::awaitable<korvane::Result<CaptureListing>> list_with_probe(obsws::Client& client, const Probe& probe, bool ask_plugin,
                                                             std::vector<DeviceEntry> (*entries_of)(const Json&)) {
    // An empty answer isn't final: the probe reads what OBS itself lists, so a plugin that left
    // every item out (an older one took the first X screen's 0 for "none") hides nothing.
    if (ask_plugin)
        if (auto from_plugin = co_await list_devices(client, probe.kind, probe.property, probe.settings);
            from_plugin && !from_plugin->empty())
            co_return CaptureListing{std::move(*from_plugin), true};
    auto items = co_await probe_items(client, probe);
    if (!items) co_return korvane::fail(items.error());
    co_return CaptureListing{entries_of(*items), false};
}

asio::awaitable<std::optional<std::vector<std::string>>> offered_kinds(obsws::Client& client) {
    Json ask = {{"unversioned", false}};
    auto reply = co_await client.call("GetInputKindList", std::move(ask));
    if (!reply) co_return std::nullopt;
    std::vector<std::string> kinds;
    for (const auto& kind : reply->value("inputKinds", Json::array()))
        if (kind.is_string()) kinds.push_back(kind.get<std::string>());
    co_return kinds;
}

asio::awaitable<void> refresh_task(ClientRef client, UiEventSender events, InputRole role, InputKinds kinds) {
    auto listed = co_await list_capture_devices(*client, role, kinds, true);
    if (!listed) {
        events.send(ui_event::Error{"list devices: " + listed.error()});
        co_return;
    }
    events.send(ui_event::DeviceList{static_cast<std::uint8_t>(role), std::move(listed->entries)});
}

bool ndi_webcam_entry(std::string_view name) {
    return name.starts_with("NDI Webcam Video") || name.find("(NDI Webcam Audio)") != std::string_view::npos;
}

}  // namespace

// The PipeWire captures are never probed: each one made opens the desktop's screen-sharing
// dialog, and they list no windows or displays.
std::optional<CaptureKind> window_capture_kind(const std::vector<std::string>& offered) {
    auto has = [&](std::string_view kind) { return std::ranges::find(offered, kind) != offered.end(); };
    if (has("window_capture")) return CaptureKind{"window_capture", "window", std::nullopt};
    if (has("screen_capture")) return CaptureKind{"screen_capture", "window", Json{{"type", 1}}};
    if (has("xcomposite_input")) return CaptureKind{"xcomposite_input", "capture_window", std::nullopt};
    return std::nullopt;
}

std::optional<CaptureKind> display_capture_kind(const std::vector<std::string>& offered) {
    auto has = [&](std::string_view kind) { return std::ranges::find(offered, kind) != offered.end(); };
    if (has("monitor_capture")) return CaptureKind{"monitor_capture", "monitor_id", std::nullopt};
    if (has("screen_capture")) return CaptureKind{"screen_capture", "display_uuid", Json{{"type", 0}}};
    if (has("xshm_input")) return CaptureKind{"xshm_input", "screen", std::nullopt};
    return std::nullopt;
}

asio::awaitable<korvane::Result<CaptureListing>> list_capture_devices(obsws::Client& client, InputRole role,
                                                                      const InputKinds& kinds, bool ask_plugin) {
    auto probe = probe_for(role, kinds);
    if (!probe) co_return CaptureListing{};
    auto listed = co_await list_with_probe(client, *probe, ask_plugin, device_entries_of);
    if (listed) listed->entries = sort_capture_devices(std::move(listed->entries));
    co_return listed;
}

asio::awaitable<std::optional<CaptureListing>> list_plugin_devices(obsws::Client& client, InputRole role,
                                                                   const InputKinds& kinds) {
    auto kind = kinds.find(role);
    if (kind == kinds.end() || kind->second.empty()) co_return std::nullopt;
    auto listed = co_await list_devices(client, kind->second, private_obs::device_key_of_kind(kind->second), std::nullopt);
    if (!listed) co_return std::nullopt;
    co_return CaptureListing{sort_capture_devices(std::move(*listed)), true};
}

asio::awaitable<korvane::Result<CaptureListing>> list_capture_windows(obsws::Client& client, bool ask_plugin) {
    auto offered = co_await offered_kinds(client);
    if (!offered) co_return CaptureListing{};
    auto kind = window_capture_kind(*offered);
    if (!kind) co_return CaptureListing{};
    // (g++ 12 destroys a temporary argument of a co_await twice: a named probe.)
    const Probe probe{"__probe_capture_window", kind->kind, kind->property, kind->settings};
    auto listed = co_await list_with_probe(client, probe, ask_plugin, window_entries_of);
    co_return listed;
}

asio::awaitable<korvane::Result<CaptureListing>> list_displays(obsws::Client& client, bool ask_plugin) {
    auto offered = co_await offered_kinds(client);
    if (!offered) co_return CaptureListing{};
    auto kind = display_capture_kind(*offered);
    if (!kind) co_return CaptureListing{};
    const Probe probe{"__probe_capture_display", kind->kind, kind->property, kind->settings};
    auto listed = co_await list_with_probe(client, probe, ask_plugin, display_entries_of);
    co_return listed;
}

std::vector<DeviceEntry> sort_capture_devices(std::vector<DeviceEntry> entries) {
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
    handle.runtime().spawn("refresh_device_lists", [client, events = handle.events(), role, kinds = handle.input_kinds()] {
        return refresh_task(client, events, role, kinds);
    });
}

void list_plugin_devices(ObsHandle& handle, InputRole role) {
    auto client = handle.client();
    if (!client) return;
    handle.runtime().spawn("list_plugin_devices", [client, events = handle.events(), role, kinds = handle.input_kinds()] {
        return [](ClientRef client, UiEventSender events, InputRole role, InputKinds kinds) -> asio::awaitable<void> {
            if (auto listed = co_await list_plugin_devices(*client, role, kinds))
                events.send(ui_event::DeviceList{static_cast<std::uint8_t>(role), std::move(listed->entries)});
        }(client, events, role, kinds);
    });
}

void probe_window_capture(ObsHandle& handle) {
    auto client = handle.client();
    if (!client) {
        handle.events().send(ui_event::Error{not_connected_text});
        return;
    }
    handle.runtime().spawn("probe_window_capture", [client, events = handle.events()] {
        return [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
            auto listed = co_await list_capture_windows(*client, true);
            if (!listed) {
                events.send(ui_event::Error{"list capture windows: " + listed.error()});
                co_return;
            }
            events.send(ui_event::WindowList{std::move(listed->entries)});
        }(client, events);
    });
}

void list_displays(ObsHandle& handle) {
    auto client = handle.client();
    if (!client) {
        handle.events().send(ui_event::Error{not_connected_text});
        return;
    }
    handle.runtime().spawn("list_displays", [client, events = handle.events()] {
        return [](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
            auto listed = co_await list_displays(*client, true);
            // A display list that can't be read reads as none: the picker says so.
            events.send(ui_event::DisplayList{listed ? std::move(listed->entries) : std::vector<DeviceEntry>{}});
        }(client, events);
    });
}

}  // namespace obs
