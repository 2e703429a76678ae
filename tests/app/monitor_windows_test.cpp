// The Monitors menu's monitor window controls in the running App on a scripted obs-websocket
// server: OBS's projectors held back for 2 whole seconds per kind, the native-monitors box that
// can be unticked only while OBS's NDI output is seen, the PREVIEW and LIVE windows it opens
// (drawn inside the main window here, with one log line) and the automatic pick of their sources.
#include "app/monitors/monitor_desk.h"
#include "app/monitors/monitor_feeds.h"
#include "app/monitors/monitor_windows.h"
#include "diagnostics/log.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using test_support::FakeReply;

// OBS's two NDI outputs, sending a small grey picture.
struct TwoOutputs : ndi::Runtime {
    std::vector<ndi::NdiSource> sources{{"STUDIO (OBS Preview)", ""}, {"STUDIO (OBS PGM)", ""}};
    std::vector<ndi::NdiSource> find_sources(std::chrono::milliseconds) override { return sources; }
    struct Link : ndi::VideoLink {
        std::optional<ndi::Picture> capture(std::chrono::milliseconds wait) override {
            std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(20)));
            return ndi::Picture{4, 2, std::vector<std::uint8_t>(32, 128)};
        }
    };
    std::expected<std::unique_ptr<ndi::VideoLink>, std::string> open_video(const ndi::NdiSource&) override {
        return std::make_unique<Link>();
    }
};

}  // namespace

struct MonitorWindowsTest : ::testing::Test {
    test_support::AppOnFakeObs rig;
    void SetUp() override {
        rig.server.on("OpenVideoMixProjector", [](const nlohmann::json&) { return FakeReply::ok(); });
    }
    void TearDown() override { ndi::install_runtime_for_tests(nullptr); }

    // One frame with the Monitors menu open, pressing `label` in it.
    void in_menu(const std::string& label = {}) {
        ImGui::GetIO().MousePos = ImVec2(120, 8);
        rig.ui.frame(rig.a(), {"Monitors"});
        rig.ui.frame(rig.a(), label.empty() ? std::set<std::string>{} : std::set<std::string>{label});
    }
    std::size_t projector_requests(const char* mix) {
        std::size_t n = 0;
        for (const auto& request : rig.server.requests_of("OpenVideoMixProjector"))
            if (request.data.value("videoMixType", "") == mix) ++n;
        return n;
    }
    void found_sources() {
        rig.a().monitor_desk().search_ndi_sources();
        ASSERT_TRUE(test_support::eventually([&] { return !rig.a().monitor_desk().searching_ndi_sources(); }, 10s));
    }
};

TEST(ProjectorHoldBack, TwoWholeSecondsPerKind) {
    using Clock = app::MonitorWindows::Clock;
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    struct Case {
        std::chrono::milliseconds second_ask;
        bool opens;
    };
    for (const Case c : {Case{0ms, false}, Case{1500ms, false}, Case{1999ms, false}, Case{2000ms, true}, Case{5s, true}}) {
        std::map<obs::VideoMixKind, Clock::time_point> opened;
        ASSERT_TRUE(app::projector_may_open(opened, obs::VideoMixKind::Preview, t0));
        EXPECT_EQ(app::projector_may_open(opened, obs::VideoMixKind::Preview, t0 + c.second_ask), c.opens)
            << c.second_ask.count() << " ms";
        // Another kind is never held back by this one.
        EXPECT_TRUE(app::projector_may_open(opened, obs::VideoMixKind::Program, t0 + c.second_ask));
    }
}

TEST(MonitorAutoPick, ObsOwnOutputsAreSeenByTheirExactEnding) {
    const std::vector<ndi::NdiSource> studio{{"STUDIO (OBS Preview)", ""}, {"STUDIO (OBS PGM)", ""}};
    EXPECT_TRUE(app::obs_ndi_output_seen(studio));
    EXPECT_FALSE(app::obs_ndi_output_seen({{"Main Camera (desk)", ""}}));
    EXPECT_FALSE(app::obs_ndi_output_seen({{"STUDIO (OBS PGM) 2", ""}}));
}

