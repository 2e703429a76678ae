// Changing OBS's video settings and choosing the monitoring device, against a scripted
// obs-websocket server: what is stopped and started around the change, what each outcome
// reports, the canvas following what OBS read back, and the plugin's device list.
#include "obs/monitoring_device.h"
#include "obs/obs_handle.h"
#include "obs/video_outputs.h"
#include "obs/video_settings.h"
#include "support/scripted_handle.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// OBS's video settings as the fake keeps them; `apply` false makes it accept and keep the old.
struct Video {
    // Settings are read and written by the request handlers and also by a test body, so each
    // access to them takes this lock.
    std::mutex mutex;
    Json settings = {{"fpsNumerator", 30},  {"fpsDenominator", 1},   {"baseWidth", 1280},
                     {"baseHeight", 720},   {"outputWidth", 1280},   {"outputHeight", 720}};
    // Read under the lock on each SetVideoSettings. With false the handler still replies ok, so
    // only a later GetVideoSettings can show that nothing changed.
    bool apply = true;
};

// Runs a handle against the fake server with default replies that each test overrides where it
// needs another answer. Members are destroyed in reverse order, so the connected handle goes away
// before the server it talks to.
struct VideoAndMonitoring : ::testing::Test {
    FakeObsServer obs;
    // Shared because the handlers stored in the server hold copies: this member is destroyed
    // before the server is, and the copies keep the settings alive for them.
    std::shared_ptr<Video> video = std::make_shared<Video>();
    ConnectedHandle connected;
    // Not owned: it points into connected and is null until SetUp has run.
    obs::ObsHandle* handle = nullptr;
    // Grows across calls of collect, so a test with a second phase clears it in between.
    std::vector<obs::UiEvent> seen;

    // Registers the defaults before connecting. GetOutputList and the vendor request reset_video
    // get no handler here, so a test that wants them answered adds its own; registering a name
    // again replaces the default.
    void SetUp() override {
        auto v = video;
        obs.on("GetVideoSettings", [v](const Json&) {
            std::lock_guard lock(v->mutex);
            return FakeReply::ok(v->settings);
        });
        obs.on("SetVideoSettings", [v](const Json& d) {
            std::lock_guard lock(v->mutex);
            // Merges key by key: settings that the request leaves out keep their old value.
            if (v->apply) v->settings.update(d);
            return FakeReply::ok();
        });
        for (const char* ok : {"StopOutput", "StartOutput", "SetProfileParameter"})
            obs.on(ok, [](const Json&) { return FakeReply::ok(); });
        obs.on_vendor("korvane", "stop_video_feed", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        running({});
        connected = connect_scripted_handle(obs);
        handle = connected.handle.get();
        // Starts the canvas at the fake's own 1280x720, so a test can tell a canvas left alone
        // from one that moved to 1920x1080.
        handle->canvas_cell()->set({1280.0f, 720.0f});
    }

    // What the plugin lists as running on OBS's video.
    void running(Json outputs) {
        // SetUp passes an empty brace, which makes a null Json; it is turned into an empty array
        // so that the reply still carries a list, one with nothing running.
        obs.on_vendor("korvane", "list_video_outputs", [outputs = std::move(outputs)](const Json&) {
            return FakeReply::ok({{"ok", true}, {"outputs", outputs.is_null() ? Json::array() : outputs}});
        });
    }

    // Collects events until the handle's video change has ended and nothing more came for a moment.
    void collect(std::chrono::milliseconds quiet = 200ms) {
        // A sliding deadline: the loop ends only when this much time has passed without an event
        // and with the switching flag clear.
        auto until = std::chrono::steady_clock::now() + quiet;
        // A fixed limit that is never moved, so a flag that stays set fails the test after 10
        // seconds instead of hanging it.
        auto give_up = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < give_up) {
            auto more = connected.events->drain();
            // The flag keeps the wait open through silent stretches. A reply held back for 400 ms
            // sends no event for longer than the 200 ms quiet time, yet collect does not return
            // early.
            if (!more.empty() || handle->video_switching()->load()) until = std::chrono::steady_clock::now() + quiet;
            for (auto& e : more) seen.push_back(std::move(e));
            // Checked after the drained events are stored, so nothing taken from the queue in the
            // last round is lost.
            if (std::chrono::steady_clock::now() >= until) return;
            std::this_thread::sleep_for(10ms);
        }
        // Marks the test as failed without ending it; the checks after collect still run on what
        // was gathered.
        ADD_FAILURE() << "the change did not end";
    }

