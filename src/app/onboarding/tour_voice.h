#pragma once
// One tour step's voice clip, played on the machine's sound output by a thread of its own
// ("tour-voice"). The main thread only reads whether it has started and whether it is done;
// dropping the handle stops the clip within 40 ms. A clip that can't be played is simply done.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

// A clip playing on the sound output named in the settings (none: the default one), asked every
// 40 ms whether it still plays; none when it can't start. The one place the tour's playback is
// chosen, so the player behind it can change.
using ClipPlayback = std::function<bool()>;
std::optional<ClipPlayback> play_voice_clip(const std::filesystem::path& clip, const std::optional<std::string>& output,
                                            const std::optional<std::string>& ffmpeg);

class TourVoice {
public:
    using Clock = std::chrono::steady_clock;
    static std::unique_ptr<TourVoice> start(const std::filesystem::path& clip, const std::optional<std::string>& output,
                                            const std::optional<std::string>& ffmpeg);
    ~TourVoice();
    TourVoice(const TourVoice&) = delete;
    TourVoice& operator=(const TourVoice&) = delete;

    // When playback began; none before, or when it never could.
    std::optional<Clock::time_point> started_at() const;
    bool done() const { return cells_->done.load(); }

private:
    struct Cells {
        std::atomic<bool> stop{false};
        std::atomic<bool> done{false};
        std::atomic<bool> started{false};
        std::atomic<Clock::rep> started_ticks{0};
    };
    TourVoice() = default;
    std::shared_ptr<Cells> cells_ = std::make_shared<Cells>();
};

}  // namespace app
