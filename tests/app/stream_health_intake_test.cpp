// Stream health in the running App: a stream that ends is recorded in the history file and read
// back by Quick Status and the Machine menu; the encode figure is measured over the statistics'
// window; the plugin's steadiness is taken in; an unreadable history is kept aside at start.
#include "app/onboarding/onboarding_desk.h"
#include "app/build/build_desk.h"
#include "fakes.h"
#include "app/going_live/going_live_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "intake_rig.h"
#include "status_history.h"

#include "app/desk_hooks/stream_health_state.h"
#include "app/onboarding/onboarding.h"
#include "app/onboarding/preflight_rules.h"
#include "platform/files.h"
#include "support/http_serving.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

using namespace app_test;
namespace ui_event = obs::ui_event;

// The history file of one test, in a folder of its own.
struct HealthFolder {
    // Declare this before the rig in a test. The App then finds the variable set when it is built,
    // and since locals are destroyed in reverse order, the App is gone before the variable is
    // cleared and the folder removed.
    test_support::TempDir dir;
    // The variable belongs to the whole process, so two of these must not be alive at once.
    HealthFolder() { ::setenv("KORVANE_STREAM_HEALTH_DIR", dir.path().c_str(), 1); }
    ~HealthFolder() { ::unsetenv("KORVANE_STREAM_HEALTH_DIR"); }
    std::filesystem::path file() const { return dir.path() / "stream-health.json"; }
};

// One statistics reply as OBS reports it. The frame counts are running totals, so a test makes a
// loss by raising them from sample to sample.
nlohmann::json stats(std::uint32_t render_skipped, std::uint32_t render_total, std::uint32_t output_skipped = 0,
                     std::uint32_t output_total = 0) {
    return {{"cpuUsage", 33.6},
            {"activeFps", 29.97},
            {"averageFrameRenderTime", 5.0},
            {"availableDiskSpace", 100000.0},
            {"renderSkippedFrames", render_skipped},
            {"renderTotalFrames", render_total},
            {"outputSkippedFrames", output_skipped},
            {"outputTotalFrames", output_total}};
}

// Gives the row as its icon and detail in one text, or "absent" when Quick Status has no such row,
// so a missing row fails with a readable message.
std::string stream_settings_row(App& app) {
    for (const auto& r : app.onboarding_desk().quick_status_checks())
        if (r.title == "Stream settings vs. this machine")
            return std::string(app::check_icon(r.state)) + " " + app::check_detail(r.state);
    return "absent";
}

}  // namespace

// Follows one stream from its settings to the saved file and back. The picture size, frame rate
// and bitrate are reported before the stream starts and end up in its record.
TEST(StreamHealthIntake, AFinishedStreamIsRecordedAndQuickStatusReadsItBack) {
    HealthFolder folder;
    IntakeRig rig;
    rig.report(ui_event::VideoSettings{30, 1, 1920, 1080, 1920, 1080});
    rig.report(ui_event::StreamQuality{{{"ok", true}, {"sampled", true}, {"score", 90}, {"configured_video_kbps", 6000},
                                        {"configured_audio_kbps", 160}, {"encoder", "x264"}}});
    rig.report(ui_event::StreamStatus{.active = true});
    // 30 s of samples, 6 % of the frames lost rendering.
    for (std::uint32_t i = 0; i <= 15; ++i) {
        // 16 samples two seconds apart span 30 seconds. Each adds 6 skipped frames to 100 rendered
        // ones, so the loss is 6% throughout.
        rig.clock += std::chrono::seconds(2);
        rig.report(ui_event::ObsStatsSample{stats(i * 6, i * 100)});
    }
    // The end of the stream is what writes the record, so the status line is read straight after
    // it.
    rig.report(ui_event::StreamStatus{.active = false});
    const auto& said = rig.app->status().history.back();
    EXPECT_FALSE(said.is_error) << said.text;
    EXPECT_EQ(said.text, "Stream health recorded for next time (" + folder.file().string() + ").");

    // Loaded afresh from the folder, so this checks what reached the disk and not the App's own
    // copy.
    const auto history = stream_health::SessionHistory::load();
    ASSERT_EQ(history.sessions.size(), 1u);
    const auto& s = history.sessions[0];
    EXPECT_NEAR(s.worst_render_pct, 6.0, 1e-9);
    EXPECT_EQ(s.video_kbps, 6000u);
    EXPECT_EQ(s.width, 1920u);
    EXPECT_DOUBLE_EQ(s.fps, 30);
    EXPECT_NEAR(s.peak_cpu, 33.6, 1e-9);

    // Before the next show the coming stream is judged against it.
    const auto row = stream_settings_row(*rig.app);
    EXPECT_TRUE(row.starts_with("⚠ This computer may fall behind — Earlier today at these settings, the GPU fell behind, "
                                "losing 6.0% of frames.")) << row;
}

