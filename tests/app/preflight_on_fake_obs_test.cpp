// Opening the Preflight Checklist asks the companion plugin for OBS's microphones, once per
// opening: a microphone plugged in since connecting shows in its checks. A scripted
// obs-websocket server plays OBS and its plugin.
#include "app/show/show_model.h"
#include "app/main_windows/main_windows_desk.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

TEST(PreflightOnFakeObs, EachOpeningAsksThePluginForTheMicrophones) {
    test_support::AppOnFakeObs rig;
    // The scripted reply offers a single device, whose name is looked for in the show further
    // down.
    rig.server.on_vendor("korvane", "list_devices", [](const Json&) {
        return FakeReply::ok({{"ok", true},
                              {"values_are_ints", false},
                              {"devices", Json::array({{{"name", "Desk mic"}, {"value", "mic-1"}}})}});
    });
    rig.start(settings::AppSettings{});
    // The same kind is matched in microphone_asks, so the two must change together.
    rig.control->handle()->input_kinds_cell()->set(obs::discover_input_kinds({"pulse_input_capture"}));
    auto& app = rig.a();
    // Counts only device lists asked for this input kind; other vendor requests add 0.
    auto microphone_asks = [&] {
        std::size_t n = 0;
        for (const auto& request : rig.server.requests_of("CallVendorRequest"))
            n += request.data.value("requestType", "") == "list_devices" &&
                 request.data["requestData"].value("kind", "") == "pulse_input_capture";
        return n;
    };
    app.main_windows_desk().close_start_screen();
    rig.frame();
    // Later counts are relative to this one, so requests made while starting up don't matter.
    const auto before = microphone_asks();

    // The menu is pressed in one frame and its item in the next.
    rig.ui.frame(app, {"Monitors"});
    rig.ui.frame(app, {"🩺 Preflight Checklist…"});
    ASSERT_TRUE(app.main_windows_desk().windows().preflight_open);
    // Frames keep running while waiting, and the count must be exactly one more.
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return microphone_asks() == before + 1;
    }));
    // A separate wait, because the server notes the request before its answer can reach the show.
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        const auto& mics = app.show().audio_inputs();
        return mics && !mics->empty() && mics->front().name == "Desk mic";
    })) << "the plugin's list reaches the show";
    // Further frames give a request repeated on each frame the chance to show up in the count.
    for (int i = 0; i < 5; ++i) rig.frame();
    EXPECT_EQ(microphone_asks(), before + 1) << "once per opening, not every frame";

    // Closed and opened again: asked again.
    app.main_windows_desk().close_preflight();
    // This frame runs with the checklist closed, so the App sees two separate openings.
    rig.frame();
    app.main_windows_desk().open_preflight();
    ASSERT_TRUE(test_support::eventually([&] {
        rig.frame();
        return microphone_asks() == before + 2;
    }));
}

}  // namespace
