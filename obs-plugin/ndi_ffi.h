#pragma once
// The NDI runtime, opened by path on first use (the plugin never links the NDI SDK): five of
// its functions bound by name, initialised once for the life of the process. The records below
// follow the NDI 6 SDK's published layout.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ndi_ffi {

struct SendCreate {
    const char* p_ndi_name;
    const char* p_groups;
    bool clock_video;
    bool clock_audio;
};

inline constexpr int FOURCC_NV12 = 'N' | ('V' << 8) | ('1' << 16) | ('2' << 24);
inline constexpr int FRAME_FORMAT_PROGRESSIVE = 1;

struct VideoFrameV2 {
    int xres;
    int yres;
    int FourCC;
    int frame_rate_N;
    int frame_rate_D;
    float picture_aspect_ratio;
    int frame_format_type;
    std::int64_t timecode;
    std::uint8_t* p_data;
    int line_stride_in_bytes;
    const char* p_metadata;
    std::int64_t timestamp;
};

struct AudioFrameV2 {
    int sample_rate;
    int no_channels;
    int no_samples;
    std::int64_t timecode;
    float* p_data;
    int channel_stride_in_bytes;
    const char* p_metadata;
    std::int64_t timestamp;
};

struct Table {
    void* (*send_create)(const SendCreate*);
    void (*send_destroy)(void*);
    void (*send_audio)(void*, const AudioFrameV2*);
    void (*send_video)(void*, const VideoFrameV2*);  // may be null
};

// Where the runtime is looked for, in order: "$NDI_RUNTIME_DIR_V6/libndi.so.6", Korvane's own
// library folders, the system library folders, then the bare name for the loader's search.
std::vector<std::string> candidate_paths(const char* runtime_dir);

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
