// Which running outputs keep OBS's video from changing, and how the App says so: the rule over a
// list of outputs, the outputs this run knows of, OBS's own list read when the change is asked
// for (on a scripted obs-websocket server), and the operator's size and frame-rate choice.
#include "fakes.h"
#include "app/going_live/going_live_desk.h"
#include "app/show_files/show_file_desk.h"
#include "app/desk_hooks/main_windows_state.h"
#include "show_format/show_format.h"
#include "headless.h"
#include "intake_rig.h"
#include "scripted_obs.h"

#include "app/desk_hooks/obs_outputs.h"
#include "destinations/platforms.h"
#include "support/build_paths.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

using namespace app_test;
using namespace test_support;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

using Outputs = std::vector<app::VideoOutput>;
using Names = std::vector<std::string>;

// Looks through the whole history for the exact text with the same error flag, so a message still
// counts after later ones have followed it.
bool status_said(const App& app, const std::string& text, bool error) {
    for (const auto& entry : app.status().history)
        if (entry.text == text && entry.is_error == error) return true;
    return false;
}

// For failure messages. An empty history gives an empty string, as back() on an empty container is
// undefined.
std::string last_status(const App& app) {
    return app.status().history.empty() ? std::string() : app.status().history.back().text;
}

// Canvas and output get the same size, so nothing is scaled. The frame rate is a fraction, here
// fps over 1.
app::VideoSettings canvas_video(std::uint32_t width, std::uint32_t height, std::uint32_t fps = 30) {
    return app::VideoSettings{fps, 1, width, height, width, height};
}

// OBS's stream and recording as the connection notes them on their way to the App.
void obs_outputs(IntakeRig& rig, bool streaming, bool recording) {
    // Only queued here; the frame that follows lets the App take it, so the outputs are known when
    // this returns.
    rig.obs->news.push_back(app::obs_news::Outputs{streaming, recording});
    rig.ui.frame(*rig.app);
}

// The same values as canvas_video in another order: sizes first, the rate's fraction last.
show_format::ShowVideo show_video(std::uint32_t width, std::uint32_t height) {
    return show_format::ShowVideo{width, height, width, height, 30, 1};
}

// Start Stream to two sites with their keys read: the first goes out on OBS's own stream, the
// second as a site output on its encoders once OBS reports its stream up. Told to the desk as the
// event pump tells it, without a frame: the frame's keyring pass would read the sites' keys from
// this computer's keyring. The site output's id.
std::string stream_with_a_site_output(IntakeRig& rig, const std::string& site_name) {
    auto first = destinations::new_destination(show::StreamPlatform::Custom);
    first.name = "Main";
    first.server = "rtmp://127.0.0.1/live";
    auto site = destinations::new_destination(show::StreamPlatform::Custom);
    site.name = site_name;
    site.server = "rtmp://127.0.0.2/live";
    // Both destinations go into the settings first, because the calls below name them by id alone.
    rig.app->edit_settings().destinations = {first, site};
    auto& live = rig.app->going_live_desk();
    live.take_show_destinations({first.id, site.id});
    live.start_stream_with_keys({{destinations::key_name(first.id, false), std::optional<std::string>("main-key")},
                                 {destinations::key_name(site.id, false), std::optional<std::string>("site-key")}});
    // The site output waits for the stream, so this event must follow the start; without it there
    // would be no entry to read below.
    obs::UiEvent up = obs::ui_event::StreamStatus{.active = true};
    (void)live.take_going_live_event(up);
    // at() throws when no site output came up, which ends the test here instead of handing on a
    // wrong id.
    return live.going_live().site_outputs.at(0).id;
}

}  // namespace

// ---- the rule ---------------------------------------------------------------------------------

