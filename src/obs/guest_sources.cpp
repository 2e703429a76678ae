/*
 * Runs the web pages for remote guests: the Live guests tiles, the green room and the director
 * pages, plus the events sent to pages through the obs-browser vendor. The coroutines do the work
 * against an obsws client, and the ObsHandle commands at the end choose where a page lives and
 * start them. A page is either a hidden browser input in OBS or, where OBS can't supply one, a
 * page in the page host. Tile work goes through the scene queue, so making, listening and removing
 * keep their order; the other coroutines started here are runtime tasks. Addresses for tiles, the
 * green room and director pages are checked before anything is made.
 */
#include "obs/guest_sources.h"

#include "obs/browser_pages.h"
#include "obs/browser_url.h"
#include "obs/companion_vendor.h"
#include "obs/hidden_inputs.h"
#include "obs/hosted_guest_tiles.h"
#include "obs/hosted_pages.h"
#include "page_host/page_host.h"
#include "obs/obs_runtime.h"
#include "obs/plugin_requests.h"
#include "obs/run_blocking.h"
#include "obs/scene_job.h"
#include "private_obs/scene_names.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/inputs.h"
#include "obs/shots/sound.h"
#include "obs/show_scene_items.h"
#include "obs/stills.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include <fmt/format.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// Longest api id that api_id_of_link accepts, in bytes; 64 still passes and 65 is refused.
constexpr std::size_t max_api_id = 64;

bool api_id_char(char c) {
    // The ranges are spelled out so that the answer doesn't depend on the locale. percent_encoded
    // uses the same set, so widening it also changes what is left unescaped there.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The page address, or why it may not be loaded.
std::optional<std::string> address_refusal(const std::string& address) { return web_address_refusal(address); }

asio::awaitable<void> emit(ClientRef client, std::string name, json data) {
    json request = {{"event_name", std::move(name)}, {"event_data", std::move(data)}};
    std::string vendor = "obs-browser";
    // The reply is dropped, so an event that couldn't be delivered goes unnoticed by the callers.
    co_await client->call_vendor(vendor, "emit_event", std::move(request));
}

asio::awaitable<obsws::Reply<void>> monitor_only(obsws::Client& client, std::string input) {
    // Whatever the setter returns on success is reduced to an empty Reply, so that callers can
    // chain this step with the others in one variable.
    auto set = co_await set_audio_monitor_if_needed(client, std::move(input), show::AudioMonitor::MonitorOnly);
    if (!set) co_return obsws::failed(set.error());
    co_return obsws::Reply<void>{};
}

}  // namespace

std::optional<std::string> api_id_of_link(std::string_view address) {
    auto query = address.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    auto rest = address.substr(query + 1);
    // The fragment is cut off first, or it would stick to the last parameter:
    // "page?room=1&api=Ab_9#top" leaves "room=1&api=Ab_9", and the loop skips room and returns
    // "Ab_9".
    if (auto fragment = rest.find('#'); fragment != std::string_view::npos) rest = rest.substr(0, fragment);
    while (!rest.empty()) {
        auto amp = rest.find('&');
        // For the last pair amp is npos, and substr then takes all that remains; the next line
        // empties rest, which ends the loop.
        auto pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (!pair.starts_with("api=")) continue;
        auto id = pair.substr(4);
        // The first api parameter decides: if it is empty, too long or holds another character,
        // the answer is none, even when a later one would do. Nothing is decoded, so an id with a
        // percent escape is refused for its '%'.
        if (id.empty() || id.size() > max_api_id) return std::nullopt;
        for (char c : id)
            if (!api_id_char(c)) return std::nullopt;
        return std::string(id);
    }
    return std::nullopt;
}

