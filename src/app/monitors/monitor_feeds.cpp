#include "app/monitors/monitor_feeds.h"

#include "ndi/program_source.h"
#include "video_feeds/ring_frame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

using namespace std::chrono_literals;

namespace {

constexpr int PREVIEW_READER = 0, PROGRAM_READER = 1;
constexpr const char* ring_texture_names[] = {"monitor_ring_preview", "monitor_ring_program", "monitor_portrait_a",
                                              "monitor_portrait_b"};
constexpr const char* ndi_texture_names[] = {"monitor_float_preview", "monitor_float_program"};
constexpr auto ring_stale_after = 1500ms;
constexpr auto feed_hold = 5s;

std::uint32_t feed_side(double value) {
    double rounded = std::round(value);  // half away from zero
    auto side = static_cast<std::uint32_t>(std::clamp(rounded, 0.0, 4294967295.0));
    side &= ~1u;
    return side < 18 ? 16 : side;
}

}  // namespace

FeedSize landscape_feed_size(float canvas_width, float canvas_height) {
    double aspect = 16.0 / 9.0;
    if (canvas_width > 0 && canvas_height > 0)
        aspect = std::clamp(static_cast<double>(canvas_width) / canvas_height, 0.25, 4.0);
    if (aspect >= 1) return {640, feed_side(640 / aspect)};
    return {feed_side(640 * aspect), 640};
}

MonitorDesk::MonitorDesk(std::unique_ptr<TextureHost> textures, std::array<shm_ring::RingReader, 4> readers)
    : textures_(std::move(textures)), readers_(std::move(readers)) {
    latency_lines_ = std::getenv("KORVANE_MOCK_MONITORS") || std::getenv("KORVANE_AUDIO_EXPANDED");
    // The fallback pictures' sound would double the monitor audio: they stay silent.
    preview_ndi_.set_muted(true);
    program_ndi_.set_muted(true);
}

void MonitorDesk::monitor_audio_upkeep(const std::optional<std::string>& device, Clock::time_point now) {
    if (monitor_audio_.running()) return;
    if (monitor_audio_started_ && now - *monitor_audio_started_ < std::chrono::seconds(3)) return;
    monitor_audio_started_ = now;
    monitor_audio_.start(device);
}

MonitorDesk::~MonitorDesk() {
    for (auto& slot : slots_) drop(slot);
}

std::array<shm_ring::RingReader, 4> MonitorDesk::private_folder_readers() {
    return {shm_ring::RingReader::for_feed("preview"), shm_ring::RingReader::for_feed("program"),
            shm_ring::RingReader::for_feed("portrait_a"), shm_ring::RingReader::for_feed("portrait_b")};
}

std::optional<obs::VideoFeedAsk> MonitorDesk::feed_upkeep(const FeedUpkeepInput& input, Clock::time_point now) {
    std::optional<obs::VideoFeedAsk> ask;
    FeedSize size = landscape_feed_size(input.canvas_width, input.canvas_height);
    bool portrait = input.canvas_width > input.canvas_height && input.tall_monitor_open;
    bool same = last_request_ && last_request_->size == size && last_request_->portrait == portrait;
    if (!same && input.obs_connected && !input.video_switch_pending) {
        auto hold = [&](shm_ring::RingReader& reader) {
            reader.drop_mapping();
            reader.hold_until = now + feed_hold;
        };
        if (!last_request_ || !(last_request_->size == size)) {
            hold(readers_[PREVIEW_READER]);
            hold(readers_[PROGRAM_READER]);
        }
        hold(readers_[2]);
        hold(readers_[3]);
        ask = obs::VideoFeedAsk{.width = size.width, .height = size.height, .portrait = portrait,
                                .portrait_width = portrait_feed_size.width, .portrait_height = portrait_feed_size.height};
        last_request_ = LastRequest{size, portrait};
        last_ask_ = ask;
        ++requests_sent_;
    }
    // OBS's NDI outputs stand in while the preview ring isn't there.
    if (!readers_[PREVIEW_READER].mapped()) {
        auto sources = finder_.sources();
        if (!preview_ndi_.has_source())
            if (auto source = ndi::find_preview_source(sources)) preview_ndi_.connect(*source);
        if (!program_ndi_.has_source())
            if (auto source = ndi::find_program_source(sources)) program_ndi_.connect(*source);
        bool missing = !preview_ndi_.has_source() || !program_ndi_.has_source();
        if (missing && input.local_network_asked && !finder_.running() &&
            (!last_discovery_ || now - *last_discovery_ > 3s)) {
            finder_.start();
            last_discovery_ = now;
        }
    }
    return ask;
}

void MonitorDesk::feed_answer(bool started) {
    if (!started) return;
    for (auto& reader : readers_) reader.hold_until.reset();
}

