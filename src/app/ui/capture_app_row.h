#pragma once
// The window picker's application filter: "Application:" and a list of "All" then each program
// that owns a listed window, once each; the closed box shows the chosen program or "All".
#include <optional>
#include <string>
#include <vector>

namespace app::ui {

// Draws the row under `id` ("##draft_capture_app", "##shot_capture_app"); answers the new filter
// (none for "All") when another row than the selected one was clicked.
std::optional<std::optional<std::string>> capture_app_row(const std::string& id, const std::vector<std::string>& apps,
                                                          const std::optional<std::string>& current);

}  // namespace app::ui
