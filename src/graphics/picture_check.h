#pragma once
// Checking bytes that came from outside before they are kept as a picture: the format is told
// from the bytes' own signature (PNG, JPEG or WebP, never a name or a type someone sent along),
// the announced size is held to a cap before any pixel memory is taken, and the whole picture
// must decode.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace picture_check {

inline constexpr std::uint32_t max_side = 16384;

enum class Format { Png, Jpeg, Webp };

// The format the bytes begin like; none for anything else.
std::optional<Format> format_of(std::string_view bytes);
// The file extension of a format: "png", "jpg" or "webp".
std::string_view extension_of(Format format);

struct Checked {
    Format format;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The picture's format and size when the bytes are a whole PNG, JPEG or WebP picture of at most
// `max_side` a side that decodes; none otherwise.
std::optional<Checked> decodable_picture(std::string_view bytes);

}  // namespace picture_check
