// The event pump's intake of OBS's stills, video settings and monitoring devices, and the
// microphone each camera keeps in the settings: real encoded pictures, the real settings file.
// The stills of shots made in OBS wait for Korvane's scene jobs (a show opening makes its shots
// in many), against a scripted obs-websocket server.
#include "intake_rig.h"
#include "scripted_obs.h"
#include "support/picture_data.h"
#include "app/build/build_desk.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/show/edited_copies.h"

#include "app/build/side_requests.h"

#include "obs/obs_handle.h"
#include "obs/scene_job.h"
#include "obs/still_decoding.h"
#include "obs/video_settings.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

std::vector<std::pair<std::string, bool>> statuses(const App& app) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& entry : app.status().history) out.emplace_back(entry.text, entry.is_error);
    return out;
}

bool said(const App& app, const std::string& text, bool error) {
    auto all = statuses(app);
    return std::find(all.begin(), all.end(), std::pair{text, error}) != all.end();
}

void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// A width × height picture of one RGBA colour, encoded as OBS would hand it back.
std::vector<std::uint8_t> encoded(int width, int height, std::array<std::uint8_t, 4> rgba, bool jpeg = false) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    std::vector<std::uint8_t> out;
    if (jpeg) stbi_write_jpg_to_func(append_bytes, &out, width, height, 4, pixels.data(), 95);
    else stbi_write_png_to_func(append_bytes, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// The still as OBS's connection hands it to the App: decoded, or nothing at all when the bytes
// are no picture.
void report_still(IntakeRig& rig, std::string input, std::vector<std::uint8_t> bytes) {
    if (auto still = obs::source_still_of(std::move(input), false, std::move(bytes))) rig.report(std::move(*still));
}

// ---- stills ---------------------------------------------------------------------------------

TEST(SourceStills, AStillOfAnInputBecomesItsPictureAndANewerOneReplacesIt) {
    IntakeRig rig;
    auto& stills = rig.app->show().input_stills();
    report_still(rig, "cam-input", encoded(160, 90, {200, 10, 20, 255}));
    auto first = stills.find("cam-input");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 160u);
    EXPECT_EQ(first->height, 90u);
    ASSERT_EQ(first->rgba.size(), 160u * 90u * 4u);
    EXPECT_EQ((std::vector<std::uint8_t>(first->rgba.begin(), first->rgba.begin() + 4)),
              (std::vector<std::uint8_t>{200, 10, 20, 255}));

    // A JPEG still (a camera's) decodes too; the picture handed out before stays whole.
    // The same pixels again keep the picture there was, so nothing drawn of it is uploaded anew.
    report_still(rig, "cam-input", encoded(160, 90, {200, 10, 20, 255}));
    EXPECT_EQ(stills.find("cam-input"), first);

    report_still(rig, "cam-input", encoded(64, 48, {0, 0, 255, 255}, true));
    auto second = stills.find("cam-input");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 64u);
    EXPECT_LT(second->rgba[0], 20);
    EXPECT_GT(second->rgba[2], 235);
    EXPECT_EQ(first->width, 160u);
    EXPECT_EQ(stills.size(), 1u);
}

TEST(SourceStills, BlankOrBrokenStillsKeepThePictureThereWasButALowerThirdsBlankBandIsKept) {
    IntakeRig rig;
    auto& show = rig.app->show();
    auto band = app::Shot::make("Name band", show::SourceType::LowerThird, "");
    band.refresh_input_names();
    ASSERT_FALSE(band.background_input_name.empty());
    show.add_shot(0, band);

    const auto clear = encoded(32, 8, {255, 255, 255, 0});
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::uint8_t> bytes;
        bool replaced;
    };
    const std::vector<Case> cases{
        {"a fully transparent still of an ordinary input", "plain", clear, false},
        {"bytes that are no picture", "plain", {0x89, 'P', 'N', 'G', 1, 2, 3}, false},
        {"an empty still", "plain", {}, false},
        {"one visible pixel is enough", "plain", [] {
             std::vector<std::uint8_t> pixels(8 * 8 * 4, 0);
             pixels[4 * 27 + 3] = 1;
             std::vector<std::uint8_t> out;
             stbi_write_png_to_func(append_bytes, &out, 8, 8, 4, pixels.data(), 8 * 4);
             return out;
         }(), true},
        {"the lower third's own input, blank", band.input_name, clear, true},
        {"the lower third's band input, blank", band.background_input_name, clear, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show.take_still(c.input, obs::StillPicture{2, 2, std::vector<std::uint8_t>(16, 7)});
        report_still(rig, c.input, c.bytes);
        auto now_held = show.input_stills().find(c.input);
        ASSERT_TRUE(now_held);
        EXPECT_EQ(now_held->width != 2, c.replaced);
    }
}

