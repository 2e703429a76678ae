/*
 * Runs the web pages of shots in the page host and points OBS's screen captures and sound inputs
 * at them. Opening a page fills in the shot's capture settings and sound device and records which
 * connection owns it; a resync does this again for every hosted shot after a connection. A watch,
 * running while the host has pages, reports their state, points captures at restarted pages and
 * ends pages owned by an earlier connection. The owners, sound inputs and followed connection are
 * shared between tasks and guarded by owners_lock, which is released before a coroutine waits.
 * Calls that open, close or change pages run on the blocking pool.
 */
#include "obs/hosted_pages.h"

#include "obs/browser_pages.h"
#include "obs/obs_runtime.h"
#include "obs/run_blocking.h"
#include "obs/shots/input_settings.h"
#include "obs/shots/inputs.h"
#include "obsws/client.h"
#include "page_host/page_address.h"
#include "page_host/page_host.h"
#include "private_obs/folders.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace obs {
namespace {

namespace asio = boost::asio;
using json = nlohmann::json;

// OBS's screen capture of the page told its display again: settings given anew make it connect
// afresh, as a capture that lost its display shows that display's last picture for good.
asio::awaitable<void> point_capture(obsws::Client& client, const std::string& input, json settings) {
    json data = {{"inputName", input}, {"inputSettings", std::move(settings)}, {"overlay", true}};
    co_await client.call("SetInputSettings", std::move(data));  // a capture gone is made again by its shot
}

// The page's sound input told the page's sink's monitor again.
asio::awaitable<void> point_sound(obsws::Client& client, const ObsShot& shot) {
    // Without a device the shot has no page sound to point at, so no request is sent.
    if (!shot.mic_device) co_return;
    json sound = {{"inputName", shot.second_input_name},
                  {"inputSettings", {{"device_id", *shot.mic_device}}},
                  {"overlay", true}};
    co_await client.call("SetInputSettings", std::move(sound));
}

// Korvane's own folder of page profiles: private, below its data folder.
std::optional<std::filesystem::path> profiles_folder() {
    auto data = private_obs::data_dir();
    if (!data) return std::nullopt;
    return *data / "web-pages";
}

// Ends the pages of an earlier connection once another is up and its resync is done: their OBS
// is gone or was restarted, and every shot still wanted has opened its page again for the new one.
std::vector<std::string> pages_of_other_connections(HostedPages& pages, const ClientRef& current) {
    // Takes the outdated pages out of the owners under the lock and returns their names; the
    // caller closes them afterwards, as closing blocks and must not hold the lock.
    std::vector<std::string> out;
    // While nothing is connected no page is outdated, so pages live through a lost connection
    // until the next one is followed.
    if (!current) return out;
    std::lock_guard lock(pages.owners_lock);
    // Suppose connection A is replaced by B. Until hosted_pages_followed names B, this returns
    // early and A's pages stay. After that, pages opened again belong to B and are kept, and those
    // still belonging to A are ended.
    if (pages.followed.lock() != current) return out;
    for (auto it = pages.owners.begin(); it != pages.owners.end();) {
        // The owner is held weakly. Once its client is gone this gives null, which differs from
        // the current client, so the page counts as outdated.
        auto owner = it->second.lock();
        if (owner == current) {
            ++it;
            continue;
        }
        out.push_back(it->first);
        it = pages.owners.erase(it);
    }
    return out;
}

// Watches the pages while there are any: a page that ended by itself is started once more
// and its capture pointed at the new window; pages of an earlier connection are ended.
asio::awaitable<void> watch_pages(std::shared_ptr<HostedPages> pages, Shared<ClientRef> slot, UiEventSender events,
                                  asio::any_io_executor blocking) {
    asio::steady_timer timer(co_await asio::this_coro::executor);
    while (pages->host->has_pages()) {
        timer.expires_after(std::chrono::seconds(1));
        co_await timer.async_wait(asio::use_awaitable);
        // Read anew each second, so the watch carries on across a reconnection with whichever
        // client is there now.
        auto client = slot->get();
        for (auto& input : pages_of_other_connections(*pages, client)) {
            auto close = [&pages, input] {
                pages->host->close(input);
                return true;
            };
            co_await run_blocking(blocking, close);
        }
        auto look = [&pages] { return pages->host->check(); };
        auto checked = co_await run_blocking(blocking, look);
        // A check that couldn't run says nothing about the pages; the next round tries again.
        if (!checked) continue;
        for (auto& line : checked->status) events.send(ui_event::Status{line});
        // The status lines above are told even without a connection, but there is no OBS to point
        // captures in. The next connection's resync does that for its shots.
        if (!client) continue;
        for (auto& [input, window] : checked->restarted) {
            {
                // The lock covers just the look-up. It must be released before the co_await below,
                // because the coroutine may resume on another thread.
                std::lock_guard lock(pages->owners_lock);
                if (!pages->owners.contains(input)) continue;  // a page OBS shows no capture of
            }
            co_await point_capture(*client, input, hosted_capture_settings(window));
        }
    }
    pages->watching = false;
}

}  // namespace

