/*
 * Turns the frame rings into monitor textures and keeps the feeds behind them asked for. Each
 * frame, feed_upkeep runs first and may return a request; the drawing calls then read the rings
 * into per-index slots and choose a picture, a status text or both. The two halves meet in shared
 * state: the drawing side records when a monitor was drawn and when it stopped, and feed_upkeep
 * uses those times to decide on asking again. new_obs starts all of this over under a new token,
 * and feed_answer closes a request.
 */
#include "app/monitors/monitor_feeds.h"

#include "ndi/ndi_runtime.h"
#include "ndi/program_source.h"
#include "video_feeds/ring_frame.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace app {

using namespace std::chrono_literals;

namespace {

// One index picks the reader, the slot and the texture name alike. 2 and 3 are the portrait rings,
// which have no NDI name and no latency window.
constexpr int PREVIEW_READER = 0, PROGRAM_READER = 1;
constexpr const char* ring_texture_names[] = {"monitor_ring_preview", "monitor_ring_program", "monitor_portrait_a",
                                              "monitor_portrait_b"};
constexpr const char* ndi_texture_names[] = {"monitor_float_preview", "monitor_float_program"};
// Also the time a mapped ring may stay without a first frame before it counts as stopped.
constexpr auto ring_stale_after = 1500ms;
constexpr auto feed_hold = 5s;
// How long a drawn monitor may go without its ring's pictures before its feed is asked for again.
constexpr auto feed_ask_again_after = 5s;

// Clamping comes before the cast because converting an out-of-range double to an integer is
// undefined. Clearing the low bit then rounds odd sides down: 272.34 gives 272, 361 gives 360.
std::uint32_t feed_side(double value) {
    double rounded = std::round(value);  // half away from zero
    auto side = static_cast<std::uint32_t>(std::clamp(rounded, 0.0, 4294967295.0));
    side &= ~1u;
    return side < 18 ? 16 : side;
}

}  // namespace

// An unknown canvas (a side of zero) counts as 16:9 and gives 640x360; 1080x1920 gives 360x640.
// The aspect limits keep the short side at 160 or more.
FeedSize landscape_feed_size(float canvas_width, float canvas_height) {
    double aspect = 16.0 / 9.0;
    if (canvas_width > 0 && canvas_height > 0)
        aspect = std::clamp(static_cast<double>(canvas_width) / canvas_height, 0.25, 4.0);
    if (aspect >= 1) return {640, feed_side(640 / aspect)};
    return {feed_side(640 * aspect), 640};
}

// The token is still empty here, so private_folder_places yields empty paths and nothing is mapped
// until new_obs.
MonitorFeeds::MonitorFeeds(std::unique_ptr<TextureHost> textures, RingPlaces places, std::function<bool()> ndi_present)
    : textures_(std::move(textures)), places_(std::move(places)), ndi_present_(std::move(ndi_present)) {
    if (!ndi_present_) ndi_present_ = [] { return ndi::runtime().has_value(); };
    make_readers();
    latency_lines_ = std::getenv("KORVANE_MOCK_MONITORS") || std::getenv("KORVANE_AUDIO_EXPANDED");
    // The fallback pictures' sound would double the monitor audio: they stay silent.
    preview_ndi_.set_muted(true);
    program_ndi_.set_muted(true);
}

// Replaces the readers whole, so last_seen, last_frame_at and any hold of the earlier rings go
// with them.
void MonitorFeeds::make_readers() {
    auto paths = places_ ? places_(ring_token_) : std::array<std::string, 4>{};
    for (std::size_t i = 0; i < readers_.size(); ++i) readers_[i] = shm_ring::RingReader(std::move(paths[i]));
}

// The token must change before make_readers, which builds the paths from it. Clearing
// last_request_ makes the next feed_upkeep that may ask do so, whatever the size.
void MonitorFeeds::new_obs() {
    // This process and its count of connections: no other OBS of this user has these names.
    ring_token_ = fmt::format("{}x{}", ::getpid(), ++obs_connections_);
    for (auto& slot : slots_) {
        drop(slot);
        slot.waiting_since.reset();
        slot.stopped_since.reset();
    }
    make_readers();
    last_request_.reset();
    awaiting_answer_ = false;
    feeds_started_ = false;
}

// The textures go back while textures_ is still alive; members are destroyed only after this body.
MonitorFeeds::~MonitorFeeds() {
    for (auto& slot : slots_) drop(slot);
}

RingPlaces MonitorFeeds::private_folder_places() {
    return [](const std::string& token) {
        std::array<std::string, 4> paths;
        if (token.empty()) return paths;
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (auto path = shm_ring::ring_path(shm_ring::FEED_NAMES[i], token)) paths[i] = std::move(*path);
        return paths;
    };
}

