// The show put back after reconnecting, against a real OBS that is quit and started again: staged
// shots are pushed and shown as Program and Preview require, a shot whose input OBS lost is
// rebuilt, and what OBS restored on its own is switched off.
#include "obs/obs_handle.h"
#include "obs/obs_runtime.h"
#include "obs/resync.h"
#include "obs/scene_assignment.h"
#include "obs/shots/build.h"
#include "obs/shots/input_kinds.h"
#include "obs/shots/names.h"
#include "obsws/client.h"
#include "support/eventually.h"
#include "support/media_fixtures.h"
#include "support/obs_instance.h"
#include "support/obs_test_client.h"
#include "support/temp_dir.h"
#include "support/ui_events.h"

#include <algorithm>
#include <map>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test_support::events_of;
using test_support::ObsInstance;
using test_support::ObsTestClient;
namespace ui = obs::ui_event;
namespace asio = boost::asio;

namespace {

struct Show {
    std::pair<std::unique_ptr<obs::ObsHandle>, std::shared_ptr<obs::UiEventChannel>> handle = obs::ObsHandle::create();
    obs::ObsHandle& obs() { return *handle.first; }

    template <class T>
    T run(asio::awaitable<T> work) {
        return asio::co_spawn(obs().runtime().executor(), std::move(work), asio::use_future).get();
    }
    // A fresh client in the handle's slot, the kinds and canvas read from OBS.
    void connect(ObsTestClient& inspect) {
        auto& instance = ObsInstance::shared_with_companion();
        obsws::ConnectOptions options;
        options.port = static_cast<std::uint16_t>(instance.port());
        options.password = instance.password();
        auto client = run(obsws::Client::connect(obs().runtime().executor(), options));
        ASSERT_TRUE(client) << client.error().text();
        obs().client_slot()->set(*client);
        std::vector<std::string> kinds;
        auto listed = inspect.call("GetInputKindList");
        for (const auto& k : listed["inputKinds"]) kinds.push_back(k.get<std::string>());
        obs().input_kinds_cell()->set(obs::discover_input_kinds(kinds));
        auto video = inspect.call("GetVideoSettings");
        obs().canvas_cell()->set({video["baseWidth"].get<float>(), video["baseHeight"].get<float>()});
    }
    // Builds the shot as a new shot is built and keeps its items.
    void build(obs::ObsShot& shot) {
        auto kind = obs::input_kind_for_shot(shot, obs().input_kinds());
        ASSERT_TRUE(kind);
        auto client = obs().client();
        auto built = run(obs::apply_shot_settings(std::nullopt, *client, {}, shot, *kind, obs().canvas_size(), std::nullopt));
        ASSERT_TRUE(built) << built.error().text();
        shot.item_a = built->item_a;
        shot.item_b = built->item_b;
    }
    std::vector<obs::UiEvent> resync(std::vector<obs::ObsShot> shots, std::set<obs::ShotId> program,
                                     std::set<obs::ShotId> preview, bool launched_by_us, bool read_back = false,
                                     std::map<obs::ShotId, std::uint64_t> paused_clips = {}) {
        handle.second->drain();
        obs::ResyncInputs in{std::move(shots),     std::move(program),     std::move(preview),
                             std::move(paused_clips), launched_by_us,     obs().program_is_b(),
                             obs().canvas_size(),  obs().input_kinds(),    read_back};
        run(obs::resync_show(obs().client(), obs().events(), std::move(in)));
        return handle.second->drain();
    }
};

obs::ObsShot colour_shot(const std::string& name, std::uint8_t first_byte, show::Rgb colour) {
    obs::ObsShot shot;
    shot.id[0] = first_byte;
    shot.id[1] = 0x7e;
    shot.name = name;
    shot.source_type = show::SourceType::Image;
    shot.image_mode = show::ImageMode::SolidColor;
    shot.solid_color = colour;
    shot.input_name = obs::shot_input_name(shot.id, name);
    shot.second_input_name = obs::shot_background_input_name(shot.id, name);
    return shot;
}

bool enabled(ObsTestClient& inspect, bool side_b, obs::ItemId item) {
    auto reply = inspect.call("GetSceneItemEnabled", {{"sceneName", side_b ? "Korvane B" : "Korvane A"}, {"sceneItemId", item}});
    return reply["sceneItemEnabled"].get<bool>();
}

// OBS saves its collection on quitting, and soon after an item is added, but not after a change of
// what is shown: an item added last makes it save everything before it. A test that restarts OBS
// waits for that save, as an OBS that has to be killed on quitting saves nothing more. The marker
// stays: OBS 29 removing a scene just before it quits can hang its quit.
void wait_until_saved(ObsInstance& instance, ObsTestClient& inspect, const std::string& some_input) {
    static int saves = 0;
    const std::string marker = "Saved " + std::to_string(++saves);
    inspect.call("CreateScene", {{"sceneName", marker}});
    inspect.call("CreateSceneItem", {{"sceneName", marker}, {"sourceName", some_input}});
    ASSERT_TRUE(test_support::eventually([&] { return instance.saved_has_source(marker); }, 30s))
        << "OBS never saved its scene collection";
}

std::string status_text(const std::vector<obs::UiEvent>& events) {
    auto statuses = events_of<ui::Status>(events);
    return statuses.empty() ? std::string() : statuses.back().text;
}

}  // namespace

