// What an earlier run left in OBS goes once the App is connected; Fix Scenes brings back a show
// scene assignment changed, or a show scene removed, behind Korvane's back; a shot's settings
// pushed again read back from OBS.
#include "app/onboarding/onboarding_desk.h"
#include "app_on_obs.h"
#include "app/onboarding/onboarding.h"
#include "obs/shot_input_settings.h"
#include "support/build_paths.h"
#include "support/program_run.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>

namespace {

using namespace app_obs_test;

std::set<std::string> input_names(ObsTestClient& inspect) {
    std::set<std::string> names;
    const auto reply = inspect.call("GetInputList");  // a loop over a temporary's member would dangle
    for (const auto& input : reply["inputs"]) names.insert(input["inputName"].get<std::string>());
    return names;
}

// The OBS is shared with the program's other tests, whose Apps may have left an input of that name
// (a render probe still running as a test ended): it then gets an item in the scene instead,
// which is what the test needs.
void make_input(ObsTestClient& inspect, const char* scene, const char* name, const char* kind = "color_source_v3") {
    const auto made = inspect.request(
        "CreateInput", {{"sceneName", scene}, {"inputName", name}, {"inputKind", kind}, {"sceneItemEnabled", false}});
    if (made["requestStatus"].value("result", false)) return;
    ASSERT_EQ(made["requestStatus"].value("code", 0), 601) << made.dump();
    inspect.call("CreateSceneItem", {{"sceneName", scene}, {"sourceName", name}, {"sceneItemEnabled", false}});
}

// The leftovers are in OBS before the App connects.
class LeftoversOnObs : public AppOnObs {
protected:
    void SetUp() override {
        // The scenes a connection sets up (made when missing; OBS refuses one that exists).
        for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"})
            inspect->request("CreateScene", {{"sceneName", scene}});
        make_input(*inspect, "Korvane Required", "layout-placeholder-7");
        make_input(*inspect, "Korvane A", "ptz-placeholder-3");
        inspect->call("CreateSceneItem", {{"sceneName", "Korvane B"}, {"sourceName", "ptz-placeholder-3"}});
        make_input(*inspect, "Korvane Required", "__korvane_render_probe");
        AppOnObs::SetUp();
    }
};

TEST_F(LeftoversOnObs, PlaceholdersAndTheRenderProbeGoAfterConnecting) {
    // OBS 29 may keep a removed input listed a while when something of its own still holds it;
    // the items are what the show sees, and none of the placeholders' may stay.
    auto placeholder_items = [&] {
        std::vector<std::string> found;
        for (const char* scene : {"Korvane A", "Korvane B", "Korvane Required"})
            for (auto& [id, source, shown] : AppOnObs::scene(scene))
                if (source.starts_with("layout-placeholder-") || source.starts_with("ptz-placeholder-"))
                    found.push_back(fmt::format("{} in {}", source, scene));
        return found;
    };
    std::set<std::string> names;
    std::vector<std::string> items;
    EXPECT_TRUE(frames_until([&] {
        names = input_names(*inspect);
        items = placeholder_items();
        return items.empty() && !names.contains("layout-placeholder-7") && !names.contains("__korvane_render_probe");
    })) << "leftovers of an earlier run stayed in OBS: " << fmt::format("{}; {}", fmt::join(names, ", "), fmt::join(items, ", "));
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

TEST_F(AppOnObs, EachConnectionChecksBrowserRenderingOnceAndSaysSo) {
    // Debian's OBS has no browser source, so the check's page runs in Korvane's own window; this
    // OBS has no companion plugin either, which makes the hidden capture of it paint, so the
    // check can't tell.
    const std::string verdict = "… Browser render test: Couldn't run the test — the Companion Plugin didn't answer";
    auto said = [&] {
        std::size_t count = 0;
        for (const auto& line : app->status().history) count += line.text.starts_with(verdict);
        return count;
    };
    auto render_lines = [&] {
        std::string lines;
        for (const auto& line : app->status().history)
            if (line.text.find("render test") != std::string::npos) lines += line.text + "\n";
        return lines;
    };
    EXPECT_TRUE(frames_until([&] { return said() > 0; }, 60s))
        << "the check's verdict never reached the status line; it said:\n" << render_lines();
    // The Preflight window this fixture opens by itself to ask for permissions takes the
    // connection's check as its own run: one verdict, not two.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(app->onboarding_desk().onboarding().check_facts.render_probe_running);
    EXPECT_TRUE(app->onboarding_desk().onboarding().check_facts.render_probe_result);
    EXPECT_EQ(said(), 1u);
    EXPECT_FALSE(input_names(*inspect).contains("__korvane_render_probe"));
}

TEST_F(AppOnObs, FixScenesPutsTheShowScenesBackOnProgramAndPreview) {
    // The operator's own OBS window: Program and Preview moved to other scenes.
    inspect->request("CreateScene", {{"sceneName", "Korvane Required"}});
    inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane Required"}});
    ASSERT_TRUE(frames_until([&] { return preview_scene() == "Korvane Required"; })) << preview_scene();

    obs->handle()->fix_scenes();
    auto said = [&](const std::string& text) {
        const auto& history = app->status().history;
        return std::any_of(history.begin(), history.end(), [&](const auto& line) { return line.text == text; });
    };
    ASSERT_TRUE(frames_until([&] { return said("Preview/Program scenes fixed."); })) << app->status().history.back().text;
    EXPECT_EQ(inspect->call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
    EXPECT_TRUE(frames_until([&] { return preview_scene() == "Korvane B"; })) << preview_scene();
}

// The developer's tool does the same against a running OBS.
TEST_F(AppOnObs, TheDevToolsFixScenesPutsPreviewBack) {
    inspect->request("CreateScene", {{"sceneName", "Korvane Required"}});
    inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane Required"}});
    ASSERT_TRUE(frames_until([&] { return preview_scene() == "Korvane Required"; })) << preview_scene();
    auto& instance = ObsInstance::shared();
    auto run = test_support::run_program({test_support::built_program("korvane-dev"), "obs", "fix-scenes", "--port",
                                          std::to_string(instance.port()), "--password", instance.password()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Preview/Program scenes fixed."), std::string::npos) << run.out;
    EXPECT_TRUE(frames_until([&] { return preview_scene() == "Korvane B"; })) << preview_scene();

    // Without the companion plugin, its one-off main-window request gets obs-websocket's refusal.
    auto shown = test_support::run_program({test_support::built_program("korvane-dev"), "obs", "show-window", "--port",
                                            std::to_string(instance.port()), "--password", instance.password()});
    EXPECT_EQ(shown.exit_code, 1) << shown.out << shown.err;
    EXPECT_NE(shown.out.find("main window not shown by the plugin ("), std::string::npos) << shown.out;
}

// A show scene removed in OBS's own window is made again, and Preview goes back to it: a scene
// the window didn't show, and the Preview scene itself, which OBS 29 lets go at once after moving
// Preview to another scene. (Removing the Program scene in Studio Mode is no case: OBS 29 itself
// dies of it within half a second, before anyone asks anything.)
TEST_F(AppOnObs, TheDevToolsFixScenesMakesARemovedShowSceneAgain) {
    auto scene_names = [&] {
        std::set<std::string> names;
        const auto reply = inspect->call("GetSceneList");
        for (const auto& scene : reply["scenes"]) names.insert(scene["sceneName"].get<std::string>());
        return names;
    };
    auto& instance = ObsInstance::shared();
    for (const bool in_preview : {false, true}) {
        SCOPED_TRACE(in_preview ? "removed while in Preview" : "removed while not shown");
        if (!in_preview) {
            inspect->request("CreateScene", {{"sceneName", "Korvane Required"}});
            inspect->call("SetCurrentPreviewScene", {{"sceneName", "Korvane Required"}});
            // OBS answers the request before its window has moved Preview.
            ASSERT_TRUE(frames_until([&] { return preview_scene() == "Korvane Required"; }));
        }
        ASSERT_EQ(preview_scene() == "Korvane B", in_preview);
        inspect->call("RemoveScene", {{"sceneName", "Korvane B"}});
        // OBS's window drops the scene from its list in its own time, and the scene's source goes
        // only once Preview has let go of it (a busy machine widens that gap).
        ASSERT_TRUE(frames_until([&] { return !scene_names().contains("Korvane B"); }));
        ASSERT_TRUE(frames_until([&] {
            const auto reply = inspect->request("GetSourceActive", {{"sourceName", "Korvane B"}});
            return !reply["requestStatus"].value("result", false);
        }));

        auto run = test_support::run_program({test_support::built_program("korvane-dev"), "obs", "fix-scenes",
                                              "--port", std::to_string(instance.port()), "--password",
                                              instance.password()});
        EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("Preview/Program scenes fixed."), std::string::npos) << run.out;
        // OBS's window lists a new scene a moment after making it.
        EXPECT_TRUE(frames_until([&] { return scene_names().contains("Korvane B"); }));
        EXPECT_EQ(inspect->call("GetCurrentProgramScene")["currentProgramSceneName"], "Korvane A");
        EXPECT_TRUE(frames_until([&] { return preview_scene() == "Korvane B"; })) << preview_scene();
    }
    inspect->request("CreateScene", {{"sceneName", "Korvane B"}});  // for the next test, whatever happened here
}

TEST_F(AppOnObs, AShotsSettingsPushedAgainReadBackFromObs) {
    const char* input = "Korvane-resync-clip";
    make_input(*inspect, "Korvane A", input, "ffmpeg_source");
    inspect->call("SetInputSettings", {{"inputName", input},
                                       {"inputSettings", {{"looping", false}, {"clear_on_media_end", true}}}});
    obs::ShotInputSettings settings{input, "/tmp/korvane-resync.mp4", true, true, 0.5f, true,
                                    show::AudioMonitor::MonitorOnly};
    obs->handle()->resync_shot_settings(settings, {"file", "looping", "hold_last_frame", "volume", "muted", "monitoring"});
    auto pushed = [&] {
        auto now = settings_of(input);
        return now.value("looping", false) && !now.value("clear_on_media_end", true) &&
               now.value("local_file", "") == "/tmp/korvane-resync.mp4" &&
               inspect->call("GetInputMute", {{"inputName", input}})["inputMuted"] == true &&
               inspect->call("GetInputVolume", {{"inputName", input}})["inputVolumeMul"].get<double>() == 0.5 &&
               inspect->call("GetInputAudioMonitorType", {{"inputName", input}})["monitorType"] ==
                   "OBS_MONITORING_TYPE_MONITOR_ONLY";
    };
    EXPECT_TRUE(frames_until(pushed)) << settings_of(input).dump();
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
    inspect->request("RemoveInput", {{"inputName", input}});
}

}  // namespace
