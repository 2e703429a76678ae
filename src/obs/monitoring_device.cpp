#include "obs/monitoring_device.h"

#include "obs/companion_vendor.h"
#include "obs/json_fields.h"
#include "obs/obs_handle.h"
#include "obs/one_shot.h"
#include "obsws/client.h"

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

ui_event::MonitoringDevices read_monitoring_devices(const json& reply) {
    ui_event::MonitoringDevices out;
    if (auto devices = reply.find("devices"); devices != reply.end() && devices->is_array()) {
        for (const auto& device : *devices) {
            auto name = text_field(device, "name");
            auto id = text_field(device, "id");
            if (name && id) out.devices.push_back({*name, *id});
        }
    }
    auto current_name = text_field(reply, "current_name");
    auto current_id = text_field(reply, "current_id");
    if (current_name && current_id) {
        out.current_name = *current_name;
        out.current_id = *current_id;
    }
    return out;
}

bool ObsHandle::set_monitoring_device(std::optional<ui_event::MonitoringDevice> device) {
    // The plugin answers on OBS's UI thread, which a large show keeps busy: reads asked while one
    // is unanswered would each hold one of obs-websocket's request threads, which the shots being
    // made need. A choice is always sent.
    std::shared_ptr<std::atomic<bool>> reading;
    if (!device) {
        if (monitoring_read_running_->exchange(true)) return false;
        reading = monitoring_read_running_;
    }
    const bool started = one_shot(
        *this, "monitoring device", NotConnected::Silent,
        [device = std::move(device), reading](ClientRef client, UiEventSender events) -> asio::awaitable<void> {
                 struct ReadDone {
                     std::shared_ptr<std::atomic<bool>> flag;
                     ~ReadDone() {
                         if (flag) flag->store(false);
                     }
                 } done{reading};
                 json request = json::object();
                 if (device) {
                     // The profile keeps the choice for OBS's next start; a refusal here still
                     // lets the plugin switch the running OBS.
                     json name = {{"parameterCategory", "Audio"},
                                  {"parameterName", "MonitoringDeviceName"},
                                  {"parameterValue", device->name}};
                     co_await client->call("SetProfileParameter", std::move(name));
                     json id = {{"parameterCategory", "Audio"},
                                {"parameterName", "MonitoringDeviceId"},
                                {"parameterValue", device->id}};
                     co_await client->call("SetProfileParameter", std::move(id));
                     request = {{"name", device->name}, {"id", device->id}};
                 }
                 std::string vendor(plugin_vendor);
                 auto reply = co_await client->call_vendor(vendor, "monitoring_device", std::move(request));
                 if (!reply || !reply_ok(*reply)) co_return;
                 events.send(ui_event::PluginAnswered{});
                 events.send(read_monitoring_devices(*reply));
        });
    if (!started && reading) reading->store(false);
    return started;
}

}  // namespace obs
