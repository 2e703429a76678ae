#pragma once
// Two clean-ups before the private OBS starts (while it is not running): OBS's sentinel files,
// and shot inputs of an earlier run that the open show no longer has, taken out of the saved
// scene collection so OBS starts without them.
#include "base/result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace private_obs {

// Removes every file in the configuration folder's ".sentinel" folder; never fails.
void clear_sentinels();

// Removes sources named "shot-…" (scenes excepted) that are not in `keep`, with the scene and
// group items that refer to them; answers how many went. Nothing removed: nothing written.
korvane::Result<std::size_t> tidy_saved_scenes(const std::vector<std::string>& keep);
korvane::Result<std::size_t> tidy_saved_scenes(const std::filesystem::path& collection,
                                               const std::vector<std::string>& keep);

}  // namespace private_obs
