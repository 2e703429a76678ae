#pragma once
// The Trim tab's audition: the stretch between the In and Out handles played once through the
// machine's sound output. The stretch is decoded whole by ffmpeg on a thread of its own; the
// output plays silence until it arrives.
#include "media_viewer/viewer_sound.h"

#include <atomic>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ndi {
class OutputStream;
}

namespace media_viewer {

class Audition {
public:
    ~Audition();
    Audition(const Audition&) = delete;
    Audition& operator=(const Audition&) = delete;

    // Failure: why the output can't play (the viewer's sound notes).
    static std::expected<std::unique_ptr<Audition>, std::string> start(const std::filesystem::path& file, float in,
                                                                       float out,
                                                                       const std::optional<std::string>& output_name,
                                                                       const std::optional<std::string>& ffmpeg_override);
    // True until the stretch has played out (or couldn't be decoded).
    bool playing() const;
    // False once decoding has ended without any sound.
    bool decoded_nothing() const { return state_->nothing.load(); }
    const std::filesystem::path& file() const { return file_; }
    // Frames sent to the output with sound.
    std::uint64_t frames_played() const { return state_->played.load(); }

private:
    struct State {
        SampleQueue queue;
        std::atomic<bool> decoded{false};
        std::atomic<bool> nothing{false};
        std::atomic<std::uint64_t> played{0};
    };
    Audition() = default;
    std::filesystem::path file_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::unique_ptr<ndi::OutputStream> stream_;
};

}  // namespace media_viewer
