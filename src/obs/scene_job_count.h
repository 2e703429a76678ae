#pragma once
// How many scene jobs Korvane has queued and how many have ended. A read of the scenes taken
// while jobs were still to run, or answered after more were queued, may be older than what
// Korvane has already asked OBS for.
#include <atomic>
#include <cstdint>
#include <memory>

namespace obs {

struct SceneJobCount {
    std::atomic<std::uint64_t> queued{0};
    std::atomic<std::uint64_t> ended{0};
    bool idle() const { return ended.load() >= queued.load(); }
};

inline std::shared_ptr<SceneJobCount> make_scene_job_count() { return std::make_shared<SceneJobCount>(); }

}  // namespace obs
