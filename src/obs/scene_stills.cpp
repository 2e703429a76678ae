#include "obs/scene_stills.h"

#include "obs/scene_job.h"
#include "obs/stills.h"
#include "obs/wake_signal.h"
#include "obsws/client.h"
#include "private_obs/scene_names.h"

#include <stb_image.h>

namespace obs {

namespace asio = boost::asio;
using json = nlohmann::json;

namespace {

constexpr std::chrono::seconds pictures_deadline{4};
constexpr std::chrono::milliseconds look_again{150};

// The JPEG 960 wide as OBS encodes it, with the size read from its own bytes; none when the
// answer is not a readable picture.
asio::awaitable<std::optional<ui_event::ScenePicture>> scene_picture(obsws::Client& client, std::string scene) {
    // A named value: the compiler mishandles a braced temporary inside a co_await.
    StillAsk ask{std::move(scene), "jpg", 960, 88};
    auto bytes = co_await still_bytes(client, std::move(ask));
    if (!bytes || bytes->empty()) co_return std::nullopt;
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &n) || w <= 0 || h <= 0)
        co_return std::nullopt;
    co_return ui_event::ScenePicture{std::move(*bytes), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

asio::awaitable<void> scene_still(ClientRef client, UiEventSender events, std::uint64_t request, bool scene_is_b,
                                  std::vector<ExpectedShot> expected) {
    const std::string scene = show_scene(scene_is_b);
    const auto deadline = std::chrono::steady_clock::now() + pictures_deadline;
    while (true) {
        bool past_deadline = false;
        while (true) {
            auto loading = co_await shots_still_loading(*client, scene, expected);
            past_deadline = std::chrono::steady_clock::now() >= deadline;
            if (loading.empty() || past_deadline) break;
            co_await sleep_for(look_again);
        }
        auto picture = co_await scene_picture(*client, scene);
        auto loading = co_await shots_still_loading(*client, scene, expected);
        // A shot that lost its picture while the still was taken: it is taken again, until the
        // deadline has passed.
        if (!loading.empty() && !past_deadline) {
            co_await sleep_for(look_again);
            continue;
        }
        events.send(ui_event::SceneFrame{request, std::move(picture), std::move(loading)});
        co_return;
    }
}

}  // namespace

asio::awaitable<std::vector<ShotId>> shots_still_loading(obsws::Client& client, std::string scene,
                                                         const std::vector<ExpectedShot>& expected) {
    std::vector<ShotId> loading;
    for (const auto& shot : expected) {
        // Built before the co_await, for the same reason.
        json data = {{"sceneName", scene}, {"sceneItemId", shot.item}};
        auto reply = co_await client.call("GetSceneItemTransform", std::move(data));
        if (!reply) continue;
        const json transform = reply->value("sceneItemTransform", json::object());
        if (transform.value("sourceWidth", 0.0) <= 0 || transform.value("sourceHeight", 0.0) <= 0)
            loading.push_back(shot.shot);
    }
    co_return loading;
}

void capture_scene_frame(ObsHandle& obs, std::uint64_t request, bool scene_is_b, std::vector<ExpectedShot> expected) {
    auto client = obs.client();
    auto events = obs.events();
    if (!client) {
        events.send(ui_event::SceneFrame{request, std::nullopt, {}});
        return;
    }
    obs.queue_scene_job({[client, events, request, scene_is_b, expected = std::move(expected)]() {
                             return scene_still(client, events, request, scene_is_b, expected);
                         },
                         obs.options().scene_job_limit});
}

}  // namespace obs
