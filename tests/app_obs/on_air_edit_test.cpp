// The App's frames on a real OBS (Debian's OBS 29 under Xvfb): a shot committed in the show gets
// the scene items OBS made and the source size OBS reports, and an edit of a shot that is on air
// and in Preview goes into a copy in Preview: Program shows the old shot until TAKE, and the
// change after it. Checked with an independent client.
#include "../app/fakes.h"
#include "obs/device_lists.h"
#include "obs/shots/names.h"
#include "support/connected_handle.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

using test_support::ObsInstance;
using test_support::ObsTestClient;

// The App's OBS control on a handle connected to the test program's OBS: every report of the
// handle reaches the frame's event pump, as the real control's do.
class ConnectedObs final : public app::ObsControl {
public:
    explicit ConnectedObs(test_support::ConnectedHandle obs) : obs_(std::move(obs)) {}
    bool is_connected() const override { return obs_.handle->is_connected(); }
    void connect(const app::ConnectForm&) override {}
    std::vector<app::ObsNews> take_news() override {
        std::vector<app::ObsNews> news;
        if (!announced_) news.push_back(app::obs_news::Connected{});
        announced_ = true;
        for (auto& event : obs_.events->drain()) {
            if (auto* error = std::get_if<obs::ui_event::Error>(&event)) errors.push_back(error->text);
            if (auto* list = std::get_if<obs::ui_event::DeviceList>(&event)) lists.push_back(*list);
            news.push_back(app::obs_news::Event{std::move(event)});
        }
        return news;
    }
    void show_obs_window(bool) override {}
    void release_live_guest_sources(app::milliseconds) override {}
    void remove_inputs_blocking(const std::vector<std::string>&, const std::vector<std::string>&,
                                app::milliseconds) override {}
    void stop_media_inputs_blocking(const std::vector<std::string>&, app::milliseconds) override {}
    obs::ObsHandle* handle() override { return obs_.handle.get(); }

    std::vector<std::string> errors;
    std::vector<obs::ui_event::DeviceList> lists;

private:
    test_support::ConnectedHandle obs_;
    bool announced_ = false;
};

class AppOnObs : public ::testing::Test {
protected:
    static inline ObsTestClient* inspect = nullptr;

    static void SetUpTestSuite() {
        auto& instance = ObsInstance::shared();
        inspect = new ObsTestClient(instance.port(), instance.password());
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
        auto connected = test_support::connect_handle(ObsInstance::shared(), *inspect);
        auto& handle = *connected.handle;
        inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        inspect->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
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

        app::Services s;
        auto control = std::make_unique<ConnectedObs>(std::move(connected));
        obs = control.get();
        s.obs = std::move(control);
        s.private_obs = std::make_unique<app_test::FakePrivateObs>(calls);
        s.readiness = std::make_unique<app_test::FakeReadiness>(calls);
        s.show_files = std::make_unique<app_test::FakeShowFiles>(calls);
        s.guest_room = std::make_unique<app_test::FakeGuestRoom>(calls);
        s.stream_deck = app::controller_not_available("Stream Deck");
        s.midi = app::controller_not_available("MIDI");
        s.ptz = app::controller_not_available("PTZ");
        s.ndi_finder = app::controller_not_available("NDI finder");
        s.settings_file = &settings_file;
        s.start_process_services = false;
        app = std::make_unique<App>(std::vector<std::string>{}, std::move(s));
        app->set_host(&host);
        app->staging().take_state.transition_list = {{"Cut", true}};
        app->staging().take_state.current_transition = "Cut";
        frame();
    }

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

    // A colour box drafted on the first row and committed; its id once OBS has made it.
    app::ShotId commit_colour(const std::string& name, show::Rgb colour) {
        app::ShotDraft draft;
        draft.shot = app::Shot::make(name, show::SourceType::Image, "");
        draft.shot.image_mode = show::ImageMode::SolidColor;
        draft.shot.solid_color = colour;
        draft.shot.placement = show::Placement::Custom{0.0f, 0.0f, 0.5f, 0.5f};
        draft.row = 0;
        show().shot_draft = draft;
        show().commit_draft_shot();
        const auto id = *show().shot_id_at(0, show().layers[0].shots.size() - 1);
        EXPECT_TRUE(frames_until([&] { return show().shot_by_id(id) && show().shot_by_id(id)->item_a; }))
            << "OBS never reported the shot created";
        return id;
    }

