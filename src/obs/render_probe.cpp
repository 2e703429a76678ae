/*
 * Finds out whether web pages can appear in OBS by loading a page of one known colour and looking
 * at what OBS draws. probe_browser_rendering reads the input kinds OBS offers and tests a browser
 * source, or goes to probe_page_host, where a page host shows the page and OBS captures it. Both
 * paths write the page, create the probe input, have the plugin count it as shown and then take
 * screenshots, in that order. Verdict 0 means the page painted, 1 that pages don't show, and 2
 * that the check couldn't tell.
 */
#include "obs/render_probe.h"

#include "obs/browser_pages.h"
#include "obs/companion_vendor.h"
#include "obs/hidden_inputs.h"
#include "obs/hosted_pages.h"
#include "obs/run_blocking.h"
#include "obs/json_fields.h"
#include "obs/still_decoding.h"
#include "obs/stills.h"
#include "obsws/client.h"
#include "page_host/page_host.h"
#include "page_host/page_host_needs.h"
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

// Each attempt first waits attempt_wait, so the tries also set how long a failing check lasts. At
// a wait of 250 ms, 24 tries take 6 seconds and the 60 hosted ones 15, plus the time of the
// screenshots.
constexpr int probe_attempts = 24;
constexpr int hosted_probe_attempts = 60;

// The check stopped before a verdict: verdict 2 with what stopped it.
ui_event::BrowserProbeResult inconclusive(std::string text) { return {2, std::move(text)}; }

// No screenshot came back as a picture, so nothing tells whether the page paints.
ui_event::BrowserProbeResult probe_could_not_run(std::string_view why) {
    while (why.ends_with('.')) why.remove_suffix(1);
    // The sentence supplies its own full stop, which is why the reason's trailing dots are
    // stripped first.
    return inconclusive(fmt::format("Couldn't run the test — {}.", why));
}

// The plugin didn't show the probe: without that OBS draws none of it.
ui_event::BrowserProbeResult probe_not_shown(std::string_view why) {
    return inconclusive(fmt::format("Couldn't run the test — {}. This check needs the Korvane Companion Plugin in OBS: "
                                    "OBS only draws a browser source that something is showing, and the plugin is what "
                                    "asks for that without putting a window on your screen.",
                                    why));
}

// Why one screenshot attempt failed, or none when the page painted magenta; `picture_seen` is
// set once a screenshot decodes to a picture.
std::optional<std::string> probe_attempt_failure(const obsws::Reply<json>& reply, bool& picture_seen) {
    if (!reply) return fmt::format("OBS refused to screenshot the test source: {}", reply.error().text());
    auto bytes = screenshot_bytes(*reply);
    if (!bytes) return std::string("OBS returned an image this app couldn't read");
    auto picture = decode_still_rgba(std::move(*bytes));
    if (!picture || picture->width == 0 || picture->height == 0)
        return std::string("couldn't decode OBS's screenshot: the bytes are no PNG or JPEG picture");
    // Set before the colour is judged, and not cleared by a later failure. A picture of the wrong
    // colour therefore still counts as proof that screenshots work.
    picture_seen = true;
    // Offset of the centre pixel, worked out from the decoded size rather than the size asked for.
    // At 32 × 32 it is (16 * 32 + 16) * 4 = 2112. The centre keeps clear of anything at the edges.
    std::size_t at = (std::size_t(picture->height / 2) * picture->width + picture->width / 2) * 4;
    std::uint8_t r = picture->rgba[at], g = picture->rgba[at + 1], b = picture->rgba[at + 2];
    if (probe_pixel_is_magenta(r, g, b)) return std::nullopt;
    return fmt::format("the test page rendered as rgb({}, {}, {}) instead of magenta", r, g, b);
}

// The probe made, and when OBS refuses, the one left behind removed and made once more.
asio::awaitable<obsws::Reply<void>> create_probe_twice(obsws::Client& client, std::string kind, json settings) {
    // kind and settings are not moved here, because the second try needs them intact.
    auto created = co_await create_render_probe(client, kind, settings);
    if (created) co_return created;
    co_await remove_render_probe(client);
    // This reply goes back as it is, so after two refusals the caller reports the second one's
    // error.
    co_return co_await create_render_probe(client, std::move(kind), std::move(settings));
}

