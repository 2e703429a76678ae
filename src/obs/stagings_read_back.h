#pragma once
// Reading back what OBS shows on both show scenes, whole: after a scene change ran out of time
// Korvane no longer knows which of its changes OBS carried out, and a restarted Korvane knows
// none of them; it then takes OBS's Program and Preview as its own.
#include "obs/obs_handle.h"
#include "obs/scene_job_count.h"

#include <boost/asio/awaitable.hpp>

#include <memory>

namespace obs {

// The Program scene and every item of "Korvane A" and "Korvane B", stamped with the scene jobs
// queued and whether all had ended; none when a scene's items can't be read.
boost::asio::awaitable<std::optional<ui_event::StagingsReadBack>> read_stagings(obsws::Client& client,
                                                                                const SceneJobCount& jobs);

// Waits (up to 2 s) for the queued scene jobs to end, then reads both scenes and reports
// StagingsReadBack; nothing without a connection or when the scenes can't be read.
void read_back_stagings(ObsHandle& handle);

}  // namespace obs
