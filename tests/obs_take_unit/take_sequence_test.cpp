// The TAKE, staging and one-shot commands against a scripted obs-websocket server: the order of
// their requests, what each failure reports and what it leaves alone, and the cases a real OBS
// can't be made to show on demand (a plugin that never answers, replies without a path).
#include "base/async_mutex.h"
#include "obs/obs_handle.h"
#include "obs/scene_plan.h"
#include "show_records/source_kinds.h"
#include "support/run_async.h"
#include "support/scripted_handle.h"
#include "support/temp_dir.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
namespace asio = boost::asio;
using Json = nlohmann::json;

namespace {

// Program and Preview as a studio-mode OBS keeps them.
struct Studio {
    // Guards the names and both flags, and is the mutex the held cut waits on.
    std::mutex mutex;
    std::string program = "Korvane A";
    std::string preview = "Korvane B";
    // While set, the cut is answered with error 506 and the two names stay as they were.
    bool refuse_transition = false;
    // While set, the cut's answer waits: calls queued meanwhile are queued behind a TAKE under way.
    bool hold_transition = false;
    std::condition_variable let_go;

    // Has to come before the TAKE it is meant to catch, since the flag is looked at when the cut's
    // request arrives.
    void hold() {
        std::lock_guard lock(mutex);
        hold_transition = true;
    }
    void release() {
        {
            // The inner block gives the mutex back before the notify, so the woken handler can
            // take it at once. Changing the flag under the mutex keeps the waiting handler from
            // missing the change.
            std::lock_guard lock(mutex);
            hold_transition = false;
        }
        let_go.notify_all();
    }
};

// The tests call the handle, wait, and then compare two records: the requests the server got,
// through sent(), and the events the handle reported, through seen. settle() waits for queued
// jobs, collect() for one-shot tasks. Both append to seen, which keeps growing until a test clears
// it.
struct TakeSequence : ::testing::Test {
    TempDir logs;
    ScopedEnv log_dir{"KORVANE_LOG_DIR", logs.path().string()};  // the keyframe step logs
    FakeObsServer obs;
    std::shared_ptr<Studio> studio = std::make_shared<Studio>();
    asio::thread_pool pool{2};
    ConnectedHandle connected;
    // Points into connected, which owns the handle, and is null until SetUp has connected.
    obs::ObsHandle* handle = nullptr;
    std::vector<obs::UiEvent> seen;

