// The destination test's two scenes in Debian's OBS: built with their eleven sources and the
// bars' colours where the card puts them, only refreshed the second time, and the text settings
// each text kind takes.
#include "layer_fixture.h"
#include "obs/stills.h"
#include "obs/test_scenes.h"
#include "support/build_paths.h"
#include "support/program_run.h"

#include <cstdlib>

using namespace std::chrono_literals;
using test_support::events_of;

namespace {

// Builds the landscape and portrait cards in a running OBS, first by a direct call, then through
// the handle's queue, then with the korvane-dev program, and reads back through inspect what OBS
// holds afterwards. The fixture clears the cards' scenes and inputs before and after each of these
// tests, because a build that finds its scenes only refreshes them, and a leftover input would
// stop one halfway. The last test stands apart: it checks the JSON made for the text kinds and
// needs no OBS.
const std::string landscape = "Korvane Test · Landscape";
const std::string portrait = "Korvane Test · Portrait";

class TestScenes : public ObsLayer {
protected:
    // The base set-up goes first, since tidy already sends its requests through the inherited
    // inspect.
    void SetUp() override {
        ObsLayer::SetUp();
        tidy();
    }
    void TearDown() override { tidy(); }
    // The scenes and every input named as a test card's, as ending a test takes them down. OBS
    // answers a removal before it lets go of the name (its window drops its hold afterwards), so
    // this waits until no name is found any more.
    void tidy() {
        // Two cards of eleven parts give 22 names, such as "Korvane test L bar 3". A part added to
        // the cards must be added here too, or it stays in OBS and disturbs the next test.
        std::vector<std::string> inputs;
        for (const char* code : {"L", "P"})
            for (const char* part : {"ground", "bar 1", "bar 2", "bar 3", "bar 4", "bar 5", "bar 6", "bar 7", "title",
                                     "shape", "clock"})
                inputs.push_back(std::string("Korvane test ") + code + " " + part);
        // The answers are ignored on purpose: when nothing was left over, OBS refuses the removal
        // of a name it doesn't know.
        for (const auto& input : inputs) inspect->request("RemoveInput", {{"inputName", input}});
        for (const auto& scene : {landscape, portrait}) inspect->request("RemoveScene", {{"sceneName", scene}});
        // A lookup serves as the test of existence: OBS reports result false for a name it can't
        // find.
        const auto found = [&](const char* type, const char* field, const std::string& name) {
            return inspect->request(type, {{field, name}})["requestStatus"]["result"].get<bool>();
        };
        // One name still found fails the round and all are asked again, for up to 20 seconds.
        // Running out of time marks the test as failed but doesn't stop it.
        EXPECT_TRUE(test_support::eventually(
            [&] {
                for (const auto& scene : {landscape, portrait})
                    if (found("GetSceneItemList", "sceneName", scene)) return false;
                for (const auto& input : inputs)
                    if (found("GetInputSettings", "inputName", input)) return false;
                return true;
            },
            std::chrono::seconds(20)))
            << "OBS still holds a test card's scene or source";
    }
    // The names come in the order OBS lists the items, so comparing two results checks the order
    // as well as the set.
    std::vector<std::string> sources_of(const std::string& scene) {
        std::vector<std::string> names;
        const auto listed = inspect->call("GetSceneItemList", {{"sceneName", scene}});
        for (const auto& item : listed["sceneItems"]) names.push_back(item["sourceName"].get<std::string>());
        return names;
    }
};

}  // namespace