TEST(Resync, QuittingOBSAndReconnectingPutsTheShowBack) {
    auto& instance = ObsInstance::shared_with_companion();
    auto inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
    for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"}) inspect->request("CreateScene", {{"sceneName", scene}});
    Show show;
    show.connect(*inspect);

    auto on_air = colour_shot("On air", 0x01, {200, 0, 0});
    auto next = colour_shot("Next", 0x02, {0, 200, 0});
    auto spare = colour_shot("Spare", 0x03, {0, 0, 200});
    for (auto* shot : {&on_air, &next, &spare}) show.build(*shot);
    std::vector<obs::ObsShot> shots{on_air, next, spare};
    // "Korvane A" is on Program: it shows "On air"; "Korvane B" in Preview shows "Next".
    std::set<obs::ShotId> program{on_air.id}, preview{next.id};

    // A reconnection to the OBS that kept running: the staged shots are pushed and shown; nothing
    // is switched off.
    auto events = show.resync(shots, program, preview, false);
    EXPECT_EQ(status_text(events), "resynced 2 shots after reconnecting to OBS.");
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(std::holds_alternative<ui::LevelsRestored>(events.back()));
    EXPECT_TRUE(events_of<ui::ShotCreated>(events).empty());
    EXPECT_TRUE(enabled(*inspect, false, *on_air.item_a));
    EXPECT_TRUE(enabled(*inspect, true, *next.item_b));
    EXPECT_FALSE(enabled(*inspect, false, *spare.item_a));

    // OBS will restore "Spare" as shown, and loses "Next"'s input.
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane A"}, {"sceneItemId", *spare.item_a}, {"sceneItemEnabled", true}});
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane B"}, {"sceneItemId", *on_air.item_b}, {"sceneItemEnabled", true}});
    inspect->call("RemoveInput", {{"inputName", next.input_name}});
    test_support::eventually([&] {
        auto list = inspect->call("GetInputList");
        for (const auto& input : list["inputs"]) if (input["inputName"] == next.input_name) return false;
        return true;
    });
    wait_until_saved(instance, *inspect, spare.input_name);

    inspect.reset();
    instance.restart();
    inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
    show.connect(*inspect);

    events = show.resync(shots, program, preview, true);
    EXPECT_EQ(status_text(events),
              "recovered 1 shot, resynced 1 shot, put back Korvane's Preview and Program over OBS's restore (1 shot off) "
              "after reconnecting to OBS.");
    EXPECT_TRUE(events_of<ui::Error>(events).empty());
    auto created = events_of<ui::ShotCreated>(events);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].shot, next.id);
    // Program and Preview as the stagings say, item by item; the spare shot entirely off.
    EXPECT_TRUE(enabled(*inspect, false, *on_air.item_a));
    EXPECT_FALSE(enabled(*inspect, true, *on_air.item_b));
    EXPECT_TRUE(enabled(*inspect, true, created[0].item_b));
    EXPECT_FALSE(enabled(*inspect, false, created[0].item_a));
    EXPECT_FALSE(enabled(*inspect, false, *spare.item_a));
    EXPECT_FALSE(enabled(*inspect, true, *spare.item_b));
    auto recreated = inspect->call("GetInputSettings", {{"inputName", next.input_name}});
    EXPECT_EQ(recreated["inputKind"], "color_source_v3");
}

