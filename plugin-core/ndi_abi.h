#pragma once
// The NDI 6 runtime's records and constants as both sides declare them (neither links the NDI
// SDK: the runtime is opened by path), and where the runtime is looked for. One definition for
// the companion plugin, which sends, and the application, which finds and receives.
#include <cstdint>
#include <string>
#include <vector>

namespace ndi_abi {

struct SourceRecord {
    const char* p_ndi_name;
    const char* p_url_address;
};

struct FindCreate {
    bool show_local_sources;
    const char* p_groups;
    const char* p_extra_ips;
};

struct RecvCreateV3 {
    SourceRecord source_to_connect_to;
    int color_format;
    int bandwidth;
    bool allow_video_fields;
    const char* p_ndi_recv_name;
};

struct SendCreate {
    const char* p_ndi_name;
    const char* p_groups;
    bool clock_video;
    bool clock_audio;
};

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

// Planar 32-bit float samples, one plane of `no_samples` per channel.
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

inline constexpr int FOURCC_NV12 = 'N' | ('V' << 8) | ('1' << 16) | ('2' << 24);
inline constexpr int FOURCC_BGRA = 'B' | ('G' << 8) | ('R' << 16) | ('A' << 24);
inline constexpr int FRAME_FORMAT_PROGRESSIVE = 1;
inline constexpr int COLOR_FORMAT_BGRX_BGRA = 0;
inline constexpr int COLOR_FORMAT_RGBX_RGBA = 2;
inline constexpr int BANDWIDTH_AUDIO_ONLY = 10;
inline constexpr int BANDWIDTH_HIGHEST = 100;
inline constexpr int FRAME_TYPE_NONE = 0;
inline constexpr int FRAME_TYPE_VIDEO = 1;
inline constexpr int FRAME_TYPE_AUDIO = 2;
inline constexpr int FRAME_TYPE_ERROR = 4;

// Where libndi.so.6 is looked for, in order: "$NDI_RUNTIME_DIR_V6/libndi.so.6", Korvane's own
// library folders, the system library folders, then the bare name for the loader's search.
inline std::vector<std::string> candidate_paths(const char* runtime_dir) {
    std::vector<std::string> paths;
    if (runtime_dir && *runtime_dir) paths.push_back(std::string(runtime_dir) + "/libndi.so.6");
    for (const char* folder : {"/usr/local/lib/korvane", "/usr/lib/korvane", "/usr/local/lib",
                               "/usr/lib/x86_64-linux-gnu", "/usr/lib"})
        paths.push_back(std::string(folder) + "/libndi.so.6");
    paths.emplace_back("libndi.so.6");
    return paths;
}

}  // namespace ndi_abi
