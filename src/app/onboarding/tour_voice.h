#pragma once
// One tour step's voice clip, played on the sound output named in the settings (none: the
// default one) by the media viewer's "tour-voice" thread. The main thread only reads whether it
// has started and whether it is done; dropping the handle stops the clip within 40 ms. A clip
// that can't be played is simply done.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace media_viewer {
struct TourVoice;
}

namespace app {

class TourVoice {
public:
    using Clock = std::chrono::steady_clock;
    static std::unique_ptr<TourVoice> start(const std::filesystem::path& clip, const std::optional<std::string>& output,
                                            const std::optional<std::string>& ffmpeg);
    ~TourVoice();
    TourVoice(const TourVoice&) = delete;
    TourVoice& operator=(const TourVoice&) = delete;

    // When the first sound went out; none before, or when it never could.
    std::optional<Clock::time_point> started_at() const;
    bool done() const;

private:
    explicit TourVoice(std::shared_ptr<media_viewer::TourVoice> playing) : playing_(std::move(playing)) {}
    std::shared_ptr<media_viewer::TourVoice> playing_;
};

}  // namespace app
