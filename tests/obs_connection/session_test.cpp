// The connection task against a real OBS (Debian's OBS 29 under Xvfb, the companion plugin of
// this build loaded): identify, set up Korvane's scenes, clean up leftovers, hand the client over,
// and the watchers that keep Program and Preview on the show scenes.
#include "obs/connection_cells.h"
#include "obs/connection_task.h"
#include "obs/scene_assignment.h"
#include "obs/session_setup.h"
#include "obs/shots/names.h"
#include "obsws/client.h"
#include "obsws/protocol.h"

#include "support/eventually.h"
#include "support/obs_instance.h"
#include "support/obs_program_change.h"
#include "support/obs_test_client.h"
#include "support/ui_events.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using namespace test_support;
namespace asio = boost::asio;
using Json = nlohmann::json;
namespace ui = obs::ui_event;

namespace {

// Static, so the pool outlives each Connection: the watchers go on after connect() returns. It
// needs threads of its own because the tests block the main thread in get() while the coroutines
// run.
asio::thread_pool& runtime() {
    static asio::thread_pool pool(4);
    return pool;
}
// Handed to the connection task as its blocking executor. Being a pool apart, it leaves the
// threads of runtime() free for coroutines when something holds a thread here.
asio::thread_pool& blocking() {
    static asio::thread_pool pool(2);
    return pool;
}

// Collects one string field from each entry of list[key]. The result is sorted, so two lists
// compare equal whatever order OBS gave them in; duplicates stay, so an input with two items in a
// scene is named twice. The key must be present in the reply, and the field must be a string, or
// get() throws.
std::vector<std::string> names_of(const Json& list, const char* key, const char* field) {
    std::vector<std::string> names;
    for (const auto& entry : list[key]) names.push_back(entry[field].get<std::string>());
    std::sort(names.begin(), names.end());
    return names;
}

// One connection as a test sees it: connect() runs the task to its end, wait_text() follows what
// the watchers say afterwards, and the destructor takes the connection down. A test that wants
// another password or another reading of OBS's settings sets those members before it calls
// connect(), which hands them to the task.
struct Connection {
    std::shared_ptr<Channel<obs::UiEvent>> channel = std::make_shared<Channel<obs::UiEvent>>();
    // The task gets a copy of these cells, but the copy shares the state behind them: what the
    // set-up and the watchers store, such as the client or program_is_b, is read here by the
    // tests.
    obs::ConnectionCells cells;
    // Keeps events that connect() and wait_text() take off the channel. The destructor has to
    // empty it, since an event that held the client would keep it alive.
    std::vector<obs::UiEvent> seen;

    // Ends this connection, so that its watchers don't act on later tests' changes: each holds the
    // client until it has seen the connection close and ended.
    ~Connection() {
        // A weak pointer, so that this check doesn't itself keep the client alive. After a refused
        // login the slot is empty: then there is nothing to close, and the wait below ends at
        // once.
        std::weak_ptr<obsws::Client> held = cells.client_slot->get();
        if (auto client = held.lock()) client->close();
        cells.client_slot->set(nullptr);
        seen.clear();
        channel->drain();
        // The order matters: close first, then drop the references held by the slot, the kept
        // events and the channel. What still holds the client after that is a watcher, and the
        // test waits for it here, before the next test changes OBS.
        EXPECT_TRUE(eventually([&] { return held.expired(); }, 30s)) << "a watcher kept the closed connection";
    }

    // Runs one connection task against the shared OBS and answers its messages.
    std::function<korvane::Result<std::optional<obs::WebsocketAccess>>()> read_config;
    std::string password = ObsInstance::shared_with_companion().password();

