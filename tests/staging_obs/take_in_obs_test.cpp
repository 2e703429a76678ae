// Staging and TAKE against the real OBS: three rows staged and taken again and again; after
// each TAKE, OBS's Program scene shows exactly the staged items in stacking order and Preview
// shows none of them.
#include "app/staging_obs_link.h"
#include "app/show/show_model.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_desk.h"
#include "obs/obs_handle.h"
#include "obsws/client.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

using test_support::ObsInstance;
using test_support::ObsTestClient;

class Hooks : public app::StagingHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
};

class TakeInObs : public ::testing::Test {
protected:
    static inline ObsTestClient* inspect = nullptr;
    static inline obs::ObsHandle* handle = nullptr;
    static inline std::shared_ptr<obs::UiEventChannel>* events = nullptr;

    static void SetUpTestSuite() {
        auto& instance = ObsInstance::shared();
        inspect = new ObsTestClient(instance.port(), instance.password());
        auto [h, channel] = obs::ObsHandle::create();
        handle = h.release();
        events = new std::shared_ptr<obs::UiEventChannel>(channel);
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        auto client = boost::asio::co_spawn(handle->executor(), obsws::Client::connect(handle->executor(), options),
                                            boost::asio::use_future)
                          .get();
        ASSERT_TRUE(client) << client.error().text();
        handle->client_slot()->set(*client);
        for (const char* scene : {"Korvane A", "Korvane B"}) inspect->request("CreateScene", {{"sceneName", scene}});
        inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        inspect->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
        handle->program_is_b_cell()->set(false);
        // The Sources divider of each scene.
        obs::DividerItems dividers;
        for (int side = 0; side < 2; ++side)
            dividers[side] = item_of(side == 1, "staging-test divider", side == 0);
        handle->divider_items_cell()->set(dividers);
    }

    // A colour source shown by an item in each show scene (hidden); answers the scene's item.
    static obs::ItemId item_of(bool scene_b, const std::string& input, bool create) {
        const char* scene = scene_b ? "Korvane B" : "Korvane A";
        Json reply;
        if (create)
            reply = inspect->call("CreateInput", {{"sceneName", scene}, {"inputName", input},
                                                   {"inputKind", "color_source_v3"}, {"sceneItemEnabled", false},
                                                   {"inputSettings", {{"width", 64}, {"height", 64}}}});
        else
            reply = inspect->call("CreateSceneItem",
                                  {{"sceneName", scene}, {"sourceName", input}, {"sceneItemEnabled", false}});
        return reply["sceneItemId"].get<obs::ItemId>();
    }

    // Waits until every scene job queued so far has run.
    static void settle() {
        auto sender = handle->events();
        auto done = std::make_shared<std::atomic<bool>>(false);
        handle->queue_scene_job({[done]() -> boost::asio::awaitable<void> {
            done->store(true);
            co_return;
        }});
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(done->load()) << "scene jobs did not finish";
    }

    // (item id, enabled) of a scene, bottom first.
    static std::vector<std::pair<obs::ItemId, bool>> scene_items(const char* scene) {
        auto reply = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        std::vector<std::tuple<int, obs::ItemId, bool>> items;
        for (const auto& item : reply["sceneItems"])
            items.emplace_back(item["sceneItemIndex"].get<int>(), item["sceneItemId"].get<obs::ItemId>(),
                               item["sceneItemEnabled"].get<bool>());
        std::sort(items.begin(), items.end());
        std::vector<std::pair<obs::ItemId, bool>> out;
        for (auto& [index, id, enabled] : items) out.emplace_back(id, enabled);
        return out;
    }
    static std::vector<obs::ItemId> shown(const char* scene) {
        std::vector<obs::ItemId> ids;
        for (auto& [id, enabled] : scene_items(scene))
            if (enabled) ids.push_back(id);
        return ids;
    }
};

TEST_F(TakeInObs, ThreeRowsStagedAndTakenAgainAndAgain) {
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    std::vector<app::Layer> rows(3);
    rows[0].name = "Titles";
    rows[0].group = "Show Title";
    rows[1].name = "Cameras";
    rows[2].name = "Backdrop";
    rows[2].group = "Show Background";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].priority = static_cast<std::int64_t>(3 - r);
        for (int i = 0; i < 2; ++i) {
            auto shot = app::Shot::make(std::string(rows[r].name_text()) + " " + std::to_string(i),
                                        show::SourceType::Image, "");
            const auto input = "staging-test " + shot.name;
            shot.item_a = item_of(false, input, true);
            shot.item_b = item_of(true, input, false);
            rows[r].shots.push_back(shot);
        }
    }
    model.set_layers(std::move(rows));

    auto port = app::staging_obs_on_handle(*handle);
    Hooks hooks;
    app::StagingDesk desk(model, *port, hooks, [] { return app::StagingClock::now(); });
    desk.take_state.transition_list = {{"Cut", true}};
    desk.take_state.current_transition = "Cut";

    // Round n stages shot n % 2 of every row, the cameras only every other round.
    for (int round = 0; round < 4; ++round) {
        const std::size_t pick = static_cast<std::size_t>(round % 2);
        desk.stage_shot(0, pick);
        desk.stage_shot(2, 1 - pick);
        if (round % 2 == 0) desk.stage_shot(1, pick);
        const auto staged = model.preview;
        settle();
        while (desk.transition_running()) std::this_thread::sleep_for(20ms);
        desk.take_pressed();
        settle();
        desk.pump(**events);  // TakeDone: a cut clears Preview at once
        settle();

        const bool program_b = handle->program_is_b();
        ASSERT_EQ(program_b, round % 2 == 0) << "every TAKE flips the show scenes";
        auto program_scene = inspect->call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>();
        ASSERT_EQ(program_scene, program_b ? "Korvane B" : "Korvane A");

        // Program: what was staged, plus what stayed on air, bottom first: backdrop, title, camera.
        std::vector<obs::ItemId> want;
        for (std::size_t row : {2u, 0u, 1u}) {
            const auto& slot = model.program.rows[row];
            ASSERT_TRUE(slot) << "round " << round << " row " << row;
            const auto* shot = model.shot_by_id(*slot);
            want.push_back(*(program_b ? shot->item_b : shot->item_a));
        }
        EXPECT_EQ(shown(program_b ? "Korvane B" : "Korvane A"), want) << "round " << round;
        EXPECT_TRUE(shown(program_b ? "Korvane A" : "Korvane B").empty()) << "Preview is cleared, round " << round;
        EXPECT_EQ(model.preview.rows, (std::vector<app::StagingSlot>(3)));
        for (std::size_t row : {0u, 2u}) EXPECT_EQ(model.program.rows[row], staged.rows[row]);
        EXPECT_TRUE(hooks.statuses.empty()) << hooks.statuses.front();
    }
}

}  // namespace
