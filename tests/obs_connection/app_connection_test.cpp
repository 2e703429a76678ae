// The App's own connection set-up on a real OBS (Debian's OBS 29 under Xvfb, the companion plugin
// loaded), reached through its real OBS control and connection task: the operator's own profile
// and scene collection are kept in the settings, an OBS without a browser source is said once and
// the set-up goes on, and an OBS the connection had to start loses the shot
// inputs an earlier run left in its scenes.
#include "../app/fakes.h"
#include "../app/status_history.h"

#include "obs/connection_task.h"
#include "obs/render_probe.h"
#include "obsws/client.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace std::chrono_literals;
using namespace test_support;
using Json = nlohmann::json;

namespace {

obs::WebsocketAccess access_of(ObsInstance& instance) {
    return {static_cast<std::uint16_t>(instance.port()), instance.password()};
}

// The test's OBS as this machine's OBS, running already.
obs::LocalObs running_obs(ObsInstance& instance) {
    obs::LocalObs local;
    local.is_running = [] { return true; };
    local.read_websocket_config = [access = access_of(instance)]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
        return std::optional(access);
    };
    return local;
}

// The test's OBS as one the connection has to start: not running until it is launched.
obs::LocalObs obs_to_launch(ObsInstance& instance) {
    auto launched = std::make_shared<std::atomic<bool>>(false);
    obs::LocalObs local = running_obs(instance);
    local.is_running = [launched] { return launched->load(); };
    local.prepare_profile = [access = access_of(instance)]() -> korvane::Result<obs::WebsocketAccess> { return access; };
    local.launch = [launched](std::uint16_t) -> korvane::Result<void> {
        launched->store(true);
        return {};
    };
    return local;
}

// One run of Korvane on the test's OBS, connected through its real OBS control.
struct KorvaneRun {
    app_test::Calls calls = std::make_shared<std::vector<std::string>>();
    TempDir folder;
    app_test::MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    app_test::FakeHost host;
    app_test::Headless ui;
    std::unique_ptr<App> app;
    app::ObsControl* control = nullptr;

    explicit KorvaneRun(obs::LocalObs local) {
        auto link = app::obs_link([local](const std::optional<std::string>&) { return local; });
        control = link.get();
        app_test::FakeServices faked(calls, std::move(link), std::make_unique<app_test::FakePrivateObs>(calls),
                                     settings_file);
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
    }
    // The run's connection ends with it, so that its watchers leave later tests alone: each holds
    // the client until it has seen the connection close and ended. A busy OBS can take a while to
    // answer the close.
    ~KorvaneRun() {
        std::weak_ptr<obsws::Client> client;
        if (auto* handle = control->handle()) client = handle->client();
        app.reset();
        EXPECT_TRUE(eventually([&] { return client.expired(); }, 60s)) << "a watcher kept the closed connection";
    }

    bool frames_until(const std::function<bool()>& done, std::chrono::seconds limit) {
        return ui.frames_until(*app, done, limit);
    }
    bool connect() {
        ui.frame(*app);
        app->obs_connection_desk().connect_obs();
        return frames_until([&] { return app->obs_connection_desk().obs_view().connected_once; }, 120s);
    }
    std::string statuses() const {
        std::string all;
        for (const auto& entry : app->status().history) all += entry.text + "\n";
        return all;
    }
};

ObsTestClient companion_obs_client() {
    auto& instance = ObsInstance::shared_with_companion();
    return ObsTestClient(instance.port(), instance.password());
}

bool input_listed(ObsTestClient& obs, const std::string& name) {
    const auto listed = obs.call("GetInputList");
    for (const auto& input : listed["inputs"])
        if (input["inputName"] == name) return true;
    return false;
}

}  // namespace

