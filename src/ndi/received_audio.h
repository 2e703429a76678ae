#pragma once
// Playing a received NDI source's sound on an output device, as the monitor receivers and the
// monitor audio do: the level of each frame measured, the channels mapped onto the device's,
// each resampled to its rate and queued in half a second of samples that the output drains.
#include "ndi/audio_output.h"
#include "ndi/ndi_runtime.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ndi {

// The cells a playing source shares with its owner; each is read or written briefly under `lock`.
struct AudioCells {
    std::mutex lock;
    float gain = 1.0f;
    float level_db = -100.0f;
    std::optional<std::chrono::steady_clock::time_point> audio_time;
    std::atomic<bool> muted{false};
};

// Where the path writes its error texts (none clears the text).
using ErrorSink = std::function<void(std::optional<std::string>)>;

// One channel from rate `from` to rate `to` by straight lines between neighbouring samples.
std::vector<float> resample_linear(std::span<const float> samples, std::uint32_t from, std::uint32_t to);

// Plays `source` on the chosen device while `running` stays up. A device choice that failed
// writes its text and lowers `running`; no device at all and stream failures write theirs and
// leave it up; NDI failures end silently.
void play_received_audio(const NdiSource& source, std::atomic<bool>& running, AudioCells& cells,
                         const ErrorSink& error, DeviceChoice device);

}  // namespace ndi