TEST(OutputsAtAVideoSwitch, EveryOutputButNDIIsInTheWayByItsShownNameInListOrder) {
    // running is the input. blocking and ndi are the two lists it splits into, and text is the
    // sentence made from blocking, std::nullopt when nothing blocks.
    struct Case {
        const char* what;
        Outputs running;
        Names blocking;
        Names ndi;
        std::optional<std::string> text;
    };
    // The kind decides what is NDI; the name decides how the rest is shown. For the NDI,
    // simple_stream and Replay Buffer row, the first goes to ndi by its kind, and the others
    // become "stream" and "replay buffer", joined by "and". Names shown alike merge, so two
    // streams leave one entry.
    const std::vector<Case> cases = {
        {"nothing runs", {}, {}, {}, std::nullopt},
        {"only NDI", {{"NDI Main Output", "ndi_output"}, {"NDI Preview Output", "ndi_output"}}, {},
         {"NDI Main Output", "NDI Preview Output"}, std::nullopt},
        {"the stream, then the recording",
         {{"simple_stream", "rtmp_output"}, {"simple_file_output", "ffmpeg_muxer"}},
         {"stream", "recording"}, {}, "stop the stream and the recording first"},
        {"the recording first when it comes first",
         {{"adv_file_output", "ffmpeg_muxer"}, {"adv_stream", "rtmp_output"}},
         {"recording", "stream"}, {}, "stop the recording and the stream first"},
        {"the replay buffer", {{"Replay Buffer", "replay_buffer"}}, {"replay buffer"}, {},
         "stop the replay buffer first"},
        {"the virtual camera", {{"virtualcam_output", "virtualcam_output"}}, {"virtual camera"}, {},
         "stop the virtual camera first"},
        {"a name in capitals", {{"ISO RECORD Cam 1", "ffmpeg_muxer"}}, {"recording"}, {}, "stop the recording first"},
        {"\"record\" before \"stream\"", {{"record_stream", "rtmp_output"}}, {"recording"}, {},
         "stop the recording first"},
        {"another output reads as it is", {{"portrait output", ""}}, {"portrait output"}, {},
         "stop the portrait output first"},
        {"NDI among others", {{"NDI Main", "ndi_output"}, {"simple_stream", "rtmp_output"}, {"Replay Buffer", "replay_buffer"}},
         {"stream", "replay buffer"}, {"NDI Main"}, "stop the stream and the replay buffer first"},
        {"two streams are one thing to stop", {{"simple_stream", "rtmp_output"}, {"site stream", "rtmp_output"}},
         {"stream"}, {}, "stop the stream first"},
        {"an NDI name of another kind is in the way", {{"NDI Main", "ffmpeg_output"}}, {"NDI Main"}, {},
         "stop the NDI Main first"},
    };
    for (const auto& c : cases) {
        // Names the row in each failure message, since every row runs through the same three
        // checks.
        SCOPED_TRACE(c.what);
        const auto split = app::outputs_at_switch(c.running);
        EXPECT_EQ(split.blocking_names, c.blocking);
        EXPECT_EQ(split.ndi_outputs, c.ndi);
        EXPECT_EQ(app::stop_outputs_first(split.blocking_names), c.text);
    }
}

// ---- the outputs this run knows of ------------------------------------------------------------

TEST(VideoSwitchOnTheApp, EachOutputThisRunKnowsOfRefusesTheSwitchBeforeOBSIsAsked) {
    // start brings the output up on a fresh App; refusal is the exact error the desk must then
    // return.
    struct Case {
        const char* what;
        std::function<void(IntakeRig&)> start;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"OBS's stream", [](IntakeRig& r) { obs_outputs(r, true, false); }, "stop the stream first"},
        {"OBS's recording", [](IntakeRig& r) { obs_outputs(r, false, true); }, "stop the recording first"},
        {"the stream and a recording", [](IntakeRig& r) { obs_outputs(r, true, true); },
         "stop the stream and the recording first"},
        {"the replay buffer", [](IntakeRig& r) { r.report(obs::ui_event::OutputsPolled{.replay_buffer_active = true}); },
         "stop the replay buffer first"},
        {"the portrait output", [](IntakeRig& r) { r.report(obs::ui_event::PluginOutputStarted{"portrait", std::nullopt}); },
         "stop the portrait output first"},
        {"a site output", [](IntakeRig& r) { (void)stream_with_a_site_output(r, "Twitch"); },
         "stop the site output to Twitch first"},
        {"a destination test",
         [](IntakeRig& r) {
             // A destination test counts as an output of its own, although neither OBS's stream
             // nor its recording has been reported here.
             auto site = destinations::new_destination(show::StreamPlatform::Custom);
             site.name = "Local";
             site.server = "rtmp://127.0.0.1/live";
             r.app->edit_settings().destinations = {site};
             // The key is handed over directly, so the test doesn't depend on a keyring.
             r.app->going_live_desk().start_destination_test_with_keys(
                 site.id, {{destinations::key_name(site.id, false), std::optional<std::string>("test-key")}});
         },
         "stop the destination test first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row: an output left from the row before would add its name to the
        // refusal.
        IntakeRig rig;
        c.start(rig);
        auto& app = *rig.app;
        auto switched = app.show_file_desk().switch_obs_video(show_video(1280, 720), std::nullopt);
        ASSERT_FALSE(switched);
        // The desk returns the bare reason. The lead-in the operator sees, such as "Can't open
        // this … show:", is added around it elsewhere.
        EXPECT_EQ(switched.error(), c.refusal);
        // No switch is pending, so the refusal came before one was begun.
        EXPECT_FALSE(app.obs_connection_desk().obs_facts().pending_video_switch);
    }

    // A site output that failed to start is not running.
    IntakeRig rig;
    // Starts from the same state that refuses the switch in the table above; only the failure
    // reported next makes the difference.
    const auto site = stream_with_a_site_output(rig, "Twitch");
    // The second value is the error. The portrait row passes std::nullopt there for an output that
    // did start.
    obs::UiEvent refused = obs::ui_event::PluginOutputStarted{site, "refused"};
    (void)rig.app->going_live_desk().take_going_live_event(refused);
    // The failed output keeps its entry and carries the error, so being in the list is not enough
    // to count as running.
    ASSERT_EQ(rig.app->going_live_desk().going_live().site_outputs.at(0).error, "refused");
    EXPECT_EQ(rig.app->show_file_desk().switch_obs_video(show_video(1280, 720), std::nullopt).error(), "OBS isn't connected")
        << "past the outputs, to the fake's missing handle";
}

