// Tonight's settings against the streams on file: comparable streams, the four outcomes and the
// lines they say, the expected load, the dip summary, the date labels, advice and report lines.
#include "stream_health/assessment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace stream_health;

namespace {

constexpr std::int64_t day = 86400;
// 12:26:40 UTC, so adding `day` lands on Sep 14. The expected lines below spell these dates out
// and change with this value.
const std::int64_t long_ago = 1'600'000'000;  // 2020-09-13

// Frame rate, video kbps, audio kbps, width, height. Size and rate equal those of `clean`, so its
// records are comparable unless the bitrate rule shuts them out.
StreamSetup setup_1080p30(std::uint32_t kbps = 6000) { return {30, kbps, 160, 1920, 1080}; }

// Sets no loss, dip or congestion; the helpers below start from this record and add one kind of
// trouble. Passing nullopt for `kbps` gives a stream whose bitrate isn't known.
SessionRecord clean(std::int64_t ended, float cpu, std::optional<std::uint32_t> kbps = 6000) {
    SessionRecord r;
    r.ended = ended;
    r.width = 1920;
    r.height = 1080;
    r.fps = 30;
    r.video_kbps = kbps;
    r.sustained_cpu = cpu;
    return r;
}
// `render_pct` is a percentage, so 6 is printed as "6.0%". The bitrate stays at 6000, which keeps
// the record comparable with the default setup.
SessionRecord fell_behind(std::int64_t ended, float cpu, double render_pct) {
    auto r = clean(ended, cpu);
    r.worst_render_pct = render_pct;
    return r;
}
// The bitrate is a parameter here because it decides whether trouble in the upload says anything
// about tonight.
SessionRecord upload_trouble(std::int64_t ended, std::uint32_t kbps) {
    auto r = clean(ended, 30, kbps);
    r.net_lost_pct = 3;
    return r;
}

// Date labels go by the local calendar day, so the zone is fixed before each test; tzset makes the
// C library take up the new TZ. Without it "On Sep 13" could come out as another day in some
// zones.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

}  // namespace

TEST(Comparable, SizeFrameRateAndTheBitrateRule) {
    const auto setup = setup_1080p30(6000);
    EXPECT_FALSE(comparable(clean(1, 30, 4500), setup));       // a clean stream at less proves nothing
    EXPECT_TRUE(comparable(upload_trouble(1, 4500), setup));   // trouble at less: tonight is harder
    // Trouble at 8000 kbps says nothing about tonight's lighter 6000.
    EXPECT_FALSE(comparable(upload_trouble(1, 8000), setup));
    EXPECT_TRUE(comparable(clean(1, 30, std::nullopt), setup));
    auto at_2997 = setup;
    // Frame rates match within a small tolerance: 29.97 passes for 30, 25 doesn't.
    at_2997.fps = 29.97;
    EXPECT_TRUE(comparable(clean(1, 30), at_2997));
    auto at_25 = setup;
    at_25.fps = 25;
    EXPECT_FALSE(comparable(clean(1, 30), at_25));
    auto aside = clean(1, 30);
    aside.set_aside = true;
    EXPECT_FALSE(comparable(aside, setup));
}

