/*
 * Turns 0xRRGGBB literals into the float colours ImGui draws with, and names the results as inline
 * constants that every including source file shares.
 */
#pragma once
// The Catppuccin Mocha palette and the status colours.
#include <imgui.h>

namespace colors {

// Each byte is shifted down, masked and divided by 255: 0xfab387 gives 250, 179 and 135, so about
// 0.98, 0.70 and 0.53. Bits above the low 24 are ignored; opacity comes from `alpha` alone.
inline ImVec4 rgb(unsigned hex, float alpha = 1.0f) {
    return ImVec4(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha);
}
inline ImVec4 with_alpha(ImVec4 c, float alpha) { return ImVec4(c.x, c.y, c.z, alpha); }

namespace mocha {
inline const ImVec4 rosewater = rgb(0xf5e0dc), flamingo = rgb(0xf2cdcd), pink = rgb(0xf5c2e7),
                        mauve = rgb(0xcba6f7), red = rgb(0xf38ba8), maroon = rgb(0xeba0ac),
                        peach = rgb(0xfab387), yellow = rgb(0xf9e2af), green = rgb(0xa6e3a1),
                        teal = rgb(0x94e2d5), sky = rgb(0x89dceb), sapphire = rgb(0x74c7ec),
                        blue = rgb(0x89b4fa), lavender = rgb(0xb4befe), text = rgb(0xcdd6f4),
                        subtext1 = rgb(0xbac2de), subtext0 = rgb(0xa6adc8), overlay2 = rgb(0x9399b2),
                        overlay1 = rgb(0x7f849c), overlay0 = rgb(0x6c7086), surface2 = rgb(0x585b70),
                        surface1 = rgb(0x45475a), surface0 = rgb(0x313244), base = rgb(0x1e1e2e),
                        mantle = rgb(0x181825), crust = rgb(0x11111b);
}  // namespace mocha

// Status colours used across panels.
inline const ImVec4 status_ok = rgb(0xa6e3a1);
inline const ImVec4 status_warn = rgb(0xf9e2af);
inline const ImVec4 status_error = rgb(0xf38ba8);
// Unlike the three status colours above, which repeat mocha's green, yellow and red as literals,
// this one and the next have no palette entry.
inline const ImVec4 status_amber = rgb(0xe6b45a);
inline const ImVec4 status_live = rgb(0xdc5a5a);

}  // namespace colors