// Asks the plugin to count the hidden probe as shown (a source out of every scene paints nothing);
// why not, when it can't.
asio::awaitable<std::optional<std::string>> show_render_probe(obsws::Client& client) {
    json showing = {{"source", render_probe_input}, {"showing", true}};
    auto shown = co_await client.call_vendor(std::string(plugin_vendor), "set_source_showing", std::move(showing));
    // Two different failures: here the request itself got no usable answer, while below the plugin
    // answered but turned it down, with its own error text when it gave one.
    if (!shown) co_return fmt::format("the Companion Plugin didn't answer ({})", shown.error().text());
    if (!reply_ok(*shown)) co_return text_field(*shown, "error").value_or("the Companion Plugin refused");
    co_return std::nullopt;
}

// How the screenshots went: none failed when the centre turned magenta, else why the last try
// failed, and whether any of them was a picture at all.
struct ScreenshotRun {
    // Holds the latest reason only, while picture_seen covers the whole run. If one try decodes a
    // black picture and the later ones are refused, failure tells of the refusal and picture_seen
    // is still true.
    std::optional<std::string> failure;
    bool picture_seen = false;
};

// Screenshots the probe until its centre is magenta, or every try has failed.
asio::awaitable<ScreenshotRun> screenshot_until_magenta(obsws::Client& client, int attempts,
                                                        std::chrono::milliseconds attempt_wait) {
    // Starts out as failed, so a run with no attempts can't pass for a success.
    ScreenshotRun run{std::string("no frame came back"), false};
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The wait comes before the first screenshot too, which gives the page time to load and
        // paint.
        timer.expires_after(attempt_wait);
        co_await timer.async_wait(asio::use_awaitable);
        json ask = {{"sourceName", render_probe_input}, {"imageFormat", "png"}, {"imageWidth", 32}, {"imageHeight", 32}};
        auto failure = probe_attempt_failure(co_await client.call("GetSourceScreenshot", std::move(ask)), run.picture_seen);
        if (!failure) {
            run.failure.reset();
            co_return run;
        }
        run.failure = std::move(*failure);
    }
    co_return run;
}

ui_event::BrowserProbeResult hosted_result(ui_event::BrowserProbeResult result) {
    // Marks who showed the page, on failures as well as on success, so outcomes of the hosted path
    // can be told from those of a browser source.
    result.shown_by = PagesShownBy::PageHost;
    return result;
}

// Ends the page host's test page and the probe in OBS, then hands back the outcome.
asio::awaitable<ui_event::BrowserProbeResult> finish_hosted_probe(obsws::Client& client, const ProbePages& pages,
                                                                  ui_event::BrowserProbeResult outcome) {
    auto host = pages.host;
    auto close = [&host] {
        host->close(render_probe_input);
        return true;
    };
    // Closing runs on the blocking executor to keep this coroutine's own thread free. Its result
    // isn't looked at, so a failed close doesn't change the verdict already reached.
    co_await run_blocking(pages.blocking, close);
    co_return hosted_result(co_await finish_render_probe(client, std::move(outcome)));
}

