#include "obs/stand_in_stills.h"

#include "graphics/png_file.h"
#include "obs/run_blocking.h"
#include "obs/shots/stand_in_input.h"
#include "obs/still_decoding.h"
#include "obsws/client.h"
#include "ptz/stand_in.h"

#include <algorithm>
#include <cmath>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

// Gives the aim filter's window as shares of the whole picture: 960 by 540 on a 1920 by 1080
// picture gives 0.5 and 0.5. There is no share without a filter or a usable window, or when the
// window covers the whole picture.
asio::awaitable<std::optional<StillShare>> stand_in_still_share(obsws::Client& client, const std::string& input) {
    const auto& picture = ptz::stand_in_picture();
    if (!picture || !ptz::stand_in() || picture->width == 0 || picture->height == 0) co_return std::nullopt;
    json ask = {{"sourceName", input}, {"filterName", stand_in_aim_filter}};
    auto filter = co_await client.call("GetSourceFilter", std::move(ask));
    if (!filter) co_return std::nullopt;
    const auto settings = filter->value("filterSettings", json::object());
    const auto cx = settings.value("cx", 0.0), cy = settings.value("cy", 0.0);
    if (!(cx > 0) || !(cy > 0)) co_return std::nullopt;
    const double x = std::min(1.0, cx / picture->width), y = std::min(1.0, cy / picture->height);
    if (x >= 1 && y >= 1) co_return std::nullopt;
    co_return StillShare{x, y};
}

std::optional<std::vector<std::uint8_t>> top_left_share(std::vector<std::uint8_t> bytes, StillShare share) {
    auto picture = decode_still_rgba(std::move(bytes));
    if (!picture) return std::nullopt;
    // Rounds to whole pixels but keeps at least one, so a tiny share still gives a picture.
    auto part = [](std::uint32_t side, double share) {
        return std::clamp<std::uint32_t>(std::uint32_t(std::lround(side * share)), 1, side);
    };
    const auto w = part(picture->width, share.first), h = part(picture->height, share.second);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    // Copied row by row because the rows differ in length: the source row has the full width, the
    // cut row only w pixels of 4 bytes.
    for (std::uint32_t row = 0; row < h; ++row)
        std::copy_n(picture->rgba.begin() + std::ptrdiff_t(std::size_t(row) * picture->width * 4), std::size_t(w) * 4,
                    rgba.begin() + std::ptrdiff_t(std::size_t(row) * w * 4));
    return png_file::encode_rgba(w, h, rgba);
}

asio::awaitable<std::optional<std::vector<std::uint8_t>>> camera_still_bytes(obsws::Client& client,
                                                                             asio::any_io_executor blocking,
                                                                             StillAsk ask) {
    auto share = co_await stand_in_still_share(client, ask.source);
    // At a share of 0.5 an asked width of 480 becomes 960, and the cut brings it back to 480.
    if (share && ask.width) ask.width = std::uint32_t(std::lround(*ask.width / share->first));
    auto bytes = co_await still_bytes(client, std::move(ask));
    if (!bytes || !share) co_return bytes;
    auto cut = [encoded = std::move(*bytes), s = *share] { return top_left_share(encoded, s); };
    // Decoding and encoding are slow work, so they run on the blocking executor and not on the
    // coroutine's own.
    auto done = co_await run_blocking(blocking, cut);
    if (!done) co_return std::nullopt;
    co_return std::move(*done);
}

}  // namespace obs