    void SetUp() override {
        // The handlers hold a shared pointer of their own, so the studio lives as long as the last
        // of them, whatever order the fixture's members go in.
        auto s = studio;
        obs.on("GetCurrentProgramScene", [s](const Json&) {
            std::lock_guard lock(s->mutex);
            return FakeReply::ok({{"currentProgramSceneName", s->program}});
        });
        obs.on("GetCurrentPreviewScene", [s](const Json&) {
            std::lock_guard lock(s->mutex);
            return FakeReply::ok({{"currentPreviewSceneName", s->preview}});
        });
        obs.on("GetSceneList", [s](const Json&) {
            std::lock_guard lock(s->mutex);
            return FakeReply::ok({{"currentProgramSceneName", s->program},
                                  {"currentPreviewSceneName", s->preview},
                                  {"scenes", Json::array({{{"sceneName", "Korvane B"}, {"sceneIndex", 0}},
                                                          {{"sceneName", "Korvane A"}, {"sceneIndex", 1}}})}});
        });
        obs.on("SetCurrentPreviewScene", [s](const Json& d) {
            std::lock_guard lock(s->mutex);
            s->preview = d.value("sceneName", "");
            return FakeReply::ok();
        });
        obs.on("TriggerStudioModeTransition", [s](const Json&) {
            // The wait needs a unique_lock because it gives the mutex up while it sleeps;
            // otherwise release() could never set the flag. The refusal is looked at after the
            // wait and before the swap, so a refused cut changes nothing.
            std::unique_lock lock(s->mutex);
            s->let_go.wait(lock, [&] { return !s->hold_transition; });
            if (s->refuse_transition) return FakeReply::refused(506, "Studio mode is not active.");
            std::swap(s->program, s->preview);
            return FakeReply::ok();
        });
        obs.on("SetSceneItemEnabled", [](const Json& d) {
            // Id 666 is the one item OBS refuses here, which lets a test fail the staging step
            // without touching the other answers.
            if (d.value("sceneItemId", 0) == 666) return FakeReply::refused(600, "No scene items were found.");
            return FakeReply::ok();
        });
        // The same three items for either scene, in the order 1, 2, 3 from the bottom. Moves are
        // answered but not carried out, so each restack in a test starts from this list again.
        obs.on("GetSceneItemList", [](const Json&) {
            return FakeReply::ok({{"sceneItems",
                                   {{{"sceneItemId", 1}, {"sceneItemIndex", 0}},
                                    {{"sceneItemId", 2}, {"sceneItemIndex", 1}},
                                    {{"sceneItemId", 3}, {"sceneItemIndex", 2}}}}});
        });
        for (const char* ok : {"SetSceneItemIndex", "SetCurrentSceneTransitionDuration", "TriggerMediaInputAction",
                               "SetMediaInputCursor", "SetInputVolume", "SetInputAudioMonitorType", "StartRecord",
                               "StartStream", "SetStreamServiceSettings"})
            obs.on(ok, [](const Json&) { return FakeReply::ok(); });
        // The monitor type reads the same before and after it is set, so a test knows the old
        // value in advance.
        obs.on("GetInputAudioMonitorType",
               [](const Json&) { return FakeReply::ok({{"monitorType", "OBS_MONITORING_TYPE_MONITOR_ONLY"}}); });
        connected = connect_scripted_handle(obs);
        handle = connected.handle.get();
    }

    // Waits until the jobs queued so far have run.
    void settle() {
        for (auto& e : connected.settle()) seen.push_back(std::move(e));
    }

    // Collects events for a while (for one-shot tasks, which no queue orders).
    void collect(std::chrono::milliseconds span) {
        // Runs for the whole span even if events come early. That makes it fit to show that
        // something did not happen, at the price of real time.
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            for (auto& e : drain_for(*connected.events, 10ms)) seen.push_back(std::move(e));
        }
    }

    std::vector<std::string> texts() {
        std::vector<std::string> out;
        // Errors, logs and statuses become lines in the order they arrived, with their kind in
        // front. Other events are left out, so an empty result means nothing was said, not that
        // nothing happened.
        for (auto& e : seen) {
            if (auto* error = std::get_if<obs::ui_event::Error>(&e)) out.push_back("Error: " + error->text);
            if (auto* log = std::get_if<obs::ui_event::Log>(&e)) out.push_back("Log: " + log->text);
            if (auto* status = std::get_if<obs::ui_event::Status>(&e)) out.push_back("Status: " + status->text);
        }
        return out;
    }

    // What was said but the "[perf]" timings: on a loaded machine any TAKE can pass 250 ms.
    std::vector<std::string> texts_but_timings() {
        auto out = texts();
        std::erase_if(out, [](const std::string& text) { return text.starts_with("Log: [perf] "); });
        return out;
    }

    template <class T>
    std::vector<T> events_of() {
        // The qualified name is needed: a plain events_of would find this member instead of the
        // helper.
        return test_support::events_of<T>(seen);
    }

