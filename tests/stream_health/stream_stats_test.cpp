// The live statistics: each window's verdict and severity, the worst values and episodes, the
// window's span, dips and the texts made of them.
#include "stream_health/stream_stats.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using stream_health::StreamSample;
using stream_health::StreamStats;
using stream_health::StreamVerdict;

namespace {

// A fixed starting point: sample times are computed from it, so no test waits or depends on the
// clock.
const stream_health::Instant t0{};

// Two samples `secs` apart whose counters grew by the given losses out of 1000 frames.
StreamStats window(double secs, double render_pct, double encode_pct, double drop_pct = 0,
                   std::optional<float> congestion = std::nullopt, bool recording = false, double disk_mb = 50000) {
    // Loss rates come from the growth of running counters between two samples. The first sample
    // leaves its counters at zero and the second has 1000 frames, so a loss of 6 % is 60 frames.
    StreamStats stats;
    StreamSample a;
    a.taken_at = t0;
    a.free_disk_mb = disk_mb;
    a.recording = recording;
    stats.push_sample(a);
    StreamSample b = a;
    b.taken_at = t0 + std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(secs));
    b.render_total_frames = b.output_total_frames = b.stream_total_frames = 1000;
    // Ten frames stand for one percent, and the cast drops fractions of a frame: 0.5 % gives 5
    // frames, while anything finer than a tenth of a percent is lost.
    b.render_skipped_frames = static_cast<std::uint64_t>(render_pct * 10);
    b.output_skipped_frames = static_cast<std::uint64_t>(encode_pct * 10);
    b.stream_dropped_frames = static_cast<std::uint64_t>(drop_pct * 10);
    b.congestion = congestion;
    // The same bytes whatever the span, so the rate follows from `secs`: 800 kbps over 10 s, about
    // 267 kbps over 30 s.
    b.stream_bytes = 1'000'000;
    stats.push_sample(b);
    return stats;
}

}  // namespace

// The cases pin the limits and what wins. Under 20 seconds nothing is judged, even at 30 % lost.
// Low disk space while recording goes before a 10 % render loss. Between render and encode, the
// larger loss names the verdict in these cases.
TEST(StreamStats, VerdictAndSeverityOfAWindow) {
    struct Case {
        StreamStats stats;
        StreamVerdict verdict;
        // 0 is no finding, 1 a mild one and 2 a serious one: 2 % of encode loss gives 1, 6 % of
        // render loss gives 2.
        int severity;
    } cases[] = {
        {window(19.9, 30, 30), StreamVerdict::Measuring, 0},
        {window(30, 0.5, 2), StreamVerdict::EncodeBehind, 1},
        {window(30, 6, 2), StreamVerdict::RenderBehind, 2},
        {window(30, 10, 0, 0, std::nullopt, true, 1500), StreamVerdict::DiskLow, 1},
        {window(30, 10, 0, 0, std::nullopt, true, 400), StreamVerdict::DiskLow, 2},
        {window(30, 0, 0, 0, 0.35f), StreamVerdict::UploadBehind, 1},
        {window(30, 0, 0, 0, 0.65f), StreamVerdict::UploadBehind, 2},
        {window(30, 0, 0, 5), StreamVerdict::UploadBehind, 2},
        {window(30, 0, 0, 0.5), StreamVerdict::Fine, 0},
    };
    for (const auto& c : cases) {
        const auto rates = c.stats.window_rates();
        EXPECT_EQ(rates.verdict, c.verdict) << rates.window_secs << " " << rates.render_loss_pct;
        EXPECT_EQ(rates.severity, c.severity) << static_cast<int>(c.verdict);
    }
    const auto measuring = cases[0].stats.window_rates();
    EXPECT_DOUBLE_EQ(measuring.render_loss_pct, 30);  // rates still filled in
    // 1,000,000 bytes are 8,000 kilobits; over 10 s that is 800 kbps. The rate is available
    // although the window is still too short for a verdict.
    EXPECT_NEAR(window(10, 0, 0).window_rates().kbps, 800, 1e-9);
}

TEST(StreamStats, TheWindowKeepsSixtySecondsAndEmptiesWhenObsRestarts) {
    StreamStats stats;
    StreamSample s;
    s.taken_at = t0;
    s.render_total_frames = 100;
    stats.push_sample(s);
    s.taken_at = t0 + 60s;
    s.render_total_frames = 200;
    stats.push_sample(s);
    EXPECT_EQ(stats.samples.size(), 2u);  // exactly 60 s stays
    // The first sample is now 61 s older than the newest and leaves; those at 60 s and 61 s
    // remain.
    s.taken_at = t0 + 61s;
    s.render_total_frames = 300;
    stats.push_sample(s);
    EXPECT_EQ(stats.samples.size(), 2u);
    // The frame total falls from 300 to 0. Differences against the older samples would be
    // meaningless, so the window starts over with this sample alone.
    s.taken_at = t0 + 63s;
    s.render_total_frames = 0;  // OBS began again
    stats.push_sample(s);
    EXPECT_EQ(stats.samples.size(), 1u);
}

