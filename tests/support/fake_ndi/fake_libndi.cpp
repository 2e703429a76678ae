// A stand-in for the NDI runtime (libndi.so.6), for tests and for trying NDI features by hand
// (NDI_RUNTIME_DIR_V6 names its folder). It has no network: its "network" is the two sources of
// a machine named STUDIO, "STUDIO (OBS Preview)" and "STUDIO (OBS PGM)", which send moving test
// pictures (green and red with a white bar crossing them), and the senders of its own process,
// listed as "STUDIO (name)", which send the last picture given to them. Audio is never received.
//
// Every send call appends one line to the file named by FAKE_NDI_LOG, with the calling thread's
// id, so tests see which senders exist and what reached them from which thread. While the file
// named by FAKE_NDI_HOLD exists, audio sends wait. FAKE_NDI_SOURCES ("A (x),B (OBS PGM)") replaces
// the two listed sources; a name ending "(OBS Preview)" or "(OBS PGM)" sends the test pictures.
#include "plugin-core/ndi_abi.h"

#include <unistd.h>
#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using ndi_abi::AudioFrameV2;
using ndi_abi::SendCreate;
using ndi_abi::VideoFrameV2;
using Clock = std::chrono::steady_clock;

constexpr const char* machine = "STUDIO";
constexpr int test_width = 640, test_height = 360;
constexpr auto test_frame_period = std::chrono::milliseconds(33);

// A picture as BGRA rows without gaps.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra;
    std::uint64_t serial = 0;
};

struct Sender {
    std::string name;
    std::shared_ptr<Picture> last;  // under NETWORK_LOCK
    std::uint64_t frames = 0;
};

struct Finder {
    std::vector<std::string> names, addresses;
    std::vector<ndi_abi::SourceRecord> records;
};

struct Receiver {
    std::string source;  // "STUDIO (name)"
    int color_format = ndi_abi::COLOR_FORMAT_BGRX_BGRA;
    bool audio_only = false;
    Clock::time_point next_frame = Clock::now();
    std::uint64_t last_serial = 0;
};

std::mutex NETWORK_LOCK;
std::list<Sender*> SENDERS;  // this process's, in the order they were made
const Clock::time_point STARTED = Clock::now();

std::mutex LOG_LOCK;

void log_line(const std::string& line) {
    const char* path = std::getenv("FAKE_NDI_LOG");
    if (!path) return;
    std::lock_guard hold(LOG_LOCK);
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s thread=%ld\n", line.c_str(), static_cast<long>(::syscall(SYS_gettid)));
        std::fclose(file);
    }
}

std::string listed_name(const std::string& own) { return std::string(machine) + " (" + own + ")"; }

// One frame of a test source: a flat colour, a white bar moving left to right in 3 s, and a
// darker band along the bottom so a picture's orientation shows.
Picture test_picture(bool program, Clock::time_point at) {
    Picture picture{test_width, test_height, std::vector<std::uint8_t>(std::size_t(test_width) * test_height * 4), 0};
    const std::uint8_t red = program ? 170 : 40, green = program ? 45 : 130, blue = program ? 45 : 60;
    const double seconds = std::chrono::duration<double>(at - STARTED).count();
    const int bar = static_cast<int>(seconds / 3.0 * test_width) % test_width;
    for (int y = 0; y < test_height; ++y)
        for (int x = 0; x < test_width; ++x) {
            std::uint8_t* p = picture.bgra.data() + (std::size_t(y) * test_width + x) * 4;
            const bool white = x >= bar && x < bar + 24;
            const double shade = y > test_height * 7 / 8 ? 0.5 : 1.0;
            p[0] = white ? 255 : static_cast<std::uint8_t>(blue * shade);
            p[1] = white ? 255 : static_cast<std::uint8_t>(green * shade);
            p[2] = white ? 255 : static_cast<std::uint8_t>(red * shade);
            p[3] = 255;
        }
    return picture;
}

// The frame a receiver of `source` gets now: a test picture, a sender's last one, or none.
std::shared_ptr<Picture> frame_of(const std::string& source, Clock::time_point at) {
    if (source.ends_with("(OBS Preview)")) return std::make_shared<Picture>(test_picture(false, at));
    if (source.ends_with("(OBS PGM)")) return std::make_shared<Picture>(test_picture(true, at));
    std::lock_guard hold(NETWORK_LOCK);
    for (const Sender* sender : SENDERS)
        if (listed_name(sender->name) == source) return sender->last;
    return nullptr;
}