    // Blocks until the task has ended; get() also rethrows an exception that left it. The events
    // sent so far are returned and taken off the channel, so a later wait_text() doesn't find
    // them. The watchers may go on sending after this.
    std::vector<obs::UiEvent> connect(std::vector<std::string> show_inputs = {}) {
        auto& instance = ObsInstance::shared_with_companion();
        obs::ConnectionTaskInputs in;
        in.events = obs::UiEventSender(channel);
        in.host = "127.0.0.1";
        in.port = static_cast<std::uint16_t>(instance.port());
        in.password = password;
        in.show_input_names = std::move(show_inputs);
        in.cells = cells;
        in.blocking = blocking().get_executor();
        in.local.is_running = [] { return true; };
        // Without a reading of the test's own, OBS's settings hold the right port and password, as
        // they would on the operator's machine.
        in.local.read_websocket_config = read_config ? read_config : [&instance]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
            return std::optional(obs::WebsocketAccess{static_cast<std::uint16_t>(instance.port()), instance.password()});
        };
        // A short period for the scene watch: the 30 s that the tests give wait_text() leave room
        // for up to 150 periods, even when OBS is slow.
        in.scene_timing.watch_period = 200ms;
        asio::co_spawn(runtime(), obs::connection_task(std::move(in)), asio::use_future).get();
        auto events = channel->drain();
        seen.insert(seen.end(), events.begin(), events.end());
        return events;
    }
    // Waits until a Status or Error with exactly this text arrives; a failure lists what came instead.
    testing::AssertionResult wait_text(const std::string& text, std::chrono::milliseconds limit) {
        // Only messages not yet taken off the channel count. Each one is taken once, so a test
        // that waits for the same text twice, as the swap there and back does, needs a second
        // message to arrive.
        auto until = std::chrono::steady_clock::now() + limit;
        std::string instead, last_assignment;
        while (std::chrono::steady_clock::now() < until) {
            for (auto& e : channel->drain()) {
                seen.push_back(e);
                if (auto s = std::get_if<ui::Status>(&e); s && s->text == text) return testing::AssertionSuccess();
                if (auto s = std::get_if<ui::Error>(&e); s && s->text == text) return testing::AssertionSuccess();
                if (auto s = std::get_if<ui::Status>(&e)) instead += "\n  status: " + s->text;
                if (auto s = std::get_if<ui::Error>(&e)) instead += "\n  error: " + s->text;
                if (auto a = std::get_if<ui::SceneAssignment>(&e)) {
                    // The watch tells one every pass: a run of the same is told once.
                    auto line = "\n  assignment: " + a->program.value_or("(none)") + " / " + a->preview.value_or("(none)") +
                                (a->as_expected ? "" : " (not as wanted)");
                    // Only a change from the last assignment listed adds a line: A / B, A / B, B /
                    // A gives two lines. Without this, a wait of many watch passes would bury the
                    // statuses and errors in the failure text.
                    if (line != last_assignment) instead += line;
                    last_assignment = std::move(line);
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        // "nothing" means that no status, error or assignment came; events of other kinds, such as
        // logs, are not listed but are still kept in seen.
        return testing::AssertionFailure() << "no \"" << text << "\" in " << limit.count() << " ms; came instead:"
                                           << (instead.empty() ? " nothing" : instead);
    }
    // Null while the slot is empty, as it is after a refused password.
    obs::ClientRef client() const { return cells.client_slot->get(); }
};

// A separate websocket client, so that the tests check what OBS itself holds and not what the
// connection believes. It works the same whether or not a Connection is open.
ObsTestClient inspector() {
    auto& instance = ObsInstance::shared_with_companion();
    return ObsTestClient(instance.port(), instance.password());
}

// The task ends with Connected. The connection's watchers start before the final reports, so
// their messages may come before or after it; so may the level meters (OBS's and the plugin's)
// once an input has sound.
void expect_connected(const std::vector<obs::UiEvent>& events) {
    // The ASSERTs here leave only this function: the calling test goes on after a failure, so it
    // must not rely on Connected having come.
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) {
        // Looked at before the search for Connected, so that a failed connection shows its reason
        // and not just a missing event.
        if (auto gone = std::get_if<ui::Disconnected>(&e)) ADD_FAILURE() << "Disconnected: " << gone->reason;
    }
    auto connected = std::find_if(events.begin(), events.end(),
                                  [](const obs::UiEvent& e) { return std::holds_alternative<ui::Connected>(e); });
    ASSERT_NE(connected, events.end());
    EXPECT_EQ(events_of<ui::Connected>(events).size(), 1u);
    // Only the kinds that watchers and meters send may follow. A set-up report after Connected
    // fails here, and the index printed is its place in the UiEvent variant.
    for (auto later = std::next(connected); later != events.end(); ++later) {
        EXPECT_TRUE(std::holds_alternative<ui::SceneAssignment>(*later) || std::holds_alternative<ui::Status>(*later) ||
                    std::holds_alternative<ui::InputMeters>(*later) ||
                    std::holds_alternative<ui::PluginAudioLevels>(*later))
            << "after Connected: variant " << later->index();
    }
}

}  // namespace

TEST(ObsConnection, SetsUpTheShowScenesAndHandsOverTheClient) {
    Connection connection;
    auto events = connection.connect();
    expect_connected(events);
    std::vector<int> phases;
    for (const auto& p : events_of<ui::ConnectionPhase>(events)) phases.push_back(p.phase);
    // Exactly one phase message, with the value 2: OBS is running already. A repeated phase would
    // fail this as well.
    EXPECT_EQ(phases, (std::vector<int>{2}));
    EXPECT_FALSE(events_of<ui::PluginAnswered>(events).empty());
    // An ObsLogin event carries a password adopted from a new reading of OBS's settings. Here the
    // first password fits, so none may come.
    EXPECT_TRUE(events_of<ui::ObsLogin>(events).empty());
    ASSERT_TRUE(connection.client());

    auto obs = inspector();
    auto scenes = names_of(obs.call("GetSceneList"), "scenes", "sceneName");
    for (auto name : {"Korvane A", "Korvane B", "Korvane Required"}) {
        EXPECT_TRUE(std::find(scenes.begin(), scenes.end(), name) != scenes.end()) << name;
    }
    EXPECT_EQ(obs.call("GetSceneCollectionList")["currentSceneCollectionName"], "Korvane");
    EXPECT_TRUE(obs.call("GetStudioModeEnabled")["studioModeEnabled"].get<bool>());
    EXPECT_EQ(obs.call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
    EXPECT_EQ(obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane B");
    // The cell has to agree with OBS: Program shows Korvane A, so it is false.
    EXPECT_FALSE(connection.cells.program_is_b->get());

    // One hidden divider item of the same input in each show scene.
    auto dividers = connection.cells.divider_items->get();
    // Index 0 stands for Korvane A and index 1 for Korvane B. Each scene has an item id of its
    // own, though both items show the same input.
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(dividers[side].has_value());
        auto scene = side ? "Korvane B" : "Korvane A";
        auto items = obs.call("GetSceneItemList", {{"sceneName", scene}})["sceneItems"];
        // Counted and not just searched for, so that a second divider left by a repeated set-up
        // would fail the test.
        int found = 0;
        for (const auto& item : items) {
            if (item["sourceName"] != std::string(obs::divider_name)) continue;
            ++found;
            EXPECT_EQ(item["sceneItemId"], *dividers[side]);
            EXPECT_FALSE(item["sceneItemEnabled"].get<bool>());
        }
        EXPECT_EQ(found, 1) << scene;
    }
    EXPECT_EQ(obs::divider_name.size(), 81u);
    auto video = obs.call("GetVideoSettings");
    // Compared with OBS's base size, the canvas on which scene items are placed, and not with its
    // output size, which can be scaled.
    EXPECT_EQ(connection.cells.canvas_size->get().width, video["baseWidth"].get<float>());
    EXPECT_FALSE(connection.cells.input_kinds->get().empty());
}

// The companion plugin offers its view source: the set-up notes it where the shot layer looks, so
// camera shots show through view sources.
TEST(ObsConnection, TheCompanionsViewSourceServesCameraShots) {
    // The flag belongs to the whole process, so an earlier test's connection may have set it
    // already. Cleared first, it can only be true below if this connection set it.
    obs::set_view_kind_available(false);
    Connection connection;
    expect_connected(connection.connect());
    EXPECT_TRUE(obs::view_kind_available());
    obs::ObsShot camera;
    camera.source_type = show::SourceType::Camera;
    camera.source_ref = "/dev/video0";
    camera.input_name = "shot-00000001 \xE2\x80\x94 Cam";
    EXPECT_TRUE(obs::shot_uses_shared_view(camera));
}

// The first connection stays open while the second sets up, so both are clients of the same OBS
// and the second finds the show scenes complete.
TEST(ObsConnection, ASecondConnectionCreatesNothing) {
    Connection first;
    expect_connected(first.connect());
    auto obs = inspector();
    // Holds scene names, input names and item ids. The ids matter: an item removed and made again
    // would have the same name but a new id, and would show up as a difference.
    auto snapshot = [&] {
        std::vector<std::string> all = names_of(obs.call("GetSceneList"), "scenes", "sceneName");
        for (const auto& input : names_of(obs.call("GetInputList"), "inputs", "inputName")) all.push_back("input " + input);
        for (auto scene : {"Korvane A", "Korvane B", "Korvane Required"}) {
            const auto items = obs.call("GetSceneItemList", {{"sceneName", scene}});
            for (const auto& item : items["sceneItems"]) {
                all.push_back(std::string(scene) + " item " + std::to_string(item["sceneItemId"].get<long>()));
            }
        }
        return all;
    };
    auto before = snapshot();
    Connection second;
    auto events = second.connect();
    expect_connected(events);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(events_of<ui::PreviousObsSetup>(events).empty());
    // The profile was brought in line by the first connection: nothing more to write.
    auto setups = events_of<ui::RecordingSetup>(events);
    // The recording set-up is reported on each of these connections, even when nothing was
    // written; just_rewritten tells the two cases apart.
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_FALSE(setups[0].just_rewritten);
    // OBS hands profile parameters out as strings, so this compares with the text "true" and not
    // with a boolean.
    EXPECT_EQ(obs.call("GetProfileParameter", {{"parameterCategory", "SimpleOutput"}, {"parameterName", "RecRB"}})
                  ["parameterValue"],
              "true");
}

// Three leftovers, three outcomes. One hidden in Preview's scene is removed; one shown in
// Program's scene stays; one hidden just like the first stays because the show names it. The first
// connection is only there to make the scenes they are put in.
TEST(ObsConnection, LeftoverShotsOffAirGoAndLiveOnesStay) {
    Connection setup;
    expect_connected(setup.connect());
    auto obs = inspector();
    Json color = {{"color", 4278190335u}, {"width", 64}, {"height", 64}};
    obs.call("CreateInput", {{"sceneName", "Korvane B"}, {"inputName", "shot-0ff0ff00 — off"},
                             {"inputKind", "color_source_v3"}, {"inputSettings", color}, {"sceneItemEnabled", false}});
    obs.call("CreateInput", {{"sceneName", "Korvane A"}, {"inputName", "shot-11ve0000 — live"},
                             {"inputKind", "color_source_v3"}, {"inputSettings", color}, {"sceneItemEnabled", true}});
    // A second item of the live input, in Preview's scene. The clean-up is expected to take out
    // this item but to keep the input and its item in Program's scene.
    obs.call("CreateSceneItem", {{"sceneName", "Korvane B"}, {"sourceName", "shot-11ve0000 — live"}});
    obs.call("CreateInput", {{"sceneName", "Korvane B"}, {"inputName", "shot-5h0w0000 — kept"},
                             {"inputKind", "color_source_v3"}, {"inputSettings", color}, {"sceneItemEnabled", false}});

    Connection next;
    // The names passed are inputs the current show still uses. Without this one, the third input
    // would count as a leftover, hidden as it is, and the status would speak of 2 shots.
    auto events = next.connect({"shot-5h0w0000 — kept"});
    expect_connected(events);
    std::vector<std::string> statuses;
    for (const auto& s : events_of<ui::Status>(events)) statuses.push_back(s.text);
    EXPECT_TRUE(std::count(statuses.begin(), statuses.end(), "Cleaned up 1 leftover shot from a previous session."));
    EXPECT_TRUE(std::count(statuses.begin(), statuses.end(),
                           "1 leftover input from a previous session still looks live on Program and were left alone "
                           "— use \"🗑 Clear Residual Shots\" (Monitors menu) once you've confirmed it's safe."));
    auto live = events_of<ui::LiveLeftovers>(events);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].names, (std::vector<std::string>{"shot-11ve0000 — live"}));
    EXPECT_EQ(events_of<ui::AdoptedCameraInputs>(events).size(), 1u);