// The test page in the page host, OBS's capture of its display in the probe's place.
asio::awaitable<ui_event::BrowserProbeResult> probe_page_host(obsws::Client& client, const ProbePages& pages,
                                                              std::chrono::milliseconds attempt_wait) {
    auto page = write_render_probe_page();
    // Returns directly, without finish_hosted_probe, because neither a hosted page nor a probe has
    // been made yet. Later exits go through it.
    if (!page) co_return hosted_result(inconclusive(fmt::format("Couldn't write the test page: {}", page.error())));
    // Clears a probe left from an earlier run, which would otherwise hold the input name.
    co_await remove_render_probe(client);
    page_host::PageWanted wanted{render_probe_input, "render check", "file://" + page->string(), 640, 360};
    auto host = pages.host;
    auto open = [&host, &wanted] { return host->open(wanted); };
    auto opened = co_await run_blocking(pages.blocking, open);
    ui_event::BrowserProbeResult outcome;
    // Two layers can fail: the outer one when the blocking call gave no result, the inner one when
    // the page host reports an error. Only the inner one has a text to quote. Both are verdict 1,
    // since a page that can't be opened can't be shown.
    if (!opened || !*opened) {
        outcome = {1, pages_not_showing_verdict(opened ? opened->error() : "the page host failed")};
        co_return co_await finish_hosted_probe(client, pages, std::move(outcome));
    }
    // The capture settings come from what open returned, so the page must be open before the input
    // is created.
    auto created = co_await create_probe_twice(client, hosted_page_kind, hosted_capture_settings(**opened));
    if (!created) {
        // The page did open and only OBS's capture is lacking, so this is verdict 2 and not a
        // finding about the page.
        outcome = inconclusive(fmt::format("Couldn't create OBS's capture of the test page: {}", created.error().text()));
        co_return co_await finish_hosted_probe(client, pages, std::move(outcome));
    }
    if (auto unshown = co_await show_render_probe(client)) {
        outcome = probe_not_shown(*unshown);
        co_return co_await finish_hosted_probe(client, pages, std::move(outcome));
    }
    // A browser just started may take some seconds more to paint its first page.
    if (auto run = co_await screenshot_until_magenta(client, hosted_probe_attempts, attempt_wait); run.failure) {
        // A decoded picture means OBS can take screenshots, so the missing colour counts against
        // the page. With no picture at all the fault can't be placed, and the verdict is 2.
        outcome = run.picture_seen ? ui_event::BrowserProbeResult{1, pages_not_showing_verdict(*run.failure)}
                                   : probe_could_not_run(*run.failure);
    } else {
        outcome = {0, page_host_verdict};
        // Lack of sound is added to the text but leaves the verdict at 0, as the check is about
        // painting.
        if ((*opened)->no_sound) outcome.detail += std::string(" ") + pages_play_no_sound;
    }
    co_return co_await finish_hosted_probe(client, pages, std::move(outcome));
}

}  // namespace

bool probe_pixel_is_magenta(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Allows 24 steps per channel, so slight colour shifts still pass: red and blue from 231 up,
    // green up to 24. rgb(240, 10, 235) passes, rgb(230, 0, 255) doesn't. The bytes widen to int
    // before subtracting, so the differences can be negative without wrapping.
    return std::abs(red - 255) <= 24 && std::abs(green - 0) <= 24 && std::abs(blue - 255) <= 24;
}

korvane::Result<std::filesystem::path> write_render_probe_page() {
    auto folder = shm_ring::ensure_private_folder();
    if (!folder) return korvane::fail(folder.error());
    std::filesystem::path page = std::filesystem::path(*folder) / "korvane-render-probe.html";
    // O_NOFOLLOW makes the open fail if the name is a symbolic link, O_TRUNC empties the page of
    // an earlier run, and mode 0600 applies when the file is created.
    int fd = ::open(page.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return korvane::fail(fmt::format("{}: {}", page.string(), std::strerror(errno)));
    struct stat info {};
    // This colour has to stay in step with probe_pixel_is_magenta; changing one alone makes every
    // check fail.
    std::string text = fmt::format("<html><body style=\"margin:0;background:rgb({},{},{})\"></body></html>", 255, 0, 255);
    // The order matters: info is filled only once fstat succeeds, and nothing is written unless
    // the file is a regular one owned by this user. A short write counts as failure, since half a
    // page might not paint.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    std::string error = ok ? std::string() : fmt::format("{}: {}", page.string(), errno ? std::strerror(errno) : "not our file");
    ::close(fd);
    if (!ok) return korvane::fail(error);
    return page;
}

std::string pages_not_showing_verdict(std::string_view reason) {
    while (reason.ends_with('.')) reason.remove_suffix(1);
    return fmt::format("Web pages are not showing — {}.", reason);
}

std::string nowhere_to_show_verdict(const std::vector<std::string>& missing) {
    std::string text = no_browser_source_verdict;
    if (missing.empty()) return text;
    text += " Korvane can't show them in Chromium windows of its own either: ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        // Joins the list as a sentence: three entries read "a, b and c", two read "a and b", and
        // one stands alone.
        if (i > 0) text += i + 1 == missing.size() ? " and " : ", ";
        text += missing[i];
    }
    return text + ".";
}