// Each history lists its streams oldest first, and which came last matters: the same pair gives no
// trouble or a failure depending on its order.
TEST_F(LocalTime, OutcomesAndTheirLines) {
    const auto setup = setup_1080p30();
    const MachineBaseline now_load{50, 40, 300};
    SessionHistory empty;
    EXPECT_EQ(assess(empty, setup).outcome, Outcome::NoTrouble);
    EXPECT_FALSE(expected_load(empty, setup));
    EXPECT_FALSE(verdict_lines(empty, setup, now_load, LoadComparison::Similar));

    // A later clean stream that ran as hard clears the failure.
    SessionHistory cleared{{fell_behind(long_ago, 50, 6), clean(long_ago + day, 46)}};
    // 46% CPU still counts as running as hard as the failure's 50%, so the clean stream needn't
    // reach the full figure.
    EXPECT_EQ(assess(cleared, setup).outcome, Outcome::NoTrouble);

    // The same two the other way round: failed despite a clean stream.
    SessionHistory despite{{clean(long_ago, 46), fell_behind(long_ago + day, 50, 6)}};
    const auto a = assess(despite, setup);
    EXPECT_EQ(a.outcome, Outcome::FailedDespiteClean);
    auto line = verdict_lines(despite, setup, now_load, LoadComparison::Similar);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "On Sep 14 at these settings, the GPU fell behind, losing 6.0% of frames. Same 1920x1080 at "
                          "30 fps tonight. On Sep 13, a clean stream ran as hard, so this may not be a limit of these "
                          "settings.");
    EXPECT_EQ(line->stage, 2);
    // The 6% loss here rates 2; the 2% loss in `failed` below rates 1.
    EXPECT_EQ(line->severity, 2);
    // With both a clean and a failed stream on file, the load to expect comes from the failed one.
    EXPECT_EQ(expected_load(despite, setup)->source, LoadSource::FromFailedStream);

    // Two troubled and one clean that ran as hard: intermittent.
    SessionHistory now_and_then{{fell_behind(long_ago, 50, 2), clean(long_ago + day, 50), fell_behind(long_ago + 2 * day, 40, 3)}};
    // The clean stream lies between the two failures, so neither side settles the matter and the
    // line gives a count. Only its beginning is checked.
    auto intermittent = verdict_lines(now_and_then, setup, now_load, LoadComparison::Similar);
    ASSERT_TRUE(intermittent);
    EXPECT_TRUE(intermittent->text.starts_with("2 of 3 streams at these settings lost frames — the GPU fell behind — "))
        << intermittent->text;
    EXPECT_EQ(intermittent->severity, 1);

    // Failed with the load notes.
    SessionHistory failed{{fell_behind(long_ago, 60, 2)}};
    // The comparison is handed in, not worked out from the loads. That is why one pair of figures,
    // 60% from the record and 50% from `now_load`, serves for both busier cases.
    const struct {
        LoadComparison comparison;
        std::string tail;
    } notes[] = {
        {LoadComparison::NotCompared, " Machine load could not be compared, so conditions may have differed."},
        {LoadComparison::Similar, ""},
        {LoadComparison::BusierThen, " The machine was much busier then (60% CPU against 50% now), so this may not repeat."},
        {LoadComparison::BusierNow, " And this computer is busier now than it was then (50% CPU against 60%), so expect worse."},
    };
    for (const auto& n : notes) {
        auto l = verdict_lines(failed, setup, now_load, n.comparison);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->text, "On Sep 13 at these settings, the GPU fell behind, losing 2.0% of frames. Same 1920x1080 at "
                           "30 fps tonight." + n.tail);
        EXPECT_EQ(l->severity, 1);
    }

    SessionHistory upload{{upload_trouble(long_ago, 6000)}};
    auto u = verdict_lines(upload, setup, now_load, LoadComparison::Similar);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->text, "On Sep 13 at these settings, the upload dropped 3.0% of frames. Same 1920x1080 at 30 fps "
                       "tonight — consider a lower bitrate before you go live.");
    // Upload trouble is shown at stage 4, the GPU's at stage 2.
    EXPECT_EQ(u->stage, 4);

    // No trouble, but the computer is busier now than any clean stream needed.
    SessionHistory clean_only{{clean(long_ago, 35)}};
    // A history without trouble still yields a line when the machine is busier now; the 35% is the
    // clean stream's sustained CPU.
    auto busier = verdict_lines(clean_only, setup, now_load, LoadComparison::BusierNow);
    ASSERT_TRUE(busier);
    EXPECT_EQ(busier->text, "This computer is busier than on any earlier clean stream at these settings — 50% CPU "
                            "against 35%. Close what you are not using before going live.");
}