TEST(MonitorPictureFit, AspectKeptScaledUpOrDown) {
    struct Case {
        float w, h, W, H;
        app::monitor_window::Fit fit;
    };
    for (const auto& c : {Case{1920, 1080, 800, 600, {0, 75, 800, 450}}, Case{1920, 1080, 3840, 2160, {0, 0, 3840, 2160}},
                          Case{1920, 1080, 460, 259, {0, 0.125f, 460, 258.75f}},
                          Case{1080, 1920, 460, 259, {157.15625f, 0, 145.6875f, 259}},
                          Case{0, 0, 460, 259, {230, 129.5f, 0, 0}}}) {
        const auto fit = app::monitor_window::fit_picture(c.w, c.h, c.W, c.H);
        EXPECT_NEAR(fit.x, c.fit.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.y, c.fit.y, 0.01);
        EXPECT_NEAR(fit.width, c.fit.width, 0.01);
        EXPECT_NEAR(fit.height, c.fit.height, 0.01);
    }
}

TEST_F(MonitorWindowsTest, ProjectorClicksWithinTwoSecondsOpenOne) {
    rig.start({});
    in_menu("🖥 Open Preview Monitor");
    rig.clock += 1500ms;
    in_menu("🖥 Open Preview Monitor");
    // The Live monitor right after a Preview click is not held back.
    in_menu("🖥 Open Live Monitor");
    ASSERT_TRUE(rig.server.wait_for_requests(2, 10s, "OpenVideoMixProjector"));
    rig.clock += 500ms;
    in_menu("🖥 Open Preview Monitor");
    ASSERT_TRUE(rig.server.wait_for_requests(3, 10s, "OpenVideoMixProjector"));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(projector_requests("OBS_WEBSOCKET_VIDEO_MIX_TYPE_PREVIEW"), 2u);
    EXPECT_EQ(projector_requests("OBS_WEBSOCKET_VIDEO_MIX_TYPE_PROGRAM"), 1u);
}

TEST_F(MonitorWindowsTest, NativeMonitorsStayTickedWithoutObsNdiOutput) {
    ndi::install_runtime_for_tests(nullptr);
    rig.start({});
    in_menu("Use OBS native monitors (no NDI)");
    const auto* box = rig.ui.drawn.find("Use OBS native monitors (no NDI)", "checkbox");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->enabled);
    EXPECT_TRUE(box->selected);
    EXPECT_NE(box->hover.find("No OBS NDI Main/Preview Output source detected"), std::string::npos);
    EXPECT_TRUE(rig.a().monitor_desk().monitor_windows_if_made()->use_obs_native_monitors);
    EXPECT_TRUE(rig.ui.drawn.has("🖥 Open Preview Monitor"));
    EXPECT_FALSE(rig.a().monitor_desk().monitor_windows_if_made()->preview_window_open);
}

