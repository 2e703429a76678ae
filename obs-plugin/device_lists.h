#pragma once
// OBS's own view of the machine's devices: "list_devices" reads the choices of one list
// property of an input kind through a private probe (or the kind itself for audio device
// kinds); "monitoring_device" lists, reads and sets OBS's audio monitoring device. Both work on
// OBS's UI thread. On Linux a camera probe is temporary: no camera stays open after a reply.
#include <obs.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace device_lists {

struct ListResult {
    std::vector<std::pair<std::string, std::string>> devices;  // (name, value)
    std::uint64_t raw_count = 0;
    std::int32_t list_format = 0;
    bool found_property = false;
    bool values_are_ints = false;
};

// Where a kind's properties come from when no settings are given.
enum class ProbeKind { kept, kind_properties, temporary };
ProbeKind probe_kind(const std::string& kind);

// The choices of `property` of `kind`; none when a function is missing or OBS makes no probe.
std::optional<ListResult> enumerate_list_property(const std::string& kind, const std::string& property,
                                                  obs_data_t* settings);

void handle_list_devices(obs_data_t* request, obs_data_t* reply, void* priv);
void handle_monitoring_device(obs_data_t* request, obs_data_t* reply, void* priv);

}  // namespace device_lists
