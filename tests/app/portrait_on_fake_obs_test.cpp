// The portrait scenes in the running App, with a scripted obs-websocket server playing OBS:
// opening the 9:16 monitor sends each side's plan once, an unchanged show sends nothing more,
// and closing it while nothing streams takes both portrait scenes out of OBS.
#include "app/staging/staging_desk.h"
#include "app/cues/rundown_sheet_desk.h"
#include "app/pictures/picture_desk.h"
#include "app/show/edited_copies.h"
#include "obs/portrait_scenes.h"
#include "support/app_on_fake_obs.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

std::size_t lists_of(const test_support::FakeObsServer& server, const std::string& scene) {
    std::size_t n = 0;
    for (const auto& request : server.requests_of("GetSceneItemList"))
        if (request.data.value("sceneName", "") == scene) ++n;
    return n;
}

// OBS building a portrait scene: an empty scene, items that show a 320 × 180 source; the B
// side's scene answers `b_delay_ms` late.
void script_portrait_builds(test_support::FakeObsServer& server, const std::atomic<int>& b_delay_ms) {
    server.on("GetSceneItemList", [&b_delay_ms](const Json& data) {
        auto reply = FakeReply::ok({{"sceneItems", Json::array()}});
        if (data.value("sceneName", "") == obs::portrait_scene(true)) reply.delay = std::chrono::milliseconds(b_delay_ms.load());
        return reply;
    });
    server.on("CreateSceneItem", [](const Json&) { return FakeReply::ok({{"sceneItemId", 7}}); });
    server.on("GetSceneItemTransform", [](const Json&) {
        return FakeReply::ok({{"sceneItemTransform", {{"sourceWidth", 320}, {"sourceHeight", 180}}}});
    });
    for (const char* type : {"SetSceneItemTransform", "SetSceneItemEnabled", "SetSceneItemIndex"})
        server.on(type, [](const Json&) { return FakeReply::ok(); });
}

// The App on a scripted OBS that builds portrait scenes.
struct PortraitRig {
    std::atomic<int> b_delay_ms{0};  // first: it outlives the server that reads it
    test_support::AppOnFakeObs rig;
    PortraitRig() {
        script_portrait_builds(rig.server, b_delay_ms);
        rig.start({});
    }
};

// A show of one row with an image card staged in Preview, its still 320 × 180.
app::Shot stage_a_card(app::ShowModel& show) {
    std::vector<app::Layer> rows(1);
    rows[0].name = "Cards";
    auto card = app::Shot::make("Card", show::SourceType::Image, "");
    rows[0].shots.push_back(card);
    show.set_layers(std::move(rows));
    show.take_still(card.input_name, obs::StillPicture{320, 180, {}});
    show.put_in_preview(0, card.id);
    return card;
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

    app.picture_desk().set_portrait_monitor_open(true);
    rig.frame();
    ASSERT_TRUE(rig.ui.frames_until(app, [&] {
        return lists_of(server, obs::portrait_scene(false)) >= 1 && lists_of(server, obs::portrait_scene(true)) >= 1;
    }, std::chrono::seconds(10)));
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.picture_desk().portrait_side_ready(false, true) && app.picture_desk().portrait_side_ready(true, true); },
                                    std::chrono::seconds(10)));
    for (int i = 0; i < 4; ++i) {
        rig.clock += std::chrono::milliseconds(600);
        rig.frame();
    }
    EXPECT_EQ(lists_of(server, obs::portrait_scene(false)), 1u) << "an unchanged show sends no plan again";
    EXPECT_EQ(lists_of(server, obs::portrait_scene(true)), 1u);

    app.picture_desk().set_portrait_monitor_open(false);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return server.requests_of("RemoveScene").size() >= 2; },
                                    std::chrono::seconds(10)));
    std::vector<std::string> removed;
    for (const auto& request : server.requests_of("RemoveScene")) removed.push_back(request.data.value("sceneName", ""));
    EXPECT_EQ(removed, (std::vector<std::string>{obs::portrait_scene(false), obs::portrait_scene(true)}));
}

