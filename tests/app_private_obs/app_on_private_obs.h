#pragma once
// The App with its real OBS control on Korvane's own private OBS (Debian's OBS 29 under Xvfb, in
// a home of the test's own), and a client that talks to that OBS behind Korvane's back.
#include "../app/fakes.h"
#include "app/guests/guest_desk.h"
#include "app/guests/room_life.h"
#include "app/show/show_model.h"
#include "app/staging/staging_desk.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"
#include "private_obs/websocket_config.h"
#include "vdo_ninja/links.h"
#include "support/fake_guest_service.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/private_obs_profile.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <functional>
#include <thread>

namespace private_obs_rig {

using namespace std::chrono_literals;
using namespace test_support;

// The real private OBS, with the App's requests to quit it counted.
struct CountedPrivateObs : app::PrivateObs {
    std::unique_ptr<app::PrivateObs> real = app::private_obs_process();
    int quits = 0;
    int asked_quits = 0;
    void quit() override {
        ++quits;
        real->quit();
    }
    void quit_unless_live() override {
        ++asked_quits;
        real->quit_unless_live();
    }
    void quit_for_restart(std::shared_ptr<private_obs::RestartQuit> quit) override { real->quit_for_restart(std::move(quit)); }
    std::optional<pid_t> running_pid() override { return real->running_pid(); }
    void open_obs_app() override { real->open_obs_app(); }
    void show_obs_not_connected() override { real->show_obs_not_connected(); }
};

struct PrivateObsHome {
    IsolatedHome home;
    test_support::PrivateObsAtTenFrames ten_frames;
    Xvfb xvfb;
    ScopedEnv display{"DISPLAY", xvfb.display()};
    ScopedEnv software{"LIBGL_ALWAYS_SOFTWARE", "1"};

    ~PrivateObsHome() {
        private_obs::quit();
        for (int i = 0; i < 100 && private_obs::running_pid(); ++i) std::this_thread::sleep_for(100ms);
        if (auto pid = private_obs::running_pid()) ::kill(*pid, SIGKILL);
        // The launches' watchdogs hold X connections: the display must outlive them.
        for (int i = 0; i < 300 && private_obs::watchdogs_running() > 0; ++i) std::this_thread::sleep_for(100ms);
    }
};

// One run of Korvane: the App with its real OBS control, connected to the private OBS.
struct Korvane {
    app_test::Calls calls = std::make_shared<std::vector<std::string>>();
    CountedPrivateObs* private_obs = nullptr;
    TempDir folder;
    app_test::MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    app_test::FakeHost host;
    app_test::Headless ui;
    // The guest service of this run: the room's polls and the exit's hang-ups go to it.
    FakeGuestService guest_service;
    std::unique_ptr<App> app;

    Korvane() {
        auto p = std::make_unique<CountedPrivateObs>();
        private_obs = p.get();
        app_test::FakeServices faked(calls, app::obs_link(), std::move(p), settings_file);
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
        vdo_ninja::set_guest_service_origin(guest_service.site());
    }

    bool frames_until(const std::function<bool()>& done, std::chrono::seconds limit) {
        return ui.frames_until(*app, done, limit);
    }

    // Connected, with the device lists the App asks for on connecting in.
    bool connect() {
        ui.frame(*app);
        app->obs_connection_desk().connect_obs();
        return frames_until([&] { return app->obs_connection_desk().obs_view().connected_once; }, 150s) &&
               frames_until([&] { return app->show().camera_devices() && app->show().audio_inputs(); }, 60s);
    }

