// Staging and TAKE against the real OBS: three rows staged and taken again and again; after
// each TAKE, OBS's Program scene shows exactly the staged items in stacking order and Preview
// shows none of them.
#include "app/show/show_model.h"
#include "app/staging/silent_shot_obs.h"
#include "app/staging/staging_desk.h"
#include "app/staging/staging_obs_link.h"
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/scene_job.h"
#include "obsws/client.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/reported_transitions.h"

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

// Collects each status text the desk would show the operator. Both tests end by expecting the list
// to be empty, so a status raised anywhere along the way fails them.
class Hooks : public app::StagingHooks {
public:
    std::vector<std::string> statuses;
    void set_status(const std::string& text, bool) override { statuses.push_back(text); }
};

class TakeInObs : public ::testing::Test {
protected:
    // Shared by the tests of this suite and kept until the process ends. inspect is a connection
    // of its own, so what the tests read back comes from OBS and not from the state held by
    // handle, through which the desk does its work.
    static inline ObsTestClient* inspect = nullptr;
    static inline obs::ObsHandle* handle = nullptr;
    static inline std::shared_ptr<obs::UiEventChannel>* events = nullptr;

    // Runs once, so both tests use the same scenes and the second finds them as the first left
    // them. The client has to be in its slot before work is queued on the handle, and studio mode
    // has to be on before a Preview scene can be chosen.
    static void SetUpTestSuite() {
        auto& instance = ObsInstance::shared();
        inspect = new ObsTestClient(instance.port(), instance.password());
        auto [h, channel] = obs::ObsHandle::create();
        handle = h.release();
        events = new std::shared_ptr<obs::UiEventChannel>(channel);
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        auto client = boost::asio::co_spawn(handle->runtime().executor(), obsws::Client::connect(handle->runtime().executor(), options),
                                            boost::asio::use_future)
                          .get();
        // Stops here if the connection failed, since the next line takes the client out of the
        // result.
        ASSERT_TRUE(client) << client.error().text();
        handle->client_slot()->set(*client);
        for (const char* scene : {"Korvane A", "Korvane B"}) inspect->request("CreateScene", {{"sceneName", scene}});
        inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
        inspect->call("SetCurrentSceneTransition", {{"transitionName", "Cut"}});
        // Has to agree with the Program scene set above: the code under test works out from this
        // cell which of a shot's two items is on air.
        handle->program_is_b_cell()->set(false);
        // The Sources divider of each scene.
        obs::DividerItems dividers;
        // Side 0 creates the divider input together with its item in "Korvane A"; side 1 then adds
        // an item for the same input to "Korvane B". The order cannot be turned round, because the
        // second step needs the input to exist.
        for (int side = 0; side < 2; ++side)
            dividers[side] = item_of(side == 1, "staging-test divider", side == 0);
        handle->divider_items_cell()->set(dividers);
    }

    // A colour source (or an input of the given kind) shown by an item in each show scene
    // (hidden); answers the scene's item.
    static obs::ItemId item_of(bool scene_b, const std::string& input, bool create,
                               const char* kind = "color_source_v3") {
        // OBS input names are unique, so an input can be created only once, along with its item in
        // the first scene. The second scene gets an item that refers to the same input. Item ids
        // are counted per scene, which is why a shot has to keep one for each side.
        const char* scene = scene_b ? "Korvane B" : "Korvane A";
        Json reply;
        if (create)
            reply = inspect->call("CreateInput", {{"sceneName", scene}, {"inputName", input},
                                                   {"inputKind", kind}, {"sceneItemEnabled", false},
                                                   {"inputSettings", {{"width", 64}, {"height", 64}}}});
        else
            reply = inspect->call("CreateSceneItem",
                                  {{"sceneName", scene}, {"sourceName", input}, {"sceneItemEnabled", false}});
        return reply["sceneItemId"].get<obs::ItemId>();
    }

    // Waits until every scene job queued so far has run.
    static void settle() {
        auto sender = handle->events();
        // Shared with the queued job, because the job may still run after this function has given
        // up waiting.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // A marker job put behind the others: once it has run, those queued before it have run
        // too. Jobs queued later, such as those that pumping an event brings about, need another
        // settle().
        handle->queue_scene_job({[done]() -> boost::asio::awaitable<void> {
            done->store(true);
            co_return;
        }});
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        // A fatal failure here leaves only this function; the calling test is marked failed but
        // carries on.
        ASSERT_TRUE(done->load()) << "scene jobs did not finish";
    }

