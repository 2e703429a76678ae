// What OBS reports of itself reaches the App through the real event pump: a still of a shot's
// input becomes its picture, OBS's video settings are read on connecting, and its reports end a
// change of them that the App waits for, whether OBS took it or refused it.
#include "app_on_obs.h"
#include "app/show/shot_pictures.h"
#include "obs/stills.h"
#include "obs/video_settings.h"

#include <fmt/format.h>

namespace {

using namespace app_obs_test;

TEST_F(AppOnObs, AStillOfAShotsInputBecomesItsPicture) {
    const auto id = commit_colour("Green box", {0, 200, 0});
    const std::string input = show().shot_by_id(id)->input_name;
    // A source that has not drawn yet gives a blank still, which is dropped: ask until one shows.
    const bool held = frames_until([&] {
        if (show().input_stills.find(input)) return true;
        obs::request_source_stills(*obs->handle(), {{input, false}});
        return false;
    });
    ASSERT_TRUE(held) << "no still of the shot's input arrived";
    const auto picture = show().input_stills.find(input);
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
        auto px = middle_of(show().input_stills, input);
        return px && green(*px);
    })) << "no still of the new shot";
    const auto pictures = app::shot_generated_images(show().input_stills, *show().shot_by_id(id), 1920, 1080);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].input_name, input);

    app::Shot edited = *show().shot_by_id(id);
    show().edit_snapshot = edited;
    show().edit_snapshot_of = id;
    edited.solid_color = {220, 0, 0};
    show().commit_shot_edit(edited);
    ASSERT_TRUE(frames_until([&] {
        auto px = middle_of(show().input_stills, input);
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
    app::ObsFacts& facts() { return app->obs_facts(); }
    void ask_obs_for(const app::VideoSettings& wanted) {
        facts().pending_video_switch = app::PendingVideoSwitch{std::nullopt, std::chrono::steady_clock::now(), wanted};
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

}  // namespace
