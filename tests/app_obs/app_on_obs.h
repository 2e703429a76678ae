#pragma once
// The App's frames on a real OBS (Debian's OBS 29 under Xvfb): the App's OBS control is a handle
// connected to the test program's OBS, every report of which reaches the frame's event pump;
// an independent client inspects OBS.
#include "../app/fakes.h"
#include "app/staging/staging_desk.h"
#include "support/connected_handle.h"
#include "support/connected_obs_control.h"
#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_program_change.h"
#include "support/obs_test_client.h"
#include "obsws/protocol.h"
#include "support/reported_transitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

namespace app_obs_test {

using namespace std::chrono_literals;
using Json = nlohmann::json;

using test_support::ObsInstance;
using test_support::ObsTestClient;

using test_support::ConnectedObs;

// `Companion`: the program's OBS carries this build's companion plugin (its own shared instance).
template <bool Companion>
class AppOnObsWith : public ::testing::Test {
protected:
    static ObsInstance& instance() { return Companion ? ObsInstance::shared_with_companion() : ObsInstance::shared(); }

    static inline ObsTestClient* inspect = nullptr;

    static void SetUpTestSuite() {
        auto& obs_instance = instance();
        inspect = new ObsTestClient(obs_instance.port(), obs_instance.password());
    }

    app_test::Calls calls = std::make_shared<std::vector<std::string>>();
    test_support::TempDir folder;
    app_test::MemoryKeyring keyring;
    settings::SettingsFile settings_file{folder.path() / "settings.json", keyring};
    app_test::FakeHost host;
    app_test::Headless ui;
    ConnectedObs* obs = nullptr;
    std::unique_ptr<App> app;

    void SetUp() override {
        // With the plugin, its vendor events (the level reports) come as they do on a real connection.
        auto connected = test_support::connect_handle(instance(), *inspect, Companion ? obsws::subscription::vendors : 0u);
        auto& handle = *connected.handle;
        inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        inspect->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
        // Program changes only when it must, and OBS is done with it before Preview is set: the
        // end of a transition hands Preview the scene Program left (support/obs_program_change.h).
        if (inspect->call("GetCurrentProgramScene")["currentProgramSceneName"] != "Korvane A") {
            ObsTestClient scene_events(instance().port(), instance().password(), obsws::subscription::scenes);
            inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
            ASSERT_TRUE(test_support::program_change_told(scene_events, "Korvane A"));
        }
        inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        ASSERT_TRUE(test_support::eventually([] { return preview_scene() == "Korvane B"; })) << preview_scene();
        handle.program_is_b_cell()->set(false);
        obs::DividerItems dividers;
        inspect->request("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", "app-test divider"},
                                         {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false}});
        for (int side = 0; side < 2; ++side) {
            const char* scene = side == 1 ? "Korvane B" : "Korvane A";
            const auto listed_item = inspect->call("GetSceneItemList", {{"sceneName", scene}});
            for (const auto& item : listed_item["sceneItems"])
                if (item["sourceName"] == "app-test divider") dividers[side] = item["sceneItemId"].get<obs::ItemId>();
            if (!dividers[side])
                dividers[side] = inspect->call("CreateSceneItem", {{"sceneName", scene}, {"sourceName", "app-test divider"},
                                                                   {"sceneItemEnabled", false}})["sceneItemId"]
                                     .get<obs::ItemId>();
        }
        handle.divider_items_cell()->set(dividers);