// Example: stopped at 0 s and still drawn at 5 s counts; a monitor last drawn at 2 s doesn't,
// since at 5 s its drawing is 3 s old.
bool MonitorFeeds::feeds_stopped(Clock::time_point now) const {
    for (int index : {PREVIEW_READER, PROGRAM_READER}) {
        const Slot& slot = slots_[index];
        // Only a monitor on the screen counts: one not drawn takes no frames from its ring.
        if (slot.stopped_since && now - *slot.stopped_since >= feed_ask_again_after && slot.drawn_at &&
            now - *slot.drawn_at < 1s)
            return true;
    }
    return false;
}

std::optional<obs::VideoFeedAsk> MonitorFeeds::feed_upkeep(const FeedUpkeepInput& input, Clock::time_point now) {
    std::optional<obs::VideoFeedAsk> ask;
    FeedSize size = landscape_feed_size(input.canvas_width, input.canvas_height);
    bool portrait = input.canvas_width > input.canvas_height && input.tall_monitor_open;
    // Kept for monitor_feed, which isn't given the connection state.
    obs_connected_ = input.obs_connected;
    // Feeds that started and then stopped while OBS stays connected (a feed OBS ended, rings
    // another OBS removed) are asked for again, once their last request is answered.
    if (last_request_ && input.obs_connected && !input.video_switch_pending && !awaiting_answer_ && feeds_started_ &&
        asked_at_ && now - *asked_at_ >= feed_ask_again_after && feeds_stopped(now))
        last_request_.reset();
    // A changed size or portrait flag is asked for at once, even with an answer outstanding. A
    // refused request stays recorded here, so it isn't repeated every frame.
    bool same = last_request_ && last_request_->size == size && last_request_->portrait == portrait;
    if (!same && input.obs_connected && !input.video_switch_pending) {
        // Unmapping and holding keeps a ring of the previous request off the screen while the new
        // one starts. The hold ends with a successful answer or after 5 s.
        auto hold = [&](shm_ring::RingReader& reader) {
            reader.drop_mapping();
            reader.hold_until = now + feed_hold;
        };
        // When only the portrait flag changed, the landscape rings stay mapped and their pictures
        // go on without a break.
        if (!last_request_ || !(last_request_->size == size)) {
            hold(readers_[PREVIEW_READER]);
            hold(readers_[PROGRAM_READER]);
        }
        hold(readers_[2]);
        hold(readers_[3]);
        ask = obs::VideoFeedAsk{.width = size.width, .height = size.height, .portrait = portrait,
                                .portrait_width = portrait_feed_size.width, .portrait_height = portrait_feed_size.height,
                                .ring_token = ring_token_};
        last_request_ = LastRequest{size, portrait};
        awaiting_answer_ = true;
        asked_at_ = now;
        // The stop times start over, so a feed gets its full 5 s again before it can count as
        // stopped.
        for (auto& slot : slots_) slot.stopped_since.reset();
        last_ask_ = ask;
        ++requests_sent_;
    }
    // OBS's NDI outputs stand in while the preview ring isn't there, on a machine that has NDI.
    if (!readers_[PREVIEW_READER].mapped() && ndi_present_()) {
        auto sources = finder_.sources();
        // A receiver that has a source keeps it; the search is only for the one still without.
        if (!preview_ndi_.has_source())
            if (auto source = ndi::find_preview_source(sources)) preview_ndi_.connect(*source);
        if (!program_ndi_.has_source())
            if (auto source = ndi::find_program_source(sources)) program_ndi_.connect(*source);
        bool missing = !preview_ndi_.has_source() || !program_ndi_.has_source();
        // Discovery waits for local_network_asked and starts at most about every 3 s. What it
        // finds is picked up by a later call.
        if (missing && input.local_network_asked && !finder_.running() &&
            (!last_discovery_ || now - *last_discovery_ > 3s)) {
            finder_.start();
            last_discovery_ = now;
        }
    }
    return ask;
}

// After a failure the holds run out by themselves and feeds_started_ stays false, which blocks the
// automatic asking again.
void MonitorFeeds::feed_answer(bool started) {
    awaiting_answer_ = false;
    feeds_started_ = started;
    if (!started) return;
    for (auto& reader : readers_) reader.hold_until.reset();
}