// A looping video with a tone waiting in Preview while a picture is on air, through OBS started
// again in studio mode: Preview is the other show scene again, the video plays there (its picture
// changes) at the show's volume, as the operator checks it before the TAKE.
// A picture on air and a looping 20 s video with a tone in Preview, in Korvane's OBS (studio mode),
// which is then quit and started again: the test resyncs it as an OBS Korvane started again.
struct PreviewClipThroughRestart {
    ObsInstance& instance = ObsInstance::shared_with_companion();
    std::unique_ptr<ObsTestClient> inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
    Show show;
    test_support::TempDir media;
    obs::ObsShot on_air = colour_shot("Picture on air", 0x41, {200, 0, 0});
    obs::ObsShot video;

    void build_and_restart() {
        for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"}) inspect->request("CreateScene", {{"sceneName", scene}});
        show.connect(*inspect);
        ASSERT_FALSE(show.obs().program_is_b());
        library_test::make_with_ffmpeg({"-f", "lavfi", "-i", "testsrc=s=320x180:r=15", "-f", "lavfi", "-i",
                                        "sine=frequency=440:sample_rate=48000", "-t", "20", "-c:v", "libx264", "-preset",
                                        "ultrafast", "-g", "15", "-pix_fmt", "yuv420p", "-c:a", "aac"},
                                       media / "tone.mp4");
        video.id[0] = 0x42;
        video.id[1] = 0x7e;
        video.name = "Tone clip";
        video.source_type = show::SourceType::Video;
        video.source_ref = (media / "tone.mp4").string();
        video.looping = true;
        video.input_name = obs::shot_input_name(video.id, video.name);
        for (auto* shot : {&on_air, &video}) show.build(*shot);
        // Korvane's OBS runs in studio mode, and starts in it again with its Program scene, which
        // Korvane's set-up takes as the program side.
        inspect->call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
        inspect->call("SetCurrentProgramScene", {{"sceneName", "Korvane A"}});
        wait_until_saved(instance, *inspect, on_air.input_name);

        inspect.reset();
        instance.restart();
        inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
        ASSERT_EQ(inspect->call("GetStudioModeEnabled")["studioModeEnabled"], true) << "OBS came back without studio mode";
        show.connect(*inspect);
    }
    std::vector<obs::UiEvent> resync(std::map<obs::ShotId, std::uint64_t> paused = {}) {
        auto events = show.resync({on_air, video}, {on_air.id}, {video.id}, true, false, std::move(paused));
        EXPECT_EQ(inspect->call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
        EXPECT_EQ(inspect->call("GetCurrentPreviewScene")["currentPreviewSceneName"], "Korvane B");
        EXPECT_TRUE(enabled(*inspect, true, *video.item_b));
        return events;
    }
    nlohmann::json status() { return inspect->call("GetMediaInputStatus", {{"inputName", video.input_name}}); }
    // OBS renders no screenshot of a clip before its first frame.
    std::string picture() {
        auto reply = inspect->request("GetSourceScreenshot", {{"sourceName", video.input_name}, {"imageFormat", "png"},
                                                              {"imageWidth", 160}});
        const auto data = reply.value("responseData", nlohmann::json::object());
        return data.is_object() ? data.value("imageData", std::string()) : std::string();
    }
    ~PreviewClipThroughRestart() {
        if (inspect) inspect->request("SetStudioModeEnabled", {{"studioModeEnabled", false}});
    }
};

// A looping video with a tone waiting in Preview while a picture is on air, through OBS started
// again in studio mode: Preview is the other show scene again, the video plays there (its picture
// changes) at the show's volume, as the operator checks it before the TAKE.
TEST(Resync, AVideoInPreviewPlaysThereAgainAfterOBSStartedAgain) {
    PreviewClipThroughRestart clip;
    ASSERT_NO_FATAL_FAILURE(clip.build_and_restart());
    // The show's level for the clip in Preview: +5.1 dB.
    clip.video.volume = 1.8f;
    auto events = clip.resync();
    EXPECT_TRUE(events_of<ui::Error>(events).empty());
    std::string state;
    EXPECT_TRUE(test_support::eventually([&] {
        state = clip.status()["mediaState"];
        return state == "OBS_MEDIA_STATE_PLAYING";
    }, 10s)) << "the clip in Preview is " << state;
    std::string first;
    EXPECT_TRUE(test_support::eventually([&] {
        if (first.empty()) first = clip.picture();
        const auto later = clip.picture();
        return !first.empty() && !later.empty() && later != first;
    }, 10s)) << "the clip's picture stands still in Preview";
    auto volume = clip.inspect->call("GetInputVolume", {{"inputName", clip.video.input_name}});
    EXPECT_NEAR(volume["inputVolumeMul"].get<double>(), 1.8, 0.01);
}

// The clip in Preview stood paused 7.5 s in (as Korvane pauses one at its out point) when OBS was
// lost: after OBS started again it stands paused there (at the key frame before, one a second
// here, where OBS lands), its picture shown, not played from its start.
TEST(Resync, AClipPausedInPreviewStandsPausedWhereItWasAfterOBSStartedAgain) {
    PreviewClipThroughRestart clip;
    ASSERT_NO_FATAL_FAILURE(clip.build_and_restart());
    auto events = clip.resync({{clip.video.id, 7500}});
    EXPECT_TRUE(events_of<ui::Error>(events).empty());
    nlohmann::json status;
    const auto paused_near_seven = [&] {
        status = clip.status();
        const auto cursor = status.value("mediaCursor", nlohmann::json());
        return status["mediaState"] == "OBS_MEDIA_STATE_PAUSED" && cursor.is_number() &&
               cursor.get<double>() >= 6400.0 && cursor.get<double>() <= 7600.0;
    };
    ASSERT_TRUE(paused_near_seven()) << "the paused clip in Preview is " << status.dump();
    const auto cursor = status["mediaCursor"];
    std::string picture;
    EXPECT_TRUE(test_support::eventually([&] { return !(picture = clip.picture()).empty(); }, 10s))
        << "Preview shows no picture of the paused clip";
    // It stays where it stands while OBS renders a second's frames: OBS neither plays nor stops it.
    const auto frames = [&] { return clip.inspect->call("GetStats")["renderTotalFrames"].get<long>(); };
    const long at = frames();
    ASSERT_TRUE(test_support::eventually([&] { return frames() >= at + 30; }, 20s));
    EXPECT_TRUE(paused_near_seven()) << status.dump();
    EXPECT_EQ(status["mediaCursor"], cursor);
    EXPECT_EQ(clip.picture(), picture);
}

// OBS started again restores the scenes it last saved: a shot's item there may not be the one
// Korvane was told of, and an input may show twice. The shot takes OBS's items, and nothing of a
// shot off air stays on.
TEST(Resync, ARestoredItemKorvaneWasNotToldOfIsAdoptedAndSwitchedOff) {
    auto& instance = ObsInstance::shared_with_companion();
    auto inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
    for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"}) inspect->request("CreateScene", {{"sceneName", scene}});
    Show show;
    show.connect(*inspect);

    auto on_air = colour_shot("Air", 0x21, {200, 0, 0});
    auto earlier = colour_shot("Earlier", 0x22, {0, 200, 0});
    for (auto* shot : {&on_air, &earlier}) show.build(*shot);
    // "Earlier"'s item in A was replaced by one Korvane never heard of, shown; its B item is
    // shown twice.
    inspect->call("RemoveSceneItem", {{"sceneName", "Korvane A"}, {"sceneItemId", *earlier.item_a}});
    const obs::ItemId moved = inspect->call("CreateSceneItem", {{"sceneName", "Korvane A"}, {"sourceName", earlier.input_name}})["sceneItemId"];
    const obs::ItemId twice = inspect->call("CreateSceneItem", {{"sceneName", "Korvane B"}, {"sourceName", earlier.input_name}})["sceneItemId"];
    inspect->call("SetSceneItemEnabled", {{"sceneName", "Korvane B"}, {"sceneItemId", *earlier.item_b}, {"sceneItemEnabled", true}});
    wait_until_saved(instance, *inspect, on_air.input_name);

    inspect.reset();
    instance.restart();
    inspect = std::make_unique<ObsTestClient>(instance.port(), instance.password());
    show.connect(*inspect);

    auto events = show.resync({on_air, earlier}, {on_air.id}, {}, true);
    auto created = events_of<ui::ShotCreated>(events);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].shot, earlier.id);
    EXPECT_EQ(created[0].item_a, moved);
    EXPECT_EQ(created[0].item_b, *earlier.item_b);
    EXPECT_FALSE(enabled(*inspect, false, moved));
    EXPECT_FALSE(enabled(*inspect, true, *earlier.item_b));
    EXPECT_FALSE(enabled(*inspect, true, twice));
    EXPECT_TRUE(enabled(*inspect, false, *on_air.item_a));
    EXPECT_FALSE(enabled(*inspect, true, *on_air.item_b));
}

