/*
 * Asks OBS for screenshots, takes the picture out of the reply and sends it on as an event. The
 * commands at the end start a task through one_shot; the task asks over the connection, hands
 * decoding to the blocking pool and sends the event once that is done. Camera stills fetch their
 * bytes through camera_still_bytes, the others through still_bytes or, for a list of sources, in
 * paced batches. A round of such batches also keeps a flag and a counter, so callers can see that
 * it is still running.
 */
#include "obs/stills.h"

#include "base/base64.h"
#include "obs/obs_runtime.h"
#include "obs/one_shot.h"
#include "obs/run_blocking.h"
#include "obs/stand_in_stills.h"
#include "obs/still_decoding.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <chrono>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

std::optional<std::vector<std::uint8_t>> screenshot_bytes(const json& reply) {
    auto it = reply.find("imageData");
    if (it == reply.end() || !it->is_string()) return std::nullopt;
    const auto& data = it->get_ref<const std::string&>();
    // A text without a comma is refused, not tried as bare Base64. What stands before the comma
    // isn't looked at: the decoder tells the format from the bytes.
    auto comma = data.find(',');
    if (comma == std::string::npos) return std::nullopt;
    return base64::decode(std::string_view(data).substr(comma + 1));
}

json still_request(const StillAsk& ask) {
    json data = {{"sourceName", ask.source}, {"imageFormat", ask.format}};
    // Unset options are left out of the request rather than sent as null, so OBS applies its own
    // defaults.
    if (ask.width) data["imageWidth"] = *ask.width;
    if (ask.quality) data["imageCompressionQuality"] = *ask.quality;
    return data;
}

asio::awaitable<std::optional<std::vector<std::uint8_t>>> still_bytes(obsws::Client& client, StillAsk ask) {
    auto reply = co_await client.call("GetSourceScreenshot", still_request(ask));
    if (!reply) co_return std::nullopt;
    co_return screenshot_bytes(*reply);
}

asio::awaitable<std::optional<StillPicture>> take_still(obsws::Client& client, asio::any_io_executor blocking,
                                                        StillAsk ask) {
    auto bytes = co_await still_bytes(client, std::move(ask));
    if (!bytes) co_return std::nullopt;
    // The closure owns the encoded bytes, so the job doesn't depend on this coroutine's locals.
    // The lambda is const, so the decoder gets a copy of them.
    auto decode = [encoded = std::move(*bytes)] { return decode_still_rgba(encoded); };
    auto decoded = co_await run_blocking(blocking, decode);
    // Two layers can be empty: the outer one when the job gave no result, the inner one when the
    // bytes were no acceptable picture.
    if (!decoded || !*decoded) co_return std::nullopt;
    co_return std::move(**decoded);
}

// Tile 0 is "__korvane_live_guest_1".
std::string live_tile_input(std::uint64_t tile) { return fmt::format("__korvane_live_guest_{}", tile + 1); }

namespace {

// Takes the still and, when there is one, sends the report `report` makes of it.
template <class Report>
asio::awaitable<void> send_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking, StillAsk ask,
                                 Report report) {
    // take_still works on a plain reference; the ClientRef parameter stays in this coroutine's
    // frame for as long as it waits.
    auto picture = co_await take_still(*client, blocking, std::move(ask));
    if (picture) events.send(report(std::move(*picture)));
}

}  // namespace

asio::awaitable<void> live_tile_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                      std::uint64_t tile) {
    // Not a coroutine itself: it hands back send_still's. That one takes its arguments by value,
    // so nothing here has to outlive the return.
    return send_still(client, events, blocking, {live_tile_input(tile), "jpg", 320, 75},
                      [tile](StillPicture p) { return ui_event::LiveTileStill{tile, std::move(p)}; });
}

asio::awaitable<void> green_room_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking) {
    return send_still(client, events, blocking, {green_room_input, "jpg", 480, 80},
                      [](StillPicture p) { return ui_event::GreenRoomStill{std::move(p)}; });
}

asio::awaitable<void> guest_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                  std::string input) {
    // `input` is copied twice, once into the ask and once into the report, because the event names
    // the guest after the ask has been moved away.
    return send_still(client, events, blocking, {input, "jpg", 640, 80},
                      [input](StillPicture p) { return ui_event::GuestStill{input, std::move(p)}; });
}

asio::awaitable<void> ptz_aim_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                    std::string source, std::array<std::uint64_t, 2> key, std::uint8_t tag) {
    StillAsk ask{source, "png", 1280, std::nullopt};
    // The PNG goes out still encoded, so no decoding job is started here. Without bytes no event
    // is sent, and the caller's key and tag don't come back.
    if (auto png = co_await camera_still_bytes(*client, blocking, std::move(ask)))
        events.send(ui_event::PtzSnapshot{std::move(*png), key, tag});
}

