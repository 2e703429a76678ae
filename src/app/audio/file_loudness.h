#pragma once
// The loudness of the show's file sounds, measured once per file by ffmpeg on a worker, one file
// at a time, so the "Sound levels" check can name a file too quiet or too loud before it is
// levelled.
#include "base/channel.h"
#include "base/result.h"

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

class FileLoudness {
public:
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