// A Korvane killed and started again recovers stagings that may be seconds older than what OBS
// kept showing: the OBS that outlived it decides, so nothing shown changes and the read back names
// what OBS showed all along.
TEST(Resync, ARestartedKorvaneLeavesWhatTheOBSThatKeptRunningShows) {
    auto& instance = ObsInstance::shared_with_companion();
    ObsTestClient inspect(instance.port(), instance.password());
    for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"}) inspect.request("CreateScene", {{"sceneName", scene}});
    Show show;
    show.connect(inspect);
    ASSERT_FALSE(show.obs().program_is_b());

    auto on_air = colour_shot("Kept on air", 0x31, {200, 0, 0});
    auto staged_last = colour_shot("Staged last", 0x32, {0, 200, 0});
    auto staged_before = colour_shot("Staged before", 0x33, {0, 0, 200});
    for (auto* shot : {&on_air, &staged_last, &staged_before}) show.build(*shot);
    // OBS shows "Kept on air" on Program (A) and "Staged last" in Preview (B)...
    for (const auto& [scene, item] : {std::pair{"Korvane A", *on_air.item_a}, std::pair{"Korvane B", *staged_last.item_b}})
        inspect.call("SetSceneItemEnabled", {{"sceneName", scene}, {"sceneItemId", item}, {"sceneItemEnabled", true}});
    // ...while the recovered show still had "Staged before" in Preview and nothing on Program.
    auto events = show.resync({on_air, staged_last, staged_before}, {}, {staged_before.id}, false, true);

    EXPECT_TRUE(enabled(inspect, false, *on_air.item_a));
    EXPECT_TRUE(enabled(inspect, true, *staged_last.item_b));
    EXPECT_FALSE(enabled(inspect, true, *staged_before.item_b));
    auto reads = events_of<ui::StagingsReadBack>(events);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_TRUE(reads[0].at_connect);
    std::set<std::pair<bool, obs::ItemId>> shown;
    for (const auto& item : reads[0].items)
        if (item.enabled) shown.insert({item.scene_is_b, item.item});
    EXPECT_TRUE(shown.contains({false, *on_air.item_a}));
    EXPECT_TRUE(shown.contains({true, *staged_last.item_b}));
    EXPECT_FALSE(shown.contains({true, *staged_before.item_b}));
    for (const auto& [scene, item] : {std::pair{"Korvane A", *on_air.item_a}, std::pair{"Korvane B", *staged_last.item_b}})
        inspect.call("SetSceneItemEnabled", {{"sceneName", scene}, {"sceneItemId", item}, {"sceneItemEnabled", false}});

    // With nothing staged every shot is only taken back: nothing to tell the operator, yet the
    // time it took is logged.
    events = show.resync({on_air, staged_last, staged_before}, {}, {}, false);
    EXPECT_TRUE(events_of<ui::Status>(events).empty());
    auto logs = events_of<ui::Log>(events);
    EXPECT_TRUE(std::ranges::any_of(logs, [](const ui::Log& log) { return log.text.starts_with("[perf] resync took"); }));
}