TEST_F(MonitorWindowsTest, UntickingOpensPreviewAndLiveOnObsOutputsAndTickingClosesThem) {
    ndi::install_runtime_for_tests(std::make_shared<TwoOutputs>());
    rig.start({});
    found_sources();
    in_menu("Use OBS native monitors (no NDI)");
    const auto& windows = *rig.a().monitor_desk().monitor_windows_if_made();
    EXPECT_FALSE(windows.use_obs_native_monitors);
    EXPECT_TRUE(windows.preview_window_open);
    EXPECT_TRUE(windows.live_window_open);
    // The pick waits for the discovery round the switch started.
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !windows.monitor_source_pick_due; }, 10s));
    ASSERT_TRUE(windows.preview_window_source);
    EXPECT_EQ(windows.preview_window_source->name, "STUDIO (OBS Preview)");
    ASSERT_TRUE(windows.live_window_source);
    EXPECT_EQ(windows.live_window_source->name, "STUDIO (OBS PGM)");
    // Both windows show their feed's picture, inside the main window for want of a native one.
    ASSERT_TRUE(rig.ui.frames_until(
        rig.a(), [&] { return windows.preview_picture.texture && windows.live_picture.texture; }, 10s));
    EXPECT_TRUE(rig.ui.drawn.find("PREVIEW", "window"));
    EXPECT_TRUE(rig.ui.drawn.find("LIVE", "window"));
    const auto* picker = rig.ui.drawn.find("live_monitor_combo", "combo");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->value, "STUDIO (OBS PGM)");
    EXPECT_TRUE(rig.ui.drawn.has("Connected: STUDIO (OBS Preview)"));
    const auto log = test_support::read_file(*diagnostics::log_dir() / "app.log");
    EXPECT_NE(log.find("monitor windows: no window of their own can be made here"), std::string::npos);
    // The geometry of each open window is kept for the settings.
    EXPECT_TRUE(rig.a().settings().window_geometry.contains("preview_monitor"));
    EXPECT_GT(rig.a().settings().window_geometry.at("live_monitor").size.first, 0);

    // Ticked again: the windows close; the chosen sources stay for the next switch.
    in_menu("Use OBS native monitors (no NDI)");
    EXPECT_FALSE(windows.preview_window_open);
    EXPECT_FALSE(windows.live_window_open);
    EXPECT_TRUE(windows.preview_window_source);
    rig.frame();
    EXPECT_FALSE(rig.ui.drawn.find("PREVIEW", "window"));
}

// The pick request of the running App: OBS's own outputs beat a camera named MAIN listed first,
// a monitor that has its source keeps it, and a request without a match is used up.
TEST_F(MonitorWindowsTest, ThePickPrefersObsOwnOutputsAndLeavesChosenMonitorsAlone) {
    auto runtime = std::make_shared<TwoOutputs>();
    runtime->sources = {{"MAIN CAM", ""}, {"HOST (OBS PGM)", ""}, {"HOST (OBS Preview)", ""}};
    ndi::install_runtime_for_tests(runtime);
    rig.start({});
    rig.a().monitor_desk().request_monitor_source_pick();
    const auto& windows = *rig.a().monitor_desk().monitor_windows_if_made();
    EXPECT_TRUE(windows.monitor_source_pick_due);
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !windows.monitor_source_pick_due; }, 10s));
    ASSERT_TRUE(windows.live_window_source && windows.preview_window_source);
    EXPECT_EQ(windows.live_window_source->name, "HOST (OBS PGM)");
    EXPECT_EQ(windows.preview_window_source->name, "HOST (OBS Preview)");

    // Both set: another request changes neither, even when the network now offers others.
    runtime->sources = {{"OTHER (OBS Preview)", ""}, {"OTHER (OBS PGM)", ""}};
    rig.a().monitor_desk().request_monitor_source_pick();
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !windows.monitor_source_pick_due; }, 10s));
    EXPECT_EQ(windows.live_window_source->name, "HOST (OBS PGM)");
    EXPECT_EQ(windows.preview_window_source->name, "HOST (OBS Preview)");
}

TEST_F(MonitorWindowsTest, APickWithoutAMatchingSourceIsUsedUpAndPicksNothing) {
    auto runtime = std::make_shared<TwoOutputs>();
    runtime->sources = {{"CAM 2", ""}};
    ndi::install_runtime_for_tests(runtime);
    rig.start({});
    rig.a().monitor_desk().request_monitor_source_pick();
    const auto& windows = *rig.a().monitor_desk().monitor_windows_if_made();
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !windows.monitor_source_pick_due; }, 10s));
    EXPECT_FALSE(windows.preview_window_source);
    EXPECT_FALSE(windows.live_window_source);
}
