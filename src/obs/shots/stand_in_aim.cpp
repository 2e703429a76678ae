#include "obs/shots/stand_in.h"
#include "obsws/client.h"

#include "obs/shots/look_filters.h"
#include "obs/stand_in_stills.h"
#include "obs/wake_signal.h"
#include "ptz/stand_in.h"

#include <chrono>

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
    nlohmann::json first = {{"sourceName", input}, {"filterName", stand_in_aim_filter}, {"filterIndex", 0}};
    co_await client.call("SetSourceFilterIndex", std::move(first));
}

boost::asio::awaitable<void> glide_stand_in_aim(obsws::Client& client, std::vector<std::string> inputs, float pan,
                                                float tilt) {
    auto* camera = ptz::stand_in();
    if (!camera) co_return;
    const auto [from_pan, from_tilt] = camera->pose();
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / steps, s = (3 - 2 * t) * t * t;
        const float at_pan = from_pan + s * (pan - from_pan), at_tilt = from_tilt + s * (tilt - from_tilt);
        camera->set_pose(at_pan, at_tilt);
        const auto window = camera->view_rect(at_pan, at_tilt);
        for (const auto& input : inputs) {
            nlohmann::json data = {{"sourceName", input},
                                   {"filterName", stand_in_aim_filter},
                                   {"filterSettings",
                                    {{"relative", false}, {"left", window.x}, {"top", window.y}, {"cx", window.width},
                                     {"cy", window.height}}}};
            co_await client.call("SetSourceFilterSettings", std::move(data));
        }
        if (i < steps) co_await sleep_for(std::chrono::milliseconds(40));
    }
}

}  // namespace obs
