#pragma once
// The App headless in Build with one camera shot on the simulated camera, which the real "ptz"
// thread runs, selected so that Properties shows its PTZ panel.
#include "app/show/edited_copies.h"
#include "app/fakes.h"
#include "app/headless.h"
#include "app/ptz/camera_moves.h"
#include "app/ptz/ptz_desk.h"
#include "graphics/png_file.h"
#include "ptz/camera_id.h"
#include "ptz/ptz_thread.h"
#include "ptz/stand_in.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <cfloat>
#include <functional>

namespace app_test {

// The simulated camera on a flat 1920x1080 picture in `dir`; it exists once the variable names
// its picture, and is read once per program.
inline ptz::UsbCameraId make_stand_in_camera(const test_support::TempDir& dir, test_support::ScopedEnv& env) {
    const auto picture = dir.path() / "pic.png";
    png_file::write_rgba(picture, 1920, 1080, std::vector<std::uint8_t>(1920 * 1080 * 4, 90));
    env.set("KORVANE_PTZ_STAND_IN", picture.string());
    return ptz::usb_camera_id(ptz::stand_in_ref).value();
}

struct CameraRig {
    test_support::TempDir dir;
    test_support::ScopedEnv env;
    Headless ui;
    std::unique_ptr<Rig> rig;
    ptz::UsbCameraId camera;

    CameraRig() {
        camera = make_stand_in_camera(dir, env);
        rig = std::make_unique<Rig>();
        ui.frame(*rig->app);
        rig->connect_now();
        ui.frame(*rig->app);
        auto shot = app::Shot::make("Pulpit", show::SourceType::Camera, std::string(ptz::stand_in_ref));
        shot.input_name = "cam input";
        rig->app->show().add_shot(0, shot);
        rig->app->show().select_shot(0, 0);
    }
    App& app() { return *rig->app; }
    const app::CameraMoves& moves() { return app().ptz_desk().camera_moves(); }
    app::PtzDesk& ptz() { return app().ptz_desk(); }
    const app::Shot& shot() { return app().show().layers.at(0).shots.at(0); }
    template <class Change>
    void change_shot(Change&& change) {
        app::edit_shot_copy(app().show(), 0, 0, std::forward<Change>(change));
    }
    // The Tools menu opened with the pointer on the bar, which keeps it open, and an item pressed.
    void open_tools_and_press(const std::string& item) {
        ImGui::GetIO().MousePos = ImVec2(60, 8);
        ui.frame(app(), {"Tools"});
        ui.frame(app());
        ui.frame(app(), {item});
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    // Frames until the camera's report says what `done` waits for.
    bool camera_reports(const std::function<bool(const ptz::PtzCameraState&)>& done) {
        return test_support::eventually([&] {
            ui.frame(app());
            auto entry = moves().camera_states().find(camera);
            const auto* state = entry != moves().camera_states().end() ? std::get_if<ptz::PtzCameraState>(&entry->second)
                                                                        : nullptr;
            return state && done(*state);
        });
    }
    // Frames until the camera has reported itself to the App.
    bool camera_reported() {
        return camera_reports([](const ptz::PtzCameraState&) { return true; });
    }
    // The focus row's map button of the last frame: a narrow row calls it "Map".
    std::string map_button() const { return ui.drawn.find("Map focus", "button") ? "Map focus" : "Map"; }
    // The last lens command sent to the camera (none inside: autofocus); none when none was sent.
    std::optional<std::optional<std::uint16_t>> last_lens() {
        auto found = moves().last_lens().find(camera);
        if (found == moves().last_lens().end()) return std::nullopt;
        return found->second;
    }
};

}  // namespace app_test
