#pragma once
// A key's picture: 72 x 72 pixels, 8-bit RGB, filled with the face's colour and carrying its text
// in white Inter (compiled into the program). The device's own size comes from scaling it.
#include "streamdeck/key_face.h"

#include <cstdint>
#include <string>
#include <vector>

namespace streamdeck {

inline constexpr int key_image_size = 72;

struct KeyImage {
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(key_image_size * key_image_size * 3);
};

// Draws one line of white text at `size` pixels (ascent to descent) centred on `centre_y`,
// shortened with "…" from the end until it fits 66 pixels.
void render_key_image(KeyImage& image, const std::string& line, float size, float centre_y);

// The whole face: one line at 17 px, or a first line (26 px when shorter than 4 characters,
// else 17) over a second at 13 px.
KeyImage key_picture(const KeyFace& face);

// The width in pixels the line takes at `size`, and the line as it is drawn (shortened to fit).
float line_width(const std::string& line, float size);
std::string fitted_line(const std::string& line, float size);

}  // namespace streamdeck
