#pragma once
// The media viewer's sound between ffmpeg and the output: 16-bit stereo from the pipe becomes
// float samples in one locked queue, and the output callback plays them without ever waiting.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace ndi {
class OutputDevice;
}

namespace media_viewer {

struct SampleQueue {
    std::mutex lock;
    std::deque<float> samples;  // left and right interleaved
};

// The process-wide gain of the viewer's sound (and the Trim tab's audition), 1.0 at start.
std::atomic<float>& viewer_gain();

// Each whole little-endian 16-bit pair of `bytes` becomes a sample (value ÷ 32767); answers how
// many bytes were used (an odd last byte is left for the caller's next read).
std::size_t push_samples(SampleQueue& queue, const std::uint8_t* bytes, std::size_t size);

// One frame of `channels` channels from a stereo pair: the pair's average for one channel, else
// the first two channels (the others are left as they are).
void write_stereo_frame(float* frame, std::uint16_t channels, float left, float right);

// One output buffer of `channels` interleaved channels: stereo pairs from the queue (mixed at
// half level each for one channel, channels past the second silent); silence when the queue is
// busy or runs short. Answers the number of frames that got sound.
std::size_t fill_output(SampleQueue& queue, std::span<float> buffer, std::uint16_t channels, float gain);

// The output to play to: the named one, else the machine's default. None with the note that
// says why ("{} is not connected", "No sound output on this machine").
std::shared_ptr<ndi::OutputDevice> sound_device(const std::optional<std::string>& name, std::optional<std::string>& note);

}  // namespace media_viewer