    std::vector<std::string> inputs;
    // Reads the list through a reference, so it sees each fresh list fetched in the wait below.
    // The checks after the wait use the last one fetched.
    auto has = [&](const std::string& name) { return std::find(inputs.begin(), inputs.end(), name) != inputs.end(); };
    // A removed input stays listed until OBS has let go of its last reference.
    EXPECT_TRUE(eventually([&] {
        inputs = names_of(obs.call("GetInputList"), "inputs", "inputName");
        return !has("shot-0ff0ff00 — off");
    }));
    EXPECT_TRUE(has("shot-11ve0000 — live"));
    EXPECT_TRUE(has("shot-5h0w0000 — kept"));
    auto in_b = names_of(obs.call("GetSceneItemList", {{"sceneName", "Korvane B"}}), "sceneItems", "sourceName");
    EXPECT_FALSE(std::count(in_b.begin(), in_b.end(), "shot-11ve0000 — live"));
    auto in_a = names_of(obs.call("GetSceneItemList", {{"sceneName", "Korvane A"}}), "sceneItems", "sourceName");
    EXPECT_TRUE(std::count(in_a.begin(), in_a.end(), "shot-11ve0000 — live"));
    // OBS is shared by the tests: a shot left here would be found as a leftover by the next
    // connection.
    obs.call("RemoveInput", {{"inputName", "shot-11ve0000 — live"}});
    obs.call("RemoveInput", {{"inputName", "shot-5h0w0000 — kept"}});
}

