// A stand-in for the NDI runtime (libndi.so.6) with the five functions the plugin binds. It
// sends nothing: every call appends one line to the file named by FAKE_NDI_LOG, with the
// calling thread's id, so tests see which senders exist and what reached them from which thread.
// While the file named by FAKE_NDI_HOLD exists, audio sends wait.
#include "plugin-core/ndi_abi.h"

#include <unistd.h>
#include <sys/syscall.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

using ndi_abi::AudioFrameV2;
using ndi_abi::SendCreate;

struct Sender {
    std::string name;
};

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

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool NDIlib_initialize() { return true; }

__attribute__((visibility("default"))) void* NDIlib_send_create(const SendCreate* settings) {
    if (!settings || !settings->p_ndi_name) return nullptr;
    auto* sender = new Sender{settings->p_ndi_name};
    log_line("send_create \"" + sender->name + "\" clock_audio=" + (settings->clock_audio ? "1" : "0"));
    return sender;
}

__attribute__((visibility("default"))) void NDIlib_send_destroy(void* handle) {
    auto* sender = static_cast<Sender*>(handle);
    if (!sender) return;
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

__attribute__((visibility("default"))) void NDIlib_send_send_video_v2(void* handle, const void*) {
    auto* sender = static_cast<Sender*>(handle);
    if (sender) log_line("video \"" + sender->name + "\"");
}

}
