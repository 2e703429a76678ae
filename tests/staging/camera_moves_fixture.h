/*
 * Sets up CameraMoves with a show model and a staging desk, and lets a test drive time by hand.
 * Camera reports go in through a channel, commands come out as short texts in sent, and OBS calls
 * and status lines are recorded beside them. A test changes the state, calls advance(), and
 * compares what was recorded.
 */
#pragma once
// The camera moves on a clock the test steps, with OBS and the "ptz" thread recorded: one
// camera with two shots on row 0, Wide on Program and Close (preset 1) in Preview.
#include "app/ptz/camera_move_hooks.h"
#include "app/ptz/recording_camera_moves_obs.h"
#include "app/desk_hooks/recording_staging_obs.h"
#include "app/staging/staging_desk.h"
#include "support/recording_shot_obs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace camera_moves_test {

using namespace std::chrono_literals;

class StatusHooks : public app::CameraMoveHooks {
public:
    std::vector<std::string> statuses;
    // Errors share the list with ordinary messages, told apart by the "(error) " prefix, so a test
    // can check order and kind together.
    void set_status(const std::string& text, bool error) override { statuses.push_back(error ? "(error) " + text : text); }
    std::string last() const { return statuses.empty() ? "" : statuses.back(); }
};

// A lens command without a focus value reads "lens auto". Whatever is neither Aim nor Lens becomes
// "watch", so a new command type would show up under that text until it gets its own branch.
inline std::string command_text(const ptz::PtzCommand& c) {
    if (auto* a = std::get_if<ptz::command::Aim>(&c)) return fmt::format("aim {},{}", a->pan, a->tilt);
    if (auto* l = std::get_if<ptz::command::Lens>(&c))
        return l->focus ? fmt::format("lens {}", *l->focus) : std::string("lens auto");
    return "watch";
}

// Members are built in the order declared, and the later ones take references to the earlier ones,
// so the order matters: the data directory variable is set before the model exists, and moves
// comes last of the objects it uses.
class CameraMovesTest : public ::testing::Test {
public:
    test_support::TempDir data;
    test_support::ScopedEnv data_home{"XDG_DATA_HOME", data.path().string()};
    std::shared_ptr<obs::UiEventChannel> channel = std::make_shared<obs::UiEventChannel>();
    testing_support::RecordingShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model{shot_obs, services};
    app::RecordingStagingObs obs{obs::UiEventSender(channel)};
    app::RecordingCameraMovesObs camera_obs{obs};
    StatusHooks hooks;
    app::StagingClock::time_point clock{std::chrono::hours(1)};
    app::StagingDesk desk{model, obs, hooks, [this] { return clock; }};
    std::vector<std::string> sent;
    std::shared_ptr<Channel<ptz::PtzEvent>> reports = std::make_shared<Channel<ptz::PtzEvent>>();
    // Read through lambdas at the time of asking, so a test can flip them after moves is built.
    bool on_air = true;
    bool in_build = false;
    app::CameraMoves moves{model,
                           desk,
                           camera_obs,
                           ptz::PtzHandle{ptz::PtzCommands([this](ptz::PtzCommand c) { sent.push_back(command_text(c)); }),
                                          reports},
                           [this] { return clock; },
                           [this] { return on_air; },
                           [this] { return in_build; }};
    // The same hex digits, joined together, form the device string given to the shots in SetUp.
    const ptz::UsbCameraId camera{0x14200000, 0x046d, 0x085e};

    // Row 0: the camera's wide shot (Home) and its close shot (preset 1 at 12°, 3°, focus 300).
    void SetUp() override {
        hooks.camera_moves = &moves;
        app::Layer row;
        row.name = "Camera";
        for (const char* name : {"Wide", "Close"}) {
            auto shot = app::Shot::make(name, show::SourceType::Camera, "0x14200000046d085e");
            shot.input_name = "cam input";
            row.shots.push_back(shot);
        }
        // The two lists are indexed differently: preset 1 has its position at index 0 and its
        // focus at index 1.
        row.shots[1].ptz_presets[0] = show::Pair{12, 3};
        row.shots[1].ptz_focus[1] = 300;
        model.set_layers({row});
        obs.hold_items_of(model, 100);
        desk.note_transition_duration(300);
        ptz::PtzCameraState state;
        state.pan_range = {-170, 170};
        state.tilt_range = {-30, 90};
        state.step = 1;
        reports->send(ptz::event::State{camera, state});
        moves.upkeep();
        // Wide on Program, Close wanted in Preview.
        model.restage_program({id(0)});
        model.restage_preview({id(1)});
        moves.set_light_sweep_ready(clock - 2s);
        // Cleared last, so that a test sees what it caused itself and not the traces of the setup.
        obs.calls.clear();
        sent.clear();
        hooks.statuses.clear();
    }
    app::ShotId id(std::size_t index) const { return model.layers[0].shots[index].id; }
    // Time moves first, then queued OBS work runs, so the events it sends are pumped into the desk
    // before moves does its upkeep.
    void advance(std::chrono::milliseconds by) {
        clock += by;
        obs.run_queue();
        desk.pump(*channel);
        moves.upkeep();
    }
    // A picture of one even grey, 16 × 10 = 160 bytes. Equal values give identical pictures,
    // different ones a changed view; value should stay within 0 to 255, as the cast wraps 256 to
    // 0.
    void still(int value) {
        obs::ui_event::PtzSnapshotPng still{"cam input", obs::GreyPicture{16, 10, std::vector<std::uint8_t>(160, std::uint8_t(value))}};
        obs::UiEvent event = still;
        moves.take_event(event);
    }
    std::vector<std::string> calls() { return std::exchange(obs.calls, {}); }
};

}  // namespace camera_moves_test
