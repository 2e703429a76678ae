#pragma once
// Float-to-integer conversions that never overflow: a value beyond the target's range gives the
// nearest limit, and a value that is not a number gives 0. Every conversion of a computed size,
// position, font size or count into an integer goes through here.
#include <cmath>
#include <concepts>
#include <limits>

namespace saturating {

// Truncated toward zero, then held to T's range (NaN gives 0).
template <std::integral T, std::floating_point F>
constexpr T cast(F value) {
    if (std::isnan(value)) return T{0};
    constexpr auto lo = static_cast<long double>(std::numeric_limits<T>::min());
    constexpr auto hi = static_cast<long double>(std::numeric_limits<T>::max());
    const auto v = static_cast<long double>(value);
    if (v <= lo) return std::numeric_limits<T>::min();
    if (v >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// Rounded to the nearest whole number, halves away from zero, then held to T's range.
template <std::integral T, std::floating_point F>
constexpr T round(F value) {
    if (std::isnan(value)) return T{0};
    return cast<T>(std::round(static_cast<long double>(value)));
}

// Rounded as `round`, then held to lo..hi.
template <std::integral T, std::floating_point F>
constexpr T round_clamped(F value, T lo, T hi) {
    const T v = round<T>(value);
    return v < lo ? lo : (v > hi ? hi : v);
}

// The nearest whole number as a float, halves away from zero (no range limit).
template <std::floating_point F>
F nearest(F value) {
    return std::round(value);
}

}  // namespace saturating
