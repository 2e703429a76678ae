#pragma once
// The picture Preview shows instead of a PTZ camera that is live in Program at another preset: a
// darkened, desaturated still of the camera (or a plain dark picture) with a caption band, written
// as a PNG into the data folder's "ptz_placeholders".
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ptz {

struct PlaceholderRequest {
    std::string caption;
    std::shared_ptr<const std::vector<std::uint8_t>> still;  // encoded picture, any decodable format
    std::array<float, 4> crop{};                              // left, right, top, bottom fractions
    std::array<std::uint8_t, 16> id{};                        // names the file; a newer one replaces it
    std::uint32_t width = 1280;
    std::uint32_t height = 720;
};

// width × height RGBA (0 counts as 1).
std::vector<std::uint8_t> render_placeholder_picture(const PlaceholderRequest& request);
// The written file's path, or none when the folder or the file can't be written. `folder` is the
// data folder's "ptz_placeholders" unless given.
std::optional<std::string> write_placeholder_picture(const PlaceholderRequest& request,
                                                     std::optional<std::filesystem::path> folder = std::nullopt);

}  // namespace ptz
