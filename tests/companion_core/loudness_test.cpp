// Loudness after BS.1770: the gates, the spread and the block arithmetic.
#include "obs-plugin/loudness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using loudness::ChannelSlice;
using loudness::Loudness;

// Synthesized tones of known level are pushed through Loudness, and its two answers are checked:
// result(), a gated loudness with the seconds it rests on, and spread(), a low and a high level.
// Blocks last a tenth of a second and a window spans four of them, so nothing can be read before
// 0.4 s. The sine helper takes its level as a peak, so -20 dBFS gives an amplitude of 0.1.
std::vector<float> sine(double frequency, double dbfs, std::uint32_t rate, double seconds) {
    std::vector<float> samples(static_cast<size_t>(rate * seconds));
    double amplitude = std::pow(10.0, dbfs / 20.0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate));
    return samples;
}

TEST(Loudness, ASineOnOneOfTwoChannels) {
    auto tone = sine(997, -20, 48000, 1.0);
    Loudness one(48000, 2);
    // An empty slice stands for a silent channel. Channel powers add up, so the tone on one side
    // reads 3.01 dB below the same tone on both.
    ChannelSlice left_only[] = {{tone.data(), tone.size()}, {nullptr, 0}};
    one.push(left_only);
    auto result = one.result();
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->first, -23.01, 0.01);
    // One second holds 10 blocks, and windows advance by one block: 10 - 3 = 7 windows of 0.1 s
    // each.
    EXPECT_NEAR(result->second, 0.7, 1e-9);

    Loudness both(48000, 2);
    ChannelSlice stereo[] = {{tone.data(), tone.size()}, {tone.data(), tone.size()}};
    both.push(stereo);
    EXPECT_NEAR(both.result()->first, -20.00, 0.01);
}

TEST(Loudness, SilenceAndShortStretches) {
    std::vector<float> silence(48000, 0.0f);
    Loudness quiet(48000, 1);
    ChannelSlice slice[] = {{silence.data(), silence.size()}};
    quiet.push(slice);
    EXPECT_FALSE(quiet.result());
    // Silence still fills windows, so spread() reports the -100 floor, while result() stays empty
    // because no window passes the gate.
    EXPECT_EQ(quiet.spread(), std::make_optional(std::pair{-100.0, -100.0}));

    // About 19152 samples, just short of the 19200 that four blocks need, so neither answer
    // exists.
    auto tone = sine(997, -20, 48000, 0.399);
    Loudness short_one(48000, 1);
    ChannelSlice short_slice[] = {{tone.data(), tone.size()}};
    short_one.push(short_slice);
    EXPECT_FALSE(short_one.result());
    EXPECT_FALSE(short_one.spread());
}

TEST(Loudness, FourBlocksGiveOneGatingValue) {
    auto tone = sine(997, -20, 48000, 0.45);  // four whole blocks and half of a fifth
    Loudness measure(48000, 1);
    ChannelSlice slice[] = {{tone.data(), tone.size()}};
    measure.push(slice);
    auto spread = measure.spread();
    ASSERT_TRUE(spread);
    EXPECT_EQ(spread->first, spread->second);
    EXPECT_NEAR(measure.result()->second, 0.1, 1e-9);
}

TEST(Loudness, BlockLengthsAndTheRateFloor) {
    EXPECT_EQ(Loudness(48000, 1).block_len(), 4800u);
    EXPECT_EQ(Loudness(44100, 1).block_len(), 4410u);
    // Rates under 8000 count as 8000, which keeps a block at 800 samples even for a rate of 0.
    EXPECT_EQ(Loudness(0, 1).block_len(), 800u);
    EXPECT_EQ(Loudness(7999, 1).block_len(), 800u);
}

TEST(Loudness, ShorterSlicesArePaddedWithSilence) {
    auto tone = sine(997, -20, 48000, 1.0);
    Loudness padded(48000, 2);
    // Ten samples against 48000: the block count must follow the longer slice, or no window would
    // fill.
    ChannelSlice uneven[] = {{tone.data(), tone.size()}, {tone.data(), 10}};
    padded.push(uneven);
    Loudness one(48000, 2);
    ChannelSlice left_only[] = {{tone.data(), tone.size()}, {nullptr, 0}};
    one.push(left_only);
    EXPECT_NEAR(padded.result()->first, one.result()->first, 0.01);
}

TEST(Loudness, TheRelativeGateDropsQuietPassages) {
    auto loud = sine(997, -20, 48000, 2.0);
    auto quiet = sine(997, -50, 48000, 2.0);
    Loudness measure(48000, 1);
    ChannelSlice first[] = {{loud.data(), loud.size()}};
    ChannelSlice second[] = {{quiet.data(), quiet.size()}};
    measure.push(first);
    measure.push(second);
    // Of 37 windows, 17 are fully loud, 3 straddle the join and 17 are quiet. Their mean is about
    // -26.0, so a gate 10 below it drops the quiet ones near -53. The 20 left give about -23.35
    // over 2.0 s.
    auto result = measure.result();
    ASSERT_TRUE(result);
    // Only the loud second (-23.01 LUFS on one channel) and the windows overlapping it count.
    EXPECT_GT(result->first, -24.0);
    EXPECT_LT(result->first, -23.0);
    EXPECT_LT(result->second, 2.1);
    auto spread = measure.spread();
    // The spread still reaches down to the quiet passage that the relative gate removed from the
    // result.
    EXPECT_LT(spread->first, -50.0);
    EXPECT_NEAR(spread->second, -23.01, 0.05);
}

}  // namespace