    // Renders errors, failed switches and settings as text in the order they came, and skips other
    // events such as PluginAnswered. The settings line shows only the base size and the frame
    // rate's numerator, so a wrong output size or denominator would not show here.
    std::vector<std::string> reports() {
        std::vector<std::string> out;
        for (const auto& e : seen) {
            if (auto* error = std::get_if<obs::ui_event::Error>(&e)) out.push_back("Error: " + error->text);
            if (auto* failed = std::get_if<obs::ui_event::VideoSwitchFailed>(&e))
                out.push_back("VideoSwitchFailed: " + failed->text);
            if (auto* settings = std::get_if<obs::ui_event::VideoSettings>(&e))
                out.push_back("VideoSettings: " + std::to_string(settings->base_width) + "x" +
                              std::to_string(settings->base_height) + " " + std::to_string(settings->fps_numerator));
        }
        return out;
    }

    // The requests in order, with the output, vendor request or parameter each names.
    std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& r : obs.requests()) {
            std::string line = r.type;
            // Requests without an object as data are listed by type alone, like
            // "GetVideoSettings", while a StopOutput for NDI Main becomes "StopOutput NDI Main".
            if (r.data.is_object()) {
                // The request is const here, and indexing a const Json needs the key to exist,
                // hence the contains check before each read.
                if (r.data.contains("outputName")) line += " " + r.data["outputName"].get<std::string>();
                if (r.data.contains("requestType")) line += " " + r.data["requestType"].get<std::string>();
                if (r.data.contains("parameterName")) line += " " + r.data["parameterName"].get<std::string>();
            }
            out.push_back(line);
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

// This fake OBS's obs-websocket knows no "reset_video" (a plugin without it): OBS's own request
// makes the change, after the feeds are stopped.
TEST_F(VideoAndMonitoring, AChangeWithoutOutputsStopsTheFeedsAndTakesAtOnce) {
    // The first pair is the base size, the second the output size, then the frame rate as
    // numerator and denominator. The leading list names outputs to pause, here none.
    handle->set_video_settings({}, 1920, 1080, 1280, 720, 25, 1);
    collect();
    // The plugin's reset_video is tried first. Only when it is unknown are the feeds stopped and
    // SetVideoSettings sent; the closing GetVideoSettings supplies what is reported.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "CallVendorRequest reset_video",
                             "CallVendorRequest stop_video_feed", "SetVideoSettings", "GetVideoSettings"}));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 5u);
    // The limit lies below the 290 ms that another test demands between the last StopOutput and
    // the change, so an unneeded pause would fail here.
    EXPECT_LT(requests[1].at - requests[0].at, 250ms);  // no pause without outputs
    EXPECT_EQ(reports(), (Lines{"VideoSettings: 1920x1080 25"}));
    // The canvas takes the base size of 1920x1080, not the output size of 1280x720.
    EXPECT_EQ(handle->canvas_size().width, 1920.0f);
    EXPECT_EQ(handle->canvas_size().height, 1080.0f);
    EXPECT_FALSE(handle->video_switching()->load());
}