namespace {

// Program and Preview set in OBS one straight after the other, and OBS done with them
// (support/obs_program_change.h).
void swap_sides(ObsTestClient& obs, ObsTestClient& scene_events, const std::string& program, const std::string& preview) {
    // The scene_events client must be connected before this call, since OBS sends an event only to
    // clients already subscribed when it happens.
    const auto replies = obs.request_batch(nlohmann::json::array(
        {{{"requestType", "SetCurrentProgramScene"}, {"requestData", {{"sceneName", program}}}},
         {{"requestType", "SetCurrentPreviewScene"}, {"requestData", {{"sceneName", preview}}}}}));
    // Each request in a batch has its own status, so one can be refused while the others succeed.
    // A missing result counts as refused.
    for (const auto& reply : replies["results"])
        ASSERT_TRUE(reply["requestStatus"].value("result", false)) << reply.dump();
    ASSERT_TRUE(program_change_told(scene_events, program));
    EXPECT_EQ(obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"], preview);
}

}  // namespace

// Walks the watch through three cases. Show scenes that changed sides are adopted, a foreign scene
// in Preview is put back, and Program's own scene in Preview is reported but left as it is.
TEST(ObsConnection, TheWatchAdoptsASwapAndRepairsADrift) {
    Connection connection;
    expect_connected(connection.connect());
    auto obs = inspector();
    auto& instance = ObsInstance::shared_with_companion();
    ObsTestClient scene_events(instance.port(), instance.password(), obsws::subscription::scenes);
    // The operator swaps Program and Preview in OBS itself, in one batch: two requests apart, the
    // watch may read Korvane B on both sides between them, a drift it rightly puts back.
    swap_sides(obs, scene_events, "Korvane B", "Korvane A");
    EXPECT_TRUE(connection.wait_text("Program/Preview scene assignment updated to match OBS.", 30s));
    EXPECT_TRUE(connection.cells.program_is_b->get());
    // Then puts another scene into Preview: Korvane puts its own back.
    obs.call("SetCurrentPreviewScene", {{"sceneName", "Korvane Required"}});
    EXPECT_TRUE(connection.wait_text("Preview/Program scene assignment had drifted — corrected automatically.", 30s));
    // The repair keeps the sides adopted just before: Preview gets Korvane A, not the Korvane B it
    // had at the start.
    EXPECT_EQ(obs.call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane B");
    EXPECT_EQ(obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane A");
    // Back to the usual sides for the other tests.
    swap_sides(obs, scene_events, "Korvane A", "Korvane B");
    EXPECT_TRUE(connection.wait_text("Program/Preview scene assignment updated to match OBS.", 30s));
    // The operator selects Program's own scene in OBS's Scenes list: told, and left alone.
    obs.call("SetCurrentPreviewScene", {{"sceneName", "Korvane A"}});
    EXPECT_TRUE(connection.wait_text("'Korvane A' is selected in OBS's Scenes list, so OBS is showing it as both Program "
                                     "and Preview. Korvane's own staging is unaffected — this clears when you stage a "
                                     "shot or hit TAKE.",
                                     30s));
    // Still Korvane A after the message: here the watch must not correct Preview as it did with
    // Korvane Required.
    EXPECT_EQ(obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane A");
    obs.call("SetCurrentPreviewScene", {{"sceneName", "Korvane B"}});
}

TEST(ObsConnection, FixScenesTransitionsAndTheEmptyDefaultScene) {
    Connection connection;
    expect_connected(connection.connect());
    auto client = connection.client();
    ASSERT_TRUE(client);
    auto obs = inspector();
    // Sends into the connection's own channel, so wait_text() and drain() see what the functions
    // called directly here report.
    auto events = obs::UiEventSender(connection.channel);
    // Waits for the coroutine to end, so what it sent itself is in the channel when run() returns.
    // That is why 1 s is enough for the next text.
    auto run = [](asio::awaitable<void> work) { asio::co_spawn(runtime(), std::move(work), asio::use_future).get(); };

    obs.call("SetCurrentPreviewScene", {{"sceneName", "Korvane Required"}});
    run(obs::run_fix_scenes(client, events, false));
    EXPECT_TRUE(connection.wait_text("Preview/Program scenes fixed.", 1s));
    EXPECT_EQ(obs.call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane B");

    run(obs::set_transition(client, events, "Fade"));
    run(obs::set_transition_duration(client, events, 1500));
    // OBS applies both on its UI thread after answering.
    Json transition;
    // The reply is kept outside the lambda, so that a failure prints the last transition OBS
    // reported.
    EXPECT_TRUE(eventually([&] {
        transition = obs.call("GetCurrentSceneTransition");
        return transition["transitionName"] == "Fade" && transition["transitionDuration"] == 1500;
    })) << transition.dump();
    // Clears what came before, so that the count below covers only the refused transition.
    connection.channel->drain();
    run(obs::set_transition(client, events, "No Such Transition"));
    auto refused = events_of<ui::Error>(connection.channel->drain());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].text.starts_with("set transition: ")) << refused[0].text;

    // OBS's empty default "Scene" leaves Korvane's collection; one with an item stays.
    auto scenes = names_of(obs.call("GetSceneList"), "scenes", "sceneName");
    // Whether the scene is there depends on the collection and on earlier tests, so it is made
    // only when missing: a second CreateScene with the same name would be refused.
    if (!std::count(scenes.begin(), scenes.end(), "Scene")) obs.call("CreateScene", {{"sceneName", "Scene"}});
    connection.channel->drain();
    run(obs::tidy_scene_collection(client, events));
    // OBS's scene list drops a removed scene a moment after the removal was answered.
    EXPECT_TRUE(eventually([&] {
        scenes = names_of(obs.call("GetSceneList"), "scenes", "sceneName");
        return !std::count(scenes.begin(), scenes.end(), "Scene");
    }));
    auto logged = events_of<ui::Log>(connection.channel->drain());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Took OBS's empty default \"Scene\" out of Korvane's scene collection.");
    // OBS lets go of a removed scene's name a moment later.
    EXPECT_TRUE(eventually([&] {
        // The attempt is the check: it is refused as long as the old name is taken, and the first
        // success both ends the wait and leaves the new scene in place.
        return obs.request("CreateScene", {{"sceneName", "Scene"}})["requestStatus"]["result"].get<bool>();
    }));
    // One item is what separates this scene from the empty one removed above; the tidy-up must
    // leave it alone.
    obs.call("CreateInput", {{"sceneName", "Scene"}, {"inputName", "operator's own"}, {"inputKind", "color_source_v3"}});
    run(obs::tidy_scene_collection(client, events));
    scenes = names_of(obs.call("GetSceneList"), "scenes", "sceneName");
    EXPECT_TRUE(std::count(scenes.begin(), scenes.end(), "Scene"));
    obs.call("RemoveInput", {{"inputName", "operator's own"}});
    obs.call("RemoveScene", {{"sceneName", "Scene"}});
    // Only waits for the cleaned-up scene to be gone before the next test; the result is not
    // checked, so a slow OBS doesn't fail this one.
    eventually([&] {
        scenes = names_of(obs.call("GetSceneList"), "scenes", "sceneName");
        return !std::count(scenes.begin(), scenes.end(), "Scene");
    });
}

TEST(ObsConnection, ARefusedPasswordIsReadAgainOnce) {
    auto& instance = ObsInstance::shared_with_companion();
    auto port = static_cast<std::uint16_t>(instance.port());
    {  // the second reading has the right password: adopted, and the next attempt follows at once
        Connection connection;
        connection.password = "not the password";
        // Atomic because the task calls the reader on a pool thread while the test reads the count
        // on its own.
        std::atomic<int> reads{0};
        connection.read_config = [&]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
            // The first reading repeats the wrong password and the second gives the right one. So
            // the count ends at 2, and the login told below carries the password of the second
            // reading.
            return std::optional(obs::WebsocketAccess{port, ++reads == 1 ? "not the password" : instance.password()});
        };
        auto events = connection.connect();
        // This also checks that the refusal on the way was not told as Disconnected, since the
        // task went on to connect.
        expect_connected(events);
        EXPECT_EQ(reads.load(), 2);
        auto logins = events_of<ui::ObsLogin>(events);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].password, instance.password());
    }
    {  // the same settings again: the refusal ends the task
        Connection connection;
        connection.password = "not the password";
        std::atomic<int> reads{0};
        connection.read_config = [&]() -> korvane::Result<std::optional<obs::WebsocketAccess>> {
            ++reads;
            return std::optional(obs::WebsocketAccess{port, "not the password"});
        };
        auto events = connection.connect();
        // The same two readings as above, but the second brings nothing new: the task gives up
        // without a third.
        EXPECT_EQ(reads.load(), 2);
        auto gone = events_of<ui::Disconnected>(events);
        ASSERT_EQ(gone.size(), 1u);
        EXPECT_EQ(gone[0].reason,
                  "OBS rejected the WebSocket password. In OBS, open Tools → WebSocket Server Settings → Show Connect "
                  "Info, and enter that password in the connection details below.");
        // No client was handed over, so this Connection has nothing to close when it ends.
        EXPECT_FALSE(connection.client());
    }
}
