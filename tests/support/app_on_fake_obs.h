#pragma once
// The real App on a scripted obs-websocket server playing OBS, for what Debian's OBS can't do
// (it has no browser source): the test scripts the server's answers, writes the settings, then
// `start` makes the App, connects it and runs its first frame. The App's clock is the rig's.
#include "../app/fakes.h"
#include "support/app_headless.h"
#include "support/connected_obs_control.h"
#include "support/scripted_handle.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

struct AppOnFakeObs {
    FakeObsServer server;
    TempDir folder;
    app_test::MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    app_test::Calls calls = std::make_shared<std::vector<std::string>>();
    app_test::FakeHost host;
    app_test::Headless ui;
    app::Clock::time_point clock = app::Clock::time_point{} + std::chrono::hours(1);
    std::unique_ptr<App> app;
    ConnectedObs* control = nullptr;  // the App's, once started

    // `adjust` changes the faked services before the App is made.
    void start(const settings::AppSettings& settings, const std::function<void(app::Services&)>& adjust = {}) {
        app_test::isolate_logs();
        settings_file.save(settings);
        auto made = std::make_unique<ConnectedObs>(connect_scripted_handle(server));
        control = made.get();
        app_test::FakeServices faked(calls, std::move(made), std::make_unique<app_test::FakePrivateObs>(calls),
                                     settings_file);
        faked.services.now = [this] { return clock; };
        if (adjust) adjust(faked.services);
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
        frame();
    }
    void frame() { ui.frame(*app); }
    App& a() { return *app; }
};

}  // namespace test_support
