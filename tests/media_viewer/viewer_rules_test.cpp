// The media viewer's small rules: its time text, decode sizes, volume, seek limits, the command
// lines of its two ffmpeg children, and how its sound reaches an output of one, two or four
// channels.
#include "media_viewer/media_viewer.h"
#include "media_viewer/viewer_numbers.h"
#include "media_viewer/viewer_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace media_viewer;

TEST(ViewerRules, TimeText) {
    // Seconds are rounded before they are split, so 3599.5 becomes 3600 and reads 1:00:00, never
    // 59:60. The hours appear only when there are some, and a negative time or NaN reads as zero.
    const std::pair<double, const char*> cases[] = {
        {75, "1:15"}, {3725, "1:02:05"}, {3599.5, "1:00:00"}, {59.4, "0:59"}, {-3, "0:00"}, {0.5, "0:01"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(format_time(seconds), text) << seconds;
}

TEST(ViewerRules, DecodeSizes) {
    struct Case {
        std::uint32_t w, h, out_w, out_h;
    };
    // Widths over 640 are scaled down, smaller pictures are not enlarged, and the height has no
    // limit of its own. 1080x1920 gives 1920 * 640 / 1080 = 1137.8, so 1138. Both sides come out
    // even and at least 2: 333 drops to 332, and 641x3 gives a height of 2.995 that ends as 2.
    const Case cases[] = {
        {1920, 1080, 640, 360}, {1080, 1920, 640, 1138}, {320, 240, 320, 240},
        {1, 1, 2, 2},           {641, 3, 640, 2},        {333, 333, 332, 332},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_size(c.w, c.h), std::make_pair(c.out_w, c.out_h)) << c.w << "x" << c.h;
}

TEST(ViewerRules, VolumeSeekAndNumbersOnTheCommandLine) {
    // The bottom of the scale is true silence, although -60 dB as a plain gain would be 0.001;
    // just above it the sound is still there.
    EXPECT_EQ(volume_gain(-60.0f), 0.0f);
    EXPECT_GT(volume_gain(-59.9f), 0.0f);
    EXPECT_FLOAT_EQ(volume_gain(0.0f), 1.0f);
    EXPECT_NEAR(volume_gain(loudest_volume_db()), 1.5f, 1e-5);

    EXPECT_EQ(seek_target(12, 10.0), 10);
    EXPECT_EQ(seek_target(-2, 10.0), 0);
    // Without a known length only the lower limit of 0 remains.
    EXPECT_EQ(seek_target(1e6, std::nullopt), 1e6);
    // A length that is no number, or negative, does not limit the seek.
    EXPECT_EQ(seek_target(7, std::numeric_limits<double>::quiet_NaN()), 7);
    EXPECT_EQ(seek_target(7, -1.0), 7);

    // Start times always carry three decimals, while a rate drops the zeros it does not need.
    EXPECT_EQ(start_arg(12.5), "12.500");
    EXPECT_EQ(start_arg(0), "0.000");
    EXPECT_EQ(rate_arg(30), "30");
    EXPECT_EQ(rate_arg(29.97), "29.97");
    // 30 pictures a second is both the ceiling and the fallback: 60 is cut to it, 25 is kept, and
    // a missing or zero rate becomes 30.
    EXPECT_EQ(decode_rate(60.0), 30.0);
    EXPECT_EQ(decode_rate(25.0), 25.0);
    EXPECT_EQ(decode_rate(std::nullopt), 30.0);
    EXPECT_EQ(decode_rate(0.0), 30.0);
}

TEST(ViewerRules, ChildrenReadOnlyTheLocalFileAndWriteRawToTheirPipe) {
    const auto sound = sound_args("/media/a clip.mp4", 12.5, 44100);
    // Each argument is an element of its own, so the space in the path needs no quoting, and the
    // file: prefix keeps ffmpeg from reading a path as some other protocol. The output is 16-bit
    // stereo at the rate passed in.
    const std::vector<std::string> want_sound{"-v", "error", "-protocol_whitelist", "file,pipe", "-ss", "12.500", "-i",
                                              "file:/media/a clip.mp4", "-vn", "-ac", "2", "-ar", "44100", "-f",
                                              "s16le", "pipe:1"};
    EXPECT_EQ(sound, want_sound);
    const auto moving = picture_args("/media/x.mov", 3, 29.97, 640, 360, false);
    EXPECT_NE(std::find(moving.begin(), moving.end(), "fps=29.97,scale=640:360"), moving.end());
    EXPECT_EQ(std::find(moving.begin(), moving.end(), "-frames:v"), moving.end());
    EXPECT_EQ(moving.back(), "pipe:1");
    const auto still = picture_args("/media/x.mov", 3, 30, 640, 360, true);
    const auto frames = std::find(still.begin(), still.end(), "-frames:v");
    // Guards the look at the element after it, which must be the count of one picture.
    ASSERT_NE(frames, still.end());
    EXPECT_EQ(*(frames + 1), "1");
}

TEST(ViewerSound, SamplesFromThePipeKeepAnOddByteForLater) {
    SampleQueue queue;
    const std::uint8_t bytes[] = {0x00, 0x80, 0xff, 0x7f, 0x01};
    // A sample takes two bytes, so four of the five are used and counted. Scaling divides by
    // 32767, which puts the lowest value at about -1.00003.
    EXPECT_EQ(push_samples(queue, bytes, sizeof bytes), 4u);
    ASSERT_EQ(queue.samples.size(), 2u);
    EXPECT_LT(queue.samples[0], -1.0f) << "-32768 is a little below -1";
    EXPECT_FLOAT_EQ(queue.samples[1], 1.0f);
}

TEST(ViewerSound, OutputsOfOneTwoAndFourChannels) {
    struct Case {
        std::uint16_t channels;
        std::vector<float> want;  // two frames of (0.5, 0.25) at gain 0.5
    };
    // One channel gets the average, (0.5 + 0.25) / 2 * 0.5 = 0.1875; two get 0.25 and 0.125; four
    // get the same pair followed by zeros.
    const Case cases[] = {
        {1, {0.1875f, 0.1875f}},
        {2, {0.25f, 0.125f, 0.25f, 0.125f}},
        {4, {0.25f, 0.125f, 0, 0, 0.25f, 0.125f, 0, 0}},
    };
    for (const auto& c : cases) {
        SampleQueue queue;
        queue.samples = {0.5f, 0.25f, 0.5f, 0.25f};
        std::vector<float> buffer(c.want.size() + c.channels, -9.0f);  // one frame more than there is sound for
        // Counts the frames taken from the queue, two, and not the three that the buffer has room
        // for.
        EXPECT_EQ(fill_output(queue, buffer, c.channels, 0.5f), 2u) << c.channels;
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_FLOAT_EQ(buffer[i], c.want[i]) << c.channels << " " << i;
        for (std::size_t i = c.want.size(); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0.0f) << "silence when short";
    }
}

TEST(ViewerSound, ABusyQueueGivesSilenceAndCountsNothing) {
    SampleQueue queue;
    queue.samples = {0.5f, 0.5f};
    std::vector<float> buffer(4, -9.0f);
    std::lock_guard busy(queue.lock);
    // With the queue's lock held elsewhere, the output gets zeros instead of a wait. The samples
    // stay queued for a later call, and the count of 0 keeps this silence out of the sound played.
    EXPECT_EQ(fill_output(queue, buffer, 2, 1.0f), 0u);
    EXPECT_EQ(buffer, std::vector<float>(4, 0.0f));
    EXPECT_EQ(queue.samples.size(), 2u);
}

}  // namespace
