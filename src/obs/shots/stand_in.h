#pragma once
// The simulated PTZ camera as the shot builds see it: a still picture named by
// KORVANE_PTZ_STAND_IN that a camera shot with the source reference "korvane-ptz-stand-in" shows
// through an "image_source" input instead of a real camera.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace obs {

struct StandInPicture {
    std::filesystem::path path;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The stand-in picture when the variable names a picture whose size can be read, else none.
// Read once per process.
const std::optional<StandInPicture>& stand_in_picture();
// The text without white space at either end.
std::string_view trimmed(std::string_view text);
// The source reference, trimmed, is exactly "korvane-ptz-stand-in".
bool is_stand_in_ref(std::string_view source_ref);

}  // namespace obs
