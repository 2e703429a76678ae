#pragma once
// The simulated PTZ camera as the shot builds see it: a still picture named by
// KORVANE_PTZ_STAND_IN that a camera shot with the source reference "korvane-ptz-stand-in" shows
// through an "image_source" input instead of a real camera.
#include "obsws/client.h"
#include "ptz/stand_in.h"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

// The text without white space at either end.
std::string_view trimmed(std::string_view text);
// The source reference, trimmed, is exactly "korvane-ptz-stand-in".
bool is_stand_in_ref(std::string_view source_ref);

// The stand-in camera's aim: a "crop_filter" named "Korvane stand-in aim", first on the input,
// at the window of the camera's current pose, added when missing. Quiet on every outcome: without
// it the stand-in shows its whole picture until the next build or move.
boost::asio::awaitable<void> ensure_stand_in_aim(obsws::Client& client, std::string input);
// Each new aim of the simulated camera takes the next number; an aim whose number is no longer
// the newest gives up, so a burst of aims ends at the last one and two never fight over the pose.
std::uint64_t next_stand_in_aim();
// The simulated camera turns to a new pose: after 120 ms (a newer aim takes over meanwhile) its
// inputs get their aim filter and their windows glide there, eased in and out, in 25 ms steps over
// 0.35 s plus 0.03 s a degree, at most 1.8 s; the pose the OBS picture follows is stored at each step.
boost::asio::awaitable<void> glide_stand_in_aim(obsws::Client& client, std::vector<std::string> inputs, float pan,
                                                float tilt, std::uint64_t aim);
// How long a glide over `degrees` (the larger of the pan and tilt turns) lasts, in seconds.
double stand_in_glide_seconds(double degrees);
// The eased share of the glide at share `p` (0 to 1) of its time.
double stand_in_glide_eased(double p);

}  // namespace obs
