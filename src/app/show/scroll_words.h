#pragma once
// What the App keeps for scrolling-text shots: the commands queued for their pages in OBS
// (drained in order by the frame), and the 9:16 pages last written for them.
#include "show_records/live/shot_id.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A command for the page of one shot: "play", "pause", "top", "speed" (a number) or "loop"
// (true or false), sent as the browser event "korvane-scroll".
struct ScrollCommand {
    std::string id;  // the shot's identifier text
    std::string cmd;
    std::optional<nlohmann::json> value;
    bool operator==(const ScrollCommand&) const = default;
};

struct PortraitPage {
    std::uint64_t hash = 0;  // of the page text written
    std::string path;
};

struct ScrollWords {
    std::vector<ScrollCommand> queue;
    std::map<ShotId, PortraitPage> portrait_pages;
};

// What a scrolling-text shot's row and Text tab say on an OBS without a browser source.
inline constexpr const char* no_browser_source_text =
    "This OBS has no browser source: scrolling words can't be shown.";

}  // namespace app