// A shot OBS refuses to rebuild (a scene took its input's name) is left out and the resync goes on
// with the others: the refused build's error must be released cleanly, on either kind of build.
TEST(Resync, ARebuildOBSRefusesIsSkippedAndTheRestIsPutBack) {
    auto& instance = ObsInstance::shared_with_companion();
    ObsTestClient inspect(instance.port(), instance.password());
    for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"}) inspect.request("CreateScene", {{"sceneName", scene}});
    Show show;
    show.connect(inspect);

    auto refused = colour_shot("Refused", 0x11, {10, 20, 30});
    auto band = colour_shot("Band", 0x12, {0, 0, 0});
    band.source_type = show::SourceType::LowerThird;
    band.lower_third_text = "Jo Example";
    auto rebuilt = colour_shot("Rebuilt", 0x13, {30, 20, 10});
    // None of their inputs exist; a scene holds the refused shot's input name.
    inspect.call("CreateScene", {{"sceneName", refused.input_name}});

    std::set<obs::ShotId> program{refused.id}, preview{rebuilt.id};
    auto events = show.resync({refused, band, rebuilt}, program, preview, false);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(std::holds_alternative<ui::LevelsRestored>(events.back()));
    auto created = events_of<ui::ShotCreated>(events);
    std::set<obs::ShotId> created_ids;
    for (const auto& c : created) created_ids.insert(c.shot);
    EXPECT_FALSE(created_ids.contains(refused.id));
    EXPECT_TRUE(created_ids.contains(rebuilt.id));
    inspect.call("RemoveScene", {{"sceneName", refused.input_name}});
}

