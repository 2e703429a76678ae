#pragma once
// The output poller of a connection: every second, streaming, recording, the replay buffer and
// OBS's video outputs, as one OutputsPolled. It waits while the outputs are paused for a change of
// OBS's video, and ends after five rounds in a row without an answer (the connection is gone), or
// at the first once the connection has closed.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace obs {

struct OutputPollTiming {
    std::chrono::milliseconds between_rounds{1000};
    std::chrono::milliseconds paused_look{200};
};

inline constexpr int output_poll_failures_to_end = 5;

// One round: none when the stream or the record status could not be read.
boost::asio::awaitable<std::optional<ui_event::OutputsPolled>> poll_outputs_once(obsws::Client& client);

boost::asio::awaitable<void> poll_output_status(ClientRef client, UiEventSender events,
                                                std::shared_ptr<std::atomic<bool>> paused, OutputPollTiming timing = {});

}  // namespace obs
