#pragma once
// The private OBS code's own log lines ("Korvane's OBS: …") and error texts.
#include <string>
#include <string_view>

namespace private_obs {

// Appends "Korvane's OBS: {text}" to the application log.
void log(std::string_view text);

// The operating system's message for an errno value.
std::string error_text(int error_number);

}  // namespace private_obs
