#pragma once
// The preview-shape toggle: which pictures Build's Preview shows on a wide canvas, 16:9 alone,
// 9:16 alone or both. A right-click on "9:16" opens or closes the "▯ Parts" window.
#include <cstdint>
#include <optional>

namespace app {

enum class PreviewShape : std::uint8_t { Landscape = 0, Portrait = 1, Both = 2 };

// Draws the three choices side by side; answers the shape picked in this frame, if any.
std::optional<PreviewShape> preview_shape_toggle(PreviewShape shape, bool& parts_window_open);

}  // namespace app
