#pragma once
// The outputs that run on OBS's video right now, as OBS itself knows them: the companion
// plugin's list when it answers, else OBS's own output list. The plugin's monitor feeds are
// left out: Korvane stops and starts them itself.
#include "obs/ui_event.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace obsws {
class Client;
}

namespace obs {

// The kind of OBS's NDI outputs: the only outputs a change of OBS's video pauses by itself.
inline constexpr std::string_view ndi_output_kind = "ndi_output";

// The plugin's "list_video_outputs" answer; none unless its "ok" is true. A missing or
// non-array "outputs" is an empty list; an element without a text "name" is skipped.
std::optional<std::vector<ui_event::VideoOutput>> video_outputs_of_plugin_reply(const nlohmann::json& reply);
// GetOutputList's answer: the active outputs that carry video (an output whose flags are not
// given counts as carrying video); none when "outputs" is not a list.
std::optional<std::vector<ui_event::VideoOutput>> video_outputs_of_output_list(const nlohmann::json& reply);

// Asks the plugin, then OBS; none when neither answered.
boost::asio::awaitable<std::optional<std::vector<ui_event::VideoOutput>>> read_video_outputs(obsws::Client& client);

}  // namespace obs