TEST_F(TestScenes, BothScenesAreBuiltOnceAndThenOnlyTheirWordsAreRefreshed) {
    const auto kinds = obs_handle->input_kinds();
    // The kinds come from the handle and not from literals, and at() throws if a role has no kind.
    const std::string text = kinds.at(obs::InputRole::Title), colour = kinds.at(obs::InputRole::SolidColour);
    auto outcomes = run(obs::build_test_scene_pair(*client(), "Demo", text, colour));
    // This has to stop the test, as outcomes[0] is read below.
    ASSERT_EQ(outcomes.size(), 2u);
    for (const auto& outcome : outcomes) {
        EXPECT_FALSE(outcome.failure) << *outcome.failure;
        EXPECT_FALSE(outcome.refreshed) << outcome.scene;
    }
    EXPECT_EQ(outcomes[0].scene, landscape);
    // Kept until the second build, which must leave exactly this list.
    const auto built = sources_of(landscape);
    ASSERT_EQ(built.size(), 11u);
    EXPECT_EQ(sources_of(portrait).size(), 11u);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", "Korvane test L title"}})["inputSettings"]["text"],
              "Korvane TEST · Demo");
    // OBS addresses a transform by the item's number within its scene, so that number is first
    // looked up from the source name.
    auto bar = inspect->call("GetSceneItemTransform",
                             {{"sceneName", portrait},
                              {"sceneItemId", inspect->call("GetSceneItemId", {{"sceneName", portrait},
                                                                               {"sourceName", "Korvane test P bar 7"}})["sceneItemId"]}});
    // Bars count from 1, so bar 7 lies six steps of 155 to the right, at x 930.
    EXPECT_EQ(bar["sceneItemTransform"]["positionX"], 6 * 155);
    EXPECT_EQ(bar["sceneItemTransform"]["sourceHeight"], 768);  // 1920 × 0.4

    // Bar 2 (yellow) at x 412, y 200 of the landscape card; the ground below the bars.
    std::optional<obs::StillPicture> still;
    // Reads the current still through the reference, so still must hold a picture before this is
    // called. Each pixel takes four bytes: (412, 200) in a 1920 wide still starts at (200 × 1920 +
    // 412) × 4 = 1537648. Each colour may be off by 8, and alpha isn't compared.
    auto near = [&](int x, int y, int r, int g, int b) {
        const std::size_t at = (static_cast<std::size_t>(y) * still->width + x) * 4;
        return std::abs(still->rgba[at] - r) <= 8 && std::abs(still->rgba[at + 1] - g) <= 8 &&
               std::abs(still->rgba[at + 2] - b) <= 8;
    };
    // A new still is taken on each try, because OBS may not have drawn the fresh scene yet. The
    // checks for a picture and its width come before near, which would otherwise read from an
    // empty optional.
    EXPECT_TRUE(test_support::eventually([&] {
        still = run(obs::take_still(*client(), obs_handle->runtime().blocking_executor(), {landscape, "png", 1920, std::nullopt}));
        return still && still->width == 1920 && near(412, 200, 191, 191, 0);
    })) << "bar 2 is not yellow at (412, 200)";
    // The wait above only records a failure, so the test must stop here before near uses a missing
    // still.
    ASSERT_TRUE(still);
    EXPECT_TRUE(near(412, 1000, 30, 30, 46)) << "the ground";

    // Again, with a new caption: the words change, the bars and the clock stay.
    inspect->request("SetInputSettings", {{"inputName", "Korvane test L clock"}, {"inputSettings", {{"text", "12:00"}}}});
    outcomes = run(obs::build_test_scene_pair(*client(), "Second", text, colour));
    for (const auto& outcome : outcomes) EXPECT_TRUE(outcome.refreshed) << outcome.scene;
    // Equal lists mean that the refresh neither added, dropped nor reordered a source.
    EXPECT_EQ(sources_of(landscape), built);
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", "Korvane test L title"}})["inputSettings"]["text"],
              "Korvane TEST · Second");
    // The text set by hand before the second build survives, which shows that the refresh doesn't
    // write to the clock.
    EXPECT_EQ(inspect->call("GetInputSettings", {{"inputName", "Korvane test L clock"}})["inputSettings"]["text"], "12:00");
}