    // A guest the exit hangs up when it takes the guests off: one that the room's last stop hung
    // up, in room "k1" of the test's guest service.
    void leave_a_guest_to_hang_up() {
        app->edit_settings().vdo_ninja_api_id = "k1";
        app->guest_desk().note_room_stopped({"g1"});
    }
    bool hung_up() {
        const auto targets = guest_service.targets();
        return std::find(targets.begin(), targets.end(), "/api/k1/hangup/g1/null") != targets.end();
    }
};

inline ObsTestClient behind_korvanes_back() {
    auto access = private_obs::read_websocket_config();
    EXPECT_TRUE(access && *access);
    return ObsTestClient((*access)->port, (*access)->password);
}

inline bool obs_records(ObsTestClient& obs) { return obs.call("GetRecordStatus")["outputActive"].get<bool>(); }

// Said on the App's status line since `since` (the history keeps its last 30 lines).
inline bool said(const App& app, std::string_view text, app::Clock::time_point since = {}) {
    for (const auto& entry : app.status().history)
        if (entry.at >= since && entry.text.find(text) != std::string::npos) return true;
    return false;
}

// The status line's history, for a failure's message.
inline std::string said_lines(const App& app) {
    std::string out;
    for (const auto& entry : app.status().history) out += "\n  " + entry.text;
    return out;
}

// A full-canvas colour shot committed on a row of the App's show; its id.
inline app::ShotId add_colour_shot(App& app, const std::string& name, std::array<std::uint8_t, 3> rgb, std::size_t row) {
    auto& show = app.show();
    app::ShotDraft draft;
    draft.shot = app::Shot::make(name, show::SourceType::Image, "");
    draft.shot.image_mode = show::ImageMode::SolidColor;
    draft.shot.solid_color = {rgb[0], rgb[1], rgb[2]};
    draft.shot.placement = show::Placement::Custom{0.0f, 0.0f, 1.0f, 1.0f};
    draft.row = row;
    show.start_draft(draft);
    show.commit_draft_shot();
    return *show.shot_id_at(row, show.layers[row].shots.size() - 1);
}

// What OBS shows in each row of the App's show, found by the shots' inputs: its Program scene,
// and the other show scene (Preview).
struct ObsRows {
    std::vector<std::optional<app::ShotId>> program, preview;
};
inline ObsRows obs_rows(ObsTestClient& obs, const app::ShowModel& show) {
    const std::string program = obs.call("GetCurrentProgramScene")["currentProgramSceneName"];
    auto rows_of = [&](const std::string& scene) {
        std::vector<std::optional<app::ShotId>> rows(show.layers.size());
        const auto listed = obs.call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : listed["sceneItems"]) {
            if (!item.value("sceneItemEnabled", false)) continue;
            const std::string source = item.value("sourceName", "");
            for (std::size_t row = 0; row < show.layers.size(); ++row)
                for (const auto& shot : show.layers[row].shots)
                    if (shot.input_name == source) rows[row] = shot.id;
        }
        return rows;
    };
    return {rows_of(program), rows_of(program == "Korvane A" ? "Korvane B" : "Korvane A")};
}

struct RedAndGreen {
    app::ShotId red, green;
};
// Two colour shots made on row 0, "Red" put on Program and "Green" in Preview, once OBS shows
// them there; none (with the failure said) when that never happened.
inline std::optional<RedAndGreen> red_on_air_green_in_preview(Korvane& korvane) {
    auto& app = *korvane.app;
    auto& show = app.show();
    const RedAndGreen shots{add_colour_shot(app, "Red", {255, 0, 0}, 0), add_colour_shot(app, "Green", {0, 255, 0}, 0)};
    const auto made = [&] {
        const auto& row = show.layers.at(0).shots;
        return std::all_of(row.begin(), row.end(), [](const app::Shot& shot) { return shot.item_a && shot.item_b; });
    };
    if (!korvane.frames_until(made, std::chrono::seconds(60))) {
        ADD_FAILURE() << "the shots never reached OBS" << said_lines(app);
        return std::nullopt;
    }
    const auto stage = [&](const app::ShotId& id) { app.staging().stage_shot(0, show.find_shot(id)->second); };
    stage(shots.red);
    korvane.frames_until([] { return false; }, std::chrono::seconds(1));
    app.staging().take_pressed();
    korvane.frames_until([] { return false; }, std::chrono::seconds(4));
    stage(shots.green);
    auto obs = behind_korvanes_back();
    ObsRows rows;
    if (korvane.frames_until(
            [&] {
                rows = obs_rows(obs, show);
                return rows.program[0] == shots.red && rows.preview[0] == shots.green;
            },
            std::chrono::seconds(30)))
        return shots;
    auto name = [&](const std::optional<app::ShotId>& id) {
        return !id ? "nothing" : *id == shots.red ? "Red" : *id == shots.green ? "Green" : "another shot";
    };
    ADD_FAILURE() << "OBS shows " << name(rows.program[0]) << " on Program and " << name(rows.preview[0])
                  << " in Preview" << said_lines(app);
    return std::nullopt;
}

// A staging's rows, as many as the show has.
inline std::vector<std::optional<app::ShotId>> rows_of(const app::Staging& staging, const app::ShowModel& show) {
    auto rows = staging.rows;
    rows.resize(show.layers.size());
    return rows;
}

}  // namespace private_obs_rig