// With the plugin the change is its own, on OBS's UI thread; a change it refuses is not made
// another way.
TEST_F(VideoAndMonitoring, ThePluginMakesTheChangeAndARefusalIsReported) {
    // Applies the change to the same shared settings that GetVideoSettings returns, translating
    // the plugin's key names into those of obs-websocket, so the read-back sees it.
    obs.on_vendor("korvane", "reset_video", [v = video](const Json& d) {
        std::lock_guard lock(v->mutex);
        v->settings.update({{"baseWidth", d["base_width"]},         {"baseHeight", d["base_height"]},
                            {"outputWidth", d["output_width"]},     {"outputHeight", d["output_height"]},
                            {"fpsNumerator", d["fps_numerator"]},   {"fpsDenominator", d["fps_denominator"]}});
        return FakeReply::ok({{"ok", true}});
    });
    handle->set_video_settings({}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // Neither stop_video_feed nor SetVideoSettings appears: they belong to the fallback for a
    // reset_video that isn't known.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "CallVendorRequest reset_video", "GetVideoSettings"}));
    // Index 1, because the first vendor request is list_video_outputs.
    EXPECT_EQ(obs.requests_of("CallVendorRequest").at(1).data["requestData"],
              (Json{{"base_width", 1920}, {"base_height", 1080}, {"output_width", 1920}, {"output_height", 1080},
                    {"fps_numerator", 30}, {"fps_denominator", 1}}));
    EXPECT_EQ(reports(), (Lines{"VideoSettings: 1920x1080 30"}));

    seen.clear();
    // Drops the first phase's requests so that the next comparison covers the second change alone.
    obs.clear_requests();
    obs.on_vendor("korvane", "reset_video", [](const Json&) {
        return FakeReply::ok({{"ok", false}, {"error", "OBS's video functions aren't reachable"}});
    });
    handle->set_video_settings({}, 1280, 720, 1280, 720, 30, 1);
    collect();
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "CallVendorRequest reset_video", "GetVideoSettings"}));
    // One refusal gives two events with the same text, an Error and a VideoSwitchFailed. The
    // settings are still read back, and they are the 1920x1080 of the first phase, not the
    // 1280x720 just asked for.
    EXPECT_EQ(reports(), (Lines{"Error: Set video settings failed: OBS's video functions aren't reachable",
                                "VideoSwitchFailed: Set video settings failed: OBS's video functions aren't reachable",
                                "VideoSettings: 1920x1080 30"}));
}

TEST_F(VideoAndMonitoring, AChangeOBSAcceptsButDoesNotApplyIsReportedWithTheSizeItKept) {
    video->apply = false;
    handle->set_video_settings({}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // The request itself succeeded, so there is no Error event; the failure comes from comparing
    // the 1920x1080 asked for with the 1280x720 read back.
    EXPECT_EQ(reports(), (Lines{"VideoSwitchFailed: OBS kept 1280×720: its video was still in use. Try again.",
                                "VideoSettings: 1280x720 30"}));
    EXPECT_EQ(handle->canvas_size().width, 1280.0f);
    EXPECT_EQ(handle->canvas_size().height, 720.0f);
}

TEST_F(VideoAndMonitoring, OnlyTheFrameRateKeptStillCountsAsNotTaken) {
    // Takes over everything except the frame rate's numerator, which is put back from a copy made
    // before the update.
    obs.on("SetVideoSettings", [v = video](const Json& d) {
        std::lock_guard lock(v->mutex);
        auto kept = v->settings;
        v->settings.update(d);
        v->settings["fpsNumerator"] = kept["fpsNumerator"];
        return FakeReply::ok();
    });
    // The size asked for equals the current one, so 60 against the kept 30 is the only difference
    // the comparison can find. The message still names just the size.
    handle->set_video_settings({}, 1280, 720, 1280, 720, 60, 1);
    collect();
    EXPECT_EQ(reports(), (Lines{"VideoSwitchFailed: OBS kept 1280×720: its video was still in use. Try again.",
                                "VideoSettings: 1280x720 30"}));
}

TEST_F(VideoAndMonitoring, ARefusedChangeStillRestartsThePausedOutputs) {
    obs.on("SetVideoSettings", [](const Json&) {
        return FakeReply::refused(500, "Video settings cannot be changed while an output is active.");
    });
    // The read-back fails as well, so there is no VideoSettings event and nothing that could move
    // the canvas.
    obs.on("GetVideoSettings", [](const Json&) { return FakeReply::refused(500, "unavailable"); });
    handle->set_video_settings({"NDI Main", "NDI Aux"}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // Both outputs are started again, in the order they were stopped, even though the change and
    // the read-back were refused.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "StopOutput NDI Main", "StopOutput NDI Aux",
                             "CallVendorRequest reset_video", "CallVendorRequest stop_video_feed", "SetVideoSettings",
                             "GetVideoSettings", "StartOutput NDI Main", "StartOutput NDI Aux"}));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 9u);
    // Index 2 is the last StopOutput and index 3 the first attempt at the change, so this measures
    // the pause between them.
    EXPECT_GE(requests[3].at - requests[2].at, 290ms);  // the outputs let go of the video first
    auto texts = reports();
    ASSERT_EQ(texts.size(), 2u);
    const std::string failure =
        "Set video settings failed: request \"SetVideoSettings\" failed: 500 OutputRunning: "
        "Video settings cannot be changed while an output is active.";
    EXPECT_EQ(texts[0], "Error: " + failure);
    EXPECT_EQ(texts[1], "VideoSwitchFailed: " + failure);
    EXPECT_EQ(handle->canvas_size().width, 1280.0f);
    EXPECT_FALSE(handle->video_switching()->load());
}