    // (item id, enabled) of a scene, bottom first.
    static std::vector<std::pair<obs::ItemId, bool>> scene_items(const char* scene) {
        auto reply = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        std::vector<std::tuple<int, obs::ItemId, bool>> items;
        for (const auto& item : reply["sceneItems"])
            items.emplace_back(item["sceneItemIndex"].get<int>(), item["sceneItemId"].get<obs::ItemId>(),
                               item["sceneItemEnabled"].get<bool>());
        // The index comes first in the tuple, so this sorts by stacking position, whatever order
        // the reply had.
        std::sort(items.begin(), items.end());
        std::vector<std::pair<obs::ItemId, bool>> out;
        for (auto& [index, id, enabled] : items) out.emplace_back(id, enabled);
        return out;
    }
    // The value is OBS's linear factor, not decibels: 1.0 is 0 dB and 0.5012 is -6 dB.
    static float volume_of(const std::string& input) {
        return inspect->call("GetInputVolume", {{"inputName", input}})["inputVolumeMul"].get<float>();
    }
    // Waits for a fire-and-forget volume request to reach OBS.
    static bool volume_becomes(const std::string& input, float want) {
        // Such a request is not a scene job, so settle() says nothing about it; the volume is read
        // every 20 ms for up to 10 s instead. A timeout answers false, which lets the caller print
        // the volume it found.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::abs(volume_of(input) - want) < 1e-3f) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Hidden items are left out, so the dividers and the shots not in use don't disturb a
    // comparison.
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
        // Rows 0, 1 and 2 get the priorities 3, 2 and 1.
        rows[r].priority = static_cast<std::int64_t>(3 - r);
        for (int i = 0; i < 2; ++i) {
            auto shot = app::Shot::make(std::string(rows[r].name_text()) + " " + std::to_string(i),
                                        show::SourceType::Image, "");
            const auto input = "staging-test " + shot.name;
            // Creates the input with its item in "Korvane A"; the next line reuses it for "Korvane
            // B", so the two calls must keep this order.
            shot.item_a = item_of(false, input, true);
            shot.item_b = item_of(true, input, false);
            rows[r].shots.push_back(shot);
        }
    }
    model.set_layers(std::move(rows));

    auto port = app::staging_obs_on_handle(*handle);
    Hooks hooks;
    // Declared after the model, the port and the hooks it is given, so it is destroyed before
    // them.
    app::StagingDesk desk(model, *port, hooks, [] { return app::StagingClock::now(); });
    test_support::report_transitions(desk, {{"Cut", true}}, "Cut");

    // Round n stages shot n % 2 of every row, the cameras only every other round.
    for (int round = 0; round < 4; ++round) {
        // pick runs 0, 1, 0, 1 and the backdrop takes the other shot, 1, 0, 1, 0, so these two
        // rows change in every round. The cameras are staged only in rounds 0 and 2, both times
        // with shot 0; in rounds 1 and 3 that camera must be carried over into the scene going on
        // air.
        const std::size_t pick = static_cast<std::size_t>(round % 2);
        desk.stage_shot(0, pick);
        desk.stage_shot(2, 1 - pick);
        if (round % 2 == 0) desk.stage_shot(1, pick);
        // A copy, because the TAKE empties Preview and the end of the round still compares with
        // what was staged.
        const auto staged = model.preview();
        settle();
        while (desk.transition_running()) std::this_thread::sleep_for(20ms);
        desk.take_pressed();
        // The first settle lets OBS make the cut and report TakeDone. Pumping that event makes the
        // desk clear the old scene, which queues new jobs, so a second settle is needed before OBS
        // is read.
        settle();
        desk.pump(**events);  // TakeDone: a cut clears Preview at once
        settle();

        const bool program_b = handle->program_is_b();
        // Round 0 goes to "Korvane B", round 1 back to "Korvane A", and so on. This counts on
        // "Korvane A" being on Program at the start, as the suite's setup leaves it.
        ASSERT_EQ(program_b, round % 2 == 0) << "every TAKE flips the show scenes";
        auto program_scene = inspect->call("GetCurrentProgramScene")["currentProgramSceneName"].get<std::string>();
        ASSERT_EQ(program_scene, program_b ? "Korvane B" : "Korvane A");

        // Program: what was staged, plus what stayed on air, bottom first: backdrop, title, camera.
        std::vector<obs::ItemId> want;
        // The expected stacking follows neither the row order nor the priorities, which read 1, 3,
        // 2 in this order. The items were created titles first and backdrop last, so the order of
        // creation would not give it either.
        for (std::size_t row : {2u, 0u, 1u}) {
            const auto& slot = model.program().rows[row];
            ASSERT_TRUE(slot) << "round " << round << " row " << row;
            const auto* shot = model.shot_by_id(*slot);
            // The same shot has a different item in each scene; the one wanted is in the scene
            // that is on air now.
            want.push_back(*(program_b ? shot->item_b : shot->item_a));
        }
        EXPECT_EQ(shown(program_b ? "Korvane B" : "Korvane A"), want) << "round " << round;
        EXPECT_TRUE(shown(program_b ? "Korvane A" : "Korvane B").empty()) << "Preview is cleared, round " << round;
        EXPECT_EQ(model.preview().rows, (std::vector<app::StagingSlot>(3)));
        // Row 1 is left out because in odd rounds it was not staged and keeps the camera of the
        // round before.
        for (std::size_t row : {0u, 2u}) EXPECT_EQ(model.program().rows[row], staged.rows[row]);
        EXPECT_TRUE(hooks.statuses.empty()) << hooks.statuses.front();
    }
}