// ---- the microphone each camera keeps ---------------------------------------------------------

app::Shot camera_shot(const std::string& device, std::optional<std::string> mic) {
    auto shot = app::Shot::make("Front", show::SourceType::Camera, device);
    shot.mic_device = std::move(mic);
    return shot;
}

obs::ui_event::ShotCreated created_event(const app::Shot& shot) {
    obs::ui_event::ShotCreated created;
    created.shot = shot.id.bytes;
    created.item_a = 71;
    created.item_b = 72;
    return created;
}

TEST(CameraMics, TheSettingsPairingsReachTheShowAndPairNewCameraShots) {
    settings::AppSettings saved;
    saved.camera_mics = {{"/dev/video0", "alsa_input.usb"}, {"/dev/video2", std::nullopt}};
    IntakeRig rig(saved);
    auto& show = rig.app->show();
    EXPECT_EQ(show.camera_microphones(), saved.camera_mics);

    // The microphones OBS lists include one named after each camera; the remembered choice
    // (a microphone, or none) wins over the name.
    obs::ui_event::DeviceList microphones;
    microphones.role = static_cast<std::uint8_t>(obs::InputRole::Microphone);
    microphones.devices = {{"Cam 2", nlohmann::json("alsa_input.cam2")},
                           {"Front", nlohmann::json("alsa_input.front")},
                           {"USB", nlohmann::json("alsa_input.usb")}};
    rig.report(microphones);
    struct Case {
        std::string device;
        std::string name;
        std::optional<std::string> expected;
    };
    for (const auto& c : std::vector<Case>{{"/dev/video0", "Cam 0", "alsa_input.usb"},
                                           {"/dev/video2", "Cam 2", std::nullopt},
                                           {"/dev/video4", "Front", "alsa_input.front"}}) {
        SCOPED_TRACE(c.device);
        app::ShotDraft draft;
        draft.shot = camera_shot(c.device, std::nullopt);
        draft.shot.name = c.name;
        draft.row = 0;
        show.start_draft(draft);
        show.commit_draft_shot();
        EXPECT_EQ(show.layers[0].shots.back().mic_device, c.expected);
    }
}

