// The scene, profile and output requests in a fake OBS: their replies and error texts.
#include "fake_host.h"

#include "plugin-core/metering.h"
#include "obs-plugin/vendor.h"

#include <obs-module.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace {
using json = nlohmann::json;
using namespace std::chrono_literals;

// Each test starts from a reset fake host that holds the plugin's own handlers under their request
// names. A test sets the host's fields to shape what OBS does, calls a request by name and
// compares the whole JSON reply, so an extra or lost key fails it just as a wrong value does.
struct RequestsTest : ::testing::Test {
    void SetUp() override {
        // The reset has to come before the handlers are entered; tests that reset again halfway
        // must also register again the handler they call.
        fake::reset();
        // Registration only: the requests are called directly, no module threads needed.
        for (const auto& request : vendor::requests()) fake::host().requests[request.name] = request.handler;
    }
    void TearDown() override { fake::detach(); }
};

TEST_F(RequestsTest, CreateSceneCreatesOnlyWhatIsMissing) {
    fake::add_source("Backdrop");
    // "Backdrop" is a plain source, not a scene, yet the name is taken: the request answers ok and
    // must neither replace nor convert it.
    EXPECT_EQ(fake::call("create_scene", {{"name", "Backdrop"}}), json({{"ok", true}}));
    EXPECT_FALSE(fake::find_source("Backdrop")->is_scene);

    EXPECT_EQ(fake::call("create_scene", {{"name", "Korvane A"}}), json({{"ok", true}}));
    ASSERT_NE(fake::find_source("Korvane A"), nullptr);
    EXPECT_TRUE(fake::find_source("Korvane A")->is_scene);
    EXPECT_EQ(fake::log_lines_with("created scene 'Korvane A' natively (obs_scene_create)").size(), 1u);

    // "Korvane B" is a new name on purpose: for an existing one the request answers ok without
    // reaching obs_scene_create, and the failure would not show.
    fake::host().scene_create_fails = true;
    EXPECT_EQ(fake::call("create_scene", {{"name", "Korvane B"}}),
              json({{"ok", false}, {"error", "obs_scene_create returned null"}}));
    EXPECT_EQ(fake::log_lines_with("create_scene 'Korvane B' failed: obs_scene_create returned null").size(), 1u);
}

TEST_F(RequestsTest, ASceneRemovedFromOBSButStillHeldIsRenamedAsideAndMadeAgain) {
    auto* ghost = fake::add_source("Korvane B", true);
    // The source is marked removed but its one reference still stands, so it keeps occupying the
    // name that the new scene needs.
    ghost->removed = true;
    EXPECT_EQ(fake::call("create_scene", {{"name", "Korvane B"}}), json({{"ok", true}}));
    EXPECT_EQ(ghost->name, "Korvane B (removed 1)");
    // The lookup goes by name, so it finds the new scene only because the ghost was renamed first;
    // the pointer comparison below rules out that the ghost was simply handed back.
    auto* made = fake::find_source("Korvane B");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, ghost);
    EXPECT_TRUE(made->is_scene);
    EXPECT_EQ(ghost->refs, 1);  // the plugin's reference given back
}

TEST_F(RequestsTest, CreateSceneWithoutTheSceneFunctions) {
    for (const char* missing : {"obs_get_source_by_name", "obs_scene_create"}) {
        fake::reset();
        // The handler is taken by position: create_scene has to stay the third entry of
        // vendor::requests(), or another handler would run under this name.
        fake::host().requests["create_scene"] = vendor::requests()[2].handler;
        fake::host().absent = {missing};
        EXPECT_EQ(fake::call("create_scene", {{"name", "X"}}),
                  json({{"ok", false}, {"error", "required libobs symbols unavailable"}}))
            << missing;
    }
}

TEST_F(RequestsTest, AFailureInsideAHandlerIsCaughtAndLogged) {
    // The exception starts in the fake's string read, so it strikes while the handler is already
    // at work on the request's keys.
    fake::host().on_get_string = [] { throw std::runtime_error("data object went away"); };
    // The reply is an empty object, with neither "ok" nor "error"; a caller has to treat an absent
    // "ok" as a failure.
    EXPECT_EQ(fake::call("create_scene", {{"name", "X"}}), json::object());
    EXPECT_EQ(fake::log_lines_with("PANIC caught at FFI boundary in handle_create_scene — data object went away").size(),
              1u);
    // With the hook gone the same request succeeds, so a caught failure leaves nothing behind that
    // blocks the next call.
    fake::host().on_get_string = nullptr;
    EXPECT_EQ(fake::call("create_scene", {{"name", "X"}}), json({{"ok", true}}));
}

