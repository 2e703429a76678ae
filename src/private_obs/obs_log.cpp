/*
 * Gives this code's log lines one common prefix and turns errno values into text.
 */
#include "private_obs/obs_log.h"

#include "diagnostics/log.h"

#include <cstring>

namespace private_obs {

void log(std::string_view text) { diagnostics::log("Korvane's OBS: " + std::string(text)); }

std::string error_text(int error_number) { return std::strerror(error_number); }

}  // namespace private_obs