asio::awaitable<void> ptz_focus_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                      std::string source) {
    StillAsk ask{source, "jpg", 1280, 92};
    // take_still can't serve here: it asks through still_bytes, which skips the cut of a simulated
    // camera's picture that camera_still_bytes makes.
    auto bytes = co_await camera_still_bytes(*client, blocking, std::move(ask));
    if (!bytes) co_return;
    auto decode = [encoded = std::move(*bytes)] { return decode_still_rgba(encoded); };
    auto decoded = co_await run_blocking(blocking, decode);
    if (decoded && *decoded) events.send(ui_event::PtzFocusStill{source, std::move(**decoded)});
}

asio::awaitable<void> ptz_settle_still(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                       std::string source) {
    // Built without a picture first, so a failed request and a failed decode both fall through to
    // the one send at the end. A caller waiting for this frame thus hears of a failure too.
    ui_event::PtzSnapshotPng frame{source, std::nullopt};
    StillAsk ask{source, "png", 160, std::nullopt};
    if (auto bytes = co_await camera_still_bytes(*client, blocking, std::move(ask))) {
        // A 160 × 90 still becomes a 40 × 22 grey picture.
        auto decode = [encoded = std::move(*bytes)] { return decode_still_gray_quarter(encoded); };
        auto decoded = co_await run_blocking(blocking, decode);
        if (decoded && *decoded) frame.picture = std::move(**decoded);
    }
    events.send(std::move(frame));
}

namespace {

using EncodedStills = std::vector<std::pair<SourceStillWanted, std::vector<std::uint8_t>>>;

// Runs on the blocking pool and empties the byte vectors it is given. Bytes that don't decode are
// left out, so the result can be shorter than the input; each still carries its own source name
// and needs no matching by index.
std::vector<ui_event::SourceStill> decoded_stills(EncodedStills& encoded) {
    std::vector<ui_event::SourceStill> stills;
    for (auto& [wanted, bytes] : encoded)
        if (auto still = source_still_of(wanted.source, wanted.full_size, std::move(bytes))) stills.push_back(std::move(*still));
    return stills;
}

}  // namespace

asio::awaitable<void> capture_source_stills(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                            std::vector<SourceStillWanted> sources) {
    // A batch at a time: one message each way and one decoding job for a batch, where a request
    // a still cost the connection's thread a wake-up and a read for every picture. OBS runs a
    // batch's members one after another, so a large batch never holds more than one of its
    // request threads, and a small still's answer is a few kilobytes.
    // OBS draws each still beside the picture it puts on air, and the window takes each one in:
    // batches start at most `still_batch_interval` apart, however large the show.
    auto next_batch_at = std::chrono::steady_clock::now();
    for (std::size_t first = 0; first < sources.size(); first += stills_per_batch) {
        // No wait before the first batch, as its time is already due.
        if (const auto wait = next_batch_at - std::chrono::steady_clock::now(); wait.count() > 0) co_await sleep_for(wait);
        // Counted from the start of this batch: one that takes 300 ms is followed by a 200 ms
        // wait, one that takes 700 ms by none. Setting it from now, not from the old due time,
        // keeps slow batches from being followed by a burst that catches up.
        next_batch_at = std::chrono::steady_clock::now() + still_batch_interval;
        // 120 sources make batches of 50, 50 and 20.
        const std::size_t end = std::min(sources.size(), first + stills_per_batch);
        std::vector<obsws::BatchRequest> requests;
        for (std::size_t i = first; i < end; ++i) {
            StillAsk ask{sources[i].source, "png", std::nullopt, std::nullopt};
            // A full-size still sends no width, so OBS answers at the source's own size.
            if (!sources[i].full_size) ask.width = 160;
            requests.push_back({"GetSourceScreenshot", still_request(ask)});
        }
        auto results = co_await client->call_batch(std::move(requests));
        if (!results) {
            if (!client->is_open()) co_return;  // the round ends with its connection
            continue;                           // a refused batch spoils only its own stills
        }
        // OBS answers a batch in request order; a source it couldn't picture answers alone.
        EncodedStills encoded;
        // Result `k` belongs to source `first + k`. Both bounds are needed: a short answer leaves
        // the last sources without a still, and a long one must not reach into the next batch or
        // past the list.
        for (std::size_t k = 0; k < results->size() && first + k < end; ++k) {
            const auto& reply = (*results)[k].reply;
            if (!reply) continue;
            if (auto bytes = screenshot_bytes(*reply)) encoded.emplace_back(sources[first + k], std::move(*bytes));
        }
        if (encoded.empty()) continue;
        // Shared, not copied: the pool's job is a copy of this one.
        auto decode = [encoded = std::make_shared<EncodedStills>(std::move(encoded))] { return decoded_stills(*encoded); };
        // Awaited before the next batch is asked, so the pictures of only one batch per round are
        // held in memory.
        auto stills = co_await run_blocking(blocking, decode);
        // A decoding job without a result costs this batch its stills, and the round goes on.
        if (!stills) continue;
        for (auto& still : *stills) events.send(std::move(still));
    }
}