TEST_F(TestScenes, TheHandleQueuesTheBuildAndAFailedSceneIsLoggedWhileTheOtherIsBuilt) {
    // An input already named as a landscape source stops that scene at its bars.
    inspect->request("CreateInput", {{"sceneName", "Korvane Required"}, {"inputName", "Korvane test L bar 3"},
                                     {"inputKind", "color_source_v3"}, {"inputSettings", {{"width", 8}, {"height", 8}}}});
    // The call hands back no outcomes, so the failure can only be seen as a Log event. The
    // blocking input bears one of the names tidy removes, so the teardown clears it as well.
    obs_handle->build_test_scenes("Demo");
    std::vector<obs::UiEvent> seen;
    // Building both scenes takes OBS a while on a busy machine.
    const auto logs = wait_for<obs::ui_event::Log>(seen, 1, std::chrono::seconds(60));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].text.starts_with(landscape + ": ")) << logs[0].text;
    // Polled, because the landscape failure can be logged while the portrait card is still being
    // built.
    EXPECT_TRUE(test_support::eventually([&] { return sources_of(portrait).size() == 11u; }));
    // The name clash comes at bar 3, after the ground, bar 1 and bar 2, and what was made before a
    // failure isn't taken back.
    EXPECT_EQ(sources_of(landscape).size(), 3u) << "the ground and two bars stay";
}

// The same from the command line, with the scene still and the guest fit beside it.
TEST_F(TestScenes, KorvaneDevBuildsThemThenRefreshesAndTakesStillsAndFits) {
    auto& instance = test_support::ObsInstance::shared_with_companion();
    // Puts the program and "obs" in front and the connection options behind, giving korvane-dev
    // obs test-scenes Demo --port N --password P.
    const auto dev = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {test_support::built_program("korvane-dev"), "obs"});
        for (std::string extra : {std::string("--port"), std::to_string(instance.port()), std::string("--password"),
                                  std::string(instance.password())})
            args.push_back(extra);
        return test_support::run_program(args);
    };
    auto first = dev({"test-scenes", "Demo"});
    ASSERT_EQ(first.exit_code, 0) << first.err << first.out;
    EXPECT_EQ(first.out, "scene Korvane Test · Landscape: built 11 sources\nscene Korvane Test · Portrait: built 11 sources\n");
    auto again = dev({"test-scenes", "Demo"});
    // Only the portrait line is looked for, so other output may surround it.
    EXPECT_NE(again.out.find("scene Korvane Test · Portrait: refreshed title and label\n"), std::string::npos) << again.out;

    auto still = dev({"scene-still", "A"});
    EXPECT_EQ(still.exit_code, 0) << still.err;
    // The width is fixed at 960, while the height is left open.
    EXPECT_TRUE(still.out.starts_with("still 960x")) << still.out;
    EXPECT_NE(still.out.find(" loading=none\n"), std::string::npos) << still.out;
    auto fit = dev({"guest-fit", "Korvane test L title", "640x360"});
    EXPECT_EQ(fit.out, "resized\n") << fit.err;
    auto bad = dev({"guest-fit", "page", "wide"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.err.find("guest-fit: the size is WxH in pixels, not 'wide'"), std::string::npos) << bad.err;
}

TEST(TestTextSettings, OnlyTheWindowsTextKindTakesAlignAndOneColour) {
    const auto gdi = obs::test_text_settings("text_gdiplus", "Hi", 72);
    EXPECT_EQ(gdi["font"], (nlohmann::json{{"face", "Arial"}, {"size", 72}, {"style", "Bold"}, {"flags", 1}}));
    // All 32 bits are set, so each colour channel and alpha is 255: opaque white, whatever the
    // byte order.
    EXPECT_EQ(gdi["color"], 4294967295u);
    EXPECT_EQ(gdi["align"], "center");
    EXPECT_EQ(gdi["valign"], "center");
    EXPECT_FALSE(gdi.contains("color1"));
    for (const char* kind : {"text_ft2_source_v2", "text_gdiplus_v2"}) {
        const auto ft = obs::test_text_settings(kind, "Hi", 44);
        EXPECT_EQ(ft["text"], "Hi");
        EXPECT_EQ(ft["color1"], 4294967295u);
        EXPECT_EQ(ft["color2"], 4294967295u);
        EXPECT_FALSE(ft.contains("align")) << kind;
        EXPECT_EQ(ft["font"]["size"], 44);
    }
}