// A loss early in the window must still weigh on later figures, although the samples after it are
// clean.
TEST(StreamHealthIntake, TheEncodeFigureIsMeasuredOverTheWholeWindow) {
    HealthFolder folder;
    IntakeRig rig;
    rig.report(ui_event::StreamStatus{.active = true});
    rig.report(ui_event::ObsStatsSample{stats(0, 0, 0, 0)});
    rig.clock += std::chrono::seconds(2);
    rig.report(ui_event::ObsStatsSample{stats(0, 60, 6, 60)});  // 10 % lost in the encoder
    // The skipped count stays at 6 while the total climbs by 60 a sample to 300, which makes 6 of
    // 300, or 2%, over the window.
    for (std::uint32_t i = 2; i <= 5; ++i) {
        rig.clock += std::chrono::seconds(2);
        rig.report(ui_event::ObsStatsSample{stats(0, i * 60, 6, i * 60)});
    }
    // Between the last two samples nothing was lost; over the window 2 % were: 60, not 100.
    const auto& figures = rig.app->going_live_desk().stream_watch().stage_figures;
    // These two are ASSERTs because the figure is dereferenced next.
    ASSERT_FALSE(figures.empty());
    ASSERT_TRUE(figures.back().encode);
    EXPECT_NEAR(*figures.back().encode, 60.0, 1e-9);
    // Readings and stage figures must stay the same length.
    EXPECT_EQ(rig.app->going_live_desk().health().stats.readings.size(), figures.size());
}

TEST(StreamHealthIntake, ThePluginsSteadinessAndBitratesAreTakenIn) {
    HealthFolder folder;
    IntakeRig rig;
    rig.report(ui_event::StreamQuality{{{"ok", true}, {"sampled", true}, {"score", 79}, {"jitter_pct", 12},
                                        {"stalls", 2}, {"buckets", 20}, {"congestion_peak_pct", 40},
                                        {"configured_video_kbps", 4500}, {"configured_audio_kbps", "loud"}}});
    // A reference, so the checks after the second report see the new state.
    const auto& h = rig.app->going_live_desk().health();
    EXPECT_EQ(h.steadiness.state, app::SteadinessReading::State::Measured);
    EXPECT_EQ(h.steadiness.score, 79);
    EXPECT_EQ(h.steadiness.stalls, 2u);
    EXPECT_EQ(rig.app->going_live_desk().stream_setup().video_kbps, 4500u);
    // "loud" isn't a number, so the audio bitrate stays at 0 and the rest of the reading is still
    // taken in.
    EXPECT_EQ(rig.app->going_live_desk().stream_setup().audio_kbps, 0u);
    // A known bitrate is never overwritten by a later reading; an unsampled reading is "not streaming".
    rig.report(ui_event::StreamQuality{{{"ok", true}, {"sampled", false}, {"configured_video_kbps", 8000}}});
    EXPECT_EQ(rig.app->going_live_desk().stream_setup().video_kbps, 4500u);
    EXPECT_EQ(h.steadiness.state, app::SteadinessReading::State::NotStreaming);
    // The measured 79 doesn't linger: with nothing sampled the score goes back to 100.
    EXPECT_EQ(h.steadiness.score, 100);
}

