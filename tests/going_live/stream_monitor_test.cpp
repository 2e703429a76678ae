// The Stream Monitor's and the Stream Health Report's texts: the stage holding the figure down,
// the worst dip of a stage, the history's length in minutes, the detail lines and OBS's settings
// line. Each window's content drawn in a headless frame says what it should.
#include "app/going_live/stream_monitor.h"
#include "app/harness/panel_runner.h"
#include "support/app_headless.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using app::StageFigures;

// Builds a history in which only the upload varies: render and encoder stay at 100. A reading
// below 85 carries 2 lost frames, others 0, and a missing figure is tested for before it is read,
// so it also carries 0.
std::deque<stream_health::FigureReading> readings(std::initializer_list<std::optional<double>> uploads) {
    std::deque<stream_health::FigureReading> out;
    for (auto figure : uploads) out.push_back({100, 100, figure, figure && *figure < 85 ? 2u : 0u});
    return out;
}

std::vector<std::string> drawn_texts(const std::function<void()>& body) {
    // The program's one ImGui context, which the App tests here draw in too: a context of the
    // panel's own would leave them none when it goes.
    app_test::Headless shared;
    // Declared after the headless app, the runner starts once that context exists and is destroyed
    // before it. One frame is enough, since the recorder gathers the texts as the body draws them.
    PanelRunner runner(600, 700, std::nullopt, false);
    app::ui::Recorder drawn;
    runner.frame(body, drawn);
    return drawn.labels("text");
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    // The whole text must match, so the leading spaces of indented lines count too.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// The plain mean of 100, 100 and 40 would be 80, so an overall of 55 shows that the weakest stage
// weighs more. A missing upload is left out instead of counting as 0: 90 and 90 stay 90. When two
// stages tie for the lowest, the later one is named: the upload before the encoder, the encoder
// before the renderer.
TEST(StreamMonitor, TheFigureAndWhatHoldsItDown) {
    struct Case {
        StageFigures figures;
        std::optional<double> overall;
        std::string line;
    } cases[] = {
        {{100, 100, 40}, 55, "held down by the upload"},
        {{90, 90, std::nullopt}, 90, "nothing is holding this back"},
        {{90, 70, 70}, std::nullopt, "held down by the upload"},
        {{70, 70, 90}, std::nullopt, "held down by the encoder"},
    };
    for (const auto& c : cases) {
        const auto overall = app::overall_figure(c.figures);
        ASSERT_TRUE(overall);
        if (c.overall) EXPECT_DOUBLE_EQ(*overall, *c.overall);
        EXPECT_EQ(app::holding_text(c.figures, *overall), c.line);
    }
    EXPECT_EQ(app::figure_colour(55), 0xf38ba8u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and infinity become missing figures while the finite 80 passes through. Without this
    // step a NaN could spread into the overall figure.
    const auto cleaned = app::measured_only({nan, std::numeric_limits<double>::infinity(), 80});
    EXPECT_FALSE(cleaned.render);
    EXPECT_FALSE(cleaned.encoder);
    EXPECT_EQ(cleaned.upload, 80);
    EXPECT_FALSE(app::overall_figure(app::measured_only({nan, nan, nan}))) << "nothing finite: nothing measured";
}

TEST(StreamMonitor, WorstDipsMinutesAndCounts) {
    // Two runs below 85: the second goes lower; a missing figure ends a run; an open run counts.
    const auto history = readings({90, 80, 70, 90, 60, std::nullopt, 84, 50});
    // The upload falls below 85 in 80-70, in 60 alone and in 84-50. The last run goes lowest, at
    // 50, with 2 readings of 2 s and 2 lost frames each, which gives 4 s and 4 frames. Had the gap
    // not ended the run, the 60 would have joined it and made it longer.
    const auto dip = app::worst_dip(history, app::Stage::Upload);
    ASSERT_TRUE(dip);
    EXPECT_EQ(dip->low, 50);
    EXPECT_EQ(dip->secs, 4) << "two readings, 2 s each";
    EXPECT_EQ(dip->frames_lost, 4u);
    // Render stays at 100 throughout, so there is no dip to report and the result is empty.
    EXPECT_FALSE(app::worst_dip(history, app::Stage::Render));
    // Both runs bottom out at 70. The first lasts two readings and the last only one, so 4 s tells
    // which was kept.
    const auto equal = app::worst_dip(readings({70, 80, 90, 70}), app::Stage::Upload);
    EXPECT_EQ(equal->secs, 4) << "of equal runs the earliest stays";

    // Readings are 2 s apart: 29 make 58 s and show as 1 minute, 90 make 180 s and show as 3. An
    // empty history still says 1.
    EXPECT_EQ(app::history_minutes(29), 1u);
    EXPECT_EQ(app::history_minutes(90), 3u);
    EXPECT_EQ(app::history_minutes(0), 1u);
    EXPECT_EQ(app::grouped_number(1234567), "1,234,567");
    EXPECT_EQ(app::grouped_number(999), "999");

    app::StreamMonitorModel model;
    model.render_ms = 12.5;
    // The frame rate is a fraction: 30000/1001 is about 29.97 frames per second, which leaves 1000
    // × 1001 / 30000 = 33.4 ms for each frame.
    model.video = app::VideoFacts{30000, 1001, 1920, 1080};
    EXPECT_EQ(app::render_detail(model), "12.5ms per frame of a 33.4ms budget · 1920×1080");
    model.video.reset();
    // Without the video facts the budget comes from the measured rate. At 0.5 fps that would be
    // 2000 ms, but the rate counts as at least 1, hence 1000.0.
    model.rates.active_fps = 0.5;
    EXPECT_EQ(app::render_detail(model), "12.5ms per frame of a 1000.0ms budget · canvas unknown");
    EXPECT_EQ(app::upload_detail(model), "not streaming — nothing to measure");
    // The counters matter only once streaming is set; before that the line says there is nothing
    // to measure. 0.12 shows as 12% and 5999.6 rounds to 6000.
    model.streaming = true;
    model.skipped_frames = 1200;
    model.total_frames = 1234567;
    model.rates.congestion = 0.12f;
    model.rates.kbps = 5999.6;
    EXPECT_EQ(app::upload_detail(model), "1,200 / 1,234,567 frames dropped · congestion 12% · 6000 kbps");
}

TEST(StreamMonitor, TheWindowSaysWhatItMeasured) {
    app::StreamMonitorModel nothing;
    auto texts = drawn_texts([&] { app::stream_monitor_content(nothing); });
    EXPECT_TRUE(has(texts, "Nothing measured yet — connect to OBS."));
    app::StreamMonitorModel held;
    held.figures = {100, 100, 40};
    texts = drawn_texts([&] { app::stream_monitor_content(held); });
    EXPECT_TRUE(has(texts, "55%"));
    EXPECT_TRUE(has(texts, "held down by the upload"));
    app::StreamMonitorModel machine_only;
    // With the upload missing, the window must add that the figure speaks for the machine only.
    machine_only.figures = {90, 90, std::nullopt};
    texts = drawn_texts([&] { app::stream_monitor_content(machine_only); });
    EXPECT_TRUE(has(texts, "The upload is only measurable while streaming. Until then this figure covers the machine only."));
}

TEST(StreamHealthReport, TheSettingsLine) {
    stream_health::StreamStats stats;
    app::StreamHealthReportModel model;
    // The model holds a pointer, so stats must outlive it, and the episodes put into stats further
    // down reach the report without being set again.
    model.stats = &stats;
    EXPECT_EQ(app::obs_settings_line(model), "OBS settings not read yet.");
    model.obs.output_mode = "Advanced";
    EXPECT_EQ(app::obs_settings_line(model),
              "OBS is in Advanced mode, where the stream bitrate lives in streamEncoder.json and obs-websocket cannot "
              "read it. Figures below use the 0 kbps this session actually sent.");
    model.obs.output_mode = "Simple";
    model.obs.video_kbps = 6000;
    // A size of 0×0 reads as unknown. The audio rate is printed even at 0, while an encoder that
    // isn't set is left off the end of the line.
    model.video = app::VideoFacts{30, 1, 0, 0};
    EXPECT_EQ(app::obs_settings_line(model), "OBS is set to Simple mode, 6000 kbps video + 0 kbps audio, unknown size at 30 fps.");
    model.video = app::VideoFacts{60, 1, 1280, 720};
    model.obs.audio_kbps = 160;
    model.obs.encoder = "x264";
    EXPECT_EQ(app::obs_settings_line(model), "OBS is set to Simple mode, 6000 kbps video + 160 kbps audio, 1280x720 at 60 fps, x264.");

    auto texts = drawn_texts([&] { app::stream_health_report_content(model); });
    EXPECT_TRUE(has(texts, "What to change before the next show"));
    EXPECT_FALSE(has(texts, "When it happened")) << "no serious episode";
    // Each episode names its stage and its peak with one decimal, so 3 is drawn as "3.0%".
    stats.episodes = {{stream_health::StreamVerdict::RenderBehind, 12.5}, {stream_health::StreamVerdict::EncodeBehind, 3}};
    texts = drawn_texts([&] { app::stream_health_report_content(model); });
    EXPECT_TRUE(has(texts, "When it happened"));
    EXPECT_TRUE(has(texts, "   GPU — peaked at 12.5%"));
    EXPECT_TRUE(has(texts, "   Encoder — peaked at 3.0%"));
}
