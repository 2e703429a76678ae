#pragma once
// Pieces of the transition, media and audio commands that are worth testing on their own.
#include "obs/ui_event.h"
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace obsws {
class Client;
}
namespace show {
enum class AudioMonitor : std::uint8_t;
}

namespace obs {

// A media position in whole milliseconds: negative or not a number is the start; the seconds
// are taken as the decimal the operator typed (0.7 s is 700 ms, 0.0004 s is 0 ms).
std::int64_t media_position_ms(float seconds);

// The short name of an OBS monitoring type in the log ("None", "MonitorOnly", "MonitorAndOutput").
std::string monitor_type_log_name(std::string_view wire);

// The log text of a monitoring change; `previous` is none when it could not be read.
std::string monitor_change_text(std::string_view input, const std::optional<std::string>& previous,
                                show::AudioMonitor now);

// GetMediaInputStatus as a MediaStatus message.
ui_event::MediaStatus media_status_of(std::string input, const nlohmann::json& reply);

}  // namespace obs