TEST(StreamStats, WorstValuesAndEpisodes) {
    StreamStats stats;
    StreamSample s;
    // The skipped counts are running totals, like OBS's own counters, not losses since the last
    // push. The frame totals grow by 100 a second, and `s` is reused, so fields not set here keep
    // their values.
    const auto push = [&](double secs, std::uint64_t render_skipped, std::uint64_t encode_skipped, double cpu) {
        s.taken_at = t0 + std::chrono::seconds(static_cast<int>(secs));
        s.render_total_frames = s.output_total_frames = static_cast<std::uint64_t>(secs * 100);
        s.render_skipped_frames = render_skipped;
        s.output_skipped_frames = encode_skipped;
        s.cpu_usage = cpu;
        stats.push_sample(s);
    };
    // The baseline for the later rates. It stays inside the 60 s window through the last push, so
    // the losses are 180 of 3000, 280 of 4000 and 400 of 5000 frames.
    push(0, 0, 0, 10);
    push(30, 0, 180, 50);   // encode 6 %: serious
    push(40, 0, 280, 20);   // encode 7 %: the same episode, higher peak
    push(50, 400, 280, 20); // render 8 %: a new episode
    // At 50 s encode loss is down to 5.6 % (280 of 5000) and render's 8 % is larger. The verdict
    // changes, which opens the second episode.
    ASSERT_EQ(stats.episodes.size(), 2u);
    EXPECT_EQ(stats.episodes[0].verdict, StreamVerdict::EncodeBehind);
    EXPECT_NEAR(stats.episodes[0].peak, 7, 1e-9);
    EXPECT_EQ(stats.episodes[1].verdict, StreamVerdict::RenderBehind);
    EXPECT_DOUBLE_EQ(stats.peak_cpu, 50);
    // The worst value stays at 7 though the last window's encode loss is lower.
    EXPECT_NEAR(stats.worst_encode_pct, 7, 1e-9);
}

TEST(DipTracker, StretchesBelow85AreDipsSortedByFramesLost) {
    stream_health::DipTracker dips;
    // The encode figure is left unknown throughout, and an unknown figure opens no dip: just
    // render and upload appear in the results.
    const auto reading = [](std::optional<double> render, std::optional<double> upload, std::uint64_t lost) {
        return stream_health::FigureReading{render, std::nullopt, upload, lost};
    };
    // Render, at 80, starts a dip at 10 s; upload, at 90, is still above the limit and starts its
    // own at 12 s.
    dips.update(reading(80, 90, 1), 10);
    dips.update(reading(70, 60, 2), 12);
    dips.update(reading(90, 50, 0), 14);  // render closes: lowest 70, 4 s, 3 frames
    dips.update(reading(100, 40, 3), 16);  // the stream ends during the upload dip
    // finish() closes the upload dip that is still open. Its frames are 2 + 0 + 3, from the
    // readings at 12, 14 and 16 s; the frames lost at 12 s count for both dips.
    auto done = dips.finish();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].part, stream_health::Bottleneck::Upload);  // 5 frames lost: first
    EXPECT_EQ(done[0].frames_lost, 5u);
    EXPECT_DOUBLE_EQ(done[0].low, 40);
    EXPECT_DOUBLE_EQ(done[0].at_secs, 12);
    EXPECT_DOUBLE_EQ(done[1].low, 70);
    EXPECT_DOUBLE_EQ(done[1].secs, 4);
    EXPECT_TRUE(dips.finish().empty());

    // The tracker is empty after finish() and can be used again. A single low reading is enough to
    // make a dip.
    dips.update(reading(60, 30, 0), 0);
    auto equal = dips.finish();
    ASSERT_EQ(equal.size(), 2u);
    EXPECT_DOUBLE_EQ(equal[0].low, 30);  // equal frames lost: the deeper first
}

TEST(StreamStatsTexts, HeadlinesAndDipText) {
    EXPECT_EQ(stream_health::stage_dip_text(62.4, 8, 3), "dipped to 62% for 8s · 3 frames lost");
    EXPECT_EQ(stream_health::stage_dip_text(50, 2, 1), "dipped to 50% for 2s · 1 frame lost");
    EXPECT_EQ(stream_health::stage_dip_text(50, 2, 0), "dipped to 50% for 2s · no frames lost");
    EXPECT_EQ(stream_health::headline(window(30, 6, 0).window_rates()),
              "Your GPU is behind — 6.0% of frames lost rendering. This affects the preview and the recording as "
              "well as viewers.");
    EXPECT_EQ(stream_health::headline(window(10, 6, 0).window_rates()), "Measuring stream health…");
    // 1,000,000 bytes over 30 s are 266.67 kbps, shown rounded as 267.
    EXPECT_EQ(stream_health::headline(window(30, 0, 0, 0, 0.5f).window_rates()),
              "Your upload is behind — congestion 50%, sending 267 kbps. Viewers see this; your recording is "
              "unaffected.");
    // Megabytes are turned into gigabytes by 1024: 1536 / 1024 is 1.5.
    EXPECT_EQ(stream_health::headline(window(30, 0, 0, 0, std::nullopt, true, 1536).window_rates()),
              "Running out of room to record — 1.5 GB left. Viewers see nothing wrong; the file you are writing is "
              "what is at risk.");
}