TEST(StreamHealthIntake, AnUnreadableHistoryIsKeptAsideAtStart) {
    HealthFolder folder;
    // Broken JSON, written before the rig because the history is read while the App starts.
    ASSERT_TRUE(files::write_private(folder.file(), "{\"sessions\": [oops"));
    IntakeRig rig;
    EXPECT_TRUE(rig.app->going_live_desk().health().history.sessions.empty());
    // The kept file's name has an ending the test can't predict, so the folder is searched by
    // prefix. The text must match byte for byte, as the point is to lose nothing.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.dir.path()))
        kept |= entry.path().filename().string().starts_with("stream-health.json.unreadable-") &&
                *files::read(entry.path()) == "{\"sessions\": [oops";
    EXPECT_TRUE(kept);
    // The start may leave other status lines too, so the whole history is searched and not just
    // its last entry.
    bool told = false;
    for (const auto& said : rig.app->status().history)
        told |= said.is_error && said.text.starts_with("The stream health history couldn't be read; it was kept as "
                                                       "stream-health.json.unreadable-");
    EXPECT_TRUE(told);
}

// Two local ports stand in for the internet: one that refuses, given in the settings, and one that
// listens, given to the App's services. A "No Internet" dot then proves which of them was asked.
TEST(StreamHealthIntake, TheStatusBarShowsInBothModesAndFollowsTheReachabilityProbe) {
    HealthFolder folder;
    // Nothing listens on the probe's only target: the first check says not reachable.
    std::string closed;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then tells which.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t length = sizeof at;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
        ::close(fd);  // bound, never listened, closed: nothing takes a connection there
        // The port is in network byte order and has to be turned round before it is printed.
        closed = "127.0.0.1:" + std::to_string(ntohs(at.sin_port));
    }
    Headless ui;
    // The settings' target wins over the one the App was built with, which would answer.
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in open_at{};
    open_at.sin_family = AF_INET;
    open_at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&open_at), sizeof open_at), 0);
    // Listening is enough: the system completes connections up to the backlog without an accept
    // call.
    ASSERT_EQ(::listen(listening, 8), 0);
    socklen_t open_length = sizeof open_at;
    ::getsockname(listening, reinterpret_cast<sockaddr*>(&open_at), &open_length);
    const std::string answering = "127.0.0.1:" + std::to_string(ntohs(open_at.sin_port));
    auto settings = settings::AppSettings::record_default();
    settings.reachability_targets = std::vector<std::string>{closed};
    Rig rig(settings, {}, std::nullopt, [&](app::Services& s) { s.reachability_targets = {answering}; });
    ui.frame(*rig.app);
    rig.connect_now();
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("● OBS Connected", "indicator"));
    // The probe answers in its own time, so frames are run for up to 6 seconds. The value is
    // optional, and an empty one also differs from false, so the loop waits through "not known
    // yet" as well.
    for (int i = 0; i < 300 && rig.app->going_live_desk().health().internet_reachable != false; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ui.frame(*rig.app);
    }
    // One more frame, so that the bar is drawn with the answer just taken in.
    ui.frame(*rig.app);
    const auto* offline = ui.drawn.find("● No Internet", "indicator");
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->value, "bad red");
    rig.app->build().set_build_mode(true);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("● OBS Connected", "indicator")) << "Build mode";
    EXPECT_TRUE(ui.drawn.find("● No Internet", "indicator"));
    ::close(listening);
}

// Runs a real upload over HTTP to a server in this process, driven through the Preflight window's
// own button.
TEST(StreamHealthIntake, TestUploadMeasuresAgainstTheEndpointItIsGiven) {
    HealthFolder folder;
    httplib::Server sink;
    sink.Post("/__up", [](const httplib::Request&, httplib::Response& response) { response.set_content("{}", "application/json"); });
    // Any free port, so that test runs side by side don't collide; the URL in the settings is
    // built from it.
    const int port = sink.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving = test_support::serve_in_background(sink);
    Headless ui;
    auto settings = settings::AppSettings::record_default();
    settings.local_network_asked = true;
    settings.upload_test_url = "http://127.0.0.1:" + std::to_string(port) + "/__up";
    Rig rig(settings);
    ui.frame(*rig.app);
    rig.connect_now();
    rig.app->main_windows_desk().open_preflight();
    rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::Streaming);
    ui.frame(*rig.app);
    // The names in the braces are the buttons pressed in that frame.
    ui.frame(*rig.app, {"Test upload"});
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Testing upload…", "button"));
    // The button is disabled while a test runs, so a second one can't be started over it.
    EXPECT_FALSE(ui.drawn.find("Testing upload…", "button")->enabled);
    // Waits up to 30 seconds, and keeps running frames meanwhile so that the App can take in the
    // result.
    for (int i = 0; i < 1500 && rig.app->onboarding_desk().upload_test().running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ui.frame(*rig.app);
    }
    // Stop and join come before the ASSERT below. A failed ASSERT returns at once, and destroying
    // a thread that is still joinable ends the whole process.
    sink.stop();
    serving.join();
    const auto& test = rig.app->onboarding_desk().upload_test();
    ASSERT_TRUE(test.measurement) << test.error.value_or("");
    EXPECT_GT(test.measurement->first, 0);
    // One press, one upload.
    EXPECT_EQ(test.started, 1u);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Test upload", "button"));
}