std::string percent_encoded(std::string_view text) {
    std::string out;
    // The bytes are read as unsigned so that one above 127 formats as two hex digits: a space
    // becomes %20 and a UTF-8 "é" becomes %C3%A9. Ids accepted by api_id_of_link come out
    // unchanged.
    for (unsigned char c : text) {
        if (api_id_char(static_cast<char>(c)) || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

asio::awaitable<void> show_live_tile(ClientRef client, UiEventSender events, std::uint64_t tile, std::string address) {
    if (auto refusal = address_refusal(address)) {
        events.send(ui_event::Error{fmt::format("Couldn't show a Live guests tile: {}", *refusal)});
        co_return;
    }
    auto name = live_tile_input(tile);
    auto made = co_await ensure_hidden_browser_input(*client, name, address);
    // Each step runs only if the one before succeeded, and made carries the first failure to the
    // single report below. The source is marked as showing last, once its sound is set to monitor
    // only.
    if (made) made = co_await monitor_only(*client, name);
    if (!made) {
        events.send(ui_event::Error{fmt::format("Couldn't show a Live guests tile: {}", made.error().text())});
        co_return;
    }
    co_await set_source_showing(*client, name, true);
}

asio::awaitable<void> set_live_tile_audible(ClientRef client, std::uint64_t tile, bool audible) {
    // OBS takes a muted flag, so audible is turned round: listening sends inputMuted false.
    json data = {{"inputName", live_tile_input(tile)}, {"inputMuted", !audible}};
    co_await client->call("SetInputMute", std::move(data));
}

namespace {

asio::awaitable<void> release_and_remove(ClientRef client, std::string name) {
    // The input has to exist for its showing state to be changed, so this comes before the
    // removal.
    co_await set_source_showing(*client, name, false);
    co_await remove_required_input(*client, name);
}

}  // namespace

asio::awaitable<void> remove_live_tile(ClientRef client, std::uint64_t tile) {
    co_await release_and_remove(client, live_tile_input(tile));
}

asio::awaitable<void> open_green_room(ClientRef client, UiEventSender events, std::string address) {
    if (auto refusal = address_refusal(address)) {
        events.send(ui_event::Error{fmt::format("Couldn't open the green room: {}", *refusal)});
        co_return;
    }
    std::string name = green_room_input;
    auto made = co_await ensure_hidden_browser_input(*client, name, address);
    if (made) {
        // make_guest_pages_ready creates this input muted, so opening the room must unmute it. A
        // live tile has no such step and is heard only after set_live_tile_audible.
        json unmute = {{"inputName", name}, {"inputMuted", false}};
        auto unmuted = co_await client->call("SetInputMute", std::move(unmute));
        if (!unmuted) made = obsws::failed(unmuted.error());
    }
    if (made) made = co_await monitor_only(*client, name);
    if (!made) {
        events.send(ui_event::Error{fmt::format("Couldn't open the green room: {}", made.error().text())});
        co_return;
    }
    co_await set_source_showing(*client, name, true);
}

asio::awaitable<void> close_green_room(ClientRef client) {
    std::string name = green_room_input;
    co_await release_and_remove(client, std::move(name));
}

asio::awaitable<void> make_guest_pages_ready(ClientRef client, UiEventSender events) {
    std::vector<std::string> names{green_room_input};
    // Tiles 0 to 3 and the green room make five inputs.
    for (std::uint64_t tile = 0; tile < 4; ++tile) names.push_back(live_tile_input(tile));
    for (const auto& name : names) {
        // The input is created on a blank page with its scene item disabled, so it exists before a
        // guest page is wanted and shows nothing until then.
        json create = {{"sceneName", std::string(required_scene)}, {"inputName", name},
                       {"inputKind", "browser_source"}, {"inputSettings", browser_source_settings_sized("about:blank")},
                       {"sceneItemEnabled", false}};
        auto created = co_await client->call("CreateInput", std::move(create));
        if (created) {
            // Only an input created just now is muted; one that was there already keeps its sound
            // state.
            json mute = {{"inputName", name}, {"inputMuted", true}};
            if (auto muted = co_await client->call("SetInputMute", std::move(mute)); !muted)
                events.send(ui_event::Error{
                    fmt::format("Couldn't make the hidden page \"{}\" ready: {}", name, muted.error().text())});
            continue;
        }
        // An existing input is what was wanted, so it is no error, and its address is left alone
        // because a page may be in use there.
        if (created.error().is_status(obsws::status::resource_already_exists)) continue;
        if (is_unknown_kind(created.error())) {
            events.send(ui_event::Error{
                "Couldn't make the green room and the Live guests tiles: this OBS has no browser source (remote "
                "guests need OBS's browser plugin)."});
            // A missing browser source kind would fail the remaining names in the same way, so one
            // message is sent and the loop ends. Other failures are reported by name and the next
            // input is tried.
            co_return;
        }
        events.send(
            ui_event::Error{fmt::format("Couldn't make the hidden page \"{}\" ready: {}", name, created.error().text())});
    }
}

namespace {

// Whether the page runs already: OBS's hidden input, or the page host's page of that name.
asio::awaitable<bool> director_page_runs(ClientRef client, const std::shared_ptr<HostedPages>& hosted,
                                         std::string input) {
    if (hosted) co_return hosted->host->has_page(input);
    json ask = {{"inputName", std::move(input)}};
    // Any failed call counts as not running, not only an answer that the input doesn't exist.
    co_return static_cast<bool>(co_await client->call("GetInputSettings", std::move(ask)));
}

// The page made (or pointed at its address) and, when asked, loaded again without its cache;
// why not when it couldn't be.
asio::awaitable<std::optional<std::string>> show_director_page(ClientRef client, const std::shared_ptr<HostedPages>& hosted,
                                                       asio::any_io_executor blocking, const DirectorPage& page,
                                                       bool reload) {
    if (hosted) {
        // The closure owns copies of the page and the host pointer, as it runs on the blocking
        // executor and not on this coroutine's thread of work.
        auto open = [hosted, page, reload] {
            const char* label = page.input == "__korvane_waiting_director" ? "Waiting Room" : "Director";
            return hosted->host->open({page.input, label, page.address, 1280, 720, reload});
        };
        auto opened = co_await run_blocking(blocking, open);
        // There are two layers of result: an empty outer one means the blocking call gave nothing
        // back, while an inner error is the page host's own and is passed on as its text.
        if (!opened) co_return "the page host failed";
        if (!*opened) co_return opened->error();
        co_return std::nullopt;
    }
    auto made = co_await ensure_hidden_browser_input(*client, page.input, page.address);
    if (!made) co_return made.error().text();
    if (reload) {
        json press = {{"inputName", page.input}, {"propertyName", "refreshnocache"}};
        // The reload's reply is ignored, so a page that is in place counts as shown even if the
        // button press failed.
        co_await client->call("PressInputPropertiesButton", std::move(press));
    }
    co_return std::nullopt;
}

}  // namespace

asio::awaitable<void> start_director_pages(ClientRef client, UiEventSender events, asio::any_io_executor blocking,
                                           GuestSeatService service, std::vector<DirectorPage> pages,
                                           std::shared_ptr<HostedPages> hosted) {
    std::string vendor(plugin_vendor);
    // Only the OBS path uses OBS's browser engine, so pages in the page host skip this. The reply
    // isn't looked at, and the pages are tried either way.
    if (!hosted) co_await client->call_vendor(vendor, "warm_browser_engine");
    for (const auto& page : pages) {
        if (auto refusal = address_refusal(page.address)) {
            events.send(ui_event::Error{fmt::format("Couldn't start the guest room page: {}", *refusal)});
            continue;
        }
        // This is asked before the page is shown, because showing it would make it exist. A
        // running page gets a seat check that may lead to a reload; a new one has the seat cleared
        // first.
        const bool exists = co_await director_page_runs(client, hosted, page.input);
        bool reload = false;
        // A link without a usable api id skips both seat steps: the page is shown, or pointed at
        // its address, without a reload.
        if (auto api_id = api_id_of_link(page.address)) {
            const auto encoded = percent_encoded(*api_id);
            if (exists) {
                // A running page is loaded again only on a clear yes that nobody holds the seat. A
                // missing callback or a failed blocking call counts as no, which leaves the page
                // undisturbed.
                auto check = [service, encoded] { return service.nobody_holds_seat && service.nobody_holds_seat(encoded); };
                reload = (co_await run_blocking(blocking, check)).value_or(false);
            } else {
                // Without a hang-up callback, or if the blocking call fails, the outcome is
                // Unreachable, which is reported but doesn't keep the page from starting.
                auto clear = [service, encoded] {
                    if (!service.hang_up_all)
                        return std::pair{SeatOutcome::Unreachable, std::chrono::milliseconds(0)};
                    return service.hang_up_all(encoded, std::chrono::seconds(8));
                };
                auto cleared = (co_await run_blocking(blocking, clear))
                                   .value_or(std::pair{SeatOutcome::Unreachable, std::chrono::milliseconds(0)});
                // The result goes out for every outcome, but the time only with Cleared: a seat
                // cleared after 1500 ms sends 1500, while the others leave it empty.
                ui_event::RoomSeatCheck result{page.input, cleared.first, std::nullopt};
                if (cleared.first == SeatOutcome::Cleared)
                    result.cleared_after_ms = static_cast<std::uint64_t>(cleared.second.count());
                events.send(std::move(result));
                // These two outcomes skip the page, so it isn't started while the seat may still
                // be taken; Cleared and Unreachable go on. The check result already sent is the
                // only message for a skipped page.
                if (cleared.first == SeatOutcome::TimedOut || cleared.first == SeatOutcome::PassRefused) continue;
            }
        }
        auto failure = co_await show_director_page(client, hosted, blocking, page, reload);
        if (failure) events.send(ui_event::Error{fmt::format("Couldn't start the guest room page: {}", *failure)});
    }
}

asio::awaitable<void> refresh_browser_input(ClientRef client, UiEventSender events, std::string input) {
    // Presses the browser source's own button for a reload that bypasses the cache; the input's
    // settings, its address among them, stay as they are.
    json press = {{"inputName", input}, {"propertyName", "refreshnocache"}};
    auto pressed = co_await client->call("PressInputPropertiesButton", std::move(press));
    if (!pressed) events.send(ui_event::Error{"refresh feed: " + pressed.error().text()});
}

asio::awaitable<void> emit_guest_box_sizes(ClientRef client, json sizes) {
    json data = {{"sizes", std::move(sizes)}};
    co_await emit(client, "korvane-boxes", std::move(data));
}

asio::awaitable<void> emit_bitrate_rung(ClientRef client, std::uint8_t rung) {
    // An eight-bit integer is stored as a JSON number and not as a character, so rung 3 is sent as
    // {"rung":3}.
    json data = {{"rung", rung}};
    co_await emit(client, "korvane-ladder", std::move(data));
}

asio::awaitable<void> emit_scroll_command(ClientRef client, std::string id, std::string command,
                                          std::optional<json> value) {
    // The value key is present in every event: a command without a value sends null, so a page can
    // read the key without testing for it.
    json data = {{"id", std::move(id)}, {"cmd", std::move(command)}, {"value", value ? *value : json(nullptr)}};
    co_await emit(client, "korvane-scroll", std::move(data));
}

asio::awaitable<void> emit_stinger_command(ClientRef client, bool in) {
    json data = {{"cmd", in ? "in" : "out"}};
    co_await emit(client, "korvane-stinger", std::move(data));
}

namespace {

// The pages started, then watched as the page host's other pages are, when they run there.
asio::awaitable<void> start_director_pages_watched(ObsHandle& obs, ClientRef client, GuestSeatService service,
                                                   std::vector<DirectorPage> pages, std::shared_ptr<HostedPages> hosted) {
    // Hosted is copied and not moved, because it is tested again below. Watching begins after the
    // start has finished, when the pages have been opened.
    co_await start_director_pages(client, obs.events(), obs.runtime().blocking_executor(), std::move(service),
                                  std::move(pages), hosted);
    if (hosted) watch_hosted_pages(obs);
}

}  // namespace

void open_director_pages(ObsHandle& obs, GuestSeatService service, std::vector<DirectorPage> pages) {
    auto client = obs.client();
    if (!client) {
        obs.events().send(ui_event::Error{not_connected_text});
        return;
    }
    // Where OBS has no browser source the director pages run in Korvane's page host; they need no
    // picture in OBS.
    std::shared_ptr<HostedPages> hosted;
    // A null pointer here is what selects the OBS path in the coroutines above; when it is set,
    // they run the pages in the page host.
    if (lacks_browser_source(obs.input_kinds())) hosted = obs.hosted_pages();
    // The handle is captured by reference and used after the pages have started, so it must
    // outlive the task; everything else is copied.
    obs.runtime().spawn("director pages", [&obs, client, service, pages, hosted] {
        return start_director_pages_watched(obs, client, service, pages, hosted);
    });
}

void refresh_browser_source(ObsHandle& obs, std::string input) {
    auto client = obs.client();
    if (!client) {
        obs.events().send(ui_event::Error{not_connected_text});
        return;
    }
    obs.runtime().spawn("refresh feed", [client, events = obs.events(), input] { return refresh_browser_input(client, events, input); });
}

void prepare_guest_pages(ObsHandle& obs) {
    auto client = obs.client();
    // Nobody asked for this preparation directly, so a missing connection is passed over in
    // silence.
    if (!client) return;
    // Without a browser source there are no pages to make ready; the render check says so once.
    if (lacks_browser_source(obs.input_kinds())) return;
    obs.runtime().spawn("guest pages", [client, events = obs.events()] { return make_guest_pages_ready(client, events); });
}

// A tile's page, its sound and its removal go through the scene queue, one after the other: a
// page made anew starts muted, and a listen asked while it is made must come after that.
void show_live_guest_tile(ObsHandle& obs, std::uint64_t tile, std::string address) {
    auto client = obs.client();
    if (!client) return;
    // Where pages are hosted here, the tile never becomes an OBS input and the scene queue isn't
    // used.
    if (pages_hosted_here(obs.input_kinds())) return show_hosted_live_tile(obs, tile, std::move(address));
    obs.queue_scene_job({[client, events = obs.events(), tile, address] { return show_live_tile(client, events, tile, address); },
                         obs.options().scene_job_limit});
}

void set_live_guest_listen(ObsHandle& obs, std::uint64_t tile, bool listening) {
    // The hosted tiles are asked before the connection is looked at, so a tile they handle doesn't
    // need a client. False means the tile wasn't handled there, and the OBS input is tried
    // instead.
    if (set_hosted_live_tile_listen(obs, tile, listening)) return;
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[client, tile, listening] { return set_live_tile_audible(client, tile, listening); },
                         obs.options().scene_job_limit});
}

void remove_live_guest_tile(ObsHandle& obs, std::uint64_t tile) {
    // As with listening, the hosted side goes first and true ends the command, so a hosted tile
    // can be removed without an OBS connection.
    if (remove_hosted_live_tile(obs, tile)) return;
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[client, tile] { return remove_live_tile(client, tile); }, obs.options().scene_job_limit});
}

void open_green_room(ObsHandle& obs, std::string address) {
    auto client = obs.client();
    if (!client) return;
    // Both ways check the connection first; only then does the kind list decide between the page
    // host and a hidden OBS input.
    if (pages_hosted_here(obs.input_kinds())) return show_hosted_green_room(obs, std::move(address));
    obs.runtime().spawn("open green room", [client, events = obs.events(), address] {
        return open_green_room(client, events, address);
    });
}

void close_green_room(ObsHandle& obs) {
    // Closing asks the page host itself whether it handled the room, rather than looking at the
    // input kinds as opening does.
    if (close_hosted_green_room(obs)) return;
    auto client = obs.client();
    if (!client) return;
    obs.runtime().spawn("close green room", [client] { return close_green_room(client); });
}

void set_guest_page(ObsHandle& obs, const ShotId& shot, std::string input, std::optional<std::string> link) {
    // The blanked state is recorded before the connection test, so it is right for the shot even
    // when no address can be sent now.
    set_page_blanked(shot, !link);
    if (!obs.client()) return;
    // No link means the blank page, so the input stays in place and only its address changes.
    obs.set_browser_url(std::move(input), link ? *link : std::string(blank_page));
}

}  // namespace obs
