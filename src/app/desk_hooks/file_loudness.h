#pragma once
// The loudness of the show's file sounds, measured once per file by ffmpeg on a worker, one file
// at a time: a measured file levels itself, and the "Sound levels" check names one too quiet or
// too loud to level.
#include "base/channel.h"
#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {

class ShowModel;

// The files the show's video and sound shots play (not live inputs), each once, in row order.
std::vector<std::string> file_sounds(const ShowModel& model);

// Files level themselves: every video and file sound whose level was not measured for its file
// takes the trim its measured loudness asks for (within ±24 dB; a file farther off plays as it
// is). Answers the (row, index) of each shot that took one.
std::vector<std::pair<std::size_t, std::size_t>> level_measured_files(ShowModel& model,
                                                                      const std::map<std::string, float>& heard);

class FileLoudness {
public:
    // When the show's files were last looked at for measuring (the frame does it now and then).
    std::optional<std::chrono::steady_clock::time_point> looked_at;
    // Queues the files not measured or queued yet and starts the worker when it is idle.
    void want(const std::vector<std::string>& files, const std::optional<std::string>& ffmpeg_override);
    // Takes in the answers that arrived; true while files are still measured.
    bool intake(const std::optional<std::string>& ffmpeg_override);
    // Measured loudness by file; files without sound (or too quiet to measure) are not listed.
    const std::map<std::string, float>& heard() const { return heard_; }
    // Files whose measuring failed, with ffmpeg's words.
    const std::map<std::string, std::string>& failures() const { return failures_; }
    // Every file asked for: measured, failed, or still waiting for ffmpeg.
    const std::set<std::string>& asked() const { return seen_; }
    // Files measured with no audible sound.
    const std::set<std::string>& silent() const { return silent_; }

private:
    using Answer = std::pair<std::string, korvane::Result<std::optional<float>>>;
    void start_next(const std::optional<std::string>& ffmpeg_override);
    std::map<std::string, float> heard_;
    std::map<std::string, std::string> failures_;
    std::set<std::string> seen_;
    std::set<std::string> silent_;
    std::deque<std::string> queue_;
    bool running_ = false;
    std::shared_ptr<Channel<Answer>> answers_ = std::make_shared<Channel<Answer>>();
};

}  // namespace app
