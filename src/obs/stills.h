#pragma once
// Still pictures of OBS sources ("GetSourceScreenshot"): the still procedure every picture goes
// through (the request, the data address, Base64, and where asked the decoding on the blocking
// pool), the stills of the Live guests tiles, the green room and guests, the camera stills that
// camera moves use, and the small source stills of the user interface. Every still fails
// silently: the user interface keeps the picture it had. The one exception is the settle still,
// whose event then comes without a picture.
#include "obs/obs_handle.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace obs {

// What one "GetSourceScreenshot" asks for; no height is ever sent, so OBS keeps the aspect.
struct StillAsk {
    std::string source;
    std::string format;                  // "png" or "jpg"
    std::optional<std::uint32_t> width;  // none: the source's own size
    std::optional<int> quality;          // "imageCompressionQuality", for "jpg"
};

// The encoded bytes of a screenshot reply: the Base64 text after the first comma of "imageData".
std::optional<std::vector<std::uint8_t>> screenshot_bytes(const nlohmann::json& reply);
// The request data of one still.
nlohmann::json still_request(const StillAsk& ask);
// Steps 1 to 3 of the procedure: the encoded picture, or none.
boost::asio::awaitable<std::optional<std::vector<std::uint8_t>>> still_bytes(obsws::Client& client, StillAsk ask);
// The whole procedure: the picture decoded to RGBA on the blocking pool, or none.
boost::asio::awaitable<std::optional<StillPicture>> take_still(obsws::Client& client,
                                                               boost::asio::any_io_executor blocking, StillAsk ask);

// The tile's source name: "__korvane_live_guest_{}" with the 0-based tile index + 1.
std::string live_tile_input(std::uint64_t tile);
inline constexpr const char* green_room_input = "__korvane_green_room";

// The task bodies.
boost::asio::awaitable<void> live_tile_still(ClientRef client, UiEventSender events,
                                             boost::asio::any_io_executor blocking, std::uint64_t tile);
boost::asio::awaitable<void> green_room_still(ClientRef client, UiEventSender events,
                                              boost::asio::any_io_executor blocking);
boost::asio::awaitable<void> guest_still(ClientRef client, UiEventSender events, boost::asio::any_io_executor blocking,
                                         std::string input);
// The aim still: PNG 1280 wide, its bytes handed on with the caller's key (a simulated camera's
// cut to its window, see obs/stand_in_stills.h).
boost::asio::awaitable<void> ptz_aim_still(ClientRef client, UiEventSender events,
                                           boost::asio::any_io_executor blocking, std::string source,
                                           std::array<std::uint64_t, 2> key, std::uint8_t tag);
// The focus frame: JPEG 1280 wide at quality 92, decoded.
boost::asio::awaitable<void> ptz_focus_still(ClientRef client, UiEventSender events,
                                             boost::asio::any_io_executor blocking, std::string source);
// The settle frame: PNG 160 wide, grey at a quarter size; always reported, without a picture on failure.
boost::asio::awaitable<void> ptz_settle_still(ClientRef client, UiEventSender events,
                                              boost::asio::any_io_executor blocking, std::string source);

struct SourceStillWanted {
    std::string source;
    bool full_size = false;  // at the source's own size, else 160 wide
};
// Every source's PNG, asked in request batches of `stills_per_batch` one batch at a time and at
// most one batch every `still_batch_interval` (100 stills a second), decoded on `blocking`; one
// SourceStill per source that answered with a picture.
inline constexpr std::size_t stills_per_batch = 50;
inline constexpr std::chrono::milliseconds still_batch_interval{500};
static_assert(stills_per_batch * 1000 / still_batch_interval.count() == 100);
boost::asio::awaitable<void> capture_source_stills(ClientRef client, UiEventSender events,
                                                   boost::asio::any_io_executor blocking,
                                                   std::vector<SourceStillWanted> sources);

// The commands: each starts its task, or does nothing when no client is connected.
void ptz_snapshot(ObsHandle& obs, std::string source, std::array<std::uint64_t, 2> key, std::uint8_t tag);
void ptz_snapshot_jpg(ObsHandle& obs, std::string source);
void ptz_snapshot_png(ObsHandle& obs, std::string source);
void source_thumbnail(ObsHandle& obs, std::uint64_t tile);
void green_room_snapshot(ObsHandle& obs);
void guest_snapshot(ObsHandle& obs, std::string input);
void request_source_stills(ObsHandle& obs, std::vector<SourceStillWanted> sources);
// One round of stills whose `running` flag stays set until every answer is in (or the task
// ends), so a caller can skip a round rather than stack it; false without a client. The handle
// counts it among its running rounds until its task ends or is dropped.
bool request_source_stills_round(ObsHandle& obs, std::vector<SourceStillWanted> sources,
                                 std::shared_ptr<std::atomic<bool>> running);

}  // namespace obs
