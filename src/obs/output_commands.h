#pragma once
// The replay buffer's length as the start of the replay buffer reads it.
#include "obsws/error.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace obsws {
class Client;
}

namespace obs {

struct ReplayBufferSettings {
    std::uint64_t max_time_sec = 0;
};
// From GetOutputSettings' "outputSettings": none when "max_time_sec" is missing, negative,
// fractional or not a number.
std::optional<ReplayBufferSettings> read_replay_buffer_settings(const nlohmann::json& output_settings);

}  // namespace obs
