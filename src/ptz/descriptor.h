#pragma once
// The UVC camera terminal: its controls, the requests that read and set them, and the walk that
// finds the video-control interface and the camera terminal in a configuration descriptor.
#include <cstdint>
#include <optional>
#include <span>

namespace ptz {

// Request codes.
inline constexpr std::uint8_t SET_CUR = 0x01;
inline constexpr std::uint8_t GET_CUR = 0x81;
inline constexpr std::uint8_t GET_MIN = 0x82;
inline constexpr std::uint8_t GET_MAX = 0x83;
inline constexpr std::uint8_t GET_RES = 0x84;

// Control selectors and their bits in bmControls.
inline constexpr std::uint8_t CT_FOCUS_ABSOLUTE_CONTROL = 0x06;
inline constexpr std::uint8_t CT_FOCUS_AUTO_CONTROL = 0x08;
inline constexpr std::uint8_t CT_ZOOM_ABSOLUTE_CONTROL = 0x0B;
inline constexpr std::uint8_t CT_PANTILT_ABSOLUTE_CONTROL = 0x0D;
inline constexpr std::uint32_t focus_absolute_bit = 1u << 5;
inline constexpr std::uint32_t zoom_absolute_bit = 1u << 9;
inline constexpr std::uint32_t pantilt_absolute_bit = 1u << 11;
inline constexpr std::uint32_t focus_auto_bit = 1u << 17;

struct UvcTarget {
    std::uint32_t controls = 0;  // bmControls
    std::uint8_t interface_number = 0;
    std::uint8_t terminal_id = 0;
    bool operator==(const UvcTarget&) const = default;
};

// The first camera terminal inside a video-control interface, or none (a malformed descriptor,
// or none there).
std::optional<UvcTarget> find_camera_terminal(std::span<const std::uint8_t> descriptor);

}  // namespace ptz
