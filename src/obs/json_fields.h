#pragma once
// Reading members of OBS's replies and events without trusting their types: a member that is
// missing or of another JSON type reads as none (nlohmann's own accessors throw or coerce).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace obs {

std::optional<std::string> text_field(const nlohmann::json& object, std::string_view key);
std::optional<bool> bool_field(const nlohmann::json& object, std::string_view key);
// A whole number (an integer in the JSON, not a float) that fits a signed 64-bit value.
std::optional<std::int64_t> whole_field(const nlohmann::json& object, std::string_view key);
// Any JSON number, integer or floating.
std::optional<double> number_field(const nlohmann::json& object, std::string_view key);
// A companion plugin reply counts as success only when its "ok" is the boolean true.
bool reply_ok(const nlohmann::json& reply);

}  // namespace obs
