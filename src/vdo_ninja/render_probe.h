#pragma once
// The check that OBS's browser sources paint at all: a magenta test page in a hidden browser
// source, screenshotted until its centre is magenta (or 24 tries have failed). Where OBS has no
// browser source but shows Korvane's page host, the same page runs there and OBS's capture of it
// is screenshotted instead.
#include "base/result.h"
#include "obs/ui_event.h"
#include "obsws/client.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace obs {

struct HostedPages;

// Debian's OBS comes without the browser source, and on Linux Korvane has no OBS of its own to
// offer instead. The connection's one word on it: web pages, scrolling words and the guest room
// all need one.
inline constexpr const char* no_browser_source_verdict =
    "This OBS has no browser source at all, so it shows no web pages, no scrolling text and no remote guests. "
    "Debian's obs-studio package, which Korvane runs on Linux, comes without one.";

// The centre pixel of a working probe: within 24 of magenta on each of red, green and blue.
bool probe_pixel_is_magenta(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// "korvane-render-probe.html" in the private folder the frame rings use, written without
// following a link at its name.
korvane::Result<std::filesystem::path> write_render_probe_page();
// Where the page host can stand in for the browser source: its pages and the pool it blocks on.
struct HostedProbe {
    std::shared_ptr<HostedPages> pages;
    boost::asio::any_io_executor blocking;
};

// The whole check; verdict 0 rendering, 1 not rendering, 2 the test couldn't run.
boost::asio::awaitable<ui_event::BrowserProbeResult> probe_browser_rendering(
    obsws::Client& client, std::chrono::milliseconds attempt_wait = std::chrono::milliseconds(250),
    std::optional<HostedProbe> hosted = std::nullopt);

// What a passing check through the page host says.
inline constexpr const char* hosted_pages_verdict =
    "Alive and painting — Korvane's own browser runs web pages, scrolling text and the guest room's pages, and OBS "
    "shows them through its screen capture (this OBS comes without a browser source).";

}  // namespace obs
