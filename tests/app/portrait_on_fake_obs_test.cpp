// The portrait scenes in the running App, with a scripted obs-websocket server playing OBS:
// opening the 9:16 monitor sends each side's plan once, an unchanged show sends nothing more,
// and closing it while nothing streams takes both portrait scenes out of OBS.
#include "obs/portrait_scenes.h"
#include "support/app_on_fake_obs.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

std::size_t lists_of(const test_support::FakeObsServer& server, const std::string& scene) {
    std::size_t n = 0;
    for (const auto& request : server.requests_of("GetSceneItemList"))
        if (request.data.value("sceneName", "") == scene) ++n;
    return n;
}

}  // namespace

TEST(PortraitOnFakeObs, TheMonitorBringsOnePlanPerSideAndClosingItRemovesTheScenes) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    server.on("GetSceneList", [](const Json&) {
        return FakeReply::ok({{"scenes", Json::array({{{"sceneName", obs::portrait_scene(false)}},
                                                      {{"sceneName", obs::portrait_scene(true)}}})}});
    });
    server.on("RemoveScene", [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& app = rig.a();
    for (int i = 0; i < 3; ++i) rig.frame();
    EXPECT_EQ(lists_of(server, obs::portrait_scene(false)), 0u) << "nothing wants the portrait picture yet";

    app.set_portrait_monitor_open(true);
    rig.frame();
    ASSERT_TRUE(rig.ui.frames_until(app, [&] {
        return lists_of(server, obs::portrait_scene(false)) >= 1 && lists_of(server, obs::portrait_scene(true)) >= 1;
    }, std::chrono::seconds(10)));
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.portrait_side_ready(false, true) && app.portrait_side_ready(true, true); },
                                    std::chrono::seconds(10)));
    for (int i = 0; i < 4; ++i) {
        rig.clock += std::chrono::milliseconds(600);
        rig.frame();
    }
    EXPECT_EQ(lists_of(server, obs::portrait_scene(false)), 1u) << "an unchanged show sends no plan again";
    EXPECT_EQ(lists_of(server, obs::portrait_scene(true)), 1u);

    app.set_portrait_monitor_open(false);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return server.requests_of("RemoveScene").size() >= 2; },
                                    std::chrono::seconds(10)));
    std::vector<std::string> removed;
    for (const auto& request : server.requests_of("RemoveScene")) removed.push_back(request.data.value("sceneName", ""));
    EXPECT_EQ(removed, (std::vector<std::string>{obs::portrait_scene(false), obs::portrait_scene(true)}));
}
