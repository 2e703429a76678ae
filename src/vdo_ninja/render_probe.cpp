/*
 * Paints a page in one known colour, has OBS screenshot it until the middle pixel shows that
 * colour, and turns the result into a verdict with a sentence for the user. The input kinds OBS
 * reports choose the path: an ordinary browser source, or a page opened in the page host that OBS
 * captures. Both paths use the same source name, so a leftover probe is removed before a new one
 * is created. The source must then be shown before any screenshot, and once creation has been
 * tried the verdict passes through finish_render_probe.
 */
#include "vdo_ninja/render_probe.h"

#include "obs/browser_pages.h"
#include "obs/companion_vendor.h"
#include "obs/hidden_inputs.h"
#include "obs/hosted_pages.h"
#include "obs/json_fields.h"
#include "obs/run_blocking.h"
#include "obs/scene_names.h"
#include "obs/still_decoding.h"
#include "obs/stills.h"
#include "obsws/client.h"
#include "page_host/page_host.h"
#include "video_feeds/shm_ring.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

// With the default wait of 250 ms, the waits alone add up to 24 * 250 ms = 6 s before the check
// gives up; the screenshot calls come on top.
constexpr int probe_attempts = 24;

// Verdict 2 keeps a failed preparation step apart from verdict 1, which blames the rendering
// itself.
ui_event::BrowserProbeResult probe_could_not_run(const std::string& why) {
    return {2, fmt::format("Couldn't run the test — {}.", why)};
}

// Why one screenshot attempt failed, or none when the page painted magenta.
std::optional<std::string> probe_attempt_failure(const obsws::Reply<json>& reply) {
    if (!reply) return fmt::format("OBS refused to screenshot the test source: {}", reply.error().text());
    auto bytes = screenshot_bytes(*reply);
    if (!bytes) return std::string("couldn't decode OBS's screenshot: the image data is not base64 PNG");
    auto picture = decode_still_rgba(std::move(*bytes));
    if (!picture || picture->width == 0 || picture->height == 0) return std::string("OBS returned an image this app couldn't read");
    // Four bytes a pixel, row by row: in a 32 by 32 picture the centre starts at (16 * 32 + 16) *
    // 4 = 2112. The size is the decoded picture's own, not the one asked for, and an empty picture
    // has to be turned away first because it has no centre to read.
    std::size_t at = (std::size_t(picture->height / 2) * picture->width + picture->width / 2) * 4;
    std::uint8_t r = picture->rgba[at], g = picture->rgba[at + 1], b = picture->rgba[at + 2];
    if (probe_pixel_is_magenta(r, g, b)) return std::nullopt;
    return fmt::format("the test page rendered as rgb({}, {}, {}) instead of magenta", r, g, b);
}

// Screenshots of the test input until its centre is magenta: none then, else the last reason why not.
asio::awaitable<std::optional<std::string>> screenshot_until_magenta(obsws::Client& client,
                                                                     std::chrono::milliseconds attempt_wait) {
    // Replaced by the first failed try, so it would be returned only if probe_attempts were 0.
    std::string last_reason = "no frame came back";
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (int attempt = 0; attempt < probe_attempts; ++attempt) {
        // The wait comes before the first try too, giving the page time to load and paint.
        timer.expires_after(attempt_wait);
        co_await timer.async_wait(asio::use_awaitable);
        json ask = {{"sourceName", render_probe_input}, {"imageFormat", "png"}, {"imageWidth", 32}, {"imageHeight", 32}};
        // A refused or unreadable screenshot uses up a try just as a wrong colour does, and the
        // loop goes on. Only the reason of the last try reaches the user.
        auto failure = probe_attempt_failure(co_await client.call("GetSourceScreenshot", std::move(ask)));
        if (!failure) co_return std::nullopt;
        last_reason = std::move(*failure);
    }
    co_return last_reason;
}

// The test source shown, as OBS renders only what is shown; why not, when the plugin refused.
asio::awaitable<std::optional<std::string>> show_probe(obsws::Client& client) {
    json showing = {{"source", render_probe_input}, {"showing", true}};
    auto shown = co_await client.call_vendor(std::string(plugin_vendor), "set_source_showing", std::move(showing));
    // The request can get through while the plugin's own reply says no, so both are tested. A
    // refusal without an "error" text gets a general one.
    if (shown && reply_ok(*shown)) co_return std::nullopt;
    co_return !shown ? fmt::format("the Companion Plugin didn't answer ({})", shown.error().text())
                     : text_field(*shown, "error").value_or("the Companion Plugin refused");
}

