// What OBS reports of itself reaches the App through the real event pump: a still of a shot's
// input becomes its picture, OBS's video settings are read on connecting, and its reports end a
// change of them that the App waits for, whether OBS took it or refused it; the Preflight's
// Video tab applies an edit and its Recording tab writes OBS's recording quality.
#include "app/onboarding/onboarding_desk.h"
#include "app_on_obs.h"
#include "app/main_windows/main_windows_desk.h"
#include "app/onboarding/onboarding.h"
#include "app/show/shot_pictures.h"
#include "obs/stills.h"
#include "obs/video_settings.h"
#include "app/onboarding/preflight_video_rules.h"
#include "recording_settings/recording_summary.h"

#include <fmt/format.h>

namespace {

using namespace app_obs_test;

TEST_F(AppOnObs, AStillOfAShotsInputBecomesItsPicture) {
    const auto id = commit_colour("Green box", {0, 200, 0});
    const std::string input = show().shot_by_id(id)->input_name;
    // A source that has not drawn yet gives a blank still, which is dropped: ask until one shows.
    const bool held = frames_until([&] {
        if (show().input_stills().find(input)) return true;
        obs::request_source_stills(*obs->handle(), {{input, false}});
        return false;
    });
    ASSERT_TRUE(held) << "no still of the shot's input arrived";
    const auto picture = show().input_stills().find(input);
    EXPECT_EQ(picture->width, 160u);
    ASSERT_GE(picture->rgba.size(), 4u);
    const auto middle = (static_cast<std::size_t>(picture->height / 2) * picture->width + picture->width / 2) * 4;
    EXPECT_LT(picture->rgba[middle], 20);
    EXPECT_GT(picture->rgba[middle + 1], 180);
    EXPECT_LT(picture->rgba[middle + 2], 20);
    EXPECT_EQ(picture->rgba[middle + 3], 255);
}

// The middle pixel of the input's still, when there is one.
std::optional<std::array<std::uint8_t, 4>> middle_of(const app::InputStills& stills, const std::string& input) {
    const auto picture = stills.find(input);
    if (!picture || picture->rgba.size() < 4) return std::nullopt;
    const auto at = (static_cast<std::size_t>(picture->height / 2) * picture->width + picture->width / 2) * 4;
    return std::array{picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2], picture->rgba[at + 3]};
}

// Nobody but the App asks: a shot OBS has made gets its picture, and a change that reached OBS
// a new one.
TEST_F(AppOnObs, AShotMadeOrChangedInOBSGetsItsPictureByItself) {
    const auto id = commit_colour("Green box", {0, 200, 0});
    const std::string input = show().shot_by_id(id)->input_name;
    auto green = [](const std::array<std::uint8_t, 4>& px) { return px[0] < 20 && px[1] > 180 && px[2] < 20; };
    auto red = [](const std::array<std::uint8_t, 4>& px) { return px[0] > 180 && px[1] < 20 && px[2] < 20; };
    ASSERT_TRUE(frames_until([&] {
        auto px = middle_of(show().input_stills(), input);
        return px && green(*px);
    })) << "no still of the new shot";
    const auto pictures = app::shot_generated_images(show().input_stills(), *show().shot_by_id(id), 1920, 1080);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].input_name, input);

    app::Shot edited = *show().shot_by_id(id);
    show().keep_edit_snapshot(edited);
    edited.solid_color = {220, 0, 0};
    show().commit_shot_edit(edited);
    ASSERT_TRUE(frames_until([&] {
        auto px = middle_of(show().input_stills(), input);
        return px && red(*px);
    })) << "no new still after the change";
    EXPECT_TRUE(obs->errors.empty()) << obs->errors.front();
}

class VideoOnObs : public AppOnObs {
protected:
    app::VideoSettings original;

    void SetUp() override {
        AppOnObs::SetUp();
        auto read = obs::read_video_settings(inspect->call("GetVideoSettings"));
        ASSERT_TRUE(read);
        original = *read;
    }
    void TearDown() override {
        inspect->call("SetVideoSettings", obs::video_settings_request(original));
        AppOnObs::TearDown();
    }
    const app::ObsFacts& facts() { return app->obs_connection_desk().obs_facts(); }
    void ask_obs_for(const app::VideoSettings& wanted) {
        app->obs_connection_desk().await_video_switch(
            app::PendingVideoSwitch{std::nullopt, std::chrono::steady_clock::now(), wanted});
        obs->handle()->set_video_settings({}, wanted.base_width, wanted.base_height, wanted.output_width,
                                          wanted.output_height, wanted.fps_numerator, wanted.fps_denominator);
    }
    bool said(const std::string& text, bool error) const {
        for (const auto& entry : app->status().history)
            if (entry.text == text && entry.is_error == error) return true;
        return false;
    }
};

