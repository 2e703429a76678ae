#pragma once
// The App with its real OBS control on Korvane's own private OBS (Debian's OBS 29 under Xvfb, in
// a home of the test's own), and a client that talks to that OBS behind Korvane's back.
#include "../app/fakes.h"
#include "private_obs/process.h"
#include "private_obs/watchdog.h"
#include "private_obs/websocket_config.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>
#include <signal.h>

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
    app_test::FakeGuestRoom* guests = nullptr;
    CountedPrivateObs* private_obs = nullptr;
    TempDir folder;
    app_test::MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    app_test::FakeHost host;
    app_test::Headless ui;
    std::unique_ptr<App> app;

    Korvane() {
        auto p = std::make_unique<CountedPrivateObs>();
        private_obs = p.get();
        app_test::FakeServices faked(calls, app::obs_link(), std::move(p), settings_file);
        guests = faked.guests;
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
    }

    bool frames_until(const std::function<bool()>& done, std::chrono::seconds limit) {
        return ui.frames_until(*app, done, limit);
    }

    // Connected, with the device lists the App asks for on connecting in.
    bool connect() {
        ui.frame(*app);
        app->connect_obs();
        return frames_until([&] { return app->obs_view().connected_once; }, 150s) &&
               frames_until([&] { return app->show().camera_devices && app->show().audio_inputs; }, 60s);
    }

    bool hung_up() const {
        return std::any_of(calls->begin(), calls->end(), [](const std::string& c) { return c.starts_with("hang_up"); });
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

}  // namespace private_obs_rig