// A stream at tonight's settings that fell behind: Quick Status's advice card says what to
// change, and "Don't count this stream" leaves it out of the comparisons and the file.
TEST(StreamHealthIntake, TheMachineCardAdvisesAndLeavesAStreamOut) {
    // The bad stream is written to the file first, in a block of its own, and the App then finds
    // it as history when it starts.
    HealthFolder folder;
    {
        stream_health::SessionHistory earlier;
        stream_health::SessionRecord fell_behind;
        fell_behind.ended = 1'700'000'000;
        fell_behind.worst_render_pct = 6;
        // Size and rate are the same as in the video settings reported below, 1080p at 60 fps;
        // this is what makes the old stream comparable with the coming one.
        fell_behind.width = 1920;
        fell_behind.height = 1080;
        fell_behind.fps = 60;
        ASSERT_TRUE(earlier.record(fell_behind));
    }
    Headless ui;
    auto settings = settings::AppSettings::record_default();
    settings.local_network_asked = true;
    Rig rig(settings);
    ui.frame(*rig.app);
    rig.connect_now();
    // This rig has no report helper, so the event is queued on the fake connection and the
    // following frames take it in.
    rig.obs->news.push_back(app::obs_news::Event{obs::UiEvent{ui_event::VideoSettings{60, 1, 1920, 1080, 1920, 1080}}});
    rig.app->main_windows_desk().open_preflight();
    rig.app->onboarding_desk().turn_preflight_to(app::PreflightTab::QuickStatus);
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(stream_settings_row(*rig.app).starts_with("⚠ This computer may fall behind")) << stream_settings_row(*rig.app);
    // The advice follows from the settings: 60 fps can drop to 30, and 1080p to 720p.
    EXPECT_TRUE(ui.drawn.has("WHAT WOULD HELP"));
    EXPECT_TRUE(ui.drawn.find("Drop to 30 fps", "button"));
    EXPECT_TRUE(ui.drawn.find("Send 720p instead of 1080p", "button"));
    const auto* leave_out = ui.drawn.find("Don't count this stream", "button");
    ASSERT_TRUE(leave_out);
    EXPECT_EQ(leave_out->hover, "A test, a one-off, or a cause you have since fixed: leave this stream out of Preflight. "
                                "Machine ▾ can count it again.");

    ui.frame(*rig.app, {"Don't count this stream"});
    EXPECT_EQ(rig.app->status().history.back().text,
              "Left that stream out of Preflight's comparisons. Machine ▾ can count it again.");
    // Read back from the file, since the choice has to survive a restart. The record itself stays
    // and is only marked.
    EXPECT_TRUE(stream_health::SessionHistory::load().sessions.at(0).set_aside) << "saved";
    // The card was drawn in the frame of the press, so its absence can only be checked in a new
    // one.
    ui.frame(*rig.app);
    EXPECT_FALSE(ui.drawn.find("Don't count this stream", "button"));
    EXPECT_FALSE(ui.drawn.find("Drop to 30 fps", "button"));
    EXPECT_FALSE(ui.drawn.has("WHAT WOULD HELP"));
    // The only recorded stream no longer counts, so nothing speaks against these settings and the
    // row turns to a tick.
    EXPECT_TRUE(stream_settings_row(*rig.app).starts_with("✓")) << stream_settings_row(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(ui.drawn.find("Machine ▾", "button"));
}

TEST(StreamHealthIntake, AnInternetCheckTargetThatIsNotAnAddressIsNamed) {
    HealthFolder folder;
    auto settings = settings::AppSettings::record_default();
    // One entry holding two targets, split at the comma. The first is well formed, yet one bad
    // target switches the whole check off, and the message names only that one.
    settings.reachability_targets = std::vector<std::string>{"127.0.0.1:1,example.org:443"};
    Rig rig(settings);
    bool told = false;
    for (const auto& said : rig.app->status().history)
        told |= said.is_error && said.text == "The internet check is off: its target 'example.org:443' is not an IPv4 "
                                              "address with a port (A.B.C.D:PORT).";
    EXPECT_TRUE(told);
    // Empty, not false: "never checked" must not read as "no internet".
    EXPECT_EQ(rig.app->going_live_desk().health().internet_reachable, std::nullopt) << "no check ran";
    EXPECT_TRUE(rig.app->going_live_desk().health().internet_check_off);
}

// With the internet check switched off (no targets) the bar says so, never a green dot.
TEST(StreamHealthIntake, TheInternetDotIsNotGreenWithTheCheckSwitchedOff) {
    HealthFolder folder;
    auto settings = settings::AppSettings::record_default();
    // An empty list, which is a choice to check nothing, as opposed to a setting that was never
    // made.
    settings.reachability_targets = std::vector<std::string>{};
    Rig rig(settings);
    Headless ui;
    rig.connect_now();
    ui.frame(*rig.app);
    ui.frame(*rig.app);
    EXPECT_TRUE(rig.app->going_live_desk().health().internet_check_off);
    const auto* dot = ui.drawn.find("○ Internet not checked", "indicator");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->value, "muted grey");
    // Looks for the green dot's text as well, so that it isn't drawn beside the grey one.
    EXPECT_FALSE(ui.drawn.find("● Internet", "indicator"));
}

