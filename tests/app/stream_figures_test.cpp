// The separate-file guard and the stream figures, by the tables of samples they are judged on.
#include "app/stream_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Feeds skipped-frame increases (the first sample only sets the total); answers what stopped.
std::vector<std::optional<std::uint32_t>> guard_run(const std::vector<std::uint32_t>& increases) {
    app::IsoGuard guard;
    std::uint32_t total = 100;
    std::vector<std::optional<std::uint32_t>> said{app::iso_guard_sample(guard, total, 0, true)};
    for (auto n : increases) said.push_back(app::iso_guard_sample(guard, total += n, 0, true));
    return said;
}

}  // namespace

TEST(IsoGuard, StopsOnSixInThreeSamplesOrFourInOneButNotOnFive) {
    using V = std::vector<std::optional<std::uint32_t>>;
    EXPECT_EQ(guard_run({2, 2, 2}), (V{std::nullopt, std::nullopt, std::nullopt, 6u}));
    EXPECT_EQ(guard_run({4}), (V{std::nullopt, 4u}));
    EXPECT_EQ(guard_run({1, 2, 2}), (V{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(guard_run({3, 0, 0, 3, 3}), (V{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6u}))
        << "only the last three count";
}

TEST(IsoGuard, TheFirstSampleAndSamplesWithoutSeparateFilesPushNothing) {
    app::IsoGuard guard;
    EXPECT_FALSE(app::iso_guard_sample(guard, 500, 500, true)) << "no previous total";
    EXPECT_TRUE(guard.window.empty());
    EXPECT_FALSE(app::iso_guard_sample(guard, 900, 900, false));
    EXPECT_TRUE(guard.window.empty());
    EXPECT_FALSE(app::iso_guard_sample(guard, 900, 900, true)) << "counters that fell back give 0";
    EXPECT_EQ(guard.window.back(), 0u);
    EXPECT_TRUE(app::iso_guard_sample(guard, 0xFFFFFFFFu, 1, true)) << "the sum saturates, and the jump stops the files";
}

TEST(StreamFigures, RenderEncodeAndUploadFollowTheirTables) {
    EXPECT_DOUBLE_EQ(*app::render_load(15, 30), 45);
    EXPECT_DOUBLE_EQ(app::render_figure(*app::render_load(15, 30)), 100);
    EXPECT_DOUBLE_EQ(*app::render_load(25, 30), 75);
    EXPECT_DOUBLE_EQ(app::render_figure(75), 50);
    EXPECT_DOUBLE_EQ(app::render_figure(120), 0);
    EXPECT_FALSE(app::render_load(0, 30));
    EXPECT_FALSE(app::render_load(15, 0));
    EXPECT_DOUBLE_EQ(app::encode_figure(1.5), 70);
    EXPECT_DOUBLE_EQ(app::encode_figure(9), 0);
    EXPECT_DOUBLE_EQ(app::upload_figure(0, 0.3), 50);
    EXPECT_DOUBLE_EQ(app::upload_figure(1, 0.0), 80);
    EXPECT_DOUBLE_EQ(app::upload_figure(1, NAN), 80);
}
