#pragma once
// The light sweep: a transparent page that sweeps a soft glowing field over the picture on the
// browser event "korvane-stinger" {"cmd": "in"}, holds it, and opens a hole from the centre on
// {"cmd": "out"}. Written into the data folder's "stinger" folder, named by its text's hash.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The page for a canvas of width × height.
std::string light_sweep_html(std::uint32_t width, std::uint32_t height);
// The page's path ("light-sweep-{hash}.html"); older pages of the folder go. None when it can't
// be written. `folder`: the data folder's "stinger" unless given.
std::optional<std::filesystem::path> light_sweep_page(std::uint32_t width, std::uint32_t height,
                                                      std::optional<std::filesystem::path> folder = std::nullopt);

}  // namespace app