// The test page in the page host, and OBS's capture of it in place of the browser source.
asio::awaitable<ui_event::BrowserProbeResult> probe_hosted_rendering(obsws::Client& client, const HostedProbe& hosted,
                                                                     std::chrono::milliseconds attempt_wait) {
    auto page = write_render_probe_page();
    if (!page) co_return probe_could_not_run(fmt::format("Couldn't write the test page: {}", page.error()));
    const page_host::PageWanted wanted{render_probe_input, "Browser render test", "file://" + page->string(), 320, 180};
    // Both lambdas hold references into this coroutine and its caller; that works because each
    // run_blocking is awaited before the coroutine moves on.
    auto open = [&hosted, &wanted] { return hosted.pages->host->open(wanted); };
    auto opened = co_await run_blocking(hosted.blocking, open);
    auto close = [&hosted] {
        hosted.pages->host->close(render_probe_input);
        return true;
    };
    // Two layers can fail: the outer one when the blocking job gave no result, the inner one when
    // the host reported an error. The close runs for both, so that a half-finished open leaves no
    // page under this name.
    if (!opened || !*opened) {
        co_await run_blocking(hosted.blocking, close);
        co_return probe_could_not_run(fmt::format("Couldn't open the test page in Korvane's browser: {}",
                                                  opened ? opened->error() : std::string("the page host failed")));
    }
    // OBS refuses CreateInput for a name already in use, so a probe left by an earlier run has to
    // go first.
    co_await remove_render_probe(client);
    json create = {{"sceneName", std::string(required_scene)}, {"inputName", render_probe_input},
                   {"inputKind", hosted_page_kind}, {"inputSettings", hosted_capture_settings(**opened)}};
    auto created = co_await client.call("CreateInput", std::move(create));
    // From here the branches only set the outcome instead of returning, because an early co_return
    // would leave the page open in the host. The page is closed last, after finish_render_probe is
    // done with the source capturing it.
    ui_event::BrowserProbeResult outcome;
    if (!created) {
        outcome = probe_could_not_run(fmt::format("Couldn't capture the test page: {}", created.error().text()));
    } else if (auto refused = co_await show_probe(client)) {
        outcome = probe_could_not_run(*refused);
    } else if (auto failure = co_await screenshot_until_magenta(client, attempt_wait)) {
        outcome = {1, fmt::format("Korvane's web pages are not showing in OBS — {}. Web pages, scrolling text and "
                                  "remote guests will not appear until this is fixed: check that OBS's screen "
                                  "capture works on this computer.",
                                  *failure)};
    } else {
        outcome = {0, hosted_pages_verdict};
    }
    outcome = co_await finish_render_probe(client, std::move(outcome));
    co_await run_blocking(hosted.blocking, close);
    co_return outcome;
}

}  // namespace

bool probe_pixel_is_magenta(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The bytes widen to int before subtracting, so differences may be negative. Red and blue pass
    // from 231 to 255, green from 0 to 24: (240, 10, 250) passes, while a white page fails on
    // green.
    return std::abs(red - 255) <= 24 && std::abs(green - 0) <= 24 && std::abs(blue - 255) <= 24;
}

korvane::Result<std::filesystem::path> write_render_probe_page() {
    auto folder = shm_ring::ensure_private_folder();
    if (!folder) return korvane::fail(folder.error());
    std::filesystem::path page = std::filesystem::path(*folder) / "korvane-render-probe.html";
    // The mode applies only when the file is created; an existing file keeps its own.
    int fd = ::open(page.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return korvane::fail(fmt::format("{}: {}", page.string(), std::strerror(errno)));
    struct stat info {};
    // This colour and the test in probe_pixel_is_magenta must change together.
    std::string text = fmt::format("<html><body style=\"margin:0;background:rgb({},{},{})\"></body></html>", 255, 0, 255);
    // O_NOFOLLOW rejects a link but not a special file or another user's file, so the open
    // descriptor is checked as well. The && order means nothing is written unless those checks
    // pass, and a partial write counts as failure.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Built before the close, which may overwrite errno.
    std::string error = ok ? std::string() : fmt::format("{}: {}", page.string(), errno ? std::strerror(errno) : "not our file");
    ::close(fd);
    if (!ok) return korvane::fail(error);
    return page;
}

// The client is held by reference and must outlive the whole check; hosted is a copy in this
// coroutine, which keeps it valid while probe_hosted_rendering refers to it.
asio::awaitable<ui_event::BrowserProbeResult> probe_browser_rendering(obsws::Client& client,
                                                                      std::chrono::milliseconds attempt_wait,
                                                                      std::optional<HostedProbe> hosted) {
    auto kinds = co_await client.call("GetInputKindList");
    if (!kinds) co_return probe_could_not_run(fmt::format("Couldn't ask OBS what it supports: {}", kinds.error().text()));
    std::vector<std::string> offered;
    if (auto list = kinds->find("inputKinds"); list != kinds->end() && list->is_array())
        for (const auto& kind : *list)
            if (kind.is_string()) offered.push_back(kind.get<std::string>());
    // A reply without an inputKinds array leaves the list empty, which counts as having no browser
    // source and also rules out the page host.
    if (offered.empty() || lacks_browser_source(discover_input_kinds(offered))) {
        if (hosted && !offered.empty() && pages_hosted_here(discover_input_kinds(offered)))
            co_return co_await probe_hosted_rendering(client, *hosted, attempt_wait);
        co_return ui_event::BrowserProbeResult{1, no_browser_source_verdict};
    }

    auto page = write_render_probe_page();
    if (!page) co_return probe_could_not_run(fmt::format("Couldn't write the test page: {}", page.error()));
    co_await remove_render_probe(client);
    // Returns before this point have no new source to deal with; from here on each one goes
    // through finish_render_probe, even when the creation failed.
    auto created = co_await create_render_probe(client, "file://" + page->string());
    if (!created) {
        co_return co_await finish_render_probe(
            client, probe_could_not_run(fmt::format("Couldn't create a test browser source: {}", created.error().text())));
    }
    if (auto refused = co_await show_probe(client)) co_return co_await finish_render_probe(client, probe_could_not_run(*refused));
    auto failure = co_await screenshot_until_magenta(client, attempt_wait);
    if (!failure) {
        co_return co_await finish_render_probe(
            client, {0, "Alive and painting — OBS's browser engine is up; this is the check that proves a guest, "
                        "screen share or web overlay can appear."});
    }
    const std::string last_reason = std::move(*failure);
    co_return co_await finish_render_probe(
        client, {1, fmt::format("Browser sources are not rendering — {}. Guests and screen shares will not appear until "
                                "this is fixed. Restart OBS: this is OBS's own browser engine failing to start, so it "
                                "affects every browser source at once, and nothing Korvane can do to an individual "
                                "shot recovers it.",
                                last_reason)});
}

}  // namespace obs