// A side is ready for a still only once the plan of what it should show now has gone to OBS,
// and, when the caller waits for updates, OBS has answered the build. The plan follows Preview:
// an image with a still staged there fills the 9:16 frame as the cover rule scales it.
TEST(PortraitOnFakeObs, ASideIsReadyOnceItsCurrentPlanIsSentAndBuilt) {
    PortraitRig portrait;
    auto& [b_delay_ms, rig] = portrait;
    auto& server = rig.server;
    auto& app = rig.a();
    const bool preview_side = true;  // Program starts on "Korvane A"
    EXPECT_FALSE(app.picture_desk().portrait_side_ready(preview_side, false)) << "nothing sent while the picture is not wanted";

    app.picture_desk().set_portrait_monitor_open(true);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.picture_desk().portrait_side_ready(preview_side, true); },
                                    std::chrono::seconds(10)));

    auto& show = app.show();
    const auto card = stage_a_card(show);
    b_delay_ms = 1500;

    const auto plan = app.picture_desk().portrait_picture_plan(app::PictureMode::Preview);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].source, card.input_name);
    const std::array<float, 4> rect{0, 285, 1080, 1350}, part{0.275f, 0, 0.725f, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(plan[0].frame_rect[i], rect[i], 0.5) << i;
        EXPECT_NEAR(plan[0].visible_part[i], part[i], 1e-3) << i;
    }
    EXPECT_TRUE(app.picture_desk().portrait_picture_plan(app::PictureMode::Program).empty()) << "Program shows nothing";
    EXPECT_FALSE(app.picture_desk().portrait_side_ready(preview_side, false)) << "the new plan is not sent yet";

    rig.clock += std::chrono::milliseconds(600);
    rig.frame();
    EXPECT_TRUE(app.picture_desk().portrait_side_ready(preview_side, false)) << "sent";
    EXPECT_FALSE(app.picture_desk().portrait_side_ready(preview_side, true)) << "OBS is still building it";
    EXPECT_TRUE(rig.ui.frames_until(app, [&] { return app.picture_desk().portrait_side_ready(preview_side, true); },
                                    std::chrono::seconds(10)));

    // On Program, a group edited in Preview shows the version that went on air; the App keeps
    // holding the edited one.
    show.put_on_program(0, card.id);
    const auto full_screen = app.picture_desk().portrait_picture_plan(app::PictureMode::Program);
    app::LayoutGroupEdit edit;
    edit.versions[0].placements = {{card.id, show::Placement::Custom{0.5f, 0.5f, 0.25f, 0.25f}}};
    edit.versions[1].placements = {{card.id, show::Placement{}}};
    edit.applied_version = true;
    edit.on_air_version = false;
    app.staging().keep_group_edit(app::ShotId::new_v4(), edit);
    const auto on_air = app.picture_desk().portrait_picture_plan(app::PictureMode::Program);
    ASSERT_EQ(on_air.size(), 1u);
    EXPECT_NE(on_air[0].frame_rect, full_screen.at(0).frame_rect) << "the corner box, not the full screen";
    EXPECT_EQ(show.layers[0].shots[0].placement, show::Placement{}) << "the App holds the edited version again";
}

// A plan that follows another while OBS still builds it: the answer to the older build leaves
// the side waiting, and only the newest build's answer makes it ready.
TEST(PortraitOnFakeObs, AnOlderBuildsAnswerLeavesTheSideWaitingForTheNewestPlan) {
    PortraitRig portrait;
    auto& [b_delay_ms, rig] = portrait;
    auto& server = rig.server;
    auto& app = rig.a();
    const bool preview_side = true;  // Program starts on "Korvane A"
    app.picture_desk().set_portrait_monitor_open(true);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.picture_desk().portrait_side_ready(preview_side, true); },
                                    std::chrono::seconds(10)));

    auto& show = app.show();
    const auto card = stage_a_card(show);
    server.clear_requests();
    b_delay_ms = 1500;
    rig.clock += std::chrono::milliseconds(600);
    rig.frame();
    const auto first = app.picture_desk().portrait_picture_plan(app::PictureMode::Preview);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return lists_of(server, obs::portrait_scene(true)) >= 1; },
                                    std::chrono::seconds(5)));

    // The second build is answered long after the first, so the side can be looked at between.
    b_delay_ms = 8000;
    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) {
        shot_copy.placement = show::Placement::Custom{0.5f, 0.5f, 0.25f, 0.25f};
    });
    const auto newest = app.picture_desk().portrait_picture_plan(app::PictureMode::Preview);
    ASSERT_NE(newest, first);
    rig.clock += std::chrono::milliseconds(600);
    rig.frame();
    EXPECT_TRUE(app.picture_desk().portrait_side_ready(preview_side, false)) << "the newest plan is sent";
    // OBS takes the builds in order: its second build starts once the first is answered.
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return lists_of(server, obs::portrait_scene(true)) >= 2; },
                                    std::chrono::seconds(10)));
    for (int i = 0; i < 3; ++i) rig.frame();
    EXPECT_FALSE(app.picture_desk().portrait_side_ready(preview_side, true)) << "the first build's answer is not the newest plan's";
    EXPECT_TRUE(app.picture_desk().portrait_side_ready(preview_side, false));

    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.picture_desk().portrait_side_ready(preview_side, true); },
                                    std::chrono::seconds(20)));
    EXPECT_EQ(app.picture_desk().portrait_picture_plan(app::PictureMode::Preview), newest);
    EXPECT_EQ(lists_of(server, obs::portrait_scene(true)), 2u) << "no build is sent again";
}