void MonitorDesk::show_picture(Slot& slot, const char* name, std::uint32_t width, std::uint32_t height,
                               const std::uint8_t* rgba) {
    if (slot.texture && (slot.width != width || slot.height != height)) drop(slot);
    if (slot.texture) {
        textures_->update(*slot.texture, width, height, rgba);
        return;
    }
    if (void* made = textures_->create(name, width, height, rgba)) {
        slot.texture = made;
        slot.width = width;
        slot.height = height;
    }
}

void MonitorDesk::drop(Slot& slot) {
    if (slot.texture) textures_->release(*slot.texture);
    slot.texture.reset();
    slot.width = slot.height = 0;
}

bool MonitorDesk::fresh(const shm_ring::RingReader& reader, Clock::time_point now) {
    return reader.last_frame_at && now - *reader.last_frame_at < ring_stale_after;
}

// Takes a new frame, if any, into the slot; true when one came.
bool MonitorDesk::take_ring_frame(int index, Slot& slot, const char* name, Clock::time_point now) {
    auto& reader = readers_[index];
    auto frame = reader.read_latest(reader.last_seen, now);
    if (!frame) return false;
    reader.last_seen = frame->frames_written;
    reader.last_frame_at = now;
    if (index < 2) latency_window(index, *frame, now);
    if (video_feeds::to_rgba(*frame, rgba_)) show_picture(slot, name, rgba_.width, rgba_.height, rgba_.pixels.data());
    return true;
}

void MonitorDesk::latency_window(int bus, const shm_ring::Frame& frame, Clock::time_point now) {
    if (!latency_lines_) return;
    std::uint64_t wall = shm_ring::timestamp_now();
    double ms = wall > frame.timestamp ? static_cast<double>(wall - frame.timestamp) / 10000.0 : 0.0;
    auto& window = latency_[bus];
    if (!window.start) {
        window = {now, ms, ms};
    } else {
        window.min_ms = std::min(window.min_ms, ms);
        window.max_ms = std::max(window.max_ms, ms);
    }
    if (std::chrono::duration<float>(now - *window.start).count() > 1.0f) {
        std::fputs(fmt::format("ring {}: {}x{} latency min={:.2f}ms max={:.2f}ms\n", bus == PROGRAM_READER ? "program" : "preview",
                               frame.width, frame.height, window.min_ms, window.max_ms)
                       .c_str(),
                   stderr);
        window.start.reset();
    }
}

MonitorFeed MonitorDesk::monitor_feed(MonitorBus which, bool video_switch_pending, bool start_failed,
                                      Clock::time_point now) {
    const int index = which == MonitorBus::Program ? PROGRAM_READER : PREVIEW_READER;
    Slot& slot = slots_[index];
    auto& reader = readers_[index];
    if (video_switch_pending) {
        drop(slot);
        return {std::nullopt, monitor_texts::switching};
    }
    if (reader.hold_until && now < *reader.hold_until) {
        drop(slot);
        slot.waiting_since.reset();
        return {std::nullopt, monitor_texts::starting};
    }
    take_ring_frame(index, slot, ring_texture_names[index], now);
    if (reader.mapped()) {
        if (fresh(reader, now)) {
            slot.waiting_since.reset();
            return {slot.texture, ""};
        }
        // A ring just made has no frame yet: that is a start, not a stop.
        if (reader.last_seen == 0) {
            if (!slot.waiting_since) slot.waiting_since = now;
            if (now - *slot.waiting_since < ring_stale_after) return {std::nullopt, monitor_texts::starting};
        }
        drop(slot);
        return {std::nullopt, start_failed ? monitor_texts::start_failed : monitor_texts::stopped};
    }
    slot.waiting_since.reset();
    // No ring: OBS's NDI output, when one was found.
    auto& receiver = video_receiver(which);
    std::string status;
    auto state = receiver.feed_state(now);
    switch (state) {
        case ndi::NdiFeedState::NoSource: status = monitor_texts::waiting_for_ndi; break;
        case ndi::NdiFeedState::Connecting: status = monitor_texts::connecting; break;
        case ndi::NdiFeedState::Live: break;
        case ndi::NdiFeedState::SignalLost:
            status = monitor_texts::signal_lost;
            drop(slot);
            break;
    }
    // A lost signal's last picture stays away: a frozen frame would pass for a live one.
    if (auto picture = state == ndi::NdiFeedState::SignalLost ? std::nullopt : receiver.latest_frame();
        picture && !picture->rgba.empty())
        show_picture(slot, ndi_texture_names[index], picture->width, picture->height, picture->rgba.data());
    return {slot.texture, status};
}

std::optional<void*> MonitorDesk::portrait_monitor(int index, Clock::time_point now) {
    const int at = 2 + (index == 1 ? 1 : 0);
    auto& reader = readers_[at];
    if (reader.hold_until && now < *reader.hold_until) return std::nullopt;
    take_ring_frame(at, slots_[at], ring_texture_names[at], now);
    if (reader.mapped() && fresh(reader, now)) return slots_[at].texture;
    drop(slots_[at]);
    return std::nullopt;
}

}  // namespace app
