/*
 * Carries sound from raw bytes to the device's buffer through a SampleQueue. push_samples appends
 * at the back and fill_output takes from the front, both under the queue's lock, but only the
 * pushing side waits for it. The gain is applied as samples leave the queue, so a change also
 * reaches those already waiting.
 */
#include "media_viewer/viewer_sound.h"

#include "ndi/audio_output.h"

#include <fmt/format.h>

#include <algorithm>

namespace media_viewer {

std::atomic<float>& viewer_gain() {
    static std::atomic<float> gain{1.0f};
    return gain;
}

std::shared_ptr<ndi::OutputDevice> sound_device(const std::optional<std::string>& name, std::optional<std::string>& note) {
    auto host = ndi::audio_host();
    if (name) {
        // A listing that fails ends in the same note as a missing device.
        if (auto listed = host->devices())
            for (auto& device : *listed)
                if (device->supports_output() && device->name() == *name) return device;
        note = fmt::format("{} is not connected", *name);
        return nullptr;
    }
    auto device = host->default_output();
    if (!device) note = "No sound output on this machine";
    return device;
}

std::size_t push_samples(SampleQueue& queue, const std::uint8_t* bytes, std::size_t size) {
    const std::size_t used = size & ~std::size_t{1};
    std::lock_guard hold(queue.lock);
    for (std::size_t i = 0; i < used; i += 2) {
        // Bytes 00 80 make -32768, which lands just below -1.0.
        const auto value = static_cast<std::int16_t>(std::uint16_t(bytes[i]) | std::uint16_t(bytes[i + 1]) << 8);
        queue.samples.push_back(float(value) / 32767.0f);
    }
    return used;
}

std::size_t fill_output(SampleQueue& queue, std::span<float> buffer, std::uint16_t channels, float gain) {
    // Silence goes in first, so the early returns and the frames and channels left unwritten need
    // no further work.
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    if (channels == 0) return 0;
    std::unique_lock hold(queue.lock, std::try_to_lock);
    if (!hold.owns_lock()) return 0;
    const std::size_t frames = buffer.size() / channels;
    std::size_t sounded = 0;
    // Needs a full pair: a lone left sample stays queued until its right one arrives, or the
    // channels would swap.
    for (std::size_t f = 0; f < frames && queue.samples.size() >= 2; ++f, ++sounded) {
        const float left = queue.samples.front() * gain;
        queue.samples.pop_front();
        const float right = queue.samples.front() * gain;
        queue.samples.pop_front();
        write_stereo_frame(buffer.data() + f * channels, channels, left, right);
    }
    return sounded;
}

void write_stereo_frame(float* frame, std::uint16_t channels, float left, float right) {
    if (channels == 1) {
        frame[0] = (left + right) * 0.5f;
    } else {
        frame[0] = left;
        frame[1] = right;
    }
}

}  // namespace media_viewer
