/*
 * Walks a configuration descriptor block by block, remembering whether the latest interface was
 * video control, until a camera terminal turns up inside one.
 */
#include "ptz/descriptor.h"

#include <algorithm>

namespace ptz {

std::optional<UvcTarget> find_camera_terminal(std::span<const std::uint8_t> d) {
    std::size_t at = 0;
    bool in_video_control = false;
    std::uint8_t interface_number = 0;
    while (d.size() - at >= 2) {
        const std::size_t length = d[at];
        // A length of 0 would loop forever, and one past the end would read outside the span.
        if (length < 2 || length > d.size() - at) return std::nullopt;
        const auto* p = d.data() + at;
        const std::uint8_t type = p[1];
        if (type == 0x04 && length >= 9) {
            in_video_control = p[5] == 0x0E && p[6] == 0x01;
            if (in_video_control) interface_number = p[2];
        } else if (type == 0x24 && length >= 15 && p[2] == 0x02 && (p[4] | (p[5] << 8)) == 0x0201 &&
                   in_video_control) {
            // Takes no more bitmap bytes than the block holds or 32 bits can carry.
            const std::size_t count = std::min<std::size_t>({p[14], length - 15, 4});
            std::uint32_t controls = 0;
            for (std::size_t i = 0; i < count; ++i) controls |= std::uint32_t(p[15 + i]) << (8 * i);
            return UvcTarget{controls, interface_number, p[3]};
        }
        at += length;
    }
    return std::nullopt;
}

}  // namespace ptz
