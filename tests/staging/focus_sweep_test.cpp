// The autofocus sweep: its pass decisions as a table, the largest step between positions, and
// whole sweeps over stills that are sharpest at one focus.
#include "app/ptz/focus_math.h"
#include "app/ptz/focus_sweep.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::pair<std::uint16_t, float>>;
using Steps = std::vector<std::uint16_t>;

// Samples of `steps` whose sharpness peaks at `peak` (a tie everywhere with no peak).
Samples samples_of(const Steps& steps, std::optional<int> peak) {
    Samples out;
    for (auto s : steps) out.emplace_back(s, peak ? 1000.0f / (1.0f + float(std::abs(int(s) - *peak))) : 5.0f);
    return out;
}

TEST(FocusSweep, LargestStepCountsOnlyStepsUpwards) {
    const struct {
        Steps positions;
        std::uint16_t start;
        std::uint16_t largest;
    } cases[] = {
        {{100, 120, 110, 150}, 0, 40},
        {{150, 110, 100}, 0, 0},  // positions going down are steps of 0
        {{500}, 7, 7},
        {{}, 0, 0},
        {{10, 12}, 9, 9},  // the starting value counts
    };
    for (const auto& c : cases) EXPECT_EQ(app::largest_sweep_step(c.positions, c.start), c.largest);
}

