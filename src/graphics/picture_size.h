#pragma once
// A picture file's pixel size, read from its header without decoding the picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace picture_check {

std::optional<std::pair<std::uint32_t, std::uint32_t>> picture_size(const std::filesystem::path& file);

}  // namespace picture_check
