// The audition's output callback over the shared stretch, block by block, and the layout the
// player gives the stretch for the output's channels.
#include "media_viewer/audition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using media_viewer::AuditionPlayer;
using media_viewer::AuditionShared;

// Positions are counted in samples, not frames: two stereo frames leave position_after at 4. A
// block longer than what is left is filled up with zeros, so six samples asked of a four-sample
// stretch move the position by four only.
struct Block {
    std::size_t samples;
    std::vector<float> expected;  // what the block holds after the callback
    bool playing_after;
    std::uint64_t position_after;
    // Applied just before the callback. A block that sets neither flag renders with whatever state
    // the block before it left.
    bool pause_before = false, resume_before = false;
};

TEST(AuditionRender, PlaysTheStretchBlockByBlock) {
    struct Case {
        std::string what;
        std::uint16_t channels;
        std::vector<float> stretch;
        std::vector<Block> blocks;
    };
    const std::vector<Case> cases = {
        {"a stretch shorter than a block plays whole, then silence and stopped", 2, {1, 2, 3, 4},
         {{6, {1, 2, 3, 4, 0, 0}, false, 4}, {4, {0, 0, 0, 0}, false, 4}}},
        {"a pause keeps the place and the resume goes on from it", 2, {1, 2, 3, 4, 5, 6},
         {{2, {1, 2}, true, 2},
          {2, {0, 0}, false, 2, true},
          {2, {3, 4}, true, 4, false, true},
          {2, {5, 6}, false, 6}}},
        {"an end met exactly stops playing", 1, {1, 2}, {{2, {1, 2}, false, 2}}},
        {"a block shorter than a frame is silent and moves nothing", 6, {1, 2, 0, 0, 0, 0},
         {{4, {0, 0, 0, 0}, true, 0}, {6, {1, 2, 0, 0, 0, 0}, false, 6}}},
    };
    for (const auto& c : cases) {
        // A fresh state for each case, which starts out playing at position 0: no case sets either
        // before its first block.
        AuditionShared shared;
        // Only a pointer is stored, so the stretch has to outlive the renders; the case table
        // does.
        shared.samples.store(&c.stretch);
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            const auto& block = c.blocks[i];
            if (block.pause_before) shared.playing.store(false);
            if (block.resume_before) shared.playing.store(true);
            std::vector<float> out(block.samples, 9.0f);  // what the device's buffer held before
            // Whole frames are rendered. With six channels a four-sample block holds no frame, so
            // it comes out silent, keeps playing and stays at 0; the six-sample block after it
            // then takes the single frame.
            AuditionPlayer::render(shared, out, c.channels, 1.0f);
            EXPECT_EQ(out, block.expected) << c.what << ", block " << i;
            EXPECT_EQ(shared.playing.load(), block.playing_after) << c.what << ", block " << i;
            EXPECT_EQ(shared.position.load(), block.position_after) << c.what << ", block " << i;
        }
    }
}

TEST(AuditionRender, SilentUntilTheStretchArrivesAndPastTheEndOfASeek) {
    AuditionShared shared;
    std::vector<float> out(4, 9.0f);
    EXPECT_EQ(AuditionPlayer::render(shared, out, 2, 1.0f), 0u);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    EXPECT_TRUE(shared.playing.load()) << "still waiting for the decoder";
    const std::vector<float> stretch{1, 2};
    shared.samples.store(&stretch);
    // Ten is past the two samples stored, so nothing is left to copy.
    shared.position.store(10);
    out.assign(4, 9.0f);
    EXPECT_EQ(AuditionPlayer::render(shared, out, 2, 1.0f), 0u);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    EXPECT_FALSE(shared.playing.load()) << "a seek past the end is the end";
    // The gain applies to what is copied.
    shared.position.store(0);
    // The render before this cleared the flag at the end of the stretch, and moving the position
    // back does not set it again.
    shared.playing.store(true);
    out.assign(2, 0.0f);
    // The result counts frames, not samples: two samples for two channels are one frame.
    EXPECT_EQ(AuditionPlayer::render(shared, out, 2, 0.5f), 1u);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 1.0f}));
}

TEST(AuditionRender, StereoGoesToTheFirstTwoChannelsOrIsAveragedForOne) {
    // Two interleaved frames, (1, -1) and (0, 1) once scaled so that 32767 becomes exactly 1. One
    // channel gets their averages, 0 and 0.5; six channels get twelve samples with zeros after the
    // first two of each frame.
    const std::vector<std::int16_t> stereo{32767, -32767, 0, 32767};
    EXPECT_EQ(AuditionPlayer::output_samples(stereo, 6),
              (std::vector<float>{1, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(AuditionPlayer::output_samples(stereo, 1), (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(AuditionPlayer::output_samples(stereo, 2), (std::vector<float>{1, -1, 0, 1}));
}

}  // namespace
