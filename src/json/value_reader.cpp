/*
 * Turns a generic value into the wording an "invalid type" message uses for it, choosing by the
 * value's type and leaving the text of numbers to `Number`.
 */
#include "json/value_reader.h"

#include "json/codec.h"

namespace json {

std::string ValueReader::found_in(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::null:
        case Type::discarded: return std::string(found::null);
        case Type::boolean: return found::boolean(value.get<bool>());
        case Type::number_unsigned:
        case Type::number_integer:
        case Type::number_float: {
            // Numbers pass through the text reader's `Number`, so `Number::found` alone words
            // them, whichever of the three kinds the value holds.
            Number number;
            detail::number_of(value, number);
            return number.found();
        }
        case Type::string: return found::string(value.get_ref<const std::string&>());
        case Type::array:
        case Type::binary: return std::string(found::sequence);
        case Type::object: return std::string(found::map);
    }
    return std::string(found::null);
}

}  // namespace json
