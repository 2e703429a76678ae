#pragma once
// The App's OBS control on a real ObsHandle connected to a scripted obs-websocket server: what
// the App asks of OBS reaches the server as OBS would get it; the test adds OBS's own reports as
// the event intake would pass them on.
#include "fakes.h"
#include "headless.h"
#include "support/scripted_handle.h"

#include <chrono>
#include <functional>
#include <memory>

#include <string>
#include <utility>
#include <vector>

namespace app_test {

struct ScriptedObs : FakeObs {
    test_support::ConnectedHandle connected;
    std::vector<obs::UiEvent> injected;
    ScriptedObs(Calls c, test_support::ConnectedHandle h) : FakeObs(std::move(c)), connected(std::move(h)) {}
    bool is_connected() const override { return true; }
    std::vector<app::ObsNews> take_news() override {
        auto out = FakeObs::take_news();
        for (auto& e : connected.events->drain()) out.push_back(app::obs_news::Event{std::move(e)});
        for (auto& e : std::exchange(injected, {})) out.push_back(app::obs_news::Event{std::move(e)});
        return out;
    }
    obs::ObsHandle* handle() override { return connected.handle.get(); }
};

// The App on a ScriptedObs, its services faked, on a clock the test moves. A rig sets up the
// server's answers and the settings file, then `start` makes the App and connects it.
struct ScriptedAppRig {
    Calls calls = std::make_shared<std::vector<std::string>>();
    test_support::FakeObsServer server;
    ScriptedObs* obs = nullptr;
    FakeHost host;
    Headless ui;
    app::Clock::time_point clock = app::Clock::time_point{} + std::chrono::hours(1);
    test_support::TempDir folder;
    MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    std::unique_ptr<App> app;

    // `adjust` sets services of the rig's own before the App is made.
    void start(const std::function<void(app::Services&)>& adjust = {}) {
        auto o = std::make_unique<ScriptedObs>(calls, test_support::connect_scripted_handle(server));
        obs = o.get();
        FakeServices faked(calls, std::move(o), std::make_unique<FakePrivateObs>(calls), settings_file);
        faked.services.show_services = std::make_unique<GuestLinks>();
        faked.services.staging_obs = app::staging_obs_not_available();
        faked.services.now = [this] { return clock; };
        if (adjust) adjust(faked.services);
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
        ui.frame(*app);
        obs->news.push_back(app::obs_news::Connected{});
        ui.frame(*app);
    }
};

}  // namespace app_test