// Makes green in the captured picture transparent, which a screen capture can't be by itself. The
// input must exist first. The fixed filter name keeps repeated calls from stacking up filters on
// one input.
asio::awaitable<void> key_hosted_page(obsws::Client& client, std::string input) {
    json filter = {{"sourceName", std::move(input)}, {"filterName", "Korvane page key"},
                   {"filterKind", "chroma_key_filter_v2"}, {"filterSettings", {{"key_color_type", "green"}}}};
    co_await client.call("CreateSourceFilter", std::move(filter));  // there already: kept
}

json hosted_capture_settings(const page_host::PageWindow& window) {
    // OBS's X11 capture heeds "server" only with "advanced" on; without it the capture would show
    // the operator's own display instead of the page's.
    return {{"server", window.display}, {"advanced", true}, {"screen", 0}, {"show_cursor", false}};
}

std::shared_ptr<HostedPages> make_hosted_pages() {
    auto pages = std::make_shared<HostedPages>();
    pages->host = std::make_shared<page_host::PageHost>(profiles_folder());
    return pages;
}

// Both conditions count: OBS lacks a browser source, and its display capture is of the kind hosted
// pages need. With a browser source present, or no display capture listed, the answer is false.
bool pages_hosted_here(const InputKinds& kinds) {
    if (!lacks_browser_source(kinds)) return false;
    auto capture = kinds.find(InputRole::DisplayCapture);
    return capture != kinds.end() && capture->second == hosted_page_kind;
}

// Says that the shot depends on the page host, even where OBS can't capture it; shown_by_page_host
// adds that condition.
bool hosted_by_page_host(const ObsShot& shot, const InputKinds& kinds) {
    return needs_browser_source(shot.source_type) && lacks_browser_source(kinds);
}

bool shown_by_page_host(const ObsShot& shot, const InputKinds& kinds) {
    return hosted_by_page_host(shot, kinds) && pages_hosted_here(kinds);
}

// open_hosted_page sets capture_window only after the host has opened the page, so a shot whose
// first opening was refused doesn't count.
bool is_hosted_page(const ObsShot& shot) { return needs_browser_source(shot.source_type) && shot.capture_window; }

std::string hosted_page_address(const ObsShot& shot) {
    if (shot.source_type == show::SourceType::ScrollText) return shot.scroll_page ? "file://" + *shot.scroll_page : "";
    // The blanked mark wins over the shot's link, so a parked page stays blank when it is opened
    // again.
    return page_blanked(shot.id) ? "about:blank" : normalise_url(shot.source_ref);
}

