#pragma once
// A site icon's bytes as a picture: PNG, JPEG, GIF, BMP, WebP and ICO are read (other formats,
// SVG among them, are not), each refused from its header when it claims more than
// `site_icon::largest_header_side` pixels a side; and the Lanczos-3 fit into the stored size.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace site_icon {

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, unpremultiplied
};

std::optional<Picture> decode_picture(std::string_view bytes);

// The picture scaled down with a Lanczos filter of radius 3 to fit a `side` × `side` box,
// keeping its shape; one that fits is returned as it is.
Picture fit_lanczos(const Picture& picture, std::uint32_t side);

}  // namespace site_icon
