#pragma once
// The NDI runtime behind one small interface: found and loaded at first use (never linked), so
// Korvane starts without it and NDI features say it is unavailable. Tests install an in-process
// runtime of their own through the same interface.
#include "../../plugin-core/ndi_abi.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ndi {

struct NdiSource {
    std::string name;     // "HOST (name)"
    std::string address;  // URL address, may be empty
    bool operator==(const NdiSource&) const = default;
};

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // rows without padding
};

// One receiver's video connection.
class VideoLink {
public:
    virtual ~VideoLink() = default;
    // The next picture within `wait`; none when none came.
    virtual std::optional<Picture> capture(std::chrono::milliseconds wait) = 0;
};

// One capture of audio: planar 32-bit float samples, one plane per channel.
struct AudioFrame {
    int channels = 0;
    int sample_rate = 0;
    std::vector<std::vector<float>> planes;
};

// One receiver's audio connection.
class AudioLink {
public:
    virtual ~AudioLink() = default;
    // The next audio within `wait` (none when none came), or why the capture failed.
    virtual std::expected<std::optional<AudioFrame>, std::string> capture(std::chrono::milliseconds wait) = 0;
};

// One NDI source this program sends: announced from creation until destruction.
class VideoSender {
public:
    virtual ~VideoSender() = default;
    // Sends one progressive BGRA picture (rows without gaps) at `fps`/1, synchronously.
    virtual void send_bgra(std::uint32_t width, std::uint32_t height, const std::uint8_t* bgra, int fps) = 0;
};

class Runtime {
public:
    virtual ~Runtime() = default;
    // A search that lasts the whole duration and gives the list as it stood at its end.
    virtual std::vector<NdiSource> find_sources(std::chrono::milliseconds duration) = 0;
    virtual std::expected<std::unique_ptr<VideoLink>, std::string> open_video(const NdiSource& source) = 0;
    virtual std::expected<std::unique_ptr<AudioLink>, std::string> open_audio(const NdiSource& source) {
        (void)source;
        return std::unexpected(std::string("receiving NDI audio is not available in this build yet"));
    }
    // Announces a source of this name on the network for as long as the handle lives; a runtime
    // that can't send says why.
    virtual std::expected<std::shared_ptr<void>, std::string> announce(const std::string& name) {
        (void)name;
        return std::unexpected(std::string("this NDI runtime can't send"));
    }
    // A sender of pictures under this name, made with clocked video.
    virtual std::expected<std::unique_ptr<VideoSender>, std::string> open_sender(const std::string& name) {
        (void)name;
        return std::unexpected(std::string("this NDI runtime can't send"));
    }
};

// Where libndi.so.6 is looked for: the same places as the companion plugin's.
using ndi_abi::candidate_paths;

// The runtime, loaded once per process; without one, why (logged once as "NDI unavailable: {}").
std::expected<std::shared_ptr<Runtime>, std::string> runtime();

// Tests: this runtime from now on (none: search again on next use).
void install_runtime_for_tests(std::shared_ptr<Runtime> runtime);

}  // namespace ndi
