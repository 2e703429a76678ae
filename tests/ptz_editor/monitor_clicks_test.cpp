// Click-to-aim on the monitors in the real App frame, on the simulated camera run by the real
// "ptz" thread: the caption buttons and real pointer clicks on the Preview and Program pictures
// reframe the next shot, glide the live picture, rack the focus, and reset.
#include "app/ptz/camera_moves.h"
#include "app/build/build_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "camera_rig.h"

#include "app/monitors/monitor_feeds.h"
#include "app/feeds/feeds_desk.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace app_test;

namespace {

struct MonitorCameraRig {
    test_support::TempDir dir;
    test_support::ScopedEnv env;
    Headless ui;
    std::unique_ptr<Rig> rig;
    ptz::UsbCameraId camera;

    MonitorCameraRig() {
        camera = make_stand_in_camera(dir, env);
        // Asked already: the Preflight window doesn't open over the monitors to ask.
        settings::AppSettings settings;
        settings.local_network_asked = true;
        rig = std::make_unique<Rig>(settings);
        ui.frame(app());
        rig->connect_now();
        ui.frame(app());
        app().main_windows_desk().close_start_screen();  // chosen: it would lie over the Program monitor
        app().build().set_build_mode(false);
        auto shot = app::Shot::make("Pulpit", show::SourceType::Camera, std::string(ptz::stand_in_ref));
        shot.input_name = "cam input";
        shot.item_a = 41;
        shot.item_b = 42;
        // The focus map of Home: near (300) on the left half, far (700) on the right.
        std::vector<std::uint16_t> map(40);
        for (std::size_t i = 0; i < map.size(); ++i) map[i] = i % 8 < 4 ? 300 : 700;
        shot.ptz_focus_map[0] = map;
        app().show().add_shot(0, shot);
    }
    App& app() { return *rig->app; }
    const app::Shot& shot() { return app().show().layers.at(0).shots.at(0); }
    // The camera shot alone in Preview, or alone on Program.
    void stage(bool on_program) {
        std::vector<app::StagingSlot> rows(app().show().layers.size());
        rows.at(0) = shot().id;
        if (on_program) app().show().restage_program(std::move(rows));
        else app().show().restage_preview(std::move(rows));
    }
    bool camera_reported() {
        return test_support::eventually([&] {
            ui.frame(app());
            auto entry = app().ptz_desk().camera_moves().camera_states().find(camera);
            return entry != app().ptz_desk().camera_moves().camera_states().end() &&
                   std::holds_alternative<ptz::PtzCameraState>(entry->second);
        });
    }
    // A press and release of the primary button at (x, y) of the monitor's picture (0..1).
    void click(const std::string& monitor, float x, float y, bool shift = false) {
        ui.frame(app());
        const auto* pane = ui.drawn.find(monitor, "monitor");
        ASSERT_TRUE(pane) << monitor;
        float px = 0, py = 0, pw = 0, ph = 0;
        ASSERT_EQ(std::sscanf(pane->value.c_str(), "%f %f %f %f", &px, &py, &pw, &ph), 4);
        auto& io = ImGui::GetIO();
        io.KeyShift = shift;
        io.MousePos = ImVec2(px + 1 + x * (pw - 2), py + 1 + y * (ph - 2));
        ui.frame(app());
        io.MouseDown[0] = true;
        ui.frame(app());
        io.MouseDown[0] = false;
        ui.frame(app());
        io.KeyShift = false;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    std::optional<std::optional<std::uint16_t>> last_lens() {
        auto found = app().ptz_desk().camera_moves().last_lens().find(camera);
        if (found == app().ptz_desk().camera_moves().last_lens().end()) return std::nullopt;
        return found->second;
    }
    // Frames over `seconds` of the rig's clock.
    void run_for(double seconds) {
        for (int i = 0; i < int(seconds * 10); ++i) {
            rig->clock += std::chrono::milliseconds(100);
            ui.frame(app());
        }
    }
};

}  // namespace

TEST(MonitorClicks, APreviewClickReframesTheNextShotOnlyWithZoomOnAndResetPutsItBack) {
    MonitorCameraRig c;
    ASSERT_TRUE(c.camera_reported());
    c.stage(false);
    c.ui.frame(c.app());
    ASSERT_TRUE(c.ui.drawn.find("⊕ Zoom", "button"));
    EXPECT_FALSE(c.ui.drawn.find("↺ Reset", "button")) << "nothing reframed yet";
    // The reframe is the Preview scene's own; the Program scene keeps its zoom.
    const std::size_t preview = c.app().show().obs().program_is_b() ? 0 : 1;

    // "⊕ Zoom" is off at start: a plain click does nothing.
    ASSERT_NO_FATAL_FAILURE(c.click("PREVIEW", 0.5f, 0.5f));
    EXPECT_EQ(c.shot().zoom[preview], 1.0f);

    c.ui.frame(c.app(), {"preview_zoom_on"});
    ASSERT_NO_FATAL_FAILURE(c.click("PREVIEW", 0.5f, 0.5f));
    EXPECT_NEAR(c.shot().zoom[preview], 1.5f, 1e-4);
    EXPECT_NEAR(c.shot().zoom_centre[preview][0], 0.5f, 0.01);
    EXPECT_NEAR(c.shot().zoom_centre[preview][1], 0.5f, 0.01);
    EXPECT_EQ(c.shot().zoom[1 - preview], 1.0f);
    // Near the bottom-left corner the push-in goes as far as the picture's edges allow.
    ASSERT_NO_FATAL_FAILURE(c.click("PREVIEW", 0.1f, 0.9f));
    EXPECT_NEAR(c.shot().zoom_centre[preview][0], 0.0f, 0.01);
    EXPECT_NEAR(c.shot().zoom_centre[preview][1], 1.0f, 0.01);
    // The focus followed to the left half's value: the camera isn't live.
    c.run_for(1.2);
    EXPECT_EQ(c.last_lens(), std::optional<std::optional<std::uint16_t>>(std::uint16_t{300}));

    c.ui.frame(c.app());
    ASSERT_TRUE(c.ui.drawn.find("↺ Reset", "button"));
    c.ui.frame(c.app(), {"preview_reframe_reset"});
    EXPECT_EQ(c.shot().zoom[preview], 1.0f);
    EXPECT_EQ(c.shot().zoom_centre[preview], (show::Pair{0.5f, 0.5f}));
    EXPECT_EQ(c.last_lens(), std::optional<std::optional<std::uint16_t>>(std::in_place, std::nullopt)) << "Home has no saved focus";
    c.ui.frame(c.app());
    EXPECT_FALSE(c.ui.drawn.find("↺ Reset", "button"));
}

TEST(MonitorClicks, AProgramClickGlidesTheLivePictureAndShiftRacksOnlyTheFocus) {
    MonitorCameraRig c;
    ASSERT_TRUE(c.camera_reported());
    c.stage(true);
    c.ui.frame(c.app());
    ASSERT_TRUE(c.ui.drawn.find("PROGRAM", "monitor"));
    EXPECT_FALSE(c.ui.drawn.find("preview_reframe", "click_area")) << "Preview holds no camera";
    const auto& moves = c.app().ptz_desk().camera_moves();

    // Shift+click with "⊕ Zoom" off: the focus there (the right half: far), the view kept.
    ASSERT_NO_FATAL_FAILURE(c.click("PROGRAM", 0.8f, 0.5f, true));
    EXPECT_FALSE(moves.live_glide());
    c.run_for(1.2);
    EXPECT_EQ(c.last_lens(), std::optional<std::optional<std::uint16_t>>(std::uint16_t{700}));

    c.ui.frame(c.app(), {"program_zoom_on"});
    ASSERT_NO_FATAL_FAILURE(c.click("PROGRAM", 0.5f, 0.5f));
    ASSERT_TRUE(moves.live_glide());
    EXPECT_EQ(moves.live_glide()->input, "cam input");
    const auto to = moves.live_glide()->to;
    // The pointer sits on a whole pixel: near the middle, not on it (a pixel of a monitor some
    // 230 points high moves the window's corner by about 0.003).
    EXPECT_NEAR(to[0], 1.0f / 6, 3e-3);
    EXPECT_NEAR(to[1], 1.0f / 6, 3e-3);
    EXPECT_NEAR(to[2], 2.0f / 3, 1e-4);
    EXPECT_EQ(moves.live_glide()->item, 41 + (moves.live_glide()->side ? 1 : 0));
    c.run_for(2);
    ASSERT_TRUE(moves.live_windows.contains("cam input"));
    EXPECT_EQ(moves.live_windows.at("cam input"), to);

    // "↺ Reset" glides back to the whole picture and ends the live move.
    c.ui.frame(c.app());
    ASSERT_TRUE(c.ui.drawn.find("↺ Reset", "button"));
    c.ui.frame(c.app(), {"program_live_reset"});
    ASSERT_TRUE(moves.live_glide());
    EXPECT_TRUE(moves.live_glide()->end_when_done);
    c.run_for(2);
    EXPECT_TRUE(moves.live_windows.empty());
    c.ui.frame(c.app());
    EXPECT_FALSE(c.ui.drawn.find("↺ Reset", "button"));
}