// Nothing returned means success, and the shot then carries its capture settings; a returned text
// is the reason for the refusal, with those settings left untouched.
asio::awaitable<std::optional<std::string>> open_hosted_page(ObsHandle& obs, ObsShot& shot, ClientRef client,
                                                             bool reload) {
    auto pages = obs.hosted_pages();
    page_host::PageWanted wanted;
    wanted.key = shot.input_name;
    wanted.label = shot.said_name();
    wanted.address = hosted_page_address(shot);
    if (wanted.address.empty()) co_return "the page has nothing to show yet";
    auto [w, h] = note_guest_frame_size(shot, obs.canvas_size());
    wanted.width = w;
    wanted.height = h;
    wanted.reload = reload;
    auto open = [&pages, &wanted] { return pages->host->open(wanted); };
    auto opened = co_await run_blocking(obs.runtime().blocking_executor(), open);
    if (!opened) co_return "the page host failed";
    if (!*opened) {
        // A refusal may leave an earlier page of this input running. Its owner is dropped only
        // when the host really has no such page.
        std::lock_guard lock(pages->owners_lock);
        if (!pages->host->has_page(shot.input_name)) pages->owners.erase(shot.input_name);
        co_return opened->error();
    }
    shot.capture_window = hosted_capture_settings(**opened);
    // The page's sound comes in as the shot's second input, as a camera's paired microphone does.
    // Scrolling words make none: their page's capture has no sound to set.
    const bool sounds = shot.source_type == show::SourceType::BrowserSource;
    // Only a browser source takes the sound device. When the host gives a reason for having none,
    // exchange lets the first page report it and keeps later ones quiet.
    if (sounds && (*opened)->sound) shot.mic_device = *(*opened)->sound;
    else if (sounds && (*opened)->no_sound && !pages->said_no_sound.exchange(true))
        obs.events().send(ui_event::Status{"Web pages play no sound into OBS: " + *(*opened)->no_sound + "."});
    {
        std::lock_guard lock(pages->owners_lock);
        // Claims the page for this connection; without it the watch would end a reopened page as
        // one of the earlier connection.
        pages->owners[shot.input_name] = client;
        // An empty value is stored on purpose: it marks a hosted page without sound, which
        // sound_input_of tells apart from an input not listed at all.
        pages->sound_inputs[shot.input_name] =
            shot.mic_device ? std::optional<std::string>(shot.second_input_name) : std::nullopt;
    }
    watch_hosted_pages(obs);
    co_return std::nullopt;
}

asio::awaitable<std::optional<std::string>> follow_hosted_page(ObsHandle& obs, ObsShot& shot, ClientRef client,
                                                               const std::set<std::string>& existing) {
    auto refusal = co_await open_hosted_page(obs, shot, client);
    if (refusal) co_return refusal;
    // Only inputs OBS already has are pointed anew, as they may still hold the display or device
    // of an earlier page. For the others there is nothing to update yet.
    if (shot.capture_window && existing.contains(shot.input_name))
        co_await point_capture(*client, shot.input_name, *shot.capture_window);
    if (existing.contains(shot.second_input_name)) co_await point_sound(*client, shot);
    co_return std::nullopt;
}

// Call this after the wanted shots have opened their pages for this client: from here on the watch
// ends each owned page that belongs to another one.
void hosted_pages_followed(ObsHandle& obs, const ClientRef& client) {
    auto pages = obs.hosted_pages();
    std::lock_guard lock(pages->owners_lock);
    pages->followed = client;
}

std::set<std::string> resync_hosted_pages(ObsHandle& obs, std::vector<ObsShot> shots) {
    std::set<std::string> taken;
    auto client = obs.client();
    if (!client) return taken;
    const auto kinds = obs.input_kinds();
    std::erase_if(shots, [&kinds](const ObsShot& shot) { return !shown_by_page_host(shot, kinds); });
    if (shots.empty()) return taken;
    // Gathered before the shots move into the job. The names are returned at once, so they include
    // pages that may be refused later.
    for (const auto& shot : shots) taken.insert(shot.input_name);
    // The job works on its own copies of the shots, so the settings filled in by opening don't
    // reach the caller's. One refused page is reported and the rest still follow.
    obs.queue_scene_job({[&obs, client, events = obs.events(), shots = std::move(shots)]() mutable -> asio::awaitable<void> {
                             auto existing = co_await existing_input_names(*client);
                             for (auto& shot : shots) {
                                 auto refusal = co_await follow_hosted_page(obs, shot, client, existing);
                                 if (refusal) events.send(page_refused_status(shot, *refusal));
                             }
                         },
                         obs.options().scene_job_limit});
    return taken;
}

// Sends the running page elsewhere without touching its capture. True means only that the host has
// the page; a failed move is reported later as an error event.
bool point_hosted_page(ObsHandle& obs, const std::string& input, std::string address) {
    auto pages = obs.hosted_pages();
    if (!pages->host->has_page(input)) return false;
    obs.runtime().spawn("web page address", [pages, input, address = std::move(address), events = obs.events(),
                                             blocking = obs.runtime().blocking_executor()]() -> asio::awaitable<void> {
        auto go = [&pages, &input, &address] { return pages->host->go_to(input, address); };
        auto went = co_await run_blocking(blocking, go);
        if (went && !*went) events.send(ui_event::Error{"web page \"" + input + "\": " + went->error()});
    });
    return true;
}