asio::awaitable<ui_event::BrowserProbeResult> probe_browser_rendering(obsws::Client& client,
                                                                      std::optional<ProbePages> pages,
                                                                      std::chrono::milliseconds attempt_wait) {
    auto kinds = co_await client.call("GetInputKindList");
    if (!kinds) co_return inconclusive(fmt::format("Couldn't ask OBS what it supports: {}", kinds.error().text()));
    std::vector<std::string> offered;
    // A reply without a proper list leaves offered empty, which is then treated like an OBS
    // without browser sources.
    if (auto list = kinds->find("inputKinds"); list != kinds->end() && list->is_array())
        for (const auto& kind : *list)
            if (kind.is_string()) offered.push_back(kind.get<std::string>());
    const auto roles = discover_input_kinds(offered);
    if (offered.empty() || lacks_browser_source(roles)) {
        // Gathers every obstacle before deciding, so the message names all of them at once.
        auto missing = page_host::missing_programs();
        if (!pages_hosted_here(roles)) missing.push_back(fmt::format("this OBS has no X screen capture ({})", hosted_page_kind));
        // The hosted check needs a page host and an empty list of obstacles. If only the host is
        // absent, the list is empty and the verdict is the plain sentence with no reasons added.
        // No probe exists yet, so there is nothing to remove.
        if (!pages || !pages->host || !missing.empty())
            co_return ui_event::BrowserProbeResult{1, nowhere_to_show_verdict(missing), PagesShownBy::Nobody};
        co_return co_await probe_page_host(client, *pages, attempt_wait);
    }

    auto page = write_render_probe_page();
    if (!page) co_return inconclusive(fmt::format("Couldn't write the test page: {}", page.error()));
    co_await remove_render_probe(client);
    // shutdown set to false keeps the page loaded while the source isn't visible; a page unloaded
    // in that state would have nothing to paint.
    json settings = {{"url", "file://" + page->string()}, {"width", 64}, {"height", 64}, {"shutdown", false}};
    auto created = co_await create_probe_twice(client, "browser_source", std::move(settings));
    if (!created) {
        auto outcome = inconclusive(fmt::format("Couldn't create a test browser source: {}", created.error().text()));
        co_return co_await finish_render_probe(client, std::move(outcome));
    }
    // Screenshots of a source that OBS isn't drawing would look like a broken browser engine, so
    // the check stops here with verdict 2 after removing the probe.
    if (auto unshown = co_await show_render_probe(client)) {
        co_await remove_render_probe(client);
        co_return probe_not_shown(*unshown);
    }

    // The outcome depends on both fields: no failure is a pass, a failure with no picture seen is
    // inconclusive, and a failure after at least one picture is verdict 1.
    auto run = co_await screenshot_until_magenta(client, probe_attempts, attempt_wait);
    // Each outcome is made before it goes into co_await: g++ 12 loses a braced temporary there.
    ui_event::BrowserProbeResult outcome;
    if (!run.failure) {
        outcome = {0, "Alive and painting — OBS's browser engine is up; this is the check that proves a guest, "
                      "screen share or web overlay can appear."};
    } else if (!run.picture_seen) {
        outcome = probe_could_not_run(*run.failure);
    } else {
        // Reached only when some screenshot did decode, so the message can blame rendering. The
        // reason quoted is that of the last try.
        outcome = {1, fmt::format("Browser sources are not rendering — {}. Guests and screen shares will not appear "
                                  "until this is fixed. Restart OBS: this is OBS's own browser engine failing to start, "
                                  "so it affects every browser source at once, and nothing Korvane can do to an "
                                  "individual shot recovers it.",
                                  *run.failure)};
    }
    co_return co_await finish_render_probe(client, std::move(outcome));
}

}  // namespace obs
