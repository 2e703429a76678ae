#pragma once
// The NDI runtime, opened by path on first use (the plugin never links the NDI SDK): five of
// its functions bound by name, initialised once for the life of the process.
#include "../plugin-core/ndi_abi.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ndi_ffi {

using ndi_abi::AudioFrameV2;
using ndi_abi::candidate_paths;
using ndi_abi::FOURCC_NV12;
using ndi_abi::FRAME_FORMAT_PROGRESSIVE;
using ndi_abi::SendCreate;
using ndi_abi::VideoFrameV2;

struct Table {
    void* (*send_create)(const SendCreate*);
    void (*send_destroy)(void*);
    void (*send_audio)(void*, const AudioFrameV2*);
    void (*send_video)(void*, const VideoFrameV2*);  // may be null
};

// The table, searched for once per process (with its one log line); null without a runtime.
const Table* runtime();

// One NDI sender, destroyed with its owner.
class Sender {
public:
    // An audio sender (paced by NDI's audio clock).
    static std::expected<Sender, std::string> audio(std::string_view name);
    // A video sender (sends as fast as it is handed frames).
    static std::expected<Sender, std::string> video(std::string_view name);
    Sender(Sender&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sender& operator=(Sender&&) = delete;
    Sender(const Sender&) = delete;
    ~Sender();
    void* handle() const { return handle_; }

private:
    explicit Sender(void* handle) : handle_(handle) {}
    static std::expected<Sender, std::string> create(std::string_view name, bool clock_audio);
    void* handle_;
};

#ifdef KORVANE_PLUGIN_TESTING
// Test build only: search again on next use.
void reset_for_tests();
#endif

}  // namespace ndi_ffi