void watch_hosted_pages(ObsHandle& obs) {
    auto pages = obs.hosted_pages();
    // The exchange lets one caller start the watch while the others return. Open the page first,
    // since the watch stops when it finds none.
    if (pages->watching.exchange(true)) return;
    // The slot is handed over rather than a client, as the watch can outlast the present
    // connection.
    obs.runtime().spawn("web page watch", [pages, slot = obs.client_slot(), events = obs.events(),
                                           blocking = obs.runtime().blocking_executor()] {
        return watch_pages(pages, slot, events, blocking);
    });
}

void close_hosted_pages(ObsHandle& obs, std::vector<std::string> names) {
    auto pages = obs.hosted_pages();
    if (!pages->host->has_pages()) return;
    // Spawned instead of queued as a scene job: closing pages asks nothing of OBS, so it works
    // without a connection.
    obs.runtime().spawn("close web pages", [pages, names = std::move(names),
                                            blocking = obs.runtime().blocking_executor()]() -> asio::awaitable<void> {
        auto close = [&pages, &names] {
            for (const auto& name : names) pages->host->close(name);
            return true;
        };
        co_await run_blocking(blocking, close);
    });
}

// The shot must already carry its new names, with the old one given in "from". It is held by
// reference and has to stay alive until this finishes.
asio::awaitable<void> rename_hosted_page(ObsHandle& obs, std::string from, const ObsShot& shot) {
    auto pages = obs.hosted_pages();
    const auto& to = shot.input_name;
    if (from == to) co_return;
    {
        std::lock_guard lock(pages->owners_lock);
        // The owner moves along with the name and replaces an entry already there; left under the
        // old name, the page would go unrecognised by the watch.
        if (auto owner = pages->owners.extract(from)) pages->owners.insert_or_assign(to, std::move(owner.mapped()));
        // The sound entry is built again from the shot rather than moved, because the second
        // input's name may have changed as well.
        if (pages->sound_inputs.erase(from) > 0)
            pages->sound_inputs[to] =
                shot.mic_device ? std::optional<std::string>(shot.second_input_name) : std::nullopt;
    }
    if (!pages->host->has_page(from)) co_return;
    auto rename = [&pages, &from, &to] {
        pages->host->rename(from, to);
        return true;
    };
    co_await run_blocking(obs.runtime().blocking_executor(), rename);
}

asio::awaitable<void> close_hosted_page(ObsHandle& obs, std::string input) {
    auto pages = obs.hosted_pages();
    {
        // Forgotten before it is closed, so a watch round in between won't point a capture at it.
        std::lock_guard lock(pages->owners_lock);
        pages->sound_inputs.erase(input);
        pages->owners.erase(input);
    }
    // A page of that input goes even when no connection owns it now: a shot has one browser at most.
    if (!pages->host->has_page(input)) co_return;
    auto close = [&pages, &input] {
        pages->host->close(input);
        return true;
    };
    co_await run_blocking(obs.runtime().blocking_executor(), close);
}

std::optional<std::string> sound_input_of(HostedPages& pages, const std::string& input) {
    std::lock_guard lock(pages.owners_lock);
    auto found = pages.sound_inputs.find(input);
    // Three answers: an input not listed carries its own sound and is returned itself; a hosted
    // page with sound gives its second input; a hosted page without sound gives nothing.
    return found == pages.sound_inputs.end() ? std::optional<std::string>(input) : found->second;
}

void send_hosted_page_event(ObsHandle& obs, std::string name, json detail) {
    auto pages = obs.hosted_pages();
    if (!pages->host->has_pages()) return;
    // The detail is turned into text here, so the task holds its own copy of it.
    obs.runtime().spawn("web page event", [pages, name = std::move(name), detail = detail.dump(), events = obs.events(),
                                           blocking = obs.runtime().blocking_executor()]() -> asio::awaitable<void> {
        auto send = [&pages, &name, &detail] { return pages->host->send_event(name, detail); };
        auto failures = co_await run_blocking(blocking, send);
        if (!failures) co_return;
        // What the host returns are failures, one line each; they go to the log and don't
        // interrupt the operator.
        for (auto& line : *failures) events.send(ui_event::Log{std::move(line)});
    });
}

}  // namespace obs
