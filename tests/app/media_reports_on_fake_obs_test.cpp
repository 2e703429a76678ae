// The window's periodic questions to OBS and what it does with the answers, with a scripted
// obs-websocket server playing OBS: settings drift every 15 s (put back off air, kept on air),
// the Screen Capture draft's display list asked once per opening, and the camera shots shown
// through the plugin's shared view, whose view inputs removal takes and the residual sweep keeps.
#include "app/build/build_area.h"
#include "app/going_live/going_live_desk.h"
#include "app/show/edited_copies.h"
#include "app/show/obs_shot_form.h"
#include "obs/obs_runtime.h"
#include "obs/output_poll.h"
#include "obs/shots/names.h"
#include "support/app_on_fake_obs.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

namespace {

using test_support::FakeReply;
using Json = nlohmann::json;

// Builds a clip that does not loop, with its path made from its name: "Intro" becomes
// /media/Intro.mp4. The drift test depends on both, as its scripted server reports that same path
// but looping true.
app::Shot media_shot(const std::string& name) {
    auto shot = app::Shot::make(name, show::SourceType::Video, "/media/" + name + ".mp4");
    shot.looping = false;
    return shot;
}

// "Intro" in the first row off air, "Walk-in" in the second on Program: their input names.
std::pair<std::string, std::string> intro_and_walk_in_on_air(app::ShowModel& show) {
    // The shots go in through an edited copy of the row, so ids and input names are read back from
    // the show afterwards. Putting "Walk-in" on Program needs its row filled first.
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {media_shot("Intro")}; });
    app::edit_layer_copy(show, 1, [&](app::Layer& layer_copy) { layer_copy.shots = {media_shot("Walk-in")}; });
    show.put_on_program(1, show.layers[1].shots[0].id);
    return {show.layers[0].shots[0].input_name, show.layers[1].shots[0].input_name};
}

// Picks one input's corrections out of the settings requests the server has noted so far, in their
// order. A request without an input name reads as "" and is passed over.
std::vector<Json> settings_sent_to(const test_support::FakeObsServer& server, const std::string& input) {
    std::vector<Json> sent;
    for (const auto& request : server.requests_of("SetInputSettings"))
        if (request.data.value("inputName", "") == input) sent.push_back(request.data["inputSettings"]);
    return sent;
}

}  // namespace

// Steps the rig's clock to just short of the 15 s check and then onto it, so one audit finds the
// same looping drift on an off-air and an on-air clip. The first must lead to a correction, the
// second to a kept record.
TEST(MediaReportsOnFakeObs, DriftOffAirIsPutBackAndOnAirIsOnlyKept) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    // Every clip plays its file but loops in OBS; volume, monitoring and mute can't be read,
    // which is no drift.
    auto files = std::make_shared<std::map<std::string, std::string>>();
    // The input names exist only once the shots do, so the handler shares a map that is filled
    // later. Until then, and for an input not in the map, it answers with an empty path instead of
    // throwing.
    server.on("GetInputSettings", [files](const Json& data) {
        const auto file = files->count(data.value("inputName", "")) ? files->at(data.value("inputName", "")) : "";
        return FakeReply::ok({{"inputSettings", {{"looping", true}, {"local_file", file}}}});
    });
    server.on("SetInputSettings", [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& show = rig.a().show();
    const auto [intro, walk_in] = intro_and_walk_in_on_air(show);
    (*files)[intro] = "/media/Intro.mp4";
    (*files)[walk_in] = "/media/Walk-in.mp4";

    // The audit after connecting (at 5 s) only writes to the log.
    rig.clock += std::chrono::seconds(14);
    // The rig's clock stands at 14 s while frames run for up to 600 ms of real time. The wait is
    // meant to run out: a correction sent in that time fails the test.
    ASSERT_FALSE(rig.ui.frames_until(rig.a(), [&] { return !server.requests_of("SetInputSettings").empty(); },
                                     std::chrono::milliseconds(600)))
        << "nothing is put back before 15 s";
    rig.clock += std::chrono::seconds(1);
    // One more second brings the clock to 15 s. The drift kept for the on-air clip shows that the
    // audit's answers have come back to the app.
    ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] { return !rig.a().obs_connection_desk().media_reports().on_air_drift.empty(); },
                                    std::chrono::seconds(20)));
    // The correction reaches the server on its own time, so it is waited for separately before the
    // requests are read.
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(10), "SetInputSettings"));
    // Exactly one request is expected, holding just the setting that differs. The file path
    // matched, so it is not sent again.
    EXPECT_EQ(settings_sent_to(server, intro), (std::vector<Json>{{{"looping", false}}}));
    EXPECT_TRUE(settings_sent_to(server, walk_in).empty()) << "on air: never corrected";
    const auto& kept = rig.a().obs_connection_desk().media_reports().on_air_drift;
    ASSERT_EQ(kept.count(walk_in), 1u);
    EXPECT_EQ(kept.at(walk_in).front().key, "looping");
}