TEST(CameraMics, AShotMadeWithAMicrophoneTeachesItsCameraOnlyTheFirstTime) {
    settings::AppSettings saved;
    saved.camera_mics = {{"/dev/video2", std::nullopt}};
    IntakeRig rig(saved);
    auto& show = rig.app->show();
    struct Case {
        const char* what;
        app::Shot shot;
        std::optional<std::string> remembered;  // what the file then holds for the device
        bool has_entry;
    };
    const std::vector<Case> cases{
        {"a new camera with a microphone is remembered", camera_shot("/dev/video0", "mic-a"), "mic-a", true},
        {"a second shot with another microphone leaves the first", camera_shot("/dev/video0", "mic-b"), "mic-a", true},
        {"a camera kept without a microphone stays so", camera_shot("/dev/video2", "mic-c"), std::nullopt, true},
        {"a camera shot without a microphone teaches nothing", camera_shot("/dev/video4", std::nullopt), std::nullopt,
         false},
        {"another kind with the same fields teaches nothing",
         [] {
             auto shot = camera_shot("/dev/video6", "mic-d");
             shot.source_type = show::SourceType::Video;
             return shot;
         }(),
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show.add_shot(0, c.shot);
        rig.report(created_event(c.shot));
        EXPECT_EQ(show.layers[0].shots.back().item_a, 71) << "staging still takes the shot's items";
        const auto in_file = rig.settings_file.load().camera_mics;
        ASSERT_EQ(in_file.contains(c.shot.source_ref), c.has_entry);
        ASSERT_EQ(show.camera_microphones().contains(c.shot.source_ref), c.has_entry);
        if (!c.has_entry) continue;
        EXPECT_EQ(in_file.at(c.shot.source_ref), c.remembered);
        EXPECT_EQ(show.camera_microphones().at(c.shot.source_ref), c.remembered);
        EXPECT_EQ(rig.app->settings().camera_mics.at(c.shot.source_ref), c.remembered);
    }
}

TEST(CameraMics, RememberingAPlaceSharesItsMicrophoneAndKeepsItOrNone) {
    IntakeRig rig;
    auto& show = rig.app->show();
    auto first = camera_shot("/dev/video0", "mic-a");
    auto second = camera_shot("/dev/video0", std::nullopt);
    second.input_name = first.input_name;
    second.shares_input = first.shares_input = true;
    app::edit_layer_copy(show, 0, [&](app::Layer& layer_copy) { layer_copy.shots = {first, second}; });
    // The Source tab's "remember" as the frame carries it out.
    const auto remember = [&](std::size_t row, std::size_t index) {
        rig.app->build().ask_camera_mic_remember(app::RowShot{row, index});
        rig.app->build().carry_out_side_requests();
    };

    remember(0, 0);
    EXPECT_EQ(show.layers[0].shots[1].mic_device, "mic-a");
    EXPECT_EQ(rig.settings_file.load().camera_mics.at("/dev/video0"), "mic-a");

    app::edit_shot_copy(show, 0, 0, [&](app::Shot& shot_copy) { shot_copy.mic_device.reset(); });
    remember(0, 0);
    EXPECT_EQ(show.layers[0].shots[1].mic_device, std::nullopt);
    ASSERT_TRUE(rig.settings_file.load().camera_mics.contains("/dev/video0"));
    EXPECT_EQ(rig.settings_file.load().camera_mics.at("/dev/video0"), std::nullopt);
    EXPECT_EQ(show.camera_microphones().at("/dev/video0"), std::nullopt);

    remember(0, 9);  // a place that holds nothing
    remember(7, 0);
    EXPECT_EQ(rig.settings_file.load().camera_mics.size(), 1u);
}

// ---- OBS's video -------------------------------------------------------------------------------

app::VideoSettings video(std::uint32_t w, std::uint32_t h, std::uint32_t num = 30, std::uint32_t den = 1) {
    return app::VideoSettings{num, den, w, h, w, h};
}

TEST(VideoSettings, DescribedWithWholeFramesOrTwoDecimals) {
    EXPECT_EQ(app::describe_video(video(1920, 1080)), "1920×1080, 30 fps");
    EXPECT_EQ(app::describe_video(video(1280, 720, 30000, 1001)), "1280×720, 29.97 fps");
    EXPECT_EQ(app::describe_video(video(1280, 720, 24000, 1001)), "1280×720, 23.98 fps");
    EXPECT_EQ(app::describe_video(video(1080, 1920, 60, 0)), "1080×1920, 60 fps");
    EXPECT_EQ(app::describe_video(video(640, 360, 120000, 2001)), "640×360, 59.97 fps");
}

TEST(VideoSettings, EveryReportIsKeptAndOnlyAnExactMatchEndsTheChangeUnderWay) {
    IntakeRig rig;
    auto& facts = rig.app->obs_connection_desk().obs_facts();
    rig.report(video(1920, 1080));
    ASSERT_TRUE(facts.video_settings && facts.reported_video_settings);
    EXPECT_TRUE(obs::video_settings_match(*facts.video_settings, video(1920, 1080)));

    rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{std::nullopt, rig.clock, video(1280, 720, 30000, 1001)});
    struct Case {
        const char* what;
        app::VideoSettings reported;
    };
    const std::vector<Case> differing{
        {"the frame-rate denominator differs", video(1280, 720, 30000, 1000)},
        {"the numerator differs", video(1280, 720, 30, 1001)},
        {"the output size differs", [] {
             auto v = video(1280, 720, 30000, 1001);
             v.output_width = 640;
             return v;
         }()},
        {"the base size differs", [] {
             auto v = video(1280, 720, 30000, 1001);
             v.base_height = 721;
             return v;
         }()},
    };
    for (const auto& c : differing) {
        SCOPED_TRACE(c.what);
        rig.report(c.reported);
        EXPECT_TRUE(facts.pending_video_switch);
        EXPECT_TRUE(obs::video_settings_match(*facts.reported_video_settings, c.reported));
    }
    const auto before = statuses(*rig.app).size();
    rig.report(video(1280, 720, 30000, 1001));
    EXPECT_FALSE(facts.pending_video_switch);
    EXPECT_FALSE(facts.video_switch_error);
    EXPECT_EQ(statuses(*rig.app).size(), before) << "the operator's own change was announced when it was asked for";
}

