/*
 * Shows Live guests tiles and the green room from pages of the page host, each through a hidden
 * capture input and, where the page has sound, a second hidden input. The public calls check the
 * connection or the host at once and leave requests to OBS to queued scene jobs, which run
 * show_hidden_page or remove_hidden_page. A page is known to the host by its capture input's name,
 * and the sound input's name is derived from it, so showing, muting and removing meet on the same
 * names. The commands that return a bool answer whether the page host has the page, not whether
 * OBS carried out the change.
 */
#include "obs/hosted_guest_tiles.h"

#include "obs/hosted_pages.h"
#include "obs/obs_runtime.h"
#include "obs/plugin_requests.h"
#include "obs/run_blocking.h"
#include "obs/scene_job.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/sound.h"
#include "obs/show_scene_items.h"
#include "obs/stills.h"
#include "obsws/client.h"
#include "obsws/protocol.h"
#include "page_host/page_host.h"
#include "private_obs/scene_names.h"

#include <fmt/format.h>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

// The hidden input of that kind made, or given the settings when it is there already.
asio::awaitable<std::optional<std::string>> make_hidden_input(obsws::Client& client, std::string name,
                                                             std::string kind, json settings) {
    json create = {{"sceneName", std::string(required_scene)}, {"inputName", name}, {"inputKind", std::move(kind)},
                   {"inputSettings", settings}, {"sceneItemEnabled", false}};
    auto created = co_await client.call("CreateInput", std::move(create));
    if (created) co_return std::nullopt;
    if (!created.error().is_status(obsws::status::resource_already_exists)) co_return created.error().text();
    // With "overlay" the settings not named here stay as they are on the existing input.
    json update = {{"inputName", std::move(name)}, {"inputSettings", std::move(settings)}, {"overlay", true}};
    auto updated = co_await client.call("SetInputSettings", std::move(update));
    if (!updated) co_return updated.error().text();
    co_return std::nullopt;
}

// The hidden page shown (or sent to the address) with its capture and its sound input (monitored
// only, muted when asked); why not when it can't be.
asio::awaitable<std::optional<std::string>> show_hidden_page(ObsHandle& obs, ClientRef client, std::string input,
                                                             std::string label, std::string address, bool muted) {
    // Checked before the host is asked, so a refused address opens no browser and leaves a page
    // already shown as it was.
    if (auto refusal = web_address_refusal(address)) co_return *refusal;
    auto pages = obs.hosted_pages();
    auto open = [&pages, &input, &label, &address] { return pages->host->open({input, label, address, 640, 360}); };
    auto opened = co_await run_blocking(obs.runtime().blocking_executor(), open);
    // Two failures are kept apart: an empty outer result means the blocking call itself failed, an
    // inner error is the host's own reason and is passed on as text.
    if (!opened) co_return "the page host failed";
    if (!*opened) co_return opened->error();
    // (g++ 12 mishandles temporaries inside a co_await expression: every argument is named first.)
    std::string kind = hosted_page_kind;
    // The capture needs the display the host has just reported, so the page must be open before
    // its input can be made.
    json capture = hosted_capture_settings(**opened);
    if (auto failed = co_await make_hidden_input(*client, input, kind, capture)) co_return failed;
    co_await key_hosted_page(*client, input);
    // A page without a sound device is still shown; it just gets no sound input.
    if ((*opened)->sound) {
        const auto sound = hidden_page_sound_input(input);
        std::string sound_kind = hosted_sound_kind;
        json device = {{"device_id", *(*opened)->sound}};
        if (auto failed = co_await make_hidden_input(*client, sound, sound_kind, device)) co_return failed;
        // The mute goes before the monitoring, so a tile's page isn't heard between the two
        // requests.
        json mute = {{"inputName", sound}, {"inputMuted", muted}};
        co_await client->call("SetInputMute", std::move(mute));
        auto monitored = co_await set_audio_monitor_if_needed(*client, sound, show::AudioMonitor::MonitorOnly);
        if (!monitored) co_return monitored.error().text();
    }
    // Started only now that a page is open, because the watch ends as soon as the host has none.
    watch_hosted_pages(obs);
    co_await set_source_showing(*client, input, true);
    co_return std::nullopt;
}

