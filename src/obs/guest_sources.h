#pragma once
// Remote guests in OBS: the Live guests tiles, the green room and the guest room's director pages
// are hidden, muted browser pages in "Korvane Required" that the companion plugin keeps drawing;
// events reach every open page through OBS's browser plugin. Each operation is one task; what the
// operator must hear of is reported, everything else is dropped quietly.
//
// Page addresses reach OBS only as http or https (or Korvane's own generated pages), and a room
// identifier taken from a page address reaches the guest service only when it is letters, digits,
// "_" and "-" (at most 64), percent-encoded.
#include "obs/obs_handle.h"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace obs {

struct HostedPages;

// The guest service's identifier of the room in a page address (its "api=" query parameter), when
// it is one the service can be asked about safely.
std::optional<std::string> api_id_of_link(std::string_view address);
// The identifier percent-encoded for a query or path of the guest service.
std::string percent_encoded(std::string_view text);

// What the director pages need of the guest service; both are blocking HTTP calls and run on the
// blocking pool. Missing calls count as a service that can't be asked.
struct GuestSeatService {
    // True when the service says nobody holds the page's seat.
    std::function<bool(const std::string& api_id)> nobody_holds_seat;
    // Clears the seat within the limit; the outcome, and with Cleared the time it took.
    std::function<std::pair<SeatOutcome, std::chrono::milliseconds>(const std::string& api_id,
                                                                    std::chrono::milliseconds limit)>
        hang_up_all;
};

struct DirectorPage {
    std::string input;    // "__korvane_director", "__korvane_waiting_director"
    std::string address;  // the page address
};

// The task bodies.
boost::asio::awaitable<void> show_live_tile(ClientRef client, UiEventSender events, std::uint64_t tile,
                                            std::string address);
boost::asio::awaitable<void> set_live_tile_audible(ClientRef client, std::uint64_t tile, bool audible);
boost::asio::awaitable<void> remove_live_tile(ClientRef client, std::uint64_t tile);
boost::asio::awaitable<void> open_green_room(ClientRef client, UiEventSender events, std::string address);
boost::asio::awaitable<void> close_green_room(ClientRef client);
// `hosted`: the page host the pages run in where OBS has no browser source (none: OBS's hidden
// browser inputs).
boost::asio::awaitable<void> start_director_pages(ClientRef client, UiEventSender events,
                                                  boost::asio::any_io_executor blocking, GuestSeatService service,
                                                  std::vector<DirectorPage> pages,
                                                  std::shared_ptr<HostedPages> hosted = nullptr);
boost::asio::awaitable<void> refresh_browser_input(ClientRef client, UiEventSender events, std::string input);

// Page events through OBS's browser plugin ("obs-browser" "emit_event"); replies are ignored.
boost::asio::awaitable<void> emit_guest_box_sizes(ClientRef client, nlohmann::json sizes);
boost::asio::awaitable<void> emit_bitrate_rung(ClientRef client, std::uint8_t rung);
boost::asio::awaitable<void> emit_scroll_command(ClientRef client, std::string id, std::string command,
                                                 std::optional<nlohmann::json> value);
boost::asio::awaitable<void> emit_stinger_command(ClientRef client, bool in);

// At each connection: the green room and the four Live guests tiles exist in "Korvane Required"
// (a blank, muted page each, its item hidden); a page that is there already keeps what it shows.
// An OBS without browser sources is told once; any other failure names its page.
boost::asio::awaitable<void> make_guest_pages_ready(ClientRef client, UiEventSender events);

// The commands that report "Not connected to OBS" when no client is connected.
void open_director_pages(ObsHandle& obs, GuestSeatService service, std::vector<DirectorPage> pages);
void refresh_browser_source(ObsHandle& obs, std::string input);
// The commands that do nothing without a connection. Where OBS has no browser source the tiles'
// pages run in Korvane's page host (obs/hosted_guest_tiles.h).
void prepare_guest_pages(ObsHandle& obs);
void show_live_guest_tile(ObsHandle& obs, std::uint64_t tile, std::string address);
// The tile's page heard in the operator's ears (its sound is monitored, never streamed), or muted.
void set_live_guest_listen(ObsHandle& obs, std::uint64_t tile, bool listening);
// The tile's page taken down: its input leaves OBS until a guest takes the place again.
void remove_live_guest_tile(ObsHandle& obs, std::uint64_t tile);
// The properties panel's hidden picture of one guest: opened on a guest's page, or closed.
void open_green_room(ObsHandle& obs, std::string address);
void close_green_room(ObsHandle& obs);
// Points a guest shot's page at its link, or parks it on "about:blank" (no link). The shot's
// blanked mark changes even without a connection, so the next build of its input agrees.
void set_guest_page(ObsHandle& obs, const ShotId& shot, std::string input, std::optional<std::string> link);

}  // namespace obs