TEST(VideoSettings, ARefusedChangeIsReportedOnceAndKeptAsTheReason) {
    IntakeRig rig;
    auto& facts = rig.app->obs_connection_desk().obs_facts();
    rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{std::nullopt, rig.clock, video(1280, 720)});
    rig.report(obs::ui_event::VideoSwitchFailed{"Set video settings failed: busy"});
    EXPECT_FALSE(facts.pending_video_switch);
    EXPECT_EQ(facts.video_switch_error, "Set video settings failed: busy");
    EXPECT_TRUE(said(*rig.app, "OBS didn't change to 1280×720, 30 fps.", true));

    // A later refusal without a change under way only keeps its reason.
    const auto before = statuses(*rig.app).size();
    rig.report(obs::ui_event::VideoSwitchFailed{"OBS kept 1920×1080: its video was still in use. Try again."});
    EXPECT_EQ(facts.video_switch_error, "OBS kept 1920×1080: its video was still in use. Try again.");
    EXPECT_EQ(statuses(*rig.app).size(), before);
}

TEST(VideoSettings, AChangeForAShowEndsWithItsOwnWords) {
    IntakeRig rig;
    auto& facts = rig.app->obs_connection_desk().obs_facts();
    rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{"/shows/late.korvane", rig.clock, video(1080, 1920)});
    rig.report(video(1080, 1920));
    EXPECT_TRUE(said(*rig.app, "Switched OBS to 1080×1920, 30 fps for this show.", false));

    rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{"/shows/late.korvane", rig.clock, video(1920, 1080)});
    rig.report(obs::ui_event::VideoSwitchFailed{"Set video settings failed: busy"});
    EXPECT_FALSE(facts.pending_video_switch);
    EXPECT_TRUE(said(*rig.app, "OBS didn't switch to this show's 1920×1080, 30 fps.", true));
}

TEST(VideoSettings, OBSHasTenSecondsToAnswer) {
    IntakeRig rig;
    auto& facts = rig.app->obs_connection_desk().obs_facts();
    rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{std::nullopt, rig.clock, video(1280, 720)});
    rig.clock += 10s;
    rig.ui.frame(*rig.app);
    EXPECT_TRUE(facts.pending_video_switch) << "exactly ten seconds is still in time";
    rig.clock += 1ms;
    rig.ui.frame(*rig.app);
    EXPECT_FALSE(facts.pending_video_switch);
    EXPECT_EQ(facts.video_switch_error, "no answer from OBS");
    EXPECT_TRUE(said(*rig.app, "OBS didn't change to 1280×720, 30 fps.", true));

    // An earlier reason is not replaced by the time limit's.
    rig.report(obs::ui_event::VideoSwitchFailed{"Set video settings failed: busy"});
    rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{std::nullopt, rig.clock, video(1280, 720)});
    rig.clock += 11s;
    rig.ui.frame(*rig.app);
    EXPECT_FALSE(facts.pending_video_switch);
    EXPECT_EQ(facts.video_switch_error, "Set video settings failed: busy");

    // A late answer after the limit changes nothing more than the settings.
    const auto before = statuses(*rig.app).size();
    rig.report(video(1280, 720));
    EXPECT_EQ(statuses(*rig.app).size(), before);
}