// The bus levels reach OBS's inputs: Preview's on a staged clip, Program's once it is taken; a
// song's play key fades it out to silence, takes it off air and gives its input the level back;
// clearing the clip's row takes it off air through a row TAKE.
TEST_F(TakeInObs, LevelsAndFadesReachObs) {
    app::SilentShotObs shot_obs;
    app::ShowServices services;
    app::ShowModel model(shot_obs, services);
    std::vector<app::Layer> rows(2);
    rows[0].name = "Clips";
    rows[0].priority = 2;
    rows[1].name = "Music";
    rows[1].priority = 1;
    rows[1].audio = true;
    const std::pair<show::SourceType, const char*> kinds[] = {{show::SourceType::Video, "levels-test clip"},
                                                              {show::SourceType::Audio, "levels-test song"}};
    for (std::size_t r = 0; r < 2; ++r) {
        auto shot = app::Shot::make(kinds[r].second, kinds[r].first, "");
        shot.input_name = kinds[r].second;
        // A media source, because the colour source used by default has no sound and so no volume
        // to read.
        shot.item_a = item_of(false, shot.input_name, true, "ffmpeg_source");
        shot.item_b = item_of(true, shot.input_name, false);
        rows[r].shots.push_back(shot);
    }
    model.set_layers(std::move(rows));
    // The two levels differ so that a reading tells which bus set it: -12 dB is 10^(-12/20) =
    // 0.2512 and -6 dB is 10^(-6/20) = 0.5012.
    model.set_preview_level_db(-12.0f);
    model.set_program_level_db(-6.0f);
    const std::string clip = "levels-test clip";
    const std::string song = "levels-test song";

    auto port = app::staging_obs_on_handle(*handle);
    Hooks hooks;
    app::StagingDesk desk(model, *port, hooks, [] { return app::StagingClock::now(); });
    test_support::report_transitions(desk, {{"Cut", true}}, "Cut");

    desk.stage_shot(0, 0);
    settle();
    EXPECT_TRUE(volume_becomes(clip, 0.2512f)) << volume_of(clip);
    while (desk.transition_running()) std::this_thread::sleep_for(20ms);
    desk.take_pressed();
    settle();
    desk.pump(**events);
    settle();
    EXPECT_TRUE(volume_becomes(clip, 0.5012f)) << volume_of(clip);

    // The song goes straight to Program without a TAKE, so it gets Program's level at once, never
    // having been in Preview.
    desk.play_or_fade_song(1, 0);
    settle();
    EXPECT_EQ(model.program().rows[1], model.layers[1].shots[0].id);
    EXPECT_TRUE(volume_becomes(song, 0.5012f)) << volume_of(song);

    // The play key again: a 3 s fade, then off air; 400 ms later (a cut) the level comes back.
    desk.play_or_fade_song(1, 0);
    // Set only by a reading between 0.05 and 0.45. Both the full level, 0.5012, and silence fall
    // outside, so a song that is simply cut off does not count as fading.
    bool heard_falling = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The fade moves on only when frame_tick() is called, so the loop plays the part of the frame
    // timer. It ends once the song has left Program, or after 10 s.
    while (model.program().rows[1] && std::chrono::steady_clock::now() < deadline) {
        desk.frame_tick();
        const float now = volume_of(song);
        heard_falling = heard_falling || (now > 0.05f && now < 0.45f);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(heard_falling) << "the fade steps reach OBS";
    ASSERT_FALSE(model.program().rows[1]) << "the song left the air";
    // Checked before the next tick: waiting here does not tick the desk, so the level cannot be
    // given back in the meantime.
    EXPECT_TRUE(volume_becomes(song, 0.0f)) << volume_of(song);
    // The song stays in the list of fades until its level has been given back, so an empty list is
    // the sign to go on. The limit is 15 s from the start of the fade.
    while (!desk.fades().songs.empty() && std::chrono::steady_clock::now() < deadline + 5s) {
        desk.frame_tick();
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(volume_becomes(song, 0.5012f)) << volume_of(song);

    // A row TAKE needs the same sequence as a full one: settle, pump its event, settle again.
    desk.clear_row(0);
    settle();
    desk.pump(**events);
    settle();
    EXPECT_FALSE(model.program().rows[0]);
    // Asked only now, since the TAKEs made so far decide which scene is Program.
    const bool program_b = handle->program_is_b();
    const auto clip_item = *(program_b ? model.layers[0].shots[0].item_b : model.layers[0].shots[0].item_a);
    const auto on_air = shown(program_b ? "Korvane B" : "Korvane A");
    // Looks for the clip's item alone instead of comparing the whole list, because the scenes are
    // shared and items from the other test may still be on.
    EXPECT_EQ(std::find(on_air.begin(), on_air.end(), clip_item), on_air.end());
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(hooks.statuses.empty()) << hooks.statuses.front();
}

}  // namespace
