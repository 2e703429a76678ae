// The separate-file guard and the stream figures, by the tables of samples they are judged on.
#include "app/desk_hooks/stream_figures.h"
#include "app/desk_hooks/stream_watch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace {

// Feeds skipped-frame increases (the first sample only sets the total); answers what stopped.
std::vector<std::optional<std::uint32_t>> guard_run(const std::vector<std::uint32_t>& increases) {
    // The guard is fed running totals and works out the increases itself. Each answer list is one
    // longer than `increases`, because the first sample answers too.
    app::IsoGuard guard;
    std::uint32_t total = 100;
    std::vector<std::optional<std::uint32_t>> said{app::iso_guard_sample(guard, total, 0, true)};
    for (auto n : increases) said.push_back(app::iso_guard_sample(guard, total += n, 0, true));
    return said;
}

}  // namespace

// Traces the window of three. {2, 2, 2} adds up to 6 and stops, {1, 2, 2} makes 5 and doesn't, and
// a single 4 is enough alone.
TEST(IsoGuard, StopsOnSixInThreeSamplesOrFourInOneButNotOnFive) {
    using V = std::vector<std::optional<std::uint32_t>>;
    EXPECT_EQ(guard_run({2, 2, 2}), (V{std::nullopt, std::nullopt, std::nullopt, 6u}));
    EXPECT_EQ(guard_run({4}), (V{std::nullopt, 4u}));
    EXPECT_EQ(guard_run({1, 2, 2}), (V{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    // The window sums are 3, 3, 3, 3 and 6. The first 3 has left before the last two arrive, so
    // the stop comes on the fifth increase.
    EXPECT_EQ(guard_run({3, 0, 0, 3, 3}), (V{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6u}))
        << "only the last three count";
}

TEST(IsoGuard, TheFirstSampleAndSamplesWithoutSeparateFilesPushNothing) {
    app::IsoGuard guard;
    EXPECT_FALSE(app::iso_guard_sample(guard, 500, 500, true)) << "no previous total";
    EXPECT_TRUE(guard.window.empty());
    // Nothing is pushed here, but the total still moves on from 1000 to 1800. Otherwise the next
    // sample would count as a jump of 800 instead of 0.
    EXPECT_FALSE(app::iso_guard_sample(guard, 900, 900, false));
    EXPECT_TRUE(guard.window.empty());
    EXPECT_FALSE(app::iso_guard_sample(guard, 900, 900, true)) << "counters that fell back give 0";
    EXPECT_EQ(guard.window.back(), 0u);
    // Wrapping round would turn this sum into 0 and hide the jump.
    EXPECT_TRUE(app::iso_guard_sample(guard, 0xFFFFFFFFu, 1, true)) << "the sum saturates, and the jump stops the files";
}

TEST(StreamFigures, RenderEncodeAndUploadFollowTheirTables) {
    // At 30 fps a frame has 33.3 ms, so 15 ms of rendering is a load of 45% and 25 ms is 75%.
    EXPECT_DOUBLE_EQ(*app::render_load(15, 30), 45);
    EXPECT_DOUBLE_EQ(app::render_figure(*app::render_load(15, 30)), 100);
    EXPECT_DOUBLE_EQ(*app::render_load(25, 30), 75);
    EXPECT_DOUBLE_EQ(app::render_figure(75), 50);
    EXPECT_DOUBLE_EQ(app::render_figure(120), 0);
    // A zero render time or frame rate gives no load rather than a figure of 0 or a division by
    // zero.
    EXPECT_FALSE(app::render_load(0, 30));
    EXPECT_FALSE(app::render_load(15, 0));
    EXPECT_DOUBLE_EQ(app::encode_figure(1.5), 70);
    EXPECT_DOUBLE_EQ(app::encode_figure(9), 0);
    EXPECT_DOUBLE_EQ(app::upload_figure(0, 0.3), 50);
    EXPECT_DOUBLE_EQ(app::upload_figure(1, 0.0), 80);
    // A congestion that isn't a number counts like none: the result equals the line above.
    EXPECT_DOUBLE_EQ(app::upload_figure(1, NAN), 80);
}

// One watch is carried through four samples, since the counters only mean something as differences
// from the sample before.
TEST(StreamWatch, SamplesGiveRenderEncodeAndUploadFigures) {
    app::StreamWatch watch;
    auto sample = [](double render_ms, std::uint32_t output_skipped, std::uint32_t output_total) {
        app::StatsSample s;
        s.render_ms = render_ms;
        s.output_skipped = output_skipped;
        s.output_total = output_total;
        return s;
    };
    auto first = app::take_stats_sample(watch, sample(15, 0, 1000), 30, true, false);
    EXPECT_EQ(first.render, 100.0) << "a load of 45";
    EXPECT_FALSE(first.encode) << "no previous counters";
    EXPECT_FALSE(first.upload);
    // Congestion and the stream's frame total are read from the watch, not from the sample, so
    // they are set before the next call.
    watch.congestion = 0.3;
    watch.stream_total = 60;
    auto second = app::take_stats_sample(watch, sample(25, 0, 1060), 30, true, false);
    // The median load is 60, halfway between 45, which gives 100, and 75, which gives 50.
    EXPECT_EQ(second.render, 80.0) << "the median of 45 and 75";
    EXPECT_EQ(second.encode, 100.0);
    EXPECT_EQ(second.upload, 50.0) << "congestion 0.3 and no loss";
    app::take_stats_sample(watch, sample(25, 0, 1120), 30, true, false);
    auto fourth = app::take_stats_sample(watch, sample(25, 6, 1180), 30, false, true);
    EXPECT_EQ(fourth.render, 50.0) << "a median load of 75";
    // 6 frames skipped out of the 60 since the third sample.
    EXPECT_DOUBLE_EQ(*fourth.encode, 0.0) << "10 % of the frames lost in the encoder";
    EXPECT_FALSE(fourth.upload) << "not streaming";
    EXPECT_EQ(fourth.lost, 6u);
    // The fourth sample was taken with the stream off and isn't counted.
    EXPECT_EQ(watch.stream_samples, 3u);
    // A text where a number belongs leaves the field empty instead of throwing.
    EXPECT_FALSE(app::stats_sample_of(nlohmann::json{{"averageFrameRenderTime", "fast"}}).render_ms);
}

// With no offset of its own, a file starts at the recording's time in seconds: 3725 is 1 h, 2 min
// and 5 s. A given offset is in milliseconds and wins, with tenths shown.
TEST(StreamWatch, SeparateFilesStartAtTheRecordingsTimeOrTheirOwnOffset) {
    EXPECT_EQ(app::recording_offset_text(std::nullopt, 3725), "01:02:05");
    EXPECT_EQ(app::recording_offset_text(65'340, 0), "00:01:05.3");
}