    bool take() {
        const auto count = app->staging().take_state.take_count;
        frame({"⏺ TAKE"});
        if (app->staging().take_state.take_count != count + 1) return false;
        return frames_until([&] { return !app->staging().transition_running() && show().preview.rows[0] == std::nullopt; });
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

TEST_F(AppOnObs, ACommittedShotGetsTheItemsOBSMadeAndItsSourceSize) {
    const auto id = commit_colour("Red box", {255, 0, 0});
    const app::Shot& shot = *show().shot_by_id(id);
    ASSERT_TRUE(shot.item_a && shot.item_b);
    const auto in_a = scene("Korvane A");
    const auto in_b = scene("Korvane B");
    EXPECT_TRUE(std::count(in_a.begin(), in_a.end(), std::tuple{*shot.item_a, shot.input_name, false}));
    EXPECT_TRUE(std::count(in_b.begin(), in_b.end(), std::tuple{*shot.item_b, shot.input_name, false}));

    show().obs().set_item_transforms(id, *shot.item_a);
    ASSERT_TRUE(frames_until([&] { return show().known_source_sizes.contains(id); }));
    const auto& settings = settings_of(shot.input_name);
    const auto size = std::pair{transform("Korvane A", *shot.item_a)["sourceWidth"].get<std::uint32_t>(),
                                transform("Korvane A", *shot.item_a)["sourceHeight"].get<std::uint32_t>()};
    EXPECT_EQ(show().known_source_sizes.at(id), size) << settings.dump();
    EXPECT_GT(size.first, 0u);
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

TEST_F(AppOnObs, AnEditOfAShotOnAirAndInPreviewChangesProgramOnlyAtTake) {
    const auto id = commit_colour("Red box", {255, 0, 0});
    app->staging().stage_shot(0, show().find_shot(id)->second);
    ASSERT_TRUE(frames_until([&] { return shown_sources("Korvane B").size() == 1; }));
    ASSERT_TRUE(take());
    ASSERT_EQ(show().program.rows[0], id);
    // Program is "Korvane B" now; the shot goes into Preview as well.
    app->staging().stage_shot(0, show().find_shot(id)->second);
    const app::Shot live = *show().shot_by_id(id);
    ASSERT_TRUE(frames_until([&] { return shown_sources("Korvane A") == std::vector<std::string>{live.input_name}; }));
    ASSERT_EQ(shown_sources("Korvane B"), std::vector<std::string>{live.input_name});
    const auto program_before = scene("Korvane B");
    const auto settings_before = settings_of(live.input_name);
    const auto look_before = transform("Korvane B", *live.item_b);

    show().edit_snapshot = live;
    show().edit_snapshot_of = id;
    app::Shot edited = live;
    edited.solid_color = {0, 0, 255};
    edited.placement = show::Placement::Custom{0.5f, 0.5f, 0.5f, 0.5f};
    show().commit_shot_edit(edited);
    ASSERT_TRUE(show().on_air_copies.contains(id));
    const auto copy_id = show().on_air_copies.at(id);
    EXPECT_EQ(app->status().history.back().text, "Red box is on air: the change is in Preview, to TAKE.");

    // The copy is made in OBS and staged in Preview once OBS reports it.
    ASSERT_TRUE(frames_until([&] { return show().preview.rows[0] == copy_id; }));
    const app::Shot copy = *show().shot_by_id(copy_id);
    ASSERT_TRUE(frames_until([&] { return shown_sources("Korvane A") == std::vector<std::string>{copy.input_name}; }));
    EXPECT_EQ(settings_of(copy.input_name)["color"].get<std::uint32_t>(), 0xFFFF0000u);

    // Program did not change: the same items, shown alike, the same input settings and look.
    EXPECT_EQ(scene("Korvane B").size(), program_before.size() + 1) << "only the copy's item is new";
    for (const auto& item : program_before) {
        const auto now = scene("Korvane B");
        EXPECT_TRUE(std::count(now.begin(), now.end(), item)) << std::get<1>(item);
    }
    EXPECT_EQ(shown_sources("Korvane B"), std::vector<std::string>{live.input_name});
    EXPECT_EQ(settings_of(live.input_name), settings_before);
    EXPECT_EQ(transform("Korvane B", *live.item_b), look_before);

    // TAKE: Program shows the change, and the old shot leaves the show and OBS.
    ASSERT_TRUE(take());
    EXPECT_EQ(show().program.rows[0], copy_id);
    EXPECT_EQ(shown_sources("Korvane A"), std::vector<std::string>{copy.input_name});
    EXPECT_FLOAT_EQ(transform("Korvane A", *copy.item_a)["positionX"].get<float>(), 960.0f);
    EXPECT_TRUE(frames_until([&] { return !show().find_shot(id); }));
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

TEST_F(AppOnObs, AMicrophoneListIsAskedThroughAProbeThatLeavesNothingBehind) {
    show().obs().refresh_device_lists(app::device_list_audio_inputs);
    ASSERT_TRUE(frames_until([&] { return show().audio_inputs.has_value(); }));
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
    const auto listed_input = inspect->call("GetInputList");
    for (const auto& input : listed_input["inputs"])
        EXPECT_NE(input["inputName"].get<std::string>(), "__probe_audio_input_device");
    const auto listed_item = inspect->call("GetSceneItemList", {{"sceneName", "Korvane Required"}});
    for (const auto& item : listed_item["sceneItems"])
        EXPECT_NE(item["sourceName"].get<std::string>(), "__probe_audio_input_device");
}

TEST_F(AppOnObs, ARoleWithoutADeviceListGetsAnEmptyOneWithoutAProbe) {
    const auto inputs_before = inspect->call("GetInputList")["inputs"].size();
    obs::refresh_device_lists(*obs->handle(), obs::InputRole::Title);
    ASSERT_TRUE(frames_until([&] { return !obs->lists.empty(); }));
    ASSERT_EQ(obs->lists.size(), 1u);
    EXPECT_EQ(obs->lists[0].role, static_cast<std::uint8_t>(obs::InputRole::Title));
    EXPECT_TRUE(obs->lists[0].devices.empty());
    EXPECT_EQ(inspect->call("GetInputList")["inputs"].size(), inputs_before);
}

}  // namespace
