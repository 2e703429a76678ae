#pragma once
// QR code pictures of a text (in practice a guest's join link): error-correction level M, a quiet
// zone of four modules on every side, black modules on opaque white.
#include "graphics/banner.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qr {

// The code at `pixels_per_module`; none for an empty text, a scale of 0, or a text the largest
// symbol can't hold (never a cut-down code).
std::optional<banner::RgbaPicture> qr_image(std::string_view text, std::uint32_t pixels_per_module);

}  // namespace qr