TEST(VideoSwitchOnTheApp, OpeningAShowWithOtherVideoWhileStreamingNamesWhatToStop) {
    test_support::TempDir root;
    IntakeRig rig;
    auto& app = *rig.app;
    // OBS has to differ from the 1280×720 show for opening it to need a switch at all.
    rig.report(canvas_video(1920, 1080));
    obs_outputs(rig, true, true);
    const auto file = root.path() / "Demo.json";
    test_support::write_file(file, test_support::read_file(std::filesystem::path(test_support::test_data_dir()) /
                                                           "show_format/fixtures/demo.json"));
    app.show_file_desk().open_show_checked(file);
    EXPECT_TRUE(status_said(app, "Can't open this 1280×720, 30 fps show: stop the stream and the recording first.", true))
        << last_status(app);
    // A refused show is not left half open: no show name is set.
    EXPECT_FALSE(app.show_file_desk().show_name());
}

// ---- OBS's own list, read when the change is asked for ------------------------------------------

namespace {

// OBS as the scripted server keeps it; shared with its handlers, which may still answer while
// the rig goes.
struct ScriptedVideo {
    // Guards running and settings, which the test changes while the server's handlers read them.
    std::mutex mutex;
    Json running = Json::array();  // the plugin's "outputs"
    // The starting video, 1920×1080 at 30/1 without scaling. The tests below count on these values
    // when they check what a choice keeps.
    Json settings = {{"fpsNumerator", 30},  {"fpsDenominator", 1},   {"baseWidth", 1920},
                     {"baseHeight", 1080},  {"outputWidth", 1920},   {"outputHeight", 1080}};
};

// A real App connected to a scripted OBS that remembers the video it is given, so a switch can run
// through to its end.
struct SwitchRig : ScriptedAppRig {
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();

