#pragma once
// How far a row's clip has played, as the monitor windows write it under their picture:
// "{name}  {cursor} / {length}", for a video or a sound file OBS reports both times of.
#include "app/desk_hooks/media_reports.h"
#include "app/show/show_model.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

// "m:ss" below an hour, "h:mm:ss" from there.
std::string media_time_text(std::uint64_t ms);

std::optional<std::string> row_media_progress(const Staging& staging, const ShowModel& model,
                                              const std::map<std::string, MediaPlayStatus>& status, std::size_t row);

}  // namespace app
