/*
 * Answers the requests a real camera would get, from values held in memory. control_length is the
 * gate for get and set alike: it decides which selectors exist and how many bytes they need.
 * Through set the pan, tilt, focus and autofocus change, and get reads them back, while the pan
 * and tilt limits are worked out by reach from the picture size at each request.
 */
#include "ptz/simulated_camera.h"

#include "ptz/uvc_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ptz {

// find_camera_terminal steps through these bytes by each block's first byte, so a block that grows
// or shrinks needs that byte changed with it.
const std::array<std::uint8_t, 36> simulated_descriptor = {
    0x09, 0x02, 0x24, 0x00, 0x01, 0x01, 0x00, 0x80, 0xFA,                          // configuration
    0x09, 0x04, 0x00, 0x00, 0x00, 0x0E, 0x01, 0x00, 0x00,                          // video control
    0x12, 0x24, 0x02, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // camera terminal
    0x00, 0x03, 0x20, 0x0A, 0x02};

namespace {

korvane::Result<void> not_offered(std::uint8_t selector) {
    return korvane::fail(fmt::format("control 0x{:02x} isn't offered", selector));
}

// Length 0 marks a selector as not offered.
std::size_t control_length(std::uint8_t selector) {
    switch (selector) {
        case CT_PANTILT_ABSOLUTE_CONTROL: return 8;
        case CT_ZOOM_ABSOLUTE_CONTROL:
        case CT_FOCUS_ABSOLUTE_CONTROL: return 2;
        case CT_FOCUS_AUTO_CONTROL: return 1;
        default: return 0;
    }
}

}  // namespace

korvane::Result<std::vector<std::uint8_t>> SimulatedCamera::config_descriptor() {
    return std::vector<std::uint8_t>(simulated_descriptor.begin(), simulated_descriptor.end());
}

std::pair<std::int32_t, std::int32_t> SimulatedCamera::reach() const {
    // For 1920 by 1080, w is the smaller of 960 and 1728 and h is 540, which gives 34 degrees of
    // pan and 19.125, floored to 19, of tilt.
    const double w = std::min(0.5 * width_, 0.9 * height_ * 16.0 / 9.0);
    const double h = w * 9.0 / 16.0;
    // Half the free room over the pixels per degree (w / 68), divided in this order so that
    // whole results stay whole.
    auto whole = [](double v) { return std::isfinite(v) ? std::int32_t(std::floor(v)) : 0; };
    return {whole((width_ - w) * 68.0 / (2.0 * w)), whole((height_ - h) * 68.0 / (2.0 * w))};
}

korvane::Result<void> SimulatedCamera::get(const UvcTarget&, std::uint8_t request, std::uint8_t selector,
                                           std::span<std::uint8_t> buffer) {
    const auto length = control_length(selector);
    // This check also keeps the writes below inside the buffer.
    if (length == 0 || buffer.size() < length) return not_offered(selector);
    switch (selector) {
        case CT_PANTILT_ABSOLUTE_CONTROL: {
            const auto [gx, gy] = reach();
            double pan_deg = 0, tilt_deg = 0;
            switch (request) {
                case GET_MIN: pan_deg = -gx, tilt_deg = -gy; break;
                case GET_MAX: pan_deg = gx, tilt_deg = gy; break;
                case GET_RES: pan_deg = 1, tilt_deg = 1; break;
                // Any other request, GET_CUR among them, gets the present position.
                default: pan_deg = pan, tilt_deg = tilt; break;
            }
            put_i32(buffer, 0, arc_seconds(pan_deg));
            put_i32(buffer, 4, arc_seconds(tilt_deg));
            return {};
        }
        case CT_ZOOM_ABSOLUTE_CONTROL:
            put_u16(buffer, request == GET_MAX ? 150 : 100);
            return {};
        case CT_FOCUS_ABSOLUTE_CONTROL:
            put_u16(buffer, request == GET_MIN ? 0 : request == GET_MAX ? 1023 : request == GET_RES ? 1 : focus);
            return {};
        default:
            buffer[0] = autofocus ? 1 : 0;
            return {};
    }
}

korvane::Result<void> SimulatedCamera::set(const UvcTarget&, std::uint8_t selector, std::span<const std::uint8_t> data) {
    const auto length = control_length(selector);
    if (length == 0 || data.size() < length) return not_offered(selector);
    switch (selector) {
        case CT_PANTILT_ABSOLUTE_CONTROL:
            // Kept as sent, without applying reach: aim_arc_seconds has already clamped what the
            // worker sends. 36000 becomes 10 degrees.
            pan = float(get_i32(data, 0) / 3600.0);
            tilt = float(get_i32(data, 4) / 3600.0);
            return {};
        // The cap is the same 1023 that get reports as the maximum.
        case CT_FOCUS_ABSOLUTE_CONTROL: focus = std::min<std::uint16_t>(get_u16(data), 1023); return {};
        case CT_FOCUS_AUTO_CONTROL: autofocus = data[0] != 0; return {};
        // Zoom has a length and so passes the check above, but it can only be read: setting it
        // ends here.
        default: return not_offered(selector);
    }
}

}  // namespace ptz