TEST_F(LocalTime, DateLabels) {
    const std::int64_t noon = 1'700'049'600;  // 2023-11-15 12:00 UTC
    EXPECT_EQ(date_label(noon - 3600, noon), "Earlier today");
    EXPECT_EQ(date_label(noon - 26 * 3600, noon), "Yesterday");  // 26 hours ago, the day before
    EXPECT_EQ(date_label(noon - 3 * day, noon), "On Nov 12");
    // An end time of 0 is taken as no date, not as a day in 1970.
    EXPECT_EQ(date_label(0, noon), "On an earlier stream");
}

TEST_F(LocalTime, DipSummaryAndHistoryRows) {
    const auto setup = setup_1080p30();
    auto a = clean(long_ago, 30);
    a.dips = {{Bottleneck::Encode, 60, 4, 5, 120}};
    auto b = clean(long_ago + day, 30);
    b.dips = {{Bottleneck::Encode, 60, 4, 5, 600}};
    // The last number of a dip is the second it came at. With 120 and 600 the later one is given
    // as typical: 600 / 60 = 10 minutes, where the mean would say 6.
    EXPECT_EQ(dip_summary({a, b}, setup),
              "Last 2 streams at these settings: 2 lost frames to the encoder, typically 10 minutes in.");
    EXPECT_EQ(dip_summary({clean(1, 30), clean(2, 30)}, setup), "Last 2 streams at these settings: no dropped frames.");
    EXPECT_FALSE(dip_summary({a, b}, setup_1080p30(0)));  // unknown bitrate: only streams without one count
    // One stream alone makes no summary.
    EXPECT_FALSE(dip_summary({a}, setup));

    auto congested = clean(long_ago, 30);
    // Congestion is a fraction, 0.45 for 45%, while the loss fields beside it are percentages.
    congested.worst_congestion = 0.45f;
    congested.net_lost_pct = 0;
    EXPECT_EQ(history_rows(SessionHistory{{congested}}, setup),
              "On Sep 13 the upload congested to 45%, but no frames were dropped.");
}

// Advice starts from tonight's setup, here 60 fps, though the record ran at 30. The smaller size
// keeps the shape: both sides are divided by 1.5.
TEST(Advice, FrameRateFirstThenSize) {
    auto r = fell_behind(1, 50, 3);
    StreamSetup setup{60, 6000, 160, 1920, 1080};
    auto a = advice(setup, r);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].title, "Drop to 30 fps");
    EXPECT_EQ(std::get<FrameRateChange>(a[0].change), (FrameRateChange{30, 1}));
    EXPECT_EQ(a[1].title, "Send 720p instead of 1080p");
    EXPECT_EQ(std::get<SizeChange>(a[1].change), (SizeChange{1280, 720}));
    EXPECT_TRUE(advice(setup, clean(1, 50)).empty());
}

TEST(ReportLines, NeedsSmearAndFine) {
    StreamStats stats;
    auto lines = report_lines({30, 6000, 160, 1920, 1080}, stats, 5000.0);
    ASSERT_EQ(lines.size(), 1u);
    // The figures fit a fifth added for overhead: (6000 + 160) * 1.2 = 7392, and backwards 5000 /
    // 1.2 - 160 = 4007 rounded.
    EXPECT_EQ(lines[0].text, "This show asks for 7392 kbps including audio and overhead, but the stream only sustained "
                             "5000 kbps. Either lower the video bitrate to about 4007, or the upload has to improve.");
    EXPECT_EQ(lines[0].severity, 2);

    // At 60 fps the same 6000 kbps is spread over twice the frames. No sustained rate is passed,
    // so the bandwidth line stays away.
    auto smear = report_lines({60, 6000, 160, 1920, 1080}, stats, std::nullopt);
    ASSERT_EQ(smear.size(), 1u);
    EXPECT_TRUE(smear[0].text.starts_with("1920x1080 at 60 fps needs more than 6000 kbps")) << smear[0].text;
    EXPECT_EQ(smear[0].stage, 3);

    auto fine = report_lines({30, 6000, 160, 1920, 1080}, stats, std::nullopt);
    ASSERT_EQ(fine.size(), 1u);
    EXPECT_EQ(fine[0].text, "These settings fit this machine and connection: 1920x1080 at 30 fps, 6000 kbps, nothing "
                            "fell behind.");
    EXPECT_EQ(fine[0].severity, 0);

    // `stats` was untouched up to here. With two troubles set the line that all is fine is gone,
    // and the GPU's comes before the upload's.
    stats.worst_render_pct = 6;
    stats.worst_congestion = 0.4f;
    auto both = report_lines({30, 6000, 160, 1920, 1080}, stats, std::nullopt);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].severity, 2);
    EXPECT_EQ(both[1].text, "The upload congested, peaking at 40%. Lower the bitrate, prefer wired ethernet, or try a "
                            "closer ingest server.");
}

