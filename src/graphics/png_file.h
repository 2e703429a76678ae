#pragma once
// Writing an 8-bit RGBA picture as a PNG file, replaced atomically so that OBS never reads a
// half-written picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace png_file {

// `rgba` holds width × height × 4 bytes. False when the picture can't be encoded or written.
bool write_rgba(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height,
                std::span<const std::uint8_t> rgba);
// The picture's PNG bytes; none when it can't be encoded.
std::optional<std::vector<std::uint8_t>> encode_rgba(std::uint32_t width, std::uint32_t height,
                                                     std::span<const std::uint8_t> rgba);

}  // namespace png_file