    SwitchRig() {
        isolate_logs();
        // Each handler holds its own shared_ptr, and the list is read at every request, so a call
        // to runs() shows in the next answer.
        server.on_vendor("korvane", "list_video_outputs", [v = video](const Json&) {
            std::lock_guard lock(v->mutex);
            return FakeReply::ok({{"ok", true}, {"outputs", v->running}});
        });
        server.on_vendor("korvane", "stop_video_feed", [](const Json&) { return FakeReply::ok({{"ok", true}}); });
        server.on("GetVideoSettings", [v = video](const Json&) {
            std::lock_guard lock(v->mutex);
            return FakeReply::ok(v->settings);
        });
        // Merges only the keys that were sent and keeps the rest. GetVideoSettings then reports
        // the new values, and that matching report is what ends a switch.
        server.on("SetVideoSettings", [v = video](const Json& d) {
            std::lock_guard lock(v->mutex);
            v->settings.update(d);
            return FakeReply::ok();
        });
        // These are only acknowledged and leave running as it is; the tests look at which requests
        // came, not at their effect.
        for (const char* ok : {"StopOutput", "StartOutput"}) server.on(ok, [](const Json&) { return FakeReply::ok(); });
        // The handlers are all in place before the start, so the App's first requests already get
        // these answers.
        start();
        // Waits for OBS's video, because a choice made before it is known is turned down without
        // asking OBS.
        frames_until([&] { return app->obs_connection_desk().obs_facts().video_settings.has_value(); });
    }
    void runs(Json outputs) {
        std::lock_guard lock(video->mutex);
        video->running = std::move(outputs);
    }
    // Draws first and tests afterwards, so done sees the state after a frame. 300 rounds with 10
    // ms between them give a switch at least three seconds.
    bool frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 300; ++i) {
            ui.frame(*app);
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Tells only that no switch is pending, which is also so when none was begun or one was
    // refused. Ask for the switch first, and check its outcome separately.
    bool switch_ended() {
        return frames_until([&] { return !app->obs_connection_desk().obs_facts().pending_video_switch; });
    }
    // The outputs named in requests of one type, in the order they came. A request without a name
    // gives an empty string, so it would still show in a comparison.
    std::vector<std::string> sent(const std::string& type) const {
        std::vector<std::string> out;
        for (const auto& r : server.requests_of(type)) out.push_back(r.data.value("outputName", ""));
        return out;
    }
};

}  // namespace

TEST(VideoSwitchOnScriptedObs, WithOnlyNDIRunningTheSwitchGoesAheadAndPausesThem) {
    SwitchRig rig;
    ASSERT_TRUE(rig.app->obs_connection_desk().obs_facts().video_settings);
    // Set before the choice, because the list is read when the change is asked for.
    rig.runs(Json::array({{{"name", "NDI Main Output"}, {"kind", "ndi_output"}}}));
    rig.app->show_file_desk().ask_obs_for_video(app::OutputSizeChoice{1280, 720});
    // Said as soon as the choice is made, before any frame has run, so it tells that OBS was asked
    // and not that it has changed.
    EXPECT_TRUE(status_said(*rig.app, "Asked OBS for 1280x720 at 30 fps.", false)) << last_status(*rig.app);
    ASSERT_TRUE(rig.switch_ended());
    EXPECT_EQ(rig.server.requests_of("SetVideoSettings").size(), 1u);
    EXPECT_EQ(rig.sent("StopOutput"), Names{"NDI Main Output"});
    // The switch ends on OBS's matching report; the paused outputs are started after it.
    EXPECT_TRUE(test_support::eventually([&] { return rig.sent("StartOutput") == Names{"NDI Main Output"}; },
                                         std::chrono::seconds(20)))
        << "started again: " << rig.sent("StartOutput").size();
    EXPECT_EQ(rig.app->obs_connection_desk().obs_facts().video_settings->output_width, 1280u);
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_facts().video_switch_error);
}

TEST(VideoSwitchOnScriptedObs, AnOutputOnlyOBSKnowsOfRefusesTheSwitchWithNothingStopped) {
    SwitchRig rig;
    // NDI stands first beside an output that blocks. Pausing outputs while still going through the
    // list would stop it before the refusal.
    rig.runs(Json::array({{{"name", "NDI Main Output"}, {"kind", "ndi_output"}},
                          {{"name", "Replay Buffer"}, {"kind", "replay_buffer"}}}));
    rig.app->show_file_desk().ask_obs_for_video(app::FrameRateChoice{25, 1});
    // This switch ends through the refusal and not through a matching report, so the status line
    // and the requests have to show what happened.
    ASSERT_TRUE(rig.switch_ended());
    EXPECT_TRUE(status_said(*rig.app, "Couldn't change OBS's video: stop the replay buffer first.", true))
        << last_status(*rig.app);
    EXPECT_TRUE(rig.server.requests_of("SetVideoSettings").empty());
    EXPECT_TRUE(rig.server.requests_of("StopOutput").empty());
    // The output list is itself asked for by a vendor request, so these can't be expected to be
    // empty; each one's type is checked instead.
    for (const auto& r : rig.server.requests_of("CallVendorRequest"))
        EXPECT_NE(r.data.value("requestType", ""), "stop_video_feed") << "the feeds stay";
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_facts().video_switch_error) << "OBS refused nothing";

    // For a show the operator hears it in the show's words, and the show stays closed.
    test_support::TempDir root;
    const auto file = root.path() / "Demo.json";
    test_support::write_file(file, test_support::read_file(std::filesystem::path(test_support::test_data_dir()) /
                                                           "show_format/fixtures/demo.json"));
    // The replay buffer is still in the scripted list, so the show meets the same obstacle as the
    // frame rate did.
    rig.app->show_file_desk().open_show_checked(file);
    // The App knows of no running output itself, so the switch is announced first; the refusal
    // follows once OBS's list has been read.
    EXPECT_TRUE(status_said(*rig.app, "Switching OBS to 1280×720, 30 fps for this show…", false));
    ASSERT_TRUE(rig.switch_ended());
    EXPECT_TRUE(status_said(*rig.app, "Can't open this 1280×720, 30 fps show: stop the replay buffer first.", true))
        << last_status(*rig.app);
    EXPECT_FALSE(rig.app->show_file_desk().show_name());
}

