/*
 * Loads the NDI library at run time and wraps its C functions in the `Runtime` interface.
 * `runtime()` does the search once under a lock and hands every later caller the same outcome,
 * success or failure. The runtime object holds the function table, and the links and senders it
 * opens each own one library handle, which they destroy with themselves. They refer to that table
 * instead of copying it, so a caller has to keep the runtime for longer than anything opened from
 * it.
 */
#include "ndi/ndi_runtime.h"

#include "diagnostics/log.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace ndi {

namespace {

// The library's entry points, called through these hand-written signatures, which must match its C
// interface exactly: `dlsym` gives only an address, and nothing checks the types. The pointers
// down to `recv_free_audio_v2` are set in any table that `load_ndi_library` puts into a runtime;
// the send ones may be null.
struct NdiFunctions {
    bool (*initialize)();
    void* (*find_create_v2)(const ndi_abi::FindCreate*);
    void (*find_destroy)(void*);
    const ndi_abi::SourceRecord* (*find_get_current_sources)(void*, std::uint32_t*);
    bool (*find_wait_for_sources)(void*, std::uint32_t);
    void* (*recv_create_v3)(const ndi_abi::RecvCreateV3*);
    void (*recv_destroy)(void*);
    int (*recv_capture_v2)(void*, ndi_abi::VideoFrameV2*, void*, void*, std::uint32_t);
    void (*recv_free_video_v2)(void*, const ndi_abi::VideoFrameV2*);
    void (*recv_free_audio_v2)(void*, const ndi_abi::AudioFrameV2*);
    // Only announcing needs these; a runtime without them still finds and receives.
    void* (*send_create)(const ndi_abi::SendCreate*);
    void (*send_destroy)(void*);
    void (*send_send_video_v2)(void*, const ndi_abi::VideoFrameV2*);
};

class NdiLibraryVideoSender : public VideoSender {
public:
    NdiLibraryVideoSender(const NdiFunctions& f, void* sender) : f_(f), sender_(sender) {}
    ~NdiLibraryVideoSender() override { f_.send_destroy(sender_); }
    void send_bgra(std::uint32_t width, std::uint32_t height, const std::uint8_t* bgra, int fps) override {
        // Zeroed first, so the fields not set below reach the library as 0 or null.
        ndi_abi::VideoFrameV2 frame{};
        frame.xres = static_cast<int>(width);
        frame.yres = static_cast<int>(height);
        frame.FourCC = ndi_abi::FOURCC_BGRA;
        // The rate is a fraction: 15 fps goes out as 15/1.
        frame.frame_rate_N = fps;
        frame.frame_rate_D = 1;
        frame.picture_aspect_ratio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
        frame.frame_format_type = ndi_abi::FRAME_FORMAT_PROGRESSIVE;
        frame.timecode = 0;
        // The runtime only reads the pixels.
        frame.p_data = const_cast<std::uint8_t*>(bgra);
        // Rows are packed without padding: 1920 pixels make 7680 bytes.
        frame.line_stride_in_bytes = static_cast<int>(width) * 4;
        f_.send_send_video_v2(sender_, &frame);
    }

private:
    const NdiFunctions& f_;
    void* sender_;
};

class NdiLibraryVideoLink : public VideoLink {
public:
    NdiLibraryVideoLink(const NdiFunctions& f, void* recv) : f_(f), recv_(recv) {}
    ~NdiLibraryVideoLink() override { f_.recv_destroy(recv_); }
    // Returns nothing for a timeout, for another kind of frame and for a picture that can't be
    // used, so the caller can't tell these apart.
    std::optional<Picture> capture(std::chrono::milliseconds wait) override {
        ndi_abi::VideoFrameV2 frame{};
        // Null for audio and metadata: this link takes only video from the library.
        int type = f_.recv_capture_v2(recv_, &frame, nullptr, nullptr, static_cast<std::uint32_t>(wait.count()));
        if (type != ndi_abi::FRAME_TYPE_VIDEO) return std::nullopt;
        std::optional<Picture> picture;
        // A row must hold at least its visible pixels, for a width of 1920 at least 7680 bytes;
        // this also turns away a negative stride.
        if (frame.p_data && frame.xres > 0 && frame.yres > 0 && frame.line_stride_in_bytes >= frame.xres * 4) {
            picture = Picture{static_cast<std::uint32_t>(frame.xres), static_cast<std::uint32_t>(frame.yres), {}};
            picture->rgba.resize(std::size_t(frame.xres) * frame.yres * 4);
            // Row by row, as the library may pad its rows: at width 1000 and stride 4096, row 2 is
            // read from byte 8192 and written to byte 8000.
            for (int row = 0; row < frame.yres; ++row)
                std::memcpy(picture->rgba.data() + std::size_t(row) * frame.xres * 4,
                            frame.p_data + std::size_t(row) * frame.line_stride_in_bytes, std::size_t(frame.xres) * 4);
        }
        // The frame's memory belongs to the library, so it goes back after the copy, and also when
        // the picture was refused.
        f_.recv_free_video_v2(recv_, &frame);
        return picture;
    }

private:
    const NdiFunctions& f_;
    void* recv_;
};

class NdiLibraryAudioLink : public AudioLink {
public:
    NdiLibraryAudioLink(const NdiFunctions& f, void* recv) : f_(f), recv_(recv) {}
    ~NdiLibraryAudioLink() override { f_.recv_destroy(recv_); }
    // Three outcomes: an error when the connection is lost, an empty value when no sound came in
    // time, else a frame with one plane of samples per channel.
    std::expected<std::optional<AudioFrame>, std::string> capture(std::chrono::milliseconds wait) override {
        ndi_abi::AudioFrameV2 frame{};
        int type = f_.recv_capture_v2(recv_, nullptr, &frame, nullptr, static_cast<std::uint32_t>(wait.count()));
        if (type == ndi_abi::FRAME_TYPE_ERROR) return std::unexpected(std::string("the receiver lost its connection"));
        if (type != ndi_abi::FRAME_TYPE_AUDIO) return std::optional<AudioFrame>{};
        // Negative counts become 0, as they would otherwise turn into huge sizes.
        AudioFrame out{std::max(frame.no_channels, 0), std::max(frame.sample_rate, 0), {}};
        const int samples = std::max(frame.no_samples, 0);
        for (int c = 0; frame.p_data && c < out.channels; ++c) {
            // The stride is in bytes, so the offset is added to a byte pointer: with 1600 samples
            // and a stride of 6400, channel 1 starts 6400 bytes in.
            const auto* plane = reinterpret_cast<const float*>(reinterpret_cast<const std::uint8_t*>(frame.p_data) +
                                                               std::size_t(c) * std::max(frame.channel_stride_in_bytes, 0));
            out.planes.emplace_back(plane, plane + samples);
        }
        // Only now, as the planes above were copied from this memory.
        f_.recv_free_audio_v2(recv_, &frame);
        return std::optional<AudioFrame>(std::move(out));
    }

private:
    const NdiFunctions& f_;
    void* recv_;
};

class NdiLibraryRuntime : public Runtime {
public:
    explicit NdiLibraryRuntime(NdiFunctions f) : f_(f) {}
    std::vector<NdiSource> find_sources(std::chrono::milliseconds duration) override {
        // The first setting includes this machine's own sources, without which a sender on the
        // same computer wouldn't be found.
        ndi_abi::FindCreate settings{true, nullptr, nullptr};
        void* finder = f_.find_create_v2(&settings);
        if (!finder) return {};
        std::vector<NdiSource> found;
        auto deadline = std::chrono::steady_clock::now() + duration;
        while (true) {
            std::uint32_t count = 0;
            const ndi_abi::SourceRecord* list = f_.find_get_current_sources(finder, &count);
            // Each pass replaces the list, so a source that has gone meanwhile isn't in the
            // result.
            found.clear();
            // The strings belong to the finder and are copied before it is destroyed; a null one
            // becomes empty.
            for (std::uint32_t i = 0; list && i < count; ++i)
                found.push_back({list[i].p_ndi_name ? list[i].p_ndi_name : "",
                                 list[i].p_url_address ? list[i].p_url_address : ""});
            auto left = deadline - std::chrono::steady_clock::now();
            // Tested after the read, so even a duration of 0 reads the list once.
            if (left <= std::chrono::steady_clock::duration::zero()) break;
            // The wait may end early when the sources change: after 300 of 800 ms the next pass
            // waits for the remaining 500.
            f_.find_wait_for_sources(finder,
                                     static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        }
        f_.find_destroy(finder);
        return found;
    }
    std::expected<std::unique_ptr<VideoLink>, std::string> open_video(const NdiSource& source) override {
        // An empty address is passed as null, which leaves the library to find the source by its
        // name. The colour format delivers bytes in the order `Picture::rgba` holds them, so
        // `capture` copies without swapping.
        ndi_abi::RecvCreateV3 settings{{source.name.c_str(), source.address.empty() ? nullptr : source.address.c_str()},
                              ndi_abi::COLOR_FORMAT_RGBX_RGBA, ndi_abi::BANDWIDTH_HIGHEST, true, nullptr};
        void* recv = f_.recv_create_v3(&settings);
        if (!recv) return std::unexpected(std::string("the runtime refused to make a receiver"));
        return std::make_unique<NdiLibraryVideoLink>(f_, recv);
    }
    std::expected<std::unique_ptr<AudioLink>, std::string> open_audio(const NdiSource& source) override {
        // The audio-only bandwidth spares this second connection the video stream; the colour
        // format has no effect on the sound.
        ndi_abi::RecvCreateV3 settings{{source.name.c_str(), source.address.empty() ? nullptr : source.address.c_str()},
                                       ndi_abi::COLOR_FORMAT_BGRX_BGRA, ndi_abi::BANDWIDTH_AUDIO_ONLY, true, nullptr};
        void* recv = f_.recv_create_v3(&settings);
        if (!recv) return std::unexpected(std::string("the runtime refused to make a receiver"));
        return std::make_unique<NdiLibraryAudioLink>(f_, recv);
    }

    // A sender that never sends a frame is still announced, under "HOST (name)", until destroyed.
    std::expected<std::shared_ptr<void>, std::string> announce(const std::string& name) override {
        if (!f_.send_create || !f_.send_destroy) return std::unexpected(std::string("the NDI runtime can't send"));
        const ndi_abi::SendCreate settings{name.c_str(), nullptr, false, false};
        void* sender = f_.send_create(&settings);
        if (!sender) return std::unexpected(fmt::format("the NDI runtime refused to announce '{}'", name));
        // Copied out of the table, so unlike the links this handle doesn't need the runtime object
        // to stay alive.
        auto destroy = f_.send_destroy;
        return std::shared_ptr<void>(sender, [destroy](void* handle) { destroy(handle); });
    }

    std::expected<std::unique_ptr<VideoSender>, std::string> open_sender(const std::string& name) override {
        if (!f_.send_create || !f_.send_destroy || !f_.send_send_video_v2)
            return std::unexpected(std::string("the NDI runtime can't send"));
        // Unlike `announce`, this asks the library to clock video and audio, so sending is also
        // held to the frame rate given with each picture.
        const ndi_abi::SendCreate settings{name.c_str(), nullptr, true, true};
        void* sender = f_.send_create(&settings);
        if (!sender) return std::unexpected(fmt::format("the NDI runtime refused to send as '{}'", name));
        return std::make_unique<NdiLibraryVideoSender>(f_, sender);
    }

private:
    // Links and video senders hold a reference to this member.
    NdiFunctions f_;
};

template <class F>
bool bind_ndi_function(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}

// Tries the candidate paths in order. One that can't be opened is passed over, but the first that
// opens decides: if it lacks a function or doesn't start, its reason is returned and the later
// paths aren't tried.
std::expected<std::shared_ptr<Runtime>, std::string> load_ndi_library() {
    auto candidates = candidate_paths(std::getenv("NDI_RUNTIME_DIR_V6"));
    for (const auto& path : candidates) {
        // `RTLD_NOW` resolves the library's functions at once, so an unresolved one fails here and
        // not in the middle of a call; `RTLD_LOCAL` keeps its names from other libraries loaded
        // later.
        void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) continue;
        NdiFunctions f{};
        bool bound = bind_ndi_function(library, "NDIlib_initialize", f.initialize) &&
                     bind_ndi_function(library, "NDIlib_find_create_v2", f.find_create_v2) &&
                     bind_ndi_function(library, "NDIlib_find_destroy", f.find_destroy) &&
                     bind_ndi_function(library, "NDIlib_find_get_current_sources", f.find_get_current_sources) &&
                     bind_ndi_function(library, "NDIlib_find_wait_for_sources", f.find_wait_for_sources) &&
                     bind_ndi_function(library, "NDIlib_recv_create_v3", f.recv_create_v3) &&
                     bind_ndi_function(library, "NDIlib_recv_destroy", f.recv_destroy) &&
                     bind_ndi_function(library, "NDIlib_recv_capture_v2", f.recv_capture_v2) &&
                     bind_ndi_function(library, "NDIlib_recv_free_video_v2", f.recv_free_video_v2) &&
                     bind_ndi_function(library, "NDIlib_recv_free_audio_v2", f.recv_free_audio_v2);
        if (!bound) return std::unexpected(fmt::format("{} lacks a function Korvane needs", path));
        // The results are ignored on purpose: a missing function stays null, and `announce` and
        // `open_sender` test for it.
        bind_ndi_function(library, "NDIlib_send_create", f.send_create);
        bind_ndi_function(library, "NDIlib_send_destroy", f.send_destroy);
        bind_ndi_function(library, "NDIlib_send_send_video_v2", f.send_send_video_v2);
        // Has to succeed before any other function of the library is used.
        if (!f.initialize()) return std::unexpected(fmt::format("{} didn't start (this processor may not be supported)", path));
        diagnostics::log("NDI runtime loaded from " + path);
        return std::make_shared<NdiLibraryRuntime>(f);
    }
    return std::unexpected(fmt::format("libndi.so.6 isn't installed (looked in {} places)", candidates.size()));
}

// Guards the two variables below; the stored outcome counts only once `ndi_searched` is true.
std::mutex ndi_runtime_lock;
bool ndi_searched = false;
std::expected<std::shared_ptr<Runtime>, std::string> ndi_loaded = std::unexpected(std::string());

}  // namespace

// The first call does the loading while holding the lock, so others arriving meanwhile wait for
// the outcome. The result is a copy with its own share of the runtime, which stays alive for its
// holder even if a test installs another.
std::expected<std::shared_ptr<Runtime>, std::string> runtime() {
    std::lock_guard hold(ndi_runtime_lock);
    if (!ndi_searched) {
        // Set whatever the outcome, so a failed search isn't repeated or logged again on each
        // call.
        ndi_searched = true;
        ndi_loaded = load_ndi_library();
        if (!ndi_loaded) diagnostics::log("NDI unavailable: " + ndi_loaded.error());
    }
    return ndi_loaded;
}

void install_runtime_for_tests(std::shared_ptr<Runtime> installed) {
    std::lock_guard hold(ndi_runtime_lock);
    // With null this goes back to false, and the next `runtime()` searches for the library again.
    ndi_searched = installed != nullptr;
    if (installed) ndi_loaded = std::move(installed);
    else ndi_loaded = std::unexpected(std::string());
}

}  // namespace ndi
