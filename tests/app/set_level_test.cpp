// Set level's verdict on what the probe heard, by a table of loudness and length.
#include "app/audio/set_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(SetLevel, TooLittleSoundOrANonFiniteMeasureChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> loudness;
        double duration;
    };
    // The last two measures are sound in loudness but not in length, so both arguments are
    // checked. 1.9 s is refused here, while the next test levels 2 s of sound, so the shortest
    // accepted length lies between them.
    for (const auto& c : std::vector<Case>{{std::nullopt, 5}, {-20, 1.9}, {nan, 5}, {-inf, 5}, {inf, 5}, {-20, nan}, {-20, inf}}) {
        auto verdict = app::set_level_verdict(c.loudness, c.duration);
        EXPECT_FALSE(verdict.gain_db) << c.loudness.value_or(0) << " over " << c.duration;
        EXPECT_EQ(verdict.title, "Heard too little to level");
    }
}

TEST(SetLevel, GainsBeyond24dBAreRefusedWithTheWayToTurnTheDevice) {
    // The gain is -16 minus the loudness heard: -16 - (-40) = 24, so the limit itself passes, and
    // -16 - (-10) = -6.
    EXPECT_EQ(app::set_level_verdict(-40, 3).gain_db, 24.0) << "24 dB is still allowed";
    EXPECT_EQ(app::set_level_verdict(-10, 2).gain_db, -6.0);
    auto quiet = app::set_level_verdict(-41, 3);
    EXPECT_FALSE(quiet.gain_db);
    EXPECT_EQ(quiet.title, "Too quiet to level: +25 dB");
    EXPECT_EQ(quiet.detail, "Heard -41.0 LUFS; bringing it to -16 LUFS would take +25.0 dB, more than the ±24 dB Korvane "
                            "allows. Turn its device up and Set level again. Nothing was changed.");
    // -16 - 9.5 = -25.5, shown as -26 in the title.
    auto loud = app::set_level_verdict(9.5, 3);
    EXPECT_EQ(loud.title, "Too loud to level: -26 dB") << "whole decibels";
    EXPECT_NE(loud.detail.find("Turn its device down"), std::string::npos);
    // 4.25 and -20.25 are exact in binary, true ties at one decimal, and both go to the even
    // digit.
    EXPECT_EQ(app::levelled_text("Pastor", 4.25, -20.25, 6.04), "Levelled \"Pastor\" +4.2 dB: heard -20.2 LUFS over 6.0 s.");
}
