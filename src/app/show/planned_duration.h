#pragma once
// A cue's planned length as typed: "2:30", "1:02:03", "90", "90s", "1.5m".
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// Whole seconds; none for a text that reads as no length ("", "-5", "2m30", "0m", four parts).
std::optional<std::uint32_t> parse_planned_duration(std::string_view text);

}  // namespace app
