#pragma once
// korvane-dev trim --connect: the Trim tab's road on a clip shot made in Korvane's OBS.
#include <filesystem>
#include <optional>

int run_trim_on_obs(const std::filesystem::path& file, float in, std::optional<float> out,
                    const std::optional<std::filesystem::path>& show);