        auto control = std::make_unique<ConnectedObs>(std::move(connected));
        obs = control.get();
        app_test::FakeServices faked(calls, std::move(control), std::make_unique<app_test::FakePrivateObs>(calls),
                                     settings_file);
        adjust_services(faked.services);
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(faked.services));
        app->set_host(&host);
        test_support::report_transitions(app->staging(), {{"Cut", true}}, "Cut");
        frame();
        // The device lists the App asks for on connecting come first, so a test's own ask and
        // its probes are not mixed up with them.
        auto has_list = [this](obs::InputRole role) {
            return std::any_of(obs->lists.begin(), obs->lists.end(),
                               [&](const auto& list) { return list.role == static_cast<std::uint8_t>(role); });
        };
        ASSERT_TRUE(frames_until([&] {
            return has_list(obs::InputRole::Camera) && has_list(obs::InputRole::NdiSource) &&
                   has_list(obs::InputRole::Microphone);
        }));
        obs->lists.clear();
    }

    // A test's own services (its key store) before the App is made of them.
    virtual void adjust_services(app::Services&) {}

    void TearDown() override {
        app.reset();
        test_support::remove_shot_inputs(*inspect);
    }

    void frame(std::set<std::string> press = {}) { ui.frame(*app, std::move(press)); }

    // Runs frames until `done` holds (OBS answers in its own time); false when it never did.
    bool frames_until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    app::ShowModel& show() { return app->show(); }

    // OBS answers a Preview change before its window has made it: callers wait for the name.
    static std::string preview_scene() {
        return inspect->call("GetCurrentPreviewScene")["currentPreviewSceneName"].get<std::string>();
    }

    // A shot drafted on the first row's top-left quarter and committed; its id once OBS has made it.
    app::ShotId commit_on_first_row(app::Shot shot) {
        app::ShotDraft draft;
        draft.shot = std::move(shot);
        draft.shot.placement = show::Placement::Custom{0.0f, 0.0f, 0.5f, 0.5f};
        draft.row = 0;
        show().start_draft(draft);
        show().commit_draft_shot();
        const auto id = *show().shot_id_at(0, show().layers[0].shots.size() - 1);
        EXPECT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->item_a; }))
            << "OBS never reported the shot created";
        return id;
    }
    app::ShotId commit_colour(const std::string& name, show::Rgb colour) {
        auto shot = app::Shot::make(name, show::SourceType::Image, "");
        shot.image_mode = show::ImageMode::SolidColor;
        shot.solid_color = colour;
        return commit_on_first_row(std::move(shot));
    }
    app::ShotId commit_clip(const std::string& name, const std::filesystem::path& file) {
        return commit_on_first_row(app::Shot::make(name, show::SourceType::Video, file.string()));
    }

    bool take() {
        const auto count = app->staging().take_state().take_count;
        frame({"⏺ TAKE"});
        if (app->staging().take_state().take_count != count + 1) return false;
        return frames_until([&] { return !app->staging().transition_running() && show().preview().rows[0] == std::nullopt; });
    }

    // (item, source, shown) of a scene in stacking order.
    static std::vector<std::tuple<obs::ItemId, std::string, bool>> scene(const char* name) {
        std::vector<std::tuple<int, obs::ItemId, std::string, bool>> items;
        const auto listed_item = inspect->call("GetSceneItemList", {{"sceneName", name}});
        for (const auto& item : listed_item["sceneItems"])
            items.emplace_back(item["sceneItemIndex"].get<int>(), item["sceneItemId"].get<obs::ItemId>(),
                               item["sourceName"].get<std::string>(), item["sceneItemEnabled"].get<bool>());
        std::sort(items.begin(), items.end());
        std::vector<std::tuple<obs::ItemId, std::string, bool>> out;
        for (auto& [index, id, source, shown] : items) out.emplace_back(id, source, shown);
        return out;
    }
    static std::vector<std::string> shown_sources(const char* name) {
        std::vector<std::string> out;
        for (auto& [id, source, shown] : scene(name))
            if (shown) out.push_back(source);
        return out;
    }
    static Json settings_of(const std::string& input) {
        return inspect->call("GetInputSettings", {{"inputName", input}})["inputSettings"];
    }
    static Json transform(const char* scene_name, obs::ItemId item) {
        return inspect->call("GetSceneItemTransform", {{"sceneName", scene_name}, {"sceneItemId", item}})["sceneItemTransform"];
    }
};

using AppOnObs = AppOnObsWith<false>;

}  // namespace app_obs_test