TEST_F(VideoAndMonitoring, AnOutputOtherThanNDIRunningStopsNothingAndIsNamed) {
    // The kind decides, not the name: ndi_output can be paused and korvane_video_feed is not
    // counted as in the way, which leaves the replay buffer and the stream.
    running(Json::array({{{"name", "NDI Main"}, {"kind", "ndi_output"}},
                         {{"name", "Preview feed"}, {"kind", "korvane_video_feed"}},
                         {{"name", "Replay Buffer"}, {"kind", "replay_buffer"}},
                         {{"name", "simple_stream"}, {"kind", "rtmp_output"}}}));
    handle->set_video_settings({"NDI Aux"}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // The check comes before any stop, so even NDI Aux, which the caller named, keeps running.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs"})) << "nothing stopped, nothing asked";
    auto failed = events_of<obs::ui_event::VideoSwitchFailed>(seen);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].text, "OBS's video is in use by Replay Buffer, simple_stream");
    // Carries name and kind of each blocking output in the plugin's order, while the text joins
    // only the names.
    EXPECT_EQ(failed[0].in_the_way, (std::vector<obs::ui_event::VideoOutput>{{"Replay Buffer", "replay_buffer"},
                                                                             {"simple_stream", "rtmp_output"}}));
    EXPECT_EQ(events_of<obs::ui_event::VideoSettings>(seen).size(), 0u);
    EXPECT_EQ(handle->canvas_size().width, 1280.0f);
    EXPECT_FALSE(handle->video_switching()->load());
}

TEST_F(VideoAndMonitoring, RunningNDIOutputsArePausedBesideTheNamedOnesOnceEach) {
    running(Json::array({{{"name", "NDI Main"}, {"kind", "ndi_output"}},
                         {{"name", "NDI Aux"}, {"kind", "ndi_output"}},
                         {{"name", "Program feed"}, {"kind", "korvane_video_feed"}}}));
    // NDI Aux is both named here and listed as running, yet must be stopped and started only once.
    handle->set_video_settings({"NDI Aux"}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // Named outputs come first and the other running ones follow, so Aux precedes Main although
    // the plugin lists Main first. The feed gets no StopOutput; stop_video_feed deals with it.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "StopOutput NDI Aux", "StopOutput NDI Main",
                             "CallVendorRequest reset_video", "CallVendorRequest stop_video_feed", "SetVideoSettings",
                             "GetVideoSettings", "StartOutput NDI Aux", "StartOutput NDI Main"}));
    EXPECT_EQ(reports(), (Lines{"VideoSettings: 1920x1080 30"}));
}

TEST_F(VideoAndMonitoring, WithoutThePluginOBSsOwnOutputListDecides) {
    // A refused vendor request makes the handle ask GetOutputList instead.
    obs.on_vendor("korvane", "list_video_outputs", [](const Json&) { return FakeReply::refused(604, "no such vendor"); });
    // Builds OBS's own list with NDI Main always active; the argument only switches the file
    // output on or off.
    auto list = [](bool recording) {
        return Json{{"outputs",
                     Json::array({{{"outputName", "simple_file_output"}, {"outputKind", "ffmpeg_muxer"},
                                   {"outputActive", recording}, {"outputFlags", {{"OBS_OUTPUT_VIDEO", true}}}},
                                  {{"outputName", "NDI Main"}, {"outputKind", "ndi_output"}, {"outputActive", true},
                                   {"outputFlags", {{"OBS_OUTPUT_VIDEO", true}}}}})}};
    };
    obs.on("GetOutputList", [list](const Json&) { return FakeReply::ok(list(true)); });
    handle->set_video_settings({}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "GetOutputList"}));
    auto failed = events_of<obs::ui_event::VideoSwitchFailed>(seen);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].in_the_way, (std::vector<obs::ui_event::VideoOutput>{{"simple_file_output", "ffmpeg_muxer"}}));

    // Without the recording the change goes ahead with NDI paused.
    seen.clear();
    obs.clear_requests();
    obs.on("GetOutputList", [list](const Json&) { return FakeReply::ok(list(false)); });
    handle->set_video_settings({}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // The caller named no output. NDI Main is paused and resumed because the fallback list shows
    // it active, and the inactive file output no longer blocks.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "GetOutputList", "StopOutput NDI Main",
                             "CallVendorRequest reset_video", "CallVendorRequest stop_video_feed", "SetVideoSettings",
                             "GetVideoSettings", "StartOutput NDI Main"}));
}

