#pragma once
// Web pages on an OBS without a browser source: the shot's page runs in Korvane's page host
// (page_host/) on a display of its own, and OBS's screen capture of that display takes the place
// the browser source's input would have, under the same input name. The pages follow their OBS:
// after a relaunch or a reconnect the resync opens every shot's page again for the new connection
// (a page still running keeps its display and sink) and points OBS's capture and sound inputs at
// them; a page of an earlier connection that no shot opened again is ended once that resync is done.
#include "obs/obs_handle.h"
#include "obs/shots/obs_shot.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace page_host {
class PageHost;
struct PageWindow;
}

namespace obs {

// The capture kind a hosted page is shown with: X shared-memory capture reads the page's display
// without the GPU (OBS's window capture needs a window manager and texture-from-pixmap, which a
// software renderer lacks).
inline constexpr const char* hosted_page_kind = "xshm_input";

// Korvane's own refusal to show a shot's page, for the status line: red, but not OBS's error.
inline ui_event::Status page_refused_status(const ObsShot& shot, const std::string& refusal) {
    return ui_event::Status{"Shot '" + shot.said_name() + "' can't be shown: " + refusal, true};
}

// The handle's page host and which connection each page was opened for.
struct HostedPages {
    std::shared_ptr<page_host::PageHost> host;
    std::mutex owners_lock;
    std::map<std::string, std::weak_ptr<obsws::Client>> owners;  // by input name
    // By a page's input name: the input its sound plays from, none for a page with no sink.
    std::map<std::string, std::optional<std::string>> sound_inputs;
    // The connection whose resync has opened its shots' pages: until then a page of an earlier
    // connection may still be one of its shots' (guarded by owners_lock).
    std::weak_ptr<obsws::Client> followed;
    std::atomic<bool> watching{false};
    std::atomic<bool> said_no_sound{false};
};

// The kind a hosted page's sound is captured with: its own sink's monitor.
inline constexpr const char* hosted_sound_kind = "pulse_output_capture";

std::shared_ptr<HostedPages> make_hosted_pages();

// What OBS's screen capture is told to show a page's display with.
nlohmann::json hosted_capture_settings(const page_host::PageWindow& window);

// This OBS has no browser source but can show the page host's pages (its X screen capture).
bool pages_hosted_here(const InputKinds& kinds);

// The shot is a web page (or scrolling words) this OBS has no browser source for.
bool hosted_by_page_host(const ObsShot& shot, const InputKinds& kinds);
// The shot is such a page and this OBS can show it: it runs in the page host.
bool shown_by_page_host(const ObsShot& shot, const InputKinds& kinds);
// The shot already carries its page window (opened by open_hosted_page).
bool is_hosted_page(const ObsShot& shot);
// The address the shot's page loads.
std::string hosted_page_address(const ObsShot& shot);

// The key that takes out what a hosted page's browser paints where the page is see-through (its
// default background, page_host/devtools.h), so the capture shows what is under the page as a
// browser source would. Put on the capture input once (there already: kept).
boost::asio::awaitable<void> key_hosted_page(obsws::Client& client, std::string input);

// Opens the shot's page on the pool (a page it has already goes to the shot's address, loaded
// again when `reload`) and answers the shot with its window to capture, or why not (a refused
// address ends the page it had).
boost::asio::awaitable<std::optional<std::string>> open_hosted_page(ObsHandle& obs, ObsShot& shot, ClientRef client,
                                                                    bool reload = false);
// Opens the shot's page for this connection as open_hosted_page does, then points the shot's
// capture input and sound input among `existing` at the page's display and sink.
boost::asio::awaitable<std::optional<std::string>> follow_hosted_page(ObsHandle& obs, ObsShot& shot, ClientRef client,
                                                                      const std::set<std::string>& existing);
// This connection's shots have their pages: the pages of earlier connections may go.
void hosted_pages_followed(ObsHandle& obs, const ClientRef& client);
// Tools' resync of the shots: each shot the page host shows gets its page (started again when it
// ended) and its inputs pointed at it. Answers the input names of the shots it took.
std::set<std::string> resync_hosted_pages(ObsHandle& obs, std::vector<ObsShot> shots);

// The page shown in `from` goes on in the shot's input, renamed from it: its browser, display and
// sink stay, so a shot never has two (nothing when no page shows in `from`).
boost::asio::awaitable<void> rename_hosted_page(ObsHandle& obs, std::string from, const ObsShot& shot);

// Ends the page shown in that input (nothing when none is).
boost::asio::awaitable<void> close_hosted_page(ObsHandle& obs, std::string input);

// Sends the page host's page shown in that input to the address, on the pool, saying what
// fails; false (nothing done) when the page host runs no page for it.
bool point_hosted_page(ObsHandle& obs, const std::string& input, std::string address);

// Watches the page host's pages while it has any (started once): a page that ended by itself is
// started again (up to its limit a minute), its capture pointed at it again.
void watch_hosted_pages(ObsHandle& obs);
// Ends the page host's pages of these names on the pool (nothing for a name without one).
void close_hosted_pages(ObsHandle& obs, std::vector<std::string> names);

// The input that plays the sound of the page shown in `input`: none for a page that plays no sound
// into OBS, the input itself for any input that shows no hosted page.
std::optional<std::string> sound_input_of(HostedPages& pages, const std::string& input);

// Hands the hosted pages the event OBS's browser sources get through obs-browser's
// "emit_event" (nothing when no page runs); a page that can't be reached is logged.
void send_hosted_page_event(ObsHandle& obs, std::string name, nlohmann::json detail);

}  // namespace obs
