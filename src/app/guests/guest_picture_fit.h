#pragma once
// The shape of a guest's picture from a reported size (guest_picture_fit.cpp).
#include <cstdint>
#include <optional>

namespace app {

// Portrait when the height is more than 15 % over the width, landscape when the width is more
// than 15 % over the height; otherwise, or with a side not reported (0), the stored shape, or
// landscape when none is stored.
bool guest_picture_portrait(std::optional<bool> stored, std::uint32_t width, std::uint32_t height);

}  // namespace app
