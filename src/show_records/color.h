#pragma once
// A colour in show records: red, green and blue bytes, written as [r, g, b].
#include <array>
#include <cstdint>

namespace show {

using Rgb = std::array<std::uint8_t, 3>;

}  // namespace show
