#pragma once
// Inputs that must exist in OBS without being seen: muted browser pages parked in "Korvane
// Required" (guest-room pages, Live guests tiles, the green room), the browser render probe, and
// whether OBS runs at all. Finding and removing a source's items in the show scenes is
// items_of_input_in_show_scenes and remove_listed_items_and_input (obs/shots/reconcile.h); taking
// a hidden input out again is remove_required_input (obs/show_scene_items.h).
#include "obs/ui_event.h"
#include "obsws/client.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace obs {

inline constexpr const char* render_probe_input = "__korvane_render_probe";

// Whether the private OBS runs; the process look-up runs on the blocking pool (false when it fails).
boost::asio::awaitable<bool> check_obs_running(boost::asio::any_io_executor blocking);

// A muted browser input in "Korvane Required" (its item hidden): created with the base settings
// completed for a page of that size, or, when it exists, those settings overlaid on its own.
boost::asio::awaitable<obsws::Reply<void>> ensure_muted_browser_source(obsws::Client& client, std::string name,
                                                                       nlohmann::json base, std::uint32_t width,
                                                                       std::uint32_t height);
// The page at the hidden pages' size (640 × 360).
boost::asio::awaitable<obsws::Reply<void>> ensure_hidden_browser_input(obsws::Client& client, std::string name,
                                                                       std::string address);

// The render probe in "Korvane Required": an input of that kind (a browser source, or the capture
// of the page host's test page).
boost::asio::awaitable<obsws::Reply<void>> create_render_probe(obsws::Client& client, std::string kind,
                                                               nlohmann::json settings);
boost::asio::awaitable<void> release_render_probe(obsws::Client& client);
boost::asio::awaitable<void> remove_render_probe(obsws::Client& client);
// A probe an earlier run left in OBS (the check cut off by an exit or a lost connection):
// released through the plugin, which may still count it as shown, and removed.
boost::asio::awaitable<void> clear_render_probe(obsws::Client& client);
// Releases and removes the probe, then hands back the test's outcome.
boost::asio::awaitable<ui_event::BrowserProbeResult> finish_render_probe(obsws::Client& client,
                                                                         ui_event::BrowserProbeResult outcome);

}  // namespace obs
