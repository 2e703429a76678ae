#include "app/onboarding/tour_voice.h"

#include "media_viewer/audition.h"

#include <mutex>

namespace app {

std::unique_ptr<TourVoice> TourVoice::start(const std::filesystem::path& clip, const std::optional<std::string>& output,
                                            const std::optional<std::string>& ffmpeg) {
    return std::unique_ptr<TourVoice>(new TourVoice(media_viewer::start_tour_voice(clip, ffmpeg, output)));
}

TourVoice::~TourVoice() { playing_->stop.store(true); }

std::optional<TourVoice::Clock::time_point> TourVoice::started_at() const {
    std::lock_guard hold(playing_->lock);
    return playing_->started;
}

bool TourVoice::done() const { return playing_->finished.load(); }

}  // namespace app