void MonitorFeeds::show_picture(Slot& slot, const char* name, std::uint32_t width, std::uint32_t height,
                               const std::uint8_t* rgba) {
    // A texture is updated only at the size it was made with; another size means release and
    // create. If create returns null the slot stays empty and the next picture tries again.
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

// May be called on an empty slot, so callers drop without checking.
void MonitorFeeds::drop(Slot& slot) {
    if (slot.texture) textures_->release(*slot.texture);
    slot.texture.reset();
    slot.width = slot.height = 0;
}

// False until a first frame has come.
bool MonitorFeeds::fresh(const shm_ring::RingReader& reader, Clock::time_point now) {
    return reader.last_frame_at && now - *reader.last_frame_at < ring_stale_after;
}

// Takes a new frame, if any, into the slot; true when one came.
bool MonitorFeeds::take_ring_frame(int index, Slot& slot, const char* name, Clock::time_point now) {
    auto& reader = readers_[index];
    auto frame = reader.read_latest(reader.last_seen, now);
    if (!frame) return false;
    // Noted before the conversion: a frame to_rgba can't turn into a picture still counts as seen
    // and fresh, and the slot keeps its earlier texture.
    reader.last_seen = frame->frames_written;
    reader.last_frame_at = now;
    // latency_ has entries for the two landscape rings only.
    if (index < 2) latency_window(index, *frame, now);
    if (video_feeds::to_rgba(*frame, rgba_)) show_picture(slot, name, rgba_.width, rgba_.height, rgba_.pixels.data());
    return true;
}

void MonitorFeeds::latency_window(int bus, const shm_ring::Frame& frame, Clock::time_point now) {
    if (!latency_lines_) return;
    std::uint64_t wall = shm_ring::timestamp_now();
    // Timestamps count 10000 to the millisecond, so a difference of 250000 is 25 ms. A frame
    // stamped ahead of the clock gives 0 instead of an unsigned wraparound.
    double ms = wall > frame.timestamp ? static_cast<double>(wall - frame.timestamp) / 10000.0 : 0.0;
    auto& window = latency_[bus];
    if (!window.start) {
        window = {now, ms, ms};
    } else {
        window.min_ms = std::min(window.min_ms, ms);
        window.max_ms = std::max(window.max_ms, ms);
    }
    // The line is written by the first frame more than a second after the window opened; the frame
    // after it opens the next window.
    if (std::chrono::duration<float>(now - *window.start).count() > 1.0f) {
        std::fputs(fmt::format("ring {}: {}x{} latency min={:.2f}ms max={:.2f}ms\n", bus == PROGRAM_READER ? "program" : "preview",
                               frame.width, frame.height, window.min_ms, window.max_ms)
                       .c_str(),
                   stderr);
        window.start.reset();
    }
}

// The cases go by precedence: video switch, hold, mapped ring, then without a ring either a status
// text or NDI. drawn_at is set ahead of them all, because feeds_stopped ignores monitors not drawn
// lately.
MonitorFeed MonitorFeeds::monitor_feed(MonitorBus which, bool video_switch_pending, bool start_failed,
                                      Clock::time_point now) {
    const int index = which == MonitorBus::Program ? PROGRAM_READER : PREVIEW_READER;
    Slot& slot = slots_[index];
    auto& reader = readers_[index];
    slot.drawn_at = now;
    auto stopped = [&] {
        // Only the first stopped frame sets the time; renewing it each frame would keep the 5 s
        // from ever passing.
        if (!slot.stopped_since) slot.stopped_since = now;
        return MonitorFeed{std::nullopt, start_failed ? monitor_texts::start_failed : monitor_texts::stopped};
    };
    if (video_switch_pending) {
        drop(slot);
        slot.stopped_since.reset();
        return {std::nullopt, monitor_texts::switching};
    }
    if (reader.hold_until && now < *reader.hold_until) {
        drop(slot);
        slot.waiting_since.reset();
        slot.stopped_since.reset();
        return {std::nullopt, monitor_texts::starting};
    }
    take_ring_frame(index, slot, ring_texture_names[index], now);
    if (reader.mapped()) {
        if (fresh(reader, now)) {
            slot.waiting_since.reset();
            slot.stopped_since.reset();
            return {slot.texture, ""};
        }
        // A ring just made has no frame yet: that is a start, not a stop.
        if (reader.last_seen == 0) {
            // A ring mapped at 0 s that stays without frames reads as starting until 1.5 s and as
            // stopped from then on. waiting_since is kept, so the text doesn't flip back.
            if (!slot.waiting_since) slot.waiting_since = now;
            if (now - *slot.waiting_since < ring_stale_after) return {std::nullopt, monitor_texts::starting};
        }
        drop(slot);
        return stopped();
    }
    slot.waiting_since.reset();
    // Without NDI the ring is the only picture there is: the monitor says how its feed is doing.
    if (!ndi_present_()) {
        drop(slot);
        // Time without a connection isn't counted as a stopped feed.
        if (!obs_connected_) {
            slot.stopped_since.reset();
            return {std::nullopt, monitor_texts::waiting_for_obs};
        }
        if (awaiting_answer_ || !last_request_) return {std::nullopt, monitor_texts::starting};
        return stopped();
    }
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
    // With no new picture this frame, the slot's earlier texture is shown again, possibly beside a
    // status text.
    return {slot.texture, status};
}

// Index 1 reads slot 3, anything else slot 2. There is no status text and no NDI fallback here:
// without a fresh ring picture the result is empty.
std::optional<void*> MonitorFeeds::portrait_monitor(int index, Clock::time_point now) {
    const int at = 2 + (index == 1 ? 1 : 0);
    auto& reader = readers_[at];
    if (reader.hold_until && now < *reader.hold_until) return std::nullopt;
    take_ring_frame(at, slots_[at], ring_texture_names[at], now);
    if (reader.mapped() && fresh(reader, now)) return slots_[at].texture;
    drop(slots_[at]);
    return std::nullopt;
}

}  // namespace app
