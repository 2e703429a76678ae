/*
 * Each reader finds its member through one shared lookup and checks the JSON type before
 * converting, so `get` never meets a value it would throw on or coerce.
 */
#include "obs/json_fields.h"

#include <limits>

namespace obs {
namespace {

// The pointer leads into `object` itself, so it is good only while that object lives unchanged. A
// member holding JSON null is found here and then refused by the readers' type checks.
const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> text_field(const nlohmann::json& object, std::string_view key) {
    auto value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> bool_field(const nlohmann::json& object, std::string_view key) {
    auto value = member(object, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::int64_t> whole_field(const nlohmann::json& object, std::string_view key) {
    auto value = member(object, key);
    if (!value) return std::nullopt;
    // nlohmann counts unsigned numbers as integers too, so they are excluded here and
    // range-checked below: 9223372036854775808 reads as none instead of turning negative.
    if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        auto n = value->get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    return std::nullopt;
}

std::optional<double> number_field(const nlohmann::json& object, std::string_view key) {
    auto value = member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

bool reply_ok(const nlohmann::json& reply) { return bool_field(reply, "ok").value_or(false); }

}  // namespace obs
