#pragma once
// Small stills of videos: the size probe, the poster grab with its file cache in "posters", and
// the frame grab that streams a whole video's frames at eight a second for the Trim tab's strip.
// Every call may run on any thread.
#include "library/still_pictures.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace video_thumbnails {

struct VideoSize {
    float duration = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// 8-bit RGBA, opaque when made from RGB.
using Picture = still_pictures::Rgba;

// ffprobe's "key=value" lines; none unless duration (> 0), width and height all came valid.
std::optional<VideoSize> parse_size_probe(std::string_view output);
std::optional<VideoSize> probe_size(const std::string& video, const std::optional<std::string>& ffmpeg_override);

// Even sides of at least 2, the width at most `max_width`, the height keeping the shape.
std::pair<std::uint32_t, std::uint32_t> scaled_size(std::uint32_t width, std::uint32_t height, std::uint32_t max_width);
// 3 s into a clip longer than 6 s, else its start.
int poster_seek_seconds(float duration);
// "poster-{16 hex}.png" keyed on the path, length, modification time and width limit.
std::string poster_file_name(const std::string& video, std::uint64_t length, std::optional<std::int64_t> modified,
                             std::uint32_t max_width);

struct Poster {
    Picture picture;
    bool from_cache = false;
};
// The poster of a video at most `max_width` wide, from the cache when it holds one; none when the
// video can't be probed or ffmpeg gives too little.
std::optional<Poster> grab_poster(const std::string& video, const std::optional<std::string>& ffmpeg_override,
                                  std::uint32_t max_width, const std::filesystem::path& posters_folder);

struct GrabbedFrame {
    float at = 0;
    Picture picture;
};

// A running frame grab; dropping it stops ffmpeg and joins the worker.
class FrameGrab {
public:
    ~FrameGrab();
    FrameGrab(const FrameGrab&) = delete;
    FrameGrab& operator=(const FrameGrab&) = delete;
    float duration() const { return duration_; }
    // Copies of the frames from the n-th on.
    std::vector<GrabbedFrame> frames_since(std::size_t n) const;
    bool running() const { return running_->load(); }

    static std::unique_ptr<FrameGrab> spawn(const std::string& video, const std::optional<std::string>& ffmpeg_override);

private:
    struct Shared {
        mutable std::mutex lock;
        std::vector<GrabbedFrame> frames;
    };
    FrameGrab() = default;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(true);
    std::thread worker_;
    float duration_ = 0;
};

}  // namespace video_thumbnails
