#pragma once
// The companion plugin's own outputs: portrait outputs (encoders of their own, a scene or the
// portrait twin of Program), site outputs riding on OBS's stream encoders or a portrait
// output's, their status, and the destination test's clock and take-down. Stream keys travel
// only in the request to the plugin: no report and no log line carries one.
#include "obs/ui_event.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace obs {

// The destination test's scenes, landscape first.
inline constexpr std::array<std::string_view, 2> destination_test_scenes{"Korvane Test · Landscape",
                                                                         "Korvane Test · Portrait"};
inline constexpr std::array<std::string_view, 2> destination_test_sides{"L", "P"};

// The error of a start request: none when the plugin confirmed it. `undelivered` is the OBS
// error's text when the request never reached the plugin.
std::optional<std::string> output_start_error(std::string_view request, const std::optional<std::string>& undelivered,
                                              const nlohmann::json& reply);

// A "portrait_out_status" answer read with its defaults.
ui_event::OutputStatus read_output_status(std::string id, const nlohmann::json& reply);

}  // namespace obs
