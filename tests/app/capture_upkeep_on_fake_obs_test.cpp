// The frame's capture-source bookkeeping in the running App, with a scripted obs-websocket server
// playing OBS: a window capture known only by its title (a show made on another machine) asks
// OBS for its window list once and finds its window in it; a title lost again is filled in from
// that list.
#include "support/app_on_fake_obs.h"
#include "app/show/edited_copies.h"

#include <gtest/gtest.h>

TEST(CaptureUpkeepOnFakeObs, AWindowKnownByTitleIsLookedUpOnceAndFound) {
    using test_support::FakeReply;
    using Json = nlohmann::json;
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    // OBS lists its windows through a probe input of the window capture kind.
    server.on("GetInputKindList", [](const Json&) { return FakeReply::ok({{"inputKinds", {"xcomposite_input"}}}); });
    server.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
    server.on("CreateInput", [](const Json&) { return FakeReply::ok({{"sceneItemId", 7}}); });
    server.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
    server.on("GetInputPropertiesListPropertyItems", [](const Json&) {
        return FakeReply::ok({{"propertyItems",
                               {{{"itemName", "Slides - Viewer"}, {"itemValue", "0x2a"}, {"itemEnabled", true}},
                                {{"itemName", "Notes"}, {"itemValue", "0x2b"}, {"itemEnabled", true}}}}});
    });
    rig.start(settings::AppSettings{});
    auto& app = rig.a();
    auto& show = app.show();
    auto listings = [&] { return server.requests_of("GetInputPropertiesListPropertyItems").size(); };

    auto capture = app::Shot::make("Slides", show::SourceType::ScreenCapture, "");
    capture.capture_mode = show::CaptureMode::Window;
    capture.capture_window_name = "Slides - Viewer";
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {capture}; });
    const auto* shot = &show.layers[0].shots[0];
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return shot->capture_window.has_value(); }, std::chrono::seconds(10)));
    EXPECT_EQ(*shot->capture_window, Json("0x2a"));
    for (int i = 0; i < 20; ++i) rig.frame();
    EXPECT_EQ(listings(), 1u) << "nothing changed: OBS is not asked again";

    // The title goes missing (the shot was picked in OBS's own dialog): the last list gives it
    // back in the same frame, and OBS is asked once more for a fresh list.
    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) { shot_copy.capture_window = Json("0x2b"); });
    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) { shot_copy.capture_window_name.clear(); });
    rig.frame();
    EXPECT_EQ(show.layers[0].shots[0].capture_window_name, "Notes");
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return listings() == 2u; }, std::chrono::seconds(10)));
    for (int i = 0; i < 20; ++i) rig.frame();
    EXPECT_EQ(listings(), 2u);
}