// Calls the drift handling directly with made-up differences, so neither the clock nor the
// server's answers play a part. Its result has three parts: log lines, settings to put back, and
// drift kept because the shot is on air.
TEST(MediaReportsOnFakeObs, DriftIsLoggedByShotNameAndAnInputOfNoShotIsNeverCorrected) {
    test_support::AppOnFakeObs rig;
    rig.start({});
    auto& show = rig.a().show();
    const auto [intro, walk_in] = intro_and_walk_in_on_air(show);
    // Each entry gives the input, the setting, its value in OBS and its value in the show. The two
    // "Intro" entries stand apart on purpose, to show that they are still gathered into one
    // correction.
    auto handling = app::handle_drift(show, {{intro, "looping", "true", "false"},
                                             {walk_in, "volume", "0.5", "1"},
                                             {"stray input", "muted", "true", "false"},
                                             {intro, "muted", "true", "false"}});
    // Each difference gets one line, in the order given. A shot's input is logged under the shot's
    // name; an input that no shot owns keeps its own name.
    EXPECT_EQ(handling.log_lines,
              (std::vector<std::string>{"Drift: Intro looping is true in OBS, false in Korvane",
                                        "Drift: Walk-in volume is 0.5 in OBS, 1 in Korvane (on air — not corrected)",
                                        "Drift: stray input muted is true in OBS, false in Korvane",
                                        "Drift: Intro muted is true in OBS, false in Korvane"}));
    // Four differences leave one input to correct: "Intro" with both its settings, in the order
    // they were found. "Walk-in" is on air, and the stray input has no shot to take values from.
    ASSERT_EQ(handling.resync.size(), 1u);
    EXPECT_EQ(handling.resync[0].first, intro);
    EXPECT_EQ(handling.resync[0].second, (std::vector<std::string>{"looping", "muted"}));
    ASSERT_EQ(handling.on_air.size(), 1u);
    EXPECT_EQ(handling.on_air.at(walk_in).front().in_show, "1");
}