// ---- the operator's choice ----------------------------------------------------------------------

TEST(AskObsForVideo, ANewOutputSizeOrFrameRateKeepsTheOtherValues) {
    SwitchRig rig;
    // 30000/1001 is about 29.97. The status line shows 30, while the switch keeps the exact
    // fraction, as the checks below show.
    rig.app->show_file_desk().ask_obs_for_video(app::FrameRateChoice{30000, 1001});
    EXPECT_TRUE(status_said(*rig.app, "Asked OBS for 1920x1080 at 30 fps.", false)) << "29.97 rounds to whole frames";
    ASSERT_TRUE(rig.app->obs_connection_desk().obs_facts().pending_video_switch);
    // A copy, since the pending switch is gone once it ends.
    const auto target = rig.app->obs_connection_desk().obs_facts().pending_video_switch->target;
    EXPECT_EQ(target.fps_numerator, 30000u);
    EXPECT_EQ(target.fps_denominator, 1001u);
    // The choice named only a rate, so the sizes are filled in from what OBS reported.
    EXPECT_EQ(target.base_width, 1920u);
    EXPECT_EQ(target.output_height, 1080u);

    // A second choice while OBS still switches is refused with what it waits for.
    rig.app->show_file_desk().ask_obs_for_video(app::OutputSizeChoice{960, 540});
    EXPECT_TRUE(status_said(*rig.app, "Couldn't change OBS's video: OBS is still switching to 1920×1080, 29.97 fps.", true))
        << last_status(*rig.app);
    ASSERT_TRUE(rig.switch_ended());
    // One request in all: the second choice was dropped, not queued for later.
    EXPECT_EQ(rig.server.requests_of("SetVideoSettings").size(), 1u);
}

// Two hurdles in turn: without OBS's video there is nothing to fill the other values from, and
// once it is known a running output still refuses.
TEST(AskObsForVideo, BeforeOBSsVideoIsReadNothingIsAsked) {
    IntakeRig rig;
    rig.app->show_file_desk().ask_obs_for_video(app::FrameRateChoice{25, 1});
    EXPECT_TRUE(status_said(*rig.app, "Couldn't read OBS's current video settings, so nothing was changed.", true));
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_facts().pending_video_switch);
    rig.report(canvas_video(1920, 1080));
    obs_outputs(rig, true, false);
    rig.app->show_file_desk().ask_obs_for_video(app::FrameRateChoice{25, 1});
    EXPECT_TRUE(status_said(*rig.app, "Couldn't change OBS's video: stop the stream first.", true)) << last_status(*rig.app);
}