// The rundown sheet photographs a cue only once the 9:16 picture shows it too: while OBS is
// still building the Preview side's portrait scene for the cue, no still of "Korvane B" is asked.
TEST(PortraitOnFakeObs, TheRundownSheetWaitsForThePortraitSceneOfTheCueBeforeItsStill) {
    PortraitRig portrait;
    auto& [b_delay_ms, rig] = portrait;
    auto& server = rig.server;
    auto& app = rig.a();
    app.picture_desk().set_portrait_monitor_open(true);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.picture_desk().portrait_side_ready(true, true); }, std::chrono::seconds(10)));

    auto& show = app.show();
    std::vector<app::Layer> rows(1);
    rows[0].name = "Cards";
    auto card = app::Shot::make("Card", show::SourceType::Image, "");
    card.item_a = 41;
    card.item_b = 42;
    rows[0].shots.push_back(card);
    show.set_layers(std::move(rows));
    show.take_still(card.input_name, obs::StillPicture{320, 180, {}});
    app::Rundown rundown{app::ShotId::new_v4(), "Rundown 1", {}};
    app::Cue cue;
    cue.name = "Card";
    cue.picks = {{app::CuePick::Kind::Shot, card.id}};
    rundown.cues.push_back(cue);
    show.set_rundowns({rundown});
    b_delay_ms = 1500;
    server.clear_requests();

    test_support::TempDir out;
    app.rundown_sheet_desk().start_rundown_sheet(out.path() / "Rundown.pdf");
    ASSERT_TRUE(app.rundown_sheet_desk().rundown_sheet_running());
    auto stills_of_b = [&] {
        std::size_t n = 0;
        for (const auto& request : server.requests_of("GetSourceScreenshot"))
            if (request.data.value("sourceName", "") == "Korvane B") ++n;
        return n;
    };
    // The cue goes into Preview and the 9:16 monitor asks OBS for the card's size, which the plan
    // crops with; the portrait refresh sends the plan half a second later.
    for (int i = 0; i < 3; ++i) rig.frame();
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return show.known_source_sizes().contains(card.id); },
                                    std::chrono::seconds(10)));
    rig.clock += std::chrono::milliseconds(600);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return lists_of(server, obs::portrait_scene(true)) >= 1; },
                                    std::chrono::seconds(5)));
    std::chrono::steady_clock::time_point asked{};
    for (const auto& request : server.requests_of("GetSceneItemList"))
        if (request.data.value("sceneName", "") == obs::portrait_scene(true)) asked = request.at;
    EXPECT_EQ(stills_of_b(), 0u) << "the portrait scene is still being built";
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return stills_of_b() >= 1; }, std::chrono::seconds(10)));
    std::optional<std::chrono::steady_clock::time_point> still_at;
    for (const auto& request : server.requests_of("GetSourceScreenshot"))
        if (request.data.value("sourceName", "") == "Korvane B" && !still_at) still_at = request.at;
    EXPECT_GE(*still_at - asked, std::chrono::milliseconds(1400)) << "the still waited for OBS's build";
}
