#pragma once
// A live move's window on a camera input on air: the "Korvane live move" crop set to a part of
// the source and both live-move filters on, or both off to end the move. Each call raises the
// handle's live-move counter; a call that a newer one has overtaken gives up without a word.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace obs {

// The crop of a window (x, y, width, height as parts of the source) on a source of that size:
// whole pixels, inside the source, at least one pixel across.
std::array<std::int64_t, 4> live_move_crop_of(const std::array<float, 4>& window, double width, double height);

boost::asio::awaitable<void> end_live_move_task(ClientRef client, std::shared_ptr<korvane::AsyncMutex> lock,
                                                std::shared_ptr<std::atomic<std::uint64_t>> counter,
                                                std::uint64_t move, std::string input, std::uint8_t side, ItemId item,
                                                std::optional<std::array<float, 4>> window);
// Without a connection nothing is sent.
void end_live_move(ObsHandle& obs, std::string input, std::uint8_t side, ItemId item,
                   std::optional<std::array<float, 4>> window);

}  // namespace obs
