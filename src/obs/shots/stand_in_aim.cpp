#include "obs/shots/stand_in_input.h"
#include "obsws/client.h"

#include "obs/shots/look_filters.h"
#include "obs/stand_in_stills.h"
#include "obs/wake_signal.h"
#include "ptz/stand_in.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace obs {

// Added once; afterwards the stand-in's moves keep the window up to date, so an existing filter is
// left as it is. Every outcome is quiet: without it the stand-in shows its whole picture.
boost::asio::awaitable<void> ensure_stand_in_aim(obsws::Client& client, std::string input) {
    auto* camera = ptz::stand_in();
    if (!camera) co_return;
    auto filters = co_await filter_list(client, input);
    if (!filters || has_filter(*filters, stand_in_aim_filter)) co_return;
    auto [pan, tilt] = camera->pose();
    auto window = camera->view_rect(pan, tilt);
    nlohmann::json create = {{"sourceName", input},
                             {"filterName", stand_in_aim_filter},
                             {"filterKind", "crop_filter"},
                             {"filterSettings",
                              {{"relative", false}, {"left", window.x}, {"top", window.y}, {"cx", window.width},
                               {"cy", window.height}}}};
    auto created = co_await client.call("CreateSourceFilter", std::move(create));
    if (!created) co_return;
    // Moved to the front, so the window is cut before the filters already on the input apply.
    nlohmann::json first = {{"sourceName", input}, {"filterName", stand_in_aim_filter}, {"filterIndex", 0}};
    co_await client.call("SetSourceFilterIndex", std::move(first));
}

namespace {
// The number handed out last; the first move gets 1, and a glide holding any other number than
// this one is overtaken.
std::atomic<std::uint64_t> newest_aim{0};
bool overtaken(std::uint64_t aim) { return newest_aim.load() != aim; }
}  // namespace

std::uint64_t next_stand_in_aim() { return ++newest_aim; }

// 10 degrees take 0.65 s, and from about 48 degrees on the time stays at 1.8 s. It is never below
// 0.35 s for a turn of 0 or more, so the glide can divide by it.
double stand_in_glide_seconds(double degrees) { return std::min(0.03 * degrees + 0.35, 1.8); }

// Slow at both ends: 0.25 gives 0.0625, 0.75 gives 0.9375, and both halves meet at 0.5.
double stand_in_glide_eased(double p) {
    if (p < 0.5) return 4 * p * p * p;
    const double rest = 2 - 2 * p;
    return 1 - rest * rest * rest / 2;
}

boost::asio::awaitable<void> glide_stand_in_aim(obsws::Client& client, std::vector<std::string> inputs, float pan,
                                                float tilt, std::uint64_t aim) {
    auto* camera = ptz::stand_in();
    if (!camera) co_return;
    // Of moves that follow each other within this wait, the earlier ones end below before sending
    // anything.
    co_await sleep_for(std::chrono::milliseconds(120));
    if (overtaken(aim)) co_return;
    for (const auto& input : inputs) co_await ensure_stand_in_aim(client, input);
    // Read after the wait, so the glide starts where an overtaken one left the camera.
    const auto [from_pan, from_tilt] = camera->pose();
    // The axis with the longer way sets the time for both: 30 degrees of pan with 10 of tilt take
    // 1.25 s, and both arrive together.
    const double degrees = std::max(std::abs(double(pan) - from_pan), std::abs(double(tilt) - from_tilt));
    const double seconds = stand_in_glide_seconds(degrees);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (overtaken(aim)) co_return;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Taken from the clock, not from a step count: slow requests make the steps fewer and
        // larger. The cap at 1 makes the last step land on the target, which is sent before the
        // loop ends.
        const double p = std::min(elapsed / seconds, 1.0);
        const double e = stand_in_glide_eased(p);
        const auto at_pan = static_cast<float>(from_pan + (pan - from_pan) * e);
        const auto at_tilt = static_cast<float>(from_tilt + (tilt - from_tilt) * e);
        camera->set_pose(at_pan, at_tilt);
        const auto window = camera->view_rect(at_pan, at_tilt);
        for (const auto& input : inputs) {
            nlohmann::json data = {{"sourceName", input},
                                   {"filterName", stand_in_aim_filter},
                                   {"filterSettings",
                                    {{"relative", false}, {"left", window.x}, {"top", window.y}, {"cx", window.width},
                                     {"cy", window.height}}}};
            co_await client.call("SetSourceFilterSettings", std::move(data));  // a failure is quiet
        }
        if (p >= 1.0) co_return;
        co_await sleep_for(std::chrono::milliseconds(25));
    }
}

}  // namespace obs
