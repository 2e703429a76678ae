#pragma once
// The camera's and the microphone's answers as the frame reads them: looking through /dev and for
// the sound server costs more than a whole idle frame, so the frame reads the last answers and a
// worker of the watch's own reads them anew at most every ten seconds, with the machine snapshot,
// or sooner when the operator has just asked for access.
#include "app/onboarding/permissions.h"
#include "base/background_reader.h"

#include <chrono>
#include <functional>
#include <optional>

namespace app {

struct MediaAnswers {
    std::optional<AccessStatus> camera;
    std::optional<AccessStatus> microphone;
    bool operator==(const MediaAnswers&) const = default;
};

// This computer's answers, read now.
MediaAnswers read_media_answers();

class MediaAccessWatch {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Reader = std::function<MediaAnswers()>;
    static constexpr std::chrono::seconds usual_refresh{10};

    explicit MediaAccessWatch(Reader read = read_media_answers,
                              std::chrono::steady_clock::duration refresh_every = usual_refresh);

    // The last answers. The first call reads them at once; later calls take a finished refresh's
    // answers and ask the worker for one when the last began `refresh_every` or more before `now`
    // and none is still running.
    MediaAnswers answers(TimePoint now);
    std::optional<AccessStatus> status(AccessKind kind, TimePoint now);
    // The next answers() starts a refresh (unless one is running).
    void refresh_soon() { refresh_soon_ = true; }

private:
    Reader read_;
    std::chrono::steady_clock::duration refresh_every_;
    bool refresh_soon_ = false;
    std::optional<MediaAnswers> last_;
    TimePoint last_started_{};
    bool running_ = false;  // a refresh asked for and not yet taken
    struct Refresh {};
    BackgroundReader<Refresh, MediaAnswers> worker_;
};

}  // namespace app