// One judge runs through the whole test because its earlier verdict shifts the next bar;
// reordering the calls changes the results.
TEST(LoadJudge, HysteresisAndSustainedLoad) {
    // Only CPU varies; the other two readings are constant.
    const auto window_of = [](std::vector<float> cpu) {
        SampleWindow w;
        for (float c : cpu) w.push({c, 10, 100});
        return w;
    };
    LoadJudge judge;
    judge.judge(window_of({54, 54, 54, 54}), 40);
    EXPECT_EQ(judge.comparison, LoadComparison::NotCompared);  // fewer than 5
    EXPECT_FALSE(judge.sustained);
    const struct {
        float median;
        // Against an expected 40, "busier now" begins at 55 and holds down to 50, so 52 keeps it
        // and 49 ends it. "Busier then" is reached at 25, 15 below.
        LoadComparison expect;
    } steps[] = {{54, LoadComparison::Similar}, {55, LoadComparison::BusierNow}, {52, LoadComparison::BusierNow},
                 {49, LoadComparison::Similar}, {25, LoadComparison::BusierThen}};
    for (const auto& s : steps) {
        judge.judge(window_of({s.median, s.median, s.median, s.median, s.median}), 40);
        EXPECT_EQ(judge.comparison, s.expect) << s.median;
    }
    // The lower bar of 10 holds only straight after "busier now": a comparison that couldn't be
    // made in between starts it at 15 again.
    judge.judge(window_of({55, 55, 55, 55, 55}), 40);
    ASSERT_EQ(judge.comparison, LoadComparison::BusierNow);
    // Without an expected load there is nothing to compare with, which also forgets "busier now".
    // The same 52 that held above is then only 12 over and falls short of 15.
    judge.judge(window_of({52, 52, 52, 52, 52}), std::nullopt);
    ASSERT_EQ(judge.comparison, LoadComparison::NotCompared);
    judge.judge(window_of({52, 52, 52, 52, 52}), 40);
    EXPECT_EQ(judge.comparison, LoadComparison::Similar);
    // 15 samples, exactly 5 at E + 15 or more: sustained; it holds while 4 remain.
    std::vector<float> cpu(10, 30.0f);
    for (int i = 0; i < 5; ++i) cpu.push_back(55);
    judge.judge(window_of(cpu), 40);
    EXPECT_EQ(judge.sustained, true);
    // Drops the oldest 30, turns the last 55 into 30 and adds another 30: still 15 samples, but
    // four at 55. Four wouldn't start a sustained load; they only keep one going.
    cpu.erase(cpu.begin());
    cpu.back() = 30;
    cpu.push_back(30);
    judge.judge(window_of(cpu), 40);
    EXPECT_EQ(judge.samples_over, 4u);
    EXPECT_EQ(judge.sustained, true);

    SampleWindow w = window_of({10, 50, 20, 40});
    // With an even count the upper of the two middle values is taken: 10, 20, 40, 50 gives 40, not
    // 30.
    EXPECT_EQ(w.median()->cpu_pct, 40.0f);
    std::optional<float> peak;
    w.keep_median_peak(peak);
    EXPECT_FALSE(peak);  // 4 samples change nothing
}
