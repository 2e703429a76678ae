/*
 * Feeds levels at made-up time points into MeterBallistics and compares the bar (`shown_db`) and
 * the peak it returns with values worked out by hand. No test sleeps or reads a clock: time moves
 * only through the last argument of `update`. State lasts between calls under the meter's name, so
 * a result depends on the earlier calls made with that name.
 */
#include "app/audio/meter_ballistics.h"

#include <gtest/gtest.h>

using app::MeterBallistics;
using settings::MeterDecay;
using namespace std::chrono_literals;

TEST(MeterBallistics, ABarFallsAtTheChosenRateAndThePeakHoldsThenFalls) {
    MeterBallistics meters;
    auto t = MeterBallistics::Clock::time_point{} + 100s;
    auto first = meters.update("mic", MeterDecay::Medium, -10.0f, t);
    EXPECT_FLOAT_EQ(first.shown_db, -10.0f) << "a louder level shows at once";
    EXPECT_FLOAT_EQ(first.peak_db, -10.0f);

    app::MeterLevels levels;
    for (int step = 1; step <= 10; ++step) {
        // Medium falls 11.76 dB/s, so ten steps of 0.1 s take the bar from -10 to -21.76. The peak
        // falls in steps 5 to 10 only: six times 4 dB gives -34.
        levels = meters.update("mic", MeterDecay::Medium, -60.0f, t + step * 100ms);
        if (step == 4) {
            EXPECT_FLOAT_EQ(levels.peak_db, -10.0f) << "held for 0.4 s";
        }
        if (step == 5) {
            EXPECT_NEAR(levels.peak_db, -14.0f, 1e-4) << "then 40 dB/s of the elapsed 0.1 s";
        }
    }
    EXPECT_NEAR(levels.shown_db, -21.76f, 1e-3);
    EXPECT_NEAR(levels.peak_db, -34.0f, 1e-3);
}

TEST(MeterBallistics, ElapsedTimeCountsAtMostHalfASecond) {
    struct Case {
        MeterDecay decay;
        float after_gap;
    } cases[] = {{MeterDecay::Fast, -20.0f}, {MeterDecay::Medium, -15.88f}, {MeterDecay::Slow, -13.0f}};
    for (const auto& c : cases) {
        MeterBallistics meters;
        auto t = MeterBallistics::Clock::time_point{} + 5s;
        meters.update("m", c.decay, -10.0f, t);
        // The peak loses 40 × 0.5 = 20 dB: the whole capped step counts, with no hold time taken
        // off.
        auto later = meters.update("m", c.decay, -60.0f, t + 2s);
        EXPECT_NEAR(later.shown_db, c.after_gap, 1e-4) << settings::name(c.decay);
        EXPECT_NEAR(later.peak_db, -30.0f, 1e-4) << "40 dB/s over the capped 0.5 s";
    }
}

TEST(MeterBallistics, ANewMeterStartsAtTheFloorAndMetersAreKeptApart) {
    MeterBallistics meters;
    auto t = MeterBallistics::Clock::time_point{} + 1s;
    auto quiet = meters.update("a", MeterDecay::Fast, -80.0f, t);
    EXPECT_FLOAT_EQ(quiet.shown_db, -60.0f) << "nothing happened yet: no time has passed";
    EXPECT_FLOAT_EQ(quiet.peak_db, -60.0f);
    meters.update("b", MeterDecay::Fast, -3.0f, t);
    // -60 is a starting value, not a lower limit: Fast takes 20 × 0.1 = 2 dB off it and reaches
    // -62.
    auto a = meters.update("a", MeterDecay::Fast, -80.0f, t + 100ms);
    EXPECT_FLOAT_EQ(a.shown_db, -62.0f);
    EXPECT_FLOAT_EQ(meters.update("b", MeterDecay::Fast, -3.0f, t + 100ms).shown_db, -3.0f);
}

TEST(MeterBallistics, TheFastestFallLowersTwoDecibelsIn100Milliseconds) {
    MeterBallistics meters;
    auto t = MeterBallistics::Clock::time_point{} + 10s;
    meters.update("bus", MeterDecay::Fast, -20.0f, t);
    auto levels = meters.update("bus", MeterDecay::Fast, -60.0f, t + 100ms);
    EXPECT_NEAR(levels.shown_db, -22.0f, 1e-4);
    EXPECT_FLOAT_EQ(levels.peak_db, -20.0f);
    levels = meters.update("bus", MeterDecay::Fast, -60.0f, t + 400ms);
    EXPECT_FLOAT_EQ(levels.peak_db, -20.0f) << "held 0.4 s";
    levels = meters.update("bus", MeterDecay::Fast, -60.0f, t + 500ms);
    EXPECT_NEAR(levels.peak_db, -24.0f, 1e-4) << "then 40 dB/s";
}