TEST_F(RequestsTest, GetCurrentScenes) {
    fake::add_source("Korvane A", true);
    fake::add_source("Korvane B", true);
    fake::host().program_scene = "Korvane A";
    fake::host().preview_scene = "Korvane B";
    // A preview scene is set in the host, but outside studio mode the reply leaves the "preview"
    // key out altogether.
    EXPECT_EQ(fake::call("get_current_scenes"), json({{"ok", true}, {"studio_mode", false}, {"program", "Korvane A"}}));
    fake::host().studio_mode = true;
    EXPECT_EQ(fake::call("get_current_scenes"),
              json({{"ok", true}, {"studio_mode", true}, {"program", "Korvane A"}, {"preview", "Korvane B"}}));
    EXPECT_EQ(fake::find_source("Korvane A")->refs, 1);  // every reference given back

    fake::host().ui_task_runs = false;
    // The request waits for the UI thread up to this limit, so a short one keeps the timeout case
    // quick. It has to be set before the call.
    metering::set_ui_thread_patience(50ms);
    EXPECT_EQ(fake::call("get_current_scenes"),
              json({{"ok", false}, {"error", "OBS's UI thread did not take the task in time"}}));
}

TEST_F(RequestsTest, UiThreadRequestsNeedObsQueueTask) {
    fake::host().absent = {"obs_queue_task"};
    // No source "Mic" exists here, yet the reply names the function: the task queue is checked
    // before the source is looked up.
    for (auto [type, request] : {std::pair{"get_current_scenes", json::object()},
                                 std::pair{"ensure_profile", json({{"name", "Korvane"}})},
                                 std::pair{"set_source_showing", json({{"source", "Mic"}, {"showing", true}})}})
        EXPECT_EQ(fake::call(type, request), json({{"ok", false}, {"error", "obs_queue_task unavailable"}})) << type;
}

TEST_F(RequestsTest, EnsureProfile) {
    // The fake starts on profile "Untitled". Asking for the active profile counts as switched, and
    // no "previous" is given because nothing was left.
    EXPECT_EQ(fake::call("ensure_profile", {{"name", "Untitled"}}),
              json({{"ok", true}, {"switched", true}, {"created", false}}));
    EXPECT_EQ(fake::call("ensure_profile", {{"name", "Korvane"}}),
              json({{"ok", true}, {"switched", true}, {"created", true}, {"previous", "Untitled"}}));
    EXPECT_EQ(fake::log_lines_with("created profile 'Korvane' by duplicating the active one").size(), 1u);
    // Put back by hand, so that "Korvane" now exists without being active: the next call has to
    // switch to it and not duplicate again.
    fake::host().profile = "Untitled";
    EXPECT_EQ(fake::call("ensure_profile", {{"name", "Korvane"}}),
              json({{"ok", true}, {"switched", true}, {"created", false}, {"previous", "Untitled"}}));
    EXPECT_EQ(fake::call("ensure_profile"), json({{"ok", false}, {"error", "missing profile name"}}));

    // Losing only the duplicate function is no error: the reply is still ok, and "switched": false
    // is what tells the caller that "Other" isn't active. "previous" is "Korvane" from the switch
    // just above.
    fake::take_away({"obs_frontend_duplicate_profile"});
    EXPECT_EQ(fake::call("ensure_profile", {{"name", "Other"}}),
              json({{"ok", true}, {"switched", false}, {"created", false}, {"previous", "Korvane"}}));
}

TEST_F(RequestsTest, EnsureProfileWithoutTheProfileApi) {
    // Without the current profile's name the request fails outright, unlike the lost duplicate
    // function in the test above.
    fake::host().absent = {"obs_frontend_get_current_profile"};
    EXPECT_EQ(fake::call("ensure_profile", {{"name", "Korvane"}}),
              json({{"ok", false}, {"error", "profile frontend API unavailable"}}));
}