// However a change of OBS's video ends, the monitors come back as they were before it: shown or
// hidden by the operator.
TEST(VideoSettings, EveryEndOfAChangePutsTheMonitorsBackAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void(IntakeRig&)> end;
    };
    const std::vector<Case> endings{
        {"OBS took it", [](IntakeRig& rig) { rig.report(video(1280, 720)); }},
        {"OBS refused it", [](IntakeRig& rig) { rig.report(obs::ui_event::VideoSwitchFailed{"Set video settings failed: busy"}); }},
        {"an output OBS runs was in the way",
         [](IntakeRig& rig) {
             rig.report(obs::ui_event::VideoSwitchFailed{"busy", {{"adv_stream", "rtmp_output"}}});
         }},
        {"no answer in ten seconds",
         [](IntakeRig& rig) {
             rig.clock += 11s;
             rig.ui.frame(*rig.app);
         }},
    };
    for (const auto& c : endings)
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (shown ? ", monitors shown" : ", monitors hidden"));
            IntakeRig rig;
            auto& facts = rig.app->obs_connection_desk().obs_facts();
            const auto& monitors_shown = rig.app->main_windows_desk().windows().monitors_shown;
            rig.app->main_windows_desk().hide_monitors();  // hidden while the change runs
            rig.app->obs_connection_desk().await_video_switch(app::PendingVideoSwitch{std::nullopt, rig.clock, video(1280, 720), shown});
            c.end(rig);
            EXPECT_FALSE(facts.pending_video_switch);
            EXPECT_EQ(monitors_shown, shown);
        }
}

// ---- monitoring devices -----------------------------------------------------------------------