namespace {

// Starts a still task (with the handle's pool for decoding) when a client is connected; silent otherwise.
template <class Body>
void start_still(ObsHandle& obs, const char* name, Body body) {
    // The pool's executor is taken now, while the handle is at hand; the task gets a copy and
    // needs no reference to the handle.
    one_shot(obs, name, NotConnected::Silent,
             [body = std::move(body), blocking = obs.runtime().blocking_executor()](ClientRef client, UiEventSender events) {
                 return body(client, events, blocking);
             });
}

}  // namespace

void ptz_snapshot(ObsHandle& obs, std::string source, std::array<std::uint64_t, 2> key, std::uint8_t tag) {
    // These bodies are plain lambdas that return a coroutine taking its arguments by value. The
    // captures are copied into its frame during the call, so the lambda may go before the task
    // ends. A body that captured references would break this.
    start_still(obs, "ptz snapshot", [source, key, tag](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return ptz_aim_still(c, e, b, source, key, tag);
    });
}

void ptz_snapshot_jpg(ObsHandle& obs, std::string source) {
    start_still(obs, "ptz snapshot jpg", [source](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return ptz_focus_still(c, e, b, source);
    });
}

void ptz_snapshot_png(ObsHandle& obs, std::string source) {
    start_still(obs, "ptz snapshot png", [source](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return ptz_settle_still(c, e, b, source);
    });
}

void source_thumbnail(ObsHandle& obs, std::uint64_t tile) {
    start_still(obs, "source thumbnail", [tile](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return live_tile_still(c, e, b, tile);
    });
}

void green_room_snapshot(ObsHandle& obs) {
    start_still(obs, "green room snapshot", [](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return green_room_still(c, e, b);
    });
}

void guest_snapshot(ObsHandle& obs, std::string input) {
    start_still(obs, "guest snapshot", [input](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return guest_still(c, e, b, input);
    });
}

void request_source_stills(ObsHandle& obs, std::vector<SourceStillWanted> sources) {
    start_still(obs, "source stills", [sources](ClientRef c, UiEventSender e, asio::any_io_executor b) {
        return capture_source_stills(c, e, b, sources);
    });
}

namespace {

// Counts a round among the handle's running ones for as long as its task lives, ended or dropped.
struct RoundCounted {
    // Shares ownership of the counter, so the decrement has a valid target even if the task
    // outlives the handle's own pointer.
    explicit RoundCounted(std::shared_ptr<std::atomic<int>> rounds) : rounds_(std::move(rounds)) { ++*rounds_; }
    // A copy would count down once more than was counted up.
    RoundCounted(const RoundCounted&) = delete;
    RoundCounted& operator=(const RoundCounted&) = delete;
    ~RoundCounted() { --*rounds_; }

private:
    std::shared_ptr<std::atomic<int>> rounds_;
};

}  // namespace

bool request_source_stills_round(ObsHandle& obs, std::vector<SourceStillWanted> sources,
                                 std::shared_ptr<std::atomic<bool>> running) {
    // Set before the task starts: set afterwards, it could overwrite the false of a round that had
    // already finished and stay true.
    running->store(true);
    // Held through a shared pointer because the closure may be copied: the copies share one count,
    // which falls when the last of them is destroyed.
    auto counted = std::make_shared<RoundCounted>(obs.stills_rounds());
    const bool started = one_shot(obs, "input stills", NotConnected::Silent,
                                  [sources = std::move(sources), running, counted,
                                   blocking = obs.runtime().blocking_executor()](ClientRef c,
                                                                                 UiEventSender e) -> asio::awaitable<void> {
                                      // This lambda is itself a coroutine and reads its captures
                                      // through the closure, so the closure has to live as long as
                                      // the task. The flag is cleared as well when the capture
                                      // returns early on a closed connection.
                                      co_await capture_source_stills(c, e, blocking, sources);
                                      running->store(false);
                                  });
    // No task exists to clear the flag, and the caller would skip its rounds from here on.
    if (!started) running->store(false);
    return started;
}

}  // namespace obs