asio::awaitable<void> show_tile(ObsHandle& obs, ClientRef client, UiEventSender events, std::uint64_t tile,
                                std::string address) {
    auto label = fmt::format("Live guests place {}", tile + 1);
    // Tiles count from 0 and their labels from 1: tile 0 is "Live guests place 1".
    auto failure = co_await show_hidden_page(obs, client, live_tile_input(tile), label, address, true);
    if (failure) events.send(ui_event::Error{fmt::format("Couldn't show a Live guests tile: {}", *failure)});
}

asio::awaitable<void> show_green_room(ObsHandle& obs, ClientRef client, UiEventSender events, std::string address) {
    // Opened unmuted, unlike a tile: the operator hears the green room without asking to listen.
    auto failure = co_await show_hidden_page(obs, client, green_room_input, "Green room", address, false);
    if (failure) events.send(ui_event::Error{fmt::format("Couldn't open the green room: {}", *failure)});
}

asio::awaitable<void> remove_hidden_page(ObsHandle& obs, ClientRef client, std::string input) {
    // The reverse of showing: the plugin lets go of the input, both inputs leave OBS, and only
    // then does the page end, so no capture is left reading a display that has gone. The sound
    // input's removal is asked for even if the page had none.
    co_await set_source_showing(*client, input, false);
    co_await remove_required_input(*client, input);
    co_await remove_required_input(*client, hidden_page_sound_input(input));
    auto pages = obs.hosted_pages();
    auto close = [&pages, &input] {
        pages->host->close(input);
        return true;
    };
    co_await run_blocking(obs.runtime().blocking_executor(), close);
}

// True (and the page and its inputs taken down) when the page runs in the page host.
bool remove_hosted_hidden_page(ObsHandle& obs, const std::string& input) {
    if (!obs.hosted_pages()->host->has_page(input)) return false;
    auto client = obs.client();
    // Without a connection OBS can't be asked to remove the inputs, so only the page is closed.
    if (!client) {
        close_hosted_pages(obs, {input});
        return true;
    }
    // Queued like the showing jobs, with the client of this moment. The job holds a reference to
    // obs, which must outlive it.
    obs.queue_scene_job({[&obs, client, input] { return remove_hidden_page(obs, client, input); },
                         obs.options().scene_job_limit});
    return true;
}

}  // namespace

// The one place that forms this name: an input "a" has its sound in "a sound". A change here
// applies to making, muting and removing alike.
std::string hidden_page_sound_input(const std::string& input) { return input + " sound"; }

std::string live_tile_sound_input(std::uint64_t tile) { return hidden_page_sound_input(live_tile_input(tile)); }

void show_hosted_green_room(ObsHandle& obs, std::string address) {
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[&obs, client, events = obs.events(), address] {
                             return show_green_room(obs, client, events, address);
                         },
                         obs.options().long_scene_job_limit});
}

bool close_hosted_green_room(ObsHandle& obs) { return remove_hosted_hidden_page(obs, green_room_input); }

void show_hosted_live_tile(ObsHandle& obs, std::uint64_t tile, std::string address) {
    auto client = obs.client();
    if (!client) return;
    // Opening gets the long job limit; muting and removing use the ordinary one.
    obs.queue_scene_job({[&obs, client, events = obs.events(), tile, address] {
                             return show_tile(obs, client, events, tile, address);
                         },
                         obs.options().long_scene_job_limit});
}

bool set_hosted_live_tile_listen(ObsHandle& obs, std::uint64_t tile, bool listening) {
    if (!obs.hosted_pages()->host->has_page(live_tile_input(tile))) return false;
    auto client = obs.client();
    // Still true: the page belongs to the host even though no mute can be sent now.
    if (!client) return true;
    obs.queue_scene_job({[client, tile, listening]() -> asio::awaitable<void> {
                             // Listening is the opposite of muted: listening false sends
                             // "inputMuted" true.
                             json data = {{"inputName", live_tile_sound_input(tile)}, {"inputMuted", !listening}};
                             co_await client->call("SetInputMute", std::move(data));
                         },
                         obs.options().scene_job_limit});
    return true;
}

bool remove_hosted_live_tile(ObsHandle& obs, std::uint64_t tile) { return remove_hosted_hidden_page(obs, live_tile_input(tile)); }

}  // namespace obs
