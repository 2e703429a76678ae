#pragma once
// The monitors' pictures: the plugin's frame rings made into textures once per drawn frame,
// the feed requests that keep the rings at the size the monitors need, and OBS's NDI outputs
// as the fallback picture while there is no ring. Main thread only.
#include "app/desk_hooks/monitor_port.h"
#include "app/monitors/monitor_audio_retry.h"
#include "app/monitors/monitor_ptz.h"
#include "ui/texture_host.h"
#include "ndi/monitor_audio.h"
#include "ndi/ndi_finder.h"
#include "ndi/ndi_receiver.h"
#include "obs/feed_request.h"
#include "video_feeds/ring_frame.h"
#include "video_feeds/shm_ring.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct MonitorFeed {
    std::optional<void*> texture;
    std::string status;  // shown centred over the monitor; empty with a live picture
};

namespace monitor_texts {
inline constexpr const char* switching = "Switching OBS's video…";
inline constexpr const char* starting = "Starting…";
inline constexpr const char* start_failed = "The feed couldn't start: see the log";
inline constexpr const char* stopped = "Feed stopped — is OBS still running?";
inline constexpr const char* waiting_for_ndi = "Waiting for OBS's NDI output…";
inline constexpr const char* waiting_for_obs = "Waiting for OBS…";
inline constexpr const char* ndi_main_off = "OBS's NDI main output is off: turn it on in OBS's Tools › NDI Output Settings";
inline constexpr const char* ndi_preview_off =
    "OBS's NDI preview output is off: turn it on in OBS's Tools › NDI Output Settings";
inline constexpr const char* connecting = "Connecting…";
inline constexpr const char* signal_lost = "⚠ Signal lost";
}  // namespace monitor_texts

struct FeedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const FeedSize&) const = default;
};
// The landscape feeds' size for the OBS canvas: long side 640, even sides, at least 16.
FeedSize landscape_feed_size(float canvas_width, float canvas_height);
inline constexpr FeedSize portrait_feed_size{480, 854};

// What the feed upkeep reads of the App each frame.
struct FeedUpkeepInput {
    float canvas_width = 1920;
    float canvas_height = 1080;
    bool tall_monitor_open = false;
    bool obs_connected = false;
    bool video_switch_pending = false;
    bool local_network_asked = false;
};

// Where the rings of one OBS lie, given the token of its ring names: the paths in the order
// preview, program, portrait_a, portrait_b (an empty path is never mapped).
using RingPlaces = std::function<std::array<std::string, 4>(const std::string& token)>;

class MonitorFeeds {
public:
    using Clock = shm_ring::RingReader::Clock;
    // `ndi_present` tells whether this machine has an NDI runtime, the only road to OBS's own
    // NDI outputs (none: the runtime is looked for).
    MonitorFeeds(std::unique_ptr<TextureHost> textures, RingPlaces places, std::function<bool()> ndi_present = {});
    // The private folder's rings of the OBS a token names; nothing without a token.
    static RingPlaces private_folder_places();
    ~MonitorFeeds();

    // Once per frame before the monitors are drawn; the request to send now, when one is due.
    std::optional<obs::VideoFeedAsk> feed_upkeep(const FeedUpkeepInput& input, Clock::time_point now);
    // The plugin's answer to a feed request: success ends the readers' hold.
    void feed_answer(bool started);
    // Forgets the last request, so the next upkeep that may ask (connected, OBS's video not
    // switching) asks for the feeds again even at the same size: a video change stops them.
    void restart_feeds() { last_request_.reset(); }
    // A connection to an OBS (a new one, a relaunched one, or the same one again): its feeds
    // get ring files under a token of their own and are asked for at the next upkeep.
    void new_obs();
    const std::string& ring_token() const { return ring_token_; }
    MonitorFeed monitor_feed(MonitorBus which, bool video_switch_pending, bool start_failed, Clock::time_point now);
    // Index 0 "portrait_a", 1 "portrait_b".
    std::optional<void*> portrait_monitor(int index, Clock::time_point now);