TEST(MonitoringDevices, TheListWithoutPageSinksAndCurrentDeviceAreKeptAndTheRetryEndsOnceOBSUsesTheChoice) {
    struct Case {
        const char* what;
        std::optional<std::string> chosen;  // the setting "monitor_speaker_device"
        std::string current_name;           // empty: OBS named no current device
        bool retry_kept;
    };
    const std::vector<Case> cases{
        {"OBS uses the chosen device", "Headphones", "Headphones", false},
        {"OBS uses another device", "Headphones", "Speakers", true},
        {"OBS named no current device", "Headphones", "", false},
        {"nothing is chosen", std::nullopt, "Speakers", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings::AppSettings saved;
        saved.monitor_speaker_device = c.chosen;
        IntakeRig rig(saved);
        auto& facts = rig.app->obs_connection_desk().obs_facts();
        // A retry is due first where a device is chosen: OBS used another one.
        obs::ui_event::MonitoringDevices earlier;
        earlier.devices = {{"Speakers", "alsa.speakers"}, {"Headphones", "alsa.phones"}};
        earlier.current_name = "Speakers";
        earlier.current_id = "alsa.speakers";
        rig.report(earlier);
        ASSERT_EQ(facts.monitoring_device_retry_at.has_value(), c.chosen.has_value());
        obs::ui_event::MonitoringDevices reported;
        // The pages' own sinks and their monitors, and an output's monitor (an input), are no
        // speakers: the list leaves them out.
        reported.devices = {{"Speakers", "alsa.speakers"},
                            {"Monitor of korvane-page-4242-1", "korvane-page-4242-1.monitor"},
                            {"korvane-page-4242-2", "korvane-page-4242-2"},
                            {"Monitor of Null Output", "auto_null.monitor"},
                            {"Headphones", "alsa.phones"}};
        reported.current_name = c.current_name;
        if (!c.current_name.empty()) reported.current_id = "alsa." + c.current_name;
        rig.report(reported);

        ASSERT_EQ(facts.monitoring_devices.size(), 2u);
        EXPECT_EQ(facts.monitoring_devices[1].name, "Headphones");
        EXPECT_EQ(facts.monitoring_devices[1].id, "alsa.phones");
        EXPECT_EQ(facts.monitoring_device_current.has_value(), !c.current_name.empty());
        if (facts.monitoring_device_current) {
            EXPECT_EQ(facts.monitoring_device_current->name, c.current_name);
            EXPECT_EQ(facts.monitoring_device_current->id, "alsa." + c.current_name);
        }
        EXPECT_EQ(facts.monitoring_device_retry_at.has_value(), c.retry_kept);
    }
}

// ---- the stills of shots made while scene jobs run ------------------------------------------
// No still is asked for while the jobs run, neither a made shot's nor the periodic round of every
// input; once the jobs are done (or the stills have waited a minute) they follow, a few at a time.

namespace held_stills {

using test_support::FakeReply;
using Json = nlohmann::json;

constexpr std::size_t shot_count = 12;

struct StillsRig : ScriptedAppRig {
    // Each still is answered late, so the ones in flight together can be counted.
    std::shared_ptr<std::atomic<bool>> job_may_end = std::make_shared<std::atomic<bool>>(false);

    StillsRig() {
        isolate_logs();
        server.on("GetSourceScreenshot", [](const Json&) {
            return FakeReply::ok({{"imageData", "data:image/png;base64,"}}).after(150ms);
        });
        start();
    }

    // A scene job that runs until the test lets it end, as a long chunk of shots does.
    void hold_scene_jobs() {
        job_may_end->store(false);
        obs->handle()->queue_scene_job({[flag = job_may_end]() -> boost::asio::awaitable<void> {
                                            boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
                                            while (!flag->load()) {
                                                timer.expires_after(5ms);
                                                co_await timer.async_wait(boost::asio::use_awaitable);
                                            }
                                        },
                                        std::chrono::minutes(1)});
    }

    // Shots as the open makes them: each reported made by OBS.
    void shots_made() {
        std::vector<app::Layer> rows(1);
        rows[0].name = "Boxes";
        for (std::size_t i = 0; i < shot_count; ++i)
            rows[0].shots.push_back(app::Shot::make("Box " + std::to_string(i + 1), show::SourceType::Image, ""));
        made(rows);
    }
    // The rows in the show, each shot reported made by OBS.
    void made(const std::vector<app::Layer>& rows) {
        app->show().set_layers(rows);
        obs::ItemId item = 100;
        for (const auto& shot : rows[0].shots) {
            obs::ui_event::ShotCreated created;
            created.shot = shot.id.bytes;
            created.item_a = ++item;
            created.item_b = ++item;
            obs->injected.push_back(created);
        }
    }

    std::size_t stills_asked() const { return server.requests_of("GetSourceScreenshot").size(); }

    // Frames for a while of real time (the still tasks run on the handle's own threads).
    void frames_for(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) ui.frames_until(*app, [] { return false; }, 20ms);
    }
};

TEST(ShotStills, WaitForTheSceneJobsThenComeAFewAtATime) {
    StillsRig rig;
    rig.hold_scene_jobs();
    rig.shots_made();
    rig.ui.frame(*rig.app);
    ASSERT_TRUE(rig.app->show().layers[0].shots[0].item_a);

    // Due, and past the periodic round's 3 s too, while the job runs: nothing is asked.
    rig.clock += 400ms;
    rig.frames_for(300ms);
    rig.clock += 4s;
    rig.frames_for(300ms);
    EXPECT_EQ(rig.stills_asked(), 0u) << "stills asked for while the scene jobs ran";

    rig.job_may_end->store(true);
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] { return rig.stills_asked() >= shot_count; }, 10s))
        << rig.stills_asked() << " stills";
    // Each input once from the made shots' task; the round (asked for once the jobs ended) may
    // add a second of each, never more.
    auto requests = rig.server.requests_of("GetSourceScreenshot");
    EXPECT_LE(requests.size(), 2 * shot_count);
    // A few at a time: four of the made shots' task and four of the round, then the ninth only
    // once the first were answered.
    std::sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    EXPECT_GE(requests[8].at - requests[0].at, 100ms) << "more than eight stills in flight";
}

