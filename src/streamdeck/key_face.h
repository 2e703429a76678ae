#pragma once
// One key's face as the App hands it to the device thread: a colour and a text whose first line
// feed separates a first line from the rest.
#include <array>
#include <cstdint>
#include <string>

namespace streamdeck {

struct KeyFace {
    std::uint8_t key = 0;
    std::array<std::uint8_t, 3> colour{};
    std::string text;
    bool operator==(const KeyFace&) const = default;
};

}  // namespace streamdeck