TEST_F(VideoOnObs, TheAppReadsOBSsVideoOnConnectingAndAChangeOBSTookEnds) {
    ASSERT_TRUE(frames_until([&] { return facts().video_settings.has_value(); })) << "not asked on connecting";
    EXPECT_TRUE(obs::video_settings_match(original, *facts().video_settings));
    EXPECT_TRUE(obs::video_settings_match(original, *facts().reported_video_settings));

    auto wanted = original;
    wanted.output_width = original.base_width / 2;
    wanted.output_height = original.base_height / 2;
    ask_obs_for(wanted);
    ASSERT_TRUE(frames_until([&] { return !facts().pending_video_switch; })) << "the change never ended";
    EXPECT_FALSE(facts().video_switch_error);
    EXPECT_TRUE(obs::video_settings_match(wanted, *facts().video_settings));
    auto in_obs = obs::read_video_settings(inspect->call("GetVideoSettings"));
    ASSERT_TRUE(in_obs);
    EXPECT_TRUE(obs::video_settings_match(wanted, *in_obs));
}

TEST_F(VideoOnObs, AChangeOBSRefusesEndsWithItsReason) {
    auto wanted = original;
    wanted.fps_denominator = 0;
    ask_obs_for(wanted);
    ASSERT_TRUE(frames_until([&] { return !facts().pending_video_switch; })) << "the refusal never arrived";
    ASSERT_TRUE(facts().video_switch_error);
    EXPECT_TRUE(facts().video_switch_error->starts_with("Set video settings failed: ")) << *facts().video_switch_error;
    EXPECT_TRUE(said(fmt::format("OBS didn't change to {}.", app::describe_video(wanted)), true));
    ASSERT_TRUE(frames_until([&] { return facts().video_settings.has_value(); }));
    EXPECT_TRUE(obs::video_settings_match(original, *facts().video_settings)) << "OBS kept its video";
}

// Preflight › Video: a frame rate chosen in the grid and applied reaches OBS, and the grid then
// holds what OBS reports.
TEST_F(VideoOnObs, ThePreflightVideoTabAppliesTheEditedVideo) {
    ASSERT_TRUE(frames_until([&] { return facts().video_edit.has_value(); })) << "OBS's video never read";
    app->main_windows_desk().open_preflight();
    app->onboarding_desk().turn_preflight_to(app::PreflightTab::Video);
    const std::uint32_t other = original.fps_numerator == 25 && original.fps_denominator == 1 ? 24 : 25;
    ui.drawn.enter["video_fps"] = other == 25 ? 6 : 7;
    frame();
    ASSERT_EQ(facts().video_edit->fps_numerator, other);
    frame({"Apply"});
    ASSERT_TRUE(frames_until([&] { return !facts().pending_video_switch; })) << "the change never ended";
    EXPECT_FALSE(facts().video_apply_error);
    auto in_obs = obs::read_video_settings(inspect->call("GetVideoSettings"));
    ASSERT_TRUE(in_obs);
    EXPECT_EQ(in_obs->fps_numerator, other);
    EXPECT_EQ(in_obs->fps_denominator, 1u);
    EXPECT_EQ(in_obs->base_width, original.base_width) << "the canvas stays";
    frame();
    EXPECT_TRUE(ui.drawn.has(app::video_tab_line(*in_obs))) << "the line reads what OBS has now";
}

// Preflight › Recording in Simple output mode: a quality picked is written into OBS's profile,
// and the tab then shows what OBS reads back.
TEST_F(AppOnObs, ThePreflightRecordingTabWritesOBSsRecordingQuality) {
    auto quality_in_obs = [&] {
        const auto reply = inspect->call("GetProfileParameter", {{"parameterCategory", "SimpleOutput"}, {"parameterName", "RecQuality"}});
        if (reply["parameterValue"].is_string()) return reply["parameterValue"].get<std::string>();
        return reply["defaultParameterValue"].is_string() ? reply["defaultParameterValue"].get<std::string>() : std::string();
    };
    const std::string before = quality_in_obs();
    auto& facts = app->onboarding_desk().onboarding().check_facts;
    // This harness connects without the connection's own read of the recording settings: a
    // write of the value OBS has reads them back.
    obs->handle()->set_simple_output_parameter("RecQuality", before);
    ASSERT_TRUE(frames_until([&] { return facts.recording_setup.has_value(); })) << "OBS's recording settings never read";
    app->main_windows_desk().open_preflight();
    app->onboarding_desk().turn_preflight_to(app::PreflightTab::Recording);
    frame();
    ASSERT_TRUE(ui.drawn.find("Quality", "combo"));
    const std::string wanted = facts.recording_setup->rec_quality == "Small" ? "HQ" : "Small";
    // The list's places: Indistinguishable, Smaller files, Same as stream.
    ui.drawn.enter["Quality"] = wanted == "HQ" ? 0 : 1;
    frame();
    EXPECT_TRUE(frames_until([&] { return quality_in_obs() == wanted; })) << "OBS's profile still says " << quality_in_obs();
    EXPECT_TRUE(frames_until([&] { return facts.recording_setup && facts.recording_setup->rec_quality == wanted; }))
        << "the tab never read the new quality back";
    frame();
    EXPECT_EQ(ui.drawn.find("Quality", "combo")->value, recording_settings::quality_label(wanted));
    inspect->call("SetProfileParameter", {{"parameterCategory", "SimpleOutput"}, {"parameterName", "RecQuality"},
                                          {"parameterValue", before}});
}

}  // namespace