TEST(AppConnection, TheOperatorsOwnObsSetupIsKeptAndAnObsWithoutABrowserSourceIsSaidOnce) {
    auto& instance = ObsInstance::shared_with_companion();
    {
        // The operator's own OBS: a profile and a scene collection of their own, active.
        auto obs = companion_obs_client();
        obs.call("CreateProfile", {{"profileName", "Mine"}});
        obs.call("CreateSceneCollection", {{"sceneCollectionName", "My scenes"}});
        ASSERT_EQ(obs.call("GetProfileList")["currentProfileName"], "Mine");
        ASSERT_EQ(obs.call("GetSceneCollectionList")["currentSceneCollectionName"], "My scenes");
    }
    KorvaneRun k(running_obs(instance));
    ASSERT_TRUE(k.connect()) << k.statuses();

    // Korvane's profile and collection are in; the operator's own are kept in the settings file.
    auto obs = companion_obs_client();
    EXPECT_EQ(obs.call("GetProfileList")["currentProfileName"], "Korvane");
    const auto saved = k.settings_file.load();
    EXPECT_EQ(saved.obs_user_profile, "Mine");
    EXPECT_EQ(saved.obs_user_scene_collection, "My scenes");

    // This OBS has no browser source: the connection says once, calmly, that Korvane's own windows
    // show the pages (the render check's verdict, its test page seen in OBS's capture), tries
    // neither the engine's warm-up nor the hidden guest pages, and goes on to ask for the device
    // lists.
    const std::string no_pages = std::string("✓ Browser render test: ") + obs::page_host_verdict;
    // (The line that sums up the input kinds names every one, the browser source among them.)
    auto browser_lines = [&] {
        std::vector<std::string> lines;
        for (const auto& entry : k.app->status().history)
            if ((entry.text.find("browser") != std::string::npos || entry.text.find("green room") != std::string::npos) &&
                !entry.text.starts_with("Resolved OBS input kinds:"))
                lines.push_back(entry.text);
        return lines;
    };
    EXPECT_TRUE(k.frames_until([&] { return !browser_lines().empty(); }, 30s)) << k.statuses();
    EXPECT_TRUE(k.frames_until([&] { return k.app->show().camera_devices() && k.app->show().audio_inputs(); }, 60s));
    EXPECT_TRUE(app_test::status_said(*k.app, "Connected to OBS — Studio Mode enabled.", false)) << k.statuses();
    const auto lines = browser_lines();
    ASSERT_EQ(lines.size(), 1u) << k.statuses();
    EXPECT_EQ(lines[0].rfind(no_pages, 0), 0u) << lines[0];
    for (const auto& entry : k.app->status().history)
        if (entry.text == lines[0]) {
            EXPECT_FALSE(entry.is_error) << "a fact of this OBS, not a fault";
        }
    for (const char* page : {"__korvane_green_room", "__korvane_live_guest_1", "__korvane_live_guest_4",
                             "__korvane_cef_keepalive"})
        EXPECT_FALSE(input_listed(obs, page)) << page;
}

TEST(AppConnection, AnObsTheConnectionStartedLosesTheShotInputsAnEarlierRunLeftLive) {
    auto& instance = ObsInstance::shared_with_companion();
    for (const bool launched : {false, true}) {
        SCOPED_TRACE(launched ? "OBS started by the connection" : "OBS running already");
        const std::string leftover = launched ? "shot-1eff0001 — left live" : "shot-1eff0002 — left live";
        {
            // An earlier run's shot, live on Program (either show scene may be Program).
            auto obs = companion_obs_client();
            obs.request("CreateScene", {{"sceneName", "Korvane A"}});
            obs.request("CreateScene", {{"sceneName", "Korvane B"}});
            Json colour = {{"color", 4278190335u}, {"width", 64}, {"height", 64}};
            obs.call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", leftover},
                                     {"inputKind", "color_source_v3"}, {"inputSettings", colour}, {"sceneItemEnabled", true}});
            obs.call("CreateSceneItem", {{"sceneName", "Korvane B"}, {"sourceName", leftover}});
        }
        KorvaneRun k(launched ? obs_to_launch(instance) : running_obs(instance));
        ASSERT_TRUE(k.connect()) << k.statuses();
        ASSERT_TRUE(app_test::status_said(*k.app,
                                          "Connected to OBS — Studio Mode enabled. ⚠ 1 leftover shot still looks live "
                                          "on Program — see Monitors menu.",
                                          false))
            << "the connection found the shot live on Program\n"
            << k.statuses();
        auto obs = companion_obs_client();
        if (launched) {
            // Nothing of a freshly started OBS is on air: the first connection clears it.
            EXPECT_TRUE(k.frames_until([&] { return !input_listed(obs, leftover); }, 30s)) << k.statuses();
        } else {
            // It may be on air: it stays until the operator clears it.
            k.frames_until([] { return false; }, 3s);
            EXPECT_TRUE(input_listed(obs, leftover)) << k.statuses();
            obs.call("RemoveInput", {{"inputName", leftover}});
        }
    }
}
