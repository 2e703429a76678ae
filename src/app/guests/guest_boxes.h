#pragma once
// The picture size each guest is asked for: the biggest box that shows them on Preview or
// Program, in canvas pixels, over the share of their picture the box shows. A bigger size goes
// out at once; a smaller one only after it has been wanted for 3 seconds; within 5 % nothing
// changes.
#include "app/status_line.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace app {

struct GuestBoxSizes {
    std::optional<Clock::time_point> pass_at, sent_at;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> sent;  // never forgotten
    std::map<std::string, Clock::time_point> shrink_since;

    struct Pass {
        nlohmann::json sizes = nlohmann::json::object();  // stream id -> {"w", "h"}
        std::vector<std::string> changed;                // stream ids whose size changed
        bool send = false;
    };
    // One pass over the sizes wanted now (stream id -> width, height).
    Pass pass(const std::map<std::string, std::pair<std::uint32_t, std::uint32_t>>& wanted, Clock::time_point now);
};

}  // namespace app