TEST_F(VideoAndMonitoring, WhenNeitherListAnswersOBSItselfHasTheLastWord) {
    // A reply with "ok" false counts as no answer, and GetOutputList has no handler in this test,
    // so both sources fail.
    obs.on_vendor("korvane", "list_video_outputs", [](const Json&) { return FakeReply::ok({{"ok", false}}); });
    handle->set_video_settings({}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    // Without a list nothing is stopped and the change is simply tried, leaving a refusal to OBS.
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest list_video_outputs", "GetOutputList", "CallVendorRequest reset_video",
                             "CallVendorRequest stop_video_feed", "SetVideoSettings", "GetVideoSettings"}));
    EXPECT_EQ(reports(), (Lines{"VideoSettings: 1920x1080 30"}));
}

TEST(VideoOutputsReading, ThePluginsListAndOBSsOwn) {
    // In read, nullopt means the reply is no usable answer, while an empty list means it was
    // understood and nothing is in use.
    struct Case {
        const char* what;
        Json reply;
        std::optional<std::vector<obs::ui_event::VideoOutput>> read;
    };
    using Outs = std::vector<obs::ui_event::VideoOutput>;
    // "ok" must be the boolean true, after which missing or malformed outputs read as an empty
    // list. Of the five entries in the last case two remain: those without a text name and the
    // plugin's own feed are dropped, and a missing kind becomes an empty string.
    const std::vector<Case> plugin = {
        {"not ok", {{"ok", false}, {"outputs", Json::array()}}, std::nullopt},
        {"ok as a text", {{"ok", "true"}}, std::nullopt},
        {"no outputs member", {{"ok", true}}, Outs{}},
        {"outputs not a list", {{"ok", true}, {"outputs", "none"}}, Outs{}},
        {"names and kinds",
         {{"ok", true},
          {"outputs", Json::array({{{"name", "simple_stream"}, {"kind", "rtmp_output"}},
                                   {{"name", "no kind"}},
                                   {{"kind", "rtmp_output"}},
                                   {{"name", 7}, {"kind", "ndi_output"}},
                                   {{"name", "Preview feed"}, {"kind", "korvane_video_feed"}}})}},
         Outs{{"simple_stream", "rtmp_output"}, {"no kind", ""}}},
    };
    for (const auto& c : plugin) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(obs::video_outputs_of_plugin_reply(c.reply), c.read);
    }
    // A null flags argument leaves outputFlags out altogether, which is how the unknown-flags case
    // is made.
    auto output = [](const char* name, const char* kind, Json active, Json flags) {
        Json o = {{"outputName", name}, {"outputKind", kind}, {"outputActive", active}};
        if (!flags.is_null()) o["outputFlags"] = flags;
        return o;
    };
    // Stricter than the plugin's reply: here missing outputs give nullopt, not an empty list. An
    // entry counts when outputActive is the boolean true and its flags don't deny video, so
    // unknown flags count; of six entries two remain.
    const std::vector<Case> listed = {
        {"no outputs", Json::object(), std::nullopt},
        {"outputs not a list", {{"outputs", 1}}, std::nullopt},
        {"active video outputs only",
         {{"outputs", Json::array({output("simple_stream", "rtmp_output", true, {{"OBS_OUTPUT_VIDEO", true}}),
                                   output("simple_file_output", "ffmpeg_muxer", false, {{"OBS_OUTPUT_VIDEO", true}}),
                                   output("audio only", "ffmpeg_muxer", true, {{"OBS_OUTPUT_VIDEO", false}}),
                                   output("flags unknown", "virtualcam_output", true, nullptr),
                                   output("active as text", "rtmp_output", "true", nullptr),
                                   output("Program feed", "korvane_video_feed", true, nullptr)})}},
         Outs{{"simple_stream", "rtmp_output"}, {"flags unknown", "virtualcam_output"}}},
    };
    for (const auto& c : listed) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(obs::video_outputs_of_output_list(c.reply), c.read);
    }
}

