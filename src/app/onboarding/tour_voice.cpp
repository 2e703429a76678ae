#include "app/onboarding/tour_voice.h"

#include "media_viewer/audition.h"

#include <pthread.h>

#include <system_error>
#include <thread>

namespace app {

std::optional<ClipPlayback> play_voice_clip(const std::filesystem::path& clip, const std::optional<std::string>& output,
                                            const std::optional<std::string>& ffmpeg) {
    auto player = media_viewer::AuditionPlayer::start(clip, 0.0f, std::nullopt, output, ffmpeg);
    if (!player) return std::nullopt;
    std::shared_ptr<media_viewer::AuditionPlayer> playing(std::move(*player));
    return ClipPlayback([playing] { return playing->playing() && !playing->decoded_nothing(); });
}

std::unique_ptr<TourVoice> TourVoice::start(const std::filesystem::path& clip, const std::optional<std::string>& output,
                                            const std::optional<std::string>& ffmpeg) {
    std::unique_ptr<TourVoice> voice(new TourVoice());
    try {
        std::thread([cells = voice->cells_, clip, output, ffmpeg] {
            pthread_setname_np(pthread_self(), "tour-voice");
            {
                auto playback = play_voice_clip(clip, output, ffmpeg);
                if (playback) {
                    cells->started_ticks.store(Clock::now().time_since_epoch().count());
                    cells->started.store(true);
                    while (!cells->stop.load() && (*playback)()) std::this_thread::sleep_for(std::chrono::milliseconds(40));
                }
            }  // the output stops with the playback's last owner
            cells->done.store(true);
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the clip never starts nor ends, as if it were silent forever.
    }
    return voice;
}

TourVoice::~TourVoice() { cells_->stop.store(true); }

std::optional<TourVoice::Clock::time_point> TourVoice::started_at() const {
    if (!cells_->started.load()) return std::nullopt;
    return Clock::time_point(Clock::duration(cells_->started_ticks.load()));
}

}  // namespace app
