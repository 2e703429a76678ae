#pragma once
// The simulated PTZ camera as the shot builds see it: a still picture named by
// KORVANE_PTZ_STAND_IN that a camera shot with the source reference "korvane-ptz-stand-in" shows
// through an "image_source" input instead of a real camera.
#include "obsws/client.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The stand-in camera's aim: a "crop_filter" named "Korvane stand-in aim", first on the input,
// at the window of the camera's current pose, added when missing. Quiet on every outcome: without
// it the stand-in shows its whole picture until the next build or move.
boost::asio::awaitable<void> ensure_stand_in_aim(obsws::Client& client, std::string input);
// The simulated camera turns to a new pose: its inputs' aim windows glide there over half a
// second, the pose the OBS picture follows stored at each step.
boost::asio::awaitable<void> glide_stand_in_aim(obsws::Client& client, std::vector<std::string> inputs, float pan,
                                                float tilt);

}  // namespace obs