TEST_F(VideoAndMonitoring, AnOutputThatDoesNotStartAgainIsNamedAndTheOthersStillStart) {
    // Refuses only the first of the two outputs, so the second request shows that one failure
    // doesn't end the restarting.
    obs.on("StartOutput", [](const Json& d) {
        if (d.value("outputName", "") == "NDI Main") return FakeReply::refused(600, "No such output.");
        return FakeReply::ok();
    });
    handle->set_video_settings({"NDI Main", "NDI Aux"}, 1920, 1080, 1920, 1080, 30, 1);
    collect();
    EXPECT_EQ(obs.requests_of("StartOutput").size(), 2u);
    auto errors = events_of<obs::ui_event::Error>(seen);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text,
              "Failed to resume 'NDI Main' after applying video settings: request \"StartOutput\" failed: 600 "
              "ResourceNotFound: No such output. — it may need restarting manually (OBS's Tools › NDI Output…).");
    // The change itself took effect, so the settings are reported as usual beside the error about
    // the output.
    EXPECT_EQ(events_of<obs::ui_event::VideoSettings>(seen).size(), 1u);
}

TEST_F(VideoAndMonitoring, TheChangeIsMarkedWhileItRuns) {
    // Holds the reply back so that the change is still under way when the flag is checked.
    obs.on("SetVideoSettings", [](const Json&) { return FakeReply::ok().after(400ms); });
    handle->set_video_settings({}, 1280, 720, 1280, 720, 30, 1);
    // Waits until the request has reached the server; checking the flag straight after the call
    // would not show that it stays set into the change.
    ASSERT_TRUE(obs.wait_for_requests(1, 5s, "SetVideoSettings"));
    EXPECT_TRUE(handle->video_switching()->load());
    collect();
    EXPECT_FALSE(handle->video_switching()->load());
}

TEST_F(VideoAndMonitoring, ReadingTheSettingsSetsTheCanvas) {
    {
        // Held only inside this block: the GetVideoSettings handler takes the same mutex and could
        // not answer while the test kept it.
        std::lock_guard lock(video->mutex);
        video->settings["baseWidth"] = 1080;
        video->settings["baseHeight"] = 1920;
    }
    handle->refresh_video_settings();
    collect();
    EXPECT_EQ(reports(), (Lines{"VideoSettings: 1080x1920 30"}));
    EXPECT_EQ(handle->canvas_size().width, 1080.0f);
    EXPECT_EQ(handle->canvas_size().height, 1920.0f);

    // A reply that can't be read changes nothing and says nothing.
    seen.clear();
    // Has one of the six numbers a reading needs, so the whole reply is rejected and the canvas
    // keeps 1080 instead of taking 640.
    obs.on("GetVideoSettings", [](const Json&) { return FakeReply::ok({{"baseWidth", 640}}); });
    handle->refresh_video_settings();
    collect();
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(handle->canvas_size().width, 1080.0f);
}

TEST_F(VideoAndMonitoring, WithoutAClientVideoAndMonitoringStaySilent) {
    // Empties the client slot of a handle that is otherwise set up, so each call below has nothing
    // to send through and must return without an event.
    handle->client_slot()->set(nullptr);
    handle->refresh_video_settings();
    handle->set_video_settings({"NDI Main"}, 1920, 1080, 1920, 1080, 30, 1);
    handle->set_monitoring_device(obs::ui_event::MonitoringDevice{"Speakers", "spk"});
    collect();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(obs.requests().empty());
}

TEST(VideoSettingsReading, SixWholeNumbersWithin32Bits) {
    // A rate such as 30000/1001, about 29.97 frames per second, is why numerator and denominator
    // are read as separate whole numbers.
    Json full = {{"fpsNumerator", 30000}, {"fpsDenominator", 1001}, {"baseWidth", 1920},
                 {"baseHeight", 1080},    {"outputWidth", 1280},    {"outputHeight", 720}};
    auto read = obs::read_video_settings(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fps_numerator, 30000u);
    EXPECT_EQ(read->fps_denominator, 1001u);
    EXPECT_EQ(read->output_height, 720u);
    // Each value breaks one rule: negative, fractional, text, and 4294967296, which is one more
    // than the largest unsigned 32-bit number.
    for (auto [key, value] : {std::pair<const char*, Json>{"baseWidth", -1}, {"outputHeight", 720.5},
                              {"fpsDenominator", "1"}, {"baseHeight", 4294967296LL}}) {
        // A fresh copy for each key, so exactly one field is wrong at a time.
        Json bad = full;
        bad[key] = value;
        EXPECT_FALSE(obs::read_video_settings(bad)) << key;
    }
    Json missing = full;
    missing.erase("outputWidth");
    EXPECT_FALSE(obs::read_video_settings(missing));
}

