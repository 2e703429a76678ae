#pragma once
// The steps behind the going-live buttons that other tasks share: the companion plugin's
// keyframe interval before an output starts, and the replay buffer's length.
#include "obsws/error.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace obsws {
class Client;
}

namespace obs {

inline constexpr std::chrono::seconds keyframes_answer_limit{2};

// Asks the plugin for a keyframe every 2 s on OBS's encoders and waits at most `limit` for it.
// The outcome only goes to the application log; it never stops the start that follows.
boost::asio::awaitable<void> set_stream_keyframes(obsws::Client& client,
                                                  std::chrono::milliseconds limit = keyframes_answer_limit);
// The log lines for a "stream_keyframes" answer (none when it set nothing and said ok).
std::vector<std::string> keyframes_log_lines(const nlohmann::json& answer);

struct ReplayBufferSettings {
    std::uint64_t max_time_sec = 0;
};
// From GetOutputSettings' "outputSettings": none when "max_time_sec" is missing, negative,
// fractional or not a number.
std::optional<ReplayBufferSettings> read_replay_buffer_settings(const nlohmann::json& output_settings);

}  // namespace obs
