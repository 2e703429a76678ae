// Separate files in the running App, with a scripted obs-websocket server playing OBS and its
// companion plugin: "Separate file for each camera" arms the camera on Program, and OBS falling
// behind during the recording stops the files and says so.
#include "support/app_on_fake_obs.h"
#include "app/going_live/going_live_desk.h"
#include "app/show/edited_copies.h"
#include "obs/stats_poll.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

std::vector<Json> vendor_requests(const test_support::FakeObsServer& server, const std::string& type) {
    std::vector<Json> out;
    for (const auto& request : server.requests_of("CallVendorRequest"))
        if (request.data.value("requestType", "") == type) out.push_back(request.data.value("requestData", Json()));
    return out;
}

}  // namespace

TEST(SeparateFilesOnFakeObs, ARecordingArmsTheProgramCameraAndFallingBehindStopsTheFiles) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    for (const char* request : {"arm_iso", "disarm_isos", "stop_iso"})
        server.on_vendor("korvane", request, [](const Json&) { return FakeReply::ok({{"ok", true}}); });
    auto recording = std::make_shared<std::atomic<bool>>(false);
    server.on("GetRecordStatus", [recording](const Json&) {
        return FakeReply::ok({{"outputActive", recording->load()}, {"outputPaused", false}, {"outputDuration", 1000}});
    });
    // The output poller reads the stream's state with the recording's in each round.
    server.on("GetStreamStatus", [](const Json&) { return FakeReply::ok({{"outputActive", false}}); });
    auto skipped = std::make_shared<std::atomic<int>>(0);
    server.on("GetStats", [skipped](const Json&) {
        return FakeReply::ok({{"renderSkippedFrames", skipped->load()}, {"outputSkippedFrames", 0}, {"activeFps", 30.0}});
    });
    settings::AppSettings settings;
    settings.separate_files = true;
    rig.start(settings);
    // The connection's statistics poller, as the connection task starts it, a round every 50 ms.
    auto* handle = rig.control->handle();
    boost::asio::co_spawn(handle->runtime().executor(),
                          obs::poll_obs_stats(handle->client(), handle->events(), std::chrono::milliseconds(50)),
                          boost::asio::detached);
    auto& app = rig.a();
    auto& show = app.show();
    auto camera = app::Shot::make("a/b:c", show::SourceType::Camera, "/dev/video0");
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {camera}; });
    show.put_on_program(0, camera.id);

    recording->store(true);
    const auto asked = std::chrono::steady_clock::now();
    rig.clock += std::chrono::milliseconds(500);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return !vendor_requests(server, "arm_iso").empty(); },
                                    std::chrono::seconds(10)));
    const auto arm = vendor_requests(server, "arm_iso").front();
    EXPECT_EQ(arm.value("name", ""), "a-b-c");
    EXPECT_EQ(arm.value("source", ""), camera.input_name);
    EXPECT_EQ(arm.value("track", 0), 2);
    EXPECT_FALSE(vendor_requests(server, "disarm_isos").empty()) << "every set disarms first";
    (void)asked;

    // OBS reports the recording (started in OBS itself): the scripted connection watches no
    // events, so the report goes in as OBS's event intake would send it. Then OBS skips frames,
    // sample after sample.
    rig.control->handle()->events().send(obs::ui_event::RecordStatus{true, false});
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.going_live_desk().stream_watch().recording_since.has_value(); },
                                    std::chrono::seconds(10)));
    for (int frames : {10, 12, 14, 16, 18}) {
        skipped->store(frames);
        const auto before = server.requests_of("GetStats").size();
        rig.ui.frames_until(app, [&] { return server.requests_of("GetStats").size() > before; }, std::chrono::seconds(5));
        rig.ui.frames_until(app, [&] { return app.going_live_desk().stream_watch().iso_stopped; }, std::chrono::milliseconds(300));
        if (app.going_live_desk().stream_watch().iso_stopped) break;
    }
    ASSERT_TRUE(app.going_live_desk().stream_watch().iso_stopped);
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return !vendor_requests(server, "stop_iso").empty(); },
                                    std::chrono::seconds(10)));
    bool said = false;
    for (const auto& entry : app.status().history) {
        EXPECT_EQ(entry.text.find("not available"), std::string::npos) << entry.text;
        if (entry.text.starts_with("Separate files stopped: OBS was falling behind (")) said = true;
    }
    EXPECT_TRUE(said);
}