TEST_F(VideoAndMonitoring, AChosenDeviceIsKeptInTheProfileAndHandedToThePlugin) {
    // The middle entry has no id and is dropped when the list is read, so Headphones ends up at
    // index 1 of two devices.
    obs.on_vendor("korvane", "monitoring_device", [](const Json&) {
        return FakeReply::ok({{"ok", true},
                              {"devices", {{{"name", "Speakers"}, {"id", "spk"}},
                                           {{"name", "No id"}},
                                           {{"name", "Headphones"}, {"id", "hp"}}}},
                              {"current_name", "Headphones"},
                              {"current_id", "hp"}});
    });
    handle->set_monitoring_device(obs::ui_event::MonitoringDevice{"Headphones", "hp"});
    collect();
    // Both profile parameters are sent before the plugin is asked.
    EXPECT_EQ(sent(), (Lines{"SetProfileParameter MonitoringDeviceName", "SetProfileParameter MonitoringDeviceId",
                             "CallVendorRequest monitoring_device"}));
    auto requests = obs.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].data, (Json{{"parameterCategory", "Audio"}, {"parameterName", "MonitoringDeviceName"},
                                      {"parameterValue", "Headphones"}}));
    EXPECT_EQ(requests[1].data["parameterValue"], "hp");
    EXPECT_EQ(requests[2].data["requestData"], (Json{{"name", "Headphones"}, {"id", "hp"}}));
    // The plugin's reply gives two events, PluginAnswered first and then the device list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<obs::ui_event::PluginAnswered>(seen[0]));
    auto devices = events_of<obs::ui_event::MonitoringDevices>(seen);
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_EQ(devices[0].devices.size(), 2u);
    EXPECT_EQ(devices[0].devices[1].name, "Headphones");
    EXPECT_EQ(devices[0].current_id, "hp");
}

TEST_F(VideoAndMonitoring, AProfileThatRefusesTheDeviceStillAsksThePlugin) {
    // Both profile writes are refused, yet the plugin request must still follow.
    obs.on("SetProfileParameter", [](const Json&) { return FakeReply::refused(600, "No profile"); });
    obs.on_vendor("korvane", "monitoring_device", [](const Json&) { return FakeReply::ok({{"ok", false}}); });
    handle->set_monitoring_device(obs::ui_event::MonitoringDevice{"Speakers", "spk"});
    collect();
    EXPECT_EQ(obs.requests_of("CallVendorRequest").size(), 1u);
    EXPECT_TRUE(seen.empty());  // neither the refusal nor the plugin's "ok" false is reported
}

TEST_F(VideoAndMonitoring, WithoutADeviceOnlyThePluginIsAsked) {
    obs.on_vendor("korvane", "monitoring_device", [](const Json&) {
        return FakeReply::ok({{"ok", true}, {"devices", {{{"name", "Speakers"}, {"id", "spk"}}}}, {"current_name", "X"}});
    });
    // With nullopt nothing is written to the profile and the vendor request carries no
    // requestData, so it only asks for the list and the current device.
    handle->set_monitoring_device(std::nullopt);
    collect();
    EXPECT_EQ(sent(), (Lines{"CallVendorRequest monitoring_device"}));
    EXPECT_FALSE(obs.requests()[0].data.contains("requestData"));
    auto devices = events_of<obs::ui_event::MonitoringDevices>(seen);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].devices.size(), 1u);
    EXPECT_TRUE(devices[0].current_name.empty());  // a name without an id is no current device
    EXPECT_TRUE(devices[0].current_id.empty());
}

TEST(MonitoringDevicesReading, ADevicesValueThatIsNoListGivesAnEmptyList) {
    // The result is a plain value, not an optional as with the video settings, so a text in place
    // of the list gives an empty list rather than a failed reading.
    auto read = obs::read_monitoring_devices(Json{{"ok", true}, {"devices", "Speakers"}});
    EXPECT_TRUE(read.devices.empty());
    EXPECT_TRUE(read.current_id.empty());
}
