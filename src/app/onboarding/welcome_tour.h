#pragma once
// The welcome tour Korvane carries: its show is compiled into the program, so every copy has it
// whatever folders were installed beside the program. Starting it sets the show out as a tour
// folder ("welcome" in Korvane's data folder) that the tour is copied from like any other.
#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace app {

inline constexpr std::string_view welcome_show_name = "Welcome to Korvane";

// The carried show file's text.
std::string_view carried_welcome_show();
// Where the carried tour is set out; none without a data folder.
std::optional<std::filesystem::path> welcome_tour_folder();
// Writes the carried show into that folder (when it is not there as carried) and answers the
// show file's path.
korvane::Result<std::filesystem::path> set_out_welcome_tour();

}  // namespace app