    shm_ring::RingReader& reader(int index) { return readers_[index]; }
    const shm_ring::RingReader& reader(int index) const { return readers_[index]; }
    ndi::NdiReceiver& video_receiver(MonitorBus which) { return which == MonitorBus::Program ? program_ndi_ : preview_ndi_; }
    ndi::NdiFinder& finder() { return finder_; }
    const ndi::NdiFinder& finder() const { return finder_; }
    // The monitor speaker, started again at most every 3 s while it isn't running, on `device`
    // (none: the default output), by a worker of its own. It stays muted until the audio
    // monitoring turns it on.
    void monitor_audio_upkeep(const std::optional<std::string>& device) { monitor_audio_.keep_running(device); }
    ndi::MonitorAudio& monitor_audio() { return monitor_audio_.audio(); }
    const ndi::MonitorAudio& monitor_audio() const { return monitor_audio_.audio(); }
    TextureHost& textures() { return *textures_; }
    const TextureHost& textures() const { return *textures_; }
    // Feed requests handed out so far, and the last one.
    std::uint64_t requests_sent() const { return requests_sent_; }
    const std::optional<obs::VideoFeedAsk>& last_ask() const { return last_ask_; }

    // The monitors area's own state: whose portrait the 9:16 monitor shows in Show (0 Preview,
    // 1 Program), the Preview picture's rectangle of the last pass (x, y, width, height), and
    // since when OBS has been streaming and recording as the badges count it, and whether the
    // stream is reconnecting and the recording paused, as OBS's events last said.
    int portrait_bus = 0;
    bool portrait_parts_open = false;
    std::optional<std::array<float, 4>> preview_picture_rect;
    std::optional<std::array<float, 4>> portrait_pane_rect;  // the 9:16 monitor this frame (x0, y0, x1, y1)
    std::optional<Clock::time_point> streaming_since, recording_since;
    bool stream_reconnecting = false, recording_paused = false;
    MonitorPtz ptz;

    // The Program and Preview audio receivers on OBS's own NDI outputs, on the monitor output
    // device; each one's level in dB while sound comes.
    struct BusReceiverLevels {
        std::optional<float> program, preview;
    };
    BusReceiverLevels bus_receivers(const std::optional<std::string>& device, bool local_network_asked,
                                    Clock::time_point now);
    ndi::NdiReceiver& audio_receiver(MonitorBus which) {
        return which == MonitorBus::Program ? program_audio_ : preview_audio_;
    }
    const ndi::NdiReceiver& audio_receiver(MonitorBus which) const {
        return which == MonitorBus::Program ? program_audio_ : preview_audio_;
    }

private:
    struct Slot {
        std::optional<void*> texture;
        std::uint32_t width = 0, height = 0;
        // When the ring was first seen mapped without a frame taken from it yet.
        std::optional<Clock::time_point> waiting_since;
        // Since when the monitor, drawn, has had no picture from its ring, and when it was
        // last drawn: a feed that stopped while OBS is connected is asked for again.
        std::optional<Clock::time_point> stopped_since;
        std::optional<Clock::time_point> drawn_at;
    };
    void make_readers();
    bool feeds_stopped(Clock::time_point now) const;
    void show_picture(Slot& slot, const char* name, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba);
    void drop(Slot& slot);
    bool take_ring_frame(int reader_index, Slot& slot, const char* name, Clock::time_point now);
    static bool fresh(const shm_ring::RingReader& reader, Clock::time_point now);
    void latency_window(int bus, const shm_ring::Frame& frame, Clock::time_point now);

    std::unique_ptr<TextureHost> textures_;
    RingPlaces places_;
    std::function<bool()> ndi_present_;
    std::string ring_token_;
    std::uint64_t obs_connections_ = 0;
    std::array<shm_ring::RingReader, 4> readers_;
    video_feeds::RgbaImage rgba_;  // each ring frame's picture, its buffer reused frame to frame
    std::array<Slot, 4> slots_;  // by reader index
    struct LastRequest {
        FeedSize size;
        bool portrait = false;
    };
    std::optional<LastRequest> last_request_;
    // The last request's answer is still to come; it was a success; when it went out.
    bool awaiting_answer_ = false;
    bool feeds_started_ = false;
    std::optional<Clock::time_point> asked_at_;
    bool obs_connected_ = false;
    std::uint64_t requests_sent_ = 0;
    std::optional<obs::VideoFeedAsk> last_ask_;
    ndi::NdiFinder finder_;
    ndi::NdiReceiver preview_ndi_;
    ndi::NdiReceiver program_ndi_;
    std::optional<Clock::time_point> last_discovery_;
    ndi::NdiReceiver preview_audio_;
    ndi::NdiReceiver program_audio_;
    std::optional<Clock::time_point> bus_discovery_;
    MonitorAudioRetry monitor_audio_;
    bool latency_lines_ = false;
    struct Latency {
        std::optional<Clock::time_point> start;
        double min_ms = 0, max_ms = 0;
    };
    std::array<Latency, 2> latency_;
};

}  // namespace app
