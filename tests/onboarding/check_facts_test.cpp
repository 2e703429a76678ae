// What Quick Status keeps of OBS's reports: the landscape stream's bitrate from its output
// settings, and the recording folder, which outlives a connection's facts.
#include "app/onboarding/onboarding.h"

#include <gtest/gtest.h>

TEST(CheckFacts, TheLandscapeBitrateIsSimpleOutputsVideoBitrate) {
    struct Case {
        std::optional<std::string> mode;
        std::optional<std::string> bitrate;
        std::uint32_t kbps;
    } cases[] = {
        {"Simple", "2500", 2500}, {std::nullopt, "6000", 6000}, {"", "4500", 4500}, {"SIMPLE", "800", 800},
        {"Advanced", "2500", 0},  {"Simple", std::nullopt, 0},  {"Simple", "25 00", 0}, {"Simple", "-1", 0},
    };
    for (const auto& c : cases) {
        obs::ui_event::OutputSettings settings;
        settings.mode = c.mode;
        settings.video_bitrate = c.bitrate;
        EXPECT_EQ(app::landscape_kbps(settings), c.kbps) << c.mode.value_or("(none)") << " " << c.bitrate.value_or("(none)");
    }
}

TEST(CheckFacts, TheRecordingFolderOutlivesAConnectionsFacts) {
    app::Onboarding state;
    app::keep_check_facts(state, obs::ui_event::RecordDirectory{"/media/show/Recordings"});
    obs::ui_event::OutputSettings settings;
    settings.video_bitrate = "3000";
    app::keep_check_facts(state, settings);
    ASSERT_TRUE(state.check_facts.output_settings);
    state.check_facts = {};  // a new connection
    EXPECT_EQ(state.record_directory, "/media/show/Recordings");
    EXPECT_FALSE(state.check_facts.output_settings);
}