TEST(SceneAssignment, AProgramChangeWaitsForTheTransitionUnderWay) {
    // In Studio Mode OBS drops a Program change asked for while a transition runs, yet names the
    // new scene as Program from then on: the change back must wait for the transition to end.
    auto& instance = ObsInstance::shared_with_companion();
    ObsTestClient inspect(instance.port(), instance.password());
    for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"}) inspect.request("CreateScene", {{"sceneName", scene}});
    inspect.call("SetStudioModeEnabled", {{"studioModeEnabled", true}});
    const auto before = inspect.call("GetCurrentSceneTransition");
    inspect.call("SetCurrentSceneTransition", {{"transitionName", "Fade"}});
    // 3 s: the window the test acts in (any time before the fade's end) stays open on a loaded
    // machine, where one look at the cursor can take most of a second.
    inspect.call("SetCurrentSceneTransitionDuration", {{"transitionDuration", 3000}});
    Show show;
    show.connect(inspect);
    auto client = show.obs().client();
    show.run(obs::wait_for_transition_end(*client));

    const std::string program = inspect.call("GetCurrentProgramScene")["currentProgramSceneName"];
    const std::string other = program == "Korvane A" ? "Korvane B" : "Korvane A";
    ObsTestClient transitions(instance.port(), instance.password(), 1 << 4);
    inspect.call("SetCurrentProgramScene", {{"sceneName", other}});  // a 3 s fade to the other scene
    ASSERT_TRUE(transitions.wait_event("SceneTransitionStarted", 5s));
    ASSERT_TRUE(test_support::eventually([&] {
        const double t = inspect.call("GetCurrentSceneTransitionCursor")["transitionCursor"];
        return t > 0.0 && t < 0.9;
    }, 5s)) << "the fade never got under way";
    auto converged = show.run(obs::converge_scene_assignment(*client, program, other));
    ASSERT_TRUE(converged) << converged.error().text();
    EXPECT_TRUE(*converged);
    EXPECT_TRUE(transitions.wait_event("SceneTransitionStarted", 5s)) << "OBS never began the change back to " << program;

    show.run(obs::wait_for_transition_end(*client));
    inspect.call("SetCurrentSceneTransition", {{"transitionName", before["transitionName"]}});
    if (before["transitionDuration"].is_number())
        inspect.call("SetCurrentSceneTransitionDuration", {{"transitionDuration", before["transitionDuration"]}});
}
