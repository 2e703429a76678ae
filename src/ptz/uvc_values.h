#pragma once
// Little-endian control data and the degree ↔ arc-second conversion of pan and tilt.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace ptz {

inline void put_u16(std::span<std::uint8_t> b, std::uint16_t v, std::size_t at = 0) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void put_i32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(u >> (8 * i));
}
inline std::uint16_t get_u16(std::span<const std::uint8_t> b, std::size_t at = 0) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
inline std::int32_t get_i32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(b[at + i]) << (8 * i);
    return std::int32_t(u);
}

// A count saturating at the i32 bounds; not-a-number gives 0.
inline std::int32_t saturating_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (v <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}
// Degrees as arc-seconds, rounded half away from zero and saturating.
inline std::int32_t arc_seconds(double degrees) { return saturating_i32(std::round(degrees * 3600.0)); }

}  // namespace ptz
