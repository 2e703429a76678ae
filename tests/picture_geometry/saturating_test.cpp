/*
 * Checks the conversions from floating point to integers that hold a value to the target type's
 * limits, where a plain C++ cast out of range would be undefined. Casting drops the fraction,
 * while rounding goes to the nearest whole number before the limits apply. The clamped form also
 * keeps the result between two given bounds.
 */
#include "base/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(Saturating, CastHoldsToTheRangeAndNanIsZero) {
    // The expected values are 64 bits wide so that one table can hold both the lowest int32 and
    // the highest uint32.
    struct Case {
        double value;
        std::int64_t as_i32;
        std::uint64_t as_u32;
        std::uint64_t as_u8;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0},
        {12.9, 12, 12, 12},
        {-12.9, -12, 0, 0},
        {300.0, 300, 300, 255},
        {5e9, 2147483647, 4294967295u, 255},
        {-5e9, -2147483648LL, 0, 0},
        {inf, 2147483647, 4294967295u, 255},
        {-inf, -2147483648LL, 0, 0},
        {nan_value, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(saturating::cast<std::int32_t>(c.value), c.as_i32);
        EXPECT_EQ(saturating::cast<std::uint32_t>(c.value), c.as_u32);
        EXPECT_EQ(saturating::cast<std::uint8_t>(c.value), c.as_u8);
    }
    EXPECT_EQ(saturating::cast<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturating::cast<std::uint64_t>(1e30), std::numeric_limits<std::uint64_t>::max());
}

TEST(Saturating, RoundGoesHalfAwayFromZero) {
    const std::pair<double, std::int32_t> cases[] = {{0.5, 1},   {1.5, 2},   {2.5, 3},  {-0.5, -1},
                                                     {-2.5, -3}, {0.4999, 0}, {17.28, 17}, {nan_value, 0}};
    for (auto [value, expected] : cases) EXPECT_EQ(saturating::round<std::int32_t>(value), expected) << value;
    EXPECT_EQ(saturating::round<std::uint32_t>(-0.6), 0u);
    EXPECT_EQ(saturating::round<std::uint32_t>(4294967295.4), 4294967295u);
    // Rounding gives 4294967296, one more than a uint32 can hold, so the maximum comes back.
    EXPECT_EQ(saturating::round<std::uint32_t>(4294967295.6), 4294967295u);
    EXPECT_EQ(saturating::round_clamped<std::uint32_t>(3.0, 8, 400), 8u);
    EXPECT_EQ(saturating::round_clamped<std::uint32_t>(1e12, 8, 400), 400u);
    // NaN is 0 for the plain round, but here the lower bound wins, so the result never leaves 8 to
    // 400.
    EXPECT_EQ(saturating::round_clamped<std::uint32_t>(nan_value, 8, 400), 8u);
    EXPECT_EQ(saturating::round<std::int32_t>(2.5f), 3);
}

}  // namespace
