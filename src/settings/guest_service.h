#pragma once
// Which guest service the saved guest room was made on: the public VDO.Ninja site or the
// application's own guest service.
#include "json/json.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace settings {

enum class GuestService : std::uint8_t { VdoNinja, Korvane };

}  // namespace settings

template <>
struct json::Enum<settings::GuestService> {
    static constexpr std::array<std::string_view, 2> names{"VdoNinja", "Korvane"};
};