// Counts the requests for input kinds as the sign that the display list was asked for: one more
// than the baseline after the first opening, two more after the second.
TEST(MediaReportsOnFakeObs, TheScreenCaptureDraftAsksForDisplaysOncePerOpening) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    server.on("GetInputKindList", [](const Json&) { return FakeReply::ok({{"inputKinds", {"xshm_input"}}}); });
    server.on("GetInputList", [](const Json&) { return FakeReply::ok({{"inputs", Json::array()}}); });
    server.on("CreateInput", [](const Json&) { return FakeReply::ok({{"inputUuid", "u"}, {"sceneItemId", 2}}); });
    // One display is offered, and its name must come through unchanged to the app's facts about
    // OBS.
    server.on("GetInputPropertiesListPropertyItems", [](const Json&) {
        return FakeReply::ok({{"propertyItems", Json::array({{{"itemName", "Screen 0"}, {"itemValue", 0}, {"itemEnabled", true}}})}});
    });
    server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    server.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& app = rig.a();
    rig.ui.frame(app, {"Build"});
    ASSERT_EQ(app.mode(), app::AppMode::Build);
    // The connection's browser render check asks for the kinds too, once, before the draft.
    ASSERT_TRUE(server.wait_for_requests(1, std::chrono::seconds(10), "GetInputKindList"));
    for (int i = 0; i < 5; ++i) rig.frame();
    // The baseline is taken after a few settling frames, so what connecting asked for is not
    // counted against the draft.
    const std::size_t asked_at_connect = server.requests_of("GetInputKindList").size();
    auto open_draft = [&] {
        app::ShotDraft draft;
        draft.shot = app::Shot::make("Screen", show::SourceType::ScreenCapture, "");
        draft.kind_chosen = true;
        app.show().start_draft(draft);
    };
    open_draft();
    // The list is optional: having a value means an answer has arrived, which is different from
    // not having asked yet.
    ASSERT_TRUE(rig.ui.frames_until(app, [&] { return app.obs_connection_desk().obs_facts().capture_displays.has_value(); },
                                    std::chrono::seconds(20)));
    // The draft stays open for five more frames. Asking on each frame would push the count past
    // the baseline plus one.
    for (int i = 0; i < 5; ++i) rig.frame();
    EXPECT_EQ(server.requests_of("GetInputKindList").size(), asked_at_connect + 1);
    ASSERT_EQ(app.obs_connection_desk().obs_facts().capture_displays->size(), 1u);
    EXPECT_EQ(app.obs_connection_desk().obs_facts().capture_displays->front().name, "Screen 0");

    app.show().drop_draft();
    // A frame is drawn with no draft open, so that the next draft counts as a new opening and not
    // as the same one going on.
    rig.frame();
    open_draft();
    rig.frame();
    // The count covers the whole connection: with a baseline of 1, the first opening makes it 2
    // and this one 3.
    EXPECT_TRUE(server.wait_for_requests(asked_at_connect + 2, std::chrono::seconds(10), "GetInputKindList"))
        << "a new opening asks again";
}

namespace {

// The plugin's view kind is there for the test's length.
struct SharedView {
    SharedView() { obs::set_view_kind_available(true); }
    // The flag outlives a single test, so it is put back on destruction, which also happens when a
    // failed ASSERT returns early.
    ~SharedView() { obs::set_view_kind_available(false); }
};

// The App's own show services decide the shared view, as in the running window.
void own_show_services(app::Services& services) { services.show_services.reset(); }

app::Shot camera() {
    auto shot = app::Shot::make("Stage cam", show::SourceType::Camera, "/dev/video7");
    return shot;
}

// The name comes from the shot's id and a side, and the tests check sides 0 and 1. They must
// therefore keep the very shot they put in the show.
std::string view_input(const app::Shot& shot, std::uint8_t side) {
    return obs::shot_side_input_name(app::obs_shot_id(shot.id), side);
}

// True once the server has noted a removal of this input, however many there were. A false result
// means only "not yet", so a check that something was kept needs a later event to wait for first.
bool removed(const test_support::FakeObsServer& server, const std::string& input) {
    for (const auto& request : server.requests_of("RemoveInput"))
        if (request.data.value("inputName", "") == input) return true;
    return false;
}

}  // namespace

TEST(MediaReportsOnFakeObs, ACameraShotShownThroughTheSharedViewTakesItsViewInputsWhenRemoved) {
    // Declared before the rig, so the view kind is available when the app starts and stays so
    // until the rig has been destroyed.
    SharedView view;
    test_support::AppOnFakeObs rig;
    rig.server.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
    rig.server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    rig.start({}, own_show_services);
    auto& show = rig.a().show();
    // This copy is kept because the show no longer holds the shot after its removal, while the
    // input names still have to be worked out from its id.
    const auto shot = camera();
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {shot}; });
    (void)show.remove_shot(0, 0);
    EXPECT_TRUE(test_support::eventually([&] { return removed(rig.server, view_input(shot, 0)); }));
    EXPECT_TRUE(test_support::eventually([&] { return removed(rig.server, view_input(shot, 1)); }));
}

