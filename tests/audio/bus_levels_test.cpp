// The bus cards' estimates from the levels of the shots staged on a bus.
#include "app/show/bus_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Three sources: "a" and "b" on Program, "c" in Preview; "m" is muted on Program.
std::vector<app::Layer> three_rows() {
    // Four layers with one shot each; the row numbers 0 to 3 follow the order of the names below.
    std::vector<app::Layer> layers(4);
    const char* inputs[] = {"a", "b", "c", "m"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto shot = app::Shot::make(inputs[i], show::SourceType::Audio, "");
        // The level maps are keyed by this name, so it has to be the same letter the cases use.
        shot.input_name = inputs[i];
        shot.muted = i == 3;
        layers[i].shots.push_back(shot);
    }
    return layers;
}

// Each entry is row, shot within the row, and bus, where 0 is Program and 1 is Preview.
const std::vector<app::StagedSound> staged{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 0}};

// Decibels are turned into amplitudes, added and turned back: -6 dB is about 0.501, two of them
// make 1.002, which is about +0.02 dB. No usable input gives an empty result, which is different
// from a very low level.
TEST(BusLevels, TheEstimateSumsUnmutedInputsAsPower) {
    const auto layers = three_rows();
    struct Case {
        const char* what;
        std::vector<app::StagedSound> staged;
        app::InputLevels levels;
        std::uint8_t bus;
        std::optional<float> db;
    };
    const Case cases[] = {
        {"two at -6 dB", staged, {{"a", -6.0f}, {"b", -6.0f}}, 0, 20.0f * std::log10(2.0f * std::pow(10.0f, -0.3f))},
        {"one heard, one without a level", staged, {{"a", -12.0f}}, 0, -12.0f},
        {"the muted one does not count", staged, {{"m", -3.0f}}, 0, std::nullopt},
        {"the other bus", staged, {{"a", -6.0f}, {"c", -20.0f}}, 1, -20.0f},
        {"no level map", staged, {}, 0, std::nullopt},
        {"nothing staged", {}, {{"a", -6.0f}}, 0, std::nullopt},
        {"a staged shot that is gone", {{9, 0, 0}, {0, 5, 0}}, {{"a", -6.0f}}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto db = app::sum_shot_levels(layers, c.staged, c.levels, c.bus);
        // Both must be present or both absent before the values are read; an empty optional must
        // not be dereferenced.
        ASSERT_EQ(db.has_value(), c.db.has_value()) << c.what;
        if (db) EXPECT_NEAR(*db, *c.db, 1e-4) << c.what;
    }
    EXPECT_NEAR(*app::sum_shot_levels(layers, staged, {{"a", -6.0f}, {"b", -6.0f}}, 0), 0.0f, 0.05f)
        << "shown as 0.0 dB";
}

TEST(BusLevels, ChannelOffsetsPutTheLouderSideAtZero) {
    const auto layers = three_rows();
    const float silent = -std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        app::InputLevels levels;
        app::ChannelOffsets channels;
        std::optional<std::pair<float, float>> offsets;
    };
    const Case cases[] = {
        {"a silent right channel", {{"a", -10.0f}}, {{"a", {0.0f, silent}}}, std::pair{0.0f, -100.0f}},
        {"a channel 100 dB down", {{"a", -10.0f}}, {{"a", {0.0f, -100.0f}}}, std::pair{0.0f, -100.0f}},
        {"left 6 dB down", {{"a", -10.0f}}, {{"a", {-6.0f, 0.0f}}}, std::pair{-6.0f, 0.0f}},
        {"a centred input beside a right-only one",
         {{"a", -10.0f}, {"b", -10.0f}},
         {{"b", {silent, 0.0f}}},
         std::pair{float(20.0 * std::log10(1.0 / 2.0)), 0.0f}},
        {"no per-channel levels", {{"a", -10.0f}}, {}, std::nullopt},
        {"only a muted input has them", {{"m", -10.0f}}, {{"m", {0.0f, -6.0f}}}, std::nullopt},
        {"per-channel levels but no level", {}, {{"a", {0.0f, -6.0f}}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto offsets = app::bus_channel_offsets(layers, staged, c.levels, c.channels, 0);
        ASSERT_EQ(offsets.has_value(), c.offsets.has_value()) << c.what;
        // Both are empty here, which is the expected result for that case.
        if (!offsets) continue;
        EXPECT_NEAR(offsets->first, c.offsets->first, 1e-3) << c.what;
        EXPECT_NEAR(offsets->second, c.offsets->second, 1e-3) << c.what;
    }
}

}  // namespace