    // The requests after the scene check, as "Type scene/input detail".
    std::vector<std::string> sent(bool skip_reads = true) {
        // The scene check and plugin requests are left out by default, so the lists in the tests
        // show what changes OBS. GetSceneItemList stays in, because whether a restack reads the
        // list is part of what is tested.
        std::vector<std::string> out;
        for (const auto& r : obs.requests()) {
            if (skip_reads && (r.type == "CallVendorRequest" || r.type == "GetSceneList" ||
                               r.type == "GetCurrentProgramScene" || r.type == "GetCurrentPreviewScene"))
                continue;
            std::string line = r.type;
            // Not every request carries fields. The parts are added in a fixed order, for example
            // "SetSceneItemEnabled Korvane B 6 off" or "SetSceneItemIndex Korvane A 3 @0".
            if (r.data.is_object()) {
                if (r.data.contains("sceneName")) line += " " + r.data["sceneName"].get<std::string>();
                if (r.data.contains("inputName")) line += " " + r.data["inputName"].get<std::string>();
                if (r.data.contains("sceneItemId")) line += " " + r.data["sceneItemId"].dump();
                if (r.data.contains("sceneItemEnabled")) line += r.data["sceneItemEnabled"].get<bool>() ? " on" : " off";
                if (r.data.contains("sceneItemIndex")) line += " @" + r.data["sceneItemIndex"].dump();
                if (r.data.contains("mediaCursor")) line += " " + r.data["mediaCursor"].dump() + "ms";
            }
            out.push_back(line);
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(TakeSequence, ACompleteTakePreparesPreviewTransitionsAndPreparesTheOldProgram) {
    // The first plan is for Preview before the cut, the second for the old Program after it. With
    // A on Program, 6 and 5 are set on B, the cut swaps the scenes, A becomes Preview and 7 is
    // hidden there. On each side hiding goes before showing.
    handle->take({.show = {5}, .hide = {6}, .order = {}}, {.show = {}, .hide = {7}, .order = {}},
                 std::vector<std::size_t>{2, 4}, std::nullopt);
    settle();
    EXPECT_EQ(sent(), (Lines{"SetSceneItemEnabled Korvane B 6 off", "SetSceneItemEnabled Korvane B 5 on",
                             "TriggerStudioModeTransition", "SetCurrentPreviewScene Korvane A",
                             "SetSceneItemEnabled Korvane A 7 off"}));
    EXPECT_TRUE(handle->program_is_b());
    // The rows given to the TAKE come back with TakeDone, so the receiver knows which rows the
    // finished TAKE was for.
    auto done = events_of<obs::ui_event::TakeDone>();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].rows, (std::vector<std::size_t>{2, 4}));
    EXPECT_TRUE(texts_but_timings().empty()) << texts_but_timings().front();
}

// With the companion plugin the scene check, the staging and the cut are its one request
// "stage_and_cut", which (as the plugin does) cuts only while OBS shows the expected Program scene,
// putting a moved Preview back on the staged scene first.
TEST_F(TakeSequence, WithThePluginTheCheckStagingAndCutAreOneRequestAndAnUnexpectedSceneIsPutRight) {
    auto s = studio;
    std::vector<Json> asked;
    obs.on_vendor("korvane", "stage_and_cut", [s, &asked](const Json& d) {
        std::lock_guard lock(s->mutex);
        asked.push_back(d);
        // The reply takes the scene names before the swap below, so it tells what OBS showed when
        // the request came in. With "cut" false, that is how the handle learns that the scenes
        // differ.
        Json reply = {{"ok", true}, {"cut", false}, {"studio_mode", true}, {"program", s->program}, {"preview", s->preview}};
        if (d.value("program", "") == s->program) {
            s->preview = s->program;
            s->program = d.value("preview", "");
            reply["cut"] = true;
        }
        return FakeReply::ok(reply);
    });
    // The fixture doesn't answer this request; the second TAKE below needs it to put the Program
    // scene back.
    obs.on("SetCurrentProgramScene", [s](const Json& d) {
        std::lock_guard lock(s->mutex);
        s->program = d.value("sceneName", "");
        return FakeReply::ok();
    });

    handle->take({.show = {5}, .hide = {6}}, {.hide = {7}}, std::nullopt, std::nullopt);
    settle();
    // The cut and the staging on B are missing here because they went through the plugin, and
    // sent() leaves plugin requests out. The plugin's copy in asked is checked instead, with
    // hiding again before showing.
    EXPECT_EQ(sent(), (Lines{"SetCurrentPreviewScene Korvane A", "SetSceneItemEnabled Korvane A 7 off"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Json({{"program", "Korvane A"},
                              {"preview", "Korvane B"},
                              {"items", {{{"sceneItemId", 6}, {"sceneItemEnabled", false}},
                                         {{"sceneItemId", 5}, {"sceneItemEnabled", true}}}}}));
    EXPECT_TRUE(handle->program_is_b());
    EXPECT_EQ(events_of<obs::ui_event::TakeDone>().size(), 1u);
    EXPECT_TRUE(texts_but_timings().empty()) << texts_but_timings().front();

    // OBS swapped the scenes meanwhile: the plugin changes nothing, the TAKE puts them back and
    // then stages and cuts with its own requests.
    {
        std::lock_guard lock(s->mutex);
        // After the first TAKE, B is on Program. The swap puts A back there while the handle still
        // expects B, so the plugin's comparison fails and it answers without cutting.
        std::swap(s->program, s->preview);
    }
    obs.clear_requests();
    handle->take({.show = {8}}, {}, std::nullopt, std::nullopt);
    settle();
    // First Program goes back to B and Preview to A, then item 8 is shown on A and the ordinary
    // cut runs. Afterwards A is on Program and B is set as Preview.
    EXPECT_EQ(sent(), (Lines{"GetCurrentSceneTransitionCursor", "SetCurrentProgramScene Korvane B",
                             "SetCurrentPreviewScene Korvane A", "SetSceneItemEnabled Korvane A 8 on",
                             "TriggerStudioModeTransition", "SetCurrentPreviewScene Korvane B"}));
    // Unlike the server's list, this one wasn't cleared: one request from each TAKE.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(handle->program_is_b());
    EXPECT_EQ(events_of<obs::ui_event::TakeDone>().size(), 2u);
    EXPECT_TRUE(texts_but_timings().empty()) << texts_but_timings().front();
}

TEST_F(TakeSequence, ANextPreviewGoesToProgramBeforeTheTransitionAndReplacesAfter) {
    // Item 8 belongs to the next Preview. It is switched on in A while A is still on Program, so
    // it is already there when the cut turns A into Preview. The second plan gives way to it: no
    // request hides 7.
    handle->take({.show = {5}}, {.hide = {7}}, std::nullopt, obs::ScenePlan{.show = {8}});
    settle();
    EXPECT_EQ(sent(), (Lines{"SetSceneItemEnabled Korvane A 8 on", "SetSceneItemEnabled Korvane B 5 on",
                             "TriggerStudioModeTransition", "SetCurrentPreviewScene Korvane A"}));
    EXPECT_EQ(events_of<obs::ui_event::TakeDone>().size(), 1u);
}

TEST_F(TakeSequence, ARefusedTransitionLeavesTheProgramSideAndSetsNoPreview) {
    // With the cut refused, neither the new Preview nor the hiding of 7 may follow, since A is
    // still on air. The side stays as it was, and no TakeDone claims a finished TAKE.
    studio->refuse_transition = true;
    handle->take({}, {.hide = {7}}, std::nullopt, std::nullopt);
    settle();
    EXPECT_EQ(sent(), (Lines{"TriggerStudioModeTransition"}));
    EXPECT_FALSE(handle->program_is_b());
    ASSERT_EQ(texts().size(), 1u);
    // rfind with position 0 tests the start of the text, so the wording after the error code is
    // left open.
    EXPECT_EQ(texts()[0].rfind("Error: take: request \"TriggerStudioModeTransition\" failed: 506", 0), 0u) << texts()[0];
    EXPECT_TRUE(events_of<obs::ui_event::TakeDone>().empty());
}

TEST_F(TakeSequence, APresyncFailureEndsTheTakeBeforeTheTransition) {
    // Showing 666 is refused, so this TAKE stops before its cut and the item never goes on air.
    handle->take({.show = {666}}, {}, std::nullopt, std::nullopt);
    handle->take({.show = {5}}, {}, std::nullopt, std::nullopt);
    settle();
    // The first never flipped the side, so the second (queued with the same side) runs.
    EXPECT_EQ(sent(), (Lines{"SetSceneItemEnabled Korvane B 666 on", "SetSceneItemEnabled Korvane B 5 on",
                             "TriggerStudioModeTransition", "SetCurrentPreviewScene Korvane A"}));
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts()[0].rfind("Error: take (presync): ", 0), 0u);
    EXPECT_TRUE(handle->program_is_b());
}

TEST_F(TakeSequence, TwoTakesQueuedBackToBackTransitionOnce) {
    // The first cut waits until all three are queued: a loaded machine could otherwise finish the
    // first TAKE before the next call is made, and nothing would be queued behind it.
    studio->hold();
    // The three calls are addressed while A is on Program. When the later two get their turn the
    // first has flipped the sides, so they would change the scene now on air. Both are dropped,
    // and each logs its own line.
    handle->take({}, {}, std::nullopt, std::nullopt);
    handle->stage_preview(5, std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt);
    handle->take({}, {}, std::nullopt, std::nullopt);
    studio->release();
    settle();
    EXPECT_EQ(sent(), (Lines{"TriggerStudioModeTransition", "SetCurrentPreviewScene Korvane A"}));
    EXPECT_EQ(texts(), (Lines{"Log: A scene change sent during a TAKE was dropped: the TAKE came first.",
                              "Log: A scene change sent during a TAKE was dropped: the TAKE came first."}));
    // Queued after the flip, a staging addresses the new Preview.
    seen.clear();
    obs.clear_requests();
    // Now A is Preview: 4 goes off and 5 on there. The scene lists 1, 2, 3 and the order asks for
    // 3, 1, so moving 3 to the bottom gives 3, 1, 2 in a single move.
    handle->stage_preview(5, std::nullopt, 4, std::nullopt, {3, 1}, std::nullopt);
    settle();
    EXPECT_EQ(sent(), (Lines{"SetSceneItemEnabled Korvane A 4 off", "SetSceneItemEnabled Korvane A 5 on",
                             "GetSceneItemList Korvane A", "SetSceneItemIndex Korvane A 3 @0"}));
}

TEST_F(TakeSequence, StagingTheShownShotAgainHidesNothingAndRestartsMedia) {
    struct Case {
        float start;
        Lines media;
    };
    // A start of 0 needs no seek, since the restart already begins there. 12.5 s becomes a cursor
    // of 12500 ms, sent after the restart. NaN can't be turned into a position, so the clip just
    // restarts.
    for (const auto& c : {Case{0.0f, {"TriggerMediaInputAction clip"}},
                          Case{12.5f, {"TriggerMediaInputAction clip", "SetMediaInputCursor clip 12500ms"}},
                          Case{std::nanf(""), {"TriggerMediaInputAction clip"}}}) {
        obs.clear_requests();
        // The items to show and the items to hide are the same, 5 and 9. Sending the hiding as
        // well would switch the shown shot off, so no "off" line may appear.
        handle->stage_preview(5, 9, 5, 9, {}, obs::MediaRestart{"clip", c.start});
        settle();
        Lines expected{"SetSceneItemEnabled Korvane B 5 on", "SetSceneItemEnabled Korvane B 9 on"};
        expected.insert(expected.end(), c.media.begin(), c.media.end());
        EXPECT_EQ(sent(), expected) << c.start;
    }
}

TEST_F(TakeSequence, ARestackAlreadyInOrderOnlyReadsTheList) {
    // The flag before each order picks the scene: false is A, true is B. A already stands as 1, 2,
    // 3 and gets no move. B needs 3 at the bottom, which is one move.
    handle->restack_scene(false, {1, 2, 3}, true, {3, 1, 2});
    settle();
    EXPECT_EQ(sent(), (Lines{"GetSceneItemList Korvane A", "GetSceneItemList Korvane B", "SetSceneItemIndex Korvane B 3 @0"}));
}

TEST_F(TakeSequence, WithoutAClientCommandsReportOrStaySilentAsEachSays) {
    // Takes the client away while the handle itself lives on, as when the connection is lost.
    handle->client_slot()->set(nullptr);
    handle->take({}, {}, std::nullopt, std::nullopt);
    handle->queue_transition_duration(1500);
    handle->restack_scene(false, {1}, true, {1});
    handle->read_stream_service();
    handle->set_stream_destination("rtmp://127.0.0.1/live", "k");
    handle->set_volume("Mic", 0.5f);
    handle->seek_media({{"a", 1, false}, {"b", 2, false}, {"c", 3, true}});
    handle->start_replay_buffer();
    handle->poll_input_mutes({"Mic"});
    // Some of the calls are queued and some are one-shot tasks, so both ways of waiting are needed
    // before counting.
    settle();
    collect(100ms);
    // Nine calls and six errors: three of them stay silent. The parentheses matter, as they ask
    // for six copies of the text.
    EXPECT_EQ(texts(), Lines(6, "Error: Not connected to OBS"));
    EXPECT_TRUE(obs.requests().empty());
}

// The mute check runs every 2 s: while OBS is slow its timing goes to the log, or it would cover
// the operator's status line over and over.
TEST_F(TakeSequence, ASlowMuteCheckIsLoggedAndLeavesTheStatusLineAlone) {
    // The delayed answer makes the check slow enough for its timing to be reported.
    obs.on("GetInputMute", [](const Json&) { return FakeReply::ok({{"inputMuted", true}}).after(300ms); });
    handle->poll_input_mutes({"Mic"});
    // Ends at the first text or after 5 s. The mute event is looked for without waiting again, so
    // it has to arrive no later than the timing line.
    for (auto until = std::chrono::steady_clock::now() + 5s; texts().empty() && std::chrono::steady_clock::now() < until;)
        for (auto& e : drain_for(*connected.events, 10ms)) seen.push_back(std::move(e));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_TRUE(texts()[0].starts_with("Log: [perf] request_muted_status (1 inputs) took ")) << texts()[0];
    const auto muted = events_of<obs::ui_event::InputMuted>();
    ASSERT_EQ(muted.size(), 1u);
    EXPECT_EQ(muted[0].input, "Mic");
    EXPECT_TRUE(muted[0].muted);
}

TEST_F(TakeSequence, TheTransitionDurationIsQueuedInOrderAndNeverDropped) {
    handle->take({}, {}, std::nullopt, std::nullopt);
    // Queued behind the TAKE like the staging in the test above, but it must survive the flip: a
    // duration belongs to no scene, so the change of sides doesn't make it wrong.
    handle->queue_transition_duration(1500);
    handle->queue_transition_duration(0);
    settle();
    auto durations = obs.requests_of("SetCurrentSceneTransitionDuration");
    ASSERT_EQ(durations.size(), 2u);
    EXPECT_EQ(durations[0].data["transitionDuration"], 1500);
    // Zero is sent like any other duration and is not taken for "leave it as it is".
    EXPECT_EQ(durations[1].data["transitionDuration"], 0);
    EXPECT_EQ(sent().front(), "TriggerStudioModeTransition");
}

TEST_F(TakeSequence, OnlyTheNewestSeekCallReachesOBS) {
    // The first call's task waits for the lock while the second call is made.
    auto guard = run_async(pool, handle->seek_lock()->lock());
    handle->seek_media({{"clip", 1.0f, false}});
    handle->seek_media({{"clip", -4.0f, true}});
    // Gives both tasks time to get as far as the lock. Nothing may have reached the server by
    // then.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(obs.requests().empty());
    // Letting go of the guard frees the waiting tasks. The older one has to notice that a newer
    // call exists and leave without a request.
    guard.reset();
    ASSERT_TRUE(obs.wait_for_requests(2, 5s));
    // The two expected requests are in; the extra time would let a late one from the older call
    // show up.
    collect(200ms);
    // The cursor is the newer call's -4 s, held at 0. The older call's 1 s would read 1000ms.
    EXPECT_EQ(sent(), (Lines{"TriggerMediaInputAction clip", "SetMediaInputCursor clip 0ms"}));
    auto requests = obs.requests();
    // The restart is given time to take hold before the cursor is set. The two are at least 240 ms
    // apart, measured where the server received them.
    EXPECT_GE(requests[1].at - requests[0].at, 240ms);
}

TEST_F(TakeSequence, MonitoringIsSetOnlyWhenItDiffers) {
    // OBS reports MONITOR_ONLY, which is what is asked for, so nothing is set and nothing is
    // logged. The second request differs from it and gives one change and one log line.
    handle->set_audio_monitor("Mic", show::AudioMonitor::MonitorOnly);
    collect(300ms);
    EXPECT_TRUE(obs.requests_of("SetInputAudioMonitorType").empty());
    EXPECT_TRUE(texts().empty());
    handle->set_audio_monitor("Mic", show::AudioMonitor::MonitorAndOutput);
    collect(300ms);
    EXPECT_EQ(obs.requests_of("SetInputAudioMonitorType").size(), 1u);
    EXPECT_EQ(texts(), (Lines{"Log: Audio monitoring for \"Mic\": Some(MonitorOnly) -> MonitorAndOutput"}));
}

TEST_F(TakeSequence, AStopRecordReplyWithoutAPathIsASuccess) {
    // OBS has agreed to stop but names no file. That is no error, yet there is no path to report
    // either, so no RecordingStopped is sent.
    obs.on("StopRecord", [](const Json&) { return FakeReply::ok(); });
    handle->stop_recording();
    collect(300ms);
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(events_of<obs::ui_event::RecordingStopped>().empty());
    // Takes the place of the answer above, so the same call now gets a path to pass on.
    obs.on("StopRecord", [](const Json&) { return FakeReply::ok({{"outputPath", "/rec/show.mkv"}}); });
    handle->stop_recording();
    collect(300ms);
    auto stopped = events_of<obs::ui_event::RecordingStopped>();
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].path, "/rec/show.mkv");
}