TEST(MediaReportsOnFakeObs, ClearResidualShotsKeepsTheViewInputsOfAStagedCamera) {
    SharedView view;
    test_support::AppOnFakeObs rig;
    const auto shot = camera();
    // Two inputs belong to the camera's view and one to no shot in the show. The last is what the
    // sweep should take, and its removal also shows that the sweep has run.
    const Json inputs = Json::array({{{"inputName", view_input(shot, 0)}}, {{"inputName", view_input(shot, 1)}},
                                     {{"inputName", "shot-0badf00d — Old"}}});
    // OBS holds them only once the shot exists: the sweep at connecting finds nothing.
    auto made = std::make_shared<std::atomic<bool>>(false);
    auto answered = std::make_shared<std::atomic<int>>(0);
    // The reply is built before the counter goes up. Once the count reaches 1, the empty list has
    // already been chosen, and setting the flag afterwards cannot change that answer.
    rig.server.on("GetInputList", [inputs, made, answered](const Json&) {
        auto reply = FakeReply::ok({{"inputs", made->load() ? inputs : Json::array()}});
        ++*answered;
        return reply;
    });
    rig.server.on("GetSceneItemList", [](const Json&) { return FakeReply::ok({{"sceneItems", Json::array()}}); });
    rig.server.on("RemoveInput", [](const Json&) { return FakeReply::ok(); });
    rig.start({}, own_show_services);
    // The sweep at connecting keeps what the show held then: let it have its (empty) answer before
    // the shot comes. The server notes a request before answering it, so waiting for the request
    // alone could hand the sweep the shot's inputs.
    ASSERT_TRUE(test_support::eventually([&] { return answered->load() >= 1; }));
    auto& show = rig.a().show();
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {shot}; });
    // The camera is in the show and staged before the server starts listing its inputs, so the
    // sweep started below already finds an owner for them.
    show.put_in_preview(0, shot.id);
    made->store(true);
    rig.ui.frame(rig.a(), {"Monitors"});
    rig.ui.frame(rig.a(), {"🗑 Clear Residual Shots"});
    // The stray input's removal is waited for first; without that, the two checks below would pass
    // before the sweep had done anything.
    ASSERT_TRUE(test_support::eventually([&] { return removed(rig.server, "shot-0badf00d — Old"); }));
    EXPECT_FALSE(removed(rig.server, view_input(shot, 0)));
    EXPECT_FALSE(removed(rig.server, view_input(shot, 1)));
}

TEST(MediaReportsOnFakeObs, ARunningReplayBufferKeepsOBSLiveWhileThePollerSaysSo) {
    test_support::AppOnFakeObs rig;
    auto replay = std::make_shared<std::atomic<bool>>(true);
    // Stream and recording both report inactive, which leaves the replay buffer as the one output
    // that can keep OBS live.
    rig.server.on("GetStreamStatus", [](const Json&) { return FakeReply::ok({{"outputActive", false}}); });
    rig.server.on("GetRecordStatus", [](const Json&) { return FakeReply::ok({{"outputActive", false}}); });
    // The flag is read at each request, so changing it in mid-test changes what the next poll
    // learns.
    rig.server.on("GetReplayBufferStatus", [replay](const Json&) { return FakeReply::ok({{"outputActive", replay->load()}}); });
    rig.server.on("GetOutputList", [](const Json&) { return FakeReply::ok({{"outputs", Json::array()}}); });
    rig.start({});
    auto& app = rig.a();
    // The connection starts the poller; here the test does, on the App's own handle.
    auto* handle = rig.control->handle();
    // The poller runs on the connection's own runtime and reports through its event channel, which
    // the app takes up as frames run. Both intervals are 20 ms, to keep the waits short.
    handle->runtime().spawn("output poll", [client = handle->client(), events = handle->events(),
                                            paused = handle->outputs_poll_paused()] {
        return obs::poll_output_status(client, events, paused, {std::chrono::milliseconds(20), std::chrono::milliseconds(20)});
    });
    EXPECT_TRUE(rig.ui.frames_until(app, [&] { return app.going_live_desk().going_live().keeps_obs_live(); }, std::chrono::seconds(20)))
        << "a running replay buffer counts as live for closing";
    // Nothing else is reset here: the live state has to fall back because a later poll reports the
    // buffer stopped.
    replay->store(false);
    EXPECT_TRUE(rig.ui.frames_until(app, [&] { return !app.going_live_desk().going_live().keeps_obs_live(); }, std::chrono::seconds(20)));
}