TEST(ShotStills, AreAskedForAnywayOnceHeldAMinute) {
    StillsRig rig;
    rig.hold_scene_jobs();
    rig.shots_made();
    rig.ui.frame(*rig.app);
    rig.clock += 400ms;
    rig.frames_for(200ms);
    EXPECT_EQ(rig.stills_asked(), 0u);
    rig.clock += 60s;
    EXPECT_TRUE(rig.ui.frames_until(*rig.app, [&] { return rig.stills_asked() >= shot_count; }, 10s))
        << rig.stills_asked() << " stills while the job still ran";
    rig.job_may_end->store(true);
}

// The periodic round asks again only for pictures that change by themselves: a colour or a title,
// once its still is in, waits for its next change, while a video's is asked every round.
TEST(ShotStills, TheRoundLeavesOutFixedPicturesOnceTheirStillsAreIn) {
    StillsRig rig;
    const auto picture = test_support::image_data("image/png", encoded(16, 9, {20, 40, 200, 255}));
    rig.server.on("GetSourceScreenshot", [picture](const Json&) { return FakeReply::ok({{"imageData", picture}}); });
    std::vector<app::Layer> rows(1);
    rows[0].name = "Mixed";
    auto colour = app::Shot::make("Colour", show::SourceType::Image, "");
    colour.image_mode = show::ImageMode::SolidColor;
    auto title = app::Shot::make("Title", show::SourceType::Title, "Words");
    auto video = app::Shot::make("Clip", show::SourceType::Video, "/media/clip.mp4");
    auto gif = app::Shot::make("Loop", show::SourceType::Image, "/media/loop.GIF");
    rows[0].shots = {colour, title, video, gif};
    rig.made(rows);
    auto asked_of = [&](const app::Shot& shot) {
        const auto requests = rig.server.requests_of("GetSourceScreenshot");
        return std::count_if(requests.begin(), requests.end(),
                             [&](const auto& r) { return r.data.is_object() && r.data.value("sourceName", "") == shot.input_name; });
    };
    auto held = [&] {
        return std::all_of(rows[0].shots.begin(), rows[0].shots.end(),
                           [&](const app::Shot& shot) { return rig.app->show().input_stills().find(shot.input_name); });
    };
    rig.ui.frame(*rig.app);
    rig.clock += 400ms;
    ASSERT_TRUE(rig.ui.frames_until(*rig.app, held, 10s)) << "the made shots' stills did not all come";
    const auto colour_before = asked_of(colour), title_before = asked_of(title);
    const auto video_before = asked_of(video), gif_before = asked_of(gif);
    // Rounds every 3 s of the App's clock, a round still running when the next is due skipped.
    for (int round = 0; round < 3; ++round) {
        const auto video_now = asked_of(video);
        ASSERT_TRUE(rig.ui.frames_until(*rig.app, [&] {
            if (asked_of(video) > video_now) return true;
            rig.clock += 100ms;
            return false;
        }, 10s)) << "no round asked for the video's still";
    }
    EXPECT_EQ(asked_of(colour), colour_before) << "the colour's still asked again";
    EXPECT_EQ(asked_of(title), title_before) << "the title's still asked again";
    EXPECT_GE(asked_of(gif), gif_before + 3) << "an animated picture's still is not asked every round";
}

}  // namespace held_stills

}  // namespace