TEST_F(RequestsTest, ListVideoOutputsListsActiveVideoOutputsOnly) {
    EXPECT_EQ(fake::call("list_video_outputs"), json({{"ok", true}, {"outputs", json::array()}}));
    fake::add_output("simple_stream", "rtmp_output", true, OBS_OUTPUT_VIDEO | OBS_OUTPUT_AUDIO | OBS_OUTPUT_ENCODED);
    fake::add_output("idle_file", "ffmpeg_muxer", false, OBS_OUTPUT_VIDEO);
    fake::add_output("audio_only", "audio_recorder", true, OBS_OUTPUT_AUDIO);
    // Only the first output is both active and flagged for video; the second is idle and the third
    // carries audio alone. The extra braces around the entry make "outputs" an array of one
    // object.
    EXPECT_EQ(fake::call("list_video_outputs"),
              json({{"ok", true}, {"outputs", {{{"name", "simple_stream"}, {"kind", "rtmp_output"}}}}}));

    fake::take_away({"obs_data_array_push_back"});
    EXPECT_EQ(fake::call("list_video_outputs"), json({{"ok", false}, {"error", "obs_data array symbols unavailable"}}));
    // The reset clears the function taken away above and the handlers too, so the one under test
    // is found again by its name, whatever its place in the table.
    fake::reset();
    for (const auto& request : vendor::requests())
        if (std::string_view(request.name) == "list_video_outputs") fake::host().requests[request.name] = request.handler;
    fake::host().absent = {"obs_enum_outputs"};
    EXPECT_EQ(fake::call("list_video_outputs"), json({{"ok", false}, {"error", "obs_enum_outputs unavailable"}}));
}

TEST_F(RequestsTest, SetSourceShowingKeepsOneForcedSource) {
    obs_source* a = fake::add_source("A");
    obs_source* b = fake::add_source("B");
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "A"}, {"showing", true}}), json({{"ok", true}}));
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "A"}, {"showing", true}}), json({{"ok", true}}));
    // Forcing the same source twice must count once: at 2, the single release that follows would
    // leave A showing.
    EXPECT_EQ(a->showing, 1);
    // There is one slot for a forced source, so B takes it over: A goes from 1 to 0, B from 0 to
    // 1, and "released" names the one that lost it.
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "B"}, {"showing", true}}),
              json({{"ok", true}, {"released", "A"}}));
    EXPECT_EQ(a->showing, 0);
    EXPECT_EQ(b->showing, 1);
    EXPECT_EQ(fake::log_lines_with("set_source_showing 'B' released previously forced 'A'").size(), 1u);
    // Releasing a source that is not forced changes nothing.
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "A"}, {"showing", false}}), json({{"ok", true}}));
    EXPECT_EQ(b->showing, 1);
    // A missing source: the forced one is released and the slot stays empty.
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "Gone"}, {"showing", true}}),
              json({{"ok", false}, {"error", "no source named 'Gone'"}}));
    EXPECT_EQ(b->showing, 0);
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "B"}}), json({{"ok", true}}));  // absent "showing" = false
    // Nothing is forced by now, so a release that lowered the count without checking the slot
    // would give -1.
    EXPECT_EQ(b->showing, 0);
    // One reference each is what the sources began with, so every lookup above gave its own back,
    // also on the release paths.
    EXPECT_EQ(a->refs, 1);
    EXPECT_EQ(b->refs, 1);
}

TEST_F(RequestsTest, SetSourceShowingFailures) {
    EXPECT_EQ(fake::call("set_source_showing", {{"showing", true}}), json({{"ok", false}, {"error", "missing source name"}}));
    fake::host().ui_task_runs = false;
    metering::set_ui_thread_patience(50ms);
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "A"}, {"showing", true}}),
              json({{"ok", false}, {"error", "OBS's UI thread did not take the task in time"}}));
    fake::host().ui_task_runs = true;
    fake::host().absent = {"obs_source_inc_showing"};
    // No source "A" was added in this test, so the reply also shows that the functions are checked
    // before the source is looked up.
    EXPECT_EQ(fake::call("set_source_showing", {{"source", "A"}, {"showing", true}}),
              json({{"ok", false}, {"error", "required libobs symbols unavailable"}}));
}

}  // namespace