namespace {

std::size_t pauses_of(const test_support::FakeObsServer& server, const std::string& input) {
    std::size_t pauses = 0;
    // The comparison adds 1 or 0. Other media actions on the same input, such as a restart when it
    // is staged, do not count as pauses.
    for (const auto& request : server.requests_of("TriggerMediaInputAction"))
        pauses += request.data.value("inputName", "") == input &&
                  request.data.value("mediaAction", "") == "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_PAUSE";
    return pauses;
}

}  // namespace

// The server reports the same position for each clip, so the trim end alone decides which is
// paused. The position is in milliseconds and the trim end in seconds: 2500 is past 2.0 s, short
// of 3.0 s, and means nothing to a clip without one.
TEST(MediaReportsOnFakeObs, AClipIsPausedOnceAtItsTrimEndAndAgainAfterItIsStagedAfresh) {
    test_support::AppOnFakeObs rig;
    auto& server = rig.server;
    // Every clip plays 2.5 s in.
    server.on("GetMediaInputStatus", [](const Json&) {
        return FakeReply::ok({{"mediaState", "OBS_MEDIA_STATE_PLAYING"}, {"mediaCursor", 2500}, {"mediaDuration", 10000}});
    });
    server.on("TriggerMediaInputAction", [](const Json&) { return FakeReply::ok(); });
    rig.start({});
    auto& show = rig.a().show();
    auto trimmed = media_shot("Intro");
    trimmed.time_out = 2.0f;
    trimmed.item_a = 11;  // made in OBS, so it can be staged again
    trimmed.item_b = 12;
    auto before_end = media_shot("Bumper");
    before_end.time_out = 3.0f;
    auto whole = media_shot("Walk-in");
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {trimmed}; });
    app::edit_layer_copy(show, 1, [&](app::Layer& layer_copy) { layer_copy.shots = {before_end}; });
    app::edit_layer_copy(show, 2, [&](app::Layer& layer_copy) { layer_copy.shots = {whole}; });
    // All three clips are staged, one in each row, so a status request is expected for each of
    // them in every round.
    for (std::size_t row = 0; row < 3; ++row) show.put_in_preview(row, show.layers[row].shots[0].id);

    // Four rounds, each one second on the rig's clock, give the app repeated sight of a clip past
    // its end. A pause sent on each report would show up as a count above one.
    for (int second = 0; second < 4; ++second) {
        rig.clock += std::chrono::seconds(1);
        const auto asked = server.requests_of("GetMediaInputStatus").size();
        ASSERT_TRUE(rig.ui.frames_until(rig.a(), [&] {
            // Three more requests make a full round, one for each clip. The stored status shows
            // that answers have reached the app, not merely that questions were sent.
            return server.requests_of("GetMediaInputStatus").size() >= asked + 3 &&
                   rig.a().obs_connection_desk().media_reports().media_status.count(whole.input_name) > 0;
        }, std::chrono::seconds(10)));
        rig.frame();
    }
    // Pauses arrive at the server on their own time, so the count is polled until it is one and
    // then read again below.
    EXPECT_TRUE(test_support::eventually([&] { return pauses_of(server, trimmed.input_name) == 1u; }));
    EXPECT_EQ(pauses_of(server, trimmed.input_name), 1u) << "a name is paused only once";
    EXPECT_EQ(pauses_of(server, before_end.input_name), 0u);
    EXPECT_EQ(pauses_of(server, whole.input_name), 0u) << "no trim end";
    EXPECT_TRUE(rig.a().staging().take_state().paused_at_trim_end.contains(trimmed.input_name));

    // Staged afresh, it plays from its start and may be paused at its end again.
    rig.a().staging().stage_shot(0, 0);
    // Staging clears the mark at once, before another frame runs. While the name is still marked,
    // the clip would not be paused a second time.
    EXPECT_FALSE(rig.a().staging().take_state().paused_at_trim_end.contains(trimmed.input_name));
    rig.clock += std::chrono::seconds(1);
    // The count includes the first pause, so 2 means one new one. The server still reports 2.5 s,
    // so the next status round finds the clip past its 2.0 s end again.
    EXPECT_TRUE(rig.ui.frames_until(rig.a(), [&] { return pauses_of(server, trimmed.input_name) == 2u; },
                                    std::chrono::seconds(10)));
}
