#pragma once
// The picture composite: a picture's crop and the fill of its shot's box baked into one PNG, so
// OBS shows a finished picture instead of cropping and scaling the source itself.
#include "base/result.h"
#include "library/still_pictures.h"
#include "show_records/geometry.h"

#include <cstdint>
#include <filesystem>

namespace library {

// The picture cut, fitted and filled to width × height (each at least 1).
still_pictures::Rgba compose_canvas(still_pictures::Rgba source, const show::Crop& crop, const show::FillMode& fill,
                                    std::uint32_t width, std::uint32_t height);

// Decodes `source`, composes it and writes the PNG through a temporary file and a rename.
// Errors: "compile: decode error: {path}: {why}" and "compile: file error: {why}".
korvane::Result<void> compose_picture(const std::filesystem::path& source, const show::Crop& crop,
                                      const show::FillMode& fill, std::uint32_t width, std::uint32_t height,
                                      const std::filesystem::path& output);

}  // namespace library
