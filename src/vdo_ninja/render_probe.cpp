#include "vdo_ninja/render_probe.h"

#include "obs/browser_pages.h"
#include "obs/companion_vendor.h"
#include "obs/hidden_inputs.h"
#include "obs/json_fields.h"
#include "obs/still_decoding.h"
#include "obs/stills.h"
#include "obsws/client.h"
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

constexpr int probe_attempts = 24;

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
    std::size_t at = (std::size_t(picture->height / 2) * picture->width + picture->width / 2) * 4;
    std::uint8_t r = picture->rgba[at], g = picture->rgba[at + 1], b = picture->rgba[at + 2];
    if (probe_pixel_is_magenta(r, g, b)) return std::nullopt;
    return fmt::format("the test page rendered as rgb({}, {}, {}) instead of magenta", r, g, b);
}

}  // namespace

bool probe_pixel_is_magenta(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return std::abs(red - 255) <= 24 && std::abs(green - 0) <= 24 && std::abs(blue - 255) <= 24;
}

korvane::Result<std::filesystem::path> write_render_probe_page() {
    auto folder = shm_ring::ensure_private_folder();
    if (!folder) return korvane::fail(folder.error());
    std::filesystem::path page = std::filesystem::path(*folder) / "korvane-render-probe.html";
    int fd = ::open(page.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return korvane::fail(fmt::format("{}: {}", page.string(), std::strerror(errno)));
    struct stat info {};
    std::string text = fmt::format("<html><body style=\"margin:0;background:rgb({},{},{})\"></body></html>", 255, 0, 255);
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    std::string error = ok ? std::string() : fmt::format("{}: {}", page.string(), errno ? std::strerror(errno) : "not our file");
    ::close(fd);
    if (!ok) return korvane::fail(error);
    return page;
}

asio::awaitable<ui_event::BrowserProbeResult> probe_browser_rendering(obsws::Client& client,
                                                                      std::chrono::milliseconds attempt_wait) {
    auto kinds = co_await client.call("GetInputKindList");
    if (!kinds) co_return probe_could_not_run(fmt::format("Couldn't ask OBS what it supports: {}", kinds.error().text()));
    std::vector<std::string> offered;
    if (auto list = kinds->find("inputKinds"); list != kinds->end() && list->is_array())
        for (const auto& kind : *list)
            if (kind.is_string()) offered.push_back(kind.get<std::string>());
    if (offered.empty() || lacks_browser_source(discover_input_kinds(offered)))
        co_return ui_event::BrowserProbeResult{1, no_browser_source_verdict};

    auto page = write_render_probe_page();
    if (!page) co_return probe_could_not_run(fmt::format("Couldn't write the test page: {}", page.error()));
    co_await remove_render_probe(client);
    auto created = co_await create_render_probe(client, "file://" + page->string());
    if (!created) {
        co_return co_await finish_render_probe(
            client, probe_could_not_run(fmt::format("Couldn't create a test browser source: {}", created.error().text())));
    }
    json showing = {{"source", render_probe_input}, {"showing", true}};
    auto shown = co_await client.call_vendor(std::string(plugin_vendor), "set_source_showing", std::move(showing));
    if (!shown || !reply_ok(*shown)) {
        std::string why = !shown ? fmt::format("the Companion Plugin didn't answer ({})", shown.error().text())
                                 : text_field(*shown, "error").value_or("the Companion Plugin refused");
        co_return co_await finish_render_probe(client, probe_could_not_run(why));
    }

    std::string last_reason = "no frame came back";
    asio::steady_timer timer(co_await asio::this_coro::executor);
    for (int attempt = 0; attempt < probe_attempts; ++attempt) {
        timer.expires_after(attempt_wait);
        co_await timer.async_wait(asio::use_awaitable);
        json ask = {{"sourceName", render_probe_input}, {"imageFormat", "png"}, {"imageWidth", 32}, {"imageHeight", 32}};
        auto failure = probe_attempt_failure(co_await client.call("GetSourceScreenshot", std::move(ask)));
        if (!failure) {
            co_return co_await finish_render_probe(
                client, {0, "Alive and painting — OBS's browser engine is up; this is the check that proves a guest, "
                            "screen share or web overlay can appear."});
        }
        last_reason = std::move(*failure);
    }
    co_return co_await finish_render_probe(
        client, {1, fmt::format("Browser sources are not rendering — {}. Guests and screen shares will not appear until "
                                "this is fixed. Restart OBS: this is OBS's own browser engine failing to start, so it "
                                "affects every browser source at once, and nothing Korvane can do to an individual "
                                "shot recovers it.",
                                last_reason)});
}

}  // namespace obs