TEST(FocusSweep, PassDecisions) {
    const Steps nine = app::evenly_spaced_u16(384, 639, 9);  // 384, 415, 447, …, 639
    const Steps close = app::evenly_spaced_u16(297, 307, 7);  // at most 2 apart
    const struct {
        const char* what;
        Steps steps;
        std::optional<int> peak;
        bool widen_allowed, widened;
        app::SweepDecision decision;
    } cases[] = {
        {"sharpest in the middle, steps 4 or less apart: done", close, 300, true, false, app::SweepDone{}},
        {"sharpest at the end of a 9-step pass: the whole range", nine, 900, true, false,
         app::SweepPass{app::evenly_spaced_u16(0, 1023, 9), true}},
        {"at the end again once widened: narrows around it", nine, 900, true, true,
         app::SweepPass{app::evenly_spaced_u16(607, 671, 7), false}},
        {"a first pass over the whole range never widens", nine, 300, false, false,
         app::SweepPass{app::evenly_spaced_u16(352, 416, 7), false}},
        {"sharpest in the middle, far apart: 7 steps a gap each side", nine, 500, true, false,
         app::SweepPass{app::evenly_spaced_u16(479, 543, 7), false}},
        {"equal sharpness everywhere: the first sample, at an end", nine, std::nullopt, true, false,
         app::SweepPass{app::evenly_spaced_u16(0, 1023, 9), true}},
        {"a 7-step pass at an end does not widen", app::evenly_spaced_u16(0, 60, 7), 70, true, false,
         app::SweepPass{app::evenly_spaced_u16(50, 70, 7), false}},
        {"a narrowing pass stays inside the range", app::evenly_spaced_u16(959, 1023, 7), 1023, true, true,
         app::SweepPass{app::evenly_spaced_u16(1012, 1023, 7), false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::next_sweep_pass(c.steps, samples_of(c.steps, c.peak), 0, 1023, c.widen_allowed, c.widened),
                  c.decision)
            << c.what;
    EXPECT_EQ(app::next_sweep_pass(nine, {}, 0, 1023, true, false), app::SweepDecision{app::SweepDone{}});

    // The first pass: a quarter of the range around the lens, shifted inside; a short range whole.
    EXPECT_EQ(app::first_sweep_pass(0, 1023, 511), std::pair(app::evenly_spaced_u16(384, 639, 9), true));
    EXPECT_EQ(app::first_sweep_pass(0, 1023, 1000), std::pair(app::evenly_spaced_u16(768, 1023, 9), true));
    EXPECT_EQ(app::first_sweep_pass(20, 40, 30), std::pair(app::evenly_spaced_u16(20, 40, 9), false));
}

// A checkerboard whose contrast falls as the lens leaves `best`, steeply near it and step by step
// across the whole range.
obs::StillPicture pattern(std::uint16_t focus, int best) {
    const double d = std::abs(int(focus) - best);
    const double kept = 0.5 / (1.0 + d / 8.0) + 0.5 * (1.0 - d / 1024.0);
    obs::StillPicture still{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 255)};
    for (std::uint32_t r = 0; r < 36; ++r)
        for (std::uint32_t c = 0; c < 64; ++c) {
            const double sharp = ((r / 2 + c / 2) % 2) ? 228.0 : 28.0;
            auto* p = &still.rgba[(r * 64 + c) * 4];
            p[0] = p[1] = p[2] = std::uint8_t(std::lround(128 + (sharp - 128) * kept));
        }
    return still;
}

struct SweepRun {
    app::FocusSweeps::Time clock{std::chrono::hours(1)};
    std::vector<std::optional<std::uint16_t>> sent;
    std::vector<std::string> said;
    app::FocusSweeps sweeps{[this](const ptz::UsbCameraId&, std::optional<std::uint16_t> f) { sent.push_back(f); },
                            [this](const std::string& text) { said.push_back(text); }};
    // Runs to the end, each still answered as the lens stands; false when it never ends.
    bool run(int best, std::uint16_t low = 0, std::uint16_t high = 1023) {
        sweeps.start(app::FocusSweepStart{"cam", {}, {}, 2, low, high, {0, 0, 1, 1}, false, 511, 77}, clock);
        for (int i = 0; i < 10000 && sweeps.sweep(); ++i) {
            if (auto source = sweeps.still_due(clock)) sweeps.take_still(*source, pattern(*sent.back(), best), clock);
            clock += 50ms;
        }
        return !sweeps.sweep();
    }
};

TEST(FocusSweep, EndsAtTheSharpestFocusInsideTheRange) {
    for (int best : {300, 1023, 0, 600}) {
        SweepRun r;
        ASSERT_TRUE(r.run(best)) << best;
        ASSERT_EQ(r.said.size(), 1u);
        const auto found = *r.sent.back();
        EXPECT_LE(std::abs(int(found) - best), 2) << best;
        for (const auto& f : r.sent) EXPECT_TRUE(f && *f <= 1023) << best;
        EXPECT_TRUE(r.said[0].starts_with(fmt::format("Auto focus for preset 2: {} (of 0-1023), ", found))) << r.said[0];
        EXPECT_TRUE(r.said[0].ends_with(" s. Save keeps it.")) << r.said[0];
    }
    // At the top of the range the first pass ends on its last step and widens once.
    SweepRun top;
    ASSERT_TRUE(top.run(1023));
    EXPECT_EQ(*top.sent.back(), 1023);
    EXPECT_EQ(std::count(top.sent.begin(), top.sent.end(), std::optional<std::uint16_t>(0)), 1) << "the whole range once";
}

TEST(FocusSweep, StillsOfOtherInputsOrAskedBeforeAreIgnoredAndStoppingRestores) {
    SweepRun r;
    r.sweeps.start(app::FocusSweepStart{"cam", {}, {}, 0, 0, 1023, {0, 0, 1, 1}, false, 511, 77}, r.clock);
    r.sweeps.take_still("cam", pattern(400, 300), r.clock);
    EXPECT_EQ(r.sweeps.sweep()->frames, 0u) << "nothing was asked yet";
    r.clock += 400ms;
    ASSERT_TRUE(r.sweeps.still_due(r.clock));
    r.sweeps.take_still("other", pattern(400, 300), r.clock);
    r.sweeps.take_still("cam", pattern(400, 300), r.clock - 1ms);
    EXPECT_EQ(r.sweeps.sweep()->frames, 0u);
    r.sweeps.take_still("cam", pattern(400, 300), r.clock);
    EXPECT_EQ(r.sweeps.sweep()->frames, 1u);
    r.sweeps.stop_restoring();
    EXPECT_FALSE(r.sweeps.sweep());
    EXPECT_EQ(r.sent.back(), std::optional<std::uint16_t>(77)) << "back to the lens before the sweep";
    EXPECT_TRUE(r.said.empty());

    // Three stills lost in a row: the sweep gives up, the lens goes back, and it says so.
    r.sweeps.start(app::FocusSweepStart{"cam", {}, {}, 0, 0, 1023, {0, 0, 1, 1}, false, 511, std::nullopt}, r.clock);
    for (int i = 0; i < 3; ++i) {
        r.clock += 400ms;
        ASSERT_TRUE(r.sweeps.still_due(r.clock)) << i;
        r.sweeps.still_lost(r.clock);
    }
    EXPECT_FALSE(r.sweeps.sweep());
    EXPECT_EQ(r.sent.back(), std::nullopt) << "autofocus, as before";
    ASSERT_EQ(r.said.size(), 1u);
    EXPECT_EQ(r.said[0], "Auto focus for Home: no picture came back from the camera; its focus is as it was.");
}

}  // namespace