TEST_F(TakeSequence, ARefusedHandOverNeverStartsTheStreamAndNamesNoKey) {
    obs.on("SetStreamServiceSettings", [](const Json&) { return FakeReply::refused(702, "Failed to set the stream service."); });
    handle->set_stream_destination("rtmp://127.0.0.1/live", "very-secret-key");
    collect(300ms);
    // StartStream would have been answered with success, so its absence shows that the handle
    // itself stopped. Starting anyway would stream to whatever destination OBS had before.
    EXPECT_TRUE(obs.requests_of("StartStream").empty());
    EXPECT_TRUE(obs.requests_of("GetStreamServiceSettings").empty());
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0].rfind("Error: Couldn't hand the stream destination to OBS: ", 0), 0u);
    // The error text can reach the screen and the log, so it must not contain the key that was in
    // the refused request.
    EXPECT_EQ(texts()[0].find("very-secret-key"), std::string::npos);
}

TEST_F(TakeSequence, APluginThatNeverAnswersDelaysTheStartByTwoSeconds) {
    // The keyframe request goes to the plugin before the recording starts. With no answer coming,
    // the handle's own time limit has to let the start go ahead.
    obs.on_vendor("korvane", "stream_keyframes", [](const Json&) { return FakeReply::never_answer(); });
    auto before = std::chrono::steady_clock::now();
    handle->start_recording();
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "StartRecord"));
    auto waited = obs.requests_of("StartRecord")[0].at - before;
    // The lower bound shows that the plugin was really waited for, with 100 ms of slack under the
    // two seconds. The upper one leaves 1.5 s for a loaded machine and still catches a second wait
    // of the same length.
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 3500ms);
}