TEST(AskObsForVideo, TheWindowOffersTheCanvassSizesAndTheStandardRatesWithOBSsOwnChosen) {
    SwitchRig rig;
    auto& ui = rig.ui;
    // One press for each frame, as the second button has to be on screen before it can be pressed;
    // the third frame draws the opened window.
    ui.frame(*rig.app, {"Monitors"});
    ui.frame(*rig.app, {"🎞 OBS video…"});
    ui.frame(*rig.app);
    ASSERT_TRUE(ui.drawn.find("🎞 OBS video", "window"));
    EXPECT_TRUE(ui.drawn.has("Canvas 1920×1080"));
    const auto choices = ui.drawn.labels("choice");
    // The sizes match the canvas divided by 1, 1.25, 1.5 and so on up to 3, with each side cut
    // down to an even number. At 1.75, 1920 gives 1097.1 and 1080 gives 617.1, shown as 1096×616.
    // The rates follow from high to low.
    const Names expected = {"1920×1080 (no scaling)", "1536×864", "1280×720", "1096×616", "960×540", "852×480",
                            "768×432", "698×392", "640×360", "60 fps", "59.94 fps", "50 fps", "48 fps", "30 fps",
                            "29.97 fps", "25 fps", "24 fps", "23.976 fps", "20 fps"};
    EXPECT_EQ(choices, expected);
    EXPECT_TRUE(ui.drawn.find("1920×1080 (no scaling)", "choice")->selected);
    EXPECT_TRUE(ui.drawn.find("30 fps", "choice")->selected);
    EXPECT_FALSE(ui.drawn.find("25 fps", "choice")->selected);

    // Choosing what OBS has asks nothing; another size is asked for.
    ui.frame(*rig.app, {"30 fps"});
    // Checked right after the press, before another frame could end a switch begun by mistake.
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_facts().pending_video_switch);
    ui.frame(*rig.app, {"1280×720"});
    EXPECT_TRUE(status_said(*rig.app, "Asked OBS for 1280x720 at 30 fps.", false)) << last_status(*rig.app);
    ASSERT_TRUE(rig.switch_ended());
    // Drawn once more, so the selection is read from a frame that began after the switch had
    // ended.
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("1280×720", "choice")->selected);
}

// ---- a new show --------------------------------------------------------------------------------

TEST(NewShowVideo, ANewShowAsksOBSForItsViewAtOBSsFrameRateUnlessItKeepsTheLiveShow) {
    SwitchRig rig;
    test_support::TempDir bulk;
    // Shows are saved below this folder, so the test writes into a temporary one and can load the
    // file from there.
    rig.app->edit_settings().bulk_media_folder = bulk.path().string();
    // Moves OBS off its starting 30 fps. Otherwise a new show that kept OBS's rate would look the
    // same as one that brought 30 of its own.
    rig.app->show_file_desk().ask_obs_for_video(app::FrameRateChoice{25, 1});
    ASSERT_TRUE(rig.switch_ended());
    ASSERT_EQ(rig.app->obs_connection_desk().obs_facts().video_settings->fps_numerator, 25u);
    // Counted after the first switch, so the checks below look only at what the shows add.
    const auto asked_before = rig.server.requests_of("SetVideoSettings").size();

    auto form = app::ShowForm{};
    form.name = "Tall";
    form.portrait = true;
    form.unscheduled = true;
    rig.app->show_file_desk().save_or_create_show(form);
    EXPECT_TRUE(status_said(*rig.app, "Created show \"Tall\"", false)) << last_status(*rig.app);
    ASSERT_TRUE(rig.switch_ended());
    const auto asked = rig.server.requests_of("SetVideoSettings");
    ASSERT_EQ(asked.size(), asked_before + 1) << "a fresh show brings its own video";
    const auto& sent = asked.back().data;
    // Portrait turns the canvas to 1080×1920. A missing key reads as 0 and fails the comparison.
    EXPECT_EQ(sent.value("baseWidth", 0), 1080);
    EXPECT_EQ(sent.value("baseHeight", 0), 1920);
    EXPECT_EQ(sent.value("fpsNumerator", 0), 25) << "OBS's own frame rate is kept";
    // Read back from the file, to show that the rate went into the saved show as well as to OBS.
    const auto record = show_format::load(bulk.path() / "Shows" / "Tall.json");
    ASSERT_TRUE(record) << record.error();
    // Both views and its portrait part may be absent, so they are checked before the rate is read
    // through them.
    ASSERT_TRUE(record->views && record->views->portrait);
    EXPECT_EQ(record->views->portrait->fps_numerator, 25u);

    // Saving the live show under a name keeps OBS as it is.
    form.name = "Kept";
    // The form is used again, so the fields that made a new portrait show are turned round here;
    // save_mode makes this a save of the live show.
    form.start_empty = false;
    form.save_mode = true;
    form.portrait = false;
    rig.app->show_file_desk().save_or_create_show(form);
    EXPECT_TRUE(status_said(*rig.app, "Saved “Kept” (0 shots)", false)) << last_status(*rig.app);
    EXPECT_FALSE(rig.app->obs_connection_desk().obs_facts().pending_video_switch);
    // The same count as after "Tall": the save sent no video to OBS, though the form no longer
    // asks for portrait.
    EXPECT_EQ(rig.server.requests_of("SetVideoSettings").size(), asked_before + 1);
}
