/*
 * Queues a scene job that writes a browser source's new size, then polls the scene item until OBS
 * reports that size or the time runs out. The job is a coroutine that takes its arguments by
 * value, so the input's name and the sizes outlive the call that queued it. OBS reports sizes as
 * fractional numbers, which go through whole_pixels before they are compared with the whole
 * numbers asked for.
 */
#include "obs/shots/guest_fit.h"

#include "obs/scene_job.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <cmath>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

constexpr std::chrono::seconds new_size_wait{2};
constexpr std::chrono::milliseconds size_look_again{50};

asio::awaitable<void> resize_job(ClientRef client, UiEventSender events, std::string input, std::uint32_t width,
                                 std::uint32_t height, std::uint8_t side, ItemId item) {
    // With overlay set, OBS changes only the width and height and keeps the input's other
    // settings.
    json size = {{"inputName", input},
                 {"inputSettings", {{"width", width}, {"height", height}}},
                 {"overlay", true}};
    co_await client->call("SetInputSettings", std::move(size));  // a refusal still waits for the size
    if (side > 1) co_return;
    const auto started = std::chrono::steady_clock::now();
    while (std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started) < new_size_wait) {
        json ask = {{"sceneName", show_scene(side == 1)}, {"sceneItemId", item}};
        auto reply = co_await client->call("GetSceneItemTransform", std::move(ask));
        // A failed call, or a size missing from the answer (read as 0), doesn't end the wait: the
        // loop asks again after 50 ms.
        if (reply) {
            const json transform = reply->value("sceneItemTransform", json::object());
            const auto w = whole_pixels(transform.value("sourceWidth", 0.0));
            const auto h = whole_pixels(transform.value("sourceHeight", 0.0));
            if (w == width && h == height) co_return;
        }
        co_await sleep_for(size_look_again);
    }
    events.send(ui_event::Log{input + ": OBS hadn't taken its new size after 2 s; its boxes are placed anyway"});
}

}  // namespace

std::uint32_t whole_pixels(double size) {
    if (!(size > 0)) return 0;  // negative and not-a-number alike
    if (size >= 4294967295.0) return 4294967295u;
    // 1279.5 gives 1280, and 0.4 gives 0.
    return static_cast<std::uint32_t>(std::lround(size));
}

void resize_guest_source(ObsHandle& obs, std::string input, std::uint32_t width, std::uint32_t height,
                         std::uint8_t side, ItemId item) {
    auto client = obs.client();
    if (!client) return;
    obs.queue_scene_job({[client, events = obs.events(), input = std::move(input), width, height, side, item]() {
                             return resize_job(client, events, input, width, height, side, item);
                         },
                         obs.options().scene_job_limit});
}

}  // namespace obs
