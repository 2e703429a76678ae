#pragma once
// The relay between a client and OBS (support/request_relay.h), and what a client's own part of a
// TAKE costs up to its cut. Both sides of a comparison go through a relay of their own,
// so the hop costs both alike.
#include "support/request_relay.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace bench {

using RequestRelay = test_support::RequestRelay;

// A client's part of a TAKE: from `from` to the request that makes the cut, the replies it waited
// for on the way included (the operator waits for them too).
struct OwnPart {
    std::chrono::nanoseconds to_cut{0};
    std::size_t round_trips = 0;  // the requests up to the cut, the cut's own included
};

inline std::optional<OwnPart> own_part(const std::vector<RequestRelay::Exchange>& exchanges,
                                       RequestRelay::clock_type::time_point from) {
    auto cut = std::find_if(exchanges.begin(), exchanges.end(), [](const auto& e) { return e.cuts; });
    if (cut == exchanges.end()) return std::nullopt;
    OwnPart part;
    part.to_cut = cut->sent - from;
    part.round_trips = static_cast<std::size_t>(cut - exchanges.begin()) + 1;
    return part;
}

}  // namespace bench
