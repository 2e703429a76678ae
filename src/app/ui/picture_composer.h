#pragma once
// What the Picture tab asks of the picture composer: a prepared picture, the source cut to its
// crop and filled to the shot's box, written as a PNG file. The answer comes later, on the main
// thread, as the written file or the composer's error text.
#include "base/channel.h"
#include "base/result.h"
#include "show_records/geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace app {

struct ComposeJob {
    std::filesystem::path source;
    show::Crop crop;
    show::FillMode fill;
    std::uint32_t width = 1;  // the shot's box in canvas pixels
    std::uint32_t height = 1;
    std::filesystem::path output;
};

using CompositeResult = korvane::Result<std::filesystem::path>;

class PictureComposer {
public:
    virtual ~PictureComposer() = default;
    // Starts the job; `done` runs once on the main thread with its result.
    virtual void compose(ComposeJob job, std::function<void(CompositeResult)> done) = 0;
};

// Each job on a plain thread of its own; its answer waits in a channel until the frame calls
// `deliver`, so `done` always runs on the main thread.
class ThreadPictureComposer final : public PictureComposer {
public:
    ThreadPictureComposer();
    void compose(ComposeJob job, std::function<void(CompositeResult)> done) override;
    // Runs `done` of every job that has answered; answers how many did.
    std::size_t deliver();
    std::size_t in_flight() const { return waiting_.size(); }

private:
    struct Reply {
        std::uint64_t job = 0;
        CompositeResult result;
    };
    std::shared_ptr<Channel<Reply>> replies_;
    std::map<std::uint64_t, std::function<void(CompositeResult)>> waiting_;
    std::uint64_t next_job_ = 1;
};

// The stand-in of a build without the composer: logs once that it is missing and answers every
// job at once with "picture composing is not available yet".
std::unique_ptr<PictureComposer> picture_composer_not_available();

}  // namespace app
