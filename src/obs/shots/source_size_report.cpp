/*
 * Fetches a new item's source size in a spawned task and sends it as an event in whole pixels, so
 * the caller goes on before the size is known.
 */
#include "obs/shots/source_size_report.h"

#include "obs/obs_runtime.h"
#include "obs/shots/placement.h"
#include "obsws/client.h"

#include <limits>

namespace obs {
namespace {

// Converting a float outside the integer's range is undefined, so NaN, zero and negatives become 0
// and huge values the maximum; 1919.9 becomes 1919.
std::uint32_t size_u32(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}  // namespace

void report_item_source_size(ObsHandle& obs, ShotId shot, std::uint8_t side, ItemId item) {
    auto client = obs.client();
    if (!client) return;
    obs.runtime().spawn("report_item_source_size",
              [client, events = obs.events(), shot, side, item]() -> boost::asio::awaitable<void> {
                  auto size = co_await item_source_size(*client, item, side);
                  if (!size) co_return;
                  events.send(ui_event::TransformsApplied{shot, size_u32(size->first), size_u32(size->second)});
              });
}

}  // namespace obs
