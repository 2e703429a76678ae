#pragma once
// The media viewer: one file played inside Korvane without OBS. One ffmpeg child decodes small
// RGB pictures, another 16-bit stereo sound for the chosen output; the sound played so far is
// the clock the pictures wait for. The App owns one viewer and touches it on the main thread.
#include "library/viewer_request.h"
#include "media_viewer/viewer_sound.h"
#include "ndi/audio_output.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {
class TextureHost;
}

namespace media_viewer {

struct ViewerFrame {
    double at = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// A picture of the picture process (RGB, 3 bytes a pixel) as RGBA with alpha 255.
ViewerFrame frame_from_rgb(double at, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb);

// At most four pictures wait; the decode thread blocks while it is full, the main thread never.
class FrameQueue {
public:
    enum class Take : std::uint8_t { Picture, Empty, Closed };
    bool send(ViewerFrame frame);  // false once the receiver is gone
    Take try_take(ViewerFrame& into);
    void close();
    void receiver_gone();

private:
    std::mutex lock_;
    std::condition_variable room_;
    std::deque<ViewerFrame> frames_;
    bool closed_ = false;
    bool gone_ = false;
};

// ffmpeg's error output and the viewer's own failure lines, shared with the threads.
struct ErrorText {
    std::mutex lock;
    std::string text;
    void append(const std::string& more);
};

// A running child, taken out (and killed) by whoever stops it first. Its pipes belong to the
// threads that read them, which close them once the child is gone.
struct ChildSlot {
    std::mutex lock;
    std::optional<pid_t> pid;
    pid_t started = 0;  // the child's process id, kept after it is stopped (korvane-dev counts them)
};
// Takes the child out under the slot's lock, then kills it by its own process id and reaps it
// while still holding the lock; an empty slot (a child stopped already) does nothing.
void stop_child(ChildSlot& slot);

// Starts ffmpeg with `args` (after the program) and answers its output pipe; its error output is
// read by a thread of its own into `error`. A failure to start is appended to `error`.
std::optional<int> spawn_ffmpeg(const std::vector<std::string>& args, const std::optional<std::string>& ffmpeg_override,
                                ChildSlot& slot, const std::shared_ptr<ErrorText>& error);

// The picture process's arguments (after the program).
std::vector<std::string> picture_args(const std::string& path, double start, double rate, std::uint32_t width,
                                      std::uint32_t height, bool still);
// The sound process's arguments (after the program).
std::vector<std::string> sound_args(const std::string& path, double start, std::uint32_t sample_rate);

struct ViewerPlayback {
    struct Sound {
        std::unique_ptr<ndi::OutputStream> stream;
        std::uint32_t sample_rate = 0;
        std::shared_ptr<std::atomic<std::uint64_t>> played = std::make_shared<std::atomic<std::uint64_t>>(0);
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<SampleQueue> queue = std::make_shared<SampleQueue>();
        std::optional<std::chrono::steady_clock::time_point> drain_at;
        double drain_position = 0;
    };

    std::shared_ptr<FrameQueue> frames;
    std::optional<ViewerFrame> pending;
    std::optional<std::chrono::steady_clock::time_point> play_start;
    double start = 0;
    std::shared_ptr<ErrorText> error = std::make_shared<ErrorText>();
    std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(true);
    std::vector<std::shared_ptr<ChildSlot>> children;
    bool shown = false;
    bool pictures_ended = false;
    std::optional<Sound> sound;
    std::optional<std::string> sound_note;

    ViewerPlayback() = default;
    ViewerPlayback(const ViewerPlayback&) = delete;
    ViewerPlayback& operator=(const ViewerPlayback&) = delete;
    ~ViewerPlayback() { stop(); }
    // The workers see the run flag cleared, then each child in the order started is killed and
    // reaped: no ffmpeg this playback started outlives it.
    void stop();
    std::vector<pid_t> child_pids() const;
    std::optional<double> clock();
    double wall_clock(std::chrono::steady_clock::time_point now) const;
    bool ended();
};

// Starts the decode thread: the frame queue and the picture process's slot.
std::pair<std::shared_ptr<FrameQueue>, std::shared_ptr<ChildSlot>> start_video(
    const std::string& path, bool still, std::optional<std::pair<std::uint32_t, std::uint32_t>> size,
    const std::optional<std::string>& ffmpeg_override, double start, double rate,
    const std::shared_ptr<std::atomic<bool>>& running, const std::shared_ptr<ErrorText>& error);

class MediaViewer {
public:
    explicit MediaViewer(const MediaOpen& open);
    ~MediaViewer();
    MediaViewer(const MediaViewer&) = delete;
    MediaViewer& operator=(const MediaViewer&) = delete;

    void play(const std::optional<std::string>& output_name, const std::optional<std::string>& ffmpeg_override);
    void pause();
    void seek(double target, const std::optional<std::string>& output_name,
              const std::optional<std::string>& ffmpeg_override);
    // Shows due pictures (the texture made on first use), moves the position, ends a finished
    // playback. True while a playback goes on.
    bool tick();

    const std::string& path() const { return path_; }
    std::optional<double> duration() const { return duration_; }
    double position() const { return position_; }
    bool playing() const { return playing_; }
    const std::optional<std::string>& sound_note() const { return sound_note_; }
    const std::optional<std::string>& error() const { return error_; }
    void* texture() const { return texture_; }
    std::pair<std::uint32_t, std::uint32_t> texture_size() const { return texture_size_; }
    bool has_video() const { return has_video_; }
    bool has_audio() const { return has_audio_; }
    // Pictures put on the texture so far (the headless runs count them).
    std::uint64_t pictures_shown() const { return pictures_shown_; }
    // The ffmpeg children the playback in progress started (none between playbacks).
    std::vector<pid_t> child_pids() const { return playback_ ? playback_->child_pids() : std::vector<pid_t>{}; }

private:
    std::optional<double> duration_;
    std::optional<double> frame_rate_;
    std::string path_;
    std::unique_ptr<app::TextureHost> textures_;
    void* texture_ = nullptr;
    std::pair<std::uint32_t, std::uint32_t> texture_size_{0, 0};
    std::unique_ptr<ViewerPlayback> playback_;
    std::optional<std::string> sound_note_;
    std::optional<std::string> error_;
    double position_ = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> decode_size_;
    bool playing_ = false;
    bool has_video_ = false;
    bool has_audio_ = false;
    std::uint64_t pictures_shown_ = 0;
};

}  // namespace media_viewer