// The network's own sources: FAKE_NDI_SOURCES, names separated by ",", when it is set, else
// STUDIO's two OBS outputs.
std::vector<std::string> published_names() {
    const char* listed = std::getenv("FAKE_NDI_SOURCES");
    if (!listed) return {listed_name("OBS Preview"), listed_name("OBS PGM")};
    std::vector<std::string> names;
    std::string_view rest(listed);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (auto name = rest.substr(0, comma); !name.empty()) names.emplace_back(name);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return names;
}

void sleep_at_most(std::uint32_t timeout_ms, Clock::duration wanted) {
    std::this_thread::sleep_for(std::min<Clock::duration>(wanted, std::chrono::milliseconds(timeout_ms)));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool NDIlib_initialize() { return true; }

// ---- finding ------------------------------------------------------------------------------

__attribute__((visibility("default"))) void* NDIlib_find_create_v2(const ndi_abi::FindCreate*) { return new Finder; }

__attribute__((visibility("default"))) void NDIlib_find_destroy(void* handle) { delete static_cast<Finder*>(handle); }

__attribute__((visibility("default"))) bool NDIlib_find_wait_for_sources(void*, std::uint32_t timeout_ms) {
    // The list never changes while one waits here: a real search's settling time, at most 0.2 s.
    sleep_at_most(timeout_ms, std::chrono::milliseconds(200));
    return false;
}

__attribute__((visibility("default"))) const ndi_abi::SourceRecord* NDIlib_find_get_current_sources(void* handle,
                                                                                                   std::uint32_t* count) {
    auto* finder = static_cast<Finder*>(handle);
    if (!finder) return nullptr;
    finder->names = published_names();
    {
        std::lock_guard hold(NETWORK_LOCK);
        for (const Sender* sender : SENDERS) finder->names.push_back(listed_name(sender->name));
    }
    finder->addresses.assign(finder->names.size(), "127.0.0.1:5961");
    finder->records.clear();
    for (std::size_t i = 0; i < finder->names.size(); ++i)
        finder->records.push_back({finder->names[i].c_str(), finder->addresses[i].c_str()});
    if (count) *count = static_cast<std::uint32_t>(finder->records.size());
    return finder->records.data();
}

// ---- receiving ----------------------------------------------------------------------------

__attribute__((visibility("default"))) void* NDIlib_recv_create_v3(const ndi_abi::RecvCreateV3* settings) {
    if (!settings || !settings->source_to_connect_to.p_ndi_name) return nullptr;
    auto* receiver = new Receiver;
    receiver->source = settings->source_to_connect_to.p_ndi_name;
    receiver->color_format = settings->color_format;
    receiver->audio_only = settings->bandwidth == ndi_abi::BANDWIDTH_AUDIO_ONLY;
    return receiver;
}

__attribute__((visibility("default"))) void NDIlib_recv_destroy(void* handle) { delete static_cast<Receiver*>(handle); }

__attribute__((visibility("default"))) int NDIlib_recv_capture_v2(void* handle, VideoFrameV2* video, AudioFrameV2* audio,
                                                                 void*, std::uint32_t timeout_ms) {
    auto* receiver = static_cast<Receiver*>(handle);
    if (!receiver) return ndi_abi::FRAME_TYPE_ERROR;
    if (!video || receiver->audio_only) {
        (void)audio;
        sleep_at_most(timeout_ms, std::chrono::milliseconds(timeout_ms));
        return ndi_abi::FRAME_TYPE_NONE;
    }
    const auto wait = receiver->next_frame - Clock::now();
    if (wait > std::chrono::milliseconds(timeout_ms)) {
        sleep_at_most(timeout_ms, wait);
        return ndi_abi::FRAME_TYPE_NONE;
    }
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
    receiver->next_frame = Clock::now() + test_frame_period;
    auto picture = frame_of(receiver->source, Clock::now());
    // A sender's picture arrives once; a test source's every period.
    if (!picture || picture->bgra.empty() || (picture->serial != 0 && picture->serial == receiver->last_serial)) {
        return ndi_abi::FRAME_TYPE_NONE;
    }
    receiver->last_serial = picture->serial;
    auto* data = new std::uint8_t[picture->bgra.size()];
    std::memcpy(data, picture->bgra.data(), picture->bgra.size());
    if (receiver->color_format == ndi_abi::COLOR_FORMAT_RGBX_RGBA)
        for (std::size_t i = 0; i < picture->bgra.size(); i += 4) std::swap(data[i], data[i + 2]);
    *video = VideoFrameV2{};
    video->xres = picture->width;
    video->yres = picture->height;
    video->frame_rate_N = 30;
    video->frame_rate_D = 1;
    video->picture_aspect_ratio = static_cast<float>(picture->width) / static_cast<float>(picture->height);
    video->frame_format_type = ndi_abi::FRAME_FORMAT_PROGRESSIVE;
    video->p_data = data;
    video->line_stride_in_bytes = picture->width * 4;
    return ndi_abi::FRAME_TYPE_VIDEO;
}

__attribute__((visibility("default"))) void NDIlib_recv_free_video_v2(void*, const VideoFrameV2* frame) {
    if (frame) delete[] frame->p_data;
}

__attribute__((visibility("default"))) void NDIlib_recv_free_audio_v2(void*, const AudioFrameV2*) {}

// ---- sending ------------------------------------------------------------------------------

__attribute__((visibility("default"))) void* NDIlib_send_create(const SendCreate* settings) {
    if (!settings || !settings->p_ndi_name) return nullptr;
    auto* sender = new Sender{settings->p_ndi_name, nullptr, 0};
    {
        std::lock_guard hold(NETWORK_LOCK);
        SENDERS.push_back(sender);
    }
    log_line("send_create \"" + sender->name + "\" clock_audio=" + (settings->clock_audio ? "1" : "0"));
    return sender;
}

__attribute__((visibility("default"))) void NDIlib_send_destroy(void* handle) {
    auto* sender = static_cast<Sender*>(handle);
    if (!sender) return;
    {
        std::lock_guard hold(NETWORK_LOCK);
        SENDERS.remove(sender);
    }
    log_line("send_destroy \"" + sender->name + "\"");
    delete sender;
}

__attribute__((visibility("default"))) void NDIlib_send_send_audio_v2(void* handle, const AudioFrameV2* frame) {
    auto* sender = static_cast<Sender*>(handle);
    if (!sender || !frame) return;
    // FAKE_NDI_HOLD names a file: while it exists every audio send waits, as a stuck one would.
    if (const char* hold = std::getenv("FAKE_NDI_HOLD"); hold && ::access(hold, F_OK) == 0) {
        log_line("audio_held \"" + sender->name + "\"");
        while (::access(hold, F_OK) == 0) ::usleep(5000);
    }
    float peak = 0;
    for (int i = 0; i < frame->no_channels * frame->no_samples && frame->p_data; ++i)
        peak = std::max(peak, frame->p_data[i] < 0 ? -frame->p_data[i] : frame->p_data[i]);
    log_line("audio \"" + sender->name + "\" rate=" + std::to_string(frame->sample_rate) +
             " channels=" + std::to_string(frame->no_channels) + " samples=" + std::to_string(frame->no_samples) +
             " stride=" + std::to_string(frame->channel_stride_in_bytes) + " peak=" + std::to_string(peak));
}

__attribute__((visibility("default"))) void NDIlib_send_send_video_v2(void* handle, const VideoFrameV2* frame) {
    auto* sender = static_cast<Sender*>(handle);
    if (!sender) return;
    log_line("video \"" + sender->name + "\"");
    // Only BGRA pictures are kept for the sender's receivers; rows are copied without gaps.
    if (!frame || !frame->p_data || frame->xres <= 0 || frame->yres <= 0 || frame->line_stride_in_bytes < frame->xres * 4)
        return;
    auto picture = std::make_shared<Picture>();
    picture->width = frame->xres;
    picture->height = frame->yres;
    picture->bgra.resize(std::size_t(frame->xres) * frame->yres * 4);
    for (int row = 0; row < frame->yres; ++row)
        std::memcpy(picture->bgra.data() + std::size_t(row) * frame->xres * 4,
                    frame->p_data + std::size_t(row) * frame->line_stride_in_bytes, std::size_t(frame->xres) * 4);
    std::lock_guard hold(NETWORK_LOCK);
    picture->serial = ++sender->frames;
    sender->last = std::move(picture);
}

}
