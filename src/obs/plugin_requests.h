#pragma once
// What the companion plugin does for Korvane that obs-websocket can't: list a device property's
// choices without a visible source, make a source count as shown (so a hidden browser page keeps
// drawing), and set a 2-second keyframe interval on OBS's simple-mode encoders.
#include "obs/ui_event.h"
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace obs {

// The entries of a "list_devices" answer: a name that isn't blank and a non-empty value; with
// `values_are_ints` a decimal whole number (optional sign, within 64 bits) becomes a number.
std::optional<DeviceEntry> device_entry(const nlohmann::json& element, bool values_are_ints);
// The plugin's list, possibly empty; none when the plugin didn't answer with "ok" and a list.
boost::asio::awaitable<std::optional<std::vector<DeviceEntry>>> list_devices(obsws::Client& client, std::string kind,
                                                                             std::string property,
                                                                             std::optional<nlohmann::json> settings);
// Success, "the Companion Plugin didn't answer ({})" or "the Companion Plugin refused".
boost::asio::awaitable<std::optional<std::string>> set_source_showing(obsws::Client& client, std::string source,
                                                                      bool showing);
// Asks the plugin to set the keyframe interval, waiting at most `limit`; reports to the log only.
boost::asio::awaitable<void> set_stream_keyframes(obsws::Client& client,
                                                  std::chrono::milliseconds limit = std::chrono::seconds(2));
// The log lines of a "stream_keyframes" answer (none, one or two).
std::vector<std::string> keyframe_log_lines(const nlohmann::json& reply);

}  // namespace obs