// OBS rendering anywhere between 9 and 30 frames a second: Preflight gives one verdict on it for
// as long as that goes on, not a new one every few seconds.
TEST(StreamHealthIntake, ARateThatSwingsGivesOneSettledVerdict) {
    // Feeds a swinging frame rate and notes the verdict after each sample. The first sample, at
    // 30, passes; the drop to 9 fails, and the verdict must then hold through every return to 30.
    HealthFolder folder;
    IntakeRig rig;
    rig.report(ui_event::VideoSettings{30, 1, 1920, 1080, 1920, 1080});
    auto performance = [&] {
        for (const auto& r : rig.app->onboarding_desk().quick_status_checks())
            if (r.title == "OBS render performance") return std::string(app::check_icon(r.state));
        return std::string("absent");
    };
    std::vector<std::string> verdicts;
    const double rates[] = {30, 9, 24, 30, 14, 28, 20, 9.5, 30, 26, 12, 29};
    for (double fps : rates) {
        // Only the frame rate changes; the counters stay at 0, so no lost frames can sway the
        // verdict.
        auto sample = stats(0, 0);
        sample["activeFps"] = fps;
        // Two seconds a step, as the verdict depends on how long a rate lasts and not only on its
        // latest value.
        rig.clock += std::chrono::seconds(2);
        rig.report(ui_event::ObsStatsSample{sample});
        verdicts.push_back(performance());
    }
    EXPECT_EQ(verdicts.front(), "✓");
    // 12 rates give 12 verdicts: the first is the tick, the other 11 must all be the cross, also
    // where the sample itself was back at 30 or 28.
    EXPECT_EQ(std::vector<std::string>(verdicts.begin() + 1, verdicts.end()), std::vector<std::string>(11, "✗"))
        << "the verdict changed with each sample";
    // Half a minute at full rate settles it back.
    for (int i = 0; i < 16; ++i) {
        // 16 samples at 29.97 fps, the helper's own rate, cover 32 seconds, long enough for the
        // slow ones to stop counting.
        rig.clock += std::chrono::seconds(2);
        rig.report(ui_event::ObsStatsSample{stats(0, 0)});
    }
    EXPECT_EQ(performance(), "✓");
}
