#pragma once
// The check that this OBS shows web pages at all: a magenta test page in a hidden browser source,
// or, on an OBS without one, in Korvane's page host under OBS's capture of it, screenshotted until
// its centre is magenta (or every try has failed).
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
#include <string>
#include <string_view>
#include <vector>

namespace page_host {
class PageHost;
}

namespace obs {

// Debian's OBS comes without the browser source, and on Linux Korvane has no OBS of its own to
// offer instead. The connection's one word on it: web pages, scrolling words and the guest room
// all need one.
inline constexpr const char* no_browser_source_verdict =
    "This OBS has no browser source at all, so it shows no web pages, no scrolling text and no remote guests. "
    "Debian's obs-studio package, which Korvane runs on Linux, comes without one.";
// The same OBS where Korvane's page host shows the test page in OBS's capture.
inline constexpr const char* page_host_verdict =
    "This OBS has no browser source, so Korvane shows web pages, scrolling text and remote guests itself: each page "
    "in a Chromium window of its own, which OBS captures.";
inline constexpr const char* pages_play_no_sound =
    "The pages play no sound: no PulseAudio-compatible sound server answers.";

// The page host's test page never showed in OBS's capture, and why.
std::string pages_not_showing_verdict(std::string_view reason);
// No browser source, and the page host lacks these (page_host::missing_programs and this OBS's
// own lack of an X screen capture).
std::string nowhere_to_show_verdict(const std::vector<std::string>& missing);

// The page host the check may show its page in, where OBS has no browser source, and the pool
// it starts and ends pages on.
struct ProbePages {
    std::shared_ptr<page_host::PageHost> host;
    boost::asio::any_io_executor blocking;
};

// The centre pixel of a working probe: within 24 of magenta on each of red, green and blue.
bool probe_pixel_is_magenta(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// "korvane-render-probe.html" in the private folder the frame rings use, written without
// following a link at its name.
korvane::Result<std::filesystem::path> write_render_probe_page();
// The whole check; verdict 0 rendering, 1 not rendering, 2 the test couldn't run, with who shows
// the pages. Without `pages`, an OBS without a browser source has nobody to show them.
boost::asio::awaitable<ui_event::BrowserProbeResult> probe_browser_rendering(
    obsws::Client& client, std::optional<ProbePages> pages = std::nullopt,
    std::chrono::milliseconds attempt_wait = std::chrono::milliseconds(250));

}  // namespace obs
